#include "platform/windows/FxImage.h"

#include "platform/FileNames.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace platform {

namespace {
constexpr int kSteps = 25;

// The control taken up from the keyboard, waiting to be dropped.
QPointer<FxImage> &takenUpControl() {
    static QPointer<FxImage> control;
    return control;
}
} // namespace

const QString FxImageDragData::kFormat = QStringLiteral("application/x-tesmora-picture-control");

FxImageDragData::FxImageDragData(FxImage *source)
    : m_source(source) {
    setData(kFormat, source ? source->objectName().toUtf8() : QByteArray());
}

FxImage::FxImage(QWidget *parent)
    : QLabel(parent) {
    m_timer.setInterval(30);
    connect(&m_timer, &QTimer::timeout, this, &FxImage::tick);
}

bool FxImage::loadPicture(const QString &path) {
    const QString resolved = resolvePath(path);
    QPixmap pixmap;
    if (!pixmap.load(resolved))
        return false;
    m_pixmap = pixmap;
    m_path = resolved;
    setPixmap(m_pixmap);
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
    m_timer.stop();
    m_pixmap = QPixmap();
    m_path.clear();
    clear();
}

void FxImage::copyPictureFrom(const FxImage &other) {
    if (&other == this)
        return;
    m_pixmap = other.m_pixmap;
    m_path = other.m_path;
    if (m_pixmap.isNull())
        clear();
    else
        setPixmap(m_pixmap);
}

QString FxImage::tag() const {
    return property("tag").toString();
}

void FxImage::setTag(const QString &tag) {
    setProperty("tag", tag);
}

void FxImage::setEffect(int effect) {
    m_effect = effect;
    if (effect == 0 && m_timer.isActive()) {
        m_timer.stop();
        if (m_opacity)
            m_opacity->setOpacity(1.0);
    }
}

void FxImage::tick() {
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
    if (!automatic && takenUpControl() == this)
        takenUpControl() = nullptr;
    updateFocusPolicy();
    update();
}

void FxImage::setDropTarget(bool target) {
    m_dropTarget = target;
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
    clearRegions();
    const bool read = LoadHotSpotRegions(path, m_regions, error);
    updateFocusPolicy();
    return read;
}

void FxImage::clearRegions() {
    m_regions = HotSpotRegions();
    m_lastRegion.clear();
    m_keyRegion = -1;
    updateFocusPolicy();
    update();
}

void FxImage::updateFocusPolicy() {
    const bool interactive = m_dragAutomatic || m_dropTarget || !m_regions.isEmpty();
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
}

QRect FxImage::pictureRect() const {
    const QRect contents = contentsRect();
    if (m_pixmap.isNull() || hasScaledContents())
        return contents;
    const QSize size = m_pixmap.deviceIndependentSize().toSize();
    return QStyle::alignedRect(
        layoutDirection(), QStyle::visualAlignment(layoutDirection(), alignment()), size, contents);
}

QPoint FxImage::picturePixelAt(const QPoint &point) const {
    const QRect shown = pictureRect();
    if (m_pixmap.isNull() || shown.isEmpty())
        return point - shown.topLeft();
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
    const QStringList names = m_regions.names();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            m_keyRegion = int(i);
    }
    update();
    emit regionClicked(name);
}

void FxImage::stepRegion(int direction) {
    const QStringList names = m_regions.names();
    const int count = int(names.size());
    if (count == 0)
        return;
    if (m_keyRegion < 0 || m_keyRegion >= count)
        m_keyRegion = direction > 0 ? 0 : count - 1;
    else
        m_keyRegion = (m_keyRegion + direction + count) % count;
    chooseRegion(names.at(m_keyRegion));
}

void FxImage::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        m_pressAt = event->position().toPoint();
        m_pressed = true;
    }
    QLabel::mousePressEvent(event);
}

void FxImage::mouseMoveEvent(QMouseEvent *event) {
    QLabel::mouseMoveEvent(event);
    if (!m_pressed || !m_dragAutomatic || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    if ((at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressed = false;
    if (takenUpControl() == this)
        takenUpControl() = nullptr;
    auto *drag = new QDrag(this);
    drag->setMimeData(createDragData());
    if (!m_pixmap.isNull()) {
        drag->setPixmap(m_pixmap);
        drag->setHotSpot(m_pressAt - pictureRect().topLeft());
    }
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void FxImage::mouseReleaseEvent(QMouseEvent *event) {
    QLabel::mouseReleaseEvent(event);
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && !m_regions.isEmpty()) {
        const QString hit = regionAt(event->position().toPoint());
        if (hit.isEmpty()) {
            m_lastRegion.clear();
            emit regionClicked(hit);
        } else {
            chooseRegion(hit);
        }
    }
}

void FxImage::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    if (!m_regions.isEmpty()) {
        if (key == Qt::Key_Left || key == Qt::Key_Up) {
            stepRegion(-1);
            event->accept();
            return;
        }
        if (key == Qt::Key_Right || key == Qt::Key_Down) {
            stepRegion(1);
            event->accept();
            return;
        }
    }
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (press && m_dragAutomatic) {
        FxImage *previous = takenUpControl().data();
        takenUpControl() = previous == this ? nullptr : this;
        if (previous && previous != this)
            previous->update();
        update();
        event->accept();
        return;
    }
    if (press && m_dropTarget && takenUpControl()) {
        FxImage *source = takenUpControl().data();
        takenUpControl() = nullptr;
        source->update();
        event->accept();
        emit dragDropped(source);
        return;
    }
    QLabel::keyPressEvent(event);
}

bool FxImage::acceptsDrag(const QMimeData *data) const {
    const auto *picture = qobject_cast<const FxImageDragData *>(data);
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
    FxImage *source = qobject_cast<const FxImageDragData *>(event->mimeData())->source();
    event->acceptProposedAction();
    emit dragDropped(source);
}

void FxImage::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event);
    const bool takenUp = takenUpControl() == this;
    const bool showRegion = hasFocus() && m_keyRegion >= 0 && !m_pixmap.isNull();
    if (!hasFocus() && !takenUp)
        return;
    QPainter painter(this);
    const QColor highlight = palette().color(QPalette::Highlight);
    if (showRegion) {
        const QRect shown = pictureRect();
        const double sx = double(shown.width()) / m_pixmap.width();
        const double sy = double(shown.height()) / m_pixmap.height();
        const auto toWidget = [&](const QPointF &p) {
            return QPointF(shown.x() + p.x() * sx, shown.y() + p.y() * sy);
        };
        painter.setPen(QPen(highlight, 2));
        const QString name = m_regions.names().value(m_keyRegion);
        for (const HotSpotShape &shape : m_regions.shapesOf(name)) {
            if (shape.kind == HotSpotShape::Kind::Rect) {
                painter.drawRect(QRectF(toWidget(shape.rect.topLeft()),
                                        toWidget(QPointF(shape.rect.x() + shape.rect.width(),
                                                         shape.rect.y() + shape.rect.height()))));
            } else {
                QPolygonF polygon;
                for (const QPoint &corner : shape.corners)
                    polygon << toWidget(corner);
                painter.drawPolygon(polygon);
            }
        }
    }
    if (takenUp) {
        painter.setPen(QPen(highlight, 3));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    // A picture has no text to underline: the focus shows as a dashed frame around it.
    if (hasFocus()) {
        painter.setPen(QPen(highlight, 2, Qt::DashLine));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

} // namespace platform
