#pragma once

#include <QString>

// Placement records of secondary windows: "Left"/"Top"/"Width"/"Height" + name items in the
// settings text, in twips.
struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect &) const = default;
};

// Where a window of the current geometry goes when its record is restored on a screen of the
// given size: stored sizes that fit are taken, and the edges are clamped so that the window
// stays on the screen (a missing edge puts it at 0).
WindowRect RestoredPlacement(const QString &settingsText, const QString &name,
                             const WindowRect &current, int screenWidth, int screenHeight);

// Writes the four items of name.
void StorePlacement(QString &settingsText, const QString &name, const WindowRect &rect);

enum class WindowShowState { Normal, Minimized, Maximized };
// The windows that remember their state as well write prefix + "X", "Y", "WIDTH", "HEIGHT" and
// "STATE" on unload: all five in the normal state, only the state ("2") when maximised, nothing
// when minimised.
void StoreStatePlacement(QString &settingsText, const QString &prefix, WindowShowState state,
                         const WindowRect &rect);
// A whole number stored under key; anything else counts as 0.
int StoredWholeNumber(const QString &settingsText, const QString &key);
