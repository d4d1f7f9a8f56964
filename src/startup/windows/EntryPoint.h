#pragma once

#include <QString>

// The program's entry point: chooses the shell launcher, a single session or the interactive
// run from the argument text.
int RunTesmora(int argc, char **argv);

// The application object's identity and look: its name, the desktop entry that gives the
// desktop its task name and icon (window titles stay exactly as the windows set them), and
// colours in which every text, also a disabled one, is readable.
void ConfigureApplication();

// The last-resort box of the start-up path.
void StartupErrorBox(int number, const QString &source, const QString &description);

// Shell-launcher mode ("/L32"): opens the target through the launcher, no window.
void RunShellLauncher(const QString &argumentText);

// Single-session mode; true when a question window was opened and the program runs on.
bool RunCommandLineSession(const QString &upperText);
