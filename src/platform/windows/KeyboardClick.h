#pragma once

#include <functional>

class QWidget;

namespace platform {

// Lets the keyboard reach a control that is otherwise only clicked (a link label, a cell of
// the review map): Tab stops on it, Space or Enter clicks it, and a dashed frame shows where
// the focus is. A mouse click never gives it the focus, so what a mouse user sees is the same.
void makeKeyboardClickable(QWidget *widget, std::function<void()> click);
// Turns the Tab stop of such a control on or off (a label that is a link only sometimes).
void setKeyboardClickable(QWidget *widget, bool clickable);

} // namespace platform
