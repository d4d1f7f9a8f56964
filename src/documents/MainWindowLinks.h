#pragma once

#include <QString>

// What the main window opens through the launcher.

// A click on the web link label lblWebLink; link is its hidden value (setting "WEBLINK").
// A failure is shown as "Error linking to document ..." (plain box, application title).
void OpenMainWebLink(const QString &link);

// Help > "Contents": opens "help.htm" of the program folder when it exists; nothing happens
// when it does not. A failure is shown as "Unable to launch the help file: " + path.
void OpenHelpContents();
