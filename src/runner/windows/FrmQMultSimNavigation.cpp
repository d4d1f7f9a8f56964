// Showing a question, the counter, Next and Back, the clock, the keyboard and the mouse.
#include "runner/windows/FrmQMultSim.h"

#include "platform/Services.h"
#include "platform/windows/Accessibility.h"
#include "platform/windows/BusyCursor.h"
#include "platform/windows/FxImage.h"
#include "runner/QuestionTypes.h"
#include "runner/RunnerKeys.h"
#include "runner/windows/ClickLabel.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"
#include "storage/VbText.h"
#include "storage/windows/WindowPlacementUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// These are the two captions of the Next button. onNext compares the caption with kEnd to find the
// last question, so ShowQuestion must set exactly these strings.
const QString kNext = QStringLiteral("&Next");
const QString kEnd = QStringLiteral("E&nd");

void information(const QString &text) {
    platform::msgBox(text, platform::MsgIcon::Information, platform::MsgButtons::OK,
                     basGlobals::AppTitle);
}

} // namespace

// Review is recognised by the Exit button's caption alone. Numbering, Back, Next and the half-exam
// break all change their behaviour on this test, so the caption must be exactly "E&xit" while in
// review.
bool FrmQMultSim::inReview() const {
    return CmdExit->text() == QStringLiteral("E&xit");
}

// The timer is stopped first so this runs once. If choosing a fresh adaptive exam's first question
// fails, nothing is shown and the automatic test timer is not started.
void FrmQMultSim::LoadTimerAction() {
    tmrLoad->stop();
    // A resumed adaptive exam has its current question already.
    if (m_sessionType == SessionType::Adaptive && !m_resumed && !loadFirstAdaptiveQuestion())
        return;
    ShowQuestion(m_position);
    if (automaticTestRunning())
        tmrAuto->start();
}

// An invalid position is ignored and m_position stays as it was. Otherwise the position is stored
// first, because SetNumCaption, current() and the layout routines read m_position rather than the
// argument.
void FrmQMultSim::ShowQuestion(int position) {
    if (!SessionQuestions::isPosition(position))
        return;
    m_position = position;
    const SessionQuestion &question = m_questions[position];
    cmdQID->setText(QStringLiteral("Q&ID ") + QString::number(question.QID));
    SetNumCaption();
    // The previous question's web view, background picture, scroll offset and typed answer are
    // cleared before the new layout is built.
    ShowWebControl(false);
    picBack->hide();
    VScroll1->setValue(0);
    txtAnswer->hide();
    {
        // The busy cursor lasts only for this block. It is restored before the Next button and the
        // announcement are updated.
        platform::BusyCursor busy;
        LogDebug(QStringLiteral("After SetNumCaption"));
        // Any type not listed falls to showUnbuiltQuestionType, which still sets the Mark box and
        // Back, so navigation keeps working.
        switch (question.QTypeID) {
        case QType::MultipleAnswers:
        case QType::SingleAnswer:
            LayoutChoiceQuestion(position);
            break;
        case QType::WebSimulation:
            FillFieldsWebSim(position);
            break;
        case QType::FillInBlank:
        case QType::Essay:
            FillFieldsFIBEssay(position);
            break;
        case QType::DragAndDrop:
            LayoutDragDropQuestion(position);
            break;
        case QType::HotSpot:
            LayoutHotSpotQuestion(position);
            break;
        default:
            showUnbuiltQuestionType();
            break;
        }
    }
    // Next is re-enabled here on every call. An adaptive exam before review compares with
    // adaptiveMaximum() instead of m_count. For example, at position 40 of 40 an exam shows End
    // and disables the button. A study session also shows End but leaves it enabled, so onNext can
    // show the end-of-session message.
    CmdNext->setEnabled(true);
    if (m_sessionType == SessionType::Adaptive && !inReview()) {
        CmdNext->setText(position == adaptiveMaximum() ? kEnd : kNext);
    } else if (position == m_count) {
        CmdNext->setText(kEnd);
        if (m_sessionType == SessionType::Exam)
            CmdNext->setEnabled(false);
    } else {
        CmdNext->setText(kNext);
    }
    // Each newly shown question starts with its answer hidden before it is announced.
    m_answerShown = false;
    announceQuestion();
}

