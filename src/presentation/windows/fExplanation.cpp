/*
 * Shows a modal explanation: links and texts on labels and pictures stacked on a surface (picHuge)
 * that scrolls vertically inside a viewport (picSmall). The constructor builds the fixed controls,
 * places the window at its saved position and parses the explanation from
 * basGlobals::DialogMessage. The layout is left to a single-shot timer. Layout loads the pictures
 * and widens the window, then fills labels and pictures in display order into m_order. restack
 * computes their tops and the content bottom, and the window is then fitted to the screen. Arrange
 * reflows the controls on every resize but is skipped while Layout runs. Labels, pictures and the
 * per-label link tags in m_tags are created on demand and grow together.
 */
#include "presentation/windows/fExplanation.h"

#include "documents/Launcher.h"
#include "documents/windows/HelpKey.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/BusyCursor.h"
#include "platform/windows/Controls.h"
#include "platform/windows/FxImage.h"
#include "platform/windows/KeyPreview.h"
#include "platform/windows/WindowFrame.h"
#include "presentation/ExplanationGeometry.h"
#include "presentation/LabelCaption.h"
#include "presentation/QuestionFont.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

using platform::pixelsToTwips;
using platform::twipsToPixels;
namespace D = ExplanationLayout;

namespace {

// Classic error numbers of a picture that cannot be loaded.
constexpr int kFileNotFound = 53;
// Shown in the message when a picture fails to load: the first when the file is absent, this one
// when it exists but cannot be read.
constexpr int kInvalidPicture = 481;

int twips(int pixels) {
    return pixelsToTwips(pixels);
}

int px(int twips) {
    return twipsToPixels(twips);
}

} // namespace

fExplanation::fExplanation(QWidget *owner, const QString &currentWebLinks)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_webLinks(currentWebLinks) {
    setObjectName(QStringLiteral("fExplanation"));
    setModal(true);
    // The layout starts from the base size and then follows the content.
    resize(px(D::Width), px(D::Height));

    // picHuge is a child of picSmall, so scrolling is done by moving picHuge to a negative y
    // inside the viewport.
    picSmall = platform::named(new QWidget(this), QStringLiteral("picSmall"));
    picSmall->setGeometry(px(D::ViewportLeft), px(D::ViewportTop), px(D::ViewportWidth),
                          px(D::ViewportHeight));
    picHuge = platform::named(new QWidget(picSmall), QStringLiteral("picHuge"));
    picHuge->setGeometry(0, 0, px(D::SurfaceWidth), px(D::ViewportHeight));
    // Mouse tracking makes mouse moves arrive without a pressed button, so the filter can show a
    // link's target when the pointer hovers over it.
    picHuge->setMouseTracking(true);
    picHuge->installEventFilter(this);

    VScroll = platform::named(new QScrollBar(Qt::Vertical, this), QStringLiteral("VScroll"),
                              QStringLiteral("Scroll explanation"));
    VScroll->setGeometry(px(D::ScrollLeft), px(D::ScrollTop), px(D::ScrollWidth),
                         px(D::ScrollHeight));
    VScroll->setFocusPolicy(Qt::TabFocus);
    // The scroll range is a fixed 0 to 100 and not pixels; SurfaceTop maps a value to the surface
    // offset.
    VScroll->setRange(0, 100);
    VScroll->setSingleStep(5);
    VScroll->setPageStep(20);
    connect(VScroll, &QScrollBar::valueChanged, this, &fExplanation::onScroll);

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(true);
    cmdClose->resize(px(D::CloseWidth), px(D::CloseHeight));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    sb = platform::named(new QStatusBar(this), QStringLiteral("sb"), QStringLiteral("Status bar"));
    if (auto *grip = sb->findChild<QSizeGrip *>())
        grip->setAccessibleName(QStringLiteral("Size grip"));

    tmrLoad = new QTimer(this);
    tmrLoad->setObjectName(QStringLiteral("tmrLoad"));
    // LoadTimerAction also checks m_loaded, so the layout runs only once even if the timer fires
    // again.
    tmrLoad->setInterval(2);
    tmrLoad->setSingleShot(true);
    connect(tmrLoad, &QTimer::timeout, this, &fExplanation::LoadTimerAction);

    // Loading.
    makePlainText(label(0));
    label(0)->hide();
    picture(0);
    m_labelsUsed = 1;
    m_layoutInProgress = false;
    m_loaded = false;
    setWindowTitle(QStringLiteral("Explanation"));
    applyFontSettings(label(0));
    AdjustFormToSavedValues();
    m_elements = ParseExplanationText(ExplanationFromDialogMessage(basGlobals::DialogMessage));

    // KeyPreview sees keys before the focused control; onKey returns true only for F5, which
    // consumes it.
    m_keys = new platform::KeyPreview(this, [this](QKeyEvent *event) { return onKey(event); });
    HelpKeyFilter::install(this);
    // Places the controls for the base size before the timer runs the layout.
    Arrange();
    tmrLoad->start();
}

