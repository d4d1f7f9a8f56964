/*
 * Checks DebugWindowSink, which receives LogDebug output, shows it in an fDebug window and, when
 * DEBUGLOG is Y, also appends it to tesmora.log. Each test installs a new sink with
 * setDebugLogSink, and cleanup closes its window and uninstalls the sink before deleting it and
 * then drops the harness. Nothing is shown or written while basGlobals::DebugEnabled is false, and
 * the first line logged once it is true opens the window below the main window named fMain.
 * Closing by the program and closing by the user both turn debugging off, but only a user close
 * stores SHOWDEBUG=N.
 */
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"
#include "storage/windows/fDebug.h"
#include "support/TestHarness.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

class TstDebugWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    DebugWindowSink *sink = nullptr;

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        sink = new DebugWindowSink;
        setDebugLogSink(sink);
    }
    // The sink is detached before it is deleted, so no later log call reaches a freed sink.
    void cleanup() {
        sink->closeWindow();
        setDebugLogSink(nullptr);
        delete sink;
        h.reset();
    }

    // DEBUGLOG=Y alone does not log: without DebugEnabled, neither the window nor the file is
    // created.
    void noWindowWhileOff() {
        PutSetting(QStringLiteral("DEBUGLOG"), QStringLiteral("Y"));
        LogDebug(QStringLiteral("nothing"));
        QVERIFY(!sink->window());
        QVERIFY(!QFile::exists(h->path(QStringLiteral("tesmora.log"))));
    }

    void firstLineOpensWindowUnderMain() {
        QMainWindow main;
        main.setObjectName(QStringLiteral("fMain"));
        main.setGeometry(10, 20, 300, 200);
        main.show();
        basGlobals::DebugEnabled = true;
        PutSetting(QStringLiteral("DEBUGLOG"), QStringLiteral("Y"));
        LogDebug(QStringLiteral("Debugging turned on."));
        fDebug *w = sink->window();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Debug"));
        QCOMPARE(w->chkLog->text(),
                 QStringLiteral("&Log to file: ") + h->path(QStringLiteral("tesmora.log")));
        QVERIFY(w->chkLog->isChecked());
        // The debug window's top sits one pixel below the bottom of the main window's frame.
        QCOMPARE(w->pos().y(), main.frameGeometry().bottom() + 1);
        // Lines in the window text end in CR LF and in the file in LF, while the text box shows
        // the text without the trailing line end.
        QVERIFY(w->text().endsWith(QStringLiteral(":  Debugging turned on.\r\n")));
        QVERIFY(w->txtDebug->toPlainText().endsWith(QStringLiteral(":  Debugging turned on.")));
        QVERIFY(h->readFile(QStringLiteral("tesmora.log")).endsWith(":  Debugging turned on.\n"));
    }

    // With DEBUGLOG unset, the box starts unchecked and no file is written; each click stores Y or
    // N, and after the first click the next line goes to the file.
    void logCheckBoxStoresSetting() {
        basGlobals::DebugEnabled = true;
        LogDebug(QStringLiteral("x"));
        fDebug *w = sink->window();
        QVERIFY(!w->chkLog->isChecked());
        QVERIFY(!QFile::exists(h->path(QStringLiteral("tesmora.log"))));
        w->chkLog->click();
        QCOMPARE(GetSetting(QStringLiteral("DEBUGLOG")), QStringLiteral("Y"));
        LogDebug(QStringLiteral("to file"));
        QVERIFY(h->readFile(QStringLiteral("tesmora.log")).endsWith("to file\n"));
        w->chkLog->click();
        QCOMPARE(GetSetting(QStringLiteral("DEBUGLOG")), QStringLiteral("N"));
    }

    void closingRules() {
        basGlobals::DebugEnabled = true;
        PutSetting(QStringLiteral("SHOWDEBUG"), QStringLiteral("Y"));
        LogDebug(QStringLiteral("x"));
        sink->closeWindow(); // the program closes it: the setting stays
        QVERIFY(!basGlobals::DebugEnabled);
        QCOMPARE(GetSetting(QStringLiteral("SHOWDEBUG")), QStringLiteral("Y"));
        // The window is released later rather than at once, so the test waits with QTRY_VERIFY.
        QTRY_VERIFY(!sink->window());

        basGlobals::DebugEnabled = true;
        LogDebug(QStringLiteral("again"));
        QVERIFY(sink->window());
        sink->window()->close(); // the user closes it
        QVERIFY(!basGlobals::DebugEnabled);
        QCOMPARE(GetSetting(QStringLiteral("SHOWDEBUG")), QStringLiteral("N"));
    }

    // 400 lines of more than 50 characters each exceed what the window keeps; it holds 10000 to
    // 15000 characters from the end, including the newest line but not the first.
    void longOutputKeepsTheLastPart() {
        basGlobals::DebugEnabled = true;
        for (int i = 0; i < 400; ++i)
            LogDebug(QStringLiteral("line %1 ").arg(i, 4) + QString(40, QLatin1Char('.')));
        const QString text = sink->window()->text();
        QVERIFY(text.size() <= 15000);
        QVERIFY(text.size() >= 10000);
        QVERIFY(text.endsWith(QStringLiteral(" ") + QString(40, QLatin1Char('.')) +
                              QStringLiteral("\r\n")));
        QVERIFY(text.contains(QStringLiteral("line  399")));
        QVERIFY(!text.contains(QStringLiteral("line    0")));
    }
};

QTEST_MAIN(TstDebugWindow)
#include "tst_debugwindow.moc"
