/*
 * Opens exams in the main window and checks the extra menus that their extended information and
 * nearby files produce, and what each entry launches. exam() copies a staged exam and writes
 * scrambled {Key=Value} text into Info.NewInfo by SQL; prepare() builds and initialises the
 * window; open() reads the exam information and opens the database. Settings must be appended
 * between prepare and open, and launches are observed through the harness's recording shell and
 * message fakes.
 */
#include "mainwindow/windows/fMain.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>

using platform::MsgIcon;

namespace {

// findChild searches all descendants by object name and returns null when none matches.
QAction *action(QWidget *window, const QString &name) {
    return window->findChild<QAction *>(name);
}

QStringList shownEntries(const QMenu *menu) {
    QStringList texts;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *a : actions) {
        // Only visible, non-separator actions count, so entries hidden for reuse drop out;
        // "objectName=text" checks names and captions in one comparison.
        if (a->isVisible() && !a->isSeparator())
            texts << a->objectName() + QLatin1Char('=') + a->text();
    }
    return texts;
}

} // namespace

class TstExtensionMenusWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // Declared after h, so even without cleanup the window is destroyed before the harness.
    std::unique_ptr<fMain> w;

    // A copy of the staged networking exam whose extended information is replaced.
    QString exam(const QString &file, const QString &extended) {
        const QString path = h->copyStaged(QStringLiteral("networking.rec"), file);
        // NewInfo is written in scrambled form, so the readable text is scrambled first.
        QString scrambled = ScrambleText(extended);
        // Doubling each quote keeps it inside the SQL string literal below; a lone quote would end
        // the literal early.
        scrambled.replace(QLatin1Char('\''), QStringLiteral("''"));
        const QString error = runSql(path, QStringLiteral("UPDATE Info SET NewInfo = '") +
                                               scrambled + QStringLiteral("'"));
        // qFatal stops the whole test run, not only this test.
        if (!error.isEmpty())
            qFatal("fixture: %s", qPrintable(error));
        return path;
    }

    // The main window prepared, then the exam opened (settings are given in between).
    void prepare(const QString &settings = QString()) {
        w = std::make_unique<fMain>();
        // The subcategory is set only around InitForm, which then runs without the exam picker,
        // and is cleared at once so nothing after InitForm sees it.
        basGlobals::CommandLineSubcategory = QStringLiteral("1");
        w->InitForm();
        basGlobals::CommandLineSubcategory.clear();
        basGlobals::SettingsText += settings;
    }
    void open(const QString &path) {
        basGlobals::ExamInfo.ExamInfoDbPath = path;
        fMain::ReadExamInfo();
        // QVERIFY in a helper returns from open only; the calling test goes on after a failure.
        QVERIFY(w->OpenDB(QStringLiteral("SINGLE")));
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        // INI files and "WIN.INI" are real files here.
        platform::installProfile(std::make_unique<platform::IniFileProfile>());
    }
    void cleanup() {
        // The window goes first, then any session windows, and the harness last.
        w.reset();
        DeleteSessionWindows();
        h.reset();
    }

    void examMenusFilled() {
        // Lab 2 has a link but no caption and is not listed; lab 3 points at a missing file and is
        // listed with "(not found)". %LVTDIR% resolves to the harness directory, as the opened
        // path below shows. Entries are named by shown position, so lab 3 becomes MnuLabItems(1).
        h->writeFile(QStringLiteral("labs/lab1.htm"), "<html/>");
        h->writeFile(QStringLiteral("websim/planner.htm"), "<html/>");
        const QString path = exam(
            QStringLiteral("net.rec"),
            QStringLiteral("{LabCount=3}{LabCaption1=Lab one}{LabLink1=%LVTDIR%\\labs\\lab1.htm}"
                           "{LabLink2=x}{LabCaption3=Missing lab}{LabLink3=") +
                h->path(QStringLiteral("labs/none.htm")) +
                QStringLiteral(
                    "}{SimCount=1}{SimCaption1=Planner}"
                    "{SimLink1=%LVTDIR%\\websim\\planner.htm}"
                    "{Menu3Count=1}{Menu3Caption1=Extra}{Menu3Link1=http://example.com/x}"
                    "{Menu4Count=1}{Menu4Caption1=Fourth}{Menu4Link1=http://example.com/y}"));
        // MENU3 gives the third menu its caption and makes it visible; nothing sets MENU4.
        prepare(QStringLiteral("/MENU3=&Extras\\"));
        open(path);

        QVERIFY(w->mnuLabs->menuAction()->isVisible());
        QCOMPARE(w->mnuLabs->objectName(), QStringLiteral("MnuLabs"));
        QCOMPARE(w->mnuLabs->title(), QStringLiteral("&Labs"));
        QCOMPARE(shownEntries(w->mnuLabs),
                 QStringList({"MnuLabItems(0)=Lab one", "MnuLabItems(1)=Missing lab (not found)"}));
        QVERIFY(w->mnuSims->menuAction()->isVisible());
        QCOMPARE(w->mnuSims->title(), QStringLiteral("S&imulations"));
        QCOMPARE(shownEntries(w->mnuSims), QStringList({"mnuSimItems(0)=Planner"}));
        QVERIFY(w->mnuMenu3->menuAction()->isVisible());
        QCOMPARE(w->mnuMenu3->title(), QStringLiteral("&Extras"));
        QCOMPARE(shownEntries(w->mnuMenu3), QStringList({"mnu3Items(0)=Extra"}));
        // Without "MENU4" the fourth menu stays hidden although the exam fills it.
        QVERIFY(!w->mnuMenu4->menuAction()->isVisible());

        action(w.get(), QStringLiteral("MnuLabItems(0)"))->trigger();
        // A found lab opens through the shell with no message.
        QCOMPARE(h->shell->opened, QStringList{h->path(QStringLiteral("labs/lab1.htm"))});
        QCOMPARE(h->messages->shown.size(), 0);

        // The fake shell answers the next open with code 2; the message quotes the link as
        // written, %LVTDIR% unresolved, followed by that code.
        h->shell->openCodes = {2};
        action(w.get(), QStringLiteral("mnuSimItems(0)"))->trigger();
        QCOMPARE(h->messages->texts(),
                 QStringList{QStringLiteral("Error launching simulation "
                                            "%LVTDIR%\\websim\\planner.htm.\r\n\r\nThe file was "
                                            "not found. (2)")});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::None);
        // The busy pointer is cleared even when the launch fails.
        QVERIFY(!QApplication::overrideCursor());
    }

    void changingExamRebuildsMenus() {
        // RECFN names the exam the package goes with, and MENUCAPTION becomes the Install entry's
        // text.
        const QByteArray package = "[VALUES]\nRECFN=first.rec\nDOCNAME=Guide\nDOC_CD=CD\n"
                                   "DOC_CDPATH=\\g\nLVTSUBDIR=g\nMENUCAPTION=Install the guide\n";
        h->writeFile(QStringLiteral("guide pkg.ini"), package);
        h->writeFile(QStringLiteral("InstExtL.Exe"), "program");
        const QString first = exam(QStringLiteral("first.rec"),
                                   QStringLiteral("{LabCount=3}{LabCaption1=A}{LabLink1=http://a}"
                                                  "{LabCaption2=B}{LabLink2=http://b}"
                                                  "{LabCaption3=C}{LabLink3=http://c}"));
        const QString second =
            exam(QStringLiteral("second.rec"),
                 QStringLiteral("{LabCount=1}{LabCaption1=Only}{LabLink1=http://o}"));
        // MENU1 renames the Labs menu.
        prepare(QStringLiteral("/MENU1=&Workshops\\"));
        open(first);
        QCOMPARE(w->mnuLabs->title(), QStringLiteral("&Workshops"));
        QCOMPARE(shownEntries(w->mnuLabs).size(), 3);
        QVERIFY(w->mnuInstall->menuAction()->isVisible());
        QCOMPARE(shownEntries(w->mnuInstall), QStringList({"mnuInstallSub(0)=Install the guide"}));
        action(w.get(), QStringLiteral("mnuInstallSub(0)"))->trigger();
        // The installer starts with its quoted full path and the package file's quoted bare name,
        // space included.
        QCOMPARE(h->shell->started,
                 QStringList{QLatin1Char('"') + h->path(QStringLiteral("InstExtL.Exe")) +
                             QStringLiteral("\" \"guide pkg.ini\"")});

        open(second);
        // Opening another exam refills the same menu; only the first entry is shown now.
        QCOMPARE(shownEntries(w->mnuLabs), QStringList({"MnuLabItems(0)=Only"}));
        QCOMPARE(w->mnuLabs->actions().size(), 3); // kept, hidden
        // The package belongs to the first exam only.
        QVERIFY(!w->mnuInstall->menuAction()->isVisible());
        // No simulations in either exam.
        QVERIFY(!w->mnuSims->menuAction()->isVisible());
    }

    void viewDocumentsAndSkillCheck() {
        // A readme whose first line starts with "***" adds a View entry captioned with the rest of
        // that line; xdocs.ini adds numbered entries whose paths are relative to the harness
        // directory.
        h->writeFile(QStringLiteral("readme.txt"), "***Read me first\r\n");
        h->writeFile(QStringLiteral("docs/ports.htm"), "<html/>");
        h->writeFile(QStringLiteral("xdocs.ini"),
                     "[XDOCS]\nCAPTION1=Ports\nPATH1=docs\\ports.htm\n");
        h->writeFile(QStringLiteral("sc/launcher.exe"), "program");
        // WIN.INI's [LVT] SCDir names the folder whose launcher.exe the Skill Check menu starts.
        h->writeFile(
            QStringLiteral("windows/WIN.INI"),
            (QStringLiteral("[LVT]\nSCDir=") + h->path(QStringLiteral("sc")) + QLatin1Char('\n'))
                .toUtf8());
        prepare();
        open(h->copyStaged(QStringLiteral("cloud.rec")));

        QCOMPARE(w->mnuViewSeparator->objectName(), QStringLiteral("MnuViewSep"));
        QVERIFY(w->mnuViewSeparator->isVisible());
        // Options stays first, then the readme entry, then the xdocs entry.
        QCOMPARE(shownEntries(w->mnuView),
                 QStringList({"mnuOptions=&Options", "MnuViewTxt(0)=Read me first",
                              "MnuViewTxt(1)=Ports"}));
        action(w.get(), QStringLiteral("MnuViewTxt(1)"))->trigger();
        QCOMPARE(h->shell->opened, QStringList{h->path(QStringLiteral("docs/ports.htm"))});

        // A document removed since start-up is unavailable when the menu opens.
        QFile::remove(h->path(QStringLiteral("docs/ports.htm")));
        // Emitting aboutToShow runs the check a real menu opening would: the removed file's entry
        // is disabled, not hidden, while the readme entry stays enabled.
        emit w->mnuView->aboutToShow();
        QVERIFY(action(w.get(), QStringLiteral("MnuViewTxt(0)"))->isEnabled());
        QVERIFY(!action(w.get(), QStringLiteral("MnuViewTxt(1)"))->isEnabled());

        QCOMPARE(w->mnuSkillCheck->objectName(), QStringLiteral("MnuSkillcheck"));
        QVERIFY(w->mnuSkillCheck->menuAction()->isVisible());
        w->mnuSkillCheckStart->trigger();
        QCOMPARE(h->shell->started,
                 QStringList{QLatin1Char('"') + h->path(QStringLiteral("sc/launcher.exe")) +
                             QLatin1Char('"')});
        // The launcher runs with the skill-check folder as its working directory.
        QCOMPARE(h->shell->startedIn, QStringList{h->path(QStringLiteral("sc"))});
    }

    void nothingToAdd() {
        prepare();
        open(h->copyStaged(QStringLiteral("cloud.rec")));
        // With no readme, document list, WIN.INI or package, every extra menu and the View
        // separator stay hidden.
        QVERIFY(!w->mnuViewSeparator->isVisible());
        QVERIFY(!w->mnuSkillCheck->menuAction()->isVisible());
        QVERIFY(!w->mnuLabs->menuAction()->isVisible());
        QVERIFY(!w->mnuInstall->menuAction()->isVisible());
        QVERIFY(!w->mnuMenu3->menuAction()->isVisible());
    }
};

// QTEST_MAIN creates a QApplication, which widgets, menus and the override cursor need.
QTEST_MAIN(TstExtensionMenusWindow)
#include "tst_extensionmenuswindow.moc"
