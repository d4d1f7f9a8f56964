#pragma once

#include "exchange/PictureWork.h"

// The pictures of imports and exports drawn with Qt's painter: tiles in the style of the sample
// exams' drag-and-drop pictures (rounded boxes, DejaVu Sans), pictures of any format Qt reads
// turned into PNG. Needs a QGuiApplication (fonts), which rectool and the program create.
namespace exchange {

class TilePainter final : public PictureWork {
public:
    std::optional<QByteArray> toPng(const QByteArray &data) const override;
    QByteArray drawTile(TileKind kind, const QString &text) const override;
    std::optional<QString> tileText(const QByteArray &png) const override;
};

} // namespace exchange
