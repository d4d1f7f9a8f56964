#include "runner/RunnerKeys.h"

#include "runner/QuestionTypes.h"

#include <qnamespace.h>

namespace {

bool isChoice(qint16 type) {
    return type == QType::MultipleAnswers || type == QType::SingleAnswer;
}

// "A" ... "E" in either case, as 0 ... 4; -1 otherwise.
int answerLetter(const QString &text) {
    if (text.size() != 1)
        return -1;
    const char16_t c = text.at(0).toUpper().unicode();
    return c >= u'A' && c <= u'E' ? int(c - u'A') : -1;
}

} // namespace

RunnerKey RunnerKeyPress(int key, const QString &text, const RunnerKeyState &state) {
    if (key == Qt::Key_Escape)
        return {RunnerKeyAction::Finish};
    const qint16 type = state.questionType;
    if (isChoice(type)) {
        if (key == Qt::Key_Space)
            return {RunnerKeyAction::Swallow};
        if (text == QStringLiteral("8"))
            return {RunnerKeyAction::Next};
        const int letter = answerLetter(text);
        if (letter >= 0) {
            return {type == QType::MultipleAnswers ? RunnerKeyAction::ToggleAnswer
                                                   : RunnerKeyAction::ChooseAnswer,
                    letter};
        }
    }
    // "A" shows the answer of a drag-and-drop question under the rules of the other answer
    // keys: an exam must not be solved by one letter.
    if (type == QType::DragAndDrop && answerLetter(text) == 0 &&
        CorrectAnswerKeyAllowed(Qt::Key_X, state))
        return {RunnerKeyAction::PlaceAllItems};
    return {};
}

RunnerKey RunnerKeyRelease(int key, const RunnerKeyState &state) {
    // A space press was dropped, so its release must not click the focused button either.
    if (key == Qt::Key_Space && isChoice(state.questionType))
        return {RunnerKeyAction::Swallow};
    if (CorrectAnswerKeyAllowed(key, state))
        return {RunnerKeyAction::ShowCorrect};
    return {};
}

bool CorrectAnswerKeyAllowed(int key, const RunnerKeyState &state) {
    const bool study = state.sessionType == SessionType::Study;
    const bool flash = state.sessionType == SessionType::Flash;
    switch (state.questionType) {
    case QType::MultipleAnswers:
    case QType::SingleAnswer:
    case QType::DragAndDrop:
        if (key != Qt::Key_X && key != Qt::Key_F4 && key != Qt::Key_F9)
            return false;
        return study || flash || state.cheatSetting || state.secretcheat;
    case QType::WebSimulation:
    case QType::FillInBlank:
    case QType::Essay:
    case QType::HotSpot:
        if (key != Qt::Key_F4)
            return false;
        return (state.secretcheat || study) && (state.cheatSetting || flash);
    default:
        return false;
    }
}
