#pragma once

#include <QString>

class QWidget;

// Restores a window's placement record (see WindowPlacement.h), clamped to the screen.
void EH_WndPosSet(QWidget *window, const QString &name);
// Saves it, unless the window is minimized or maximized.
void SaveWindowPlacement(QWidget *window, const QString &name);
// The fixed-width windows (historical analysis, review map): 573 pixels wide, 250 to 1024 high.
void ApplyFixedWidthLimits(QWidget *window);
// Closes the open graphic and notes windows.
void CloseAuxWindows();
// Closes every open review map.
void CloseReviewMaps();
// Centres a window horizontally and within the upper 85 % of the screen.
void CenterWindow(QWidget *window);
