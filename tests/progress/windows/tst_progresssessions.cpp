/*
 * Drives the main window and the question window end to end, with the harness's clock, message-box
 * answers and random draws under the test's control. Afterwards it reads back what the history
 * file holds. Sessions are started either the way the main window hands a question list over
 * (startWith) or through the main window's own commands, answered with choose, and finished
 * through the results window by finishIntoResults. The tests check which sessions leave an attempt
 * record, that Save and Resume Later stores a session the next start offers to resume, discard or
 * refuse, that the File menu changes between exam and review, and that an unreadable history is
 * reported once. cleanup deletes the session windows before the harness goes.
 */
#include "mainwindow/windows/fMain.h"
#include "progress/HistoryStore.h"
#include "progress/SavedSession.h"
#include "results/windows/FrmResults.h"
#include "runner/QuestionTypes.h"
#include "runner/windows/FrmQMultSim.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "sessions/AdaptiveExam.h"
#include "sessions/windows/FrmPickDiff.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

const QString kCloud = QStringLiteral("cloud.rec");
const QString kSecurity = QStringLiteral("security.rec");

// Ticks the right (or a wrong) answer of a choice question.
void choose(FrmQMultSim *w, bool right) {
    // Works on the question on screen. The check fails for any other question type and names the
    // QID.
    const SessionQuestion &q = w->question(w->position());
    QVERIFY2(q.QTypeID == QType::SingleAnswer || q.QTypeID == QType::MultipleAnswers,
             qPrintable(QStringLiteral("QID %1").arg(q.QID)));
    for (int i = 0; i < 5; ++i) {
        const std::size_t k = std::size_t(i);
        // Empty slots show no option and are skipped.
        if (UnscrambleText(q.Answers[k]).trimmed().isEmpty())
            continue;
        // CorrectCode holds one bit per answer slot: bit i for slot i.
        const bool correct = q.CorrectCode & (1 << i);
        // For a single answer, the first option whose correctness equals right is clicked; for
        // example, right=false clicks the first wrong option.
        if (q.QTypeID == QType::SingleAnswer) {
            if (correct == right) {
                w->OpAnsw[k]->click();
                return;
            }
        } else if (right ? correct : !correct) {
            w->ChkAnsw[k]->click();
            if (!right)
                return;
        }
    }
}

// The saved session as text, with the time it was saved left out.
QByteArray stateOf(SavedSession session) {
    // savedAt differs between a save and a later capture, so it is cleared before comparing.
    // session is a copy, so the caller's value is left untouched.
    session.savedAt = QDateTime();
    return SavedSessionText(session);
}

} // namespace

