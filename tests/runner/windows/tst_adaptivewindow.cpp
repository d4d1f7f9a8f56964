/*
 * Runs the adaptive exam end to end through the real windows: the main window opened on a staged
 * copy of the security exam or a fixture-built file, FrmQMultSim asking the questions, and
 * FrmResults when the exam ends. Helpers select the adaptive mode, answer the question on display
 * right or wrong, catch the modal results window with a polling timer, and read TimesAsked and
 * TimesRight back from the exam file. The harness stands in for message boxes, the clock and
 * random numbers, so tests queue box answers, advance time by hand and tick the window's clock and
 * automatic driver themselves. Cleanup deletes the session windows before the harness goes.
 */
#include "mainwindow/windows/fMain.h"
#include "results/windows/FrmResults.h"
#include "runner/QuestionTypes.h"
#include "runner/windows/FrmQMultSim.h"
#include "startup/basGlobals.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <bit>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Each test works on its own copy of this file, made by copyStaged or located by h->path.
const QString kExam = QStringLiteral("security.rec");
const QString kAutoQuestion = QStringLiteral("Run automated adapative test?");
const QString kEndExam = QStringLiteral("Are you sure you want to end your adaptive exam?");
const QString kEndReview =
    QStringLiteral("Are you sure you want to exit your adaptive exam review?");
// Added to the question window's title while the automatic driver runs, and removed when it stops.
const QString kAutoSuffix = QStringLiteral("  (click Countdown Clock to cancel Auto Test)");

// Returns the first visible FrmResults among the top-level windows, or null. Used where the
// results are modeless or must be absent.
FrmResults *openResults() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *results = qobject_cast<FrmResults *>(widget);
        if (results && results->isVisible())
            return results;
    }
    return nullptr;
}

