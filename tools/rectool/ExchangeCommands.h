#pragma once

#include <QString>

// rectool's "import" and "export": question files of the exchange formats to exam files and
// back. Both draw or read pictures, which needs the screen libraries' application object; they
// run without a display.

// True for "import" and "export".
bool isExchangeCommand(const QString &command);

// Runs "rectool import ..." or "rectool export ..." (argv as main received it) and returns the
// exit status.
int runExchangeCommand(int argc, char *argv[]);

// The usage lines of both commands.
QString exchangeUsage();
