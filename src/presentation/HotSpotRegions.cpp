/*
 * Reads the region file of a hot-spot picture into shapes and answers which named region holds a
 * pixel. ParseHotSpotRegions splits the text into lines and cuts off comments. It then sends each
 * line by its keyword to readRect or readPoly, and keeps either a shape or a problem text; a bad
 * line is skipped and never stops the parse. LoadHotSpotRegions adds file reading and debug
 * logging around it. The lookups scan shapes in file order, so where shapes overlap the earlier
 * line wins.
 */
#include "presentation/HotSpotRegions.h"

#include "platform/FileNames.h"
#include "platform/TextFiles.h"
#include "storage/DebugLog.h"

#include <QFile>
#include <QRegularExpression>
#include <limits>
#include <optional>

namespace {

// A line that cannot be read: its reason.
struct LineError {
    QString reason;
};

// The pattern only lets through decimal digits with an optional sign. toInt can still fail on
// overflow: "3000000000" matches the pattern but gives false.
bool wholeNumber(const QString &word, int *value) {
    bool ok = false;
    // Digits with an optional sign only: no blanks, no "0x", no decimals.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(word).hasMatch())
        return false;
    *value = word.toInt(&ok, 10);
    return ok;
}

QString quoted(const QString &word) {
    return QLatin1Char('"') + word + QLatin1Char('"');
}

bool validName(const QString &name) {
    return !name.contains(QLatin1Char(';')) && !name.contains(QLatin1Char(','));
}

// words[0] is the keyword, words[1] the name and words[2] to words[5] are X Y WIDTH HEIGHT. On an
// error the shape is not filled in, and the caller discards it.
std::optional<LineError> readRect(const QStringList &words, HotSpotShape &shape) {
    if (words.size() != 6)
        return LineError{QStringLiteral("rect needs a name and four numbers: X Y WIDTH HEIGHT")};
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!wholeNumber(words.at(i + 2), &numbers[i]))
            return LineError{quoted(words.at(i + 2)) + QStringLiteral(" is not a whole number")};
    }
    if (numbers[0] < 0 || numbers[1] < 0)
        return LineError{QStringLiteral("X and Y must be 0 or more")};
    if (numbers[2] < 1 || numbers[3] < 1)
        return LineError{QStringLiteral("WIDTH and HEIGHT must be 1 or more")};
    // The right and bottom edges must be whole numbers too, or the rectangle cannot be held.
    constexpr qint64 kLargest = std::numeric_limits<int>::max();
    // The sums are taken in 64 bits so the check cannot overflow itself. X = 2147483000 with WIDTH
    // 1000 is refused.
    if (qint64(numbers[0]) + numbers[2] > kLargest || qint64(numbers[1]) + numbers[3] > kLargest)
        return LineError{QStringLiteral("X + WIDTH and Y + HEIGHT must not pass %1").arg(kLargest)};
    shape.kind = HotSpotShape::Kind::Rect;
    shape.rect = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
    return std::nullopt;
}

// Every word from index 2 on is one "X,Y" corner. "poly a 1,1 5,1" has only two corners and fails
// the size check. Unlike rect, corners may be negative and no range is checked.
std::optional<LineError> readPoly(const QStringList &words, HotSpotShape &shape) {
    if (words.size() < 5)
        return LineError{QStringLiteral("poly needs a name and three or more corners X,Y")};
    shape.kind = HotSpotShape::Kind::Poly;
    for (qsizetype i = 2; i < words.size(); ++i) {
        const QStringList xy = words.at(i).split(QLatin1Char(','));
        int x = 0;
        int y = 0;
        if (xy.size() != 2 || !wholeNumber(xy.at(0), &x) || !wholeNumber(xy.at(1), &y))
            return LineError{QStringLiteral("corner ") + quoted(words.at(i)) +
                             QStringLiteral(" is not X,Y")};
        shape.corners.append(QPoint(x, y));
    }
    return std::nullopt;
}

} // namespace

