/*
 * Opens the main window's web link and help file through LaunchDoc and tells the user when a
 * launch fails.
 */
#include "documents/MainWindowLinks.h"

#include "documents/Launcher.h"
#include "documents/LinkPaths.h"
#include "documents/RunTimeError.h"
#include "platform/FileNames.h"
#include "platform/Services.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"

void OpenMainWebLink(const QString &link) {
    QString errorText;
    qint16 errorNumber = 0;
    if (LaunchDoc(link, &errorText, &errorNumber, QStringLiteral("WebLinkMain")))
        return;
    // The message shows the link with its %LVTDIR% variable replaced by the program folder, while
    // LaunchDoc was handed the link as stored.
    platform::msgBox(QStringLiteral("Error linking to document ") + WebExpandVariables(link) +
                         QStringLiteral(".") + basGlobals::BlankLine + errorText +
                         QStringLiteral(" (") + QString::number(errorNumber) + QStringLiteral(")"),
                     platform::MsgIcon::None, platform::MsgButtons::OK, basGlobals::AppTitle);
}

void OpenHelpContents() {
    try {
        const QString path =
            platform::joinPath(platform::programFolder(), QStringLiteral("help.htm"));
        // A missing help file ends here silently, with no message.
        if (!FileExists(path))
            return;
        QString errorText;
        qint16 errorNumber = 0;
        if (!LaunchDoc(path, &errorText, &errorNumber, QStringLiteral("LVTHelp")))
            platform::msgBox(QStringLiteral("Unable to launch the help file: ") + path,
                             platform::MsgIcon::Critical, platform::MsgButtons::OK,
                             basGlobals::AppTitle);
    } catch (const std::exception &e) {
        // Thrown failures are only logged: a VbError keeps its own number, std::bad_alloc becomes
        // 7 and any other exception becomes 51 with its what() text.
        const RunTimeError error = runTimeError(e);
        LogDebug(QStringLiteral("Launching help: ") + QString::number(error.number) +
                 QStringLiteral(" ") + error.description);
    }
}
