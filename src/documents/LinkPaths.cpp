/*
 * Turns Windows-style link text into paths of this platform and checks whether files exist.
 * Conversion turns backslashes into slashes, drops drive letters, anchors relative names at the
 * program folder and leaves letter case to platform::resolvePath. SearchFiles is the single
 * existence check with four outcomes. FileExists, SafeFileExists and URLExists map those outcomes
 * to a boolean. WebExpandVariables and EH_FixupFileSlash prepare link text before it is tested or
 * launched.
 */
#include "documents/LinkPaths.h"

#include "platform/FileNames.h"
#include "platform/Services.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/VbText.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

const QLatin1Char kBackslash('\\');
const QLatin1Char kSlash('/');

// The classic run-time error texts of the two failures a search can meet.
const QString kBadFileName = QStringLiteral("Bad file name or number");
const QString kPathNotFound = QStringLiteral("Path not found");

bool isSeparator(QChar c) {
    return c == kBackslash || c == kSlash;
}

// Either separator counts. The result is -1 when there is none, because both searches then give
// -1.
qsizetype lastSeparator(const QString &text) {
    return qMax(text.lastIndexOf(kBackslash), text.lastIndexOf(kSlash));
}

// Only an ASCII letter followed by a colon counts as a drive.
bool startsWithDrive(const QString &text) {
    if (text.size() < 2 || text.at(1) != QLatin1Char(':'))
        return false;
    const char16_t c = text.at(0).unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The path of a "file:" link written for this platform: "file" (blanks around it allowed), a
// colon, one "/" or three or more, then a path that names no drive ("file:///home/u/a.pdf"
// gives "/home/u/a.pdf"). "file://host/..." and drive links keep the classic treatment.
std::optional<QString> nativeFileLinkPath(const QString &link, qsizetype colon) {
    // The scheme check ignores letter case and blanks around "file".
    if (vb::upper(vb::trimBlanks(link.left(colon))) != QStringLiteral("FILE"))
        return std::nullopt;
    const QString afterColon = link.mid(colon + 1);
    qsizetype n = 0;
    while (n < afterColon.size() && afterColon.at(n) == kSlash)
        ++n;
    if (n == 0 || n == 2)
        return std::nullopt;
    const QString path = afterColon.mid(n);
    if (path.isEmpty() || startsWithDrive(path))
        return std::nullopt;
    return kSlash + path;
}

// NativePath without the letter-case lookup: an absolute, folded path.
QString absoluteNative(const QString &text) {
    // Examples: "C:\Docs\a.pdf" gives "/Docs/a.pdf", and "C:docs" gives "/docs". "docs\a.pdf" is
    // joined to the program folder. cleanPath then folds "." and ".." and drops a trailing
    // separator.
    QString path = text;
    path.replace(kBackslash, kSlash);
    if (startsWithDrive(path)) {
        path = path.mid(2);
        if (!path.startsWith(kSlash))
            path.prepend(kSlash);
    }
    if (!path.startsWith(kSlash))
        path = platform::joinPath(platform::programFolder(), path);
    return QDir::cleanPath(path);
}

bool hasWildcard(const QString &name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Only a bad name is logged. A missing folder or file is a silent false.
bool fileSearch(const QString &path, const QString &logPrefix) {
    switch (SearchFiles(path, false)) {
    case FileSearch::Found:
        return true;
    case FileSearch::BadName:
        LogDebug(logPrefix + kBadFileName);
        return false;
    case FileSearch::NotFound:
    case FileSearch::PathMissing:
        break;
    }
    return false;
}

} // namespace

QString GetFileNameOnly(const QString &text) {
    const qsizetype at = lastSeparator(text);
    return at < 0 ? text : text.mid(at + 1);
}

// "C:\Docs\a.pdf" gives "C:\Docs", and "C:\a.pdf" gives "C:". "/a.pdf" gives "/". Text whose last
// separator sits at 0 or 1 with no leading slash (e.g. "a\b", "\a") comes back unchanged, as does
// text without separators.
QString EH_GetPathOnly(const QString &text) {
    const qsizetype at = lastSeparator(text);
    if (at >= 2)
        return text.left(at);
    if (at == 0 && text.startsWith(kSlash))
        return QString(kSlash);
    return text;
}

QString GetFileExtension(const QString &text) {
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives "gz". "name." and "name" give empty.
    if (dot < 0 || dot == text.size() - 1)
        return QString();
    return text.mid(dot + 1);
}

// Examples that count as local: "/home/a", "C:\x" and "\\srv\share" (second character a
// backslash).
bool IsLocalFile(const QString &text) {
    if (text.startsWith(kSlash))
        return true;
    return text.size() >= 2 && (text.at(1) == QLatin1Char(':') || text.at(1) == kBackslash);
}

// Empty text is NotFound and text with NUL is BadName. A missing folder is PathMissing before the
// name is looked at. Names without wildcards are resolved through resolvePath, so letter case
// follows the platform. Wildcard names go through QDir name filters.
FileSearch SearchFiles(const QString &path, bool includeHidden) {
    if (path.isEmpty())
        return FileSearch::NotFound;
    if (path.contains(QChar(u'\0')))
        return FileSearch::BadName;
    const QString native = absoluteNative(path);
    // A text ending in a separator searches its folder for any file.
    const bool folderOnly = isSeparator(path.back());
    const qsizetype at = native.lastIndexOf(kSlash);
    // "/a.pdf" has its separator at 0, so its folder is the root "/".
    const QString folder = folderOnly ? native : (at <= 0 ? QString(kSlash) : native.left(at));
    const QString name = folderOnly ? QStringLiteral("*") : native.mid(at + 1);

    const QString realFolder = platform::resolvePath(folder);
    if (!QFileInfo(realFolder).isDir())
        return FileSearch::PathMissing;
    if (!hasWildcard(name)) {
        const QFileInfo info(platform::resolvePath(platform::joinPath(realFolder, name)));
        const bool found = info.isFile() && (includeHidden || !info.isHidden());
        return found ? FileSearch::Found : FileSearch::NotFound;
    }
    QDir dir(realFolder);
    // When hidden files are included, system files are included too.
    dir.setFilter(includeHidden ? QDir::Files | QDir::Hidden | QDir::System : QDir::Files);
    dir.setNameFilters({name}); // name filters ignore letter case unless told otherwise
    return dir.entryList().isEmpty() ? FileSearch::NotFound : FileSearch::Found;
}

bool FileExists(const QString &path) {
    return fileSearch(path, QStringLiteral("FileExists: "));
}

bool SafeFileExists(const QString &path) {
    return fileSearch(path, QStringLiteral("Error in SafeFileExists: "));
}

// Used in pairs: settings keep '*' where a path had backslashes, and LaunchDoc unmasks after
// reading and masks before writing.
void MaskBackslashes(QString &text, bool mask) {
    if (mask)
        text.replace(kBackslash, QLatin1Char('*'));
    else
        text.replace(QLatin1Char('*'), kBackslash);
}

// Only the first %...% pair whose name starts with "LVTDIR" (any case) is replaced, percent signs
// included. "%LVTDIRX%" matches too. The search moves on one percent at a time. In "a%b%LVTDIR%c"
// the pair "%b%" fails, and its closing percent is ignored as an opener, so "%LVTDIR%" is found
// next. With the folder "/opt/app/", "%lvtdir%\help.htm" gives "/opt/app\help.htm".
QString WebExpandVariables(const QString &link) {
    const QLatin1Char percent('%');
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = link.indexOf(percent, from);
        if (open < 0 || open == link.size() - 1)
            return link;
        const qsizetype close = link.indexOf(percent, open + 1);
        if (close < 0)
            return link;
        const QString name = link.mid(open + 1, close - open - 1);
        if (vb::upper(name).startsWith(QStringLiteral("LVTDIR"))) {
            QString folder = platform::programFolder();
            // A trailing separator is dropped so the link's own separator follows, but the root
            // "/" is kept whole.
            if (folder.size() > 1 && isSeparator(folder.back()))
                folder.chop(1);
            QString result = link;
            return result.replace(open, close - open + 1, folder);
        }
        from = open + 1;
    }
}

