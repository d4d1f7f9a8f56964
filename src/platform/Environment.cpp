#include "platform/Environment.h"

#include "platform/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString Environment::programFolder() {
    if (m_programFolder)
        return *m_programFolder;
    const QString executable = executableFolder();
    const QString folder =
        !executable.isEmpty() && holdsProgramFiles(executable) && canWrite(executable)
            ? executable
            : userDataFolder();
    // Before the application object exists the executable is not known yet: decide again.
    if (!executable.isEmpty())
        m_programFolder = folder;
    return folder;
}

QString Environment::executableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QString();
}

QString Environment::userDataFolder() {
    // The folder is named after the program, whatever the executable is called.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tesmora");
}

bool Environment::canWrite(const QString &folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QString Environment::systemTempFolder() {
    return QDir::tempPath();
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

bool holdsProgramFiles(const QString &folder) {
    return !listFiles(folder, {QStringLiteral("*.rec"), QStringLiteral("TESMORA.INI")}).isEmpty();
}

QString installedContentFolder(const QString &executableFolder) {
    return QDir::cleanPath(executableFolder + QStringLiteral("/../share/tesmora"));
}

} // namespace platform
