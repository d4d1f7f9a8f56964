#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What imports and exports need done to pictures: turning a stored picture into the PNG the
// program shows, and the drag-and-drop tiles a matching question becomes. Drawing needs the
// screen libraries, which this library does not link: the program and rectool hand in the
// painter of src/exchange/pictures/, tests may hand in a double.
namespace exchange {

enum class TileKind {
    Item,   // the picture the user drags, as wide as the empty slot: 120 x 40
    Target, // the fixed picture beside the slot: 240 x 40
};

class PictureWork {
public:
    virtual ~PictureWork() = default;

    // The picture (any format the toolkit reads) as PNG, or nothing when it cannot be read.
    virtual std::optional<QByteArray> toPng(const QByteArray &data) const = 0;

    // A tile showing text, as PNG. The file keeps the text, so that an export can give the
    // matching question its words back.
    virtual QByteArray drawTile(TileKind kind, const QString &text) const = 0;

    // The text a tile drawn by drawTile shows; nothing for any other picture.
    virtual std::optional<QString> tileText(const QByteArray &png) const = 0;
};

} // namespace exchange
