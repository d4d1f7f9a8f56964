#pragma once

#include <QString>
#include <optional>

namespace vb {

// What a text means as a number, with the classic rules: blanks around it, a sign, digits
// with one decimal point, an exponent, or "&H"/"&O" forms. An empty text is not numeric.
std::optional<double> numericValue(const QString &text);
bool isNumeric(const QString &text);

// The nearest whole number, halves to even (the classic conversion).
double roundHalfEven(double value);

enum class Conversion { Ok, NotNumeric, Overflow };

// Numeric text to a 16-bit or 32-bit whole number.
Conversion toInt16(const QString &text, qint16 *out);
Conversion toInt32(const QString &text, qint32 *out);

// The whole-number conversion of settings values: numeric text gives its 16-bit value,
// anything else (an empty text, a word, a number out of range) gives 0.
qint16 settingInt(const QString &text);

} // namespace vb
