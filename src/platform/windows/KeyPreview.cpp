#include "platform/windows/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>

namespace platform {

KeyPreview::KeyPreview(QWidget *window, Handler handler)
    : QObject(window)
    , m_window(window)
    , m_handler(std::move(handler)) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !m_window || widget->window() != m_window)
        return false;
    // An ignored key travels on to the parent as the same event object: look at it once,
    // where it first arrives.
    if (event == m_lastEvent && event->type() == m_lastType && m_lastReceiver &&
        widget == m_lastReceiver->parentWidget()) {
        m_lastReceiver = widget;
        return false;
    }
    m_lastEvent = event;
    m_lastType = event->type();
    m_lastReceiver = widget;
    return m_handler(static_cast<QKeyEvent *>(event));
}

} // namespace platform
