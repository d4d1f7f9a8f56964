/*
 * Exercises the score window FrmScore in its two modes through the real main and results windows.
 * Historical analysis (mode 1) is non-modal and opened from the main window's button or menu item;
 * detailed exam results (mode 2) are modal and come from the results window's Detail button or
 * from a hand-over in basGlobals::WindowMessage. Expected rows are computed separately, from plain
 * SQL on the exam file or from the tally, with historyRow and resultRow, and compared row by row
 * through rowsOf. Drawing pauses are counted on the harness clock with expectedPauses. Modal
 * dialogs are driven by onModal, which polls for the active modal widget while the opening call
 * blocks. Other tests cover geometry in twips, stored window places, the question information and
 * score dialogs, and clearing the question history, with message boxes answered from the harness's
 * queue.
 */
#include "mainwindow/windows/fMain.h"
#include "platform/Twips.h"
#include "results/windows/FrmPercent.h"
#include "results/windows/FrmQInfo.h"
#include "results/windows/FrmResults.h"
#include "results/windows/FrmScore.h"
#include "runner/windows/FrmMap.h"
#include "runner/windows/FrmQMultSim.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "startup/basGlobals.h"
#include "storage/ExamDatabase.h"
#include "storage/ParameterString.h"
#include "support/ExamFixture.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <bit>
#include <cmath>
#include <functional>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

// Set as the application title after the main window opens; message box captions are compared
// against it.
const QString kTitle = QStringLiteral("Tesmora Test");
const QString kNoActivity = QStringLiteral("< no activity >");
const QString kHint = QStringLiteral(" Hold the mouse over the graph to view detail results\n"
                                     "  (or press F2 to cycle through graphs)");
// Gives one "asked/right" string per question in QID order, so the whole table's counters can be
// compared before and after.
const QString kCounters = QStringLiteral("SELECT TimesAsked || '/' || TimesRight FROM tblQuestions "
                                         "ORDER BY QID");

// isHidden reads the widget's own flag, so it answers as intended even when the window holding the
// widget is not on screen, where isVisible would be false.
bool shown(const QWidget *widget) {
    return !widget->isHidden();
}

// Returns the first visible top-level window of type W, or nullptr; used to find windows that the
// code under test opens on its own.
template <class W> W *topLevel() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<W *>(widget);
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

// What a drawn row shows.
struct Row {
    QString caption;
    bool bar = false;  // the bar is shown
    int value = 0;     // its fill
    bool info = false; // "< no activity >" is shown
    QString tip;
    bool operator==(const Row &) const = default;
};

// Lets QCOMPARE print each Row when two rows, or two lists of rows, differ.
char *toString(const Row &row) {
    return QTest::toString(QStringLiteral("{%1|bar %2 %3|info %4|%5}")
                               .arg(row.caption)
                               .arg(row.bar)
                               .arg(row.value)
                               .arg(row.info)
                               .arg(row.tip));
}

// Reads the first count rows from the window's parallel widget lists. A bar whose tooltip differs
// from its caption's marks the row's tip, so the comparison fails.
QList<Row> rowsOf(const FrmScore *w, int count) {
    QList<Row> rows;
    for (int k = 0; k < count; ++k) {
        rows.append({w->LblGraph.at(k)->text(), shown(w->pbMain.at(k)), w->pbMain.at(k)->value(),
                     shown(w->lblInfo.at(k)) && w->lblInfo.at(k)->text() == kNoActivity,
                     w->LblGraph.at(k)->toolTip()});
        if (w->pbMain.at(k)->toolTip() != rows.last().tip)
            rows.last().tip = QStringLiteral("<bar and caption differ>");
    }
    return rows;
}

// nearbyint uses the current rounding mode, which by default rounds to nearest with halves to
// even. 2 of 3 is 66.67 and gives "67%"; 1 of 8 is 12.5 and gives "12%".
QString halfEvenPercent(int part, int whole) {
    return QString::number(std::nearbyint(100.0 * part / whole)) + QLatin1Char('%');
}

// The bar's fill truncates while the tip rounds, so 2 right of 3 asked gives a fill of 66 beside
// "67%". A subcategory that was never asked shows the no-activity label and no bar.
Row historyRow(const QString &caption, int right, int asked) {
    const QString tip =
        QStringLiteral("Correct  Questions %1      Questions Asked  %2       %3")
            .arg(right)
            .arg(asked)
            .arg(asked == 0 ? QStringLiteral("---") : halfEvenPercent(right, asked));
    if (asked == 0)
        return {caption, false, 0, true, tip};
    return {caption, true, right * 100 / asked, false, tip};
}

