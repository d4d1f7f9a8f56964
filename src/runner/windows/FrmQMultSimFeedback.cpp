// Evaluating answers, the result label and result window, showing the correct and the user's
// answer, the explanation hand-over and the DDE text box.
#include "runner/windows/FrmQMultSim.h"

#include "documents/RunTimeError.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/Accessibility.h"
#include "platform/windows/FxImage.h"
#include "presentation/basFIBEssay.h"
#include "runner/AnswerEvaluation.h"
#include "runner/QuestionTypes.h"
#include "runner/ResultPrompt.h"
#include "runner/windows/ClickLabel.h"
#include "runner/windows/ExplanationLauncher.h"
#include "runner/windows/FrmWrong.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"
#include "storage/VbNumber.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

using platform::pixelsToTwips;
using platform::twipsToPixels;

// Copies the on-screen answer into an AnswerInput: the five ticks, the typed text and the hot-spot
// caption. It hands that to the free ::EvaluateAnswer together with the running tally and the
// current question, then acts only on the flags it returns. Positions outside the session, or
// beyond m_count, are ignored.
void FrmQMultSim::EvaluateAnswer() {
    if (!SessionQuestions::isPosition(m_position) || m_position > m_count)
        return;
    // The tally is told about review mode before evaluation, so the evaluator can see whether this
    // answer comes from a review pass.
    m_tally.inReview = inReview();
    AnswerInput input;
    // ChkAnsw is the one tick source for both choice types: a radio click is mirrored into ChkAnsw
    // by onOptionClicked, and a letter click by onLetterClicked.
    for (std::size_t i = 0; i < 5; ++i)
        input.ticked[i] = ChkAnsw[i]->isChecked();
    // While the box shows the model answer, the answer is still what the user typed.
    input.typedText = m_modelAnswerShown ? current().Answers[1] : txtAnswer->toPlainText();
    input.hotSpotCaption = lblHotSpot->text();
    const EvaluationResult result =
        ::EvaluateAnswer(m_tally, current(), input, DefaultFibEssayMatcher());
    // When the evaluator records nothing, no adaptive step, flash, label or timer follows.
    if (!result.recorded)
        return;
    // The adaptive step runs before any flashing or labelling of the result.
    if (result.adaptiveStepDue)
        adaptiveScoringStep();
    if (result.flashLabel)
        FlashResultLabel();
    // Only Study sessions show the result text and start the clearing timer; the other session
    // types are evaluated without feedback on screen.
    if (m_sessionType == SessionType::Study) {
        SetResultLabel(result.resultLabel);
        if (result.startLabelTimer)
            tmrClearCorrectLabel->start();
    }
}

// Every change of the result label goes through here, so that screen-reader announcements stay
// tied to real words.
void FrmQMultSim::SetResultLabel(const QString &text) {
    LblCorrect->setText(text);
    // "RIGHT" or "WRONG" is told to a screen reader; the blinking marks are not.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
        platform::announceChange(LblCorrect, QAccessible::NameChanged);
}

// Three rounds of "*****" and "-----". repaint() draws each text at once, because the event loop
// does not run between the steps. The label is left showing "-----" until the next SetResultLabel,
// and none of these marks is announced because they hold no letters.
void FrmQMultSim::FlashResultLabel() {
    for (int i = 0; i < 3; ++i) {
        SetResultLabel(QStringLiteral("*****"));
        LblCorrect->repaint();
        SetResultLabel(QStringLiteral("-----"));
        LblCorrect->repaint();
    }
}

// Returns true when the caller may move on and false when the user stays on the question. When
// ResultWindowWanted declines (based on the "Prompt" setting, m_answerShown and the question
// type), it returns true without showing anything.
bool FrmQMultSim::askResultWindow(const SessionQuestion &question) {
    if (!ResultWindowWanted(GetSetting(QStringLiteral("Prompt")), m_answerShown, question.QTypeID))
        return true;
    // The request travels in the shared basGlobals::DialogMessage, and the reply is read back from
    // that same global once the dialog has closed.
    basGlobals::DialogMessage = ResultWindowRequest(question.UserCode == question.CorrectCode,
                                                    question.Explanation, m_position == m_count);
    {
        // The inner block destroys the dialog before the reply is read; its callback blanks the
        // result label.
        FrmWrong results(this, m_anchor, [this] { SetResultLabel(QString()); });
        results.exec();
    }
    // Guess again, Show and Explanation keep the user on this question; only Next lets the caller
    // advance.
    switch (ResultReplyOf(basGlobals::DialogMessage)) {
    case ResultReply::GuessAgain:
        return false;
    case ResultReply::Show:
        ShowCorrectAnswer();
        return false;
    case ResultReply::Explanation:
        onExplain();
        return false;
    case ResultReply::Next:
        return true;
    case ResultReply::Other:
        break;
    }
    // An unrecognised reply is logged and then treated like Next.
    LogDebug(QStringLiteral("Serious Error!!!!!"));
    return true;
}

