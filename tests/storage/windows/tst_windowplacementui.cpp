/*
 * Checks the widget-side placement helpers on real Qt widgets: SaveWindowPlacement writes a
 * window's geometry in twips into basGlobals::SettingsText, and EH_WndPosSet applies a stored
 * record to another window. Other helpers fix a window's width, close auxiliary windows by title
 * or review maps by object name, and center a window on its screen. Cleanup deletes every
 * top-level widget that is left, including those made with new in closeAuxWindowsAndMaps.
 */
#include "platform/Twips.h"
#include "startup/basGlobals.h"
#include "storage/ParameterString.h"
#include "storage/windows/WindowPlacementUi.h"
#include "support/TestHarness.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

class TstWindowPlacementUi : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() {
        qDeleteAll(QApplication::topLevelWidgets());
        h.reset();
    }

    void saveThenRestoreElsewhere() {
        QWidget history;
        history.resize(300, 200);
        history.move(40, 60);
        history.show();
        SaveWindowPlacement(&history, QStringLiteral("frmScore"));
        // The test expects 15 twips per pixel, so a left of 40 pixels is stored as 600.
        QCOMPARE(GetParamLong(basGlobals::SettingsText, QStringLiteral("LeftfrmScore")), 40 * 15);
        // The review map shares the record and opens where the history window was.
        QWidget map;
        map.resize(300, 100);
        // The map takes the history window's size as well as its position, replacing its own 300 x
        // 100.
        EH_WndPosSet(&map, QStringLiteral("frmScore"));
        QCOMPARE(map.pos(), QPoint(40, 60));
        QCOMPARE(map.size(), QSize(300, 200));
    }

    // A maximized window leaves the existing record untouched.
    void maximizedIsNotSaved() {
        SetParam(basGlobals::SettingsText, QStringLiteral("LeftfrmResults"), QStringLiteral("15"));
        QWidget w;
        w.showMaximized();
        SaveWindowPlacement(&w, QStringLiteral("frmResults"));
        QCOMPARE(basGlobals::SettingsText, QStringLiteral("{LeftfrmResults=15}"));
    }

    void fixedWidth() {
        QWidget w;
        w.resize(800, 400);
        // After ApplyFixedWidthLimits the width stays 573, and the later resizes show the height
        // held between 250 and 1024.
        ApplyFixedWidthLimits(&w);
        QCOMPARE(w.width(), 573);
        w.resize(900, 2000);
        QCOMPARE(w.size(), QSize(573, 1024));
        w.resize(100, 100);
        QCOMPARE(w.size(), QSize(573, 250));
    }

    // CloseAuxWindows closes the "Display Graphic" and exam notes windows but not "Display
    // Graphics", so that title must match in full; CloseReviewMaps then closes the window named
    // FrmMap.
    void closeAuxWindowsAndMaps() {
        auto *graphic = new QWidget;
        graphic->setWindowTitle(QStringLiteral("Display Graphic"));
        auto *notes = new QWidget;
        notes->setWindowTitle(QStringLiteral("Exam Notes (Question ID #12)"));
        auto *map = new QWidget;
        map->setObjectName(QStringLiteral("FrmMap"));
        auto *other = new QWidget;
        other->setWindowTitle(QStringLiteral("Display Graphics"));
        for (QWidget *w : {graphic, notes, map, other})
            w->show();
        CloseAuxWindows();
        QVERIFY(!graphic->isVisible());
        QVERIFY(!notes->isVisible());
        QVERIFY(map->isVisible());
        QVERIFY(other->isVisible());
        CloseReviewMaps();
        QVERIFY(!map->isVisible());
        QVERIFY(other->isVisible());
    }

    void center() {
        QWidget w;
        w.resize(200, 100);
        CenterWindow(&w);
        const QRect screen = w.screen()->geometry();
        QCOMPARE(w.x(), screen.width() / 2 - 100);
        // The vertical center uses 85 percent of the screen height, which puts the window above
        // the true center, and no override cursor is left set.
        QCOMPARE(w.y(), int(screen.height() * 0.85 / 2 - 50));
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TstWindowPlacementUi)
#include "tst_windowplacementui.moc"
