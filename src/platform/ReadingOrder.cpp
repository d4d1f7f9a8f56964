#include "platform/ReadingOrder.h"

#include <QCollator>
#include <QLocale>

namespace platform {

bool readingOrderLess(const QString &a, const QString &b) {
    static const QCollator collator = [] {
        // The "C" locale (LANG=C.UTF-8 is common) would compare character codes; the general
        // rules of the English collation order letters for every language alike.
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English);
        QCollator c(locale);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    const int order = collator.compare(a, b);
    if (order != 0)
        return order < 0;
    return a < b;
}

} // namespace platform
