/*
 * Drives the multiple-choice exam window end to end: it opens a staged exam through a test
 * harness, starts a question window over a chosen list of question IDs, answers and marks
 * questions, and walks through the Review map, Finish, the results dialog, review mode and the
 * different ways out. Modal dialogs are handled by a polling timer that `WhenModal` arms before
 * the button that opens them is clicked. The checks cover captions, stored settings, the message
 * boxes shown, and the TimesAsked/TimesRight counters read from the exam database. Each test must
 * call `openExam` before `startExam` or `counters`, and `cleanup` tears the windows down before
 * the harness.
 */
#include "mainwindow/windows/fMain.h"
#include "platform/Twips.h"
#include "results/windows/FrmResults.h"
#include "runner/windows/ClickLabel.h"
#include "runner/windows/FrmMap.h"
#include "runner/windows/FrmQMultSim.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "startup/basGlobals.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <bit>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

const QString kTitle = QStringLiteral("Tesmora Test");
const QString kExam = QStringLiteral("cloud.rec");
// Exact prompt texts; the tests compare them against the harness's recorded message boxes,
// including how often each one appeared.
const QString kEndTest = QStringLiteral("Are you sure you want to end your test?");
const QString kEndReview = QStringLiteral("Are you sure you want to end your Review?");

// Reads only the widget's own hidden state, whereas `isVisible` also depends on every ancestor
// being visible.
bool shown(const QWidget *widget) {
    return !widget->isHidden();
}

// The captions of the map's shown labels, in grid order.
QStringList mapCaptions(const FrmMap *map) {
    QStringList captions;
    for (const ClickLabel *label : map->lblNum) {
        if (shown(label))
            captions << label->text();
    }
    return captions;
}

// Matches on the number left-justified to four characters, so question 1 looks for the prefix "1
// " and cannot match a "12  " label.
ClickLabel *mapLabel(const FrmMap *map, int question) {
    for (ClickLabel *label : map->lblNum) {
        if (shown(label) && label->text().startsWith(QString::number(question).leftJustified(4)))
            return label;
    }
    // A null result makes `throughMap` press Close instead of jumping.
    return nullptr;
}

} // namespace

