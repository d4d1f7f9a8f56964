#include "platform/windows/FxImage.h"

#include "platform/FileNames.h"

#include <QGraphicsOpacityEffect>

namespace platform {

namespace {
constexpr int kSteps = 25;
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

} // namespace platform
