#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Text files of exams were written by Windows programs in the system's single-byte code page;
// newer ones are UTF-8. Valid UTF-8 is taken as such, anything else as Latin-1.
QString decodeText(const QByteArray &bytes);

// The first line of a text file (without its line break), or nothing when it cannot be read.
// Only the first line is read from the disk. With maxBytes of 0 or more, no more than that many
// bytes of it are kept (cut where a character ends) and *cut tells whether the line was longer.
std::optional<QString> readFirstLine(const QString &path, qint64 maxBytes = -1,
                                     bool *cut = nullptr);

// Replaces the file at path with bytes as one step: they go into a new file beside it, which
// takes the old one's place only once every byte is on the disk. On a full disk or any other
// failure the old file stays as it was; *error says why. (A buffered QSaveFile takes a short
// write for a complete one and replaces the file with what fitted.)
bool writeFileWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The first line as the classic line input of a settings file reads it: up to CR LF or a lone
// CR. A lone line feed stays in the line. maxBytes and *cut as for readFirstLine.
std::optional<QString> readFirstCrLine(const QString &path, qint64 maxBytes = -1,
                                       bool *cut = nullptr);

} // namespace platform
