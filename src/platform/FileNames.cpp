#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

QString matchInFolder(const QString &folder, const QString &name) {
    const QString exact = joinPath(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return joinPath(folder, entry);
    }
    return QString();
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