// The chain runs in this order: the header buttons, the answer labels, then each of the five
// answer rows as checkbox, option and letter button, then the sixth letter button, the text box
// and the hot spot, then the drag-and-drop picture pairs, the web view if created, and the bottom
// buttons. Only widgets that are visible, enabled and accept Tab focus are returned.
QList<QWidget *> FrmQMultSim::tabOrder() const {
    QList<QWidget *> chain{cmdQID, cmdCurPer, CmdExplain, cmdNotes, ChkMark, CmdMap};
    for (ClickLabel *label : lbl)
        chain << label;
    for (std::size_t i = 0; i < 5; ++i)
        chain << ChkAnsw[i] << OpAnsw[i] << cmdAnsw[i];
    chain << cmdAnsw[5] << txtAnswer << PicHotSpot;
    // Pairs stop at the shorter list, so an extra picture without a partner is left out of the
    // order.
    for (qsizetype r = 0; r < PicLAns.size() && r < PicMAns.size(); ++r)
        chain << PicLAns.at(r) << PicMAns.at(r);
    if (wbMain)
        chain << wbMain;
    chain << VScroll1 << CmdYourAnswer << CmdReset << cmdCaseStudy << cmdDisplay << CmdBack
          << CmdNext << CmdExit;
    QList<QWidget *> reachable;
    for (QWidget *w : std::as_const(chain)) {
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            reachable << w;
    }
    return reachable;
}

// This replaces Qt's Tab handling with the chain from tabOrder. If nothing in the chain is
// reachable, Qt's own order is used. A widget matches when it has focus or contains the focused
// widget, and the last match wins.
bool FrmQMultSim::focusNextPrevChild(bool next) {
    const QList<QWidget *> order = tabOrder();
    if (order.isEmpty())
        return QMainWindow::focusNextPrevChild(next);
    const QWidget *focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < order.size() && focus; ++i) {
        if (order.at(i) == focus || order.at(i)->isAncestorOf(focus))
            at = i;
    }
    const qsizetype count = order.size();
    // The order wraps around. With 4 reachable widgets, Tab from index 3 gives (3+1)%4 = 0, and
    // Shift+Tab from index 0 gives (0+3)%4 = 3. If focus lies outside the chain, Tab starts at the
    // first widget and Shift+Tab at the last.
    at = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    order.at(at)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// A record whose QID was missing has no type: the area stays empty, but the question keeps its
// Mark box and navigation goes on.
void FrmQMultSim::showUnbuiltQuestionType() {
    const SessionQuestion &question = current();
    LogDebug(QStringLiteral("Question type ") + QString::number(question.QTypeID) +
             QStringLiteral(" of QID#") + QString::number(question.QID) +
             QStringLiteral(" is not shown"));
    TxtQType->clear();
    cmdCaseStudy->hide();
    CmdReset->hide();
    // The question's web links are kept even though nothing is laid out.
    m_currentWebLinks = question.Web;
    ChkMark->setChecked(question.Marked);
    // Back is disabled only on the first question. An adaptive exam before review leaves Back as
    // it was.
    if (m_sessionType != SessionType::Adaptive || inReview())
        CmdBack->setEnabled(m_position != 1);
}

// An adaptive exam before review shows just the number, such as "7". Every other case shows, for
// example, "7 of 40".
void FrmQMultSim::SetNumCaption() {
    if (m_sessionType == SessionType::Adaptive && !inReview())
        lblQNum->setText(QString::number(m_position));
    else
        lblQNum->setText(QString::number(m_position) + QStringLiteral(" of ") +
                         QString::number(m_count));
}

// Nothing changes until at least one answer is counted, which also keeps the division away from
// zero. The division truncates: 2 right of 3 answered gives 200/3 = 66%.
void FrmQMultSim::UpdatePercentButton() {
    if (m_tally.answeredCount <= 0)
        return;
    const int percent = m_tally.firstTimeRightCount * 100 / m_tally.answeredCount;
    cmdCurPer->setText(QString::number(percent) + QStringLiteral("%"));
    cmdCurPer->show();
}

