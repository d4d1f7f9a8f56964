/*
 * A QLabel that shows a picture file and can fade it in, lets it be dragged by mouse or taken up
 * and dropped from the keyboard, and maps clicks or a keyboard cross-hair onto named hot-spot
 * regions of the picture. Keyboard take-up state is one static pointer shared by every FxImage, so
 * only one control is taken up at a time and setTakenUp restores the previous one's description.
 * Region hits go through pictureRect and picturePixelAt, which turn a control point into picture
 * pixels. Focus policy is recomputed by updateFocusPolicy whenever drag, drop or region settings
 * change.
 */
#include "platform/windows/FxImage.h"

#include "platform/FileNames.h"
#include "platform/windows/Accessibility.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {
// The fade runs in 25 ticks of the 30 ms timer, about 750 ms; tick 1 sets opacity 1/25 = 0.04 and
// tick 25 reaches 1.0.
constexpr int kSteps = 25;

// The control taken up from the keyboard, waiting to be dropped.
QPointer<FxImage> &takenUpControl() {
    // A QPointer, so it turns null by itself if the taken-up control is destroyed before it is
    // dropped.
    static QPointer<FxImage> control;
    return control;
}
} // namespace

// Within the program, receivers find the source through the QPointer via qobject_cast; this format
// only carries the source's object name as UTF-8.
const QString FxImageDragData::kFormat = QStringLiteral("application/x-tesmora-picture-control");

FxImageDragData::FxImageDragData(FxImage *source)
    : m_source(source) {
    // A null source still sets the format, with empty data.
    setData(kFormat, source ? source->objectName().toUtf8() : QByteArray());
}

FxImage::FxImage(QWidget *parent)
    : QLabel(parent) {
    m_timer.setInterval(30);
    connect(&m_timer, &QTimer::timeout, this, &FxImage::tick);
}

bool FxImage::loadPicture(const QString &path) {
    // The resolved path, not the given one, is what m_path keeps, so picturePath and
    // pictureFileTitle describe the file actually read.
    const QString resolved = resolvePath(path);
    QImageReader reader(resolved);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    m_pixmap = QPixmap::fromImage(image);
    m_path = resolved;
    // Text keys from the image's own metadata: "Title" wins, and "Description" is used only when
    // the title is empty after trimming.
    m_text = image.text(QStringLiteral("Title")).trimmed();
    if (m_text.isEmpty())
        m_text = image.text(QStringLiteral("Description")).trimmed();
    // A new picture hides the cross-hair; the next arrow key or focus-in recentres it on the new
    // picture.
    m_crossHairShown = false;
    setPixmap(m_pixmap);
    if (m_namedAfterPicture)
        setSpokenName(this, QStringLiteral("Picture: ") +
                                (m_text.isEmpty() ? pictureFileTitle() : m_text));
    // The fade plays only with a nonzero effect on a visible control; the opacity effect is
    // created on first use and kept, and each load restarts it at step 0 and opacity 0.
    if (m_effect != 0 && isVisible()) {
        if (!m_opacity) {
            m_opacity = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(m_opacity);
        }
        m_step = 0;
        m_opacity->setOpacity(0.0);
        m_timer.start();
    }
    return true;
}

void FxImage::clearPicture() {
    // Stops any running fade so tick does not keep stepping on a control with no picture.
    m_timer.stop();
    m_pixmap = QPixmap();
    m_path.clear();
    m_text.clear();
    m_crossHairShown = false;
    clear();
}

QString FxImage::pictureFileTitle() const {
    return m_path.isEmpty() ? QString() : QFileInfo(m_path).completeBaseName();
}

void FxImage::setNamedAfterPicture(bool named) {
    m_namedAfterPicture = named;
}

void FxImage::copyPictureFrom(const FxImage &other) {
    if (&other == this)
        return;
    // Takes the pixmap, path and text only: regions, effect and spoken name stay as they are, and
    // no fade plays.
    m_pixmap = other.m_pixmap;
    m_path = other.m_path;
    m_text = other.m_text;
    if (m_pixmap.isNull())
        clear();
    else
        setPixmap(m_pixmap);
}

