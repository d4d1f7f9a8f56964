#pragma once

#include "mainwindow/windows/fMain.h"

#include <memory>

// A prepared main window with the exam at path open, the way the command line opens one
// (no selection dialog). Null when the exam could not be opened.
std::unique_ptr<fMain> OpenMainWindow(const QString &path);

// Deletes every question window and main window left open by a test, and with them the windows
// they own.
void DeleteSessionWindows();
