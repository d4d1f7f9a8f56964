/*
 * Shows the review map as a modal dialog: a grid of number labels inside a clipping view, a scroll
 * bar, a legend and, in review, an Incorrect Only filter. Init reads reviewMode, and buildGrid
 * reads iNumQuestions and questionStatus, so all three must be set before Init runs. buildGrid
 * lays the grid out through BuildMapGrid, reusing and growing the lblNum labels, and the scroll
 * bar then shifts the taller picHuge inside picSmall. A chosen number ends the dialog with accept
 * and stays in m_chosen. Close clears m_chosen, while Unload and the close box save the filter and
 * placement before deleting the window.
 */
#include "runner/windows/FrmMap.h"

#include "documents/windows/HelpKey.h"
#include "platform/Twips.h"
#include "platform/windows/BusyCursor.h"
#include "platform/windows/Controls.h"
#include "runner/ReviewMap.h"
#include "runner/windows/ClickLabel.h"
#include "storage/SettingsStore.h"
#include "storage/windows/WindowPlacementUi.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using platform::pixelsToTwips;
using platform::twipsToPixels;

using platform::twips;

namespace {

// The settings name under which the map's window placement is saved and restored.
const QString kPlacement = QStringLiteral("frmScore");
const QString kIncorrectOnlyKey = QStringLiteral("SHOWINCORRECTONLY");
// The height the map opens with when no place is stored for it.
constexpr int kBaseHeight = 4605;
// The layout's offsets measure from the bottom of the whole window, title bar and borders
// included; the client area is this much shorter.
constexpr int kFrameTwips = 450;

QLabel *legendLine(QWidget *parent, const QString &text, const QRect &geometry) {
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

} // namespace

FrmMap::FrmMap(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmMap"));
    setWindowTitle(QStringLiteral("Review"));
    setModal(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    platform::setBackgroundColour(this, QColor(0xC0, 0xC0, 0xC0));
    setAutoFillBackground(true);
    if (owner)
        setWindowIcon(owner->windowIcon());

    picSmall = platform::named(new QWidget(this), QStringLiteral("picSmall"));
    picSmall->setGeometry(twips(120, 120, 7920, 3165));
    // picHuge starts the size of picSmall; buildGrid later sets its height to the canvas height,
    // and picSmall clips it.
    picHuge = platform::named(new QWidget(picSmall), QStringLiteral("picHuge"));
    picHuge->setGeometry(0, 0, picSmall->width(), picSmall->height());
    VScroll = platform::named(new QScrollBar(Qt::Vertical, this), QStringLiteral("VScroll"),
                              QStringLiteral("Scroll map"));
    VScroll->setFocusPolicy(Qt::TabFocus);
    // The scroll bar works in percent of the hidden height, not in pixels: applyScroll maps 0 to
    // 100 onto the distance picHuge can move.
    VScroll->setRange(0, 100);
    VScroll->setSingleStep(5);
    VScroll->setPageStep(20);
    VScroll->setGeometry(twips(8100, 120, 255, 3165));
    VScroll->hide();
    connect(VScroll, &QScrollBar::valueChanged, this, &FrmMap::applyScroll);

    chkIncorrectOnly = new QCheckBox(QStringLiteral("&Incorrect Only"), this);
    chkIncorrectOnly->setObjectName(QStringLiteral("chkIncorrectOnly"));
    chkIncorrectOnly->setGeometry(twips(1440, 0, 1560, 255));
    // Init blocks signals while it sets the box and then builds on its own, so this rebuild runs
    // only on the user's toggles.
    connect(chkIncorrectOnly, &QCheckBox::toggled, this, [this] {
        platform::BusyCursor busy;
        buildGrid();
    });

    fra = new QGroupBox(QStringLiteral("Legend"), this);
    fra->setObjectName(QStringLiteral("fra"));
    fra->setGeometry(twips(3120, 0, 5235, 740));
    legendLine(fra, QStringLiteral("M - Marked Questions"), twips(120, 210, 2640, 225));
    lblLegendRight = legendLine(fra, QStringLiteral("R  - Right"), twips(2880, 210, 2235, 225));
    legendLine(fra, QStringLiteral("I  - Incomplete Questions"), twips(120, 450, 2640, 225));
    lblLegendWrong = legendLine(fra, QStringLiteral("W - Wrong"), twips(2880, 450, 2235, 225));

    CmdOK = new QPushButton(QStringLiteral("Close"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setGeometry(twips(120, 0, 1215, 375));
    // Goes through the overridden reject, which clears the choice and, in review, stores the
    // filter.
    connect(CmdOK, &QPushButton::clicked, this, &FrmMap::reject);

    // The first label exists from the start, empty.
    numberLabel(0)->hide();

    // The width is fixed at 573 pixels; the height is the base height less the frame, before
    // EH_WndPosSet applies any stored placement.
    resize(573, twipsToPixels(kBaseHeight - kFrameTwips));
    EH_WndPosSet(this, kPlacement);
    ApplyFixedWidthLimits(this);
    HelpKeyFilter::install(this);
    // Places the bottom controls for the height now in force; since picHuge already exists, it
    // also sets up the scroll bar.
    arrange();
}

void FrmMap::Init() {
    // Only ever ticks: a map shown again keeps what the user last chose.
    chkIncorrectOnly->blockSignals(true);
    // Signals stay blocked around this, so ticking the box does not start a build of its own
    // before the one below.
    if (reviewMode && GetSetting(kIncorrectOnlyKey) == QStringLiteral("Y"))
        chkIncorrectOnly->setChecked(true);
    chkIncorrectOnly->blockSignals(false);
    chkIncorrectOnly->setVisible(reviewMode);
    lblLegendRight->setVisible(reviewMode);
    lblLegendWrong->setVisible(reviewMode);
    // Cleared so that a map shown again does not report the choice of its previous showing.
    m_chosen.reset();
    platform::BusyCursor busy;
    buildGrid();
    // The map opens with the keyboard on its first number.
    if (!lblNum.isEmpty() && !lblNum.first()->isHidden())
        lblNum.first()->setFocus();
}

ClickLabel *FrmMap::numberLabel(int index) {
    // Labels are made on demand and kept; an index past the current count creates every missing
    // label up to it, each named lblNum(n) after its position.
    while (lblNum.size() <= index) {
        auto *label = new ClickLabel(picHuge);
        label->setObjectName(QStringLiteral("lblNum(%1)").arg(lblNum.size()));
        label->setFrameShape(QFrame::Box);
        label->setTextFormat(Qt::PlainText);
        label->setCursor(Qt::PointingHandCursor);
        // Starts at the first cell's place with the grid's label size; buildGrid moves it.
        label->setGeometry(twips(240, 120, kMapLabelWidth, kMapLabelHeight));
        // The lambda captures the label itself, so the handler reads its current caption, which
        // each rebuild rewrites.
        connect(label, &ClickLabel::clicked, this, [this, label] { onNumberClicked(label); });
        // Tab goes from number to number, Space or Enter chooses one, as a click does.
        platform::makeKeyboardClickable(label, [this, label] { onNumberClicked(label); });
        // The dialog's eventFilter watches each label for focus so that it can scroll the label
        // into view.
        label->installEventFilter(this);
        lblNum.append(label);
    }
    return lblNum.at(index);
}

void FrmMap::buildGrid() {
    // A negative iNumQuestions counts as none; mid also copes with a count past the list's end and
    // returns only the statuses there are.
    const QList<int> statuses = questionStatus.mid(0, std::max(iNumQuestions, 0));
    const MapGrid grid =
        BuildMapGrid(statuses, reviewMode, reviewMode && chkIncorrectOnly->isChecked());
    for (qsizetype i = 0; i < grid.cells.size(); ++i) {
        const MapCell &cell = grid.cells.at(i);
        ClickLabel *label = numberLabel(int(i));
        label->setText(cell.caption);
        label->setAccessibleDescription(
            MapCellDescription(cell.question, statuses.value(cell.question - 1), reviewMode));
        // Cell positions are twips on the canvas, converted to pixels within picHuge.
        label->move(twipsToPixels(cell.left), twipsToPixels(cell.top));
        label->show();
    }
    // Surplus labels left from an earlier, longer grid are hidden, not deleted, so a later rebuild
    // can reuse them.
    for (qsizetype i = grid.cells.size(); i < lblNum.size(); ++i)
        lblNum.at(i)->hide();
    // The keyboard reads the map as the eye does: the numbers, the scroll bar, then the filter
    // and Close.
    for (qsizetype i = 1; i < lblNum.size(); ++i)
        setTabOrder(lblNum.at(i - 1), lblNum.at(i));
    // lblNum is never empty here, because the constructor creates label 0.
    setTabOrder(lblNum.last(), VScroll);
    setTabOrder(VScroll, chkIncorrectOnly);
    setTabOrder(chkIncorrectOnly, CmdOK);
    m_canvasHeight = grid.canvasHeight;
    // The canvas height sets picHuge's height; its width follows picSmall, so only vertical
    // scrolling is needed.
    picHuge->resize(picSmall->width(), twipsToPixels(m_canvasHeight));
    updateScrollBar();
    // Read out with the window's title when the map opens.
    setAccessibleDescription(MapSummary(statuses, reviewMode));
}

void FrmMap::onNumberClicked(const ClickLabel *label) {
    // The number comes from the caption text; a label with empty or non-numeric text yields 0 and
    // is ignored.
    const int number = MapCaptionNumber(label->text());
    if (number < 1)
        return;
    // Set before accept, which ends the modal run.
    m_chosen = number;
    accept();
}

void FrmMap::reject() {
    m_chosen.reset();
    // Outside review the box is hidden and its stored setting stays as it was.
    if (reviewMode)
        storeIncorrectOnly();
    QDialog::reject();
}

void FrmMap::storeIncorrectOnly() {
    PutSetting(kIncorrectOnlyKey,
               chkIncorrectOnly->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
}

void FrmMap::keepState() {
    // Init hides the box outside review, so only a review map writes the filter setting.
    if (!chkIncorrectOnly->isHidden())
        storeIncorrectOnly();
    SaveWindowPlacement(this, kPlacement);
}

void FrmMap::Unload() {
    keepState();
    // Hidden at once; deleteLater waits for the event loop before it destroys the window.
    hide();
    deleteLater();
}

// The close box ends the map for good, unlike Close and a click, which only hide it.
void FrmMap::closeEvent(QCloseEvent *event) {
    keepState();
    QDialog::closeEvent(event);
    // A close that QDialog::closeEvent refuses leaves the window alive.
    if (event->isAccepted())
        deleteLater();
}

void FrmMap::updateScrollBar() {
    if (picHuge->height() > picSmall->height()) {
        VScroll->show();
        // Any change in height sends the view back to the top. applyScroll is called directly
        // because setValue emits nothing when the value is already 0.
        VScroll->setValue(0);
        applyScroll(0);
    } else {
        VScroll->hide();
        // With no overflow, picHuge goes back to the top, undoing any earlier scroll.
        picHuge->move(0, 0);
    }
}

bool FrmMap::eventFilter(QObject *watched, QEvent *event) {
    // A number reached with the keyboard is scrolled into view.
    auto *label = qobject_cast<ClickLabel *>(watched);
    if (event->type() == QEvent::FocusIn && label && lblNum.contains(label) &&
        VScroll->isVisible()) {
        // range is how far picHuge can move; shownTop is the canvas offset now visible at
        // picSmall's top.
        const int range = picHuge->height() - picSmall->height();
        const int shownTop = -picHuge->y();
        const int margin = twipsToPixels(120);
        int top = shownTop;
        // Brings the label and a 120-twip margin fully into view with the smallest move, up or
        // down.
        if (label->y() - margin < shownTop)
            top = label->y() - margin;
        else if (label->y() + label->height() + margin > shownTop + picSmall->height())
            top = label->y() + label->height() + margin - picSmall->height();
        if (top != shownTop && range > 0) {
            // Example: with a range of 400 pixels and top 150, value is 37.5. It rounds up to 38
            // when scrolling down, so applyScroll moves 152 pixels and the margin stays in view,
            // and down to 37 when scrolling up.
            const double value = top * 100.0 / range;
            VScroll->setValue(
                std::clamp(int(top < shownTop ? std::floor(value) : std::ceil(value)), 0, 100));
        }
    }
    // The event passes on unchanged, so the label still takes focus.
    return QDialog::eventFilter(watched, event);
}

void FrmMap::applyScroll(int value) {
    const int range = picHuge->height() - picSmall->height();
    // Example: value 50 with a range of 400 moves picHuge up by 200 pixels; a negative range
    // counts as 0.
    picHuge->move(0, -int(value / 100.0 * std::max(range, 0)));
}

void FrmMap::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    arrange();
}

void FrmMap::arrange() {
    // Converted back to whole-window twips, so that the layout offsets measure from the same
    // bottom edge as kFrameTwips describes.
    const int height = pixelsToTwips(this->height()) + kFrameTwips;
    // At 3000 twips or less, the controls keep their last positions and sizes.
    if (height > 3000) {
        CmdOK->move(CmdOK->x(), twipsToPixels(height - 950));
        fra->move(fra->x(), twipsToPixels(height - 1250));
        chkIncorrectOnly->move(chkIncorrectOnly->x(), twipsToPixels(height - 750));
        picSmall->resize(picSmall->width(), twipsToPixels(height - 1440));
        VScroll->resize(VScroll->width(), twipsToPixels(height - 1440));
    }
    // Skipped while picHuge is not yet set.
    if (picHuge)
        updateScrollBar();
}