// Unlike historyRow, the fill here rounds the same way as the tip, and the total is right plus
// wrong.
Row resultRow(const QString &caption, int right, int wrong) {
    const int total = right + wrong;
    const QString tip =
        QStringLiteral("Correct Questions  %1      Total Questions  %2     %3")
            .arg(right)
            .arg(total)
            .arg(total == 0 ? QStringLiteral("---") : halfEvenPercent(right, total));
    if (total == 0)
        return {caption, false, 0, true, tip};
    return {caption, true, int(std::nearbyint(100.0 * right / total)), false, tip};
}

// The 30 ms pauses of drawing: one per row made beyond the two the window starts with, and one for
// every 13 percent of a bar, counting 0.
qint64 expectedPauses(const QList<Row> &rows) {
    // Example: three rows, one without a bar and two with fills of 66 and 100, give 1 + (66/13 + 1
    // = 6) + (100/13 + 1 = 8) = 15 pauses, which is 450 ms.
    qint64 pauses = std::max<qint64>(0, rows.size() - 2);
    for (const Row &row : rows)
        pauses += row.bar ? row.value / 13 + 1 : 0;
    return pauses * 30;
}

} // namespace

class TstHistoryWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    std::unique_ptr<fMain> main;

    // Returns false when the exam cannot be opened; the title is set after opening so that later
    // message boxes carry kTitle.
    bool openMain(const QString &exam) {
        main = OpenMainWindow(exam);
        if (!main)
            return false;
        basGlobals::AppTitle = kTitle;
        main->show();
        return true;
    }

    // Runs act on the modal window until it answers true (it then has closed the window).
    void onModal(const std::function<bool(QWidget *)> &act, const std::function<void()> &open) {
        // The opening call does not return until the modal window closes, so that window can only
        // be reached from a timer firing inside its event loop. done keeps act from running on
        // later ticks.
        bool done = false;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!done && modal && act(modal)) {
                done = true;
                poll.stop();
            }
        });
        poll.start();
        open();
        // Fails when open returned without act ever having answered true.
        QVERIFY(done);
    }

    // The figures of each entry of the main window's list, with plain SQL.
    QList<Row> expectedHistory(const QString &exam) {
        QList<Row> rows;
        for (int i = 0; i < main->LBGroups->count(); ++i) {
            const QListWidgetItem *item = main->LBGroups->item(i);
            // The group ID comes from the item's user data. IFNULL turns a group without questions
            // into "0/0", and the caption gets the trailing space that the window's captions
            // carry.
            const QStringList sums =
                queryColumn(exam, QStringLiteral(
                                      "SELECT IFNULL(SUM(TimesRight), 0) || '/' || "
                                      "IFNULL(SUM(TimesAsked), 0) FROM tblQuestions WHERE QID IN "
                                      "(SELECT QID FROM tblMM_QuestionID2GroupID WHERE GroupID "
                                      "= %1)")
                                      .arg(item->data(Qt::UserRole).toInt()))
                    .value(0)
                    .split(u'/');
            rows << historyRow(item->text() + QLatin1Char(' '), sums.value(0).toInt(),
                               sums.value(1).toInt());
        }
        return rows;
    }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() {
        // Score windows opened without a modal loop stay open after a test, so they are deleted
        // here before the harness goes.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<FrmScore *>(widget))
                delete widget;
        }
        main.release();
        DeleteSessionWindows();
        h.reset();
    }

    // From the main window's button and menu item, on the sample exams of every naming kind:
    // one row per entry of the subcategory list, in list order.
    void historyFromTheMainWindow_data() {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<bool>("menu");
        QTest::newRow("classroom and exam names, button") << "networking.rec" << false;
        QTest::newRow("named groups, menu item") << "linux.rec" << true;
        QTest::newRow("plain names, button") << "cloud.rec" << false;
    }
    void historyFromTheMainWindow() {
        QFETCH(QString, exam);
        QFETCH(bool, menu);
        const QString path = h->copyStaged(exam);
        QVERIFY(openMain(path));
        const int count = main->LBGroups->count();
        QVERIFY(count >= 3);
        // Every question outside the first subcategory asked three times, right QID mod 4
        // times (at most three); the first subcategory never asked.
        const int first = main->LBGroups->item(0)->data(Qt::UserRole).toInt();
        QCOMPARE(
            runSql(path, QStringLiteral("UPDATE tblQuestions SET TimesAsked = 0, TimesRight = 0")),
            QString());
        QCOMPARE(runSql(path, QStringLiteral("UPDATE tblQuestions SET TimesAsked = 3, TimesRight "
                                             "= MIN(QID % 4, 3) WHERE QID NOT IN (SELECT QID "
                                             "FROM tblMM_QuestionID2GroupID WHERE GroupID = %1)")
                                  .arg(first)),
                 QString());
        // A stale detail hand-over, which opening the analysis must clear.
        basGlobals::WindowMessage = QStringLiteral("{SimTestResults=Y}{CatCount=1}{GC1=Stale}");
        // Drawing pauses advance the harness clock rather than real time, so the tick count taken
        // before opening measures the drawing.
        const qint64 ticks = h->clock->ticks;

        if (menu)
            main->mnuHistoricalAnalysis->trigger();
        else
            main->CmdHistory->click();
        FrmScore *w = topLevel<FrmScore>();
        QVERIFY(w);
        QCOMPARE(basGlobals::WindowMessage, QString());
        QVERIFY(!w->isModal());
        // Drawing starts from the 10 ms load timer, not in the click itself, and the hint is
        // already shown before it runs.
        QVERIFY(w->tmrLoad->isActive());
        QCOMPARE(w->tmrLoad->interval(), 10);
        QCOMPARE(w->lblMsg->text(), kHint);
        QTRY_VERIFY(w->isDrawn());
        QVERIFY(!w->tmrLoad->isActive());

        // Mode 1 is history; highestRow counts from 0, with one row per list entry.
        QCOMPARE(w->graphMode(), 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("Historical Analysis"));
        QCOMPARE(w->highestRow(), count - 1);
        const QList<Row> expected = expectedHistory(path);
        QCOMPARE(rowsOf(w, count), expected);
        // The first subcategory was never asked, so its row shows no activity; at least one other
        // row has a partly filled bar.
        QVERIFY(expected.first().info);
        QVERIFY(std::any_of(expected.cbegin(), expected.cend(),
                            [](const Row &r) { return r.bar && r.value > 0 && r.value < 100; }));
        // Every 30 ms pause of the drawing went through the harness clock.
        QCOMPARE(h->clock->ticks - ticks, expectedPauses(expected));
        // The last subcategory's questions stay in QArray.
        const QStringList last = queryColumn(
            path, QStringLiteral("SELECT QID FROM tblMM_QuestionID2GroupID WHERE GroupID = %1")
                      .arg(main->LBGroups->item(count - 1)->data(Qt::UserRole).toInt()));
        // QArray[0] holds the number of question IDs left from the last subcategory read.
        QCOMPARE(basGlobals::QArray.value(0), last.size());
        // A handful of rows fits: no scroll bar.
        QVERIFY(!shown(w->VScroll));
        QCOMPARE(w->picHuge->y(), 0);
        QVERIFY(!QApplication::overrideCursor());

        // Asked again, the open window comes forward; nothing is drawn anew.
        if (menu)
            main->mnuHistoricalAnalysis->trigger();
        else
            main->CmdHistory->click();
        // The second request raised the same window without drawing it again.
        QCOMPARE(topLevel<FrmScore>(), w);
        QCOMPARE(w->highestRow(), count - 1);
    }

    // Rows beyond the window scroll; captions keep their ampersands; F2 walks the rows.
    void manyRowsScrollAndF2() {
        ExamFixture exam;
        QList<int> rights;
        QList<int> askeds;
        for (int g = 1; g <= 12; ++g) {
            // Group 5's caption carries an ampersand, which must show as is.
            exam.groups << FixtureGroup{
                g, g == 5 ? QStringLiteral("Q & A")
                          : QStringLiteral("Topic %1").arg(g, 2, 10, QLatin1Char('0'))};
            // Topic 1 never asked, 2 two of three, 4 all right, the rest a varying share.
            const int asked = g == 1 ? 0 : g == 2 ? 3 : 10;
            // Each group g other than 1, 2 and 4 has g - 3 right out of 10, so those fills run
            // from 0 to 9.
            const int right = g == 2 ? 2 : g == 4 ? 10 : g == 1 ? 0 : g - 3;
            exam.questions << FixtureQuestion{
                .qid = g, .groups = {g}, .timesRight = right, .timesAsked = asked};
            rights << right;
            askeds << asked;
        }
        const QString path = h->path(QStringLiteral("many.rec"));
        QVERIFY(makeExamDb(path, exam));
        QVERIFY(openMain(path));
        QCOMPARE(main->LBGroups->count(), 12);
        main->CmdHistory->click();
        FrmScore *w = topLevel<FrmScore>();
        QVERIFY(w);
        // Called directly instead of waiting for the load timer.
        w->LoadTimerAction();
        QVERIFY(w->isDrawn());

        QList<Row> expected;
        for (int i = 0; i < 12; ++i) {
            // The list can order groups differently from their IDs, so figures are looked up
            // through each item's group ID.
            const int g = main->LBGroups->item(i)->data(Qt::UserRole).toInt();
            expected << historyRow(main->LBGroups->item(i)->text() + QLatin1Char(' '),
                                   rights.at(g - 1), askeds.at(g - 1));
        }
        QCOMPARE(rowsOf(w, 12), expected);
        const int ampersand = int(expected.indexOf(historyRow("Q & A ", 2, 10)));
        QVERIFY(ampersand >= 0);
        QVERIFY(expected.contains(historyRow("Topic 01 ", 0, 0)));
        // 2 of 3 fills 66 but reads 67%.
        QVERIFY(expected.contains(Row{"Topic 02 ", true, 66, false,
                                      "Correct  Questions 2      Questions Asked  3       67%"}));
        QVERIFY(
            expected.contains(Row{"Topic 04 ", true, 100, false,
                                  "Correct  Questions 10      Questions Asked  10       100%"}));

        // Rows are 360 twips apart; the content ends 200 below the last caption.
        QCOMPARE(w->LblGraph.at(11)->y(), twipsToPixels(120 + 360 * 11));
        QCOMPARE(w->pbMain.at(11)->pos(),
                 QPoint(twipsToPixels(5160), twipsToPixels(120 + 360 * 11)));
        // For twelve rows: 120 + 360 × 11 + 210 + 200 = 4490 twips.
        QCOMPARE(w->contentHeight(), 120 + 360 * 11 + 210 + 200);
        // The scrolled panel is 500 twips taller than the content.
        QCOMPARE(w->picHuge->height(), twipsToPixels(w->contentHeight() + 500));
        QVERIFY(shown(w->VScroll));
        QCOMPARE(w->VScroll->value(), 0);
        QCOMPARE(w->picHuge->y(), 0);
        QCOMPARE(w->VScroll->singleStep(), 5);
        QCOMPARE(w->VScroll->pageStep(), 20);
        // The scroll value is a percentage of how far the panel overflows the visible area: 100
        // shows the bottom, and 40 moves the panel by 40 percent of the overflow, truncated.
        w->VScroll->setValue(100);
        QCOMPARE(w->picHuge->y(), -(w->picHuge->height() - w->picSmall->height()));
        w->VScroll->setValue(40);
        QCOMPARE(w->picHuge->y(), -int(0.4 * (w->picHuge->height() - w->picSmall->height())));

        // F2 shows one row after another and starts again after the last.
        w->activateWindow();
        // Thirteen presses walk the twelve rows and wrap back to the first. The message is the
        // caption, a newline and a space, then the tip.
        for (int round = 0; round < 13; ++round) {
            QTest::keyClick(w->CmdExit, Qt::Key_F2);
            const int k = round % 12;
            QCOMPARE(w->lblMsg->text(),
                     expected.at(k).caption + QStringLiteral("\n ") + expected.at(k).tip);
        }
    }

    // The bars fill while window events run: closing the window then ends the drawing.
    void closedWhileDrawing() {
        const QString path = h->copyStaged(QStringLiteral("cloud.rec"));
        QCOMPARE(
            runSql(path, QStringLiteral("UPDATE tblQuestions SET TimesAsked = 2, TimesRight = 1")),
            QString());
        QVERIFY(openMain(path));
        main->CmdHistory->click();
        QPointer<FrmScore> w = topLevel<FrmScore>();
        QVERIFY(w);
        int closedAt = -1;
        // A zero timer fires only when the event loop runs, which happens inside LoadTimerAction
        // during its first pause; by then only the two starting rows exist.
        QTimer::singleShot(0, w, [&] {
            closedAt = w->highestRow();
            w->CmdExit->click();
        });
        const qint64 ticks = h->clock->ticks;
        w->LoadTimerAction();
        QCOMPARE(closedAt, 1);
        // The first bar's first step, then nothing more.
        QCOMPARE(h->clock->ticks - ticks, 30);
        // The QPointer turns null once the closed window has been deleted.
        QTRY_VERIFY(!w);
        // Closing stores the width in twips even though it never changed.
        QCOMPARE(GetParamLong(basGlobals::SettingsText, QStringLiteral("WidthfrmScore")),
                 pixelsToTwips(573));
    }

    void placementAndFixedWidth() {
        const QString path = h->copyStaged(QStringLiteral("cloud.rec"));
        QVERIFY(openMain(path));
        const QRect screen = QApplication::primaryScreen()->geometry();
        main->CmdHistory->click();
        FrmScore *w = topLevel<FrmScore>();
        QVERIFY(w);
        // The width is fixed at 573 pixels, and with no stored place the window opens at the
        // screen's top-left.
        QCOMPARE(w->width(), 573);
        QCOMPARE(w->pos(), screen.topLeft()); // no place stored yet
        // Dragging the border never changes the width; the height stays within its limits.
        w->resize(800, 420);
        QCOMPARE(w->size(), QSize(573, 420));
        w->resize(573, 100);
        // Heights are held between 250 and 1024 pixels.
        QCOMPARE(w->height(), 250);
        w->resize(573, 2000);
        QCOMPARE(w->height(), 1024);
        // Taller, the button and the message follow the bottom and the panel grows.
        w->resize(573, 400);
        // Positions follow a height 450 twips above the 400-pixel height. The button sits 950
        // twips above that height, the message 240 twips above the button, and the panel and
        // scroll bar are 1440 twips shorter than it.
        const int height = pixelsToTwips(400) + 450;
        QCOMPARE(w->CmdExit->y(), twipsToPixels(height - 950));
        QCOMPARE(w->lblMsg->y(), w->CmdExit->y() - twipsToPixels(240));
        QCOMPARE(w->picInfo->y(), w->lblMsg->y());
        QCOMPARE(w->picSmall->height(), twipsToPixels(height - 1440));
        QCOMPARE(w->VScroll->height(), twipsToPixels(height - 1440));

        w->move(screen.topLeft() + QPoint(40, 60));
        w->CmdExit->click();
        QTRY_VERIFY(!topLevel<FrmScore>());
        // A move of 40 pixels is stored as 600 twips, and the height as the twips of 400 pixels.
        QCOMPARE(GetParamLong(basGlobals::SettingsText, QStringLiteral("LeftfrmScore")), 600);
        QCOMPARE(GetParamLong(basGlobals::SettingsText, QStringLiteral("HeightfrmScore")),
                 pixelsToTwips(400));

        // The review map opens where the analysis was, and leaves its own place for it.
        {
            // The map reads the place the analysis stored, and what the map stores on closing is
            // read by the next analysis window.
            FrmMap map(nullptr);
            QCOMPARE(map.pos() - screen.topLeft(), QPoint(40, 60));
            QCOMPARE(map.size(), QSize(573, 400));
            map.show();
            map.move(screen.topLeft() + QPoint(100, 30));
            map.resize(573, 300);
            map.close();
        }
        main->mnuHistoricalAnalysis->trigger();
        w = topLevel<FrmScore>();
        QVERIFY(w);
        QCOMPARE(w->pos() - screen.topLeft(), QPoint(100, 30));
        QCOMPARE(w->size(), QSize(573, 300));
    }

    // The results window's Detail: the exam's tally, one row per subcategory, modal.
    void detailFromTheResultsWindow() {
        const QString path = h->copyStaged(QStringLiteral("networking.rec"));
        QVERIFY(openMain(path));
        basGlobals::WindowMessage = QStringLiteral("{TYPE=4}{NUMQ=6}{NUMCORRECT=3}"
                                                   "{PERCENTSCORE=500}{QID1=1}{GR1=Y}{QID2=2}"
                                                   "{GR2=N}{QID3=3}{GR3=Y}{QID4=7}{GR4=N}"
                                                   "{QID5=12}{GR5=Y}{QID6=20}{GR6=N}");
        FrmResults results(main.get(), main->exam());
        results.show();
        QVERIFY(results.cmdDetail->isEnabled());

        QString title;
        QList<Row> rows;
        int highest = -1;
        bool modal = false;
        QString handOver;
        // The check acts only once the score window has finished drawing, and reads everything
        // before closing it.
        onModal(
            [&](QWidget *widget) {
                auto *score = qobject_cast<FrmScore *>(widget);
                if (!score || !score->isDrawn())
                    return false;
                title = score->windowTitle();
                highest = score->highestRow();
                rows = rowsOf(score, highest + 1);
                modal = score->isModal();
                handOver = basGlobals::WindowMessage;
                score->CmdExit->click();
                return true;
            },
            [&] { results.cmdDetail->click(); });
        QVERIFY(results.tally().tallied());
        QCOMPARE(title, QStringLiteral("Detailed Exam Results"));
        QVERIFY(modal);
        // While the detail window was open, the hand-over carried the tally's BuildSimTestResults
        // text.
        QCOMPARE(handOver, results.tally().BuildSimTestResults());
        QList<Row> expected;
        for (const ResultSubcategory &s : results.tally().subcategories())
            expected << resultRow(s.Name, s.Right, s.Wrong);
        // Nine subcategories, so the highest row index is 8.
        QCOMPARE(expected.size(), 9);
        QCOMPARE(highest, 8);
        QCOMPARE(rows, expected);
        QVERIFY(
            std::any_of(expected.cbegin(), expected.cend(), [](const Row &r) { return r.info; }));
        QVERIFY(std::any_of(expected.cbegin(), expected.cend(),
                            [](const Row &r) { return r.bar && r.value > 0; }));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(h->messages->shown.isEmpty());
        QCOMPARE(GetParamLong(basGlobals::SettingsText, QStringLiteral("WidthfrmScore")),
                 pixelsToTwips(573));
    }

    void examResultsHandOvers() {
        // No rows: the two rows the window starts with stay empty.
        basGlobals::WindowMessage = QStringLiteral("{CatCount=0}{SimTestResults=Y}");
        {
            FrmScore w(nullptr, nullptr);
            w.show();
            w.LoadTimerAction();
            // With no rows, mode 2 keeps its two starting rows empty and the content has no
            // height, so no scroll bar is shown.
            QCOMPARE(w.graphMode(), 2);
            QCOMPARE(w.windowTitle(), QStringLiteral("Detailed Exam Results"));
            QCOMPARE(w.highestRow(), 1);
            QCOMPARE(w.LblGraph.at(0)->text(), QString());
            QCOMPARE(w.LblGraph.at(1)->text(), QString());
            QCOMPARE(w.contentHeight(), 0);
            QVERIFY(!shown(w.VScroll));
        }
        // A row the bar cannot show is reported, and the rows after it are drawn.
        basGlobals::AppTitle = kTitle;
        // GR1=3 comes with no GW1. The first row's tip reads 3 correct of 2 total, 150%, a value
        // the bar cannot take, so one message box appears and the row keeps neither a bar nor the
        // no-activity label. The rows after it are still drawn, and "C - Lab & Work" shows as "Lab
        // & Work".
        basGlobals::WindowMessage =
            QStringLiteral("{CatCount=3}{SimTestResults=Y}{GC1=C - Lab & Work}{GR1=3}"
                           "{GC2=E - Final}{GR2=0}{GW2=0}{GC3=Routing}{GR3=1}{GW3=1}");
        FrmScore w(nullptr, nullptr);
        w.show();
        w.LoadTimerAction();
        QCOMPARE(h->messages->texts(),
                 QStringList{"Invalid property value\ncreating graphs for simulation exam"});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::None);
        QCOMPARE(h->messages->shown.first().caption, kTitle);
        const QList<Row> rows = rowsOf(&w, 3);
        QCOMPARE(rows.at(0).caption, QStringLiteral("Lab & Work"));
        QVERIFY(!rows.at(0).bar && !rows.at(0).info);
        QCOMPARE(rows.at(0).tip,
                 QStringLiteral("Correct Questions  3      Total Questions  2     150%"));
        QCOMPARE(rows.at(1), resultRow("Final", 0, 0));
        QCOMPARE(rows.at(2), resultRow("Routing", 1, 1));
    }

    void historyReadFailure() {
        const QString path = h->copyStaged(QStringLiteral("cloud.rec"));
        QVERIFY(openMain(path));
        // Without the question-to-group table, reading the history fails.
        QCOMPARE(runSql(path, QStringLiteral("ALTER TABLE tblMM_QuestionID2GroupID RENAME TO x")),
                 QString());
        main->CmdHistory->click();
        FrmScore *w = topLevel<FrmScore>();
        QVERIFY(w);
        w->LoadTimerAction();
        QCOMPARE(h->messages->shown.size(), 2);
        QVERIFY(h->messages->texts().at(0).startsWith(
            QStringLiteral("Error retrieving historical data. (1) You may need to reinstall this "
                           "question database.\r\n\r\nAdditional Info: ")));
        QCOMPARE(h->messages->texts().at(1),
                 QStringLiteral("Error retrieving detailed exam information."));
        // Both boxes are critical and carry the application title; the window still counts as
        // drawn, with empty rows.
        for (const auto &shownBox : h->messages->shown) {
            QCOMPARE(shownBox.icon, MsgIcon::Critical);
            QCOMPARE(shownBox.caption, kTitle);
        }
        QCOMPARE(w->LblGraph.at(0)->text(), QString());
        QVERIFY(w->isDrawn());
    }

    // The QID and percentage buttons of a study session's question window.
    void questionInformationAndScore() {
        const QString path = h->copyStaged(QStringLiteral("cloud.rec"));
        // The first two questions of types 1 and 2: the first gets 2 right of 3 asked, and the
        // second is never asked.
        const QStringList choice = queryColumn(
            path, QStringLiteral("SELECT QID FROM tblQuestions WHERE QTypeID IN (1, 2) ORDER BY "
                                 "QID LIMIT 2"));
        QCOMPARE(choice.size(), 2);
        const int asked = choice.at(0).toInt();
        const int never = choice.at(1).toInt();
        QCOMPARE(runSql(path, QStringLiteral("UPDATE tblQuestions SET TimesAsked = 3, TimesRight "
                                             "= 2 WHERE QID = %1")
                                  .arg(asked)),
                 QString());
        QCOMPARE(runSql(path, QStringLiteral("UPDATE tblQuestions SET TimesAsked = 0, TimesRight "
                                             "= 0 WHERE QID = %1")
                                  .arg(never)),
                 QString());
        QVERIFY(openMain(path));
        // QArray holds the count followed by the question IDs, and SIM=FALSE opens a study session
        // rather than a simulation.
        basGlobals::QArray = {2, asked, never};
        basGlobals::WindowMessage = QStringLiteral("{SIM=FALSE}");
        QVERIFY(OpenQuestionWindow(main.get(), false));
        main->hide();
        FrmQMultSim *q = topLevel<FrmQMultSim>();
        QVERIFY(q);
        q->LoadTimerAction();
        QVERIFY(q->cmdQID->isEnabled() && shown(q->cmdQID));

        // The information dialog must open 1400 by 3000 twips from the question window's corner;
        // any other place adds "misplaced" to what was seen.
        const QPoint infoPlace(twipsToPixels(1400), twipsToPixels(3000));
        const auto info = [&](int key) {
            QStringList seen;
            onModal(
                [&](QWidget *widget) {
                    auto *d = qobject_cast<FrmQInfo *>(widget);
                    if (!d)
                        return false;
                    seen = {d->windowTitle(),  d->Label1->text(),      d->LblBeenAsked->text(),
                            d->Label2->text(), d->LblGotRight->text(), d->Label3->text(),
                            d->LblQQ->text(),  d->CmdOK->text()};
                    if (d->pos() - q->pos() != infoPlace)
                        seen << QStringLiteral("misplaced");
                    // Escape and Return both close the dialog, and polling ends once it is hidden.
                    QTest::keyClick(d, Qt::Key(key));
                    return !d->isVisible();
                },
                [&] { q->cmdQID->click(); });
            return seen;
        };
        const QString label1 = QStringLiteral(
            "Number of times you have been asked this question in previous quiz sessions");
        const QString label2 = QStringLiteral(
            "Number of times you answered this question correctly on the first attempt");
        const QString label3 = QStringLiteral("Your Tesmora Quotient for this question");
        // 2 right of 3 asked gives a quotient of 66, truncated; a question never asked shows
        // "---".
        QCOMPARE(info(Qt::Key_Escape), (QStringList{"Question Information", label1, "3", label2,
                                                    "2", label3, "66", "OK"}));

        // Answered right, then the next question (never asked) answered wrong.
        const SessionQuestion &first = q->question(1);
        // Type 1 checks a box for every set bit among the first five of CorrectCode; otherwise the
        // option at the lowest set bit is clicked, so the first answer is right.
        const int right = std::countr_zero(quint16(first.CorrectCode));
        if (first.QTypeID == 1) {
            for (int i = 0; i < 5; ++i) {
                if (first.CorrectCode & (1 << i))
                    q->ChkAnsw[std::size_t(i)]->click();
            }
        } else {
            q->OpAnsw[std::size_t(right)]->click();
        }
        q->CmdNext->click();
        QCOMPARE(q->position(), 2);
        QCOMPARE(info(Qt::Key_Return), (QStringList{"Question Information", label1, "0", label2,
                                                    "0", label3, "---", "OK"}));
        // The second question is left with nothing chosen, and the tally counts it as answered but
        // not right.
        q->CmdNext->click();
        QCOMPARE(q->tally().answeredCount, qint16(2));
        QCOMPARE(q->tally().firstTimeRightCount, qint16(1));
        QVERIFY(shown(q->cmdCurPer) && q->cmdCurPer->isEnabled());

        QStringList seen;
        QPoint at;
        onModal(
            [&](QWidget *widget) {
                auto *d = qobject_cast<FrmPercent *>(widget);
                if (!d)
                    return false;
                seen = {d->windowTitle(),  d->Label1->text(),      d->LblNumCorrect->text(),
                        d->Label2->text(), d->LblNumAsked->text(), d->CmdOK->text()};
                at = d->pos() - q->pos();
                d->CmdOK->click();
                return true;
            },
            [&] { q->cmdCurPer->click(); });
        QCOMPARE(seen,
                 (QStringList{"Score Details", "Number Correct", "1", "Number Asked", "2", "OK"}));
        // The score dialog opens 1400 by 1000 twips from the question window's corner.
        QCOMPARE(at, QPoint(twipsToPixels(1400), twipsToPixels(1000)));
    }

    void clearHistory_data() {
        QTest::addColumn<bool>("menu");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::newRow("button, yes") << false << MsgAnswer::Yes;
        QTest::newRow("menu item, yes") << true << MsgAnswer::Yes;
        QTest::newRow("button, no") << false << MsgAnswer::No;
    }
    void clearHistory() {
        QFETCH(bool, menu);
        QFETCH(MsgAnswer, answer);
        const QString path = h->copyStaged(QStringLiteral("networking.rec"));
        // TimesAsked starts between 1 and 5 for every question, so a reset shows on every row.
        QCOMPARE(runSql(path, QStringLiteral("UPDATE tblQuestions SET TimesAsked = QID % 5 + 1, "
                                             "TimesRight = QID % 2")),
                 QString());
        const QStringList before = queryColumn(path, kCounters);
        QVERIFY(openMain(path));
        LogRecorder log;
        // The harness answers the next message box with this answer.
        h->messages->answers = {answer};
        const QString question = QStringLiteral(
            "Are you sure you want to clear the question history for Networking Fundamentals "
            "Practice Exam?");
        if (menu)
            main->mnuClearHistory->trigger();
        else
            main->CmdReset->click();
        QCOMPARE(h->messages->shown.value(0).text, question);
        QCOMPARE(h->messages->shown.value(0).icon, MsgIcon::Question);
        QCOMPARE(h->messages->shown.value(0).buttons, MsgButtons::YesNo);
        QCOMPARE(h->messages->shown.value(0).caption, kTitle);
        QVERIFY(!QApplication::overrideCursor());
        // No leaves every counter untouched and shows no second box.
        if (answer == MsgAnswer::No) {
            QCOMPARE(h->messages->shown.size(), 1);
            QCOMPARE(queryColumn(path, kCounters), before);
            return;
        }
        QCOMPARE(h->messages->texts(),
                 (QStringList{question,
                              kTitle + QStringLiteral(" has reset all question counters that "
                                                      "track:\r\n\r\n  1) Number of times asked "
                                                      "\r\n  2) Number of times correct")}));
        QCOMPARE(h->messages->shown.at(1).icon, MsgIcon::Information);
        QCOMPARE(h->messages->shown.at(1).caption, kTitle);
        QVERIFY(log.has(QStringLiteral("All TimesRight and TimesAsked counters have been reset.")));
        // Every question's counters now read "0/0".
        QCOMPARE(queryColumn(path, kCounters), QStringList(before.size(), QStringLiteral("0/0")));

        // The analysis shows no activity anywhere now.
        main->CmdHistory->click();
        FrmScore *w = topLevel<FrmScore>();
        QVERIFY(w);
        w->LoadTimerAction();
        const int count = main->LBGroups->count();
        for (const Row &row : rowsOf(w, count))
            QVERIFY2(row.info && !row.bar, qPrintable(row.caption));
        // The exam stays usable: its counters can be written again.
        ExamTableCursor &questions = main->exam()->questions();
        QVERIFY(questions.seek(QStringLiteral("="), 1));
        QVERIFY(questions.edit());
        QVERIFY(questions.setValue(QStringLiteral("TimesAsked"), 4));
        QVERIFY(questions.update());
    }

    void clearHistoryWhileTheFileIsLocked() {
        const QString path = h->copyStaged(QStringLiteral("networking.rec"));
        QCOMPARE(runSql(path, QStringLiteral("UPDATE tblQuestions SET TimesAsked = 2, TimesRight "
                                             "= 1")),
                 QString());
        const QStringList before = queryColumn(path, kCounters);
        QVERIFY(openMain(path));
        LogRecorder log;
        {
            ExamDatabase other;
            // The exclusive open holds the file only until the block ends, so the reset attempted
            // inside the block fails.
            QVERIFY(other.open(path, ExamOpenMode::Exclusive));
            h->messages->answers = {MsgAnswer::Yes};
            main->CmdReset->click();
        }
        QCOMPARE(h->messages->shown.size(), 2);
        QCOMPARE(h->messages->shown.at(1).text,
                 QStringLiteral("The question history could not be cleared. Every counter keeps "
                                "its value.\r\n\r\nThe exam file is in use by another program. "
                                "Close it and try again."));
        QCOMPARE(h->messages->shown.at(1).icon, MsgIcon::Critical);
        QCOMPARE(h->messages->shown.at(1).caption, kTitle);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(
            !log.has(QStringLiteral("All TimesRight and TimesAsked counters have been reset.")));
        const QStringList logged = log.texts();
        // The failure is logged with error code 3000, and no counter changed.
        QVERIFY(std::any_of(logged.cbegin(), logged.cend(), [](const QString &t) {
            return t.startsWith(QStringLiteral("Error updating history: 3000  "));
        }));
        QCOMPARE(queryColumn(path, kCounters), before);

        // Once the other program lets go, it works.
        h->messages->shown.clear();
        h->messages->answers = {MsgAnswer::Yes};
        main->CmdReset->click();
        QCOMPARE(h->messages->shown.size(), 2);
        QCOMPARE(h->messages->shown.at(1).icon, MsgIcon::Information);
        QCOMPARE(queryColumn(path, kCounters), QStringList(before.size(), QStringLiteral("0/0")));
    }
};

QTEST_MAIN(TstHistoryWindow)
#include "tst_historywindow.moc"
