/*
 * Decides how each session question stands at the end and builds the results hand-over.
 * CountsRight, HasAnswer and IsIncomplete judge one record, and QuestionMapStatus combines them
 * into map bits. BuildResultsHandOver walks positions 1 to count. It feeds the right and asked
 * lists of the tally, picks the score by session type and appends the parameter text.
 * Drag-and-drop and hot-spot questions rely on Answered, because their right code is 0.
 */
#include "runner/ExamResults.h"

#include "runner/QuestionTypes.h"
#include "storage/DebugLog.h"
#include "storage/ParameterString.h"

#include <algorithm>

namespace {

bool picturePuzzle(const SessionQuestion &question) {
    return question.QTypeID == QType::DragAndDrop || question.QTypeID == QType::HotSpot;
}

} // namespace

bool CountsRight(const SessionQuestion &question) {
    if (question.UserCode != question.CorrectCode)
        return false;
    // For choice questions equal codes are enough: CorrectCode 4 with UserCode 4 is right. A hot
    // spot with both codes 0 and Answered false is not right.
    return !picturePuzzle(question) || question.Answered;
}

bool HasAnswer(const SessionQuestion &question) {
    if (picturePuzzle(question))
        return question.Answered;
    // For the other types a UserCode of 0 means nothing was given.
    return question.UserCode != 0;
}

bool IsIncomplete(const SessionQuestion &question) {
    if (!HasAnswer(question))
        return true;
    // Next evaluates a question even when nothing was given; what the user left empty still
    // counts as not answered.
    switch (question.QTypeID) {
    case QType::FillInBlank:
    case QType::Essay:
        // The typed text is read from Answers[1]; text of only whitespace counts as empty.
        return question.Answers[1].trimmed().isEmpty();
    case QType::DragAndDrop:
        for (std::size_t i = 0; i < question.PairItems.size(); ++i) {
            if (!question.PairItems[i].isEmpty() && question.PlacedItems[i].isEmpty())
                return true;
        }
        return false;
    case QType::HotSpot:
        return question.HotSpotChosen.trimmed().isEmpty();
    default:
        // Choice questions that have an answer are complete.
        return false;
    }
}

int QuestionMapStatus(const SessionQuestion &question) {
    // A marked, right and complete question gives 1 | 2 = 3.
    int status = 0;
    if (question.Marked)
        status |= MapStatus::Marked;
    if (CountsRight(question))
        status |= MapStatus::Right;
    if (IsIncomplete(question))
        status |= MapStatus::Incomplete;
    return status;
}

qint16 ExamPercentScore(int correct, int total) {
    if (total <= 0)
        return 0;
    // The product is taken in 64 bits so correct * 1000 cannot overflow an int. The division
    // truncates: 2 right of 3 gives 666.
    return qint16(qint64(correct) * 1000 / total);
}

QString BuildResultsHandOver(SessionTally &tally, const SessionQuestions &questions, int count,
                             SessionType type, const AdaptiveScore &adaptive) {
    // Clamping keeps every index within the valid positions; a negative count gives an empty loop
    // and a score of 0.
    count = std::clamp(count, 0, SessionQuestions::kMaxPosition);
    int correct = 0;
    for (int i = 1; i <= count; ++i) {
        const SessionQuestion &question = questions[i];
        if (CountsRight(question)) {
            tally.AddToRightList(question.QID);
            ++correct;
        }
        // A right answer is an answer: times right never passes times asked.
        if (HasAnswer(question) || CountsRight(question))
            tally.AddToAskedList(question.QID);
    }

    qint16 score = 0;
    switch (type) {
    case SessionType::Exam:
        score = ExamPercentScore(correct, count);
        break;
    case SessionType::Adaptive:
        score = adaptive.score;
        break;
    case SessionType::Study:
    case SessionType::Flash:
        // Study and flash sessions are logged and keep the score at 0.
        LogDebug(QStringLiteral("Error determining test type ") + QString::number(int(type)));
        break;
    }

    QString text;
    // REQUIREDSCORE comes first, and only for the adaptive exam.
    if (type == SessionType::Adaptive)
        SetParam(text, QStringLiteral("REQUIREDSCORE"), QString::number(adaptive.requiredScore));
    SetParam(text, QStringLiteral("TYPE"), QString::number(int(type)));
    SetParam(text, QStringLiteral("NUMQ"), QString::number(count));
    SetParam(text, QStringLiteral("NUMCORRECT"), QString::number(correct));
    SetParam(text, QStringLiteral("PERCENTSCORE"), QString::number(score));
    // Every key is new, so appending keeps the order without searching the text each time.
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        // Position 2 with QID 57 answered right appends "{GR2=Y}{QID2=57}".
        text += QStringLiteral("{GR") + n + QLatin1Char('=') +
                (CountsRight(questions[i]) ? QStringLiteral("Y") : QStringLiteral("N")) +
                QStringLiteral("}{QID") + n + QLatin1Char('=') + QString::number(questions[i].QID) +
                QLatin1Char('}');
    }
    return text;
}