fExplanation::~fExplanation() = default;

// Positions are saved relative to this origin; it is (0,0) when the window has no screen.
QPoint fExplanation::screenOrigin() const {
    const QScreen *s = screen();
    return s ? s->geometry().topLeft() : QPoint();
}

void fExplanation::AdjustFormToSavedValues() {
    const ExplanationPosition position = RestoredExplanationPosition(basGlobals::SettingsText);
    platform::moveFrameTo(this, screenOrigin() + QPoint(px(position.left), px(position.top)));
}

// Creates labels one at a time until index exists, so label(5) with two labels creates indexes 2
// to 5. m_tags grows alongside lbl, so the same index always reaches a label and its tag. Label 0
// gets its plain-text look and font from the constructor instead.
QLabel *fExplanation::label(int index) {
    while (lbl.size() <= index) {
        auto *l = new QLabel(picHuge);
        l->setObjectName(QStringLiteral("lbl(%1)").arg(lbl.size()));
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPointSizeF(8.25);
        l->setFont(font);
        l->resize(px(D::LabelWidth), l->height());
        l->installEventFilter(this);
        // A link is reached with Tab and followed with Space or Enter, as with a click.
        platform::makeKeyboardClickable(l, [this, l] { followLink(l); });
        lbl.append(l);
        m_tags.append(QString());
        // A label loaded at run time starts as plain text in the user's font.
        if (lbl.size() > 1) {
            makePlainText(l);
            applyFontSettings(l);
        }
    }
    return lbl.at(index);
}

// Grows the picture array in the same way; new pictures stay hidden until Layout shows them.
platform::FxImage *fExplanation::picture(int index) {
    while (pic.size() <= index) {
        auto *p = new platform::FxImage(picHuge);
        p->setObjectName(QStringLiteral("pic(%1)").arg(pic.size()));
        p->setNamedAfterPicture(true);
        p->hide();
        pic.append(p);
    }
    return pic.at(index);
}

// Clearing the tag makes tagOf return empty, so followLink ignores the label and showLinkTarget
// clears the status bar.
void fExplanation::makePlainText(QLabel *l) {
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    l->setPalette(palette);
    QFont font = l->font();
    font.setUnderline(false);
    l->setFont(font);
    l->unsetCursor();
    platform::setKeyboardClickable(l, false);
    if (const qsizetype index = lbl.indexOf(l); index >= 0)
        m_tags[index].clear();
}

void fExplanation::makeLink(QLabel *l, const QString &tag) {
    platform::setTextColour(l, Qt::blue);
    QFont font = l->font();
    font.setUnderline(true);
    l->setFont(font);
    l->setCursor(Qt::PointingHandCursor);
    platform::setKeyboardClickable(l, true);
    if (const qsizetype index = lbl.indexOf(l); index >= 0)
        m_tags[index] = tag;
}

// Without a "FontName" setting the label keeps its default font; an unreadable font setting is
// logged and the label also keeps its font.
void fExplanation::applyFontSettings(QLabel *l) {
    if (GetSetting(QStringLiteral("FontName")).isEmpty())
        return;
    const std::optional<QuestionFont> chosen = QuestionFontFromSettings(basGlobals::SettingsText);
    if (!chosen) {
        LogDebug(QStringLiteral("Error setting fonts"));
        return;
    }
    QFont font = l->font();
    font.setFamily(chosen->name);
    font.setPointSize(chosen->size);
    font.setBold(chosen->bold);
    font.setItalic(chosen->italic);
    l->setFont(font);
}

