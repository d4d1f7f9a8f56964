#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace platform {

namespace {

// Matching a name without regard to case reads the whole folder, and the program looks up the
// same pictures at every question. So the names read are kept per folder (folded name to the
// name on disk, the first in name order where several fold alike). A kept name is used only
// while that file still exists, and a name not kept reads the folder afresh: files added,
// renamed or removed since are seen as they are now.
class FolderNames {
public:
    QString find(const QString &folder, const QString &name) {
        const QString key = name.toCaseFolded();
        QMutexLocker lock(&m_mutex);
        const auto kept = m_folders.constFind(folder);
        if (kept != m_folders.cend()) {
            const QString onDisk = kept->value(key);
            if (!onDisk.isEmpty() && QFileInfo::exists(joinPath(folder, onDisk)))
                return joinPath(folder, onDisk);
        }
        const QHash<QString, QString> &names = read(folder);
        const QString onDisk = names.value(key);
        return onDisk.isEmpty() ? QString() : joinPath(folder, onDisk);
    }

private:
    static constexpr qsizetype kMaxFolders = 64;

    const QHash<QString, QString> &read(const QString &folder) {
        const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
        const QStringList entries = dir.entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QHash<QString, QString> names;
        names.reserve(entries.size());
        for (const QString &entry : entries) {
            const QString folded = entry.toCaseFolded();
            if (!names.contains(folded))
                names.insert(folded, entry);
        }
        if (m_folders.size() >= kMaxFolders && !m_folders.contains(folder))
            m_folders.clear();
        return m_folders[folder] = std::move(names);
    }

    QMutex m_mutex;
    QHash<QString, QHash<QString, QString>> m_folders;
};

QString matchInFolder(const QString &folder, const QString &name) {
    const QString exact = joinPath(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    static FolderNames names;
    return names.find(folder, name);
}

} // namespace

QString joinPath(const QString &folder, const QString &name) {
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString resolvePath(const QString &path) {
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    for (const QString &part : parts) {
        const QString next =
            matchInFolder(current == QStringLiteral("/") ? QString() : current, part);
        if (next.isEmpty())
            return path;
        current = next.startsWith(QLatin1Char('/')) ? next : QLatin1Char('/') + next;
    }
    return current;
}

bool pathExists(const QString &path) {
    return !path.isEmpty() && QFileInfo::exists(resolvePath(path));
}

QStringList listFiles(const QString &folder, const QStringList &patterns) {
    QDir dir(resolvePath(folder));
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setNameFilters(patterns);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // QDir matches name filters without regard to case unless told otherwise.
    QStringList result;
    const QStringList names = dir.entryList();
    for (const QString &name : names)
        result << dir.filePath(name);
    return result;
}

} // namespace platform