QString FxImage::tag() const {
    // Kept as the dynamic Qt property "tag", so it is also reachable through property("tag").
    return property("tag").toString();
}

void FxImage::setTag(const QString &tag) {
    setProperty("tag", tag);
}

void FxImage::setEffect(int effect) {
    m_effect = effect;
    // Turning the effect off mid-fade jumps straight to full opacity; effectFinished is not
    // emitted in that case.
    if (effect == 0 && m_timer.isActive()) {
        m_timer.stop();
        if (m_opacity)
            m_opacity->setOpacity(1.0);
    }
}

void FxImage::tick() {
    // m_step counts 1..kSteps; the last tick stops the timer and emits effectFinished.
    ++m_step;
    if (m_opacity)
        m_opacity->setOpacity(double(m_step) / kSteps);
    if (m_step >= kSteps) {
        m_timer.stop();
        emit effectFinished();
    }
}

void FxImage::setDragAutomatic(bool automatic) {
    m_dragAutomatic = automatic;
    // A control that can no longer be dragged cannot stay taken up, so it is put down here.
    if (!automatic && takenUpControl() == this)
        setTakenUp(nullptr);
    updateFocusPolicy();
    update();
}

// Taking a control up or putting it down shows on both and is announced on the control.
void FxImage::setTakenUp(FxImage *control) {
    FxImage *previous = takenUpControl().data();
    // Re-taking the same control changes nothing and announces nothing.
    if (previous == control)
        return;
    takenUpControl() = control;
    if (previous) {
        setSpokenDescription(previous, previous->m_descriptionBeforeTakenUp);
        previous->update();
    }
    if (control) {
        // The current description is saved so putting the control down restores it in place of
        // "Picked up".
        control->m_descriptionBeforeTakenUp = control->accessibleDescription();
        setSpokenDescription(control, QStringLiteral("Picked up"));
        control->update();
    }
}

void FxImage::setDropTarget(bool target) {
    m_dropTarget = target;
    // Qt delivers drag enter, move and drop events only to widgets that accept drops.
    setAcceptDrops(target);
    updateFocusPolicy();
}

FxImageDragData *FxImage::createDragData() {
    return new FxImageDragData(this);
}

FxImage *FxImage::takenUp() {
    return takenUpControl().data();
}

bool FxImage::setRegionFile(const QString &path, QString *error) {
    // Regions are cleared first, so a failed read leaves the control with none.
    clearRegions();
    const bool read = LoadHotSpotRegions(path, m_regions, error);
    updateFocusPolicy();
    return read;
}

void FxImage::clearRegions() {
    m_regions = HotSpotRegions();
    m_lastRegion.clear();
    m_crossHairShown = false;
    m_crossHairRegion.clear();
    updateFocusPolicy();
    update();
}

void FxImage::updateFocusPolicy() {
    // TabFocus, not StrongFocus: the keyboard can reach an interactive control but a mouse click
    // never focuses it; every other control gets no focus.
    const bool interactive = m_dragAutomatic || m_dropTarget || !m_regions.isEmpty();
    setFocusPolicy(interactive ? Qt::TabFocus : Qt::NoFocus);
}

QRect FxImage::pictureRect() const {
    const QRect contents = contentsRect();
    // With scaled contents the picture is stretched over the whole contents rectangle.
    if (m_pixmap.isNull() || hasScaledContents())
        return contents;
    // The device-independent size matches how QLabel lays the pixmap out on high-density screens.
    const QSize size = m_pixmap.deviceIndependentSize().toSize();
    return QStyle::alignedRect(
        layoutDirection(), QStyle::visualAlignment(layoutDirection(), alignment()), size, contents);
}

QPoint FxImage::picturePixelAt(const QPoint &point) const {
    const QRect shown = pictureRect();
    // Without a picture, or with nothing shown, the result is just the offset from the shown
    // rectangle's corner.
    if (m_pixmap.isNull() || shown.isEmpty())
        return point - shown.topLeft();
    // Example: picture shown 200 px wide from x = 10 with a 400 px wide pixmap; a point at x = 60
    // gives (60 - 10) * 400 / 200 = 100. floor keeps points left of the picture negative rather
    // than rounding them to 0.
    const double x = (point.x() - shown.x()) * double(m_pixmap.width()) / shown.width();
    const double y = (point.y() - shown.y()) * double(m_pixmap.height()) / shown.height();
    return QPoint(int(std::floor(x)), int(std::floor(y)));
}