// Answers the current question right or wrong. Only choice questions can be answered right
// here; any other question left empty is wrong.
void answer(FrmQMultSim *w, bool right) {
    // The question at the current position.
    const SessionQuestion &q = w->question(w->position());
    const bool choice = q.QTypeID == QType::SingleAnswer || q.QTypeID == QType::MultipleAnswers;
    // Fails the test, naming the QID, if asked to answer a non-choice question right.
    QVERIFY2(choice || !right, qPrintable(QStringLiteral("QID %1").arg(q.QID)));
    if (!choice)
        return;
    // Bit i of CorrectCode marks slot i as correct; a CorrectCode of 5, for example, marks slots 0
    // and 2. Slots that are empty after unscrambling and trimming are skipped.
    for (int i = 0; i < 5; ++i) {
        const std::size_t k = std::size_t(i);
        const bool correct = q.CorrectCode & (1 << i);
        if (UnscrambleText(q.Answers[k]).trimmed().isEmpty())
            continue;
        // For a single answer, the first option whose correctness matches the wanted outcome is
        // clicked: a correct one for right, a wrong one for wrong.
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

} // namespace

class TstAdaptiveWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // Set by openMain from the pointer released by OpenMainWindow. Cleanup only clears it, after
    // DeleteSessionWindows.
    fMain *main = nullptr;

    // The security exam with its choice questions first in every pool (fewest TimesRight, in
    // QID order), its main window shown with the adaptive mode selected.
    bool openSecurity() {
        const QString path = h->copyStaged(kExam);
        // TimesRight becomes the QID for types 1 and 2 and the QID plus 100 otherwise: choice QID
        // 6 gets 6, a non-choice QID 3 gets 103. A non-empty result from runSql is an error text.
        if (!runSql(path, QStringLiteral("UPDATE tblQuestions SET TimesRight = QID + "
                                         "CASE WHEN QTypeID IN (1, 2) THEN 0 ELSE 100 END"))
                 .isEmpty())
            return false;
        return openMain(path);
    }

    bool openMain(const QString &path) {
        main = OpenMainWindow(path).release();
        if (!main)
            return false;
        main->show();
        // OptType[2] is the adaptive option; if it is disabled the exam cannot run adaptively and
        // the helper fails.
        if (!main->OptType[2]->isEnabled())
            return false;
        main->OptType[2]->click();
        return true;
    }

    // One "asked/right" string per QID, sorted by QID rather than by the order given.
    QStringList counters(const QList<qint32> &qids) {
        QStringList ids;
        for (qint32 qid : qids)
            ids << QString::number(qid);
        return queryColumn(h->path(kExam),
                           QStringLiteral("SELECT TimesAsked || '/' || TimesRight FROM "
                                          "tblQuestions WHERE QID IN (") +
                               ids.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY QID"));
    }

    // The sum of TimesAsked over the whole file; the automatic runs are checked to add exactly the
    // number of questions they asked.
    int totalAsked() {
        return queryColumn(h->path(kExam), QStringLiteral("SELECT SUM(TimesAsked) FROM "
                                                          "tblQuestions"))
            .value(0)
            .toInt();
    }

    // LoadTimerAction is called directly, so the first question is on display when this returns
    // instead of after the load timer fires.
    FrmQMultSim *startFromMainWindow() {
        main->CmdStart->click();
        FrmQMultSim *w = VisibleQuestionWindow();
        if (w)
            w->LoadTimerAction();
        return w;
    }

    // Runs trigger, which ends the exam into its results; check looks at them before OK.
    void intoResults(const std::function<void()> &trigger,
                     const std::function<void(FrmResults *)> &check) {
        // WhenModal polls for a modal FrmResults. The check runs inside it and Command1 closes the
        // window, so the trigger can return. The poll is deleted afterwards, and seen proves the
        // window appeared.
        bool seen = false;
        const QPointer<QTimer> poll =
            WhenModal<FrmResults>(this, [&seen, check](FrmResults *results) {
                seen = true;
                check(results);
                results->Command1->click();
            });
        trigger();
        delete poll.data();
        QVERIFY(seen);
    }

    // The sample's adaptive settings with some keys replaced or left out (empty value).
    static QString sampleKeys(const QList<QPair<QString, QString>> &changes) {
        // The sample exam's own values. A change to an empty value leaves the key out of the text
        // altogether.
        QList<QPair<QString, QString>> keys{
            {"ADPTSD", "2"},    {"ADPTSCCNT", "3"}, {"ADPTSCID1", "1"},   {"ADPTSCID2", "2"},
            {"ADPTSCID3", "3"}, {"ADPTMAXQ", "15"}, {"ADPTNUMMIN", "25"}, {"ADPTPASS", "250"},
            {"ADPTPDCNT", "3"}, {"ADPTPT1", "1"},   {"ADPTDF1", "10"},    {"ADPTPT2", "2"},
            {"ADPTDF2", "20"},  {"ADPTPT3", "3"},   {"ADPTDF3", "30"}};
        QString text;
        for (auto &[key, value] : keys) {
            for (const auto &[changed, to] : changes) {
                if (changed == key)
                    value = to;
            }
            if (!value.isEmpty())
                text += QStringLiteral("{%1=%2}").arg(key, value);
        }
        return text;
    }

    // Clicks OK on every results window that opens modal until the returned counter goes.
    QTimer *countResults(int *seen) {
        // Unlike WhenModal, this keeps polling after a first hit, so a second results window would
        // raise the count. The caller deletes the timer.
        auto *poll = new QTimer(this);
        poll->setInterval(10);
        connect(poll, &QTimer::timeout, this, [seen] {
            if (auto *results = qobject_cast<FrmResults *>(QApplication::activeModalWidget())) {
                ++*seen;
                results->Command1->click();
            }
        });
        poll->start();
        return poll;
    }

    // Leaves the review with Exit and Yes.
    void exitReview(FrmQMultSim *w) {
        // Clearing the record first makes the comparison see only the exit box. QTRY waits for the
        // window's deferred deletion.
        h->messages->shown.clear();
        h->messages->answers = {MsgAnswer::Yes};
        QPointer<FrmQMultSim> window(w);
        w->CmdExit->click();
        QCOMPARE(h->messages->texts(), QStringList{kEndReview});
        QTRY_VERIFY(window.isNull());
        QVERIFY(main->isVisible());
    }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    // Session windows go first, while the harness they use still exists.
    void cleanup() {
        DeleteSessionWindows();
        main = nullptr;
        h.reset();
    }

    // Every answer right: each subcategory climbs to the top level, and the tenth question
    // (270 points) passes 250.
    void passingExam() {
        QVERIFY(openSecurity());
        LogRecorder log;
        // The subcategory turns over 1, 2, 3 with each question. Points are 20 for the first three
        // and 30 after that. The score is counted on Next: 3 × 20 + 6 × 30 = 240 before the last
        // Next, and 270 after it.
        const QList<qint32> qids{6, 17, 29, 9, 21, 33, 10, 22, 34, 11};
        const QStringList before = counters(qids);
        FrmQMultSim *w = startFromMainWindow();
        QVERIFY(w);
        QVERIFY(!main->isVisible());
        // While the exam runs, the main window keeps picMode shown and the gauge hidden.
        QVERIFY(!main->picMode->isHidden() && main->pbGauge->isHidden());
        QCOMPARE(basGlobals::WindowMessage, QStringLiteral("{SIM=ADAPTIVE}"));
        QCOMPARE(w->sessionType(), SessionType::Adaptive);
        QVERIFY(!w->windowTitle().contains(kAutoSuffix));
        // The countdown starts at 25 minutes.
        QCOMPARE(w->LblTimer->text(), QStringLiteral("00:25:00"));
        QVERIFY(w->CmdMap->isHidden() && w->cmdQID->isHidden());
        QVERIFY(!w->MnuPrintOne->isVisible() && !w->MnuPrintAll->isVisible() &&
                !w->MnuQuit->isVisible() && w->MnuSaveForLater->isVisible());
        // The pools and then the settings were logged.
        const QStringList started = log.texts();
        QCOMPARE(started.filter(QStringLiteral("Adding QIDS for subcat #")).size(), 1);
        QVERIFY(started.filter(QStringLiteral("Adding QIDS for subcat #"))
                    .first()
                    .startsWith(
                        QStringLiteral("Adding QIDS for subcat #1\r\n  QID 1 Difficulty 1\r\n")));
        QVERIFY(started
                    .filter(QStringLiteral("Starting difficulty index is  =>2\r\n"
                                           "Number of subcats is 3\r\n"))
                    .size() == 1);

        for (int i = 0; i < qids.size(); ++i) {
            const int q = i + 1;
            QCOMPARE(w->position(), q);
            QCOMPARE(w->questionCount(), q);
            QCOMPARE(w->lblQNum->text(), QString::number(q));
            // Back stays disabled throughout the adaptive exam.
            QVERIFY(!w->CmdBack->isEnabled());
            QCOMPARE(w->CmdNext->text(), QStringLiteral("&Next"));
            QCOMPARE(w->question(q).QID, qids[i]);
            QCOMPARE(w->adaptiveSubcategory(), i % 3 + 1);
            QCOMPARE(w->question(q).Points, qint16(q <= 3 ? 20 : 30));
            answer(w, true);
            if (q < qids.size())
                w->CmdNext->click();
        }
        QCOMPARE(w->adaptiveScore(), qint16(240));
        intoResults([w] { w->CmdNext->click(); },
                    [](FrmResults *results) {
                        QCOMPARE(results->LblYourScore->text(), QStringLiteral("270"));
                        QCOMPARE(results->LblYouNeeded->text(), QStringLiteral("250"));
                        QCOMPARE(results->LblStatus->text(), QStringLiteral("PASS"));
                    });
        QVERIFY(log.has(QStringLiteral("Minimum passing score reached. Test over.")));
        QVERIFY(h->messages->shown.isEmpty());
        // The hand-over to the results window. PERCENTSCORE holds the points (270), and GRn/QIDn
        // give each question's grade and QID in order.
        QVERIFY(basGlobals::WindowMessage.startsWith(
            QStringLiteral("{REQUIREDSCORE=250}{TYPE=16}{NUMQ=10}{NUMCORRECT=10}"
                           "{PERCENTSCORE=270}{GR1=Y}{QID1=6}{GR2=Y}{QID2=17}")));

        // Review: the counter with the count, the map, the clock stopped.
        QVERIFY(w->windowTitle().endsWith(QStringLiteral(" (Review Mode)")));
        QCOMPARE(w->CmdExit->text(), QStringLiteral("E&xit"));
        QCOMPARE(w->lblQNum->text(), QStringLiteral("10 of 10"));
        QVERIFY(!w->CmdMap->isHidden());
        QVERIFY(!w->tmrClock->isActive());
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("RIGHT"));
        QVERIFY(w->CmdBack->isEnabled());
        // The counters do not move during review; the history is written only on exit.
        QCOMPARE(counters(qids), before);

        exitReview(w);
        QStringList after;
        for (const QString &pair : before) {
            const QStringList parts = pair.split(QLatin1Char('/'));
            // A pass adds one to both asked and right for each question.
            after << QStringLiteral("%1/%2").arg(parts[0].toInt() + 1).arg(parts[1].toInt() + 1);
        }
        QCOMPARE(counters(qids), after);
    }

    // Every answer wrong: the levels fall to the bottom and the fifteenth question ends it.
    void failingExam() {
        QVERIFY(openSecurity());
        // Wrong answers: the first three are worth 20, then 10 as the levels fall. The fifteenth
        // is the maximum, so Next reads E&nd there.
        const QList<qint32> qids{6, 17, 29, 1, 13, 25, 2, 14, 26, 4, 16, 28, 3, 15, 27};
        const QStringList before = counters(qids);
        FrmQMultSim *w = startFromMainWindow();
        QVERIFY(w);
        for (int i = 0; i < qids.size(); ++i) {
            const int q = i + 1;
            QCOMPARE(w->question(q).QID, qids[i]);
            QCOMPARE(w->question(q).Points, qint16(q <= 3 ? 20 : 10));
            QCOMPARE(w->CmdNext->text(),
                     q == 15 ? QStringLiteral("E&nd") : QStringLiteral("&Next"));
            answer(w, false);
            if (q < qids.size())
                w->CmdNext->click();
        }
        QVERIFY(h->messages->shown.isEmpty());
        intoResults([w] { w->CmdNext->click(); },
                    [](FrmResults *results) {
                        QCOMPARE(results->LblYourScore->text(), QStringLiteral("0"));
                        QCOMPARE(results->LblStatus->text(), QStringLiteral("FAIL"));
                    });
        // Reaching the maximum shows this box as well as the results.
        QCOMPARE(h->messages->texts(),
                 QStringList{"You have reached the maximum number of questions for this "
                             "adaptive test.\r\n\r\nClick OK to view exam results."});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Information);
        QCOMPARE(h->messages->shown.first().caption, basGlobals::AppTitle);
        QVERIFY(basGlobals::WindowMessage.startsWith(
            QStringLiteral("{REQUIREDSCORE=250}{TYPE=16}{NUMQ=15}{NUMCORRECT=0}{PERCENTSCORE=0}")));
        QCOMPARE(w->lblQNum->text(), QStringLiteral("15 of 15"));

        exitReview(w);
        QStringList after;
        for (const QString &pair : before) {
            const QStringList parts = pair.split(QLatin1Char('/'));
            // A failed exam adds one to asked only.
            after << QStringLiteral("%1/%2").arg(parts[0].toInt() + 1).arg(parts[1]);
        }
        QCOMPARE(counters(qids), after);
    }

    // The clock at zero ends the exam and scores the question on display; changing the font
    // before Next keeps the answer without scoring it twice.
    void timeRunsOut() {
        QVERIFY(openSecurity());
        FrmQMultSim *w = startFromMainWindow();
        QVERIFY(w);
        answer(w, true);
        // Changing the font redraws the question and keeps the chosen option, but the score stays
        // 0 until Next.
        w->MnuChangeFont->trigger();
        QCOMPARE(w->adaptiveScore(), qint16(0));
        // countr_zero gives the lowest set bit of CorrectCode: a code of 1 gives index 0, the
        // option that answer() clicked.
        QVERIFY(w->OpAnsw[std::size_t(std::countr_zero(quint16(w->question(1).CorrectCode)))]
                    ->isChecked());
        w->CmdNext->click();
        QCOMPARE(w->adaptiveScore(), qint16(20));
        QCOMPARE(w->question(2).QID, 17);
        answer(w, true);
        // 25 minutes minus one second leaves 00:00:01. The last second then ends the exam, scoring
        // the second question as well: 20 + 20 = 40.
        h->clock->advance(25 * 60 * 1000 - 1000);
        w->ClockTick();
        QCOMPARE(w->LblTimer->text(), QStringLiteral("00:00:01"));
        h->clock->advance(1000);
        intoResults([w] { w->ClockTick(); },
                    [](FrmResults *results) {
                        QCOMPARE(results->LblYourScore->text(), QStringLiteral("40"));
                        QCOMPARE(results->LblStatus->text(), QStringLiteral("FAIL"));
                    });
        QCOMPARE(h->messages->texts(), QStringList{"Test Over!"});
        QCOMPARE(basGlobals::WindowMessage,
                 QStringLiteral("{REQUIREDSCORE=250}{TYPE=16}{NUMQ=2}{NUMCORRECT=2}"
                                "{PERCENTSCORE=40}{GR1=Y}{QID1=6}{GR2=Y}{QID2=17}"));
        QCOMPARE(w->CmdExit->text(), QStringLiteral("E&xit"));
        exitReview(w);
        // The counters start at 0/6 and 0/17, and both questions were right.
        QCOMPARE(counters({6, 17}), (QStringList{"1/7", "1/18"}));
    }

    // Finish during the exam asks first; No keeps the exam going.
    void finishAsksFirst() {
        QVERIFY(openSecurity());
        FrmQMultSim *w = startFromMainWindow();
        QVERIFY(w);
        answer(w, false);
        // No keeps the clock running and leaves the answer unscored.
        h->messages->answers = {MsgAnswer::No};
        w->CmdExit->click();
        QCOMPARE(h->messages->texts(), QStringList{kEndExam});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Question);
        QVERIFY(w->tmrClock->isActive());
        QCOMPARE(w->adaptiveScore(), qint16(0));
        h->messages->answers = {MsgAnswer::Yes};
        intoResults([w] { w->CmdExit->click(); }, [](FrmResults *) {});
        QVERIFY(basGlobals::WindowMessage.startsWith(
            QStringLiteral("{REQUIREDSCORE=250}{TYPE=16}{NUMQ=1}{NUMCORRECT=0}")));
        // Nothing can be asked of the exam from the Start menu while it runs; afterwards the
        // menu item starts the next one.
        exitReview(w);
        // aboutToShow is emitted by hand so the menu updates its items as it would when opened.
        main->mnuStart->aboutToShow();
        QVERIFY(main->mnuAdaptiveExam->isEnabled());
        main->mnuAdaptiveExam->trigger();
        QVERIFY(VisibleQuestionWindow());
        QVERIFY(!main->isVisible());
    }

    // The first row names subcategory 9, which has no questions. The second gives ADPTMAXQ 99999,
    // which fails with the reason "Overflow".
    void startFailures_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("message");
        QTest::newRow("subcategory without questions")
            << QStringLiteral("{ADPTSD=2}{ADPTSCCNT=2}{ADPTSCID1=1}{ADPTSCID2=9}{ADPTMAXQ=15}"
                              "{ADPTNUMMIN=25}{ADPTPASS=250}{ADPTPDCNT=3}{ADPTPT1=1}{ADPTDF1=10}"
                              "{ADPTPT2=2}{ADPTDF2=20}{ADPTPT3=3}{ADPTDF3=30}")
            << QStringLiteral("Could not start adaptive test.\r\nSubcategory ID #9 had no "
                              "questions assigned.");
        QTest::newRow("value out of range")
            << QStringLiteral("{ADPTSD=2}{ADPTSCCNT=1}{ADPTSCID1=1}{ADPTMAXQ=99999}"
                              "{ADPTPDCNT=1}{ADPTPT1=1}{ADPTDF1=10}")
            << QStringLiteral("Error encountered starting adaptive test.\r\n\r\nOverflow");
    }
    void startFailures() {
        QFETCH(QString, keys);
        QFETCH(QString, message);
        QVERIFY(openSecurity());
        // Set after the exam is open, so Start reads these keys instead of the exam's own.
        basGlobals::ExamInfo.ExamInfoExtended = keys;
        main->CmdStart->click();
        QCOMPARE(h->messages->texts(), QStringList{message});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
        QVERIFY(main->isVisible());
        // A failed start leaves the main window as it was, with no question window.
        QVERIFY(!main->picMode->isHidden() && main->pbGauge->isHidden());
        QVERIFY(!VisibleQuestionWindow());
    }

    // Next ends the exam on the first question: a missing passing score (-1) is reached by
    // any score; a maximum of one question says so first.
    void firstNextEndsExam_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("nextCaption");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("handOver");
        // With ADPTPASS left out, the required score is -1, so one wrong answer still passes; the
        // log line shows that path was taken.
        QTest::newRow("missing passing score")
            << sampleKeys({{"ADPTPASS", ""}}) << QStringLiteral("&Next") << QStringList()
            << QStringLiteral("{REQUIREDSCORE=-1}{TYPE=16}{NUMQ=1}{NUMCORRECT=0}"
                              "{PERCENTSCORE=0}{GR1=N}{QID1=6}");
        // A maximum of 1 makes the first Next read E&nd and show the maximum box.
        QTest::newRow("maximum of one question")
            << sampleKeys({{"ADPTMAXQ", "1"}}) << QStringLiteral("E&nd")
            << QStringList{"You have reached the maximum number of questions for this "
                           "adaptive test.\r\n\r\nClick OK to view exam results."}
            << QStringLiteral("{REQUIREDSCORE=250}{TYPE=16}{NUMQ=1}{NUMCORRECT=0}"
                              "{PERCENTSCORE=0}{GR1=N}{QID1=6}");
    }
    void firstNextEndsExam() {
        QFETCH(QString, keys);
        QFETCH(QString, nextCaption);
        QFETCH(QStringList, messages);
        QFETCH(QString, handOver);
        QVERIFY(openSecurity());
        basGlobals::ExamInfo.ExamInfoExtended = keys;
        LogRecorder log;
        FrmQMultSim *w = startFromMainWindow();
        QVERIFY(w);
        QCOMPARE(w->CmdNext->text(), nextCaption);
        answer(w, false);
        intoResults([w] { w->CmdNext->click(); }, [](FrmResults *) {});
        QCOMPARE(h->messages->texts(), messages);
        QCOMPARE(basGlobals::WindowMessage, handOver);
        QCOMPARE(log.has(QStringLiteral("Minimum passing score reached. Test over.")),
                 messages.isEmpty());
        QCOMPARE(w->CmdExit->text(), QStringLiteral("E&xit"));
        QCOMPARE(w->lblQNum->text(), QStringLiteral("1 of 1"));
        exitReview(w);
        // From 0/6 to 1/6 after one wrong answer.
        QCOMPARE(counters({6}), QStringList{"1/6"});
    }

    // The time runs out while a message of the ending exam is still open: the exam ends once,
    // and the question on display is scored once.
    void clockRunsOutWhileAsking_data() {
        QTest::addColumn<bool>("byFinish");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("maximum reached")
            << false
            << QStringList{"You have reached the maximum number of questions for this "
                           "adaptive test.\r\n\r\nClick OK to view exam results."};
        QTest::newRow("Finish asks") << true << QStringList{kEndExam, "Test Over!"};
    }
    void clockRunsOutWhileAsking() {
        QFETCH(bool, byFinish);
        QFETCH(QStringList, messages);
        QVERIFY(openSecurity());
        basGlobals::ExamInfo.ExamInfoExtended = sampleKeys({{"ADPTMAXQ", "1"}});
        FrmQMultSim *w = startFromMainWindow();
        QVERIFY(w);
        answer(w, true);
        // onShow runs when a box opens. It spends the full 25 minutes and ticks the clock while
        // that box is open. The "Test Over!" box is let through, because that tick opens it.
        h->messages->onShow = [this, w](const platform::MessageRequest &box) {
            if (box.text == QStringLiteral("Test Over!"))
                return;
            h->clock->advance(25 * 60 * 1000);
            w->ClockTick();
        };
        int seen = 0;
        QTimer *poll = countResults(&seen);
        if (byFinish)
            w->CmdExit->click();
        else
            w->CmdNext->click();
        QTest::qWait(50);
        delete poll;
        h->messages->onShow = nullptr;
        QCOMPARE(h->messages->texts(), messages);
        // Exactly one results window, one review title and a score of 20 prove the exam ended once
        // and the question was scored once.
        QCOMPARE(seen, 1);
        QCOMPARE(w->windowTitle().count(QStringLiteral(" (Review Mode)")), 1);
        QCOMPARE(w->adaptiveScore(), qint16(20));
        QVERIFY(basGlobals::WindowMessage.startsWith(
            QStringLiteral("{REQUIREDSCORE=250}{TYPE=16}{NUMQ=1}{NUMCORRECT=1}{PERCENTSCORE=20}")));
    }

    // No further question can be found: the exam ends with the reason, without results and
    // without touching the history counters.
    void nextFindsNoQuestion() {
        // Two questions in one subcategory, a passing score of 1000 that cannot be reached and a
        // maximum of 5, so the third Next finds nothing to ask.
        ExamFixture fixture;
        fixture.groups = {{1, QStringLiteral("Pair")}};
        for (int qid : {1, 2})
            fixture.questions << FixtureQuestion{
                .qid = qid,
                .groups = {1},
                .correct = 1,
                .answers = {QStringLiteral("Yes"), QStringLiteral("No")}};
        fixture.info.optional = {
            {QStringLiteral("NewInfo"),
             QStringLiteral("{ADPTSD=1}{ADPTSCCNT=1}{ADPTSCID1=1}{ADPTMAXQ=5}{ADPTNUMMIN=10}"
                            "{ADPTPASS=1000}{ADPTPDCNT=1}{ADPTPT1=1}{ADPTDF1=10}")}};
        const QString path = h->path(QStringLiteral("pair.rec"));
        QVERIFY(makeExamDb(path, fixture));
        QVERIFY(openMain(path));
        QPointer<FrmQMultSim> w(startFromMainWindow());
        QVERIFY(w);
        answer(w, true);
        w->CmdNext->click();
        QCOMPARE(w->question(2).QID, 2);
        QCOMPARE(w->lblQNum->text(), QStringLiteral("2"));
        answer(w, true);
        QVERIFY(!openResults());
        w->CmdNext->click();
        QCOMPARE(h->messages->texts(),
                 QStringList{"Could not locate an additional question. Exiting.\r\n\r\n"
                             "Exiting this exam now."});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
        QTRY_VERIFY(w.isNull());
        QVERIFY(main->isVisible());
        QVERIFY(!openResults());
        // Both counters stay 0/0, since the exam was left without results.
        QCOMPARE(queryColumn(path, QStringLiteral("SELECT TimesAsked || '/' || TimesRight FROM "
                                                  "tblQuestions ORDER BY QID")),
                 (QStringList{"0/0", "0/0"}));
    }

    // The sample exam as shipped, run by the driver: the load timer shows the first question by
    // itself; at a guess rate of 1 every answer is random, and a question without boxes or
    // options to pick says so. A release on the window stops the next exam's driver.
    void automatedRunOnTheSample() {
        // The exam file is left unchanged, so the questions come in the file's own order.
        QVERIFY(openMain(h->copyStaged(kExam)));
        const int askedBefore = totalAsked();
        LogRecorder log;
        h->messages->answers = {MsgAnswer::Yes};
        QTest::mouseClick(main->CmdStart, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
        QPointer<FrmQMultSim> first(VisibleQuestionWindow());
        QVERIFY(first);
        // QTRY waits until the load timer has shown the first question and the driver has started.
        // The driver is then stopped so the test can tick it.
        QTRY_VERIFY(first->tmrAuto->isActive());
        first->tmrAuto->stop();
        QCOMPARE(first->questionCount(), 1);
        // The guess rate is the first draw of the first tick.
        h->random->values = {0.0};
        // Each tick advances 600 ms, up to 40 ticks or until Exit shows that the run is in review.
        for (int tick = 0; tick < 40 && !first->CmdExit->text().startsWith(QStringLiteral("E&x"));
             ++tick) {
            h->clock->advance(600);
            first->AutoTick();
        }
        QCOMPARE(first->CmdExit->text(), QStringLiteral("E&xit"));
        const int asked = first->questionCount();
        QVERIFY(asked >= 2);
        // The first question is passed over by the first Next; the last is answered before the
        // Next that ends the exam.
        int unanswerable = 0;
        for (int p = 2; p <= asked; ++p) {
            const int type = first->question(p).QTypeID;
            if (type != QType::SingleAnswer && type != QType::MultipleAnswers)
                ++unanswerable;
        }
        QVERIFY(unanswerable > 0);
        QCOMPARE(log.texts().count(QStringLiteral("Serious error!")), unanswerable);
        // One random choice per Next; the Next that ends the exam comes after the last answer,
        // hence asked - 1.
        QCOMPARE(log.texts().count(QStringLiteral("\r\nAuto test driver: Choosing random "
                                                  "answer\r\n")),
                 asked - 1);
        QVERIFY(log.has(QStringLiteral("Simulation will guess right 1% of the time.")));
        QVERIFY(log.texts().filter(QStringLiteral("Choosing correct answer")).isEmpty());
        QCOMPARE(h->messages->texts(), QStringList{kAutoQuestion});
        QCOMPARE(GetParamInt(basGlobals::WindowMessage, QStringLiteral("NUMQ")), asked);

        // The results stay up for 5 seconds, so 5001 ms closes the run; the history then grows by
        // the questions asked.
        h->clock->advance(5001);
        first->AutoTick();
        QTRY_VERIFY(first.isNull());
        QVERIFY(!openResults());
        QCOMPARE(totalAsked(), askedBefore + asked);

        QTRY_VERIFY(VisibleQuestionWindow() != nullptr);
        QPointer<FrmQMultSim> second(VisibleQuestionWindow());
        QTRY_VERIFY(second->tmrAuto->isActive());
        // A left click on the second window stops its driver, the same as a click on the clock.
        QTest::mouseClick(second->centralWidget(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(400, 300));
        QVERIFY(!main->automatedAdaptive());
        QVERIFY(!second->tmrAuto->isActive());
        QVERIFY(!second->windowTitle().contains(kAutoSuffix));
        QCOMPARE(h->messages->texts(), QStringList{kAutoQuestion});
    }

    // The hidden right click on Start: only with Shift and Ctrl in the adaptive mode, and only
    // after Yes. The driver then runs exams one after another until a click on the clock.
    void automatedRun() {
        QVERIFY(openSecurity());
        const int askedBefore = totalAsked();
        const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
        // Shift alone, or both modifiers outside the adaptive mode, asks nothing.
        QTest::mouseClick(main->CmdStart, Qt::RightButton, Qt::ShiftModifier);
        QVERIFY(h->messages->shown.isEmpty());
        main->OptType[0]->click();
        QTest::mouseClick(main->CmdStart, Qt::RightButton, both);
        QVERIFY(h->messages->shown.isEmpty());
        main->OptType[2]->click();
        h->messages->answers = {MsgAnswer::No};
        QTest::mouseClick(main->CmdStart, Qt::RightButton, both);
        QCOMPARE(h->messages->texts(), QStringList{kAutoQuestion});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Question);
        QCOMPARE(h->messages->shown.first().buttons, MsgButtons::YesNo);
        QVERIFY(!main->automatedAdaptive());
        QVERIFY(!VisibleQuestionWindow());

        h->messages->answers = {MsgAnswer::Yes};
        QTest::mouseClick(main->CmdStart, Qt::RightButton, both);
        QVERIFY(main->automatedAdaptive());
        QPointer<FrmQMultSim> first(VisibleQuestionWindow());
        QVERIFY(first);
        QVERIFY(first->windowTitle().endsWith(kAutoSuffix));
        first->LoadTimerAction();
        QVERIFY(first->tmrAuto->isActive());
        // The driver ticks every 600 ms.
        QCOMPARE(first->tmrAuto->interval(), 600);
        // The test ticks the driver itself.
        first->tmrAuto->stop();
        for (int tick = 0; tick < 20 && first->CmdExit->text() != QStringLiteral("E&xit"); ++tick) {
            h->clock->advance(600);
            first->AutoTick();
        }
        QCOMPARE(first->CmdExit->text(), QStringLiteral("E&xit"));
        const int asked = first->questionCount();
        // Nobody is asked anything; the results stay up, modeless, for five seconds.
        QCOMPARE(h->messages->texts(), (QStringList{kAutoQuestion, kAutoQuestion}));
        QPointer<FrmResults> results(openResults());
        QVERIFY(results);
        QVERIFY(!results->isModal());
        QCOMPARE(results->windowTitle(), QStringLiteral("Exam Results"));
        // At exactly 5000 ms the results and the window are still up; one more millisecond closes
        // both.
        h->clock->advance(5000);
        first->AutoTick();
        QVERIFY(results && results->isVisible());
        QVERIFY(first->isVisible());
        h->clock->advance(1);
        first->AutoTick();
        QTRY_VERIFY(results.isNull());
        QTRY_VERIFY(first.isNull());
        QCOMPARE(totalAsked(), askedBefore + asked);

        // The main window comes back and starts the next exam by itself.
        QTRY_VERIFY(VisibleQuestionWindow() != nullptr);
        QPointer<FrmQMultSim> second(VisibleQuestionWindow());
        QVERIFY(!main->isVisible());
        QTRY_VERIFY(second->tmrAuto->isActive());
        QVERIFY(second->windowTitle().endsWith(kAutoSuffix));

        // A click on the clock stops the driver; the exam stays for the user.
        QTest::mouseClick(second->LblTimer, Qt::LeftButton);
        QVERIFY(!main->automatedAdaptive());
        QVERIFY(!second->tmrAuto->isActive());
        QVERIFY(!second->windowTitle().contains(kAutoSuffix));
        h->messages->shown.clear();
        h->messages->answers = {MsgAnswer::Yes};
        intoResults([&second] { second->CmdExit->click(); }, [](FrmResults *) {});
        QCOMPARE(h->messages->texts(), QStringList{kEndExam});
        exitReview(second);
        QTest::qWait(50);
        QVERIFY(!VisibleQuestionWindow());
    }

    // Start pressed while an automatic run is between exams starts an ordinary exam, and the
    // pending automatic start does not follow it.
    void startButtonEndsAutomaticRun() {
        QVERIFY(openSecurity());
        h->messages->answers = {MsgAnswer::Yes};
        QTest::mouseClick(main->CmdStart, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
        QPointer<FrmQMultSim> automatic(VisibleQuestionWindow());
        QVERIFY(automatic);
        QVERIFY(main->automatedAdaptive());
        // The close box: the main window comes back, with the next automatic exam due.
        h->messages->answers = {MsgAnswer::Yes};
        // The close box asks, and Yes ends the exam; the next automatic exam is then due.
        QVERIFY(automatic->close());
        QVERIFY(main->isVisible());
        main->CmdStart->click();
        QVERIFY(!main->automatedAdaptive());
        QPointer<FrmQMultSim> ordinary(VisibleQuestionWindow());
        QVERIFY(ordinary && ordinary != automatic);
        QVERIFY(!ordinary->windowTitle().contains(kAutoSuffix));
        // The wait gives a pending automatic start time to act; only the ordinary window may be
        // open afterwards.
        QTest::qWait(100);
        int open = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            open += widget->isVisible() && qobject_cast<FrmQMultSim *>(widget) ? 1 : 0;
        QCOMPARE(open, 1);
        QVERIFY(!ordinary->tmrAuto->isActive());
    }

    // An automatic run whose first question cannot be loaded stops: the message, the window
    // closed, and no further exam.
    void automatedRunStopsWhenNoQuestionLoads() {
        ExamFixture fixture;
        fixture.groups = {{1, QStringLiteral("Spots")}};
        // A type 7 question whose answer, "picture.png", does not hold the parts a hot spot needs,
        // so it cannot be loaded.
        fixture.questions = {{.qid = 8,
                              .type = 7,
                              .groups = {1},
                              .priority = 1,
                              .correct = 0,
                              .answers = {QStringLiteral("picture.png")}}};
        fixture.info.optional = {
            {QStringLiteral("NewInfo"),
             QStringLiteral("{ADPTSD=1}{ADPTSCCNT=1}{ADPTSCID1=1}{ADPTMAXQ=5}{ADPTNUMMIN=10}"
                            "{ADPTPASS=50}{ADPTPDCNT=1}{ADPTPT1=1}{ADPTDF1=10}")}};
        const QString path = h->path(QStringLiteral("spots.rec"));
        QVERIFY(makeExamDb(path, fixture));
        QVERIFY(openMain(path));
        h->messages->answers = {MsgAnswer::Yes};
        QTest::mouseClick(main->CmdStart, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
        QPointer<FrmQMultSim> w(VisibleQuestionWindow());
        QVERIFY(w);
        w->LoadTimerAction();
        // Two boxes: the automatic-run question and the load error.
        QCOMPARE(h->messages->shown.size(), 2);
        const platform::MessageRequest &box = h->messages->shown.last();
        QVERIFY2(box.text.startsWith(QStringLiteral("Error loading question from database - ")),
                 qPrintable(box.text));
        QVERIFY(box.text.endsWith(QStringLiteral("\r\n\r\nCould not load question from "
                                                 "database.\r\n\r\nExiting this exam now.")));
        QCOMPARE(box.icon, MsgIcon::Critical);
        QTRY_VERIFY(w.isNull());
        QVERIFY(main->isVisible());
        QVERIFY(!main->automatedAdaptive());
        QTest::qWait(50);
        QVERIFY(!VisibleQuestionWindow());
        // The question was never asked, so its counter stays 0.
        QCOMPARE(queryColumn(path, QStringLiteral("SELECT TimesAsked FROM tblQuestions")),
                 QStringList{"0"});
    }
};

// Needs a full application, since real windows are shown.
QTEST_MAIN(TstAdaptiveWindow)
#include "tst_adaptivewindow.moc"
