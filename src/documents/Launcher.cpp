#include "documents/Launcher.h"

#include "platform/FileNames.h"
#include "platform/Services.h"

// First slice: the link goes to the shell unchanged. Link rewriting, remembered folders and
// the error texts come with the full launcher.
bool LaunchDoc(const QString &link, QString *errorText, qint16 *errorNumber, const QString &) {
    const int code = platform::shell().openTarget(link.trimmed(), platform::programFolder());
    if (code > 32)
        return true;
    if (errorNumber)
        *errorNumber = qint16(code);
    if (errorText)
        *errorText = QStringLiteral("The shell could not open the link.");
    return false;
}

void LaunchHelp() {
    QString errorText;
    qint16 errorNumber = 0;
    LaunchDoc(platform::joinPath(platform::programFolder(), QStringLiteral("help.htm")), &errorText,
              &errorNumber, QStringLiteral("help"));
}