QString FxImage::regionAt(const QPoint &point) const {
    const QPoint pixel = picturePixelAt(point);
    return m_regions.regionAt(pixel.x(), pixel.y());
}

void FxImage::chooseRegion(const QString &name) {
    m_lastRegion = name;
    emit regionClicked(name);
}

void FxImage::clickAt(const QPoint &point) {
    // A miss clears the last region and still emits regionClicked, with an empty name.
    const QString hit = regionAt(point);
    if (hit.isEmpty()) {
        m_lastRegion.clear();
        emit regionClicked(hit);
    } else {
        chooseRegion(hit);
    }
}

void FxImage::moveCrossHair(int dx, int dy) {
    const QRect shown = pictureRect();
    // The first move after the cross-hair was hidden starts from the picture's centre, so
    // moveCrossHair(0, 0) just shows it there.
    if (!m_crossHairShown) {
        m_crossHair = shown.center();
        m_crossHairShown = true;
    }
    // right() and bottom() are the last pixels inside the rectangle, so the cross-hair never
    // leaves the shown picture.
    m_crossHair.rx() = std::clamp(m_crossHair.x() + dx, shown.left(), shown.right());
    m_crossHair.ry() = std::clamp(m_crossHair.y() + dy, shown.top(), shown.bottom());
    followCrossHair();
    update();
}

// The region the cross-hair enters is announced by its name; leaving every region is too.
void FxImage::followCrossHair() {
    // A hidden cross-hair counts as being in no region.
    const QString region = m_crossHairShown ? regionAt(m_crossHair) : QString();
    // Only a change is announced: moves inside one region stay silent.
    if (region == m_crossHairRegion)
        return;
    m_crossHairRegion = region;
    // An empty region sets an empty description, which is how leaving every region is announced.
    setSpokenDescription(this, region);
}

void FxImage::focusInEvent(QFocusEvent *event) {
    QLabel::focusInEvent(event);
    // Focus-in shows the cross-hair at once, but only when there are regions and a picture to aim
    // at.
    if (!m_regions.isEmpty() && !m_pixmap.isNull())
        moveCrossHair(0, 0);
    // Repaints so the focus frame and cross-hair appear; focusOutEvent repaints to remove them.
    update();
}

void FxImage::focusOutEvent(QFocusEvent *event) {
    QLabel::focusOutEvent(event);
    update();
}

void FxImage::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        // The press point serves both the drag threshold and the drag image's hot spot.
        m_pressAt = event->position().toPoint();
        m_pressed = true;
    }
    QLabel::mousePressEvent(event);
}

