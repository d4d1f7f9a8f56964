/*
 * Tests the picture control FxImage: it maps clicks and a keyboard cross-hair onto named regions
 * read from a text region file, names itself for assistive tools after text stored in its picture,
 * and drags and drops between controls. Each test slot gets a fresh TestHarness, whose path()
 * places the files the tests write. Pictures are solid green images saved there. Region files hold
 * one region per line, either a rectangle or a polygon with a name. Drops are simulated by sending
 * a drag-enter event and then a drop event straight to the target control.
 */
#include "platform/windows/FxImage.h"
#include "support/TestHarness.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using platform::FxImage;

namespace {

// A 100 x 50 picture with two regions: the left half "Left", a triangle "Tri" on the right.
const QByteArray kRegions = "rect Left 0 0 50 50\npoly Tri 50,0 100,0 100,50\n";

// Aims at the control's centre and sends the drop only after the enter was accepted, as in Qt's
// drag protocol, where a target that refuses the enter never sees the drop. A false result
// therefore means either the enter or the drop was refused.
bool sendDrop(FxImage *target, QMimeData *data) {
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

} // namespace

// init creates a new TestHarness and cleanup destroys it, so no test slot sees files written by
// another.
class TstFxImage : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

    // Callers check loadPicture on the returned path, and that is where a failed save would show.
    QString writePicture(const QString &name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::green);
        const QString path = h->path(name);
        image.save(path);
        return path;
    }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // A click is mapped to the picture's own pixels, as the picture is drawn.
    void clicksHitRegionsInPicturePixels_data() {
        // The click is in control coordinates, and an empty expected region means no region was
        // hit.
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<bool>("scaled");
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<QString>("region");
        // Picture and control are both 100 x 50, so (10, 10) is picture pixel (10, 10), inside
        // rect Left, which spans 0..50.
        QTest::newRow("own size, left half") << QSize(100, 50) << false << QPoint(10, 10) << "Left";
        // The triangle with corners (50,0), (100,0) and (100,50) holds the points whose y is at
        // most x - 50. For (95, 5), 5 <= 45.
        QTest::newRow("own size, in the triangle")
            << QSize(100, 50) << false << QPoint(95, 5) << "Tri";
        // For (60, 40), 40 > 60 - 50, so the point is below the triangle's diagonal and right of
        // Left: no region.
        QTest::newRow("own size, under the triangle")
            << QSize(100, 50) << false << QPoint(60, 40) << "";
        // A taller control draws the picture centred vertically: 25 pixels above it.
        QTest::newRow("taller, above the picture")
            << QSize(100, 100) << false << QPoint(10, 10) << "";
        // The picture is drawn from y = (100 - 50) / 2 = 25, so (10, 30) is picture pixel (10, 5),
        // in Left. (10, 10) lies above the picture.
        QTest::newRow("taller, on the picture")
            << QSize(100, 100) << false << QPoint(10, 30) << "Left";
        // Stretched to twice its size: (190, 10) is picture pixel (95, 5).
        QTest::newRow("stretched, in the triangle")
            << QSize(200, 100) << true << QPoint(190, 10) << "Tri";
        // Halving (90, 90) gives picture pixel (45, 45), which is inside Left.
        QTest::newRow("stretched, left half")
            << QSize(200, 100) << true << QPoint(90, 90) << "Left";
    }
    // The order is picture, then scaling, then size, then regions. Each click must raise exactly
    // one regionClicked carrying the region name, even when that name is empty, and lastRegion
    // keeps the same name.
    void clicksHitRegionsInPicturePixels() {
        QFETCH(QSize, widget);
        QFETCH(bool, scaled);
        QFETCH(QPoint, click);
        QFETCH(QString, region);
        h->writeFile(QStringLiteral("pic.rgn"), kRegions);
        FxImage image;
        QVERIFY(image.loadPicture(writePicture(QStringLiteral("pic.png"), QSize(100, 50))));
        image.setScaledContents(scaled);
        image.resize(widget);
        // The file was written as pic.rgn but is opened as PIC.RGN, so the name must be found
        // regardless of letter case.
        QVERIFY(image.setRegionFile(h->path(QStringLiteral("PIC.RGN"))));
        // Reached with Tab; a click does not take the focus.
        QCOMPARE(image.focusPolicy(), Qt::TabFocus);
        QSignalSpy clicked(&image, &FxImage::regionClicked);
        QTest::mouseClick(&image, Qt::LeftButton, {}, click);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toString(), region);
        QCOMPARE(image.lastRegion(), region);
    }

    // A region file that does not exist makes setRegionFile fail with an error text and leaves the
    // control out of the Tab order. Neither a click nor an arrow key then emits regionClicked.
    void withoutRegionsAClickRaisesNothing() {
        FxImage image;
        QVERIFY(image.loadPicture(writePicture(QStringLiteral("p.bmp"), QSize(20, 20))));
        image.resize(20, 20);
        QString error;
        QVERIFY(!image.setRegionFile(h->path(QStringLiteral("none.rgn")), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(image.focusPolicy(), Qt::NoFocus);
        QSignalSpy clicked(&image, &FxImage::regionClicked);
        QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(&image, Qt::Key_Right);
        QCOMPARE(clicked.size(), 0);
    }

    // A picture is announced by the text it carries about itself, else by its file name.
    void namedAfterItsPicture_data() {
        // Title and Description are stored as text entries in the saved PNG. An empty cell means
        // that entry is not written.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("name");
        QTest::newRow("title") << "Router"
                               << "A box"
                               << "Picture: Router";
        QTest::newRow("description only") << ""
                                          << "Three hosts"
                                          << "Picture: Three hosts";
        // With no text, the name comes from the file name with only its last extension cut:
        // lan.map.png gives lan.map.
        QTest::newRow("no text") << ""
                                 << ""
                                 << "Picture: lan.map";
    }
    // The first load keeps the name set by hand, because naming after the picture is switched on
    // only afterwards. Both loads use different letter case for the same file. pictureText is the
    // title when there is one, and the description otherwise.
    void namedAfterItsPicture() {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, name);
        QImage image(QSize(8, 8), QImage::Format_RGB32);
        image.fill(Qt::blue);
        if (!title.isEmpty())
            image.setText(QStringLiteral("Title"), title);
        if (!description.isEmpty())
            image.setText(QStringLiteral("Description"), description);
        QVERIFY(image.save(h->path(QStringLiteral("lan.map.png"))));
        FxImage picture;
        picture.setAccessibleName(QStringLiteral("Exhibit"));
        QVERIFY(picture.loadPicture(h->path(QStringLiteral("LAN.MAP.PNG"))));
        QCOMPARE(picture.accessibleName(), QStringLiteral("Exhibit"));
        picture.setNamedAfterPicture(true);
        QVERIFY(picture.loadPicture(h->path(QStringLiteral("lan.map.png"))));
        QCOMPARE(picture.accessibleName(), name);
        QCOMPARE(picture.pictureText(), title.isEmpty() ? description : title);
    }

    // The keyboard's cross-hair stays on the picture however far the arrows push it.
    void crossHairStaysOnThePicture() {
        h->writeFile(QStringLiteral("pic.rgn"), kRegions);
        FxImage image;
        QVERIFY(image.loadPicture(writePicture(QStringLiteral("pic.png"), QSize(100, 50))));
        image.resize(100, 100); // the picture is drawn 25 pixels down
        QVERIFY(image.setRegionFile(h->path(QStringLiteral("pic.rgn"))));
        QSignalSpy clicked(&image, &FxImage::regionClicked);
        // The first arrow key shows the cross-hair, starting from the control's centre (49, 49),
        // which is picture pixel (49, 24) in Left. The cross-hair is reported in control
        // coordinates.
        QTest::keyClick(&image, Qt::Key_Left);
        QVERIFY(image.crossHairShown());
        QCOMPARE(image.crossHair(), QPoint(49 - FxImage::kCrossHairStep, 49));
        QCOMPARE(image.accessibleDescription(), QStringLiteral("Left"));
        // Ten shifted steps up and right go far past the picture's top-right corner. The
        // cross-hair is held on the drawn picture: column 99 and control row 25, which is picture
        // pixel (99, 0) in Tri.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(&image, Qt::Key_Up, Qt::ShiftModifier);
            QTest::keyClick(&image, Qt::Key_Right, Qt::ShiftModifier);
        }
        QCOMPARE(image.crossHair(), QPoint(99, 25));
        QCOMPARE(image.accessibleDescription(), QStringLiteral("Tri"));
        // Moving the cross-hair never raises regionClicked. Only Space does, with the region under
        // it.
        QCOMPARE(clicked.size(), 0);
        QTest::keyClick(&image, Qt::Key_Space);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toString(), QStringLiteral("Tri"));
        // Under the triangle there is no region: the description says nothing.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(&image, Qt::Key_Down, Qt::ShiftModifier);
        // Row 74 = 25 + 50 - 1 is the picture's last row in control coordinates.
        QCOMPARE(image.crossHair(), QPoint(99, 74));
        QTest::keyClick(&image, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(&image, Qt::Key_Left, Qt::ShiftModifier);
        // Two shifted steps take x from 99 to 59, so a shifted step is 20 pixels. Picture pixel
        // (59, 49) lies below the triangle's diagonal, so the description is empty.
        QCOMPARE(image.crossHair(), QPoint(59, 74));
        QCOMPARE(image.accessibleDescription(), QString());
    }

    // Delete or Backspace asks a drop target to be emptied; other controls ignore them.
    void deleteEmptiesADropTarget() {
        // Delete raises nothing until setDropTarget(true). After that, Delete and Backspace each
        // raise clearRequested once, giving 2. A drag source marked with setDragAutomatic raises
        // nothing.
        FxImage slot;
        FxImage item;
        item.setDragAutomatic(true);
        QSignalSpy slotCleared(&slot, &FxImage::clearRequested);
        QSignalSpy itemCleared(&item, &FxImage::clearRequested);
        QTest::keyClick(&slot, Qt::Key_Delete);
        QCOMPARE(slotCleared.size(), 0);
        slot.setDropTarget(true);
        QTest::keyClick(&slot, Qt::Key_Delete);
        QTest::keyClick(&slot, Qt::Key_Backspace);
        QTest::keyClick(&item, Qt::Key_Delete);
        QCOMPARE(slotCleared.size(), 2);
        QCOMPARE(itemCleared.size(), 0);
    }

    void dropsComeFromPictureControlsOnly() {
        FxImage source;
        source.setObjectName(QStringLiteral("PicLAns(1)"));
        source.setTag(QStringLiteral("ITEM.PNG"));
        QVERIFY(source.loadPicture(writePicture(QStringLiteral("item.png"), QSize(30, 10))));
        source.setDragAutomatic(true);
        FxImage target;
        target.resize(40, 40);
        QSignalSpy dropped(&target, &FxImage::dragDropped);

        // The returned QMimeData is held by a unique_ptr, so this test owns it. Its payload under
        // kFormat is only the source's object name.
        std::unique_ptr<QMimeData> data(source.createDragData());
        QVERIFY(data->hasFormat(platform::FxImageDragData::kFormat));
        QCOMPARE(data->data(platform::FxImageDragData::kFormat), QByteArray("PicLAns(1)"));
        QVERIFY(!sendDrop(&target, data.get())); // not a drop target yet
        target.setDropTarget(true);
        QMimeData text;
        text.setText(QStringLiteral("ITEM.PNG"));
        // Plain text equal to the source's tag is refused, so only the control's own drag format
        // is accepted.
        QVERIFY(!sendDrop(&target, &text));
        QCOMPARE(dropped.size(), 0);
        QVERIFY(sendDrop(&target, data.get()));
        QCOMPARE(dropped.size(), 1);
        // Although the payload holds only a name, the signal hands over the source control itself.
        QCOMPARE(dropped.first().first().value<FxImage *>(), &source);

        // Copying the picture takes the source's size and path and leaves the source's tag as it
        // was.
        target.copyPictureFrom(source);
        QCOMPARE(target.pictureSize(), QSize(30, 10));
        QCOMPARE(target.picturePath(), source.picturePath());
        QCOMPARE(source.tag(), QStringLiteral("ITEM.PNG"));
    }
};

// Widgets are used here, so the full application macro is needed rather than the GUI-less one used
// by the other tests.
QTEST_MAIN(TstFxImage)
#include "tst_fximage.moc"
