/*
 * Gives screen readers spoken names, descriptions and change events, and lets a reversed slider be
 * read as the number it stands for. Each change made here either reaches Qt's accessibility layer
 * or is raised by Qt itself, and then goes to the single watcher held in a function-local static,
 * so tests can follow it. readSliderAs stores the offset as a dynamic property on the slider.
 * readSliderFactory checks that property to give the slider the ReadSliderAccessible interface,
 * which reports offset minus position.
 */
#include "platform/windows/Accessibility.h"

#include <QAbstractSlider>
#include <QAccessibleWidget>
#include <QWidget>

namespace platform {

namespace {

// Dynamic property holding the offset; its mere presence marks a slider for the custom interface.
const char *const kReadOffset = "tesmoraReadOffset";

class ReadSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ReadSliderAccessible(QAbstractSlider *slider)
        : QAccessibleWidget(slider, QAccessible::SpinBox) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return QString::number(currentValue().toInt());
        return QAccessibleWidget::text(t);
    }
    // Example: with offset 100 and the slider at 30, the slider reads as 70; setting 80 moves the
    // slider to 20.
    QVariant currentValue() const override { return offset() - slider()->value(); }
    void setCurrentValue(const QVariant &value) override {
        slider()->setValue(offset() - value.toInt());
    }
    // Maximum and minimum swap because the read value falls as the slider rises: a range of 0..99
    // with offset 100 reads as 1..100.
    QVariant maximumValue() const override { return offset() - slider()->minimum(); }
    QVariant minimumValue() const override { return offset() - slider()->maximum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    QAbstractSlider *slider() const { return static_cast<QAbstractSlider *>(widget()); }
    int offset() const { return slider()->property(kReadOffset).toInt(); }
};

QAccessibleInterface *readSliderFactory(const QString &, QObject *object) {
    auto *slider = qobject_cast<QAbstractSlider *>(object);
    if (slider && slider->property(kReadOffset).isValid())
        return new ReadSliderAccessible(slider);
    // Returning null leaves every other object to Qt's own interfaces.
    return nullptr;
}

AccessibleChangeWatcher &watcher() {
    static AccessibleChangeWatcher current;
    return current;
}

void tellWatcher(QObject *source, QAccessible::Event change) {
    // An empty watcher means no one is listening, so calling it is skipped.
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

void readSliderAs(QAbstractSlider *slider, int offset) {
    // The factory is installed exactly once, on the first call, through a static initialised by a
    // lambda.
    static const bool installed = [] {
        QAccessible::installFactory(readSliderFactory);
        return true;
    }();
    Q_UNUSED(installed);
    slider->setProperty(kReadOffset, offset);
    // An interface made before (Qt keeps one per control) gives way to the one that reads it.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(slider);
    // The dynamic_cast tells whether the existing interface is already ours. After deleting a
    // foreign one, the second query makes Qt build a new one through the factory, now that the
    // property is set.
    if (made && !dynamic_cast<ReadSliderAccessible *>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        QAccessible::queryAccessibleInterface(slider);
    }
}

void announceChange(QObject *source, QAccessible::Event change) {
    if (!source)
        return;
    QAccessibleEvent event(source, change);
    QAccessible::updateAccessibility(&event);
    tellWatcher(source, change);
}

} // namespace platform
