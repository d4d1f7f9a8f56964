#include "documents/windows/HelpKey.h"

#include "documents/Launcher.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {
// Restores the pointer on every way out.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};
} // namespace

void ShowHelp() {
    BusyPointer busy;
    LaunchHelp();
}

HelpKeyFilter *HelpKeyFilter::install(QWidget *window) {
    return new HelpKeyFilter(window);
}

HelpKeyFilter::HelpKeyFilter(QWidget *window)
    : QObject(window) {
    setObjectName(QStringLiteral("HelpKeyFilter"));
    watch(window);
}

void HelpKeyFilter::watch(QObject *object) {
    object->installEventFilter(this);
    const QList<QWidget *> children = object->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
}

bool HelpKeyFilter::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // Called while the child is being built: only its QObject part may be used here.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType() && child != this)
            watch(child);
        break;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && !key->isAutoRepeat()) {
            ShowHelp();
            return true; // handled once, not again by the window around the control
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
