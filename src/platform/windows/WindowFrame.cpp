#include "platform/windows/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// The part of a title bar that must lie on a screen to be grabbed.
constexpr int kGrabWidth = 40;
constexpr int kTitleHeight = 20;

// Waits until the window manager has drawn a window's frame and then moves the window once, so
// that the frame, not the inside, stands at the place asked for. For a window not shown yet
// that place is where the window is asked to be when it is shown (a later move counts).
class FramePlacer final : public QObject {
public:
    explicit FramePlacer(QWidget *window)
        : QObject(window)
        , m_window(window) {
        setObjectName(QStringLiteral("FramePlacer"));
        window->installEventFilter(this);
    }
    void retarget(std::optional<QPoint> framePos, const QSize &size) {
        m_framePos = framePos;
        m_size = size;
    }

    bool eventFilter(QObject *, QEvent *event) override {
        if (m_done)
            return false;
        // Until the window manager has placed it, a window reports where it was asked to be.
        if (event->type() == QEvent::Show && !m_framePos)
            m_framePos = m_window->pos();
        if (!settled(m_window))
            return false;
        m_done = true;
        m_window->removeEventFilter(this);
        deleteLater();
        // A maximised or minimised window has the place its state gives it.
        if (m_window->windowState() &
            (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
            return false;
        if (m_size.isValid())
            m_window->resize(m_size);
        if (m_framePos && m_window->frameGeometry().topLeft() != *m_framePos)
            m_window->move(*m_framePos);
        return false;
    }

    // On the screen with its frame told: the window manager has drawn it (a window without
    // a frame, or without a window manager, is settled once it is exposed).
    static bool settled(const QWidget *window) {
        if (!window->isVisible())
            return false;
        const QWindow *handle = window->windowHandle();
        return window->frameGeometry() != window->geometry() || (handle && handle->isExposed());
    }

private:
    QWidget *m_window;
    std::optional<QPoint> m_framePos;
    QSize m_size; // invalid: the size stays
    bool m_done = false;
};

FramePlacer *placerOf(QWidget *window) {
    auto *placer =
        window->findChild<FramePlacer *>(QStringLiteral("FramePlacer"), Qt::FindDirectChildrenOnly);
    return placer ? placer : new FramePlacer(window);
}

} // namespace

void moveFrameTo(QWidget *window, const QPoint &framePos) {
    setFrameGeometry(window, framePos, QSize());
}

void setFrameGeometry(QWidget *window, const QPoint &framePos, const QSize &size) {
    if (!window->isVisible()) {
        // Qt takes the position of a window not shown yet as its frame's; on X11 a window that
        // already exists on the screen is placed by its inside all the same, so it is checked
        // once its frame is known.
        if (size.isValid())
            window->resize(size);
        window->move(framePos);
        placerOf(window)->retarget(std::nullopt, QSize());
        return;
    }
    if (FramePlacer::settled(window)) {
        if (size.isValid())
            window->resize(size);
        window->move(framePos);
        return;
    }
    // While the window manager has not yet drawn the frame, a window on its way to the screen
    // is neither moved nor resized: such a request is taken as the place of its inside (the
    // title bar above the point), and may even be carried out after a later one.
    placerOf(window)->retarget(framePos, size);
}

bool titleBarOnScreen(const QPoint &framePos, int width) {
    const QRect bar(framePos, QSize(std::max(width, kGrabWidth), kTitleHeight));
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect area = screen->availableGeometry();
        const QRect shared = area.intersected(bar);
        if (bar.top() >= area.top() && bar.top() < area.bottom() && shared.width() >= kGrabWidth)
            return true;
    }
    return false;
}

} // namespace platform
