#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// The clickable regions of a hot-spot picture, read from its region file:
//   rect NAME X Y WIDTH HEIGHT
//   poly NAME X1,Y1 X2,Y2 X3,Y3 ...
// "#" starts a comment; keywords and names are read without regard to letter case; several
// lines with one name make one region. Coordinates are pixels of the picture as stored.

struct HotSpotShape {
    enum class Kind { Rect, Poly };
    Kind kind = Kind::Rect;
    QString name;          // as written on its line
    QRect rect;            // Rect
    QList<QPoint> corners; // Poly: three or more, closed from the last back to the first
    int line = 0;          // 1-based line of the file

    // Whether pixel (x, y) belongs to the shape: inside the rectangle, or the pixel's centre
    // inside the polygon by the even-odd rule.
    bool contains(int x, int y) const;
};

struct HotSpotRegions {
    QList<HotSpotShape> shapes; // in file order
    // One text per line that could not be read and was skipped: "FILE, line N: reason".
    QStringList problems;

    bool isEmpty() const { return shapes.isEmpty(); }
    // The name of the first shape, from the top of the file, that holds pixel (x, y), as
    // written on that line; empty when none does.
    QString regionAt(int x, int y) const;
    // Every region name once (letter case ignored), as first written, in file order.
    QStringList names() const;
    // The shapes of one region (letter case ignored).
    QList<HotSpotShape> shapesOf(const QString &name) const;
};

// Reads the text of a region file; fileName only names the file in the problems.
HotSpotRegions ParseHotSpotRegions(const QString &text, const QString &fileName);

// Reads a region file (UTF-8, a byte-order mark allowed; found without regard to letter case)
// and writes every skipped line to the debug log. False, with the reason, when the file cannot
// be read.
bool LoadHotSpotRegions(const QString &path, HotSpotRegions &regions, QString *error = nullptr);
