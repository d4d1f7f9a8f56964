/*
 * Checks the twip-based placement helpers: RestoredPlacement reads Left, Top, Width and Height
 * items, keyed by the item name joined to the window name, from the brace-form settings and fits
 * them to a screen, and StorePlacement writes the same four items. Every restore row uses a 3000 x
 * 2000 window at 100,100 and a 3500 x 2500 screen, and with no record the window goes to 0,0.
 */
#include "storage/ParameterString.h"
#include "storage/WindowPlacement.h"

#include <QTest>

// Registers WindowRect so it can be used as a QTest data column.
Q_DECLARE_METATYPE(WindowRect)

class TstWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void restore_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<WindowRect>("expected");
        // A window of 3000 x 2000 twips at 100,100 on a screen of 3500 x 2500.
        QTest::newRow("no record: top-left, own size") << "" << WindowRect{0, 0, 3000, 2000};
        // A stored left of 800 would put the right edge at 3800, past 3500, so left becomes 3500 -
        // 3000 = 500.
        QTest::newRow("left clamped to fit")
            << "{LeftfrmScore=800}{TopfrmScore=100}" << WindowRect{500, 100, 3000, 2000};
        QTest::newRow("top clamped to fit")
            << "{LeftfrmScore=10}{TopfrmScore=900}" << WindowRect{10, 500, 3000, 2000};
        // A left or top beyond the screen, or a negative one, gives 0 instead of being fitted.
        QTest::newRow("edge beyond the screen")
            << "{LeftfrmScore=3600}{TopfrmScore=2600}" << WindowRect{0, 0, 3000, 2000};
        QTest::newRow("negative edge")
            << "{LeftfrmScore=-5}{TopfrmScore=0}" << WindowRect{0, 0, 3000, 2000};
        // A stored size larger than the screen is dropped, and the window keeps its own size.
        QTest::newRow("width too large is ignored")
            << "{WidthfrmScore=4000}{HeightfrmScore=2600}" << WindowRect{0, 0, 3000, 2000};
        // A stored size that fits is applied first, so the edges are checked against 1000 x 900:
        // 2400 + 1000 fits in 3500 and 1500 + 900 fits in 2500.
        QTest::newRow("stored size taken, then edges") << "{WidthfrmScore=1000}{HeightfrmScore=900}"
                                                          "{LeftfrmScore=2400}{TopfrmScore=1500}"
                                                       << WindowRect{2400, 1500, 1000, 900};
        // Keys are matched in exact case, as GetParamLong does.
        QTest::newRow("keys are exact case")
            << "{leftfrmscore=800}" << WindowRect{0, 0, 3000, 2000};
        QTest::newRow("other window's record")
            << "{LeftfrmNotes=800}" << WindowRect{0, 0, 3000, 2000};
    }
    void restore() {
        QFETCH(QString, settings);
        QFETCH(WindowRect, expected);
        QCOMPARE(RestoredPlacement(settings, QStringLiteral("frmScore"),
                                   WindowRect{100, 100, 3000, 2000}, 3500, 2500),
                 expected);
    }

    void storeAndRestoreShareOneRecord() {
        QString settings = QStringLiteral("/STUDYNUMQ=30\\");
        StorePlacement(settings, QStringLiteral("frmScore"), WindowRect{120, 240, 8595, 6000});
        QCOMPARE(settings, QStringLiteral("/STUDYNUMQ=30\\{LeftfrmScore=120}{TopfrmScore=240}"
                                          "{WidthfrmScore=8595}{HeightfrmScore=6000}"));
        // Storing again replaces the four items in place, so only one Left item remains.
        StorePlacement(settings, QStringLiteral("frmScore"), WindowRect{1, 2, 3, 4});
        QCOMPARE(GetParamLong(settings, QStringLiteral("TopfrmScore")), 2);
        QCOMPARE(settings.count(QStringLiteral("{Left")), 1);
    }
};

QTEST_GUILESS_MAIN(TstWindowPlacement)
#include "tst_windowplacement.moc"
