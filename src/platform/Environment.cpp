#include "platform/Environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace platform {

QString SystemEnvironment::programFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QString();
}

QString SystemEnvironment::variable(const QString &name) {
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString SystemEnvironment::windowsFolder() {
    // There is no Windows folder here; a WINDIR variable names one, else the user's own
    // configuration folder for this program holds the "WIN.INI" it may want.
    const QString windir = variable(QStringLiteral("WINDIR"));
    if (!windir.isEmpty())
        return windir;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tesmora");
}

QString SystemEnvironment::systemTempFolder() {
    return QDir::tempPath();
}

} // namespace platform
