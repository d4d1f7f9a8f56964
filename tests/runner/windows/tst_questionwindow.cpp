/*
 * Tests the question window FrmQMultSim in study, flash-card and exam sessions. It covers answer
 * keys and cheat keys, scoring of multiple answers, the FrmWrong result window and its buttons,
 * the limits of Back and Next, the count-up and count-down clock, the history counters written to
 * the exam database, and the layout of answers, links and pictures. It also covers DDE messages,
 * the secret cheat toggle and a full command-line run. Each test opens a staged sample exam with
 * openExam and then builds the window for a QID list with start(). The harness fakes messages, the
 * shell, the clock and random numbers, so replies and random values must be set before the action
 * that uses them, and modal dialogs are handled by zero-delay timers queued before the click that
 * opens them.
 */
#include "mainwindow/windows/fMain.h"
#include "platform/Twips.h"
#include "platform/windows/FxImage.h"
#include "runner/windows/ClickLabel.h"
#include "runner/windows/FrmQMultSim.h"
#include "runner/windows/FrmWrong.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "startup/basGlobals.h"
#include "startup/windows/EntryPoint.h"
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <bit>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::twipsToPixels;

namespace {

// Caption of the session window's title and of most of its message boxes.
const QString kTitle = QStringLiteral("Tesmora Test");
const QString kCloudName = QStringLiteral("Cloud Computing Basics Practice Exam");

// Index of the lowest set bit; bit i of CorrectCode is answer row i, so code 5 (binary 101) gives
// row 0. A zero code would give 16.
int firstBit(qint16 code) {
    return std::countr_zero(quint16(code));
}

// A row of the question whose answer is wrong.
int wrongRow(const FrmQMultSim *w) {
    const SessionQuestion &q = w->question(w->position());
    for (int i = 0; i < 5; ++i) {
        if (!(q.CorrectCode & (1 << i)) &&
            !UnscrambleText(q.Answers[std::size_t(i)]).trimmed().isEmpty())
            return i;
    }
    return -1;
}

// Uses isHidden rather than isVisible, so a widget not hidden itself counts as shown even when an
// ancestor is not on screen.
bool shown(const QWidget *widget) {
    return !widget->isHidden();
}

} // namespace

class TstQuestionWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // Main window of the opened exam, needed by start() and checked when a session ends.
    fMain *main = nullptr;

    // The main window with a sample exam open, as after choosing it.
    bool openExam(const QString &exam) {
        // Set before opening so the window title reads "<exam name>: Tesmora Test".
        basGlobals::AppTitleShort = QStringLiteral("Tesmora");
        main = OpenStagedExam(*h, exam);
        return main != nullptr;
    }

    // sim picks the session: "FALSE" study, "FLASH" flash cards, "TRUE" exam, as the tests below
    // check through sessionType().
    FrmQMultSim *start(const QString &sim, const QList<qint32> &qids, bool secretCheat = false) {
        return StartQuestionWindow(main, sim, qids, secretCheat);
    }

    // Returns "TimesAsked/TimesRight" for each given QID straight from the exam file, ordered by
    // QID whatever the order of qids; "1/0" means asked once, never right.
    QStringList counters(const QString &exam, const QList<int> &qids) {
        QStringList ids;
        for (int qid : qids)
            ids << QString::number(qid);
        return queryColumn(h->path(exam),
                           QStringLiteral("SELECT TimesAsked || '/' || TimesRight FROM "
                                          "tblQuestions WHERE QID IN (") +
                               ids.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY QID"));
    }

    // Clicks Next; while the result window is open, onOpen sees it and a button is clicked.
    void nextThroughResultWindow(FrmQMultSim *w,
                                 const std::function<QPushButton *(FrmWrong *)> &onOpen,
                                 bool *opened = nullptr) {
        // Queued before the click, so it fires inside the event loop of the modal result window if
        // one opens. It records whether a dialog was found and clicks the button onOpen returns,
        // or rejects the dialog when that is nullptr.
        QTimer::singleShot(0, this, [onOpen, opened] {
            auto *dialog = qobject_cast<FrmWrong *>(QApplication::activeModalWidget());
            if (opened)
                *opened = dialog != nullptr;
            if (!dialog)
                return;
            if (QPushButton *b = onOpen(dialog))
                b->click();
            else
                dialog->reject();
        });
        w->CmdNext->click();
        // Without a result window the check runs here, and finds none.
        QCoreApplication::processEvents();
    }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() {
        DeleteSessionWindows();
        main = nullptr;
        h.reset();
    }

    // Selecting groups 1 and 2 by their UserRole data and starting from the main window must hide
    // it and open the session window.
    void studySessionFromTheMainWindow() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        main->LBGroups->clearSelection();
        for (int i = 0; i < main->LBGroups->count(); ++i) {
            QListWidgetItem *item = main->LBGroups->item(i);
            const int group = item->data(Qt::UserRole).toInt();
            item->setSelected(group == 1 || group == 2);
        }
        main->StartStudySession();

        FrmQMultSim *w = VisibleQuestionWindow();
        QVERIFY(w);
        QVERIFY(!main->isVisible());
        // Element 0 of QArray holds the count; elements 1 to 12 are the QIDs in the window's
        // order.
        QCOMPARE(basGlobals::QArray.value(0), 12);
        QCOMPARE(w->questionCount(), 12);
        QList<int> qids;
        for (int p = 1; p <= 12; ++p) {
            QCOMPARE(w->question(p).QID, basGlobals::QArray.at(p));
            qids << w->question(p).QID;
        }
        // Sorted because only the set of QIDs is checked, not the order the session uses.
        std::sort(qids.begin(), qids.end());
        QCOMPARE(qids, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 25}));
        QCOMPARE(w->sessionType(), SessionType::Study);
        QVERIFY(!w->secretcheat);
        QCOMPARE(w->windowTitle(), kCloudName + QStringLiteral(": ") + kTitle);
        QCOMPARE(main->lblStatus->text(), QString());

        // The load timer draws the first question.
        QTRY_COMPARE(w->cmdQID->text(),
                     QStringLiteral("Q&ID ") + QString::number(basGlobals::QArray.at(1)));
        QCOMPARE(w->lblQNum->text(), QStringLiteral("1 of 12"));
        QCOMPARE(w->LblTimer->text(), QStringLiteral("00:00:00"));
        // Study sessions show the result label, QID and notes controls and hide the exam-only
        // mark, map and percentage controls.
        QVERIFY(shown(w->LblCorrect) && shown(w->cmdQID) && shown(w->cmdNotes));
        QVERIFY(!shown(w->ChkMark) && !shown(w->CmdMap) && !shown(w->cmdCurPer));
        QVERIFY(w->MnuFile->menuAction()->isVisible());
        QVERIFY(w->MnuShowResults->isVisible());
        QCOMPARE(w->MnuShowResults->text(), QStringLiteral("&Show Results After Each Question"));
        QCOMPARE(w->MnuNoResults->text(),
                 QStringLiteral("&Don't Show Results After Each Question"));
        // Study sessions use a gray background; the exam session below uses white.
        QCOMPARE(w->centralWidget()->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        QVERIFY(!w->CmdBack->isEnabled());
        QCOMPARE(w->CmdNext->text(), QStringLiteral("&Next"));
        QCOMPARE(h->questionTopic->topic, QStringLiteral("Question"));
        QVERIFY(h->messages->shown.isEmpty());
    }

    void keysUnderTheCheatRules() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        // QID 2 multiple answers (five), QID 1 single answer, QID 10 fill in the blank.
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {2, 1, 10});
        QVERIFY(w);
        QCOMPARE(w->TxtQType->text(), QStringLiteral("Mark all correct answers"));
        // Letters toggle check boxes, with or without Shift: A and C end up ticked, E is ticked
        // and then unticked, and F matches no answer.
        QTest::keyClick(w, Qt::Key_A);
        QTest::keyClick(w, Qt::Key_C, Qt::ShiftModifier);
        QTest::keyClick(w, Qt::Key_E);
        QTest::keyClick(w, Qt::Key_E);
        QTest::keyClick(w, Qt::Key_F); // no such answer key
        QList<bool> ticked;
        for (QCheckBox *box : w->ChkAnsw)
            ticked << box->isChecked();
        QCOMPARE(ticked, (QList<bool>{true, false, true, false, false}));

        QTest::keyRelease(w, Qt::Key_F4); // a study session may look
        const qint16 correct = w->question(1).CorrectCode;
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w->ChkAnsw[std::size_t(i)]->isChecked(), bool(correct & (1 << i)));
        QVERIFY(w->answerShown());

        // "8" acts as Next, and the revealed answer is stored as the user's answer.
        QTest::keyClick(w, Qt::Key_8);
        QCOMPARE(w->position(), 2);
        QCOMPARE(w->question(1).UserCode, correct);
        QCOMPARE(w->TxtQType->text(), QStringLiteral("Mark the best answer"));
        // On a single-answer question a letter picks that radio button, and a second letter
        // replaces the first.
        QTest::keyClick(w, Qt::Key_C);
        QVERIFY(w->OpAnsw[2]->isChecked());
        QTest::keyClick(w, Qt::Key_B);
        QVERIFY(w->OpAnsw[1]->isChecked() && !w->OpAnsw[2]->isChecked());
        // The hidden check boxes follow the chosen radio button.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w->ChkAnsw[std::size_t(i)]->isChecked(), i == 1);
        QTest::keyClick(w->CmdNext, Qt::Key_Space); // swallowed: no Next
        QCOMPARE(w->position(), 2);
        // Releasing X selects the correct radio button on this question.
        QTest::keyRelease(w, Qt::Key_X);
        const int right = firstBit(w->question(2).CorrectCode);
        QVERIFY(w->OpAnsw[std::size_t(right)]->isChecked());
        QTest::keyClick(w, Qt::Key_8);
        QCOMPARE(w->position(), 3);

        // A fill-in question in a study session shows its answer only with Cheat on.
        QTest::keyRelease(w, Qt::Key_F4);
        QVERIFY(w->txtAnswer->toPlainText().isEmpty());
        QVERIFY(!w->answerShown());
        PutSetting(QStringLiteral("Cheat"), QStringLiteral("TRUE"));
        QTest::keyRelease(w, Qt::Key_F9); // F9 is for choice questions only
        QVERIFY(w->txtAnswer->toPlainText().isEmpty());
        QTest::keyRelease(w, Qt::Key_F4);
        QCOMPARE(w->txtAnswer->toPlainText(), QStringLiteral("community"));
        // Letters do nothing here; "8" is no Next either.
        QTest::keyClick(w, Qt::Key_8);
        QCOMPARE(w->position(), 3);
    }

    void multipleAnswersAreRightOnlyWhenExact() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        // Display positions 1, 3, 4, 0, 2: the correct stored answers 3 and 4 land on A and C.
        h->random->values = {0.4, 0.8, 0.99, 0.2, 0.6};
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {2});
        QVERIFY(w);
        QCOMPARE(w->question(1).CorrectCode, qint16(5));
        // Ticking A, C and D gives 1 + 4 + 8 = 13, which is wrong because of the extra D.
        for (int i : {0, 2, 3})
            w->ChkAnsw[std::size_t(i)]->click();
        w->CmdNext->click();
        QCOMPARE(w->question(1).UserCode, qint16(13));
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("WRONG"));
        // The question counts as asked but not right, so the running score reads 0%.
        QCOMPARE(w->tally().askedList.qids(), QList<qint32>{2});
        QVERIFY(w->tally().rightList.qids().isEmpty());
        QCOMPARE(w->cmdCurPer->text(), QStringLiteral("0%"));
        QVERIFY(shown(w->cmdCurPer));
        // The last question: Next says so and stays.
        QCOMPARE(h->messages->texts(),
                 QStringList{"You have reached the end of your study session."});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Information);

        // Unticking D leaves 5, an exact match, so the label now reads RIGHT.
        w->ChkAnsw[3]->click();
        w->CmdNext->click();
        QCOMPARE(w->question(1).UserCode, qint16(5));
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("RIGHT"));
        // A later right answer never counts as right the first time: the first-time count stays 0
        // and the right list stays empty, while the question is counted as answered once.
        QCOMPARE(w->tally().firstTimeRightCount, qint16(0));
        QCOMPARE(w->tally().answeredCount, qint16(1));
        QVERIFY(w->tally().rightList.qids().isEmpty());
        // The label empties itself once.
        w->ClearCorrectLabelTick();
        QCOMPARE(w->LblCorrect->text(), QString());
    }

    // Columns: the result-window button clicked (its objectName), the position expected
    // afterwards, and whether the answer should then be on display.
    void resultWindowReplies_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("answerShown");
        QTest::newRow("guess again") << "cmdGuessAgain" << 1 << false;
        QTest::newRow("show answer") << "cmdShowAnswer" << 1 << true;
        QTest::newRow("explanation") << "cmdExplanation" << 1 << false;
        QTest::newRow("next question") << "cmdNextQuestion" << 2 << false;
    }
    void resultWindowReplies() {
        QFETCH(QString, button);
        QFETCH(int, position);
        QFETCH(bool, answerShown);
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        // Prompt TRUE turns on the result window after each question.
        PutSetting(QStringLiteral("Prompt"), QStringLiteral("TRUE"));
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {1, 3});
        QVERIFY(w);
        // A wrong answer makes the result window open as "Incorrect".
        const int wrong = wrongRow(w);
        w->OpAnsw[std::size_t(wrong)]->click();

        QString request;
        QStringList captions;
        QList<bool> enabled;
        QString explanationWindow;
        nextThroughResultWindow(w, [&](FrmWrong *dialog) {
            // The window passes its request to the dialog through DialogMessage; it is read here
            // while the dialog is open.
            request = basGlobals::DialogMessage;
            captions << dialog->windowTitle() << dialog->lblResult->text()
                     << dialog->cmdGuessAgain->text();
            enabled << dialog->cmdShowAnswer->isEnabled() << dialog->cmdNextQuestion->isEnabled()
                    << dialog->cmdExplanation->isEnabled();
            if (button == QStringLiteral("cmdExplanation")) {
                // The explanation window opens next, over the question window: close it.
                QTimer::singleShot(0, this, [&explanationWindow] {
                    QWidget *modal = QApplication::activeModalWidget();
                    explanationWindow = modal ? modal->objectName() : QString();
                    if (auto *open = qobject_cast<QDialog *>(modal))
                        open->reject();
                });
            }
            // Looks up the button by the objectName given in the data row.
            return dialog->findChild<QPushButton *>(button);
        });
        QVERIFY(request.startsWith(QStringLiteral("{IsRight=N}{Explanation=Rapid elasticity")));
        // QID 1 is not the last of the two questions, so the request has no IsLast field.
        QVERIFY(!request.contains(QStringLiteral("IsLast")));
        QCOMPARE(captions, (QStringList{"Results", "Incorrect", "&Guess Again"}));
        QCOMPARE(enabled, (QList<bool>{true, true, true}));
        QCOMPARE(w->position(), position);
        QCOMPARE(w->answerShown(), answerShown);
        if (button == QStringLiteral("cmdShowAnswer")) {
            const int right = firstBit(w->question(1).CorrectCode);
            QVERIFY(w->OpAnsw[std::size_t(right)]->isChecked());
        }
        // Show Answer and Next Question clear the WRONG label; Guess Again and Explanation leave
        // it.
        if (button == QStringLiteral("cmdShowAnswer") ||
            button == QStringLiteral("cmdNextQuestion"))
            QCOMPARE(w->LblCorrect->text(), QString());
        else
            QCOMPARE(w->LblCorrect->text(), QStringLiteral("WRONG"));
        if (button == QStringLiteral("cmdExplanation")) {
            // The explanation request replaced the result request in DialogMessage.
            QVERIFY(basGlobals::DialogMessage.startsWith(QStringLiteral("{DATA=Rapid elasticity")));
            QCOMPARE(explanationWindow, QStringLiteral("fExplanation"));
        }
        // Clicking any button leaves the Prompt setting as it was.
        QCOMPARE(GetSetting(QStringLiteral("Prompt")), QStringLiteral("TRUE"));
    }

    void resultWindowRightOnTheLastQuestionAndDontShowAgain() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        PutSetting(QStringLiteral("Prompt"), QStringLiteral("TRUE"));
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {1});
        QVERIFY(w);
        // Answering the only question right makes the result window open as "Correct".
        w->OpAnsw[std::size_t(firstBit(w->question(1).CorrectCode))]->click();
        // Two scripted OKs; the second message box, checked below, confirms turning the result
        // window off.
        h->messages->answers = {MsgAnswer::OK, MsgAnswer::OK};
        QStringList captions;
        QList<bool> enabled;
        nextThroughResultWindow(w, [&](FrmWrong *dialog) {
            captions << dialog->lblResult->text() << dialog->cmdGuessAgain->text();
            enabled << dialog->cmdShowAnswer->isEnabled() << dialog->cmdNextQuestion->isEnabled();
            // Don't Show is ticked before Close, so closing the dialog asks to turn the window
            // off.
            dialog->chkDontShow->setChecked(true);
            return dialog->cmdGuessAgain;
        });
        // On a right answer Guess Again reads Close, and Show Answer and Next Question are
        // disabled.
        QCOMPARE(captions, (QStringList{"Correct", "&Close"}));
        QCOMPARE(enabled, (QList<bool>{false, false}));
        QCOMPARE(h->messages->texts().value(1),
                 QStringLiteral("You have selected to not show the Results window after each "
                                "question.\r\n\r\nIf you would like to restore the Results "
                                "window at a later time, select the Options menu item at the "
                                "top of the window, and select the menu item \"Show Results "
                                "after Each Question\"\r\n\r\nClick OK to continue, or Cancel to "
                                "not change this option right now."));
        QCOMPARE(h->messages->shown.value(1).buttons, MsgButtons::OKCancel);
        // Accepting with OK stores Prompt as FALSE.
        QCOMPARE(GetSetting(QStringLiteral("Prompt")), QStringLiteral("FALSE"));
        // The menu is opened so its check marks can be read, then hidden again.
        w->MnuOptions->popup(QPoint());
        QVERIFY(w->MnuNoResults->isChecked() && !w->MnuShowResults->isChecked());
        w->MnuOptions->hide();
    }

    void flashCardsRevealOnF4() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        PutSetting(QStringLiteral("Prompt"), QStringLiteral("TRUE"));
        // The same shuffle as before, so the correct answers are rows A and C.
        h->random->values = {0.4, 0.8, 0.99, 0.2, 0.6};
        // The third argument turns secret cheat on for the window.
        FrmQMultSim *w = start(QStringLiteral("FLASH"), {2, 1}, true);
        QVERIFY(w);
        QVERIFY(w->secretcheat);
        QCOMPARE(w->sessionType(), SessionType::Flash);
        QCOMPARE(w->TxtQType->text(), QStringLiteral("Press F4 to view correct answer"));
        // Flash cards hide every answer row and control until F4.
        for (std::size_t i = 0; i < 5; ++i) {
            QVERIFY(!shown(w->lblAnsw[i]));
            QVERIFY(!shown(w->ChkAnsw[i]) && !shown(w->OpAnsw[i]) && !shown(w->cmdAnsw[i]));
        }
        QTest::keyRelease(w, Qt::Key_F4);
        QVERIFY(w->answerShown());
        QList<bool> revealed;
        for (ClickLabel *label : w->lblAnsw)
            revealed << shown(label);
        // F4 reveals only the correct rows.
        QCOMPARE(revealed, (QList<bool>{true, false, true, false, false}));
        // The first revealed label sits 650 twips from the left and 50 twips below the question
        // text.
        QCOMPARE(w->lblAnsw[0]->pos(),
                 QPoint(twipsToPixels(650), twipsToPixels(w->questionTextBottom() + 50)));
        // The revealed labels stack in order, each below the one before.
        QVERIFY(w->lblAnsw[2]->y() > w->lblAnsw[0]->y() + w->lblAnsw[0]->height());

        // With the answer on display Next opens no result window.
        bool opened = false;
        nextThroughResultWindow(
            w, [](FrmWrong *) { return nullptr; }, &opened);
        QVERIFY(!opened);
        QCOMPARE(w->position(), 2);
        // Moving on with the answer on display records the card as asked, and the next card starts
        // hidden.
        QCOMPARE(w->tally().askedList.qids(), QList<qint32>{2});
        QVERIFY(!w->answerShown());
    }

    void cfaLetterButtonAnswersAndMovesOn() {
        QVERIFY(openExam(QStringLiteral("databases.rec")));
        // The databases sample uses the CFA style, with letter buttons in place of radio buttons
        // and check boxes.
        QVERIFY(basGlobals::ExamInfo.ExamInfoCfaStyle);
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {1, 2});
        QVERIFY(w);
        QCOMPARE(w->TxtQType->text(), QStringLiteral("Click the best answer"));
        for (std::size_t i = 0; i < 4; ++i) {
            QVERIFY(shown(w->cmdAnsw[i]) && !shown(w->OpAnsw[i]) && !shown(w->ChkAnsw[i]));
            // Each letter button takes the row position of its hidden check box.
            QCOMPARE(w->cmdAnsw[i]->y(), w->ChkAnsw[i]->y());
        }
        QVERIFY(!shown(w->cmdAnsw[4])); // the exam's fifth answer is empty
        const int right = firstBit(w->question(1).CorrectCode);
        const QPoint place = w->cmdAnsw[std::size_t(right)]->pos();
        // Clicking the right letter answers the question and moves on at once.
        QTest::mouseClick(w->cmdAnsw[std::size_t(right)], Qt::LeftButton);
        QCOMPARE(w->position(), 2);
        QCOMPARE(w->question(1).UserCode, w->question(1).CorrectCode);
        QCOMPARE(w->tally().rightList.qids(), QList<qint32>{1});

        w->CmdBack->click();
        QCOMPARE(w->position(), 1);
        // Back shows the spare sixth button where the pressed letter was, tagged with its row; the
        // pressed letter is hidden and its hidden check box is ticked.
        QVERIFY(shown(w->cmdAnsw[5]));
        QCOMPARE(w->cmdAnsw[5]->pos(), place);
        QCOMPARE(w->cmdAnsw[5]->property("tag").toInt(), right);
        QVERIFY(!shown(w->cmdAnsw[std::size_t(right)]));
        QVERIFY(w->ChkAnsw[std::size_t(right)]->isChecked());
        // The pressed button answers again and moves on.
        w->cmdAnsw[5]->click();
        QCOMPARE(w->position(), 2);
    }

    void backAndNextAtTheEnds_data() {
        // Columns: the session kind, and the message expected when Next is clicked on the last
        // question.
        QTest::addColumn<QString>("sim");
        QTest::addColumn<QString>("message");
        QTest::newRow("study") << "FALSE"
                               << "You have reached the end of your study session.";
        QTest::newRow("flash") << "FLASH"
                               << "You have reached the end of your Flash Card session.";
    }
    void backAndNextAtTheEnds() {
        QFETCH(QString, sim);
        QFETCH(QString, message);
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        FrmQMultSim *w = start(sim, {1, 3, 4});
        QVERIFY(w);
        QVERIFY(!w->CmdBack->isEnabled());
        w->CmdBack->click(); // disabled: nothing
        QCOMPARE(w->position(), 1);
        w->CmdNext->click();
        QVERIFY(w->CmdBack->isEnabled());
        QCOMPARE(w->CmdNext->text(), QStringLiteral("&Next"));
        w->CmdNext->click();
        QCOMPARE(w->position(), 3);
        QCOMPARE(w->lblQNum->text(), QStringLiteral("3 of 3"));
        // On the last question Next is relabeled End.
        QCOMPARE(w->CmdNext->text(), QStringLiteral("E&nd"));
        QVERIFY(h->messages->shown.isEmpty());
        // End shows the session's end message and keeps the position.
        w->CmdNext->click();
        QCOMPARE(w->position(), 3);
        QCOMPARE(h->messages->texts(), QStringList{message});
        w->CmdBack->click();
        QCOMPARE(w->position(), 2);
        w->CmdBack->click();
        QCOMPARE(w->position(), 1);
        QVERIFY(!w->CmdBack->isEnabled());
    }

    void clockCountsUpForStudyAndDownForExams() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {1});
        QVERIFY(w);
        w->ClockTick(); // reading zero ends only a count-down
        QCOMPARE(w->LblTimer->text(), QStringLiteral("00:00:00"));
        QVERIFY(w->tmrClock->isActive());
        // One fake hour later a study clock, which counts up, reads 01:00:00.
        h->clock->advance(3600 * 1000);
        w->ClockTick();
        QCOMPARE(w->LblTimer->text(), QStringLiteral("01:00:00"));
        QCOMPARE(w->tmrClock->interval(), 965);
        QVERIFY(h->messages->shown.isEmpty());
        delete w;

        // Set before start, so the exam clock counts down from 60 minutes.
        basGlobals::ExamInfo.ExamInfoExamMinutes = 60;
        w = start(QStringLiteral("TRUE"), {1, 3});
        QVERIFY(w);
        QCOMPARE(w->sessionType(), SessionType::Exam);
        // Exam sessions show the map and mark controls and hide the QID button.
        QVERIFY(shown(w->CmdMap) && shown(w->ChkMark) && !shown(w->cmdQID));
        // Before review the File menu offers only to save the exam for later.
        QVERIFY(!w->MnuPrintOne->isVisible() && !w->MnuPrintAll->isVisible() &&
                !w->MnuQuit->isVisible() && w->MnuSaveForLater->isVisible());
        QVERIFY(!w->MnuShowResults->isVisible());
        QCOMPARE(w->centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));
        h->clock->advance(1000);
        w->ClockTick();
        // One second into the exam the count-down reads 00:59:59.
        QCOMPARE(w->LblTimer->text(), QStringLiteral("00:59:59"));
        // The remaining 3599 seconds take the clock to zero at the next tick.
        h->clock->advance(3599 * 1000);
        // The exam ends into its results window.
        QTimer::singleShot(0, this, [] {
            if (QWidget *results = QApplication::activeModalWidget())
                results->close();
        });
        w->ClockTick();
        QCOMPARE(w->LblTimer->text(), QStringLiteral("00:00:00"));
        QVERIFY(!w->tmrClock->isActive());
        // Reaching zero stops the timer and shows "Test Over!" before the results window.
        QCOMPARE(h->messages->texts(), QStringList{"Test Over!"});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Exclamation);
    }

    void finishAndQuitWriteTheHistoryCounters_data() {
        // Columns: the session kind, whether to leave through Quit instead of the end prompt, and
        // the expected prompt text.
        QTest::addColumn<QString>("sim");
        QTest::addColumn<bool>("quit");
        QTest::addColumn<QString>("question");
        const QString study = QStringLiteral("Are you sure you want to end your study session?");
        QTest::newRow("study, finish") << "FALSE" << false << study;
        QTest::newRow("study, quit") << "FALSE" << true << study;
        QTest::newRow("flash cards, finish")
            << "FLASH" << false << "Are you sure you want to end your Flash Card session?";
    }
    void finishAndQuitWriteTheHistoryCounters() {
        QFETCH(QString, sim);
        QFETCH(bool, quit);
        QFETCH(QString, question);
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        // The counters start at zero, so the values written at the end come only from this
        // session.
        const QStringList before = counters(QStringLiteral("cloud.rec"), {1, 3, 4});
        QCOMPARE(before, (QStringList{"0/0", "0/0", "0/0"}));
        FrmQMultSim *w = start(sim, {1, 3, 4}, sim == QStringLiteral("FLASH"));
        QVERIFY(w);
        // Watches for the window's deletion, which happens later, after the session ends.
        QPointer<FrmQMultSim> window(w);
        // 1: right at once. 3: wrong, then right after going back. 4: never answered.
        w->OpAnsw[std::size_t(firstBit(w->question(1).CorrectCode))]->click();
        w->CmdNext->click();
        w->OpAnsw[std::size_t(wrongRow(w))]->click();
        w->CmdNext->click();
        w->CmdBack->click();
        QCOMPARE(w->position(), 2);
        w->OpAnsw[std::size_t(firstBit(w->question(2).CorrectCode))]->click();
        w->CmdNext->click();
        // One of the two answered questions was right the first time, so the study score reads
        // 50%.
        if (sim == QStringLiteral("FALSE"))
            QCOMPARE(w->cmdCurPer->text(), QStringLiteral("50%"));

        if (quit) {
            // Quit ends the session without a prompt.
            w->MnuQuit->trigger();
            QVERIFY(h->messages->shown.isEmpty());
        } else {
            // Escape asks and gets No; CmdExit asks again and gets Yes.
            h->messages->answers = {MsgAnswer::No, MsgAnswer::Yes};
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(w->isVisible()); // No keeps the session
            // Declining the prompt writes no counters.
            QCOMPARE(counters(QStringLiteral("cloud.rec"), {1, 3, 4}), before);
            w->CmdExit->click();
            QCOMPARE(h->messages->texts(), (QStringList{question, question}));
            QCOMPARE(h->messages->shown.first().buttons, MsgButtons::YesNo);
        }
        // Ending writes asked/right counts: QID 1 right at once, QID 3 asked but right only later,
        // QID 4 untouched.
        QCOMPARE(counters(QStringLiteral("cloud.rec"), {1, 3, 4}),
                 (QStringList{"1/1", "1/0", "0/0"}));
        QVERIFY(main->isVisible());
        // The window is deleted after control returns to the event loop, so QTRY_VERIFY waits for
        // it.
        QTRY_VERIFY(window.isNull());
    }

    void closeBoxAsksAndWritesNothing() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        // Stored position and size in twips; 1500 twips place the window 100 pixels from the
        // screen's top left.
        PutSetting(QStringLiteral("FORMX"), QStringLiteral("1500"));
        PutSetting(QStringLiteral("FORMY"), QStringLiteral("1500"));
        PutSetting(QStringLiteral("FORMWIDTH"), QStringLiteral("5000"));
        PutSetting(QStringLiteral("FORMHEIGHT"), QStringLiteral("8000"));
        FrmQMultSim *w = start(QStringLiteral("FLASH"), {1, 3}, true);
        QVERIFY(w);
        QCOMPARE(w->pos() - w->screen()->geometry().topLeft(), QPoint(100, 100));
        // The stored 5000 by 8000 size is not used; the window takes 9500 by 6300 twips.
        QCOMPARE(w->size(), QSize(twipsToPixels(9500), twipsToPixels(6300)));
        w->CmdNext->click();
        QCOMPARE(w->tally().askedList.qids(), QList<qint32>{1});

        // The first close is refused with No; the second is accepted with Yes.
        h->messages->answers = {MsgAnswer::No, MsgAnswer::Yes};
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QPointer<FrmQMultSim> window(w);
        // Moved 40 by 60 pixels from the screen's corner, which is saved as 600 and 900 twips.
        w->move(w->screen()->geometry().topLeft() + QPoint(40, 60));
        QVERIFY(w->close());
        QCOMPARE(h->messages->texts(),
                 (QStringList{"Are you sure you want to exit?", "Are you sure you want to exit?"}));
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Question);
        // Closing through the close box writes no history counters, although one question was
        // asked.
        QCOMPARE(counters(QStringLiteral("cloud.rec"), {1, 3}), (QStringList{"0/0", "0/0"}));
        QVERIFY(main->isVisible());
        // The question DDE topic stops serving once the window is gone.
        QVERIFY(!h->questionTopic->serving);
        QCOMPARE(GetSetting(QStringLiteral("FORMX")), QStringLiteral("600"));
        QCOMPARE(GetSetting(QStringLiteral("FORMY")), QStringLiteral("900"));
        QCOMPARE(GetSetting(QStringLiteral("FORMWIDTH")),
                 QString::number(platform::pixelsToTwips(twipsToPixels(9500))));
        QCOMPARE(GetSetting(QStringLiteral("FORMSTATE")), QStringLiteral("0"));
        QTRY_VERIFY(window.isNull());
    }

    void layoutOfAnswersLinksAndPictures() {
        // The linked document and the answer pictures are copied into the exam folder so they can
        // be found.
        h->copyStaged(QStringLiteral("docs/subnetting.htm"));
        for (const char *name : {"topo_ring.png", "topo_mesh.png", "topo_bus.png", "topo_star.png"})
            h->copyStaged(QString::fromLatin1(name));
        QVERIFY(openExam(QStringLiteral("networking.rec")));
        // QID 11: four answers and a link after plain text; QID 26: four picture answers.
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {11, 26});
        QVERIFY(w);
        for (std::size_t i = 0; i < 4; ++i) {
            QVERIFY(shown(w->OpAnsw[i]) && shown(w->lblAnsw[i]));
            // Answer labels start 650 twips from the left, and each row starts below the previous
            // label.
            QCOMPARE(w->lblAnsw[i]->x(), twipsToPixels(650));
            if (i > 0)
                QVERIFY(w->OpAnsw[i]->y() > w->lblAnsw[i - 1]->y() + w->lblAnsw[i - 1]->height());
        }
        QVERIFY(!shown(w->OpAnsw[4]) && !shown(w->lblAnsw[4]) && !shown(w->ChkAnsw[4]));

        // lbl[0] is the question text; lbl[1] is the link that follows it.
        QCOMPARE(w->lbl.size() >= 2, true);
        ClickLabel *link = w->lbl[1];
        QVERIFY(shown(link));
        QCOMPARE(link->text(), QStringLiteral("Subnetting cheat sheet"));
        // The tag keeps the backslash-separated relative path from the question text.
        QCOMPARE(link->tag, QStringLiteral("docs\\subnetting.htm"));
        QVERIFY(link->font().underline());
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QVERIFY(shown(w->cmdCaseStudy) && w->cmdCaseStudy->isEnabled());
        // Case Study follows the first link, which comes after plain text, as the link does.
        w->cmdCaseStudy->click();
        QCOMPARE(h->shell->opened.size(), 1);
        QVERIFY(h->shell->opened.first().endsWith(QStringLiteral("/docs/subnetting.htm")));
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(h->shell->opened.size(), 2);
        QCOMPARE(h->shell->opened.last(), h->shell->opened.first());
        // With the shell failing with code 31, clicking the link shows an error naming the full
        // backslash path and the code.
        h->shell->openCodes = {31};
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(h->messages->shown.size(), 1);
        QVERIFY(h->messages->texts().first().startsWith(
            QStringLiteral("Error linking to document ") + h->folder() +
            QStringLiteral("\\docs\\subnetting.htm.\r\n\r\n")));
        QVERIFY(h->messages->texts().first().endsWith(QStringLiteral(" (31)")));

        w->CmdNext->click();
        // One picture per answer; each picture's tag is its row, and it sits below that row's
        // label.
        QCOMPARE(w->PicAnsw.size(), 4);
        QSet<QString> tags;
        for (platform::FxImage *picture : w->PicAnsw) {
            QVERIFY(shown(picture) && picture->hasPicture());
            tags << picture->property("tag").toString();
            const int row = picture->property("tag").toInt();
            QVERIFY(picture->y() > w->lblAnsw[std::size_t(row)]->y());
        }
        QCOMPARE(tags, (QSet<QString>{"0", "1", "2", "3"}));
        // The picture question has no link, so Case Study is hidden.
        QVERIFY(!shown(w->cmdCaseStudy));
    }

    void largeQuestionFontWidensTheChoiceColumn() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        // Font settings are read when the window is built, so they must be stored before start.
        PutSetting(QStringLiteral("FontName"), QStringLiteral("DejaVu Sans"));
        PutSetting(QStringLiteral("FontSize"), QStringLiteral("16"));
        PutSetting(QStringLiteral("FontBold"), QStringLiteral("True"));
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {1});
        QVERIFY(w);
        QCOMPARE(w->lbl[0]->font().pointSize(), 16);
        QVERIFY(w->lbl[0]->font().bold());
        // The large bold font widens the choice column to 1000 twips, so the answer labels start
        // at 1050.
        QCOMPARE(w->OpAnsw[0]->width(), twipsToPixels(1000));
        QCOMPARE(w->lblAnsw[0]->x(), twipsToPixels(1050));
        // 100 twips below the row's top, give or take the rounding of both to pixels.
        QVERIFY(qAbs(w->lblAnsw[0]->y() - w->OpAnsw[0]->y() - twipsToPixels(100)) <= 1);
    }

    void ddeTextShowsItsMessages() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {1});
        QVERIFY(w);
        // Each send returns true; only the first two show a message.
        QVERIFY(h->questionTopic->send(QStringLiteral("31")));
        QVERIFY(h->questionTopic->send(QStringLiteral("7")));
        QVERIFY(h->questionTopic->send(QStringLiteral(" 13 ")));
        QCOMPARE(h->messages->texts(), (QStringList{"Question Correct", "Question Incorrect"}));
        // These boxes use the short caption "Tesmora", not kTitle.
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("Tesmora"));
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::None);
        // The last value stays in txtDDE untrimmed, and no send changes the stored answer.
        QCOMPARE(w->txtDDE->text(), QStringLiteral(" 13 "));
        QCOMPARE(w->question(1).UserCode, qint16(0));
    }

    void secretCheatToggledByMouse() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {1});
        QVERIFY(w);
        const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
        // Shift alone does nothing, and a Ctrl+Shift click at x 250 is outside the toggle area.
        QTest::mouseClick(w->centralWidget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 20));
        QTest::mouseClick(w->centralWidget(), Qt::LeftButton, both, QPoint(250, 20));
        QVERIFY(!w->secretcheat);
        // Ctrl+Shift clicks near the top left toggle the flag, at x 20 and at x 199 alike, each
        // with a message.
        QTest::mouseClick(w->centralWidget(), Qt::LeftButton, both, QPoint(20, 20));
        QVERIFY(w->secretcheat);
        QTest::mouseClick(w->centralWidget(), Qt::LeftButton, both, QPoint(199, 10));
        QVERIFY(!w->secretcheat);
        QCOMPARE(h->messages->texts(), (QStringList{"Secret Cheat Key has been turned on.",
                                                    "Secret Cheat Key has been turned off."}));
    }

    void commandLineStudyRunEndsTheProgram() {
        // The exam and the error picture are staged by hand, since no exam is opened through
        // openExam here.
        h->copyStaged(QStringLiteral("networking.rec"));
        h->copyStaged(QStringLiteral("error.png"));
        // The command line alone starts a study session on groups 1 to 5 of the networking sample.
        QVERIFY(
            RunCommandLineSession(QStringLiteral("/STUDY /DB:NETWORKING.REC /SUBCAT:1,2,3,4,5")));
        FrmQMultSim *w = VisibleQuestionWindow();
        QVERIFY(w);
        QCOMPARE(w->questionCount(), 30);
        QCOMPARE(w->sessionType(), SessionType::Study);
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<fMain *>(widget))
                QVERIFY(!widget->isVisible());
        }
        h->messages->answers = {MsgAnswer::Yes};
        // The close is queued so it runs inside exec(); the scripted Yes confirms the exit.
        QTimer::singleShot(0, w, [w] { w->close(); });
        QObject guard;
        // If the program never ends, the guard timer exits the loop with 99 after 20 seconds, so
        // the comparison fails instead of hanging.
        QTimer::singleShot(20000, &guard, [] { QCoreApplication::exit(99); });
        // Closing the session window must end the whole program with code 0.
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(h->messages->texts(), QStringList{"Are you sure you want to exit?"});
        // The never shown main window closed with it and saved the settings.
        QVERIFY(QFile::exists(h->path(QStringLiteral("TESMORA.INI"))));
        QVERIFY(!GetSetting(QStringLiteral("FORMX")).isEmpty());
    }
};

QTEST_MAIN(TstQuestionWindow)
#include "tst_questionwindow.moc"
