/*
 * Tests the reading of hot-spot region files, whose lines name a region and give either a rect X Y
 * WIDTH HEIGHT or a poly of X,Y corners, with # starting a comment. Text goes through
 * ParseHotSpotRegions into a HotSpotRegions value; the tests then check its shape list, its
 * per-line problem messages, its name lookups and its pixel hit test. LoadHotSpotRegions reads the
 * same format from disk, sends each skipped line to the log and reports unreadable files through
 * its error text. Files on disk come from a TestHarness that is built fresh for each test
 * function.
 */
#include "presentation/HotSpotRegions.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QTest>

namespace {

// Shapes of every kind, overlapping on purpose: the first line that holds a pixel wins.
const QString kRegions =
    QStringLiteral("# Front panel\r\n"
                   "rect Console 20 180 60 40\r\n"
                   "RECT Power\t560 170 60 60   # tab and upper-case keyword\r\n"
                   "poly Port1 120,190 180,190 180,230 120,230\r\n"
                   "rect Uplink 400 180 40 40\r\n"
                   "rect uplink 450 180 40 40\r\n"
                   "poly Notch 0,0 100,0 100,100 50,50 0,100\r\n"
                   "rect Under 10 10 20 20\r\n"
                   "\r\n"
                   "   \r\n");

} // namespace

