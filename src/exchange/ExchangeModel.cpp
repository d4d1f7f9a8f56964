#include "exchange/ExchangeModel.h"

namespace exchange {

namespace {

// A file name that is safe in any folder and in picture markup: ASCII letters, digits, "-", "_"
// and one extension, never starting with a dot. Pictures are stored as PNG, so the extension
// always becomes ".png".
QString safePictureName(const QString &wanted) {
    QString base = wanted;
    const qsizetype slash =
        qMax(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        base = base.mid(slash + 1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    QString safe;
    for (const QChar c : std::as_const(base)) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                        c == QLatin1Char('_');
        safe += ok ? c : QLatin1Char('_');
    }
    safe = safe.left(40);
    if (safe.isEmpty())
        safe = QStringLiteral("picture");
    return safe + QStringLiteral(".png");
}

} // namespace

QString Document::addPicture(const QString &wanted, const QByteArray &data) {
    const QString name = safePictureName(wanted);
    const qsizetype dot = name.size() - 4;
    for (int n = 1;; ++n) {
        const QString candidate =
            n == 1 ? name : name.left(dot) + QLatin1Char('_') + QString::number(n) + name.mid(dot);
        bool taken = false;
        for (const Picture &picture : std::as_const(pictures)) {
            // Content files are looked up without regard to letter case.
            if (picture.name.compare(candidate, Qt::CaseInsensitive) != 0)
                continue;
            if (picture.data == data)
                return picture.name;
            taken = true;
            break;
        }
        if (!taken) {
            pictures.append(Picture{candidate, data});
            return candidate;
        }
    }
}

QString ReadError::text() const {
    QStringList place;
    if (!file.isEmpty())
        place << file;
    if (line > 0)
        place << QStringLiteral("line %1").arg(line);
    if (line > 0 && column > 0)
        place << QStringLiteral("column %1").arg(column);
    return place.isEmpty() ? message
                           : place.join(QStringLiteral(", ")) + QStringLiteral(": ") + message;
}

QString pictureMarkup(const QString &name) {
    return QStringLiteral("\\\\\\") + name + QStringLiteral("\\\\\\");
}

} // namespace exchange
