/*
 * Builds the modal Progress dialog from the attempts the caller passes in: a readiness line, three
 * tab pages (score charts, one trend chart per subcategory, and a sortable table of attempts), and
 * Export and Close buttons. Every page is built in the constructor from m_attempts. Each table
 * cell stores a separate sort value under kSortRole, so the table sorts by number or time rather
 * than by the text shown. The "Sort by" list and the header's sort indicator are kept in step in
 * both directions. With no attempts, the tabs are hidden, Export is disabled, and only an
 * explanatory label and Close remain.
 */
#include "progress/windows/FrmProgress.h"

#include "documents/windows/HelpKey.h"
#include "platform/Services.h"
#include "platform/windows/Controls.h"
#include "progress/AttemptsCsv.h"
#include "progress/ProgressFigures.h"
#include "progress/windows/ProgressCharts.h"
#include "startup/basGlobals.h"

#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using platform::named;

namespace {

// The role under which every table cell keeps the value it sorts by. buildAttemptsPage makes it
// the model's sort role, so header clicks and SortBy compare these values instead of the display
// text. Qt::UserRole + 1 keeps it clear of Qt's own roles.
constexpr int kSortRole = Qt::UserRole + 1;
// Minimum height of each subcategory chart, so a two-column grid of many charts scrolls rather
// than squeezing them flat.
constexpr int kChartHeight = 220;

// The "Sort by" list: its entries and the column and order each stands for.
struct SortEntry {
    const char *text;
    FrmProgress::Column column;
    Qt::SortOrder order;
};
// The index of an entry is its index in cboSort, and SortBy(0) makes "Date, newest first" the
// starting order. The header handler searches this table for a column and order pair, so a pair
// that is not listed (Questions, or Mode descending) leaves the list's text unchanged.
constexpr SortEntry kSortEntries[] = {
    {"Date, newest first", FrmProgress::Date, Qt::DescendingOrder},
    {"Date, oldest first", FrmProgress::Date, Qt::AscendingOrder},
    {"Score, highest first", FrmProgress::Score, Qt::DescendingOrder},
    {"Score, lowest first", FrmProgress::Score, Qt::AscendingOrder},
    {"Mode", FrmProgress::Mode, Qt::AscendingOrder},
    {"Result", FrmProgress::Result, Qt::AscendingOrder},
};

// Returns a read-only item that shows text and sorts by sortKey. The model takes ownership when
// the row is appended.
QStandardItem *cell(const QString &text, const QVariant &sortKey) {
    auto *item = new QStandardItem(text);
    item->setData(sortKey, kSortRole);
    item->setEditable(false);
    return item;
}

// Returns a right-aligned number cell. When shown is false, the text is empty and the sort value
// is -1, so a hidden score sorts below a real score of 0. For example, in ascending order an
// unscored attempt (-1) comes before a scored 0.
QStandardItem *numberCell(int value, bool shown = true) {
    QStandardItem *item = cell(shown ? QString::number(value) : QString(), shown ? value : -1);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Makes a plain-text, word-wrapped label whose text is shown literally and can be selected by
// mouse or keyboard.
QLabel *wrappedLabel(QWidget *parent, const QString &name, const QString &text) {
    auto *label = named(new QLabel(text, parent), name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    // A screen reader user reaches the text with Tab and can read it line by line.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::TabFocus);
    return label;
}

} // namespace

FrmProgress::FrmProgress(QWidget *owner, const QString &examPath, const QString &examName,
                         QList<Attempt> attempts)
    : QDialog(owner)
    , m_examPath(examPath)
    , m_attempts(std::move(attempts)) {
    setObjectName(QStringLiteral("FrmProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    setModal(true);
    setFont(platform::windowFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    if (owner)
        setWindowIcon(owner->windowIcon());
    HelpKeyFilter::install(this);

    auto *layout = new QVBoxLayout(this);
    lblExam = named(new QLabel(examName, this), QStringLiteral("lblExam"));
    lblExam->setTextFormat(Qt::PlainText);
    lblExam->setWordWrap(true);
    lblExam->setFont(platform::windowFont(QStringLiteral("MS Sans Serif"), 12, true));
    layout->addWidget(lblExam);

    // This one flag decides which of lblReadiness and lblEmpty is shown, whether the tabs are
    // visible, whether Export is enabled, the starting height and the first focus.
    // ComputeReadiness is only called when there is at least one attempt.
    const bool empty = m_attempts.isEmpty();
    lblReadiness = wrappedLabel(this, QStringLiteral("lblReadiness"),
                                empty ? QString() : ReadinessText(ComputeReadiness(m_attempts)));
    lblReadiness->setVisible(!empty);
    layout->addWidget(lblReadiness);

    lblEmpty = wrappedLabel(this, QStringLiteral("lblEmpty"), EmptyHistoryText());
    lblEmpty->setVisible(empty);
    layout->addWidget(lblEmpty);

    // The tab widget must exist before the build*Page calls below, because each page is created
    // with tabProgress as its parent.
    tabProgress = named(new QTabWidget(this), QStringLiteral("tabProgress"),
                        QStringLiteral("Progress views"));
    tabProgress->addTab(buildScoresPage(), QStringLiteral("&Scores"));
    tabProgress->addTab(buildSubcategoriesPage(), QStringLiteral("S&ubcategories"));
    tabProgress->addTab(buildAttemptsPage(), QStringLiteral("A&ttempts"));
    tabProgress->setVisible(!empty);
    layout->addWidget(tabProgress, 1);
    // With the tabs hidden, this stretch takes up the space, so the buttons stay at the bottom of
    // the window.
    if (empty)
        layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    cmdExport =
        named(new QPushButton(QStringLiteral("&Export"), this), QStringLiteral("cmdExport"));
    cmdExport->setEnabled(!empty);
    // Neither button becomes the dialog's default, so Enter pressed elsewhere does not start an
    // export or close the window.
    cmdExport->setAutoDefault(false);
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), this), QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    buttons->addWidget(cmdExport);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    connect(cmdExport, &QPushButton::clicked, this, &FrmProgress::Export);
    // Close rejects the dialog, which ends the exec() in ShowProgressWindow.
    connect(cmdClose, &QPushButton::clicked, this, &FrmProgress::reject);

    // The window is shorter when there is nothing to chart. Focus goes to Close in that case,
    // because the hidden tab widget cannot take it.
    resize(820, empty ? 260 : 640);
    (empty ? static_cast<QWidget *>(cmdClose) : static_cast<QWidget *>(tabProgress))->setFocus();
}

QWidget *FrmProgress::buildScoresPage() {
    auto *page = named(new QWidget(tabProgress), QStringLiteral("pageScores"));
    auto *layout = new QVBoxLayout(page);
    // The highest attempt number on the shared horizontal axis is the count of both score lists
    // together. For example, 3 simulated or skills points plus 2 adaptive points give an axis up
    // to 5. The subcategory page computes the same value, so all charts line up.
    const int last =
        int(ScorePoints(m_attempts, false).size() + ScorePoints(m_attempts, true).size());
    const QList<ScorePoint> exams = ScorePoints(m_attempts, false);
    const QList<ScorePoint> adaptive = ScorePoints(m_attempts, true);
    // Each chart is created only when it has points, which is why chartScores and chartAdaptive
    // can stay null.
    if (!exams.isEmpty()) {
        chartScores = named(ScoreChart(exams, last, false, page), QStringLiteral("chartScores"));
        layout->addWidget(chartScores, 1);
    }
    if (!adaptive.isEmpty()) {
        chartAdaptive =
            named(ScoreChart(adaptive, last, true, page), QStringLiteral("chartAdaptive"));
        layout->addWidget(chartAdaptive, 1);
    }
    // No attempt produced a score point, so the page explains why instead of showing an empty
    // chart.
    if (exams.isEmpty() && adaptive.isEmpty()) {
        layout->addWidget(wrappedLabel(page, QStringLiteral("lblNoScores"),
                                       QStringLiteral("No exam has been finished yet: study "
                                                      "sessions and flash cards are not scored. "
                                                      "They are listed under Attempts.")));
        layout->addStretch(1);
    }
    return page;
}

QWidget *FrmProgress::buildSubcategoriesPage() {
    auto *scroll = named(new QScrollArea(tabProgress), QStringLiteral("pageSubcategories"),
                         QStringLiteral("Subcategories"));
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget(scroll);
    auto *grid = new QGridLayout(inner);
    const QList<SubcategoryTrend> trends = SubcategoryTrends(m_attempts);
    // The same last number as on the scores page, so a trend point sits under the same attempt
    // number as its score.
    const int last =
        int(ScorePoints(m_attempts, false).size() + ScorePoints(m_attempts, true).size());
    for (qsizetype i = 0; i < trends.size(); ++i) {
        QChartView *chart = named(TrendChart(trends.at(i), last, inner),
                                  QStringLiteral("chartSubcategory(%1)").arg(i));
        chart->setMinimumHeight(kChartHeight);
        // Charts fill the grid two per row: trend i goes to row i / 2, column i % 2. For example,
        // the fifth trend (i = 4) lands at row 2, column 0. chartSubcategory keeps them in the
        // same order as their object names.
        grid->addWidget(chart, int(i / 2), int(i % 2));
        chartSubcategory << chart;
    }
    if (trends.isEmpty()) {
        grid->addWidget(wrappedLabel(inner, QStringLiteral("lblNoSubcategories"),
                                     QStringLiteral("The subcategories of an exam appear here "
                                                    "once an exam has been finished.")),
                        0, 0);
        // An empty stretching row below the label keeps the label at the top of the scroll area.
        grid->setRowStretch(1, 1);
    }
    scroll->setWidget(inner);
    return scroll;
}

QWidget *FrmProgress::buildAttemptsPage() {
    auto *page = named(new QWidget(tabProgress), QStringLiteral("pageAttempts"));
    auto *layout = new QVBoxLayout(page);
    auto *sortRow = new QHBoxLayout;
    lblSort = named(new QLabel(QStringLiteral("So&rt by:"), page), QStringLiteral("lblSort"));
    cboSort = named(new QComboBox(page), QStringLiteral("cboSort"));
    for (const SortEntry &entry : kSortEntries)
        cboSort->addItem(QString::fromLatin1(entry.text));
    // The label's mnemonic (Alt+R) moves focus to the list.
    lblSort->setBuddy(cboSort);
    sortRow->addWidget(lblSort);
    sortRow->addWidget(cboSort);
    sortRow->addStretch(1);
    layout->addLayout(sortRow);

    // The model is parented to the dialog. Its header labels must stay in the order of the Column
    // enum, because fillTable appends cells in that order and kSortEntries names columns by that
    // enum.
    attemptsModel = new QStandardItemModel(0, ColumnCount, this);
    attemptsModel->setHorizontalHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Mode"), QStringLiteral("Questions"),
         QStringLiteral("Right"), QStringLiteral("Score"), QStringLiteral("Passing score"),
         QStringLiteral("Result"), QStringLiteral("Time")});
    attemptsModel->setSortRole(kSortRole);
    fillTable();

    tblAttempts =
        named(new QTableView(page), QStringLiteral("tblAttempts"), QStringLiteral("Attempts"));
    tblAttempts->setModel(attemptsModel);
    tblAttempts->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblAttempts->setSelectionMode(QAbstractItemView::SingleSelection);
    tblAttempts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblAttempts->setAlternatingRowColors(true);
    // Tab leaves the table instead of moving from cell to cell, so keyboard users can reach the
    // other controls.
    tblAttempts->setTabKeyNavigation(false);
    tblAttempts->verticalHeader()->hide();
    tblAttempts->horizontalHeader()->setStretchLastSection(true);
    // Header clicks now sort by kSortRole and emit sortIndicatorChanged, which the handler below
    // mirrors into cboSort.
    tblAttempts->setSortingEnabled(true);
    layout->addWidget(tblAttempts, 1);

    // activated fires only on a user's choice, not on the setCurrentIndex calls in SortBy and the
    // handler, so the two connections do not call each other in a loop.
    connect(cboSort, &QComboBox::activated, this, &FrmProgress::SortBy);
    // A click on a column header shows in the list when the list has that order.
    connect(tblAttempts->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                // The pairs in kSortEntries are all different, so at most one entry matches. When
                // none matches, the list keeps its previous entry.
                for (int i = 0; i < int(std::size(kSortEntries)); ++i) {
                    if (kSortEntries[i].column == column && kSortEntries[i].order == order)
                        cboSort->setCurrentIndex(i);
                }
            });
    // This sets the starting order to date, newest first. The resulting sortIndicatorChanged
    // selects entry 0 again, which changes nothing.
    SortBy(0);
    // Widths are set after the rows are filled and sorted, so they fit the real contents.
    tblAttempts->resizeColumnsToContents();
    return page;
}

