#pragma once

#include "exchange/PictureWork.h"

#include <QStringList>

// Pictures without the screen libraries: a "picture" is any data; PNG data stays as it is,
// other data is "converted" by putting the PNG signature in front, data starting with "BAD" cannot
// be read. A tile is the text "TILE item:" or "TILE target:" + its words, which tileText reads
// back. Every tile drawn is recorded.
class PictureWorkDouble final : public exchange::PictureWork {
public:
    std::optional<QByteArray> toPng(const QByteArray &data) const override;
    QByteArray drawTile(exchange::TileKind kind, const QString &text) const override;
    std::optional<QString> tileText(const QByteArray &png) const override;

    mutable QStringList drawn;
};

// The signature every PNG file starts with.
extern const QByteArray kPngSignature;