// The position never passes m_count. onNext relies on this to see whether anything moved.
void FrmQMultSim::advance() {
    if (m_position < m_count)
        ++m_position;
}

// The answer is evaluated while its question is still current, before the position changes. The
// window's centre is stored in m_anchor before anything moves.
void FrmQMultSim::onNext() {
    CloseAuxWindows();
    EvaluateAnswer();
    m_anchor = frameGeometry().center();
    const int before = m_position;
    switch (m_sessionType) {
    case SessionType::Adaptive:
        // Before review the adaptive exam chooses the next question itself.
        if (inReview())
            advance();
        else
            adaptiveNext();
        break;
    case SessionType::Exam:
        advance();
        halfExamBreak();
        break;
    case SessionType::Study:
    case SessionType::Flash: {
        const bool flash = m_sessionType == SessionType::Flash;
        // On End, the message is shown and advance cannot move past m_count. The position stays,
        // so nothing is redrawn.
        if (CmdNext->text() == kEnd)
            information(flash
                            ? QStringLiteral("You have reached the end of your Flash Card session.")
                            : QStringLiteral("You have reached the end of your study session."));
        // The result window decides whether the session moves on at all.
        if (askResultWindow(current()))
            advance();
        if (!flash)
            UpdatePercentButton();
        break;
    }
    }
    // The question is redrawn only when the position changed. An end-of-session Next or a declined
    // result window leaves the screen as it is.
    if (m_position != before)
        ShowQuestion(m_position);
}

// The break is called only from the exam branch, right after advance. It happens once, on arriving
// at the first question of the second half: m_count/2+1 is 21 for both 40 and 41 questions.
void FrmQMultSim::halfExamBreak() {
    // In review the clock has stopped for good: no break, and nothing to restart.
    if (!m_cfaStyle || m_breakTaken || inReview() || m_position != m_count / 2 + 1)
        return;
    // Both the timer and the clock stop, so the break is not counted. The break message repeats
    // until the user answers Yes.
    tmrClock->stop();
    m_clock.stop();
    const QString &blank = basGlobals::BlankLine;
    do {
        information(QStringLiteral("You have finished half of your exam.") + blank +
                    QStringLiteral("Take a break for 90 ") +
                    QStringLiteral("minutes, and click OK when you return.") + blank +
                    QStringLiteral("The timer ") +
                    QStringLiteral("will resume counting when you return."));
    } while (platform::msgBox(QStringLiteral("Are you sure you're ready to begin again?"),
                              platform::MsgIcon::Question, platform::MsgButtons::YesNo,
                              basGlobals::AppTitle) != platform::MsgAnswer::Yes);
    m_clock.resume();
    tmrClock->start();
    // The flag is saved with the session, so returning to this position later does not start a
    // second break.
    m_breakTaken = true;
}

void FrmQMultSim::onBack() {
    CloseAuxWindows();
    const SessionQuestion &question = current();
    bool selected = false;
    for (int i = 0; i < 5; ++i)
        selected =
            selected || ChkAnsw[std::size_t(i)]->isChecked() || OpAnsw[std::size_t(i)]->isChecked();
    // For a choice question with no box or option selected, EvaluateAnswer is skipped. Text types
    // are always evaluated.
    if (selected || question.QTypeID == QType::FillInBlank || question.QTypeID == QType::Essay)
        EvaluateAnswer();
    // Leaving the last question re-enables Next, which an exam disables there.
    if (m_position == m_count)
        CmdNext->setEnabled(true);
    // The checkboxes are cleared even on the first question, where the position does not change.
    for (QCheckBox *box : ChkAnsw)
        box->setChecked(false);
    if (m_position > 1) {
        --m_position;
        ShowQuestion(m_position);
    }
    if (m_sessionType == SessionType::Study)
        UpdatePercentButton();
}