bool HotSpotShape::contains(int x, int y) const {
    // A rectangle is half-open: the right and bottom edges are excluded, so rect (10,10,5,5) holds
    // x 10 to 14.
    if (kind == Kind::Rect) {
        // 64-bit, so that a shape at the edge of the number range cannot wrap around.
        const qint64 left = rect.x();
        const qint64 top = rect.y();
        return x >= left && x < left + rect.width() && y >= top && y < top + rect.height();
    }
    // Corners are whole numbers, so the centre's py is never equal to a corner's y. Horizontal
    // edges therefore never pass the straddle test, and the ray never runs through a corner.
    const double px = x + 0.5;
    const double py = y + 0.5;
    bool inside = false;
    const qsizetype n = corners.size();
    // j trails i and starts at the last corner, so the first edge checked is the closing one from
    // the last corner back to the first.
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const double xi = corners.at(i).x();
        const double yi = corners.at(i).y();
        const double xj = corners.at(j).x();
        const double yj = corners.at(j).y();
        // Each edge that straddles the line y = py and crosses it to the right of px flips inside.
        // Because yi != yj whenever the first test holds, the division is always defined.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

QString HotSpotRegions::regionAt(int x, int y) const {
    // The first hit in file order is returned, with the name as spelled on that line.
    for (const HotSpotShape &shape : shapes) {
        if (shape.contains(x, y))
            return shape.name;
    }
    return QString();
}

QStringList HotSpotRegions::names() const {
    QStringList result;
    for (const HotSpotShape &shape : shapes) {
        // The duplicate check ignores letter case, so "Door" and "door" count once and the first
        // spelling is kept.
        if (!result.contains(shape.name, Qt::CaseInsensitive))
            result.append(shape.name);
    }
    return result;
}

QList<HotSpotShape> HotSpotRegions::shapesOf(const QString &name) const {
    QList<HotSpotShape> result;
    for (const HotSpotShape &shape : shapes) {
        if (shape.name.compare(name, Qt::CaseInsensitive) == 0)
            result.append(shape);
    }
    return result;
}

HotSpotRegions ParseHotSpotRegions(const QString &text, const QString &fileName) {
    static const QRegularExpression separators(QStringLiteral("[ \t]+"));
    HotSpotRegions regions;
    QString all = text;
    // The byte-order mark is dropped so the first line's keyword is still recognised.
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    const QStringList lines = all.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QString line = lines.at(index);
        // Lines ending in CR LF lose the CR, so both line-ending styles parse alike.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A "#" anywhere cuts the rest of the line, so no name or number can hold one.
        const qsizetype comment = line.indexOf(QLatin1Char('#'));
        if (comment >= 0)
            line.truncate(comment);
        const QStringList words = line.split(separators, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;

        HotSpotShape shape;
        // Blank and comment lines are counted too, so the stored line number matches the file as
        // an editor shows it.
        shape.line = int(index + 1);
        std::optional<LineError> error;
        const QString keyword = words.first().toLower();
        if (keyword != QStringLiteral("rect") && keyword != QStringLiteral("poly")) {
            error = LineError{QStringLiteral("unknown keyword ") + quoted(words.first())};
        } else if (words.size() < 2) {
            error = LineError{QStringLiteral("the region has no name")};
        } else if (!validName(words.at(1))) {
            error = LineError{QStringLiteral("the name ") + quoted(words.at(1)) +
                              QStringLiteral(" holds \";\" or \",\"")};
        } else {
            shape.name = words.at(1);
            error =
                keyword == QStringLiteral("rect") ? readRect(words, shape) : readPoly(words, shape);
        }
        if (error) {
            regions.problems.append(fileName + QStringLiteral(", line ") +
                                    QString::number(index + 1) + QStringLiteral(": ") +
                                    error->reason);
            continue;
        }
        regions.shapes.append(shape);
    }
    return regions;
}

bool LoadHotSpotRegions(const QString &path, HotSpotRegions &regions, QString *error) {
    // The regions are cleared first, so a failed load leaves them empty rather than holding an
    // earlier file's shapes.
    regions = HotSpotRegions();
    QFile file(platform::resolvePath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        const QString reason = QStringLiteral("The region file ") + path +
                               QStringLiteral(" cannot be read: ") + file.errorString();
        LogDebug(QStringLiteral("Error in LoadHotSpotRegions: ") + reason);
        if (error)
            *error = reason;
        return false;
    }
    // Lines that could not be read still count as a successful load; false is only returned when
    // the file cannot be opened.
    regions = ParseHotSpotRegions(platform::decodeText(file.readAll()), path);
    for (const QString &problem : regions.problems)
        LogDebug(QStringLiteral("Error in LoadHotSpotRegions: ") + problem +
                 QStringLiteral(" (line skipped)"));
    return true;
}
