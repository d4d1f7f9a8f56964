/*
 * Runs the graph window in one of two modes, chosen when its load timer first fires. History mode
 * reads each subcategory's questions and counters through its own database connection;
 * exam-results mode draws rows parsed from the hand-over text in basGlobals::WindowMessage. Rows
 * of caption, bar and "no activity" label are created as needed inside a tall inner widget that
 * the scroll bar moves within a fixed viewport. Bars fill in timed steps while events keep
 * running, so after each pause or event pass the code checks whether the window was closed or
 * deleted and stops if it was. Only one history window is kept at a time; the results window is
 * modal and lives on the caller's stack.
 */
#include "results/windows/FrmScore.h"

#include "documents/windows/HelpKey.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/BusyCursor.h"
#include "platform/windows/Controls.h"
#include "platform/windows/KeyPreview.h"
#include "results/HistoryGraphs.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamDatabase.h"
#include "storage/windows/WindowPlacementUi.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using platform::pixelsToTwips;
using platform::twipsToPixels;

using platform::twips;

namespace {

const QString kPlacement = QStringLiteral("frmScore");
const QString kNoActivity = QStringLiteral("< no activity >");
const QString kHint = QStringLiteral(" Hold the mouse over the graph to view detail results") +
                      QLatin1Char('\n') + QStringLiteral("  (or press F2 to cycle through graphs)");
constexpr int kBaseHeight = 4605;
// The layout's offsets measure from the bottom of the whole window, title bar and borders
// included; the client area is this much shorter (as in the review map, which shares the
// placement record).
constexpr int kFrameTwips = 450;
// Row k's top is kFirstRowTop + k × kRowStep, so row 3 sits at 120 + 1080 = 1200 twips.
constexpr int kRowStep = 360;
constexpr int kFirstRowTop = 120;
constexpr int kCaptionLeft = 0;
constexpr int kCaptionWidth = 5055;
constexpr int kCaptionHeight = 210;
constexpr int kBarLeft = 5160;
constexpr int kBarWidth = 2640;
constexpr int kBarHeight = 255;
// A bar advances in steps of 13 percent with a 30 ms pause at each step: a bar of 80% pauses at 0,
// 13, 26, 39, 52, 65 and 78, seven pauses, before it is set to 80.
constexpr int kStepMs = 30;
constexpr int kStepPercent = 13;

// Points at the open history window; QPointer becomes null once that window is deleted on close.
QPointer<FrmScore> g_history;

// The decoration beside the message: three rising bars on a base line.
QPixmap chartPicture(const QSize &size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = size.width();
    const int h = size.height();
    const QColor colours[] = {QColor(0x00, 0x00, 0x80), QColor(0x00, 0x80, 0x80),
                              QColor(0x00, 0x80, 0x00)};
    const int barWidth = std::max(2, w / 5);
    for (int i = 0; i < 3; ++i) {
        const int barHeight = (h - 4) * (i + 1) / 3;
        painter.fillRect(QRect(2 + i * (barWidth + 2), h - 2 - barHeight, barWidth, barHeight),
                         colours[i]);
    }
    painter.setPen(Qt::black);
    painter.drawLine(0, h - 2, w - 1, h - 2);
    return picture;
}

} // namespace

