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
    FramePlacer(QWidget *window, const QPoint &framePos)
        : QObject(window)
        , m_window(window)
        , m_framePos(framePos) {
        setObjectName(QStringLiteral("FramePlacer"));
        window->installEventFilter(this);
    }
    void retarget(const QPoint &framePos) { m_framePos = framePos; }

    bool eventFilter(QObject *, QEvent *) override {
        if (m_done || !m_window->isVisible() || !frameKnown(m_window))
            return false;
        m_done = true;
        if (m_window->frameGeometry().topLeft() != m_framePos)
            m_window->move(m_framePos);
        m_window->removeEventFilter(this);
        deleteLater();
        return false;
    }

    static bool frameKnown(const QWidget *window) {
        return window->frameGeometry() != window->geometry();
    }

private:
    QWidget *m_window;
    QPoint m_framePos;
    bool m_done = false;
};

} // namespace

void moveFrameTo(QWidget *window, const QPoint &framePos) {
    window->move(framePos);
    if (window->isVisible() && FramePlacer::frameKnown(window))
        return;
    // Before the window manager has drawn the frame, a window that already exists on the
    // screen is placed by its inside, with the title bar above the point (on X11 even a
    // window not yet created may be): once the frame is known the window moves once more.
    auto *placer =
        window->findChild<FramePlacer *>(QStringLiteral("FramePlacer"), Qt::FindDirectChildrenOnly);
    if (placer)
        placer->retarget(framePos);
    else
        new FramePlacer(window, framePos);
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