// cmdAnsw[5] is the "pressed" button laid over the chosen letter, and its tag holds that letter's
// index. Showing the letter again and hiding cmdAnsw[5] undoes MarkChosenLetter. A tag outside 0
// to 4 leaves the letters as they are.
void FrmQMultSim::restoreLetterButton() {
    QPushButton *pressed = cmdAnsw[5];
    if (pressed->isHidden())
        return;
    const int shown = pressed->property("tag").toInt();
    if (shown >= 0 && shown <= 4)
        cmdAnsw[std::size_t(shown)]->show();
    pressed->hide();
}

// Flash cards: the answer's label appears below the question text, its pictures below it.
void FrmQMultSim::revealAnswerLabel(int i, int *y) {
    // Positions are in twips. The large-font indent of 1050 matches LayoutChoiceQuestion. Worked
    // example, small font, y = 2000: the label goes to 2050, and if it is 300 twips tall, y
    // becomes 2000 + 300 + 120 = 2420 for the next item.
    const bool large = largeQuestionFont();
    const int left = twipsToPixels(large ? 1050 : 650);
    ClickLabel *label = lblAnsw[std::size_t(i)];
    label->move(left, twipsToPixels(*y + (large ? 100 : 50)));
    label->show();
    *y += pixelsToTwips(label->height()) + 120;
    for (platform::FxImage *picture : PicAnsw) {
        // LayoutChoiceQuestion tags each answer picture with its answer index as text; only
        // pictures for this answer that actually loaded are stacked.
        if (picture->property("tag").toString() != QString::number(i) || !picture->hasPicture())
            continue;
        picture->move(left, twipsToPixels(*y));
        picture->show();
        *y += pixelsToTwips(picture->height()) + 120;
    }
}

// Clears the choices and the pressed letter first, so that only the correct answers end up marked.
void FrmQMultSim::ShowCorrectAnswer() {
    if (!SessionQuestions::isPosition(m_position))
        return;
    const SessionQuestion &question = current();
    clearChoices();
    restoreLetterButton();
    const bool flash = m_sessionType == SessionType::Flash;
    int y = m_questionTextBottom;
    switch (question.QTypeID) {
    case QType::MultipleAnswers:
    case QType::SingleAnswer:
        for (int i = 0; i < 5; ++i) {
            // Bit i of CorrectCode marks answer i as correct; for example, CorrectCode 5 (binary
            // 101) marks A and C.
            if (!(question.CorrectCode & (1 << i)))
                continue;
            if (flash) {
                revealAnswerLabel(i, &y);
                continue;
            }
            // ChkAnsw is ticked even for single-answer questions, because evaluation reads only
            // ChkAnsw.
            ChkAnsw[std::size_t(i)]->setChecked(true);
            if (question.QTypeID == QType::SingleAnswer) {
                OpAnsw[std::size_t(i)]->setChecked(true);
                if (m_cfaStyle)
                    MarkChosenLetter(i);
            }
        }
        // In Flash mode the surface grows to 500 twips past the last revealed item, and the scroll
        // bar appears once the surface outgrows the viewport. The surface never shrinks here.
        if (flash && twipsToPixels(y + 500) > picBack->height()) {
            picBack->resize(picBack->width(), twipsToPixels(y + 500));
            VScroll1->setVisible(picBack->height() > picWindow->height());
        }
        break;
    case QType::FillInBlank:
    case QType::Essay:
        // Answers[1] holds the user's typed text, so the model answer comes from Answers[2] for
        // essays and Answers[0] for fill-in-the-blank.
        showModelAnswer(UnscrambleText(question.QTypeID == QType::Essay ? question.Answers[2]
                                                                        : question.Answers[0]));
        break;
    case QType::DragAndDrop:
        showCorrectDragDrop();
        break;
    case QType::HotSpot:
        if (!flash)
            loadHotSpotPicture(question);
        // The region as the region file spells it, as a click on it shows it.
        lblHotSpot->setText(correctRegionCaption(question));
        if (flash)
            lblHotSpot->show();
        break;
    default:
        break;
    }
    // m_answerShown feeds ResultWindowWanted. Any new choice by the user (option, check box,
    // label, letter or region) clears it again.
    m_answerShown = true;
}