FrmScore::FrmScore(QWidget *owner, const QListWidget *groups)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_groups(groups) {
    setObjectName(QStringLiteral("FrmScore"));
    setWindowTitle(QStringLiteral("Historical Analysis"));
    setFont(platform::windowFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    platform::setBackgroundColour(this, QColor(0xC0, 0xC0, 0xC0));
    setAutoFillBackground(true);
    if (owner)
        setWindowIcon(owner->windowIcon());
    buildControls();

    // The client height is the base window height less the frame allowance, since the layout's
    // offsets count the whole window.
    resize(573, twipsToPixels(kBaseHeight - kFrameTwips));
    EH_WndPosSet(this, kPlacement);
    ApplyFixedWidthLimits(this);

    lblMsg->setText(kHint);
    for (int k = 0; k < 2; ++k) {
        LblGraph.at(k)->clear();
        // Each "no activity" label covers its row's bar exactly, so exactly one of the two is
        // visible.
        lblInfo.at(k)->move(pbMain.at(k)->pos());
    }
    // F2 cycling starts at the first row.
    m_f2Row = 0;
    HelpKeyFilter::install(this);
    // Every F2 event goes to onKey, which claims both press and release but acts only on the
    // release.
    m_keys = new platform::KeyPreview(this, [this](QKeyEvent *event) { return onKey(event); });
    arrange();
    // Loading starts from a 10 ms single-shot timer, so the window is shown before the long fill
    // begins.
    tmrLoad->start();
}

FrmScore::~FrmScore() = default;

void FrmScore::buildControls() {
    picSmall = platform::named(new QWidget(this), QStringLiteral("picSmall"));
    picSmall->setGeometry(twips(120, 120, 8000, 3615));
    // picSmall is the fixed viewport and picHuge the tall content inside it; scrolling moves
    // picHuge, never picSmall.
    picHuge = platform::named(new QWidget(picSmall), QStringLiteral("picHuge"));
    picHuge->setGeometry(twips(0, 0, 7815, 10920));
    for (int k = 0; k < 2; ++k)
        addRowControls(k, kFirstRowTop + kRowStep * k, kFirstRowTop + kRowStep * k);

    VScroll = platform::named(new QScrollBar(Qt::Vertical, this), QStringLiteral("VScroll"),
                              QStringLiteral("Scroll graphs"));
    // The keyboard scrolls through the graphs too.
    VScroll->setFocusPolicy(Qt::TabFocus);
    // The value is a percentage of the hidden height, not pixels; applyScroll converts it.
    VScroll->setRange(0, 100);
    VScroll->setSingleStep(5);
    VScroll->setPageStep(20);
    VScroll->setGeometry(twips(8160, 120, 255, 3615));
    VScroll->hide();
    connect(VScroll, &QScrollBar::valueChanged, this, &FrmScore::applyScroll);

    lblMsg = platform::named(new QLabel(this), QStringLiteral("lblMsg"));
    lblMsg->setGeometry(twips(2160, 3840, 5895, 615));
    lblMsg->setFrameShape(QFrame::Box);
    lblMsg->setWordWrap(true);
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMsg->setFont(platform::windowFont(QStringLiteral("Arial"), 9.75, true));

    picInfo = platform::named(new QLabel(this), QStringLiteral("picInfo"), QStringLiteral("Chart"));
    picInfo->setGeometry(twips(1560, 3840, 525, 495));
    picInfo->setPixmap(chartPicture(picInfo->size()));

    CmdExit = new QPushButton(QStringLiteral("&Exit Analysis"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    CmdExit->setGeometry(twips(120, 4080, 1335, 375));
    CmdExit->setAutoDefault(true);
    CmdExit->setDefault(true);
    connect(CmdExit, &QPushButton::clicked, this, &FrmScore::reject);

    LBGroup = platform::named(new QListWidget(this), QStringLiteral("LBGroup"),
                              QStringLiteral("Subcategories"));
    // A hidden copy of the subcategory list, so the load does not depend on the main window's list
    // while it runs.
    LBGroup->hide();

    tmrLoad = new QTimer(this);
    tmrLoad->setObjectName(QStringLiteral("tmrLoad"));
    tmrLoad->setInterval(10);
    tmrLoad->setSingleShot(true);
    connect(tmrLoad, &QTimer::timeout, this, &FrmScore::LoadTimerAction);
}

void FrmScore::addRowControls(int k, int captionTop, int barTop) {
    auto *caption = new QLabel(picHuge);
    caption->setObjectName(QStringLiteral("LblGraph(%1)").arg(k));
    caption->setGeometry(twips(kCaptionLeft, captionTop, kCaptionWidth, kCaptionHeight));
    caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    caption->setWordWrap(true);
    // Qt labels show an ampersand as it is: the name goes in unchanged.
    caption->setTextFormat(Qt::PlainText);
    caption->setAttribute(Qt::WA_TranslucentBackground);
    auto *bar = new QProgressBar(picHuge);
    bar->setObjectName(QStringLiteral("pbMain(%1)").arg(k));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setGeometry(twips(kBarLeft, barTop, kBarWidth, kBarHeight));
    // A bar shows once its row is drawn.
    bar->hide();
    auto *info = new QLabel(kNoActivity, picHuge);
    info->setObjectName(QStringLiteral("lblInfo(%1)").arg(k));
    info->setGeometry(bar->geometry());
    info->hide();
    // These lists run in parallel by row index and each gets one entry per row. m_right and
    // m_second hold the two figures behind a row's tip: right and asked in history mode, right and
    // wrong in results mode.
    LblGraph << caption;
    pbMain << bar;
    lblInfo << info;
    m_right << 0;
    m_second << 0;
    // Until its row is drawn a bar is known by its place; then by its caption.
    bar->setAccessibleName(QStringLiteral("Row %1").arg(k + 1));
}

void FrmScore::GetGroups() {
    LBGroup->clear();
    if (!m_groups)
        return;
    for (int i = 0; i < m_groups->count(); ++i) {
        const QListWidgetItem *source = m_groups->item(i);
        auto *copy = new QListWidgetItem(source->text());
        // The user-role data is copied along with the text; LoadHistoryGraphs uses it as the
        // group's id.
        copy->setData(Qt::UserRole, source->data(Qt::UserRole));
        LBGroup->addItem(copy);
    }
}

void FrmScore::LoadTimerAction() {
    tmrLoad->stop();
    // Once the mode is set, any later timeout does nothing, so the load runs once.
    if (m_graphMode != 0)
        return;
    // The load can close and delete the window midway; self tells whether members may still be
    // touched afterwards.
    QPointer<FrmScore> self(this);
    // A recognised results hand-over selects results mode; ShowHistoricalAnalysis clears the
    // global first, so the history window always falls to history mode.
    if (IsExamResultsHandOver(basGlobals::WindowMessage)) {
        m_graphMode = int(GraphMode::ExamResults);
        setWindowTitle(QStringLiteral("Detailed Exam Results"));
        m_handOver = basGlobals::WindowMessage;
        LoadResultGraphs();
    } else {
        m_graphMode = int(GraphMode::History);
        LoadHistoryGraphs();
    }
    if (self)
        m_drawn = true;
}

bool FrmScore::letEventsRun() {
    QPointer<FrmScore> self(this);
    QCoreApplication::processEvents();
    // self is checked first, so m_closed is never read on a deleted window; on false the caller
    // must return without touching members.
    return self && !m_closed;
}

bool FrmScore::pauseStep() {
    QPointer<FrmScore> self(this);
    platform::clock().pause(kStepMs);
    return self && !m_closed;
}

bool FrmScore::EnsureGraphRow(int k) {
    // Every missing row up to k is built in one pass, then there is one pause and one event pass
    // for the whole batch.
    if (k > highestRow()) {
        while (highestRow() < k) {
            const int row = highestRow() + 1;
            const int top = kFirstRowTop + kRowStep * row;
            addRowControls(row, top, top);
            // The content ends 200 twips under the newest caption: for row 2, 120 + 720 + 210 +
            // 200 = 1250 twips.
            m_contentHeight = top + kCaptionHeight + 200;
        }
        // The inner widget gets 500 twips more than the content, so the last row is never flush
        // with the bottom when scrolled.
        picHuge->resize(picHuge->width(), twipsToPixels(m_contentHeight + 500));
        if (!pauseStep() || !letEventsRun())
            return false;
    }
    LblGraph.at(k)->show();
    updateScrollBar();
    return true;
}

void FrmScore::LoadHistoryGraphs() {
    GetGroups();
    // A connection of its own: the main window may open another exam while the bars fill.
    ExamDatabase db;
    DbError openError;
    db.open(basGlobals::ExamInfo.ExamInfoDbPath, ExamOpenMode::ReadOnly, &openError);
    for (int k = 0; k < LBGroup->count(); ++k) {
        const QListWidgetItem *entry = LBGroup->item(k);
        QList<qint32> questions;
        // An open failure is copied into each row's error, so the first row reports it and the
        // load stops there.
        DbError error = openError;
        if (!error.isSet())
            ReadGroupQuestions(db, entry->data(Qt::UserRole).toInt(), &questions, &error);
        if (error.isSet()) {
            for (const QString &message : HistoryReadFailureMessages(error))
                platform::msgBox(message, platform::MsgIcon::Critical, platform::MsgButtons::OK,
                                 basGlobals::AppTitle);
            // After a read failure no further rows are drawn, and rows already shown keep their
            // bars.
            return;
        }
        // Overwritten for each row in turn, so after a full load it holds the last subcategory's
        // questions.
        basGlobals::QArray = questions;
        if (!EnsureGraphRow(k) || !DrawHistoryGraph(k, db, questions))
            return;
        // The caption is set only after the bar has filled, with a trailing space that keeps it
        // off the bar.
        LblGraph.at(k)->setText(entry->text() + QLatin1Char(' '));
        LblGraph.at(k)->repaint();
        UpdateDetails(k);
    }
}

bool FrmScore::DrawHistoryGraph(int k, const ExamDatabase &db, const QList<qint32> &questions) {
    HistoryFigures figures;
    // A row whose counters cannot be read keeps what it had.
    if (!SumHistoryCounters(db, questions, &figures))
        return true;
    // The counts are kept for the tooltip and the F2 text before the bar decides between a bar and
    // "no activity".
    m_right[k] = figures.right;
    m_second[k] = figures.asked;
    const GraphBar bar = HistoryBar(figures.right, figures.asked);
    if (bar.noActivity) {
        showNoActivity(k);
        return true;
    }
    lblInfo.at(k)->hide();
    pbMain.at(k)->show();
    return fillBar(k, bar.percent);
}

bool FrmScore::fillBar(int k, int percent) {
    QProgressBar *bar = pbMain.at(k);
    // Events are processed at every percent, but the bar moves and pauses only every kStepPercent;
    // the final setValue makes the last value exact whether or not it fell on a step.
    for (int j = 0; j <= percent; ++j) {
        if (j % kStepPercent == 0) {
            bar->setValue(j);
            if (!pauseStep())
                return false;
        }
        if (!letEventsRun())
            return false;
    }
    bar->setValue(percent);
    return true;
}

void FrmScore::showNoActivity(int k) {
    pbMain.at(k)->hide();
    lblInfo.at(k)->setText(kNoActivity);
    lblInfo.at(k)->show();
}

void FrmScore::LoadResultGraphs() {
    platform::BusyCursor busy;
    // Rows come from the copied hand-over, not from the global, which a later window may change.
    const QList<ResultGraphRow> rows = ResultGraphRows(m_handOver);
    for (int k = 0; k < rows.size(); ++k) {
        if (!EnsureGraphRow(k))
            return;
        const ResultGraphRow &row = rows.at(k);
        LblGraph.at(k)->setText(row.caption);
        m_right[k] = row.right;
        m_second[k] = row.wrong;
        if (!DrawResultGraph(k))
            return;
        LblGraph.at(k)->repaint();
        UpdateDetails(k);
    }
}

bool FrmScore::DrawResultGraph(int k) {
    const GraphBar bar = ResultBar(m_right.at(k), m_second.at(k));
    if (bar.noActivity) {
        showNoActivity(k);
        return true;
    }
    lblInfo.at(k)->hide();
    // An error text from ResultBar replaces the bar; the row keeps its caption, with the bar and
    // label both hidden.
    if (!bar.error.isEmpty()) {
        QPointer<FrmScore> self(this);
        platform::msgBox(bar.error + QLatin1Char('\n') +
                             QStringLiteral("creating graphs for simulation exam"),
                         platform::MsgIcon::None, platform::MsgButtons::OK, basGlobals::AppTitle);
        // After the modal box the load continues only if the window is still there and open.
        return self && !m_closed;
    }
    // The bar steps up while still hidden and shows once full.
    if (!fillBar(k, bar.percent))
        return false;
    pbMain.at(k)->show();
    return true;
}

void FrmScore::UpdateDetails(int k) {
    // The tip's wording depends on the mode, since the second figure is asked in history mode and
    // wrong in results mode.
    const QString tip = GraphToolTip(m_graphMode, m_right.at(k), m_second.at(k));
    pbMain.at(k)->setToolTip(tip);
    LblGraph.at(k)->setToolTip(tip);
    // A screen reader hears the bar by its caption, with the figures the tip shows.
    platform::setSpokenName(pbMain.at(k), LblGraph.at(k)->text().trimmed());
    platform::setSpokenDescription(pbMain.at(k), tip);
    platform::setSpokenDescription(lblInfo.at(k), tip);
}

void FrmScore::updateScrollBar() {
    // m_contentHeight is in twips, so the viewport's pixel height is converted before the two are
    // compared.
    if (m_contentHeight > pixelsToTwips(picSmall->height())) {
        VScroll->show();
        const bool moved = VScroll->value() != 0;
        VScroll->setValue(0);
        // setValue(0) emits valueChanged only when the value really changes, so at 0 already the
        // scroll is applied by hand.
        if (!moved)
            applyScroll();
    } else {
        VScroll->hide();
        picHuge->move(0, 0);
    }
}

void FrmScore::applyScroll() {
    const int range = picHuge->height() - picSmall->height();
    // Value 0 to 100 maps onto the hidden height: with content 700 px tall in a 240 px viewport,
    // value 50 moves the content up 0.5 × 460 = 230 px.
    picHuge->move(0, -int(VScroll->value() * 0.01 * range));
}

void FrmScore::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    arrange();
}

void FrmScore::arrange() {
    if (!picHuge)
        return;
    // The frame allowance is added back so the offsets below measure from the whole window's
    // bottom.
    const int height = pixelsToTwips(this->height()) + kFrameTwips;
    // At 3000 twips or less the controls keep their places, so a very short window cannot push
    // them above the top.
    if (height > 3000) {
        // For a height of 4605 twips, Exit goes to 3655 and the viewport and scroll bar become
        // 3165 twips tall.
        CmdExit->move(CmdExit->x(), twipsToPixels(height - 950));
        lblMsg->move(lblMsg->x(), CmdExit->y() - twipsToPixels(240));
        picInfo->move(picInfo->x(), lblMsg->y());
        picSmall->resize(picSmall->width(), twipsToPixels(height - 1440));
        VScroll->resize(VScroll->width(), twipsToPixels(height - 1440));
        applyScroll();
    }
    updateScrollBar();
}

bool FrmScore::onKey(QKeyEvent *event) {
    if (event->key() != Qt::Key_F2)
        return false;
    if (event->type() == QEvent::KeyRelease) {
        // The row index is clamped in case there are fewer rows than when the index was last moved
        // on; after the last row it wraps back to the first.
        const int k = std::min(m_f2Row, highestRow());
        lblMsg->setText(LblGraph.at(k)->text() + QLatin1Char('\n') + QLatin1Char(' ') +
                        LblGraph.at(k)->toolTip());
        m_f2Row = k + 1 > highestRow() ? 0 : k + 1;
    }
    return true;
}

void FrmScore::done(int result) {
    // Set first so a fill loop that is running stops at its next check and does not touch the
    // closing window.
    m_closed = true;
    tmrLoad->stop();
    SaveWindowPlacement(this, kPlacement);
    // The size limit belongs to the open window only.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QDialog::done(result);
}

FrmScore *ShowHistoricalAnalysis(QWidget *owner, const QListWidget *groups) {
    // Clearing the hand-over makes a new window's load timer choose history mode.
    basGlobals::WindowMessage.clear();
    // A history window that is already visible is brought forward rather than opened a second
    // time.
    if (g_history && !g_history->isHidden()) {
        g_history->raise();
        g_history->activateWindow();
        return g_history;
    }
    auto *window = new FrmScore(owner, groups);
    // Deleted on close, at which point g_history turns null and the next call builds a fresh
    // window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    g_history = window;
    window->show();
    return window;
}

void ShowDetailedResults(QWidget *owner, const QString &simTestResults) {
    // The results travel through the global; the window copies them when its load timer fires.
    basGlobals::WindowMessage = simTestResults;
    // No group list here: results mode reads only the hand-over.
    FrmScore window(owner, nullptr);
    window.setModal(true);
    window.exec();
}
