/*
 * Checks the Windows startup entry points without showing real dialogs. Each test runs against a
 * fresh TestHarness whose message and shell fakes record what would have been shown or opened. The
 * tests cover three things: a bad command line ends the session with one critical box,
 * StartupErrorBox builds a fixed text and caption, and short shell-launcher arguments open
 * nothing.
 */
#include "startup/basGlobals.h"
#include "startup/windows/EntryPoint.h"
#include "support/TestHarness.h"

#include <QApplication>
#include <QTest>

using platform::MsgButtons;
using platform::MsgIcon;

class TstStartup : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    // A new harness per test function, dropped in cleanup, so boxes or opened paths recorded in
    // one case never reach the next.
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    void argumentErrorsShowOneBoxAndEnd_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Without /SUBCAT the message echoes the whole argument text after the colon, trailing
        // blank included.
        QTest::newRow("no subcat") << "/STUDY /DB:A.REC "
                                   << "Could not locate subcat field: /STUDY /DB:A.REC ";
        // Here /DB: is the last token with nothing after it, and the session reports the DB field
        // as not found even though it is present.
        QTest::newRow("db last") << "/STUDY /SUBCAT:1 /DB:A.REC"
                                 << "Could not locate DB field: /STUDY /SUBCAT:1 /DB:A.REC";
    }
    void argumentErrorsShowOneBoxAndEnd() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QVERIFY(!RunCommandLineSession(text));
        QCOMPARE(h->messages->shown.size(), 1);
        const platform::MessageRequest &box = h->messages->shown.first();
        QCOMPARE(box.text, message);
        QCOMPARE(box.icon, MsgIcon::Critical);
        QCOMPARE(box.buttons, MsgButtons::OK);
        QCOMPARE(box.caption, QString()); // no title loaded yet
        // The session fails before any window is created, so no top-level widget is left behind.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void startupErrorBox() {
        StartupErrorBox(13, QStringLiteral("InitForm"), QStringLiteral("Type mismatch"));
        QCOMPARE(h->messages->shown.size(), 1);
        // The three parts are joined with carriage returns, and the source is prefixed with
        // "basGlobals:".
        QCOMPARE(h->messages->shown.first().text,
                 QStringLiteral("Error Number:13\rError Source:basGlobals:InitForm\r"
                                "Error Description:Type mismatch"));
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("Tesmora"));
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
    }

    void shellLauncherShortArgumentDoesNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("alone") << "/L32";
        QTest::newRow("blank and one letter is five") << "/L32 ";
    }
    // Both rows, of four and five characters, must leave the shell fake and the message fake
    // untouched.
    void shellLauncherShortArgumentDoesNothing() {
        QFETCH(QString, text);
        RunShellLauncher(text);
        QVERIFY(h->shell->opened.isEmpty());
        QVERIFY(h->messages->shown.isEmpty());
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
