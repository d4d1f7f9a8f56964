#pragma once

#include "platform/Twips.h"
#include "platform/windows/Accessibility.h"
#include "platform/windows/Contrast.h"
#include "platform/windows/KeyboardClick.h"

#include <QFont>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QRect>
#include <QString>

// Small helpers the window builders share: positions are in twips and every control carries
// its control name as its object name.
namespace platform {

inline QRect twips(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

// The control name is the object name only: code and tests find a control by it, but nobody
// hears it. A control with a caption is announced by that caption (Qt reads the text, without
// the "&" of its access key, and follows it when it changes).
template <class W> W *named(W *widget, const QString &name) {
    widget->setObjectName(name);
    return widget;
}

// A control that shows no caption of its own (a list, a picture, a scroll bar, a text box
// without a label) gets a short human name and, where it helps, a description.
template <class W>
W *named(W *widget, const QString &name, const QString &spokenName,
         const QString &description = QString()) {
    widget->setObjectName(name);
    widget->setAccessibleName(spokenName);
    if (!description.isEmpty())
        widget->setAccessibleDescription(description);
    return widget;
}

inline QFont windowFont(const QString &family, double size, bool bold) {
    QFont font(family);
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

inline QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption,
                               const QRect &geometry, bool autoDefault) {
    auto *b = named(new QPushButton(caption, parent), name);
    b->setGeometry(geometry);
    b->setAutoDefault(autoDefault);
    return b;
}

// A menu command with its control name and, when given, its shortcut.
inline QAction *menuItem(QMenu *menu, const QString &name, const QString &caption,
                         const QKeySequence &keys = {}) {
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    if (!keys.isEmpty())
        action->setShortcut(keys);
    return action;
}

} // namespace platform
