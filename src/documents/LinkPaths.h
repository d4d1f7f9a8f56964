#pragma once

#include <QString>

// Text routines for links and paths. Exam data and settings write paths Windows-style
// ("C:\docs\a.pdf", "\\server\share", "%LVTDIR%\docs", "file:///C:/a.pdf"); these routines keep
// their classic behaviour for such texts and also understand this platform's own paths
// ("/home/u/a.pdf", "file:///home/u/a.pdf"). A text becomes a real file-system path only
// through NativePath, where it meets the file system or the shell.

// The part after the last "\" or "/"; the whole text when there is none.
QString GetFileNameOnly(const QString &text);

// The part before the last "\" or "/" when that separator stands at position 3 or later;
// a native path in the root ("/a.pdf") gives "/"; otherwise the text unchanged.
QString EH_GetPathOnly(const QString &text);

// The part after the last "."; empty when there is no "." or it is the last character.
QString GetFileExtension(const QString &text);

// A drive path ("C:..."), a network path ("\\...") or a native absolute path ("/...").
bool IsLocalFile(const QString &text);

// Whether a search for the path finds a file (wildcards allowed in the name, hidden files not
// counted, letter case ignored). Failures are logged and give false.
bool FileExists(const QString &path);
bool SafeFileExists(const QString &path);

// mask: every "\" becomes "*"; otherwise every "*" becomes "\". Settings values end at the
// first "\", so folders are stored masked.
void MaskBackslashes(QString &text, bool mask);

// Replaces the first "%LVTDIR...%" variable (any letter case) by the program folder.
QString WebExpandVariables(const QString &link);

// Turns "/" into "\" (except in web addresses and native paths) and strips a "file:" prefix.
QString EH_FixupFileSlash(const QString &text);

// Whether the target of a link is there: local files and "file:" links are searched, other
// links are taken as present.
bool URLExists(const QString &link);

// The real path a text names on this platform:
// - "\" becomes "/";
// - a leading drive letter ("C:") is dropped and the rest taken from the root: one file tree
//   here, so "C:\docs\a.pdf" names "/docs/a.pdf" (nothing is guessed beyond that);
// - a relative text is taken from the program folder;
// - "." and ".." and doubled separators are folded; each name is then matched without regard
//   to letter case (platform::resolvePath), so an existing file comes back as it is spelled on
//   disk, a missing one as asked for.
QString NativePath(const QString &text);

// The outcome of a file-system search, for callers that tell its failures apart.
enum class FileSearch { Found, NotFound, PathMissing, BadName };
FileSearch SearchFiles(const QString &path, bool includeHidden);
