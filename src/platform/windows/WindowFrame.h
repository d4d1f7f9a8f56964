#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace platform {

// Window positions are those of the frame: the title bar's top-left corner, as
// QWidget::pos() and frameGeometry() report them for a window. moveFrameTo puts the frame
// there, before the window is first shown as well as after; while the window manager has not
// yet told the frame's size, the window moves once more as soon as it has.
void moveFrameTo(QWidget *window, const QPoint &framePos);
// The same with a new size of the window's inside, applied together with the move.
void setFrameGeometry(QWidget *window, const QPoint &framePos, const QSize &size);

// True when a window frame whose top-left corner is at framePos and that is width pixels wide
// has its title bar on a screen, where it can be grabbed: its top inside the screen's usable
// area and at least part of it across.
bool titleBarOnScreen(const QPoint &framePos, int width);

} // namespace platform
