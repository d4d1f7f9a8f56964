#pragma once

#include <QString>

namespace vb {

// Upper case one character at a time, so that positions found in the upper-cased text are
// positions in the original (a full Unicode upper-casing may change the length).
QString upper(const QString &text);

// Index of needle in haystack without regard to case, or -1. Positions refer to haystack.
qsizetype indexOfNoCase(const QString &haystack, const QString &needle, qsizetype from = 0);

// Blanks (only " ") trimmed from both ends, like the classic Trim.
QString trimBlanks(const QString &text);

} // namespace vb
