/*
 * Fills the user's program folder from the installed content beside the executable and uses a
 * marker file to make the copy resumable. The marker is written before any copying and removed
 * only when every file was copied. A later start that finds the marker copies whatever is still
 * missing. Each file is written under a .part name and then renamed into place.
 */
#include "platform/ProgramFolderCopy.h"

#include "platform/FileNames.h"
#include "platform/Services.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace platform {

const QString kUnfinishedCopyMarker = QStringLiteral(".tesmora-copy-unfinished");

namespace {

// Copies one file under a temporary name first, so that a copy cut short never looks like a
// file the user already has.
bool copyOne(const QString &source, const QString &target, QString *error) {
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        *error = QStringLiteral("the folder %1 cannot be made")
                     .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
        return false;
    }
    // A .part file left by an earlier start that was cut short is removed so the copy starts
    // clean.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    QFile in(source);
    if (!in.copy(partial)) {
        *error = in.errorString();
        QFile::remove(partial);
        return false;
    }
    QFile out(partial);
    // Installed files may be read-only; the owner gets read and write so the user can change the
    // copy later.
    out.setPermissions(out.permissions() | QFile::ReadOwner | QFile::WriteOwner);
    if (!out.rename(target)) {
        *error = out.errorString();
        QFile::remove(partial);
        return false;
    }
    return true;
}

} // namespace

ProgramFolderCopy prepareProgramFolder() {
    ProgramFolderCopy result;
    Environment &env = environment();
    const QString folder = QDir::cleanPath(env.programFolder());
    const QString executable = env.executableFolder();
    // An empty program folder, or the executable's own folder, is left untouched.
    if (folder.isEmpty() || folder == QDir::cleanPath(executable))
        return result;
    const QString marker = joinPath(folder, kUnfinishedCopyMarker);
    // An existing folder without the marker counts as complete. A missing folder or a present
    // marker leads to copying.
    if (QFileInfo(folder).isDir() && !QFileInfo::exists(marker))
        return result;

    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("The folder cannot be made.");
        return result;
    }
    QFile markerFile(marker);
    if (!markerFile.open(QIODevice::WriteOnly)) {
        result.error = markerFile.errorString();
        return result;
    }
    markerFile.close();

    const QString source = installedContentFolder(executable);
    if (!QFileInfo(source).isDir()) {
        result.error = QStringLiteral("The installed exams were not found in %1.")
                           .arg(QDir::toNativeSeparators(source));
        return result;
    }
    QStringList failures;
    const QDir sourceDir(source);
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = sourceDir.relativeFilePath(file);
        const QString target = joinPath(folder, relative);
        // pathExists matches without regard to case, so a user file spelled in another case is
        // kept. A symbolic link at the target is also left alone, even one whose target is gone.
        if (pathExists(target) || QFileInfo(target).isSymLink())
            continue;
        QString why;
        if (copyOne(file, target, &why))
            result.copied << relative;
        else
            failures << QDir::toNativeSeparators(relative) + QStringLiteral(": ") + why;
    }
    if (!failures.isEmpty()) {
        failures.sort();
        // A handful of names tell the reason; a whole folder that fails is summed up.
        constexpr int kNamed = 5;
        // With 8 failures, 5 are named and a sixth line reads "... and 3 more". The marker stays,
        // so the next start retries them.
        const qsizetype more = failures.size() - kNamed;
        if (more > 0) {
            failures.resize(kNamed);
            failures << QStringLiteral("... and %1 more").arg(more);
        }
        result.error = failures.join(QLatin1Char('\n'));
        return result;
    }
    QFile::remove(marker);
    return result;
}

} // namespace platform
