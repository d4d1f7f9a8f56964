#include "platform/windows/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// The part of a title bar that must lie on a screen to be grabbed.
constexpr int kGrabWidth = 40;
constexpr int kTitleHeight = 20;

// Waits for the window manager to tell the frame of a window placed before that, and moves
// the window once so that the frame, not the inside, stands at the place asked for.
class FramePlacer final : public QObject {
public:
    FramePlacer(QWidget *window, const QPoint &framePos, const QSize &size)
        : QObject(window)
        , m_window(window)
        , m_framePos(framePos)
        , m_size(size) {
        setObjectName(QStringLiteral("FramePlacer"));
        window->installEventFilter(this);
    }
    void retarget(const QPoint &framePos, const QSize &size) {
        m_framePos = framePos;
        m_size = size;
    }

    bool eventFilter(QObject *, QEvent *) override {
        if (m_done || !settled(m_window))
            return false;
        m_done = true;
        if (m_size.isValid())
            m_window->resize(m_size);
        if (m_window->frameGeometry().topLeft() != m_framePos)
            m_window->move(m_framePos);
        m_window->removeEventFilter(this);
        deleteLater();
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
    QPoint m_framePos;
    QSize m_size; // invalid: the size stays
    bool m_done = false;
};

} // namespace

void moveFrameTo(QWidget *window, const QPoint &framePos) {
    setFrameGeometry(window, framePos, QSize());
}

void setFrameGeometry(QWidget *window, const QPoint &framePos, const QSize &size) {
    const bool shown = window->isVisible();
    if (!shown || FramePlacer::settled(window)) {
        // Before the window is shown, Qt takes the position as the frame's; once the frame is
        // known, so does a move.
        if (size.isValid())
            window->resize(size);
        window->move(framePos);
        if (shown)
            return;
    }
    // While the window manager has not yet told the frame, a window on its way to the screen
    // is neither moved nor resized: such a request is taken as the place of its inside (the
    // title bar above the point), and may even be carried out after a later one. The window
    // moves once the frame is known; a window placed before it was shown is checked then too.
    auto *placer =
        window->findChild<FramePlacer *>(QStringLiteral("FramePlacer"), Qt::FindDirectChildrenOnly);
    if (placer)
        placer->retarget(framePos, shown ? size : QSize());
    else
        new FramePlacer(window, framePos, shown ? size : QSize());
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
