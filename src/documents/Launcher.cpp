/*
 * Opens links through the shell service, with a recovery loop for local files that are missing.
 * LaunchDoc expands "%LVTDIR%", fixes the slashes, and, when a local target is absent, first tries
 * the folder remembered under LinkRemapKey. If the file is not there, it asks the user through
 * BrowseForDir, and it repeats this until the file is found or the user cancels. A folder that
 * works is saved back with its backslashes masked. The final target goes to the shell, and a
 * failing result code becomes a sentence through ShellErrorText. Failures reach the caller only
 * through the optional outputs filled by fail.
 */
#include "documents/Launcher.h"

#include "documents/LinkPaths.h"
#include "documents/RunTimeError.h"
#include "platform/FileNames.h"
#include "platform/Services.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"
#include "storage/VbText.h"

#include <QFileInfo>

// Reported with kLinkSearchCancelled when the user closes the file dialog without choosing.
const QString kLinkSearchCancelledText =
    QStringLiteral("The user cancelled searching for the linked document.");

namespace {

// Used only when the open exam's extended information gives no non-blank "BadLinkMsg".
QString standardBadLinkMessage(const QString &fileName) {
    const QString &blank = basGlobals::BlankLine;
    return basGlobals::AppTitle +
           QStringLiteral(" could not find the locally installed documentation file ") + fileName +
           QStringLiteral(".") + blank +
           QStringLiteral("This may be because the documentation has not been installed. "
                          "Documentation is installed separately because ") +
           QStringLiteral("it can take up a lot of disk space. Try using the 'Install' menu "
                          "item on the main screen to install documentation.") +
           blank +
           QStringLiteral("It is possible that you may need to purchase documentation "
                          "separately, although this varies depending on the subject.") +
           blank +
           QStringLiteral("After you click OK, a file browse dialog will appear and you can "
                          "attempt to locate the documentation file on your local hard drive "
                          "or the CD. If you locate ") +
           QStringLiteral("the documentation file on the CD, this program will attempt to look "
                          "in that same location for future links.");
}

// What the shell is handed: local texts as real paths; a relative name that exists under the
// program folder as that file; anything else (web addresses, mail links) as written.
QString shellTarget(const QString &target) {
    // An empty or all-blank target comes back empty.
    const QString text = vb::trimBlanks(target);
    if (text.isEmpty())
        return text;
    // "C:\Docs\a.pdf" counts as local and becomes a real path. "docs\a.pdf" is not local (its
    // second character is 'o'), so it is tried under the program folder and kept as written when
    // no file is there.
    if (IsLocalFile(text))
        return NativePath(text);
    const QString native = NativePath(text);
    return QFileInfo::exists(native) ? native : text;
}

// Whether folder + "\" + name is there. A folder that is gone (a removed disc, a deleted
// folder) is "path not found", which the launcher logs and passes over.
bool inRememberedFolder(const QString &target) {
    // Two failures are thrown so LaunchDoc can tell them apart. Error 76 is logged, and the user
    // is then asked for the file. Error 52 reaches LaunchDoc's outer catch and fails the launch.
    switch (SearchFiles(target, false)) {
    case FileSearch::Found:
        return true;
    case FileSearch::NotFound:
        return false;
    case FileSearch::PathMissing:
        throw platform::VbError(76, QStringLiteral("Path not found"));
    case FileSearch::BadName:
        throw platform::VbError(52, QStringLiteral("Bad file name or number"));
    }
    return false;
}

// Either pointer may be null; only the outputs that were given are written.
void fail(QString *errorText, qint16 *errorNumber, int number, const QString &text) {
    if (errorNumber)
        *errorNumber = qint16(number);
    if (errorText)
        *errorText = text;
}

} // namespace

