#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// File names are matched the way the exams' home file system matched them: without regard to
// letter case. Every lookup of a name that came from exam data, settings or the command line
// goes through resolvePath.

// The existing path that matches path letter for letter except for case; an exact match is
// preferred. When nothing matches, the path is returned unchanged, so that the caller's own
// "missing file" handling names what was asked for.
QString resolvePath(const QString &path);

// True when resolvePath finds an existing file or folder.
bool pathExists(const QString &path);

// Files of folder whose names match one of the wildcard patterns ("*.rec"), without regard to
// case, sorted by name. Full paths.
QStringList listFiles(const QString &folder, const QStringList &patterns);

// folder + "/" + name, without doubling the separator.
QString joinPath(const QString &folder, const QString &name);

} // namespace platform