QString fExplanation::tagOf(const QLabel *l) const {
    // lbl holds non-const pointers, so the search needs const_cast; a label not in lbl has no tag.
    const qsizetype index = lbl.indexOf(const_cast<QLabel *>(l));
    return index < 0 ? QString() : m_tags.at(index);
}

void fExplanation::LoadTimerAction() {
    if (m_loaded)
        return;
    tmrLoad->stop();
    {
        platform::BusyCursor busy;
        // The busy cursor is dropped at the end of this block, before m_loaded is set.
        Layout();
    }
    m_loaded = true;
}

void fExplanation::Layout() {
    // Layout's own resize calls trigger resizeEvent; this flag stops Arrange from running on a
    // half-built layout.
    m_layoutInProgress = true;
    picHuge->hide();
    const QList<ExplanationItem> items =
        ExplanationItems(ExplanationWebLinks(m_webLinks), m_elements);

    // Picture pass: the window is at least as wide as its pictures.
    QList<int> pictureWidths;
    int pictures = 0;
    for (const ExplanationItem &item : items) {
        if (item.kind != ExplanationItemKind::Picture)
            continue;
        // Pictures are numbered in item order, so the second pass reaches the same control for
        // each item.
        platform::FxImage *p = picture(pictures++);
        if (p->loadPicture(item.picture)) {
            pictureWidths.append(twips(p->pictureSize().width()));
        } else {
            p->clearPicture();
            // A failed picture is cleared and still sized to its empty picture, so it takes no
            // room in the stack.
            const int number = QFileInfo(item.picture).exists() ? kInvalidPicture : kFileNotFound;
            platform::msgBox(QStringLiteral("Error loading graphic. (") + QString::number(number) +
                                 QStringLiteral(")."),
                             platform::MsgIcon::Critical, platform::MsgButtons::OK,
                             basGlobals::AppTitle);
        }
        p->resize(p->pictureSize());
    }
    resize(px(PictureWidthPass(D::Width, pictureWidths)), height());

    // Links and texts on labels, pictures below or between them, in order.
    const int labelWidth = twips(width()) - 1000;
    m_order.clear();
    int labels = 0;
    pictures = 0;
    for (const ExplanationItem &item : items) {
        if (item.kind == ExplanationItemKind::Picture) {
            platform::FxImage *p = picture(pictures++);
            p->show();
            m_order.append(p);
            continue;
        }
        QLabel *l = label(labels++);
        if (item.kind == ExplanationItemKind::Link)
            makeLink(l, item.tag);
        else
            makePlainText(l);
        l->setText(LabelCaptionText(item.caption));
        l->resize(px(labelWidth), l->height());
        l->show();
        m_order.append(l);
    }
    m_labelsUsed = labels;
    // Sets the element tops and m_contentBottom, which the height fit below needs.
    restack();
    for (QWidget *w : std::as_const(m_order)) {
        if (qobject_cast<platform::FxImage *>(w))
            LogDebug(QStringLiteral("Putting pic at X-") + QString::number(D::Margin) +
                     QStringLiteral("  Y-") + QString::number(twips(w->y())));
    }
    // Picture 0 always exists, so it is hidden when the explanation has no pictures.
    if (pictures == 0)
        picture(0)->hide();

    // Never narrower than the widest element plus 1000.
    int widest = 0;
    // Takes every label and picture created, not only those in use.
    for (const QLabel *l : std::as_const(lbl))
        widest = std::max(widest, twips(l->width()));
    for (const platform::FxImage *p : std::as_const(pic))
        widest = std::max(widest, twips(p->width()));
    const int newWidth = px(WidenToContent(twips(width()), widest));

    // The height follows the content and stays on the screen.
    if (const QScreen *s = screen()) {
        const QRect screenRect = s->geometry();
        const QRect outer = frameGeometry();
        // The frame's extra width and height, in twips, let the fit keep the whole outer window on
        // the screen.
        const int frameWidth = twips(outer.width() - width());
        const int frameHeight = twips(outer.height() - height());
        const int left = FitLeftToScreen(twips(outer.x() - screenRect.x()),
                                         twips(newWidth) + frameWidth, twips(screenRect.width()));
        const HeightFit fit = FitHeightToScreen(twips(outer.y() - screenRect.y()), m_contentBottom,
                                                twips(screenRect.height()), frameHeight);
        platform::setFrameGeometry(this, screenRect.topLeft() + QPoint(px(left), px(fit.top)),
                                   QSize(newWidth, px(fit.height)));
    } else {
        // With no screen, the height is the content bottom plus 1500 twips.
        resize(newWidth, px(m_contentBottom + 1500));
    }

    picHuge->show();
    m_layoutInProgress = false;
    // Layout is finished, so Arrange now applies to the final size.
    Arrange();
    // Tab reads the links in their order, then the scroll bar and Close.
    QWidget *previous = nullptr;
    // Chains the elements in display order so Tab follows them, then goes to the scroll bar and
    // Close.
    for (QWidget *w : std::as_const(m_order)) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    if (previous)
        setTabOrder(previous, VScroll);
    setTabOrder(VScroll, cmdClose);
}

