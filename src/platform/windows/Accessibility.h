#pragma once

#include <QAccessible>
#include <QString>

#include <functional>

class QAbstractSlider;
class QObject;
class QWidget;

// What a screen reader hears of a control beyond its caption, and the changes it is told
// about. Qt raises most events itself (a label's text, a name, a description, focus, a window
// opening); the program raises the rest through announceChange. Every change made here also
// reaches the watcher, so that tests can follow what was announced without a screen reader.
namespace platform {

using AccessibleChangeWatcher = std::function<void(QObject *source, QAccessible::Event change)>;
// Installs a watcher (an empty one removes it) and returns the one it replaces.
AccessibleChangeWatcher setAccessibleChangeWatcher(AccessibleChangeWatcher watcher);

// The name and description of a control without a caption of its own; a change is announced.
void setSpokenName(QWidget *widget, const QString &name);
void setSpokenDescription(QWidget *widget, const QString &description);

// A slider whose position counts the other way from the number it stands for (the question
// count's scroll bar: up means more) is read as that number, offset - value, and as a spin
// box.
void readSliderAs(QAbstractSlider *slider, int offset);

// Tells assistive technology that what source shows has changed (NameChanged for a text that
// is read as the control's name, DescriptionChanged, ...), also when Qt would not.
void announceChange(QObject *source, QAccessible::Event change);

} // namespace platform
