#include "exchange/pictures/TilePainter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace exchange {

namespace {

// The PNG text key under which a tile keeps its words (one word: the reader of Qt files keys
// with blanks under "Description").
const QString kTextKey = QStringLiteral("TesmoraTile");

struct Style {
    int width;
    int height;
    QColor fill;
    QColor outline;
    qreal radius;
    bool bold;
    int largest; // pixel sizes tried, largest first
    int smallest;
    int smallestOneLine; // below this size a text goes on two lines instead
};

Style styleOf(TileKind kind) {
    // The sample exams' tiles: light blue items with a blue edge, pale yellow targets with an
    // orange one.
    if (kind == TileKind::Item)
        return Style{120, 40, QColor(214, 228, 248), QColor(32, 80, 160), 6, true, 14, 8, 9};
    return Style{240, 40, QColor(255, 248, 200), QColor(230, 140, 30), 3, false, 12, 8, 12};
}

// Greedy word wrap; a word wider than a line is broken between characters.
QStringList wrap(const QString &text, const QFontMetricsF &metrics, qreal width) {
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        for (const QChar c : word) {
            if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > width) {
                lines << line;
                line.clear();
            }
            line += c;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QByteArray encodePng(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Light compression: a tile is small either way, and an import draws thousands of them.
    writer.setQuality(80);
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

} // namespace

std::optional<QByteArray> TilePainter::toPng(const QByteArray &data) const {
    QImage image;
    if (!image.loadFromData(data) || image.isNull())
        return std::nullopt;
    const QByteArray png = encodePng(image);
    if (png.isEmpty())
        return std::nullopt;
    return png;
}

QByteArray TilePainter::drawTile(TileKind kind, const QString &text) const {
    // Fonts need the application object of the screen libraries.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QByteArray();
    const Style style = styleOf(kind);
    QImage image(style.width, style.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(style.outline, 2));
    painter.setBrush(style.fill);
    painter.drawRoundedRect(QRectF(2, 2, style.width - 4, style.height - 4), style.radius,
                            style.radius);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(style.bold);
    const qreal room = style.width - 10;
    const qreal height = style.height - 6;
    QStringList lines;
    // One line if it fits at a readable size, else as many lines as fit, else cut short.
    for (int size = style.largest; size >= style.smallestOneLine && lines.isEmpty(); --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= room)
            lines << text;
    }
    for (int size = style.largest; size >= style.smallest && lines.isEmpty(); --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        const QStringList wrapped = wrap(text, metrics, room);
        if (wrapped.size() * metrics.height() <= height)
            lines = wrapped;
    }
    if (lines.isEmpty()) {
        font.setPixelSize(style.smallest);
        const QFontMetricsF metrics(font);
        lines = wrap(text, metrics, room);
        const int fit = qMax(1, int(height / metrics.height()));
        if (lines.size() > fit) {
            lines = lines.mid(0, fit);
            lines.last() =
                metrics.elidedText(lines.last() + QStringLiteral(" ..."), Qt::ElideRight, room);
        }
    }
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font);
    const qreal lineHeight = metrics.height();
    qreal y = (style.height - lineHeight * lines.size()) / 2;
    for (const QString &line : std::as_const(lines)) {
        painter.drawText(QRectF(0, y, style.width, lineHeight), Qt::AlignCenter, line);
        y += lineHeight;
    }
    painter.end();
    // A palette picture, like the sample tiles: a fraction of the size, and far quicker to write
    // when an import draws thousands of tiles.
    QImage palette =
        image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AutoColor);
    palette.setText(kTextKey, text);
    // The title is what the question window reads to a screen reader, as for the sample tiles.
    palette.setText(QStringLiteral("Title"), text);
    return encodePng(palette);
}

std::optional<QString> TilePainter::tileText(const QByteArray &png) const {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    if (!reader.canRead())
        return std::nullopt;
    const QString text = reader.text(kTextKey);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace exchange