// Example: linkClass "help" with an exam database "C:\Exams\net.mdb" gives "LinkRemaphelpnet.mdb".
// Only the file name of the exam's path takes part.
QString LinkRemapKey(const QString &linkClass) {
    return QStringLiteral("LinkRemap") + linkClass +
           GetFileNameOnly(basGlobals::ExamInfo.ExamInfoDbPath);
}

// Codes without a case of their own fall through to the generic sentence below.
QString ShellErrorText(int code) {
    switch (code) {
    case 0:
        return QStringLiteral("System was out of memory or executable file was corrupt.");
    case 2:
        return QStringLiteral("The file was not found.");
    case 3:
        return QStringLiteral("The path was not found.");
    case 5:
        return QStringLiteral("Attempt was made to link to a task dynamically, or there was a "
                              "sharing or network-protection error.");
    case 6:
        return QStringLiteral("Library required separate data segments for each task.");
    case 8:
        return QStringLiteral("There was insufficient memory to start the application.");
    case 10:
        return QStringLiteral("The Windows version was incorrect.");
    case 11:
        return QStringLiteral("The executable file was invalid. Either it was not a "
                              "Windows-based application or there was an error in the .EXE "
                              "image.");
    case 12:
        return QStringLiteral("Application was designed for a different operating system.");
    case 13:
        return QStringLiteral("Application was designed for MS-DOS version 4.0.");
    case 14:
        return QStringLiteral("Type of executable file was unknown.");
    case 15:
        return QStringLiteral("Attempt was made to load a real-mode application that wasd "
                              "eveloped for an earlier version of Windows.");
    case 16:
        return QStringLiteral("Attempt was made to load a second instance of an executable "
                              "file containing multiple data segments not marked read-only.");
    case 19:
        return QStringLiteral("Attempt was made to load a compressed executable file. The file "
                              "must be decompressed before it can be loaded.");
    case 20:
        return QStringLiteral("Dynamic-link library (DLL) file was invalid. One of the DLLs "
                              "required to run this application was corrupt.");
    case 21:
        return QStringLiteral("Application requires Microsoft Windows 32-bit extensions.");
    case 31:
        return QStringLiteral(
            "There is no application associated with the given file name extension.");
    }
    // Every failure is reported with a sentence, never with an empty reason.
    return QStringLiteral("The link could not be opened.");
}

// The message always comes first, then the dialog. The returned folder is only a suggestion:
// LaunchDoc checks it for the original file name.
QString BrowseForDir(const QString &fileName, const QString &rememberedFolder) {
    try {
        platform::FileOpenRequest request;
        if (rememberedFolder.isEmpty()) {
            request.initialDir = platform::programFolder();
        } else {
            // Start where the user looked last time, when that folder is still there.
            const QString folder = NativePath(rememberedFolder);
            // When the remembered folder is gone, initialDir stays at the request's default, not
            // the program folder.
            if (QFileInfo(folder).isDir())
                request.initialDir = folder;
        }
        QString message =
            GetParam(basGlobals::ExamInfo.ExamInfoExtended, QStringLiteral("BadLinkMsg"));
        if (vb::trimBlanks(message).isEmpty())
            message = standardBadLinkMessage(fileName);
        platform::msgBox(message, platform::MsgIcon::Information, platform::MsgButtons::OK,
                         basGlobals::AppTitle);

        const QString extension = GetFileExtension(fileName);
        request.title = QStringLiteral("Please locate ") + fileName;
        request.fileName = fileName;
        // Example: "manual.pdf" gives the filter "Documents(*.pdf)|*.pdf".
        request.filter =
            QStringLiteral("Documents(*.") + extension + QStringLiteral(")|*.") + extension;
        const std::optional<QString> chosen = platform::fileDialog().getOpenFileName(request);
        if (!chosen) {
            LogDebug(QStringLiteral("BrowseForDir: Cancel was selected."));
            return QString();
        }
        // Only the folder is kept. If the user picked a file with another name, LaunchDoc's loop
        // finds no file and asks again.
        return EH_GetPathOnly(*chosen);
    } catch (const std::exception &e) {
        LogDebug(QStringLiteral("BrowseForDir: ") + runTimeError(e).description);
        return QString();
    }
}