// The harness is held by pointer so that init and cleanup can rebuild it around every test
// function, and no files carry over from one test to the next.
class TstHotSpotRegions : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // A rect covers X to X+WIDTH-1 and Y to Y+HEIGHT-1. For Console 20 180 60 40, that means
    // pixels 20..79 across and 180..219 down, and the rows near each edge check both sides of that
    // bound.
    void hitTest_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("region");
        QTest::newRow("rect top-left corner is inside") << 20 << 180 << "Console";
        QTest::newRow("rect last pixel inside") << 79 << 219 << "Console";
        // The rect's right edge is outside: 20 + 60 = 80 is the first column not covered.
        QTest::newRow("rect right edge is outside") << 80 << 200 << "";
        QTest::newRow("rect bottom edge is outside") << 30 << 220 << "";
        QTest::newRow("left of rect") << 19 << 200 << "";
        QTest::newRow("tab-separated rect") << 600 << 200 << "Power";
        QTest::newRow("square poly inside") << 150 << 200 << "Port1";
        QTest::newRow("square poly first pixel") << 120 << 190 << "Port1";
        // A poly is half-open like a rect. The square from 120,190 to 180,230 takes in column 120
        // but not column 180.
        QTest::newRow("square poly last column out") << 180 << 200 << "";
        // Uplink and uplink are separate lines with the same name apart from letter case. regionAt
        // gives the spelling written on the line that holds the pixel.
        QTest::newRow("name as written on the line hit") << 460 << 190 << "uplink";
        QTest::newRow("other line of the same name") << 410 << 190 << "Uplink";
        QTest::newRow("gap between the two uplinks") << 445 << 190 << "";
        QTest::newRow("concave poly, body") << 10 << 80 << "Notch";
        // Notch dips to its corner at 50,50 between the legs that end at 0,100 and 100,100. The
        // point 50,90 lies below that dip, in the cut-out, so no region holds it.
        QTest::newRow("concave poly, inside the notch") << 50 << 90 << "";
        QTest::newRow("concave poly, beside the notch") << 95 << 80 << "Notch";
        // Notch and Under both cover 15,15. Notch is written first in kRegions, so it wins.
        QTest::newRow("overlap: the earlier line wins") << 15 << 15 << "Notch";
        QTest::newRow("far outside") << 1000 << 1000 << "";
        QTest::newRow("negative pixel") << -1 << -1 << "";
    }
    void hitTest() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, region);
        const HotSpotRegions regions = ParseHotSpotRegions(kRegions, QStringLiteral("r.rgn"));
        QVERIFY(regions.problems.isEmpty());
        // There are seven shape lines, and the comment line, the blank line and the
        // whitespace-only line add no shapes. An empty expected region means regionAt found no
        // shape.
        QCOMPARE(regions.shapes.size(), 7);
        QCOMPARE(regions.regionAt(x, y), region);
    }

    void namesAndShapesIgnoreLetterCase() {
        const HotSpotRegions regions = ParseHotSpotRegions(kRegions, QStringLiteral("r.rgn"));
        // names() keeps each name once, ignoring letter case, in file order. It keeps the first
        // spelling, so Uplink appears and uplink does not.
        QCOMPARE(regions.names(),
                 (QStringList{"Console", "Power", "Port1", "Uplink", "Notch", "Under"}));
        const QList<HotSpotShape> uplink = regions.shapesOf(QStringLiteral("UPLINK"));
        QCOMPARE(uplink.size(), 2);
        QCOMPARE(uplink.at(1).line, 6);
        QCOMPARE(uplink.at(1).rect, QRect(450, 180, 40, 40));
        // Shape 2 is the Port1 poly, whose four corner pairs are kept as corners.
        QCOMPARE(regions.shapes.at(2).corners.size(), 4);
    }

    void badLinesAreSkipped_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown keyword") << "circle A 1 2 3"
                                         << "unknown keyword \"circle\"";
        QTest::newRow("keyword alone") << "rect"
                                       << "the region has no name";
        QTest::newRow("missing coordinate")
            << "rect A 1 2 3"
            << "rect needs a name and four numbers: X Y WIDTH HEIGHT";
        QTest::newRow("words after the numbers")
            << "rect A 1 2 3 4 5"
            << "rect needs a name and four numbers: X Y WIDTH HEIGHT";
        QTest::newRow("non-numeric") << "rect A 1 two 3 4"
                                     << "\"two\" is not a whole number";
        QTest::newRow("decimal") << "rect A 1 2 3.5 4"
                                 << "\"3.5\" is not a whole number";
        // This value is too big for a 32-bit int, so it is rejected in the same way as text that
        // is not a number.
        QTest::newRow("too large") << "rect A 1 2 99999999999 4"
                                   << "\"99999999999\" is not a whole number";
        QTest::newRow("zero width") << "rect A 1 2 0 4"
                                    << "WIDTH and HEIGHT must be 1 or more";
        QTest::newRow("negative height") << "rect A 1 2 3 -4"
                                         << "WIDTH and HEIGHT must be 1 or more";
        QTest::newRow("negative X") << "rect A -1 2 3 4"
                                    << "X and Y must be 0 or more";
        QTest::newRow("poly of two corners") << "poly A 1,1 5,5"
                                             << "poly needs a name and three or more corners X,Y";
        QTest::newRow("corner with a blank") << "poly A 1,1 5, 5 9,9"
                                             << "corner \"5,\" is not X,Y";
        QTest::newRow("corner with a semicolon") << "poly A 1,1 5;5 9,9"
                                                 << "corner \"5;5\" is not X,Y";
        QTest::newRow("comma in the name") << "rect A,B 1 2 3 4"
                                           << "the name \"A,B\" holds \";\" or \",\"";
        QTest::newRow("semicolon in the name") << "rect A;B 1 2 3 4"
                                               << "the name \"A;B\" holds \";\" or \",\"";
    }
    void badLinesAreSkipped() {
        QFETCH(QString, line);
        QFETCH(QString, reason);
        const QString text = QStringLiteral("rect First 0 0 10 10\n") + line +
                             QStringLiteral("\nrect Last 20 20 10 10\n");
        const HotSpotRegions regions = ParseHotSpotRegions(text, QStringLiteral("x.rgn"));
        // Each problem is one string, made of the file name passed to the parser, the line number
        // and the reason.
        QCOMPARE(regions.problems, QStringList{QStringLiteral("x.rgn, line 2: ") + reason});
        // The lines around it still count.
        QCOMPARE(regions.names(), (QStringList{"First", "Last"}));
        QCOMPARE(regions.regionAt(25, 25), QStringLiteral("Last"));
    }

    void commentsAndBlankFiles_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shapes");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("only comments") << "# one\n  # two\n#rect A 0 0 5 5\n" << 0;
        // A # ends the numbers even with no space before it, so this line still yields one shape.
        QTest::newRow("comment right after a number") << "rect A 0 0 5 5#note" << 1;
        // A leading byte-order mark is skipped rather than read as part of the keyword.
        QTest::newRow("byte-order mark") << QString(QChar(0xFEFF)) + "rect A 0 0 5 5" << 1;
        QTest::newRow("no line end at the end") << "rect A 0 0 5 5\nrect B 9 9 1 1" << 2;
    }
    void commentsAndBlankFiles() {
        QFETCH(QString, text);
        QFETCH(int, shapes);
        const HotSpotRegions regions = ParseHotSpotRegions(text, QStringLiteral("c.rgn"));
        QVERIFY(regions.problems.isEmpty());
        QCOMPARE(regions.shapes.size(), shapes);
        // isEmpty() follows the shape count alone.
        QCOMPARE(regions.isEmpty(), shapes == 0);
    }

    void loadingLogsSkippedLines() {
        LogRecorder log;
        h->writeFile(QStringLiteral("pics/Router.RGN"),
                     QByteArray("\xEF\xBB\xBFrect Console 1 1 5 5\r\nsquare X 1 1 1 1\r\n"));
        HotSpotRegions regions;
        QString error;
        // Found without regard to letter case.
        const QString path = h->path(QStringLiteral("PICS/router.rgn"));
        // A skipped line does not make the load fail: it returns true with the good shapes.
        QVERIFY(LoadHotSpotRegions(path, regions, &error));
        QCOMPARE(regions.names(), QStringList{"Console"});
        // The log line quotes the path as it was asked for, then the parser's problem text, then
        // the words (line skipped).
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Error in LoadHotSpotRegions: ") + path +
                                          QStringLiteral(", line 2: unknown keyword \"square\" "
                                                         "(line skipped)")});

        // A file that cannot be read makes the load return false. It also clears regions, which
        // still held Console from the load above.
        QVERIFY(!LoadHotSpotRegions(h->path(QStringLiteral("missing.rgn")), regions, &error));
        QVERIFY(regions.isEmpty());
        QVERIFY(error.startsWith(QStringLiteral("The region file ") +
                                 h->path(QStringLiteral("missing.rgn")) +
                                 QStringLiteral(" cannot be read: ")));
    }

    // The region files of the sample exams read without a skipped line, and their answers are
    // regions of them.
    void sampleRegionFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("networking")
            << "netdiagram.rgn" << QStringList{"device-D", "segment-B", "device-A"};
        QTest::newRow("linux") << "lnx_perms.rgn" << QStringList{"r-x", "alice", "d"};
    }
    void sampleRegionFiles() {
        QFETCH(QString, file);
        QFETCH(QStringList, answers);
        HotSpotRegions regions;
        // Here the error pointer is left out. copyStaged supplies the path of a copy of the named
        // sample file.
        QVERIFY(LoadHotSpotRegions(h->copyStaged(file), regions));
        QVERIFY(regions.problems.isEmpty());
        for (const QString &answer : answers)
            QVERIFY2(!regions.shapesOf(answer).isEmpty(), qPrintable(answer));
    }
};

// Builds the test application and runs each private slot, with init before it and cleanup after
// it.
QTEST_MAIN(TstHotSpotRegions)
#include "tst_hotspotregions.moc"
