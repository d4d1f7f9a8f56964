/*
 * Tests the progress window against a fixed set of five attempts, mostly stored first in a history
 * under the harness folder. The window is either opened modally from the History menu or built
 * directly from the list. The checks cover the readiness text, the score, adaptive and
 * per-subcategory charts, the sortable attempts table, the names a screen reader hears, and CSV
 * export. Each test gets a fresh TestHarness in init, and cleanup deletes session windows before
 * dropping it. File dialogs and message boxes go through the harness's recording fakes, so export
 * checks queue answers and read back requests and messages.
 */
#include "mainwindow/windows/fMain.h"
#include "progress/AttemptsCsv.h"
#include "progress/HistoryStore.h"
#include "progress/ProgressFigures.h"
#include "progress/windows/FrmProgress.h"
#include "startup/basGlobals.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QAccessible>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

using platform::MsgIcon;

namespace {

const QString kCloud = QStringLiteral("cloud.rec");

// Builds one attempt dated the given January day at 9:30 UTC, with right set to score / 50 (650
// gives 13). Only scored modes get a score, a passing score (250 for adaptive, 720 otherwise), the
// passed flag and 1500 of 1800 seconds. The table's Time column shows those seconds as "25 of 30
// min". A study session keeps the default score fields.
Attempt attempt(AttemptMode mode, int day, int score, QList<SubcategoryResult> subs = {}) {
    Attempt a;
    a.when = QDateTime(QDate(2026, 1, day), QTime(9, 30), Qt::UTC);
    a.examFile = kCloud;
    a.examName = QStringLiteral("Cloud Computing Basics Practice Exam");
    a.mode = mode;
    a.asked = 20;
    a.right = score / 50;
    if (IsScoredMode(mode)) {
        a.score = score;
        a.passingScore = mode == AttemptMode::AdaptiveExam ? 250 : 720;
        a.passed = a.score >= a.passingScore;
        a.secondsUsed = 1500;
        a.secondsAllowed = 1800;
    }
    a.subcategories = std::move(subs);
    return a;
}

// Every point drawn on the chart lies inside its plot, not cut by the plot's edge.
bool pointsDrawnWhole(const QChartView *view) {
    // Series that draw no point markers are skipped. Any attached axis that is not a value axis
    // fails the check. Each point must lie strictly between the axis minimum and maximum, so a
    // 100% point on an axis ending at 100 counts as cut.
    for (QAbstractSeries *series : view->chart()->series()) {
        auto *xy = qobject_cast<QXYSeries *>(series);
        if (!xy || !xy->pointsVisible())
            continue;
        for (QAbstractAxis *axis : xy->attachedAxes()) {
            const auto *values = qobject_cast<QValueAxis *>(axis);
            if (!values)
                return false;
            for (const QPointF &point : xy->points()) {
                const double v = axis->orientation() == Qt::Horizontal ? point.x() : point.y();
                if (!(values->min() < v && v < values->max()))
                    return false;
            }
        }
    }
    return true;
}

// Day 5 follows day 6 so that date sorting has something to reorder. In each subcategory entry the
// third and fourth numbers act as asked and right, as the expected texts show: Cloud Concepts over
// the last three exams is (2+4)/(3+5) = 75%.
QList<Attempt> fixtureAttempts() {
    return {
        attempt(AttemptMode::SimulatedExam, 2, 650,
                {{1, "Cloud Concepts", 6, 3}, {2, "Service and Deployment Models", 4, 4}}),
        attempt(AttemptMode::StudySession, 3, 0),
        attempt(AttemptMode::AdaptiveExam, 4, 180, {{1, "Cloud Concepts", 3, 2}}),
        attempt(AttemptMode::SimulatedExam, 6, 750,
                {{1, "Cloud Concepts", 5, 4}, {3, "Architecture and Scaling", 5, 2}}),
        attempt(AttemptMode::SkillsAssessment, 5, 900, {{4, "Cost and Operations", 2, 2}}),
    };
}

} // namespace

class TstProgressWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

    // The fixture in the history, oldest first as the history gives it back.
    QList<Attempt> storeFixture() {
        // qFatal stops the run because no test can go on without a history to read.
        HistoryStore store(h->folder());
        QString error;
        if (!store.open(&error))
            qFatal("history: %s", qPrintable(error));
        QList<Attempt> list = fixtureAttempts();
        for (Attempt &a : list)
            store.addAttempt(a, &error);
        // The history returns attempts oldest first, so the returned list is sorted the same way:
        // index 0 is day 2 and index 4 is day 6.
        std::sort(list.begin(), list.end(),
                  [](const Attempt &a, const Attempt &b) { return a.when < b.when; });
        return list;
    }

    // Reads the display text of every row through the table's own model, so rows come back in the
    // order the table currently holds them.
    QStringList column(const FrmProgress &w, int column) {
        QStringList texts;
        const QAbstractItemModel *model = w.tblAttempts->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        basGlobals::AppTitle = QStringLiteral("Tesmora Test");
    }
    void cleanup() {
        // Session windows are deleted while the harness they were built under still exists.
        DeleteSessionWindows();
        h.reset();
    }

    // History › Progress comes after Historical Analysis and opens the window of the open exam
    // with what the history holds.
    void openedFromTheHistoryMenu() {
        // The history is filled before the exam is opened, so the window sees these attempts.
        const QList<Attempt> stored = storeFixture();
        fMain *main = OpenStagedExam(*h, kCloud);
        QVERIFY(main);
        QStringList items;
        for (const QAction *action : main->mnuHistory->actions())
            items << action->text();
        QCOMPARE(items, (QStringList{"Histo&rical Analysis", "&Progress", "&Clear History"}));
        bool seen = false;
        // The callback runs once the progress window is modal. The menu trigger blocks in that
        // modal loop until cmdClose is clicked. The QPointer guards the delete in case the poll
        // timer is already gone. seen proves the checks inside the callback actually ran.
        const QPointer<QTimer> poll = WhenModal<FrmProgress>(this, [&](FrmProgress *w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("Progress"));
            QCOMPARE(w->lblExam->text(), basGlobals::ExamInfo.ExamInfoName);
            // Expected readiness comes from the same ComputeReadiness and ReadinessText calls on
            // the stored list.
            QCOMPARE(w->lblReadiness->text(), ReadinessText(ComputeReadiness(stored)));
            QCOMPARE(w->attemptsModel->rowCount(), stored.size());
            w->cmdClose->click();
        });
        main->mnuProgress->trigger();
        delete poll.data();
        QVERIFY(seen);
    }

    void chartsTableAndReadiness() {
        const QList<Attempt> list = storeFixture();
        FrmProgress w(nullptr, h->path(kCloud), QStringLiteral("Cloud"), list);
        // The window must be shown for the isVisible checks to mean anything.
        w.show();
        QVERIFY(w.tabProgress->isVisible() && !w.lblEmpty->isVisible());
        // The last two simulated exams are days 2 and 6, at 650 and 750, averaging 700, which is
        // 720 - 700 = 20 short. The weakest subcategories come from days 4, 5 and 6: Architecture
        // 2/5, Cloud Concepts 6/8, Cost 2/2.
        QCOMPARE(w.lblReadiness->text(),
                 QStringLiteral("Your last 2 simulated exams averaged 700, 20 below the passing "
                                "score of 720. Weakest subcategories in your last 3 exams: "
                                "Architecture and Scaling (40% right), Cloud Concepts (75% "
                                "right), Cost and Operations (100% right)."));
        // Tab focus lets keyboard users reach the readiness text.
        QVERIFY(w.lblReadiness->focusPolicy() & Qt::TabFocus);
        // Scores out of 1000 and adaptive points each on a chart of their own.
        QVERIFY(w.chartScores && w.chartAdaptive);
        QCOMPARE(w.chartScores->accessibleName(), QStringLiteral("Exam scores"));
        // Exams are numbered in date order with the study session left out: day 2 is 1, day 4
        // (adaptive) is 2, day 5 is 3, day 6 is 4. Adaptive points appear only on their own chart.
        QCOMPARE(w.chartScores->accessibleDescription(),
                 QStringLiteral("Scores by exam: 1: 650, 3: 900, 4: 750. Passing score: 720."));
        QCOMPARE(w.chartAdaptive->accessibleDescription(),
                 QStringLiteral("Points by exam: 2: 180. Passing points: 250."));
        QStringList subcategories;
        for (const QChartView *chart : w.chartSubcategory)
            subcategories << chart->accessibleName();
        // One chart per subcategory, in name order.
        QCOMPARE(subcategories,
                 (QStringList{"Architecture and Scaling", "Cloud Concepts", "Cost and Operations",
                              "Service and Deployment Models"}));
        // Cloud Concepts in exams 1, 2 and 4 is 3/6, 2/3 (shown rounded to 67%) and 4/5.
        QCOMPARE(w.chartSubcategory.at(1)->accessibleDescription(),
                 QStringLiteral("Percent right by exam: 1: 50%, 2: 67%, 4: 80%."));
        // 100% right and the top score show whole too.
        QVERIFY(pointsDrawnWhole(w.chartScores) && pointsDrawnWhole(w.chartAdaptive));
        for (const QChartView *chart : w.chartSubcategory)
            QVERIFY2(pointsDrawnWhole(chart), qPrintable(chart->accessibleName()));

        // Newest first; the list and the headers sort by keyboard or mouse.
        QCOMPARE(column(w, FrmProgress::Date),
                 (QStringList{HistoryTimeText(list[4].when), HistoryTimeText(list[3].when),
                              HistoryTimeText(list[2].when), HistoryTimeText(list[1].when),
                              HistoryTimeText(list[0].when)}));
        QCOMPARE(column(w, FrmProgress::Mode),
                 (QStringList{"Simulated exam", "Skills assessment", "Adaptive exam",
                              "Study session", "Simulated exam"}));
        // The study session has no result. 750 and 900 pass 720, adaptive 180 fails 250, and 650
        // fails 720.
        QCOMPARE(column(w, FrmProgress::Result),
                 (QStringList{"Passed", "Passed", "Failed", "", "Failed"}));
        // The top row is day 6, a simulated exam with 1500 of 1800 seconds.
        QCOMPARE(column(w, FrmProgress::Time).first(), QStringLiteral("25 of 30 min"));
        QCOMPARE(w.cboSort->currentText(), QStringLiteral("Date, newest first"));
        w.tabProgress->setCurrentIndex(2);
        w.cboSort->setFocus();
        // Two Down presses move the sort list from the newest-first entry past one entry to the
        // score entry.
        QTest::keyClick(w.cboSort, Qt::Key_Down);
        QTest::keyClick(w.cboSort, Qt::Key_Down);
        QCOMPARE(w.cboSort->currentText(), QStringLiteral("Score, highest first"));
        w.SortBy(w.cboSort->currentIndex());
        // The study session has no score, so it sorts last with empty text.
        QCOMPARE(column(w, FrmProgress::Score), (QStringList{"900", "750", "650", "180", ""}));
        // Setting the header's sort indicator moves the sort list to the matching entry, keeping
        // the two in step.
        w.tblAttempts->horizontalHeader()->setSortIndicator(FrmProgress::Date, Qt::AscendingOrder);
        QCOMPARE(w.cboSort->currentText(), QStringLiteral("Date, oldest first"));
        QCOMPARE(column(w, FrmProgress::Date).first(), HistoryTimeText(list[0].when));
        // As buddy, the sort list receives focus from the label's mnemonic.
        QCOMPARE(w.lblSort->buddy(), w.cboSort);
    }

    // What a screen reader hears of each control: its caption without the mnemonic, or a name.
    void controlsAreNamedForScreenReaders() {
        FrmProgress w(nullptr, h->path(kCloud), QStringLiteral("Cloud"), storeFixture());
        w.show();
        const QList<QPair<QWidget *, QString>> expected = {
            {w.tblAttempts, "Attempts"},
            {w.chartScores, "Exam scores"},
            {w.chartAdaptive, "Adaptive exam points"},
            {w.cmdExport, "Export"},
            {w.cmdClose, "Close"},
            {w.tabProgress, "Progress views"}};
        for (const auto &[widget, name] : expected) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(face);
            QCOMPARE(face->text(QAccessible::Name), name);
        }
        // The sort list is read by its label ("labelled by"), its name being the chosen order.
        const auto labels =
            QAccessible::queryAccessibleInterface(w.cboSort)->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Sort by:"));
        QAccessibleInterface *readiness = QAccessible::queryAccessibleInterface(w.lblReadiness);
        // The readiness label is named by its full text, so a screen reader reads the whole
        // sentence.
        QCOMPARE(readiness->text(QAccessible::Name), w.lblReadiness->text());
        QCOMPARE(
            QAccessible::queryAccessibleInterface(w.chartScores)->text(QAccessible::Description),
            w.chartScores->accessibleDescription());
    }

    void anEmptyHistorySaysHowToFillIt() {
        // An empty attempt list is passed without touching the history.
        FrmProgress w(nullptr, h->path(kCloud), QStringLiteral("Cloud"), {});
        w.show();
        QVERIFY(w.lblEmpty->isVisible());
        QCOMPARE(w.lblEmpty->text(), EmptyHistoryText());
        QVERIFY(!w.tabProgress->isVisible() && !w.lblReadiness->isVisible());
        // Export is disabled when there are no attempts to write.
        QVERIFY(!w.cmdExport->isEnabled());
    }

    void exportWritesTheAttempts() {
        const QList<Attempt> list = storeFixture();
        FrmProgress w(nullptr, h->path(kCloud), QStringLiteral("Cloud"), list);
        const QString target = h->path(QStringLiteral("out/progress.csv"));
        // The out folder exists so the export can succeed. The later missing folder is never
        // created, so that export fails.
        QDir().mkpath(h->path(QStringLiteral("out")));

        // Cancelled: nothing written, nothing said.
        w.cmdExport->click();
        // The fake dialog records each request. The suggested name, suffix and title are checked
        // on the first, cancelled one.
        QCOMPARE(h->fileDialog->saveRequests.size(), 1);
        const platform::FileSaveRequest &request = h->fileDialog->saveRequests.first();
        QCOMPARE(request.fileName, QStringLiteral("cloud progress.csv"));
        QCOMPARE(request.defaultSuffix, QStringLiteral("csv"));
        QCOMPARE(request.title, QStringLiteral("Export Progress"));
        QVERIFY(h->messages->shown.isEmpty());

        // Queues the path the next save dialog answers with.
        h->fileDialog->saveAnswers = {target};
        w.cmdExport->click();
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file must match, read as UTF-8, the CSV built from the same sorted list.
        QCOMPARE(QString::fromUtf8(file.readAll()), AttemptsCsv(list));
        QCOMPARE(h->messages->texts(),
                 QStringList{QStringLiteral("The attempts have been written to \"%1\".")
                                 .arg(QDir::toNativeSeparators(target))});

        // Earlier messages are cleared so the count below covers only the failed export.
        h->messages->shown.clear();
        const QString nowhere = h->path(QStringLiteral("missing/progress.csv"));
        h->fileDialog->saveAnswers = {nowhere};
        w.cmdExport->click();
        QCOMPARE(h->messages->shown.size(), 1);
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
        // Only the prefix is compared, because the reason after the colon comes from the failed
        // write. QVERIFY2 prints the full text on a mismatch.
        QVERIFY2(h->messages->shown.first().text.startsWith(
                     QStringLiteral("The attempts could not be written to \"%1\": ")
                         .arg(QDir::toNativeSeparators(nowhere))),
                 qPrintable(h->messages->shown.first().text));
    }
};

QTEST_MAIN(TstProgressWindow)
#include "tst_progresswindow.moc"
