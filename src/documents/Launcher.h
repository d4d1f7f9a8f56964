#pragma once

#include <QString>

// The one way the program opens a document, web address, report, help page or program.
// Returns true when the shell accepted the request; on failure *errorText and *errorNumber
// tell why. linkClass names the kind of link ("help", "Reports", "QuestionLink", "Shell", ...)
// and keys the folder remembered for such links.
bool LaunchDoc(const QString &link, QString *errorText, qint16 *errorNumber,
               const QString &linkClass);

// Opens "help.htm" of the program folder (F1 in every window). Failures are only logged.
void LaunchHelp();
