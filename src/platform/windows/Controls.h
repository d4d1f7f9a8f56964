#pragma once

#include "platform/Twips.h"

#include <QFont>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QRect>
#include <QString>

// Small helpers the window builders share: positions are given in twips and every control
// carries its control name as its object name.
namespace platform {

inline QRect twips(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

template <class W> W *named(W *widget, const QString &name) {
    widget->setObjectName(name);
    return widget;
}

// Controls without a text of their own are announced (and found) by their control name.
template <class W> W *namedAccessible(W *widget, const QString &name) {
    widget->setObjectName(name);
    if (widget->accessibleName().isEmpty())
        widget->setAccessibleName(name);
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
