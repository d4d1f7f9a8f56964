/*
 * Checks the layout helpers for picture answers: where a drag-and-drop row puts its item, slot and
 * target pictures, how many rows a question uses, which picture fills an empty slot, where a
 * hot-spot picture and its label go, and how question text is trimmed. Each test function gets a
 * fresh TestHarness from init and loses it in cleanup, so no settings or files carry over from one
 * function to the next.
 */
#include "presentation/PictureAnswerLayout.h"
#include "storage/SettingsStore.h"
#include "support/TestHarness.h"

#include <QTest>

// QTest columns of type SessionType need the type registered as a metatype, which this declaration
// does.
Q_DECLARE_METATYPE(SessionType)

class TstPictureAnswerLayout : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // Heights of item, slot and target; the tops follow from the reference picture.
    void rowReference_data() {
        QTest::addColumn<QList<int>>("heights");
        QTest::addColumn<QList<int>>("tops");
        QTest::addColumn<int>("nextY");
        // The tallest picture is the reference and is placed at the given top of 1000; the others
        // are centred on it. In "item tallest" the slot sits at 1000 + (900 - 600) / 2 = 1150 and
        // the target at 1000 + (900 - 300) / 2 = 1300.
        QTest::newRow("all alike: the slot")
            << QList<int>{600, 600, 600} << QList<int>{1000, 1000, 1000} << 1750;
        QTest::newRow("item tallest")
            << QList<int>{900, 600, 300} << QList<int>{1000, 1150, 1300} << 2050;
        QTest::newRow("target taller than item and slot")
            << QList<int>{600, 600, 1200} << QList<int>{1300, 1300, 1000} << 2350;
        QTest::newRow("slot tallest")
            << QList<int>{300, 900, 600} << QList<int>{1300, 1000, 1150} << 2050;
        // When item and target tie above the slot, the slot becomes the reference at 1000 and the
        // taller pictures move up to 1000 - (900 - 300) / 2 = 700.
        QTest::newRow("item and target tie: the slot is the reference")
            << QList<int>{900, 300, 900} << QList<int>{700, 1000, 700} << 1450;
        QTest::newRow("item and slot tie above the target")
            << QList<int>{900, 900, 300} << QList<int>{1000, 1000, 1300} << 2050;
    }
    void rowReference() {
        QFETCH(QList<int>, heights);
        QFETCH(QList<int>, tops);
        QFETCH(int, nextY);
        const DragDropRowPlaces places =
            ArrangeDragDropRowPlaces(QSize(1800, heights.at(0)), QSize(1500, heights.at(1)),
                                     QSize(3600, heights.at(2)), 1000);
        QCOMPARE((QList<int>{places.left.y(), places.middle.y(), places.right.y()}), tops);
        // In every row nextY is the reference top plus its height plus 150, e.g. 1000 + 1200 + 150
        // = 2350 when the target leads.
        QCOMPARE(places.nextY, nextY);
        // The x positions depend only on widths: the item at 120, the slot at item width plus 720,
        // and the target at item plus slot width plus 1320, here 4620.
        QCOMPARE(places.left.x(), 120);
        QCOMPARE(places.middle.x(), 1800 + 720);
        QCOMPARE(places.right.x(), 1800 + 1500 + 1320);
    }

    void droppedPlaces() {
        // With an item width of 1800 the dropped slot starts at 2520, the same x as the row's
        // middle picture, while the dropped target starts at 4920, 300 right of the row's target
        // in rowReference.
        QCOMPARE(DroppedSlotLeft(1800), 2520);
        QCOMPARE(DroppedTargetLeft(1800), 4920);
    }

    void rowCount_data() {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<int>("rowCount");
        // The result is one less than the number of rows in use, so no rows give -1 and three full
        // rows give 2.
        QTest::newRow("none") << 0 << -1;
        QTest::newRow("three") << 3 << 2;
        QTest::newRow("five") << 5 << 4;
    }
    void rowCount() {
        QFETCH(int, pairs);
        QFETCH(int, rowCount);
        SessionQuestion question;
        for (int r = 0; r < pairs; ++r) {
            const std::size_t i = std::size_t(r);
            question.PairItems[i] = QStringLiteral("I%1.PNG").arg(r);
            // DragItems holds the same names in reverse order, so a row counts even though its
            // drag item differs from its pair item.
            question.DragItems[i] = QStringLiteral("I%1.PNG").arg(pairs - 1 - r);
            question.PairTargets[i] = QStringLiteral("T%1.PNG").arg(r);
        }
        QCOMPARE(DragDropRowCount(question), rowCount);
        // A row missing any of its three names is not in use.
        if (pairs > 0) {
            question.PairTargets[0].clear();
            // Clearing the first row's target lowers the result by one, even though the rows after
            // it stay complete.
            QCOMPARE(DragDropRowCount(question), rowCount - 1);
        }
    }

    void emptySlotPicture_data() {
        QTest::addColumn<SessionType>("type");
        QTest::addColumn<QString>("picture");
        // Exam and adaptive sessions get the W slot picture, and study and flash card sessions get
        // the G one.
        QTest::newRow("exam") << SessionType::Exam << "MiddleImageW.png";
        QTest::newRow("adaptive") << SessionType::Adaptive << "MiddleImageW.png";
        QTest::newRow("study") << SessionType::Study << "MiddleImageG.png";
        QTest::newRow("flash cards") << SessionType::Flash << "MiddleImageG.png";
    }
    void emptySlotPicture() {
        QFETCH(SessionType, type);
        QFETCH(QString, picture);
        QCOMPARE(EmptySlotPicture(type), picture);
    }

    void hotSpotPlaces_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("pictureRect");
        QTest::addColumn<QRect>("labelRect");
        QTest::addColumn<int>("bottom");
        // With a top of 2000 and a surface width of 8620, the picture is centred at (8620 - 6000)
        // / 2 = 1310 and starts 800 lower at 2800. The label takes the picture's width, is 300
        // high and sits 250 below the picture at 2800 + 3000 + 250 = 6050. Bottom is the label's
        // lower edge, 6350.
        QTest::newRow("centred") << QSize(6000, 3000) << QRect(1310, 2800, 6000, 3000)
                                 << QRect(1310, 6050, 6000, 300) << 6350;
        // A picture wider than the surface is not centred to a negative x but placed at 0.
        QTest::newRow("wider than the surface starts at its edge")
            << QSize(9000, 1500) << QRect(0, 2800, 9000, 1500) << QRect(0, 4550, 9000, 300) << 4850;
    }
    void hotSpotPlaces() {
        QFETCH(QSize, picture);
        QFETCH(QRect, pictureRect);
        QFETCH(QRect, labelRect);
        QFETCH(int, bottom);
        const HotSpotPlaces places = HotSpotPlacesFor(2000, picture, 8620);
        QCOMPARE(places.picture, pictureRect);
        QCOMPARE(places.label, labelRect);
        QCOMPARE(places.bottom, bottom);
    }

    void trimmedQuestionText_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("shown");
        QTest::newRow("as it is") << "Drag each item."
                                  << "Drag each item.";
        QTest::newRow("leading blanks and trailing breaks") << "  Drag each item.\r\n\r\n"
                                                            << "Drag each item.";
        // Only leading blanks and trailing line breaks go; a trailing blank and the inner break
        // and blanks survive.
        QTest::newRow("inner breaks and blanks stay") << "Line one\r\n  line two "
                                                      << "Line one\r\n  line two ";
    }
    void trimmedQuestionText() {
        QFETCH(QString, plain);
        QFETCH(QString, shown);
        // TrimmedQuestionText works on scrambled text, so the plain input is scrambled before the
        // call and unscrambled after it.
        QCOMPARE(UnscrambleText(TrimmedQuestionText(ScrambleText(plain))), shown);
    }
};

QTEST_MAIN(TstPictureAnswerLayout)
#include "tst_pictureanswerlayout.moc"