QString EH_FixupFileSlash(const QString &text) {
    const QString trimmed = vb::trimBlanks(text);
    QString result = text;
    if (!vb::upper(trimmed).startsWith(QStringLiteral("HTTP")) && !trimmed.startsWith(kSlash))
        result.replace(kSlash, kBackslash);

    const QString head = vb::upper(result.left(7));
    if (!head.contains(QStringLiteral("FILE:")) && !head.contains(QStringLiteral("FILE :")))
        return result;
    const qsizetype colon = head.indexOf(QLatin1Char(':'));
    // "file:" and "file:x" come back with only their slashes fixed.
    if (result.size() - colon - 1 <= 1)
        return result;
    // Only slashes changed so far, so the original text still has the colon at this place.
    if (const auto native = nativeFileLinkPath(text, colon))
        return *native;
    QString rest = result.mid(colon + 1);
    rest.replace(kSlash, kBackslash);
    qsizetype skip = 0;
    while (skip < rest.size() && (isSeparator(rest.at(skip)) || rest.at(skip) == QLatin1Char(' ')))
        ++skip;
    return rest.mid(skip);
}

bool URLExists(const QString &link) {
    FileSearch found = FileSearch::NotFound;
    const qsizetype colon = link.indexOf(QLatin1Char(':'));
    // A drive-letter or "/" path is searched as it is, without hidden files.
    if (colon == 1 || link.startsWith(kSlash)) {
        found = SearchFiles(link, false);
    } else if (!vb::upper(link).startsWith(QStringLiteral("FILE"))) {
        // Links that are not file links, such as web addresses, count as present without any
        // check.
        return true;
    } else if (colon < 0) {
        return false;
    } else if (const auto native = nativeFileLinkPath(link, colon)) {
        // File links, native or classic, also find hidden files.
        found = SearchFiles(*native, true);
    } else {
        QString rest = link.mid(colon + 1);
        qsizetype skip = 0;
        while (skip < rest.size() && isSeparator(rest.at(skip)))
            ++skip;
        rest = rest.mid(skip);
        if (rest.isEmpty())
            return false;
        rest.replace(kSlash, kBackslash);
        found = SearchFiles(rest, true);
    }
    const QString tail = basGlobals::BlankLine + link;
    switch (found) {
    case FileSearch::Found:
        return true;
    case FileSearch::NotFound:
        return false;
    case FileSearch::PathMissing:
        LogDebug(QStringLiteral("Error in URLExists: ") + kPathNotFound + tail);
        return false;
    case FileSearch::BadName:
        // Like any other failure of the search, the link counts as present.
        LogDebug(QStringLiteral("Error in URLExists: ") + kBadFileName + tail);
        return true;
    }
    return true;
}

// Empty text stays empty instead of becoming the program folder. Otherwise absoluteNative builds
// the path and resolvePath matches its letter case.
QString NativePath(const QString &text) {
    if (text.isEmpty())
        return text;
    return platform::resolvePath(absoluteNative(text));
}
