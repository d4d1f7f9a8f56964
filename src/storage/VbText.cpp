/*
 * Case-blind search and space trimming for the settings text. indexOfNoCase upper-cases both texts
 * one character at a time, so the index it returns also fits the original haystack.
 */
#include "storage/VbText.h"

namespace vb {

QString upper(const QString &text) {
    QString result = text;
    for (QChar &c : result)
        c = c.toUpper();
    return result;
}

qsizetype indexOfNoCase(const QString &haystack, const QString &needle, qsizetype from) {
    return upper(haystack).indexOf(upper(needle), from);
}

// Only spaces are removed; tabs and line breaks stay.
QString trimBlanks(const QString &text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

} // namespace vb
