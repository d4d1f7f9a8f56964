#include "platform/windows/Accessibility.h"

#include <QWidget>

namespace platform {

namespace {

AccessibleChangeWatcher &watcher() {
    static AccessibleChangeWatcher current;
    return current;
}

void tellWatcher(QObject *source, QAccessible::Event change) {
    if (watcher())
        watcher()(source, change);
}

} // namespace

AccessibleChangeWatcher setAccessibleChangeWatcher(AccessibleChangeWatcher next) {
    AccessibleChangeWatcher previous = std::move(watcher());
    watcher() = std::move(next);
    return previous;
}

void setSpokenName(QWidget *widget, const QString &name) {
    if (!widget || widget->accessibleName() == name)
        return;
    // Qt raises the name-changed event itself.
    widget->setAccessibleName(name);
    tellWatcher(widget, QAccessible::NameChanged);
}

void setSpokenDescription(QWidget *widget, const QString &description) {
    if (!widget || widget->accessibleDescription() == description)
        return;
    widget->setAccessibleDescription(description);
    tellWatcher(widget, QAccessible::DescriptionChanged);
}

void announceChange(QObject *source, QAccessible::Event change) {
    if (!source)
        return;
    QAccessibleEvent event(source, change);
    QAccessible::updateAccessibility(&event);
    tellWatcher(source, change);
}

} // namespace platform
