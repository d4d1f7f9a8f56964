/*
 * Fakes picture conversion and tile drawing with plain byte prefixes, so tests can read a tile's
 * text back and check it.
 */
#include "support/PictureWorkDouble.h"

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

namespace {
const QByteArray kTile("TILE ");
}

std::optional<QByteArray> PictureWorkDouble::toPng(const QByteArray &data) const {
    if (data.startsWith("BAD"))
        return std::nullopt;
    return data.startsWith(kPngSignature) ? data : kPngSignature + data;
}

QByteArray PictureWorkDouble::drawTile(exchange::TileKind kind, const QString &text) const {
    const QString line =
        (kind == exchange::TileKind::Item ? QStringLiteral("item:") : QStringLiteral("target:")) +
        text;
    drawn << line;
    return kTile + line.toUtf8();
}

std::optional<QString> PictureWorkDouble::tileText(const QByteArray &png) const {
    if (!png.startsWith(kTile))
        return std::nullopt;
    const QString line = QString::fromUtf8(png.mid(kTile.size()));
    // Drops everything up to the first colon, so "TILE item:a:b" reads back as "a:b".
    return line.section(QLatin1Char(':'), 1);
}
