/*
 * Registers the program under the App Paths key of the local machine root, writing its full path
 * and its folder as two values.
 */
#include "startup/AppPath.h"

#include "platform/FileNames.h"
#include "platform/Services.h"
#include "storage/DebugLog.h"
#include "storage/RegistryLayer.h"

const QString kAppPathsKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\tesmora2.exe");

void SetAppPath() {
    const QString folder = platform::programFolder();
    QString error;
    // The empty value name selects the key's default value; a failure is logged and the "Path"
    // write still runs.
    if (!SetRegString(platform::RegistryRoot::LocalMachine, kAppPathsKey, QString(),
                      platform::joinPath(platform::environment().executableFolder(),
                                         QStringLiteral("tesmora2")),
                      &error))
        LogDebug(QStringLiteral("SetAppPath Default: ") + error);
    if (!SetRegString(platform::RegistryRoot::LocalMachine, kAppPathsKey, QStringLiteral("Path"),
                      folder, &error))
        LogDebug(QStringLiteral("SetAppPath Path: ") + error);
}