// linkClass and the open exam together select the remembered folder. See LinkRemapKey.
bool LaunchDoc(const QString &link, QString *errorText, qint16 *errorNumber,
               const QString &linkClass) {
    try {
        const QString name = GetFileNameOnly(link);
        const QString key = LinkRemapKey(linkClass);
        const QString stored = GetSetting(key);
        QString folder = stored;
        // stored keeps the masked form, so a later write happens only when the folder really
        // changed.
        MaskBackslashes(folder, false);

        LogDebug(QStringLiteral("LaunchDoc before fixup --->") + link + QStringLiteral("<---"));
        // Variables are expanded before the slash fixup, so the program folder that is put in also
        // gets the slash treatment.
        QString target = EH_FixupFileSlash(WebExpandVariables(link));
        LogDebug(QStringLiteral("LaunchDoc after fixup --->") + target + QStringLiteral("<---"));

        // Only targets that look local and are missing enter the search. Web addresses and
        // relative names go straight to the shell.
        if (IsLocalFile(target) && !FileExists(target)) {
            // Each pass tries the current folder, then asks for a new one. The loop ends when the
            // file is found (break) or when the user cancels (return). An empty stored folder
            // skips straight to asking.
            for (;;) {
                if (!folder.isEmpty()) {
                    target = folder + QLatin1Char('\\') + name;
                    bool found = false;
                    try {
                        found = inRememberedFolder(target);
                    } catch (const platform::VbError &e) {
                        // Only "path not found" is passed over here. Other errors reach the outer
                        // catch.
                        if (e.number() != 76)
                            throw;
                        LogDebug(QStringLiteral("Error in LaunchDoc ") + e.description());
                    }
                    if (found) {
                        QString masked = folder;
                        // Settings keep the folder with '*' in place of each backslash; see
                        // MaskBackslashes.
                        MaskBackslashes(masked, true);
                        if (masked != stored)
                            PutSetting(key, masked);
                        break;
                    }
                }
                folder = BrowseForDir(name, folder);
                if (folder.isEmpty()) {
                    fail(errorText, errorNumber, kLinkSearchCancelled, kLinkSearchCancelledText);
                    return false;
                }
            }
        }

        // Relative names are taken from the program folder, like all content of an exam.
        const int code =
            platform::shell().openTarget(shellTarget(target), platform::programFolder());
        // Results above 32 count as success; anything else becomes a sentence.
        if (code > 32)
            return true;
        fail(errorText, errorNumber, code, ShellErrorText(code));
        return false;
    } catch (const std::exception &e) {
        // Any exception, not only run-time errors, becomes a number and text for the caller.
        const RunTimeError error = runTimeError(e);
        LogDebug(QStringLiteral("Error in LaunchDoc ") + error.description);
        fail(errorText, errorNumber, error.number, error.description);
        return false;
    }
}

// Uses its own link class "help", so a folder where the user once found the help file is tried
// first next time.
void LaunchHelp() {
    try {
        const QString path =
            platform::joinPath(platform::programFolder(), QStringLiteral("help.htm"));
        QString errorText;
        qint16 errorNumber = 0;
        if (!LaunchDoc(path, &errorText, &errorNumber, QStringLiteral("help")))
            LogDebug(QStringLiteral("Error launching help file: ") + path +
                     QStringLiteral(".\r\n") + errorText + QStringLiteral(" (") +
                     QString::number(errorNumber) + QStringLiteral(")"));
    } catch (const std::exception &e) {
        const RunTimeError error = runTimeError(e);
        LogDebug(QStringLiteral("LaunchHelp: ") + QString::number(error.number) +
                 QStringLiteral("  ") + error.description);
    }
}