// Time-out is detected only by the text reaching "00:00:00" in a count-down session. The timer and
// clock are then stopped before the message, so the message is not shown again while it is open.
void FrmQMultSim::ClockTick() {
    const QString text = m_clock.text();
    LblTimer->setText(text);
    // The clock's text is its name; its description warns when time runs low.
    platform::setSpokenDescription(LblTimer, m_clock.description());
    // Study sessions and flash cards count up and never run out.
    if (m_clock.countsUp() || text != QStringLiteral("00:00:00"))
        return;
    tmrClock->stop();
    m_clock.stop();
    platform::msgBox(QStringLiteral("Test Over!"), platform::MsgIcon::Exclamation,
                     platform::MsgButtons::OK, basGlobals::AppTitle);
    onFinish();
}

// The result label is cleared once per start of the timer.
void FrmQMultSim::ClearCorrectLabelTick() {
    tmrClearCorrectLabel->stop();
    SetResultLabel(QString());
}

// A return of true means the key was consumed. Any key with Ctrl, Alt or Meta goes to Qt
// untouched. The key state combines the current question's type, the session type, the Cheat
// setting and secretcheat.
bool FrmQMultSim::onKey(QKeyEvent *event) {
    if (!SessionQuestions::isPosition(m_position) || m_count < 1)
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const RunnerKeyState state{current().QTypeID, m_sessionType,
                               GetSetting(QStringLiteral("Cheat")) == QStringLiteral("TRUE"),
                               secretcheat};
    if (event->type() == QEvent::KeyPress) {
        const QWidget *focus = QApplication::focusWidget();
        // A double quote typed while an option button has focus is swallowed before key mapping.
        if (event->text() == QStringLiteral("\"") &&
            std::find(OpAnsw.begin(), OpAnsw.end(), focus) != OpAnsw.end())
            return true;
        const RunnerKey key = RunnerKeyPress(event->key(), event->text(), state);
        switch (key.action) {
        case RunnerKeyAction::Finish:
            onFinish();
            return true;
        case RunnerKeyAction::Swallow:
            return true;
        case RunnerKeyAction::Next:
            // The Next key obeys the button's enabled state. On the last exam question it does
            // nothing but is still consumed.
            if (CmdNext->isEnabled())
                onNext();
            return true;
        case RunnerKeyAction::ToggleAnswer:
        case RunnerKeyAction::ChooseAnswer:
            chooseAnswerByKey(key.answer, key.action == RunnerKeyAction::ToggleAnswer);
            return true;
        case RunnerKeyAction::PlaceAllItems:
            ShowCorrectAnswer();
            return true;
        case RunnerKeyAction::ShowCorrect:
        // ShowCorrect is not acted on when pressed. It is handled only on release, further down.
        case RunnerKeyAction::None:
            return false;
        }
        return false;
    }
    // Auto-repeated releases are ignored, so holding the key shows the correct answer once.
    if (event->type() != QEvent::KeyRelease || event->isAutoRepeat())
        return false;
    const RunnerKey key = RunnerKeyRelease(event->key(), state);
    if (key.action == RunnerKeyAction::ShowCorrect) {
        ShowCorrectAnswer();
        return true;
    }
    return key.action == RunnerKeyAction::Swallow;
}

void FrmQMultSim::chooseAnswerByKey(int answer, bool toggle) {
    const std::size_t i = std::size_t(answer);
    // A letter without an answer would tick an invisible box and make the answer wrong.
    if (vb::trimBlanks(UnscrambleText(current().Answers[i])).isEmpty())
        return;
    if (toggle) {
        // Toggling clears m_answerShown and moves focus to Next if it is enabled.
        ChkAnsw[i]->toggle();
        m_answerShown = false;
        if (CmdNext->isEnabled())
            CmdNext->setFocus();
        return;
    }
    // A letter button tagged "Active" takes the letter click route instead of selecting an option.
    if (cmdAnsw[i]->property("tag").toString() == QStringLiteral("Active")) {
        onLetterClicked(answer);
        return;
    }
    // Choices are cleared before the click, so only the chosen option ends up selected.
    clearChoices();
    OpAnsw[i]->click();
}

void FrmQMultSim::toggleSecretCheat() {
    // The new state is always reported to the user.
    secretcheat = !secretcheat;
    information(QStringLiteral("Secret Cheat Key has been turned") +
                (secretcheat ? QStringLiteral(" on.") : QStringLiteral(" off.")));
}
