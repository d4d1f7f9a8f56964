#pragma once

#include <QString>

// The one way the program opens a document, web address, report, help page or program.
// Returns true when the shell accepted the request; on failure *errorText and *errorNumber
// tell why (they are written only then). linkClass names the kind of link ("help", "Reports",
// "QuestionLink", "Shell", ...) and keys the folder remembered for such links: when a local
// file is missing, the user is asked to locate it, and the folder found is tried first for
// later links of the same class and exam.
bool LaunchDoc(const QString &link, QString *errorText, qint16 *errorNumber,
               const QString &linkClass);

// Opens "help.htm" of the program folder (F1 in every window). Failures are only logged.
// Windows call it through ShowHelp or HelpKeyFilter (documents/windows/HelpKey.h), which
// also show the busy pointer.
void LaunchHelp();

// Asks the user to locate fileName: a message, then the file-open dialog. Returns the folder
// of the chosen file, or empty when the user cancelled.
QString BrowseForDir(const QString &fileName, const QString &rememberedFolder);

// The settings key of the folder remembered for linkClass and the open exam.
QString LinkRemapKey(const QString &linkClass);

// The sentence for a shell result code that is not a success.
QString ShellErrorText(int code);

// Error number and text of a search the user cancelled.
constexpr qint16 kLinkSearchCancelled = 2;
extern const QString kLinkSearchCancelledText;
