/*
 * Tests the free functions behind the exhibit window. They decide whether a reference names a
 * simulator and turn a picture reference into a file path in the harness folder. They also build
 * the missing-picture message, size the window around a picture, refit it on resize and restore
 * its stored position. All sizes are plain integers and need no screen. Each slot gets a fresh
 * TestHarness, which supplies the folder the picture files are written to.
 */
#include "presentation/Exhibit.h"
#include "support/TestHarness.h"

#include <QTest>

class TstExhibit : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    void simulatorReference_data() {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("simulator");
        // A reference counts as a simulator when it starts with "sim" in any letter case. Anything
        // shorter than three letters, or with "sim" later on, does not.
        QTest::newRow("upper case") << QStringLiteral("SIMROUTER1") << true;
        QTest::newRow("lower case") << QStringLiteral("sim_router") << true;
        QTest::newRow("mixed case, nothing after") << QStringLiteral("Sim") << true;
        QTest::newRow("picture") << QStringLiteral("fig1") << false;
        QTest::newRow("sim not at the start") << QStringLiteral("xsim") << false;
        QTest::newRow("too short") << QStringLiteral("SI") << false;
    }
    void simulatorReference() {
        QFETCH(QString, reference);
        QFETCH(bool, simulator);
        QCOMPARE(IsSimulatorReference(reference), simulator);
    }

    void picturePath_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reference");
        QTest::newRow("same case") << QStringLiteral("fig1.png") << QStringLiteral("fig1");
        QTest::newRow("file in upper case") << QStringLiteral("FIG1.PNG") << QStringLiteral("fig1");
        QTest::newRow("subfolder written with a backslash")
            << QStringLiteral("pics/Fig2.png") << QStringLiteral("PICS\\fig2");
    }
    // ".png" is appended, a backslash acts as a folder separator and letter case is ignored.
    // "PICS\fig2" must therefore find pics/Fig2.png, and the result is the path as written on
    // disk.
    void picturePath() {
        QFETCH(QString, file);
        QFETCH(QString, reference);
        const QString path = h->writeFile(file, "png");
        QCOMPARE(ExhibitPicturePath(reference), path);
    }

    void missingPicture() {
        // A missing picture still gets a path in the harness folder, and the message uses CR LF
        // pairs for its line breaks.
        QCOMPARE(ExhibitPicturePath(QStringLiteral("gone")), h->path(QStringLiteral("gone.png")));
        QCOMPARE(ExhibitMissingMessage(QStringLiteral("/p/gone.png")),
                 QStringLiteral("Error occurred loading graphic /p/gone.png\r\n\r\n"
                                "File may not be installed."));
    }

    void windowSize_data() {
        QTest::addColumn<int>("pictureWidth");
        QTest::addColumn<int>("pictureHeight");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("buttonTop");
        // Width is picture width + 250 (3000 gives 3250). Height is picture height + 1000 while
        // that fits the screen (8000 + 1000 = 9000), and the bare picture height otherwise (8001).
        // buttonTop is always height - 800, for example 3000 - 800 = 2200.
        QTest::newRow("room for the buttons") << 3000 << 2000 << 9000 << 3250 << 3000 << 2200;
        QTest::newRow("exactly the screen") << 3000 << 8000 << 9000 << 3250 << 9000 << 8200;
        QTest::newRow("taller than the screen less 1000")
            << 3000 << 8001 << 9000 << 3250 << 8001 << 7201;
        QTest::newRow("taller than the screen") << 1500 << 12000 << 9000 << 1750 << 12000 << 11200;
    }
    void windowSize() {
        QFETCH(int, pictureWidth);
        QFETCH(int, pictureHeight);
        QFETCH(int, screenHeight);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, buttonTop);
        const GraphicWindowLayout layout =
            GraphicWindowSize(pictureWidth, pictureHeight, screenHeight);
        QCOMPARE(layout.width, width);
        QCOMPARE(layout.height, height);
        QCOMPARE(layout.buttonTop, buttonTop);
    }

    void resized_data() {
        QTest::addColumn<int>("pictureWidth");
        QTest::addColumn<int>("pictureHeight");
        QTest::addColumn<bool>("fits");
        // From 5000 and 6000 the fit is 5000 - 250 = 4750, 6000 - 1000 = 5000 and 6000 - 800 =
        // 5200, the reverse of the margins in windowSize. No fit is returned unless the width is
        // above 350 and the height above 1200.
        QTest::newRow("large picture") << 3000 << 3000 << true;
        QTest::newRow("just over both limits") << 351 << 1201 << true;
        QTest::newRow("height at the limit") << 3000 << 1200 << false;
        QTest::newRow("width at the limit") << 350 << 3000 << false;
    }
    void resized() {
        QFETCH(int, pictureWidth);
        QFETCH(int, pictureHeight);
        QFETCH(bool, fits);
        const std::optional<GraphicWindowFit> fit =
            GraphicWindowResized(5000, 6000, pictureWidth, pictureHeight);
        QCOMPARE(fit.has_value(), fits);
        if (fits) {
            QCOMPARE(fit->pictureWidth, 4750);
            QCOMPARE(fit->pictureHeight, 5000);
            QCOMPARE(fit->buttonTop, 5200);
        }
    }

    void position_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QPoint>("position");
        // A stored position is used only when both values are numbers above 0. Zero, a negative
        // value, text or a missing value in either one gives (0, 0).
        QTest::newRow("both stored")
            << QStringLiteral("1500") << QStringLiteral("900") << QPoint(1500, 900);
        QTest::newRow("left 0") << QStringLiteral("0") << QStringLiteral("900") << QPoint(0, 0);
        QTest::newRow("top negative")
            << QStringLiteral("1500") << QStringLiteral("-15") << QPoint(0, 0);
        QTest::newRow("not a number")
            << QStringLiteral("left") << QStringLiteral("900") << QPoint(0, 0);
        QTest::newRow("missing") << QString() << QString() << QPoint(0, 0);
    }
    void position() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QPoint, position);
        QCOMPARE(GraphicWindowPosition(x, y), position);
    }
};

QTEST_GUILESS_MAIN(TstExhibit)
#include "tst_exhibit.moc"