void fExplanation::scrollIntoView(const QWidget *w) {
    if (VScroll->isHidden())
        return;
    const int current = VScroll->value();
    int best = current;
    int bestDistance = -1;
    // Tries every scroll value and keeps the one closest to the current value at which the widget
    // is wholly in the viewport. For a widget taller than the viewport, a visible top is enough.
    // If no value shows it, the value stays as it is.
    for (int value = 0; value <= 100; ++value) {
        const int top = px(SurfaceTop(value, twips(picHuge->height()), twips(picSmall->height())));
        const bool seen = w->y() + top >= 0 && (w->y() + w->height() + top <= picSmall->height() ||
                                                w->height() > picSmall->height());
        if (seen && (bestDistance < 0 || std::abs(value - current) < bestDistance)) {
            best = value;
            bestDistance = std::abs(value - current);
        }
    }
    VScroll->setValue(best);
}

void fExplanation::restack() {
    QList<int> heights;
    for (QWidget *w : std::as_const(m_order)) {
        if (auto *l = qobject_cast<QLabel *>(w); l && lbl.contains(l)) {
            // heightForWidth gives the wrapped height at the label's width; it returns -1 when the
            // label has no such height, and sizeHint is used instead.
            int h = l->heightForWidth(l->width());
            if (h < 0)
                h = l->sizeHint().height();
            l->resize(l->width(), h);
        }
        heights.append(twips(w->height()));
    }
    const ExplanationStack stack = StackExplanation(heights);
    for (qsizetype i = 0; i < m_order.size(); ++i)
        m_order.at(i)->move(px(D::Margin), px(stack.tops.at(i)));
    m_contentBottom = stack.contentBottom;
    picHuge->resize(picHuge->width(), px(stack.surfaceHeight));
}

void fExplanation::Arrange() {
    if (m_layoutInProgress)
        return;
    const ExplanationArrangement a = ArrangeExplanation(twips(width()), twips(height()));
    // Parts change only when ArrangeExplanation reports the window tall or wide enough; otherwise
    // they keep their sizes. The status bar is always placed along the bottom.
    if (a.tall) {
        picSmall->resize(picSmall->width(), px(a.viewportHeight));
        cmdClose->move(cmdClose->x(), px(a.closeTop));
        VScroll->resize(VScroll->width(), px(a.scrollHeight));
    }
    if (a.wide) {
        VScroll->move(px(a.scrollLeft), VScroll->y());
        picHuge->resize(px(a.surfaceWidth), picHuge->height());
        picSmall->resize(px(a.surfaceWidth), picSmall->height());
        cmdClose->move(px(a.closeLeft), cmdClose->y());
        bool widthChanged = false;
        for (QLabel *l : labelsInUse()) {
            if (l->width() != px(a.labelWidth)) {
                l->resize(px(a.labelWidth), l->height());
                widthChanged = true;
            }
        }
        // Wrapped texts keep all their lines at the new width.
        if (widthChanged && !m_order.isEmpty())
            restack();
    }
    applyScrollRule();
    const int barHeight = sb->sizeHint().height();
    sb->setGeometry(0, height() - barHeight, width(), barHeight);
}