void FrmProgress::fillTable() {
    // One row per attempt in m_attempts order, with cells in Column order. The Date cell sorts by
    // milliseconds since the epoch, so 9 March sorts before 10 March even though its text may
    // compare later. Mode and Result sort by their own text.
    for (const Attempt &a : std::as_const(m_attempts)) {
        const bool scored = IsScoredMode(a.mode);
        const QDateTime local = a.when.toLocalTime();
        attemptsModel->appendRow(
            {cell(HistoryTimeText(a.when), local.toMSecsSinceEpoch()),
             cell(AttemptModeName(a.mode), AttemptModeName(a.mode)), numberCell(a.asked),
             numberCell(a.right), numberCell(a.score, scored), numberCell(a.passingScore, scored),
             cell(ResultText(a), ResultText(a)), cell(TimeText(a), scored ? a.secondsUsed : -1)});
    }
}

// An index outside the table, such as -1 from a list with no current entry, is ignored. Setting
// the list here keeps it in step when SortBy is called from code rather than from the list.
void FrmProgress::SortBy(int entry) {
    if (entry < 0 || entry >= int(std::size(kSortEntries)))
        return;
    cboSort->setCurrentIndex(entry);
    tblAttempts->sortByColumn(kSortEntries[entry].column, kSortEntries[entry].order);
}