// The typed text is saved only on the first showing. A second call would otherwise store the model
// answer, which is already in the box, over it. In review the record is left untouched.
void FrmQMultSim::showModelAnswer(const QString &model) {
    // The user's own text is kept in the record, to be judged on Next and shown again by a
    // redraw; the model answer is only looked at.
    if (!m_modelAnswerShown && !inReview())
        current().Answers[1] = txtAnswer->toPlainText();
    m_modelAnswerShown = true;
    txtAnswer->setReadOnly(true);
    txtAnswer->setPlainText(model);
}

// Editable again outside review; the cursor is placed at the end so typing continues the text.
void FrmQMultSim::restoreTypedAnswer() {
    m_modelAnswerShown = false;
    txtAnswer->setReadOnly(inReview());
    txtAnswer->setPlainText(current().Answers[1]);
    txtAnswer->moveCursor(QTextCursor::End);
}

// Unlike restoreTypedAnswer, this keeps the model text in the box and makes it editable. With the
// flag cleared, the next EvaluateAnswer reads the box, so the model text becomes the user's
// answer.
void FrmQMultSim::takeShownAnswerAsTyped() {
    if (!m_modelAnswerShown)
        return;
    m_modelAnswerShown = false;
    txtAnswer->setReadOnly(inReview());
}

// Counterpart of ShowCorrectAnswer. In Flash mode, drag-and-drop and hot-spot questions have no
// user answer to show.
void FrmQMultSim::ShowUserAnswer() {
    if (!SessionQuestions::isPosition(m_position))
        return;
    const SessionQuestion &question = current();
    clearChoices();
    restoreLetterButton();
    switch (question.QTypeID) {
    case QType::MultipleAnswers:
    case QType::SingleAnswer:
        restoreChoices(question.UserCode, question.QTypeID);
        break;
    case QType::FillInBlank:
    case QType::Essay:
        m_modelAnswerShown = false;
        txtAnswer->setReadOnly(inReview());
        txtAnswer->setPlainText(question.Answers[1]);
        break;
    case QType::DragAndDrop:
        if (m_sessionType != SessionType::Flash)
            showUserDragDrop();
        break;
    case QType::HotSpot:
        if (m_sessionType != SessionType::Flash)
            lblHotSpot->setText(question.HotSpotChosen);
        break;
    default:
        break;
    }
}

// The caption names what the next press will show. The comparison uses the exact text including
// '&', so LayoutChoiceQuestion must set the very same string.
void FrmQMultSim::onYourAnswer() {
    if (CmdYourAnswer->text() == QStringLiteral("Correct &Answer")) {
        CmdYourAnswer->setText(QStringLiteral("Your &Answer"));
        ShowCorrectAnswer();
    } else {
        CmdYourAnswer->setText(QStringLiteral("Correct &Answer"));
        ShowUserAnswer();
    }
}

// The explanation request goes through the shared DialogMessage; the window also receives the
// current question's web links.
void FrmQMultSim::onExplain() {
    basGlobals::DialogMessage = ExplanationRequest(current().Explanation);
    OpenExplanationWindow(this, m_currentWebLinks);
}

// Text that is not numeric is ignored. Only the values 31 and 13 produce a message; any other
// number does nothing.
void FrmQMultSim::onDdeText(const QString &text) {
    const std::optional<double> value = vb::numericValue(text);
    if (!value)
        return;
    if (*value == 31)
        MyMsgBox(QStringLiteral("Question Correct"), platform::MsgIcon::None,
                 platform::MsgButtons::OK, basGlobals::AppTitleShort);
    else if (*value == 13)
        MyMsgBox(QStringLiteral("Question Incorrect"), platform::MsgIcon::None,
                 platform::MsgButtons::OK, basGlobals::AppTitleShort);
}

// Returns the box's answer as an int, or 0 while an automatic test runs or when msgBox throws.
// onFinish's adaptive branch treats 0 as "not refused", so the session then ends without asking.
int FrmQMultSim::MyMsgBox(const QString &message, platform::MsgIcon icon,
                          platform::MsgButtons buttons, const QString &title) {
    // Nobody is there to answer during an automatic test.
    if (automaticTestRunning())
        return 0;
    try {
        return int(platform::msgBox(message, icon, buttons, title));
    } catch (const std::exception &e) {
        LogDebug(runTimeError(e).description);
        return 0;
    }
}
