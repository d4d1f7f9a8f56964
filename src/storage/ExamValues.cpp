/*
 * Turns column values into the whole numbers and texts the exam readers expect. DbInt and DbLong
 * share one template that takes numeric types or numeric text, rounds half to even and checks the
 * range; the text helpers map null to an empty text.
 */
#include "storage/ExamValues.h"

#include "storage/SettingsStore.h"
#include "storage/VbNumber.h"

#include <cmath>
#include <limits>

namespace {

template <class Int> Int wholeNumber(const QVariant &value, bool *ok) {
    if (ok)
        *ok = false;
    if (!value.isValid() || value.isNull())
        return 0;
    double number = 0;
    // Numeric types convert directly; every other type is read as text through vb::numericValue.
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble();
        break;
    default: {
        const std::optional<double> parsed = vb::numericValue(value.toString());
        if (!parsed)
            return 0;
        number = *parsed;
    }
    }
    if (!std::isfinite(number))
        return 0;
    const double rounded = vb::roundHalfEven(number);
    // The range check runs after rounding: for qint16, 32767.5 rounds to 32768 and gives 0 with
    // *ok false, while 32766.5 rounds to 32766 and passes.
    if (rounded < double(std::numeric_limits<Int>::min()) ||
        rounded > double(std::numeric_limits<Int>::max()))
        return 0;
    if (ok)
        *ok = true;
    return Int(rounded);
}

} // namespace

qint16 DbInt(const QVariant &value, bool *ok) {
    return wholeNumber<qint16>(value, ok);
}

qint32 DbLong(const QVariant &value, bool *ok) {
    return wholeNumber<qint32>(value, ok);
}

QString DbText(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return QString(QLatin1String(""));
    return value.toString();
}

QVariant DbNullSafe(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return QVariant(QString(QLatin1String("")));
    return value;
}

QString DbScrambledText(const QVariant &value) {
    return UnscrambleText(DbText(value));
}
