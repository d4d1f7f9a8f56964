/*
 * Answers one INI lookup by reading the whole file, decoding it to text and scanning it line by
 * line for the first matching key in a matching section. A file that cannot be opened reads as
 * empty text, so the default is returned.
 */
#include "platform/PrivateProfile.h"

#include "platform/FileNames.h"
#include "platform/TextFiles.h"

#include <QFile>

namespace platform {

namespace {
// Acts like a fixed-size character buffer that keeps room for a terminator: bufferLength 255 keeps
// at most 254 characters, and 1, zero or below give an empty string.
QString truncated(QString value, int bufferLength) {
    if (bufferLength <= 0)
        return {};
    if (value.size() > bufferLength - 1)
        value.truncate(bufferLength - 1);
    return value;
}
} // namespace

QString IniFileProfile::lookup(const QString &iniText, const QString &section, const QString &key,
                               const QString &defaultValue, int bufferLength) {
    bool inSection = false;
    const QStringList lines = iniText.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // A header without a closing bracket takes the rest of the line as its name.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // Only the same quote at both ends is removed: "abc" gives abc, while "abc' stays as it
        // is.
        if (value.size() >= 2 &&
            (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return truncated(value, bufferLength);
    }
    // The default loses trailing spaces only, not leading ones, before it is cut.
    QString fallback = defaultValue;
    while (fallback.endsWith(QLatin1Char(' ')))
        fallback.chop(1);
    return truncated(fallback, bufferLength);
}

QString IniFileProfile::getPrivateProfileString(const QString &section, const QString &key,
                                                const QString &defaultValue,
                                                const QString &fileName, int bufferLength) {
    QFile file(resolvePath(fileName));
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = decodeText(file.readAll());
    return lookup(text, section, key, defaultValue, bufferLength);
}

} // namespace platform