void fExplanation::applyScrollRule() {
    if (ScrollBarWanted(m_contentBottom, twips(picSmall->height()))) {
        VScroll->show();
        // Applies the current value again so the offset suits the new viewport height.
        onScroll(VScroll->value());
    } else {
        VScroll->hide();
        // With no scroll bar the surface goes back to the top, so no content is left scrolled out
        // of view.
        picHuge->move(picHuge->x(), 0);
    }
}

void fExplanation::onScroll(int value) {
    const int top = SurfaceTop(value, twips(picHuge->height()), twips(picSmall->height()));
    picHuge->move(picHuge->x(), px(top));
}

void fExplanation::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    Arrange();
}

void fExplanation::mouseReleaseEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    // Only clicks on empty parts of the window are logged, in twips.
    if (!childAt(at))
        LogDebug(QStringLiteral("X-") + QString::number(twips(at.x())) + QStringLiteral("  Y-") +
                 QString::number(twips(at.y())));
    QDialog::mouseReleaseEvent(event);
}

bool fExplanation::eventFilter(QObject *watched, QEvent *event) {
    // Mouse moves over the surface update the status bar and are passed on (false), so the surface
    // still gets them.
    if (watched == picHuge && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        auto *over = qobject_cast<QLabel *>(picHuge->childAt(at));
        if (over && lbl.contains(over))
            showLinkTarget(over);
        else
            sb->clearMessage();
        return false;
    }
    auto *l = qobject_cast<QLabel *>(watched);
    if (!l || !lbl.contains(l))
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        scrollIntoView(l);
        showLinkTarget(l);
        break;
    case QEvent::Enter:
    case QEvent::MouseMove:
        showLinkTarget(l);
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A release counts only with the left button inside the label, so dragging off a link
        // before releasing does not follow it; a followed click is consumed.
        if (mouse->button() == Qt::LeftButton && l->rect().contains(mouse->position().toPoint())) {
            followLink(l);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void fExplanation::showLinkTarget(const QLabel *l) {
    const QString target = LinkStatusText(tagOf(l));
    if (target.isEmpty())
        sb->clearMessage();
    else
        sb->showMessage(target);
    // The status bar paints its message itself; a screen reader hears it as the description.
    platform::setSpokenDescription(sb, target);
}

void fExplanation::followLink(const QLabel *l) {
    const QString tag = tagOf(l);
    // Text labels have no tag, so clicking them does nothing.
    if (tag.isEmpty())
        return;
    QString errorText;
    qint16 errorNumber = 0;
    // A true result means the document was opened; otherwise the error text and number LaunchDoc
    // filled in are shown.
    if (LaunchDoc(tag, &errorText, &errorNumber, QStringLiteral("Explain")))
        return;
    platform::msgBox(QStringLiteral("Error linking to document ") + LinkMessageText(tag) +
                         QStringLiteral(".") + basGlobals::BlankLine + errorText +
                         QStringLiteral(" (") + QString::number(errorNumber) + QStringLiteral(")"),
                     platform::MsgIcon::Information, platform::MsgButtons::OK,
                     basGlobals::AppTitle);
}

bool fExplanation::onKey(QKeyEvent *event) {
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_F5) {
        // Hiding and showing the viewport redraws it.
        picSmall->hide();
        picSmall->show();
        return true;
    }
    return false;
}

void fExplanation::savePlacement() {
    WindowShowState state = WindowShowState::Normal;
    if (isMinimized())
        state = WindowShowState::Minimized;
    else if (isMaximized())
        state = WindowShowState::Maximized;
    // Position and size are stored in twips, the position relative to the screen the window is on.
    const QPoint at = pos() - screenOrigin();
    StoreExplanationPlacement(basGlobals::SettingsText, state, twips(at.x()), twips(at.y()),
                              twips(width()), twips(height()));
}

void fExplanation::done(int result) {
    // The flag saves the placement only once, however often done is called.
    if (!m_placementSaved) {
        m_placementSaved = true;
        savePlacement();
    }
    QDialog::done(result);
}
