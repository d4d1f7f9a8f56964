/*
 * Starts the separate programs named in "WIN.INI" or found in the program folder. winIniValue
 * reads a key through the profile service. startProgram turns a failed start into a thrown error,
 * so each caller's own catch block reports it. Each public routine catches its errors:
 * StartSkillCheck, LaunchSimulator and, when debugging is on, SkillCheckAvailable show a message
 * box, while the others only log. NativeCommandLine converts a "WIN.INI" command line before
 * LaunchSimulator hands it to the shell service.
 */
#include "documents/ExternalPrograms.h"

#include "documents/LinkPaths.h"
#include "documents/RunTimeError.h"
#include "platform/FileNames.h"
#include "platform/Services.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// The buffer size passed with every "WIN.INI" read in this file.
constexpr int kIniBuffer = 255;

// The default is empty, so a missing section or key reads as an empty value.
QString winIniValue(const QString &section, const QString &key) {
    return platform::profile().getPrivateProfileString(section, key, QString(), WinIniPath(),
                                                       kIniBuffer);
}

// Starting a program that cannot run is an error like any other of the caller's.
void startProgram(const QString &commandLine, const QString &workingDir) {
    // The shell service reports a failed start by returning 0 and may fill error with a reason.
    QString error;
    // An empty reason becomes "File not found", so the thrown error always carries a description
    // for the caller's message.
    if (platform::shell().startProgram(commandLine, &error, workingDir) == 0)
        throw platform::VbError(53, error.isEmpty() ? QStringLiteral("File not found") : error);
}

// True for "bin/sim", "C:\Tools\sim.exe" or "C:sim.exe". A bare name like "sim.exe" is left as
// written by NativeCommandLine.
bool namesPath(const QString &program) {
    return program.contains(QLatin1Char('\\')) || program.contains(QLatin1Char('/')) ||
           (program.size() >= 2 && program.at(1) == QLatin1Char(':'));
}

} // namespace

QString WinIniPath() {
    const QString folder = platform::environment().windowsFolder();
    // Without a Windows folder there is no "WIN.INI" (never one of the current folder).
    return folder.isEmpty() ? QString() : platform::joinPath(folder, QStringLiteral("WIN.INI"));
}

// A failed read is logged and gives an empty folder, so callers treat it like an unset key.
QString EH_GetSkillCheckDir() {
    try {
        return winIniValue(QStringLiteral("LVT"), QStringLiteral("SCDir"));
    } catch (const std::exception &) {
        LogDebug(QStringLiteral("Error in EH_GetSkillCheckDir"));
        return QString();
    }
}

bool SkillCheckAvailable() {
    try {
        const QString folder = EH_GetSkillCheckDir();
        if (folder.isEmpty())
            return false;
        // The folder is written Windows-style, so "\launcher.exe" is appended before NativePath
        // converts the whole text.
        return QFileInfo(NativePath(folder + QStringLiteral("\\launcher.exe"))).isFile();
    } catch (const std::exception &e) {
        // Without debugging, a failure only hides the menu.
        if (basGlobals::DebugEnabled)
            platform::msgBox(QStringLiteral("Error ") + QString::number(runTimeError(e).number) +
                                 QStringLiteral(" setting Skillcheck menu."),
                             platform::MsgIcon::Information, platform::MsgButtons::OK,
                             basGlobals::AppTitle);
        return false;
    }
}

// A missing folder is thrown into this routine's own catch, so the user gets the same "Error ...
// launching Skill Check." box as for a failed start.
void StartSkillCheck() {
    try {
        const QString folder = EH_GetSkillCheckDir();
        const QString workingDir = NativePath(folder);
        // The launcher runs in its own folder; the program's current folder stays as it is.
        if (folder.isEmpty() || !QFileInfo(workingDir).isDir())
            throw platform::VbError(76, QStringLiteral("Path not found"));
        startProgram(platform::quoteArgument(NativePath(folder + QStringLiteral("\\launcher.exe"))),
                     workingDir);
    } catch (const std::exception &e) {
        platform::msgBox(QStringLiteral("Error ") + QString::number(runTimeError(e).number) +
                             QStringLiteral(" launching Skill Check."),
                         platform::MsgIcon::Information, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
    }
}

// Every failure ends in one message box and a false result. The caller only needs the boolean.
bool LaunchSimulator() {
    try {
        const QString commandLine =
            NativeCommandLine(winIniValue(QStringLiteral("SIMR"), QStringLiteral("SIMRExe")));
        // The user is told which program is missing, or that none is named at all.
        if (commandLine.isEmpty()) {
            // The full path is shown when the Windows folder is known; otherwise only the bare
            // file name.
            const QString winIni =
                WinIniPath().isEmpty() ? QStringLiteral("WIN.INI") : WinIniPath();
            throw platform::VbError(53, QStringLiteral("No simulator is installed: ") + winIni +
                                            QStringLiteral(" names no program in section SIMR, "
                                                           "key SIMRExe."));
        }
        QString error;
        if (platform::shell().startProgram(commandLine, &error) == 0) {
            // commandLine is already quoted by NativeCommandLine, so it is split again to name
            // just the program in the message.
            const QString program = QProcess::splitCommand(commandLine).value(0);
            throw platform::VbError(53,
                                    (error.isEmpty() ? QStringLiteral("File not found") : error) +
                                        QStringLiteral(": ") + program);
        }
        return true;
    } catch (const std::exception &e) {
        platform::msgBox(QStringLiteral("Error launching Simulator.") + basGlobals::BlankLine +
                             runTimeError(e).description,
                         platform::MsgIcon::Exclamation, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
        return false;
    }
}

// A missing installer is told to the user. A failed start of an existing installer is only logged.
void StartExtDocInstaller(const QString &iniFile) {
    try {
        const QString folder = platform::programFolder();
        const QString installer = platform::joinPath(folder, QStringLiteral("InstExtL.Exe"));
        if (platform::pathExists(installer)) {
            // The INI file is named relative to the program folder, where the installer runs.
            startProgram(platform::quoteArgument(platform::resolvePath(installer)) +
                             QLatin1Char(' ') + platform::quoteArgument(iniFile),
                         folder);
        } else {
            const QString &blank = basGlobals::BlankLine;
            platform::msgBox(QStringLiteral("The external documentation installation program "
                                            "(InstExtL.exe) could not be located at:") +
                                 blank + installer + blank + QStringLiteral("Please reinstall ") +
                                 basGlobals::AppTitle,
                             platform::MsgIcon::Critical, platform::MsgButtons::OK,
                             basGlobals::AppTitle);
        }
    } catch (const std::exception &e) {
        LogDebug(QStringLiteral("EH_mnuInstallSub_Click: ") + runTimeError(e).description);
    }
}

// Example: "C:\Tools\sim.exe -x" splits into "C:\Tools\sim.exe" and "-x". The first part names a
// path, so it becomes this platform's path for "/Tools/sim.exe". Each part then goes through
// quoteArgument, and the parts are joined with single blanks.
QString NativeCommandLine(const QString &commandLine) {
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        return QString();
    QString program = parts.takeFirst();
    if (namesPath(program))
        program = NativePath(program);
    QStringList quoted{platform::quoteArgument(program)};
    for (const QString &argument : std::as_const(parts))
        quoted << platform::quoteArgument(argument);
    return quoted.join(QLatin1Char(' '));
}