void FrmProgress::Export() {
    // Export is public, so it checks for attempts itself even though the button is disabled when
    // there are none.
    if (m_attempts.isEmpty())
        return;
    platform::FileSaveRequest request;
    request.title = QStringLiteral("Export Progress");
    request.filter = QStringLiteral("CSV files (*.csv)|*.csv|All files (*.*)|*.*");
    request.initialDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the system has no documents folder or that folder does
    // not exist.
    if (request.initialDir.isEmpty() || !QDir(request.initialDir).exists())
        request.initialDir = QDir::homePath();
    // The suggested file name comes from the exam's key, so each exam gets its own default name.
    request.fileName = SuggestedCsvName(ExamFileKey(m_examPath));
    request.defaultSuffix = QStringLiteral("csv");
    const std::optional<QString> path = platform::fileDialog().getSaveFileName(request);
    // An empty optional means the user cancelled the save dialog, so nothing is written and
    // nothing is shown.
    if (!path)
        return;
    QString error;
    // On failure, the message shows the path with native separators and the writer's reason, and
    // the success message is skipped.
    if (!WriteAttemptsCsv(*path, m_attempts, &error)) {
        platform::msgBox(QStringLiteral("The attempts could not be written to \"%1\": %2.")
                             .arg(QDir::toNativeSeparators(*path), error),
                         platform::MsgIcon::Critical, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
        return;
    }
    platform::msgBox(QStringLiteral("The attempts have been written to \"%1\".")
                         .arg(QDir::toNativeSeparators(*path)),
                     platform::MsgIcon::Information, platform::MsgButtons::OK,
                     basGlobals::AppTitle);
}
