#pragma once

#include <QString>

// Parameter strings: "{KEY=value}" items, read by key. The first item of a key counts; a
// value runs to the next "}" or to the end of the text.

// The value, or an empty text when the key is missing. Keys compare without regard to case.
QString GetParam(const QString &text, const QString &key);

// The value as a 16-bit whole number (blanks trimmed, fractions to the nearest whole number),
// or -1 when the key is missing or the value is not numeric. A value out of range returns -1
// and sets *error to "Overflow" (the caller decides what that means).
qint16 GetParamInt(const QString &text, const QString &key, QString *error = nullptr);

// As GetParamInt with a 32-bit result; the key must match in case exactly.
qint32 GetParamLong(const QString &text, const QString &key, QString *error = nullptr);

// Replaces the value of the first item of key (keeping its place), or appends the item.
// Without a "}" after the key's item, everything after it is dropped.
void SetParam(QString &text, const QString &key, const QString &value);

// A free text as the value of an item, and back: "%", "{" and "}" travel as "%25", "%7B" and
// "%7D", so that no text can cut its item short or pose as an item of its own. A text
// without them reads as written.
QString CodedParamValue(const QString &text);
QString DecodedParamValue(const QString &value);
