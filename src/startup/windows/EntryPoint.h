#pragma once

#include <QString>

// The program's entry point: chooses the shell launcher, a single session or the interactive
// run from the argument text.
int RunTesmora(int argc, char **argv);

// The last-resort box of the start-up path.
void StartupErrorBox(int number, const QString &source, const QString &description);

// Shell-launcher mode ("/L32"): opens the target through the launcher, no window.
void RunShellLauncher(const QString &argumentText);

// Single-session mode; true when a question window was opened and the program runs on.
bool RunCommandLineSession(const QString &upperText);
