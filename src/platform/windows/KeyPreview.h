#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace platform {

// Key preview: the window sees every key press and release meant for it or any of its
// controls before they do. The handler returns true to swallow the key.
class KeyPreview : public QObject {
public:
    using Handler = std::function<bool(QKeyEvent *)>;
    KeyPreview(QWidget *window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    Handler m_handler;
    const QEvent *m_lastEvent = nullptr;
    int m_lastType = 0;
    QPointer<QWidget> m_lastReceiver;
};

} // namespace platform
