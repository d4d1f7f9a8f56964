/*
 * Gives a mouse-only widget a keyboard path through an event filter that is a child of that
 * widget, so it is deleted with it. The filter turns an unmodified Space or Enter into the click
 * callback, draws a dashed focus frame over the widget's own painting, and repaints on focus
 * changes so the frame appears and disappears.
 */
#include "platform/windows/KeyboardClick.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace platform {

namespace {

class KeyboardClick final : public QObject {
public:
    KeyboardClick(QWidget *widget, std::function<void()> click)
        : QObject(widget)
        , m_widget(widget)
        , m_click(std::move(click)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != m_widget)
            return false;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool press = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
                               key->key() == Qt::Key_Enter;
            // Keypad Enter carries KeypadModifier, so that modifier alone is allowed; the key is
            // swallowed even without a callback.
            if (press && !(key->modifiers() & ~Qt::KeypadModifier) && m_widget->hasFocus()) {
                if (m_click)
                    m_click();
                return true;
            }
        } else if (event->type() == QEvent::Paint && m_widget->hasFocus()) {
            // The control paints itself first; the focus frame goes over it.
            static_cast<QObject *>(m_widget)->event(event);
            // Calling event() directly skips the event filters, so painting the widget does not
            // re-enter this filter.
            QPainter painter(m_widget);
            painter.setPen(QPen(m_widget->palette().color(QPalette::Highlight), 1, Qt::DashLine));
            painter.drawRect(m_widget->rect().adjusted(0, 0, -1, -1));
            // Returning true keeps Qt from painting the widget a second time over the frame.
            return true;
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // Repaint so the frame is drawn on focus-in and removed on focus-out.
            m_widget->update();
        }
        return false;
    }

private:
    QWidget *m_widget;
    std::function<void()> m_click;
};

} // namespace

void makeKeyboardClickable(QWidget *widget, std::function<void()> click) {
    widget->installEventFilter(new KeyboardClick(widget, std::move(click)));
    widget->setFocusPolicy(Qt::TabFocus);
}

void setKeyboardClickable(QWidget *widget, bool clickable) {
    widget->setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
    // Dropping the focus as well keeps keys from still reaching a control that is no longer
    // clickable.
    if (!clickable && widget->hasFocus())
        widget->clearFocus();
}

} // namespace platform