void FxImage::mouseMoveEvent(QMouseEvent *event) {
    QLabel::mouseMoveEvent(event);
    // A drag starts only while the left button is still held after a left press on a draggable
    // control.
    if (!m_pressed || !m_dragAutomatic || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    // Under QApplication::startDragDistance of Manhattan distance, the movement still counts as a
    // possible click.
    if ((at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Clearing m_pressed makes the release after a drag not count as a click.
    m_pressed = false;
    // Starting a mouse drag cancels a keyboard take-up of the same control.
    if (takenUpControl() == this)
        setTakenUp(nullptr);
    // exec runs until the drop ends; the move action is the default proposed to targets.
    auto *drag = new QDrag(this);
    drag->setMimeData(createDragData());
    if (!m_pixmap.isNull()) {
        drag->setPixmap(m_pixmap);
        // The hot spot is the press point's offset inside the picture, so the drag image stays
        // where it was grabbed.
        drag->setHotSpot(m_pressAt - pictureRect().topLeft());
    }
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void FxImage::mouseReleaseEvent(QMouseEvent *event) {
    QLabel::mouseReleaseEvent(event);
    // A click needs a left press that was not turned into a drag and a left release inside the
    // control.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && !m_regions.isEmpty())
        clickAt(event->position().toPoint());
}

void FxImage::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // With regions and a picture, arrows and Space or Enter are taken here first, so such a
    // control never takes up or drops from the keyboard.
    if (!m_regions.isEmpty() && !m_pixmap.isNull()) {
        // Shift moves by kCrossHairLargeStep (20) instead of kCrossHairStep (4).
        const int step =
            event->modifiers() & Qt::ShiftModifier ? kCrossHairLargeStep : kCrossHairStep;
        const QPoint move = key == Qt::Key_Left    ? QPoint(-step, 0)
                            : key == Qt::Key_Right ? QPoint(step, 0)
                            : key == Qt::Key_Up    ? QPoint(0, -step)
                            : key == Qt::Key_Down  ? QPoint(0, step)
                                                   : QPoint();
        if (!move.isNull()) {
            moveCrossHair(move.x(), move.y());
            event->accept();
            return;
        }
        if (press) {
            // Shows the cross-hair at the centre if it was hidden, so a press always clicks at a
            // visible point.
            moveCrossHair(0, 0);
            clickAt(m_crossHair);
            event->accept();
            return;
        }
    }
    if (press && m_dragAutomatic) {
        // Toggles: a press on the taken-up control puts it down; on any other draggable control it
        // takes that one up instead.
        setTakenUp(takenUpControl() == this ? nullptr : this);
        event->accept();
        return;
    }
    // Reached only by controls that are not draggable, since the branch above handles every press
    // on a draggable one.
    if (press && m_dropTarget && takenUpControl()) {
        FxImage *source = takenUpControl().data();
        // Cleared before the signal, so the handler already sees nothing taken up and the source's
        // description restored.
        setTakenUp(nullptr);
        event->accept();
        emit dragDropped(source);
        return;
    }
    if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && m_dropTarget) {
        event->accept();
        emit clearRequested();
        return;
    }
    QLabel::keyPressEvent(event);
}

bool FxImage::acceptsDrag(const QMimeData *data) const {
    const auto *picture = qobject_cast<const FxImageDragData *>(data);
    // Foreign mime data fails the cast, and a source destroyed mid-drag reads as null; both are
    // refused.
    return m_dropTarget && picture && picture->source();
}

void FxImage::dragEnterEvent(QDragEnterEvent *event) {
    if (acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FxImage::dragMoveEvent(QDragMoveEvent *event) {
    if (acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FxImage::dropEvent(QDropEvent *event) {
    if (!acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    // acceptsDrag has just proved the cast and the source non-null.
    FxImage *source = qobject_cast<const FxImageDragData *>(event->mimeData())->source();
    event->acceptProposedAction();
    emit dragDropped(source);
}

void FxImage::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event);
    // Nothing extra is drawn unless the control has the focus or is taken up.
    const bool takenUp = takenUpControl() == this;
    if (!hasFocus() && !takenUp)
        return;
    QPainter painter(this);
    const QColor highlight = palette().color(QPalette::Highlight);
    if (hasFocus() && m_crossHairShown && !m_regions.isEmpty()) {
        // A light line under a dark one: the cross-hair shows on any picture.
        const QPoint c = m_crossHair;
        // White 3 px pen first, then black 1 px: four arms from 3 to 9 px off the centre leave a
        // gap at the point itself.
        const std::pair<QColor, int> pens[] = {{QColor(Qt::white), 3}, {QColor(Qt::black), 1}};
        for (const auto &[colour, width] : pens) {
            painter.setPen(QPen(colour, width));
            painter.drawLine(c.x() - 9, c.y(), c.x() - 3, c.y());
            painter.drawLine(c.x() + 3, c.y(), c.x() + 9, c.y());
            painter.drawLine(c.x(), c.y() - 9, c.x(), c.y() - 3);
            painter.drawLine(c.x(), c.y() + 3, c.x(), c.y() + 9);
        }
    }
    if (takenUp) {
        painter.setPen(QPen(highlight, 3));
        // The inset keeps the whole 3 px pen inside the control.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    // A picture has no text to underline: the focus shows as a dashed frame around it.
    if (hasFocus()) {
        painter.setPen(QPen(highlight, 2, Qt::DashLine));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

} // namespace platform