class TstProgressSessions : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    fMain *main = nullptr;

    bool open(const QString &exam) {
        // main stays null when the exam could not be opened, and the return value reports that.
        main = OpenStagedExam(*h, exam);
        if (main && exam == kSecurity) {
            // Choice questions first in every pool, so that answers can be given right.
            if (!runSql(h->path(exam), QStringLiteral("UPDATE tblQuestions SET TimesRight = QID + "
                                                      "CASE WHEN QTypeID IN (1, 2) THEN 0 ELSE "
                                                      "100 END"))
                     .isEmpty())
                return false;
        }
        // Results after each question would open a window of their own.
        PutSetting(QStringLiteral("Prompt"), QStringLiteral("FALSE"));
        return main != nullptr;
    }

    // A session handed over as the main window hands it over, the first question shown.
    FrmQMultSim *startWith(const QString &sim, const QList<qint32> &qids, bool skills) {
        // QArray holds the count followed by the QIDs: {1, 3} becomes {2, 1, 3}.
        basGlobals::QArray = QList<qint32>{qint32(qids.size())} + qids;
        // The tests pass "TRUE", "FALSE" and "FLASH", which the recorded modes show to be a
        // simulated exam, a study session and flash cards.
        basGlobals::WindowMessage = QStringLiteral("{SIM=") + sim + QStringLiteral("}");
        if (!OpenQuestionWindow(main, false, skills))
            return nullptr;
        // The main window is hidden as it is during a session; the resume test later checks that
        // it comes back.
        main->hide();
        FrmQMultSim *w = VisibleQuestionWindow();
        // LoadTimerAction is called directly, so the first question is on screen before the test
        // goes on.
        if (w)
            w->LoadTimerAction();
        return w;
    }

    // Starts through the main window's command; the question window on screen, its first
    // question drawn.
    FrmQMultSim *startFromMain(void (fMain::*start)()) {
        (main->*start)();
        FrmQMultSim *w = VisibleQuestionWindow();
        if (w)
            w->LoadTimerAction();
        return w;
    }

    FrmQMultSim *startAdaptive() {
        // The third option button selects the adaptive exam before the start command runs.
        main->OptType[2]->click();
        return startFromMain(&fMain::StartAdaptiveTest);
    }

    // Presses Finish (Yes to its question) and closes the results window with OK.
    void finishIntoResults(FrmQMultSim *w) {
        bool seen = false;
        // The results window is modal and would block the click below. WhenModal polls until it
        // shows and presses OK (Command1) from inside its event loop.
        const QPointer<QTimer> poll = WhenModal<FrmResults>(this, [&seen](FrmResults *results) {
            seen = true;
            results->Command1->click();
        });
        // Yes answers the confirmation that Finish asks for.
        h->messages->answers = {MsgAnswer::Yes};
        w->CmdExit->click();
        // Deleting the timer stops the poll from firing on a later modal window. If the QPointer
        // is already null, the delete does nothing.
        delete poll.data();
        QVERIFY(seen);
    }

    QList<Attempt> attempts(const QString &exam) {
        // A new HistoryStore each time reads what the window wrote to the file. On failure a
        // warning is printed, and the empty list makes the caller's count check fail.
        HistoryStore store(h->folder());
        QString error;
        QList<Attempt> list;
        if (!store.open(&error) || !store.readAttempts(exam, &list, &error))
            qWarning("history: %s", qPrintable(error));
        return list;
    }

    std::optional<StoredSession> storedSession(const QString &exam) {
        HistoryStore store(h->folder());
        QString error;
        std::optional<StoredSession> stored;
        if (!store.open(&error) || !store.findSession(exam, &stored, &error))
            qWarning("history: %s", qPrintable(error));
        return stored;
    }

    // One "asked/right" string per QID, used to show that a save leaves the exam's counters as
    // they were.
    QStringList counters(const QString &exam) {
        return queryColumn(h->path(exam), QStringLiteral("SELECT TimesAsked || '/' || TimesRight "
                                                         "FROM tblQuestions ORDER BY QID"));
    }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() {
        // Session windows are deleted before the harness is reset.
        DeleteSessionWindows();
        main = nullptr;
        h.reset();
    }

    // A simulated exam is recorded when its results window opens: figures, verdict, time and
    // subcategories.
    void simulatedExamIsRecordedAtItsResults() {
        QVERIFY(open(kCloud));
        // Five questions: two answered right, one wrong, and two left unanswered.
        FrmQMultSim *w = startWith(QStringLiteral("TRUE"), {1, 3, 4, 9, 11}, false);
        QVERIFY(w);
        choose(w, true);
        w->CmdNext->click();
        choose(w, true);
        w->CmdNext->click();
        choose(w, false);
        // 95 s pass on the harness clock, and the record's secondsUsed must show exactly that.
        h->clock->advance(95 * 1000);
        finishIntoResults(w);
        const QList<Attempt> list = attempts(kCloud);
        QCOMPARE(list.size(), 1);
        const Attempt &a = list.first();
        QCOMPARE(a.mode, AttemptMode::SimulatedExam);
        QCOMPARE(a.examFile, kCloud);
        QCOMPARE(a.examName, basGlobals::ExamInfo.ExamInfoName);
        QCOMPARE(a.when, h->clock->current.toUTC());
        // asked counts all five questions, answered or not, while right counts 2.
        QCOMPARE(a.asked, 5);
        QCOMPARE(a.right, 2);
        QCOMPARE(a.score, 400);
        QCOMPARE(a.passingScore, 720);
        QVERIFY(!a.passed);
        QCOMPARE(a.secondsAllowed, 30 * 60);
        QCOMPARE(a.secondsUsed, 95);
        int asked = 0;
        int right = 0;
        // Every subcategory listed must have been asked and must have a name. The sums are only
        // checked to reach the totals, not to equal them.
        for (const SubcategoryResult &sub : a.subcategories) {
            QVERIFY(sub.asked > 0 && !sub.name.isEmpty());
            asked += sub.asked;
            right += sub.right;
        }
        QVERIFY(asked >= 5);
        QVERIFY(right >= 2);
        // Leaving the review records nothing more.
        h->messages->answers = {MsgAnswer::Yes};
        w->CmdExit->click();
        QCOMPARE(attempts(kCloud).size(), 1);
    }

    void skillsAssessmentIsRecordedAndACancelledOneIsNot() {
        QVERIFY(open(kCloud));
        // Cancelled in its settings: no session, nothing recorded.
        QPointer<QTimer> poll =
            WhenModal<FrmPickDiff>(this, [](FrmPickDiff *dialog) { dialog->CmdCancel->click(); });
        main->StartSkillsAssessment();
        delete poll.data();
        QVERIFY(!VisibleQuestionWindow());
        QVERIFY(attempts(kCloud).isEmpty());

        // 4 questions and 10 minutes in the dialog give asked 4 and secondsAllowed 600.
        poll = WhenModal<FrmPickDiff>(this, [](FrmPickDiff *dialog) {
            dialog->cboNumber->setCurrentText(QStringLiteral("4"));
            dialog->cboMinutes->setCurrentText(QStringLiteral("10"));
            dialog->CmdOK->click();
        });
        FrmQMultSim *w = startFromMain(&fMain::StartSkillsAssessment);
        delete poll.data();
        QVERIFY(w);
        h->clock->advance(60 * 1000);
        finishIntoResults(w);
        const QList<Attempt> list = attempts(kCloud);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().mode, AttemptMode::SkillsAssessment);
        QCOMPARE(list.first().asked, 4);
        QCOMPARE(list.first().secondsAllowed, 600);
        QCOMPARE(list.first().secondsUsed, 60);
    }

    void adaptiveExamIsRecordedWithItsPoints() {
        QVERIFY(open(kSecurity));
        FrmQMultSim *w = startAdaptive();
        QVERIFY(w);
        choose(w, true);
        w->CmdNext->click();
        // Right, then wrong. After two Next clicks the record counts 3 asked.
        choose(w, false);
        w->CmdNext->click();
        finishIntoResults(w);
        const QList<Attempt> list = attempts(kSecurity);
        QCOMPARE(list.size(), 1);
        const Attempt &a = list.first();
        QCOMPARE(a.mode, AttemptMode::AdaptiveExam);
        // The recorded score is the window's own adaptive score, and it must be above zero after
        // one right answer.
        QCOMPARE(a.score, int(w->adaptiveScore()));
        QVERIFY(a.score > 0);
        QCOMPARE(a.passingScore, 250);
        QVERIFY(!a.passed);
        QCOMPARE(a.secondsAllowed, 25 * 60);
        QCOMPARE(a.asked, 3);
    }

    void studyAndFlashCardsRecordWhatWasAnswered_data() {
        QTest::addColumn<bool>("flash");
        QTest::newRow("study session") << false;
        QTest::newRow("flash cards") << true;
    }
    void studyAndFlashCardsRecordWhatWasAnswered() {
        QFETCH(bool, flash);
        QVERIFY(open(kCloud));
        FrmQMultSim *w =
            startWith(flash ? QStringLiteral("FLASH") : QStringLiteral("FALSE"), {1, 3, 4}, false);
        QVERIFY(w);
        choose(w, true);
        w->CmdNext->click();
        choose(w, false);
        w->CmdNext->click();
        // Right only at the second try: not right the first time.
        w->CmdBack->click();
        choose(w, true);
        w->CmdNext->click();
        // The third question is never answered, so asked is 2. right is 1 because the second
        // question was wrong at its first try.
        h->messages->answers = {MsgAnswer::Yes};
        w->CmdExit->click();
        const QList<Attempt> list = attempts(kCloud);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().mode, flash ? AttemptMode::FlashCards : AttemptMode::StudySession);
        QCOMPARE(list.first().asked, 2);
        QCOMPARE(list.first().right, 1);
        // Study and flash-card records carry no subcategories.
        QVERIFY(list.first().subcategories.isEmpty());
    }

    // Sessions that end without results leave nothing: a study session quit before any answer,
    // an exam closed with the close box.
    void sessionsWithoutResultsAreNotRecorded() {
        QVERIFY(open(kCloud));
        FrmQMultSim *w = startWith(QStringLiteral("FALSE"), {1, 3}, false);
        QVERIFY(w);
        // A study session quit before any answer is given.
        w->MnuQuit->trigger();
        w = startWith(QStringLiteral("TRUE"), {1, 3}, false);
        QVERIFY(w);
        choose(w, true);
        w->CmdNext->click();
        h->messages->answers = {MsgAnswer::Yes};
        // An exam closed with the close box, answering Yes to its question. QTRY_VERIFY waits
        // until the window has gone.
        w->close();
        QTRY_VERIFY(!VisibleQuestionWindow());
        QVERIFY(attempts(kCloud).isEmpty());
    }

    // Save and Resume Later keeps every part of the session; resuming gives it back as it was:
    // questions and their order, answer orders, answers, marks, position, clock, the history
    // lists, and for the adaptive exam its levels, pools and points.
    void resumeRestoresEverything_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("simulated exam") << "exam";
        QTest::newRow("skills assessment") << "skills";
        QTest::newRow("adaptive exam") << "adaptive";
    }
    void resumeRestoresEverything() {
        QFETCH(QString, mode);
        const bool adaptive = mode == QStringLiteral("adaptive");
        const QString exam = adaptive ? kSecurity : kCloud;
        QVERIFY(open(exam));
        const QStringList before = counters(exam);
        // Six QIDs are given for the fixed-list modes; the adaptive exam draws its own questions.
        FrmQMultSim *w = adaptive ? startAdaptive()
                                  : startWith(QStringLiteral("TRUE"), {2, 10, 1, 8, 24, 3},
                                              mode == QStringLiteral("skills"));
        QVERIFY(w);
        QVERIFY(w->MnuSaveForLater->isVisible());
        choose(w, true);
        w->CmdNext->click();
        if (adaptive) {
            choose(w, true);
        } else {
            // The second question of the fixed list gets typed text and a mark; in the adaptive
            // exam it is answered right instead.
            w->txtAnswer->setPlainText(QStringLiteral("an elastic answer"));
            w->ChkMark->click();
        }
        w->CmdNext->click();
        // Left with an answer ticked but not yet moved on from.
        choose(w, false);
        // 125 s pass and a tick updates the label, so the saved clock and the label text agree.
        h->clock->advance(125 * 1000);
        w->ClockTick();
        const QString clockText = w->LblTimer->text();
        const int position = w->position();
        QPointer<FrmQMultSim> window(w);
        // The window closes itself after saving. QTRY waits for the QPointer to clear before the
        // main window is checked.
        w->MnuSaveForLater->trigger();
        QTRY_VERIFY(window.isNull());
        QVERIFY(main->isVisible());
        // Saving neither changes the exam's counters nor records an attempt.
        QCOMPARE(counters(exam), before);
        QVERIFY(attempts(exam).isEmpty());
        const std::optional<StoredSession> stored = storedSession(exam);
        QVERIFY(stored.has_value());
        QString error;
        const std::optional<SavedSession> saved = ReadSavedSession(stored->state, &error);
        QVERIFY2(saved.has_value(), qPrintable(error));
        QCOMPARE(saved->position, position);
        // The answer ticked without moving on is part of the save.
        QVERIFY(saved->questions.at(position - 1).Answered);

        // Any start asks first; Yes resumes.
        h->messages->shown.clear();
        h->messages->answers = {MsgAnswer::Yes};
        // The study session asked for does not start: the prompt comes first, and Yes reopens the
        // saved session instead.
        main->StartStudySession();
        const QString modeWords = adaptive ? QStringLiteral("an adaptive exam")
                                  : mode == QStringLiteral("skills")
                                      ? QStringLiteral("a skills assessment")
                                      : QStringLiteral("a simulated exam");
        // total is 6 for the fixed list and 15 for the adaptive exam of the security file.
        const QString total = adaptive ? QStringLiteral("15") : QStringLiteral("6");
        QCOMPARE(h->messages->texts(),
                 QStringList{QStringLiteral("You left ") + modeWords +
                             QStringLiteral(" of this exam on 2026-01-15 13:25 at question ") +
                             QString::number(position) + QStringLiteral(" of ") + total +
                             QStringLiteral(" with ") + clockText +
                             QStringLiteral(" left. Resume "
                                            "it?")});
        QCOMPARE(h->messages->shown.first().buttons, MsgButtons::YesNoCancel);
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Question);
        w = VisibleQuestionWindow();
        QVERIFY(w);
        QVERIFY(!main->isVisible());
        w->LoadTimerAction();
        // Captured again after the resume, the session equals the save except for savedAt.
        QCOMPARE(stateOf(w->CaptureSession()), stateOf(*saved));
        QCOMPARE(w->position(), position);
        QCOMPARE(w->LblTimer->text(), clockText);
        QCOMPARE(w->skillsAssessment, mode == QStringLiteral("skills"));
        // The stored save is removed once it has been resumed.
        QVERIFY(!storedSession(exam).has_value());
        // The answer left on screen shows again, and the clock goes on from where it was.
        const SessionQuestion &current = w->question(position);
        bool ticked = false;
        for (int i = 0; i < 5; ++i)
            ticked = ticked || w->OpAnsw[std::size_t(i)]->isChecked() ||
                     w->ChkAnsw[std::size_t(i)]->isChecked();
        QVERIFY(ticked);
        QVERIFY(current.UserCode != current.CorrectCode);
        h->clock->advance(5000);
        w->ClockTick();
        // Five more seconds after the resume take secondsLeft down by 5 from the saved value.
        QCOMPARE(w->sessionClock().seconds(), saved->secondsLeft - 5);

        // Finishing it counts the time before the save too.
        finishIntoResults(w);
        QCOMPARE(attempts(exam).size(), 1);
        // 125 s before the save plus 5 after it give 130.
        QCOMPARE(attempts(exam).first().secondsUsed, 130);
    }

    void noAsksAgainAndCancelDoesNothing() {
        QVERIFY(open(kCloud));
        FrmQMultSim *w = startWith(QStringLiteral("TRUE"), {1, 3}, false);
        QVERIFY(w);
        w->MnuSaveForLater->trigger();
        QTRY_VERIFY(!VisibleQuestionWindow());
        // Every group is selected so that the study start asked for below can begin.
        main->LBGroups->selectAll();

        // Cancel: nothing starts, the save stays.
        h->messages->shown.clear();
        // Cancel at the first prompt ends the start command there.
        h->messages->answers = {MsgAnswer::Cancel};
        main->StartStudySession();
        QVERIFY(!VisibleQuestionWindow());
        QVERIFY(storedSession(kCloud).has_value());
        QCOMPARE(h->messages->shown.size(), 1);

        // No, then No: nothing starts, the save stays.
        h->messages->shown.clear();
        // No to resuming brings a second prompt asking whether to discard; No there keeps the
        // save.
        h->messages->answers = {MsgAnswer::No, MsgAnswer::No};
        main->StartStudySession();
        QVERIFY(!VisibleQuestionWindow());
        QVERIFY(storedSession(kCloud).has_value());
        QCOMPARE(h->messages->shown.size(), 2);
        QCOMPARE(h->messages->shown.at(1).text,
                 QStringLiteral("Discard the simulated exam you left on 2026-01-15 13:23? It "
                                "cannot be resumed afterwards."));
        QCOMPARE(h->messages->shown.at(1).buttons, MsgButtons::YesNo);
        QCOMPARE(h->messages->shown.at(1).defaultButton, 2);

        // No, then Yes: discarded, and the study session asked for starts.
        h->messages->answers = {MsgAnswer::No, MsgAnswer::Yes};
        w = startFromMain(&fMain::StartStudySession);
        QVERIFY(w);
        QCOMPARE(w->sessionType(), SessionType::Study);
        QVERIFY(!storedSession(kCloud).has_value());
    }

    // A save the exam no longer fits, or one that cannot be read, is discarded with the reason,
    // and the start asked for goes on.
    void refusedAndDamagedSaves_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("message");
        // With the list {1, 3}, QID 3 is question 2.
        QTest::newRow("a deleted question")
            << "DELETE FROM tblQuestions WHERE QID = 3"
            << ""
            << "The simulated exam you left on 2026-01-15 13:23 cannot be resumed: question 2 "
               "(QID 3) is no longer in the exam. It has been discarded.";
        QTest::newRow("a damaged save")
            << ""
            << "UPDATE saved_sessions SET state = '{\"format\": 1}'"
            << "The simulated exam you left on 2026-01-15 13:23 cannot be resumed: it could not "
               "be read (its value \"mode\" is missing or wrong). It has been discarded.";
    }
    void refusedAndDamagedSaves() {
        QFETCH(QString, sql);
        QFETCH(QString, history);
        QFETCH(QString, message);
        QVERIFY(open(kCloud));
        FrmQMultSim *w = startWith(QStringLiteral("TRUE"), {1, 3}, false);
        QVERIFY(w);
        w->MnuSaveForLater->trigger();
        QTRY_VERIFY(!VisibleQuestionWindow());
        if (!sql.isEmpty())
            QCOMPARE(runSql(h->path(kCloud), sql), QString());
        if (!history.isEmpty())
            QCOMPARE(runSql(h->path(HistoryStore::fileName()), history), QString());
        main->LBGroups->selectAll();
        h->messages->shown.clear();
        // Both kinds of refusal are reported with an exclamation icon, and the study session still
        // starts.
        w = startFromMain(&fMain::StartStudySession);
        QCOMPARE(h->messages->texts(), QStringList{message});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Exclamation);
        QVERIFY(w);
        QCOMPARE(w->sessionType(), SessionType::Study);
        QVERIFY(!storedSession(kCloud).has_value());
    }

    // Before review the File menu has only the new command, and the designed shortcuts stay
    // off; in review the designed commands come back; study sessions never show it.
    void theFileMenuOfAnExam() {
        QVERIFY(open(kCloud));
        FrmQMultSim *w = startWith(QStringLiteral("TRUE"), {1, 3}, false);
        QVERIFY(w);
        QVERIFY(w->MnuFile->menuAction()->isVisible());
        QCOMPARE(w->MnuSaveForLater->text(), QStringLiteral("Save and &Resume Later"));
        QCOMPARE(w->MnuFile->actions().first(), w->MnuSaveForLater);
        QVERIFY(!w->MnuQuit->isVisible() && !w->MnuPrintOne->isVisible());
        // Ctrl+Q does nothing before the review, so the window stays open.
        QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(w->isVisible());
        finishIntoResults(w);
        // In the review the save command is hidden and the designed commands are visible again.
        QVERIFY(!w->MnuSaveForLater->isVisible());
        QVERIFY(w->MnuQuit->isVisible() && w->MnuPrintOne->isVisible() &&
                w->MnuPrintAll->isVisible());
        h->messages->answers = {MsgAnswer::Yes};
        w->CmdExit->click();

        // A study session never shows the save command.
        w = startWith(QStringLiteral("FALSE"), {1, 3}, false);
        QVERIFY(w);
        QVERIFY(!w->MnuSaveForLater->isVisible());
        QVERIFY(w->MnuQuit->isVisible());
    }

    // A history that cannot be read is set aside and told once; the results are still kept.
    void aDamagedHistoryIsToldOnce() {
        // A history file that is not a database, written before the exam opens.
        h->writeFile(HistoryStore::fileName(), QByteArray("not a database").repeated(100));
        QVERIFY(open(kCloud));
        for (int run = 0; run < 2; ++run) {
            FrmQMultSim *w = startWith(QStringLiteral("FALSE"), {1}, false);
            QVERIFY(w);
            choose(w, true);
            w->CmdNext->click();
            h->messages->shown.clear();
            w->MnuQuit->trigger();
            // The first run reports the damaged file once; the second run finds the new history
            // and stays silent.
            if (run == 0) {
                QCOMPARE(h->messages->shown.size(), 1);
                QCOMPARE(h->messages->shown.first().text,
                         QStringLiteral("The progress history \"history.sqlite\" could not be "
                                        "read (file is not a database). It has been kept as "
                                        "\"history-damaged-20260115-132345.sqlite\" and a new "
                                        "history has been started."));
            } else {
                QVERIFY(h->messages->shown.isEmpty());
            }
        }
        // Both runs are recorded despite the damaged history.
        QCOMPARE(attempts(kCloud).size(), 2);
    }
};

QTEST_MAIN(TstProgressSessions)
#include "tst_progresssessions.moc"
