#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Text files of exams were written by Windows programs in the system's single-byte code page;
// newer ones are UTF-8. Valid UTF-8 is taken as such, anything else as Latin-1.
QString decodeText(const QByteArray &bytes);

// The first line of a text file (without its line break), or nothing when it cannot be read.
std::optional<QString> readFirstLine(const QString &path);

// The first line as the classic line input of a settings file reads it: up to CR LF or a lone
// CR. A lone line feed stays in the line.
std::optional<QString> readFirstCrLine(const QString &path);

} // namespace platform
