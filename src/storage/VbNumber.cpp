#include "storage/VbNumber.h"

#include <cmath>
#include <limits>

namespace vb {

namespace {

// Reads the digits as unsigned, up to 32 bits, then takes them as signed two's complement. "FFFF"
// has four digits and becomes the 16-bit value -1, while "0FFFF" has five and becomes the 32-bit
// value 65535. Octal is always 32-bit.
std::optional<double> radixValue(const QString &digits, int radix) {
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, radix);
    if (!ok || value > 0xFFFFFFFFull)
        return std::nullopt;
    // Four hex digits or fewer are a 16-bit value, more a 32-bit one, both signed.
    if (radix == 16 && digits.size() <= 4)
        return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

} // namespace

std::optional<double> numericValue(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The size test needs at least one digit after the prefix. "&H" alone falls through to the
    // decimal scan and fails there, because '&' is not a digit.
    if (t.startsWith(QLatin1Char('&')) && t.size() > 2) {
        const QChar kind = t.at(1).toUpper();
        if (kind == QLatin1Char('H'))
            return radixValue(t.mid(2), 16);
        if (kind == QLatin1Char('O'))
            return radixValue(t.mid(2), 8);
        return std::nullopt;
    }
    qsizetype i = 0;
    if (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))
        ++i;
    qsizetype digits = 0;
    // Only ASCII digits count here; isDigit alone would also accept digits of other scripts.
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass but "." or "-"
    // alone do not.
    if (digits == 0)
        return std::nullopt;
    // An "e" needs at least one digit after it, so "1e" is rejected rather than read as 1.
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < t.size() && (t.at(j) == QLatin1Char('+') || t.at(j) == QLatin1Char('-')))
            ++j;
        qsizetype expDigits = 0;
        while (j < t.size() && t.at(j).isDigit() && t.at(j).unicode() < 128) {
            ++j;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
        i = j;
    }
    // Anything left over, such as "12abc" or a second point, makes the whole text non-numeric.
    // Outer blanks were already trimmed.
    if (i != t.size())
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isNumeric(const QString &text) {
    return numericValue(text).has_value();
}

// Works from the floor. 2.5 has floor 2 and diff 0.5, and 2 is even, so the result is 2. 3.5 gives
// 4. -2.5 has floor -3, which is odd, so the result is -2.
double roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5)
        return floor + 1;
    if (diff < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// The range is checked on the rounded double before the cast. 32767.5 rounds to 32768 and is
// Overflow for qint16, while 32767.4 gives 32767. With a null out the text is only checked.
template <class Int> static Conversion convert(const QString &text, Int *out) {
    const std::optional<double> value = numericValue(text);
    if (!value)
        return Conversion::NotNumeric;
    const double rounded = roundHalfEven(*value);
    if (rounded < double(std::numeric_limits<Int>::min()) ||
        rounded > double(std::numeric_limits<Int>::max()))
        return Conversion::Overflow;
    if (out)
        *out = Int(rounded);
    return Conversion::Ok;
}

Conversion toInt16(const QString &text, qint16 *out) {
    return convert(text, out);
}
Conversion toInt32(const QString &text, qint32 *out) {
    return convert(text, out);
}

// Overflow and non-numeric both give 0, so "40000" reads as 0 just like "abc".
qint16 settingInt(const QString &text) {
    qint16 value = 0;
    return toInt16(text, &value) == Conversion::Ok ? value : 0;
}

} // namespace vb
