/*
 * Reads and writes {KEY=value} items in a text. rawValue finds the first item of a key, and the
 * readers build on it, the numeric ones converting its trimmed text through the vb conversions.
 * SetParam rewrites one item in place, and the coding pair escapes free text so it can sit inside
 * a value.
 */
#include "storage/ParameterString.h"

#include "storage/VbNumber.h"
#include "storage/VbText.h"

namespace {

const QLatin1Char kOpen('{');
const QLatin1Char kClose('}');
const QLatin1Char kEquals('=');

// The raw value of the first item, or nothing when the key is missing.
std::optional<QString> rawValue(const QString &text, const QString &key, bool exactCase) {
    // Without exactCase, key and text are upper-cased for the search only; the value itself is cut
    // from the original text.
    const QString needle = kOpen + (exactCase ? key : vb::upper(key)) + kEquals;
    const qsizetype at = (exactCase ? text : vb::upper(text)).indexOf(needle);
    if (at < 0)
        return std::nullopt;
    // The first = from the match is the one that ends the key in the needle, so the value starts
    // right after it.
    const qsizetype eq = text.indexOf(kEquals, at);
    const qsizetype close = text.indexOf(kClose, at);
    if (close < 0 || close < eq)
        return text.mid(eq + 1);
    return text.mid(eq + 1, close - eq - 1);
}

template <class Int>
Int numeric(const std::optional<QString> &value, vb::Conversion (*convert)(const QString &, Int *),
            QString *error) {
    // A missing key and a non-numeric value both give -1 and leave *error untouched; a stored -1
    // reads the same, so only *error marks Overflow.
    if (!value)
        return -1;
    Int result = -1;
    switch (convert(vb::trimBlanks(*value), &result)) {
    case vb::Conversion::Ok:
        return result;
    case vb::Conversion::Overflow:
        if (error)
            *error = QStringLiteral("Overflow");
        return -1;
    case vb::Conversion::NotNumeric:
        break;
    }
    return -1;
}

} // namespace

QString GetParam(const QString &text, const QString &key) {
    return rawValue(text, key, false).value_or(QString());
}

qint16 GetParamInt(const QString &text, const QString &key, QString *error) {
    return numeric<qint16>(rawValue(text, key, false), &vb::toInt16, error);
}

qint32 GetParamLong(const QString &text, const QString &key, QString *error) {
    return numeric<qint32>(rawValue(text, key, true), &vb::toInt32, error);
}

void SetParam(QString &text, const QString &key, const QString &value) {
    const QString item = kOpen + key + kEquals + value + kClose;
    // The key is found in any case but written back as given, so setting KEY over {Key=1} leaves
    // {KEY=2}.
    const qsizetype at = vb::upper(text).indexOf(kOpen + vb::upper(key) + kEquals);
    if (at < 0) {
        text += item;
        return;
    }
    const qsizetype close = text.indexOf(kClose, at);
    const QString rest = close < 0 ? QString() : text.mid(close + 1);
    text = text.left(at) + item + rest;
}

QString CodedParamValue(const QString &text) {
    QString value;
    value.reserve(text.size());
    for (QChar c : text) {
        if (c == u'%')
            value += QStringLiteral("%25");
        else if (c == u'{')
            value += QStringLiteral("%7B");
        else if (c == u'}')
            value += QStringLiteral("%7D");
        else
            value += c;
    }
    return value;
}

QString DecodedParamValue(const QString &value) {
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QStringView code = QStringView(value).mid(i, 3);
        // One left-to-right pass: a decoded % is not read again, so %257B becomes %7B, not {. Near
        // the end, mid gives fewer than three characters, which match no code.
        if (code.compare(QStringLiteral("%25"), Qt::CaseInsensitive) == 0) {
            text += u'%';
            i += 2;
        } else if (code.compare(QStringLiteral("%7B"), Qt::CaseInsensitive) == 0) {
            text += u'{';
            i += 2;
        } else if (code.compare(QStringLiteral("%7D"), Qt::CaseInsensitive) == 0) {
            text += u'}';
            i += 2;
        } else {
            text += value.at(i);
        }
    }
    return text;
}
