// Hot-spot region files: "rect NAME X Y WIDTH HEIGHT" and "poly NAME X1,Y1 X2,Y2 ..." lines.
// Fields: the file's bytes, then pixels to test as four-byte pairs.

#include "FuzzSupport.h"
#include "platform/TextFiles.h"
#include "presentation/HotSpotRegions.h"

#include <climits>
#include <cstring>

namespace {

// Asks which region holds the pixel. Any name it gives must have shapes of its own, whatever the
// coordinates, so a hit never points at a region with nothing to draw or test.
void probe(const HotSpotRegions &regions, int x, int y) {
    const QString name = regions.regionAt(x, y);
    if (!name.isEmpty())
        FUZZ_CHECK(!regions.shapesOf(name).isEmpty(), name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::installQuietServices();
    const fuzz::Fields fields(data, size);
    const HotSpotRegions regions =
        ParseHotSpotRegions(platform::decodeText(fields.bytes(0)), QStringLiteral("f.rgn"));
    for (const QString &name : regions.names())
        FUZZ_CHECK(!regions.shapesOf(name).isEmpty(), name);

    for (const HotSpotShape &shape : regions.shapes) {
        if (shape.kind == HotSpotShape::Kind::Rect) {
            const QRect &r = shape.rect;
            FUZZ_CHECK(r.width() >= 1 && r.height() >= 1, shape.name);
            // Both corners count as inside: a rect at 10,20 of width 5 and height 3 covers x 10 to
            // 14 and y 20 to 22.
            FUZZ_CHECK(shape.contains(r.x(), r.y()), shape.name);
            FUZZ_CHECK(shape.contains(r.x() + r.width() - 1, r.y() + r.height() - 1), shape.name);
            probe(regions, r.x() + r.width() - 1, r.y());
        } else {
            FUZZ_CHECK(shape.corners.size() >= 3, shape.name);
            for (const QPoint &corner : shape.corners)
                probe(regions, corner.x(), corner.y());
        }
    }
    const QByteArray points = fields.bytes(1);
    // Each eight bytes become two native ints, x then y. A tail shorter than eight is left unread,
    // so 20 bytes give two probes.
    for (qsizetype i = 0; i + 8 <= points.size(); i += 8) {
        int xy[2];
        std::memcpy(xy, points.constData() + i, sizeof xy);
        probe(regions, xy[0], xy[1]);
    }
    // The extreme coordinates are probed on every run, whatever the input holds.
    probe(regions, INT_MIN, INT_MIN);
    probe(regions, INT_MAX, INT_MAX);
    return 0;
}