// Each slot below is one Qt Test function, with a fresh harness per function through `init` and
// `cleanup`.
class TstExamReview : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    fMain *main = nullptr;

    bool openExam() {
        main = OpenStagedExam(*h, kExam);
        return main != nullptr;
    }

    // Passes the string "TRUE" and the IDs straight to `StartQuestionWindow`; the IDs' order is
    // the order of positions 1, 2, 3 and so on in the window.
    FrmQMultSim *startExam(const QList<qint32> &qids) {
        return StartQuestionWindow(main, QStringLiteral("TRUE"), qids);
    }

    // Returns one "asked/right" string per ID, sorted by QID rather than by the order given; for
    // example, {1,3} gives the rows for QID 1 and then QID 3.
    QStringList counters(const QList<int> &qids) {
        QStringList ids;
        for (int qid : qids)
            ids << QString::number(qid);
        return queryColumn(h->path(kExam),
                           QStringLiteral("SELECT TimesAsked || '/' || TimesRight FROM "
                                          "tblQuestions WHERE QID IN (") +
                               ids.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY QID"));
    }

    // Bit i of `CorrectCode` marks answer i as right. With `CorrectCode` 4, `choose(w,false)`
    // clicks the first non-empty answer among 0, 1, 3 and 4. Slots whose unscrambled text is blank
    // are skipped.
    static void choose(FrmQMultSim *w, bool right) {
        const SessionQuestion &q = w->question(w->position());
        for (int i = 0; i < 5; ++i) {
            const bool isRight = q.CorrectCode & (1 << i);
            if (isRight == right &&
                !UnscrambleText(q.Answers[std::size_t(i)]).trimmed().isEmpty()) {
                w->OpAnsw[std::size_t(i)]->click();
                return;
            }
        }
        // `QFAIL` returns from this helper only, so the calling test keeps running after a failure
        // here.
        QFAIL("no such answer");
    }

    // Opens the map, lets check look at it, then clicks question `jump` (0: Close).
    void throughMap(FrmQMultSim *w, const std::function<void(FrmMap *)> &check, int jump) {
        bool seen = false;
        // The poll has to be armed before the click, because the map runs modally and the click
        // does not return until the map closes.
        const QPointer<QTimer> poll = WhenModal<FrmMap>(this, [&seen, check, jump](FrmMap *map) {
            seen = true;
            check(map);
            if (ClickLabel *label = jump ? mapLabel(map, jump) : nullptr)
                QTest::mouseClick(label, Qt::LeftButton);
            else
                map->CmdOK->click();
        });
        w->CmdMap->click();
        // Deleting the timer stops it from firing later with a reference to the dead local `seen`.
        // If the timer is already gone, the `QPointer` is null and the delete does nothing.
        delete poll.data();
        QVERIFY(seen);
    }

    // Presses Finish; the results window that opens is looked at by check and closed with OK.
    void finishIntoResults(FrmQMultSim *w, const std::function<void(FrmResults *)> &check,
                           bool byClock = false) {
        bool seen = false;
        const QPointer<QTimer> poll =
            WhenModal<FrmResults>(this, [&seen, check](FrmResults *results) {
                seen = true;
                check(results);
                results->Command1->click();
            });
        // A direct `ClockTick` takes the time-out path, which ends the exam without pressing
        // Finish.
        if (byClock)
            w->ClockTick();
        else
            w->CmdExit->click();
        delete poll.data();
        QVERIFY(seen);
    }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    // Session windows go first, so no window from one test outlives the harness or leaks into the
    // next test.
    void cleanup() {
        DeleteSessionWindows();
        main = nullptr;
        h.reset();
    }

    // Five questions: 1 wrong then right, 2 right then wrong, 3 marked and left blank,
    // 4 never shown (the map jumps past it), 5 right.
    void examThroughReviewAndResults() {
        QVERIFY(openExam());
        // Positions 1 to 5 hold QIDs 1, 3, 4, 2 and 5, which is why position 4 appears as QID 2 in
        // the counters.
        const QList<int> qids{1, 3, 4, 2, 5};
        const QStringList before = counters({1, 2, 3, 4, 5});
        QCOMPARE(before, (QStringList{"0/0", "0/0", "0/0", "0/0", "0/0"}));
        FrmQMultSim *w = startExam(qids);
        QVERIFY(w);
        QPointer<FrmQMultSim> window(w);
        QCOMPARE(w->CmdMap->text(), QStringLiteral("&Review"));
        QVERIFY(shown(w->CmdMap) && w->CmdMap->isEnabled());

        // Position 1 gets a wrong answer and later a right one; position 2 gets a right answer and
        // later a wrong one; position 3 is marked and left blank.
        choose(w, false);
        w->CmdNext->click();
        choose(w, true);
        w->CmdBack->click();
        choose(w, true);
        w->CmdNext->click();
        choose(w, false);
        w->CmdNext->click();
        QCOMPARE(w->position(), 3);
        w->ChkMark->click();

        // During the exam: no right or wrong, no filter.
        throughMap(
            w,
            [](FrmMap *map) {
                QCOMPARE(map->windowTitle(), QStringLiteral("Review"));
                QCOMPARE(map->width(), 573);
                QCOMPARE(mapCaptions(map),
                         (QStringList{"1   ", "2   ", "3   MI", "4   I", "5   I"}));
                QVERIFY(!shown(map->chkIncorrectOnly));
                QVERIFY(!shown(map->lblLegendRight) && !shown(map->lblLegendWrong));
                QCOMPARE(map->fra->title(), QStringLiteral("Legend"));
                QCOMPARE(map->CmdOK->text(), QStringLiteral("Close"));
                // Five shown: one row per column.
                QCOMPARE(map->lblNum[1]->pos(),
                         QPoint(platform::twipsToPixels(1140), platform::twipsToPixels(120)));
            },
            5);
        QCOMPARE(w->position(), 5);
        QVERIFY(w->CmdBack->isEnabled());
        // Position 5 is the last one, so Next is disabled there.
        QVERIFY(!w->CmdNext->isEnabled());
        choose(w, true);

        // No keeps the exam going; Yes ends it into the results.
        h->messages->answers = {MsgAnswer::No};
        w->CmdExit->click();
        QVERIFY(!w->windowTitle().endsWith(QStringLiteral(" (Review Mode)")));
        QVERIFY(w->tmrClock->isActive());
        h->messages->answers = {MsgAnswer::Yes};
        finishIntoResults(w, [](FrmResults *results) {
            // Two of five right gives 40 on the gauge and 400 on the score label, below the 720
            // needed.
            QCOMPARE(results->LblYourScore->text(), QStringLiteral("400"));
            QCOMPARE(results->LblYouNeeded->text(), QStringLiteral("720"));
            QCOMPARE(results->LblStatus->text(), QStringLiteral("FAIL"));
            QCOMPARE(results->GResult[1]->value(), 40);
            QCOMPARE(results->figures().numQuestions, qint16(5));
            QCOMPARE(results->figures().numCorrect, qint16(2));
        });
        // One prompt for the No click and one for the Yes click.
        QCOMPARE(h->messages->texts(), (QStringList{kEndTest, kEndTest}));
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Question);
        QCOMPARE(basGlobals::WindowMessage,
                 QStringLiteral("{TYPE=4}{NUMQ=5}{NUMCORRECT=2}{PERCENTSCORE=400}"
                                "{GR1=Y}{QID1=1}{GR2=N}{QID2=3}{GR3=N}{QID3=4}"
                                "{GR4=N}{QID4=2}{GR5=Y}{QID5=5}"));

        // Review mode.
        QVERIFY(w->windowTitle().endsWith(QStringLiteral(": ") + kTitle +
                                          QStringLiteral(" (Review Mode)")));
        QCOMPARE(w->CmdExit->text(), QStringLiteral("E&xit"));
        QVERIFY(!w->tmrClock->isActive());
        QVERIFY(w->MnuFile->menuAction()->isVisible());
        QVERIFY(shown(w->cmdQID) && shown(w->cmdNotes) && shown(w->FrameReview));
        QVERIFY(!shown(w->TxtQType));
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("RIGHT"));
        const QString frozen = w->LblTimer->text();
        // Advancing the fake clock and processing events leaves the timer text unchanged, which
        // shows the clock is stopped in review.
        h->clock->advance(5000);
        QCoreApplication::processEvents();
        QCOMPARE(w->LblTimer->text(), frozen);

        throughMap(
            w,
            [](FrmMap *map) {
                QCOMPARE(mapCaptions(map),
                         (QStringList{"1   R", "2   W", "3   MI", "4   I", "5   R"}));
                QVERIFY(shown(map->chkIncorrectOnly) && !map->chkIncorrectOnly->isChecked());
                QVERIFY(shown(map->lblLegendRight) && shown(map->lblLegendWrong));
                // Ticking the filter removes the R rows, leaving positions 2, 3 and 4.
                map->chkIncorrectOnly->click();
                QCOMPARE(mapCaptions(map), (QStringList{"2   W", "3   MI", "4   I"}));
            },
            2);
        QCOMPARE(w->position(), 2);
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("WRONG"));
        QVERIFY(w->CmdYourAnswer->isEnabled());
        // Jumping keeps the filter for the map shown again; Close stores it.
        QCOMPARE(GetSetting(QStringLiteral("SHOWINCORRECTONLY")), QString());
        throughMap(
            w,
            [](FrmMap *map) {
                QVERIFY(map->chkIncorrectOnly->isChecked());
                QCOMPARE(mapCaptions(map), (QStringList{"2   W", "3   MI", "4   I"}));
            },
            0);
        QCOMPARE(w->position(), 2);
        QCOMPARE(GetSetting(QStringLiteral("SHOWINCORRECTONLY")), QStringLiteral("Y"));
        QCOMPARE(counters({1, 2, 3, 4, 5}), before); // nothing written before the end

        // Exit: No stays in review, Yes writes the counters and closes.
        h->messages->shown.clear();
        h->messages->answers = {MsgAnswer::No, MsgAnswer::Yes};
        w->CmdExit->click();
        QVERIFY(w->isVisible());
        w->CmdExit->click();
        QCOMPARE(h->messages->texts(), (QStringList{kEndReview, kEndReview}));
        // 1: asked, right at the end. 3: right at its first evaluation, wrong at the end.
        // 4: evaluated blank. 2: never shown. 5: right.
        QCOMPARE(counters({1, 2, 3, 4, 5}), (QStringList{"1/1", "0/0", "1/1", "1/0", "1/1"}));
        QVERIFY(main->isVisible());
        // `QTRY_VERIFY` keeps processing events, so it still passes if the window is destroyed
        // after the click returns.
        QTRY_VERIFY(window.isNull());
        // The map went with its window and left its place under "frmScore".
        QCOMPARE(GetParamLong(basGlobals::SettingsText, QStringLiteral("WidthfrmScore")),
                 platform::pixelsToTwips(573));
    }

    void timeRunningOutEndsTheExam() {
        QVERIFY(openExam());
        // A one-minute exam: 59 seconds leaves 00:00:01, and one more second runs it out.
        basGlobals::ExamInfo.ExamInfoExamMinutes = 1;
        FrmQMultSim *w = startExam({1, 3});
        QVERIFY(w);
        choose(w, true);
        // The File menu and its Quit belong to the review.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Ctrl+Q during the exam must leave the window open.
        QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(w->isVisible());
        h->clock->advance(59 * 1000);
        w->ClockTick();
        QCOMPARE(w->LblTimer->text(), QStringLiteral("00:00:01"));
        h->clock->advance(1000);
        finishIntoResults(
            w,
            [](FrmResults *results) {
                // One of two right gives 500.
                QCOMPARE(results->LblYourScore->text(), QStringLiteral("500"));
                QCOMPARE(results->LblStatus->text(), QStringLiteral("FAIL"));
            },
            true);
        // The clock's own message only: an exam that is over asks nothing.
        QCOMPARE(h->messages->texts(), QStringList{"Test Over!"});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Exclamation);
        QCOMPARE(w->LblTimer->text(), QStringLiteral("00:00:00"));
        QCOMPARE(w->CmdExit->text(), QStringLiteral("E&xit"));
        QVERIFY(!w->tmrClock->isActive());
        // The current question was evaluated on the way into review.
        QCOMPARE(w->question(1).UserCode, w->question(1).CorrectCode);

        // Quit (Ctrl+Q) from the File menu of the review writes the counters without asking.
        h->messages->shown.clear();
        QPointer<FrmQMultSim> window(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The same shortcut in review closes the window without a prompt. QID 1 is counted 1/1,
        // while QID 3, never shown, stays 0/0.
        QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(h->messages->shown.isEmpty());
        QCOMPARE(counters({1, 3}), (QStringList{"1/1", "0/0"}));
        QTRY_VERIFY(window.isNull());
    }

    void closeBoxLeavesTheCounters_data() {
        QTest::addColumn<bool>("inReview");
        // The same close-box check runs once before Finish and once after it.
        QTest::newRow("during the exam") << false;
        QTest::newRow("in review") << true;
    }
    void closeBoxLeavesTheCounters() {
        QFETCH(bool, inReview);
        QVERIFY(openExam());
        FrmQMultSim *w = startExam({1, 3});
        QVERIFY(w);
        choose(w, true);
        w->CmdNext->click();
        if (inReview) {
            h->messages->answers = {MsgAnswer::Yes};
            finishIntoResults(w, [](FrmResults *) {});
        }
        h->messages->shown.clear();
        h->messages->answers = {MsgAnswer::Yes};
        QPointer<FrmQMultSim> window(w);
        // `close` returning true means the window accepted the close after the single exit prompt,
        // and the counters stay at zero in both rows.
        QVERIFY(w->close());
        QCOMPARE(h->messages->texts(), QStringList{"Are you sure you want to exit?"});
        QCOMPARE(counters({1, 3}), (QStringList{"0/0", "0/0"}));
        QVERIFY(main->isVisible());
        QTRY_VERIFY(window.isNull());
    }

    // A CFA-style exam that reaches its middle only in review offers no break there.
    void noBreakInReview() {
        QVERIFY(openExam());
        basGlobals::ExamInfo.ExamInfoCfaStyle = true;
        // With four questions, position 3 is reached by clicking Next twice in review; the test
        // then expects no message and a clock that stays stopped.
        FrmQMultSim *w = startExam({1, 3, 4, 5});
        QVERIFY(w);
        h->messages->answers = {MsgAnswer::Yes};
        finishIntoResults(w, [](FrmResults *) {});
        h->messages->shown.clear();
        w->CmdNext->click();
        w->CmdNext->click();
        QCOMPARE(w->position(), 3);
        QVERIFY(h->messages->shown.isEmpty());
        QVERIFY(!w->tmrClock->isActive());
    }
};

// Supplies `main`, which creates the application object and runs every private slot in order.
QTEST_MAIN(TstExamReview)
#include "tst_examreview.moc"
