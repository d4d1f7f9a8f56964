/*
 * Qt Test cases for the Test Link window, its F1 help key and the shell launcher, each run against
 * a TestHarness that init builds fresh. The harness supplies a temporary folder, a shell double
 * that records every path it opens and can answer with set error codes, and a message double that
 * records every box shown. Each case types or passes a link, clicks or runs, then compares the
 * exact message text and the opened paths. Cleanup deletes leftover top-level windows before
 * dropping the harness, so no window or title carries into the next case.
 */
#include "documents/windows/HelpKey.h"
#include "documents/windows/fTestLink.h"
#include "startup/basGlobals.h"
#include "startup/windows/EntryPoint.h"
#include "support/TestHarness.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Every private slot is one case; h is rebuilt in init and reset in cleanup, so each case starts
// with an empty shell record and message list.
class TstTestLink : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

    // Fills the data rows' placeholders: <P> becomes the harness folder as Qt writes it, <W> the
    // same folder with backslashes, so "C:<W>\\docs\\a.pdf" names the test file in Windows form.
    QString expand(QString text) const {
        QString windows = h->folder();
        windows.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return text.replace(QStringLiteral("<P>"), h->folder())
            .replace(QStringLiteral("<W>"), windows);
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        // The caption of every message box comes from this title, as buttons checks.
        basGlobals::AppTitle = QStringLiteral("Tesmora Test");
    }
    void cleanup() {
        // Deletes each window a case left open, such as the one ShowTestLinkWindow makes;
        // f1OpensHelp takes the first top-level widget as its window and counts them, so none may
        // survive from an earlier case.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            delete w;
        h.reset();
    }

    // Checks the fixed layout: the object names Label1, txt and cmd(0) to cmd(2), their captions,
    // the grey window colour, and a size that cannot change because its minimum equals its
    // maximum.
    void windowControls() {
        fTestLink window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Test Link"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Enter a link in the field and click a button to test:"));
        QVERIFY(window.findChild<QLineEdit *>(QStringLiteral("txt")));
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("cmd(0)"))->text(),
                 QStringLiteral("ShellExecute"));
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("cmd(1)"))->text(),
                 QStringLiteral("ShellExecute with variables (%LVTDIR%) replaced"));
        QCOMPARE(
            window.findChild<QPushButton *>(QStringLiteral("cmd(2)"))->text(),
            QStringLiteral("ShellExecute LVT style(variables replaced and file:// trimmed off)"));
        QCOMPARE(window.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(window.minimumSize(), window.maximumSize());
    }

    void buttons_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("launched");
        QTest::newRow("cmd(0) as typed") << 0 << "%LVTDIR%\\docs\\a.pdf"
                                         << "%LVTDIR%\\docs\\a.pdf";
        QTest::newRow("cmd(1) as typed") << 1 << "file:///C:<P>/docs/a.pdf"
                                         << "file:///C:<P>/docs/a.pdf";
        QTest::newRow("cmd(2) file prefix trimmed") << 2 << "file:///C:<P>/docs/a.pdf"
                                                    << "C:<W>\\docs\\a.pdf";
        QTest::newRow("cmd(2) native") << 2 << "file://<P>/docs/a.pdf"
                                       << "<P>/docs/a.pdf";
    }
    void buttons() {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, launched);
        const QString file = h->writeFile(QStringLiteral("docs/a.pdf"), "a");
        fTestLink window;
        window.show();
        QTest::keyClicks(window.findChild<QLineEdit *>(QStringLiteral("txt")), expand(typed));
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cmd(%1)").arg(index)),
                          Qt::LeftButton);
        // Exactly one message is expected; the text between "--->" and "<---" is what the button
        // hands to the shell.
        QCOMPARE(h->messages->texts(),
                 QStringList({QStringLiteral("Calling ShellExecute with parameter \r\n\r\n--->") +
                              expand(launched) + QStringLiteral("<---")}));
        QCOMPARE(h->messages->shown.first().icon, platform::MsgIcon::None);
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("Tesmora Test"));
        QCOMPARE(h->shell->opened, QStringList({file}));
    }

    // The shell double answers the open with code 3. Message 1, the one after the parameter
    // message, names the link, gives the system text for that code and shows the code in brackets.
    void failureShown() {
        fTestLink window;
        window.txt->setText(QStringLiteral("http://x.example/"));
        h->shell->openCodes = {3};
        QTest::mouseClick(window.cmd[0], Qt::LeftButton);
        QCOMPARE(h->messages->texts().value(1),
                 QStringLiteral("Error linking to document http://x.example/.\r\n\r\nThe path "
                                "was not found. (3)"));
    }

    // F1 released over the line edit or over a button opens help.htm from the harness folder once
    // per press, F2 opens nothing, and no override cursor is left set.
    void f1OpensHelp() {
        const QString help = h->writeFile(QStringLiteral("help.htm"), "<html/>");
        ShowTestLinkWindow(nullptr);
        auto *window = qobject_cast<fTestLink *>(QApplication::topLevelWidgets().value(0));
        QVERIFY(window);
        QTest::keyRelease(window->txt, Qt::Key_F1);
        QCOMPARE(h->shell->opened, QStringList({help}));
        QTest::keyRelease(window->cmd[1], Qt::Key_F1);
        QTest::keyRelease(window->txt, Qt::Key_F2);
        QCOMPARE(h->shell->opened, QStringList({help, help}));
        QVERIFY(!QApplication::overrideCursor());

        // Asked again, the open window comes to the front instead of a second one.
        ShowTestLinkWindow(nullptr);
        QCOMPARE(QApplication::topLevelWidgets().size(), 1);
    }

    // The filter installed on the window still catches F1 in a line edit created afterwards, two
    // levels down inside a child box.
    void f1ReachesControlsAddedLater() {
        const QString help = h->writeFile(QStringLiteral("help.htm"), "<html/>");
        QWidget window;
        HelpKeyFilter::install(&window);
        auto *box = new QWidget(&window);
        auto *late = new QLineEdit(box);
        QTest::keyRelease(late, Qt::Key_F1);
        QCOMPARE(h->shell->opened, QStringList({help}));
    }

    void shellLauncher_data() {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("opens");
        QTest::newRow("alone") << "/L32" << false;
        QTest::newRow("five characters, blank last") << "/L32 " << false;
        QTest::newRow("five characters") << "/L32a" << false;
        QTest::newRow("native target") << "/L32 <P>/docs/a.pdf" << true;
        QTest::newRow("native file link") << "/L32 file://<P>/docs/A.PDF" << true;
        QTest::newRow("drive target") << "/L32 C:<W>\\docs\\a.pdf" << true;
    }
    void shellLauncher() {
        QFETCH(QString, arguments);
        QFETCH(bool, opens);
        const QString file = h->writeFile(QStringLiteral("docs/a.pdf"), "a");
        RunShellLauncher(expand(arguments));
        QCOMPARE(h->shell->opened, opens ? QStringList({file}) : QStringList());
        QVERIFY(h->messages->shown.isEmpty());
    }

    // A failing open still passes the URL unchanged to the shell; code 31 gives one critical
    // message that starts "Shell Launcher: 31: ".
    void shellLauncherFailure() {
        h->shell->openCodes = {31};
        RunShellLauncher(QStringLiteral("/L32 https://x.example/"));
        QCOMPARE(h->shell->opened, QStringList({QStringLiteral("https://x.example/")}));
        QCOMPARE(h->messages->texts(),
                 QStringList({QStringLiteral("Shell Launcher: 31: There is no application "
                                             "associated with the given file name extension.")}));
        QCOMPARE(h->messages->shown.first().icon, platform::MsgIcon::Critical);
    }
};

QTEST_MAIN(TstTestLink)
#include "tst_testlink.moc"
