/*
 * Tests the extension-menu builders and the handlers that open their entries. The configurable
 * menus (labs, simulations, third, fourth) are read from an exam's extended string of {Key=Value}
 * pairs. The text menu is gathered from marked .txt files and an XDOCS INI, and the Install menu
 * from package INI files. init gives each test a fresh TestHarness with a temporary program
 * folder, an INI-file profile, reset basGlobals values and a LogRecorder, and cleanup tears them
 * down. Rows write paths with a <P> placeholder that expand turns into the harness folder. Menus
 * are judged by their visible entries, because a rebuild keeps old entries and only hides the
 * surplus.
 */
#include "documents/ExtensionMenus.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QTest>

namespace {

// Collects the captions of visible entries in their order. Hidden entries left over from an
// earlier build of the same menu are skipped, so a comparison sees only what the user sees.
QStringList shownCaptions(const ExtensionMenu &menu) {
    QStringList captions;
    for (const ExtensionMenuEntry &entry : menu.entries) {
        if (entry.visible)
            captions << entry.caption;
    }
    return captions;
}

// Same walk as shownCaptions, but returns each visible entry's value, which holds the link or path
// the entry opens.
QStringList shownValues(const ExtensionMenu &menu) {
    QStringList values;
    for (const ExtensionMenuEntry &entry : menu.entries) {
        if (entry.visible)
            values << entry.value;
    }
    return values;
}

// Builds a labs extended string with LabCount set to the number of pairs, followed by one 1-based
// LabCaptionN/LabLinkN pair per entry. Example: {{"A", "x"}} gives
// "{LabCount=1}{LabCaption1=A}{LabLink1=x}".
QString labs(const QList<QPair<QString, QString>> &entries) {
    QString text =
        QStringLiteral("{LabCount=") + QString::number(entries.size()) + QStringLiteral("}");
    // The key numbers start at 1 while list indexes start at 0, hence entries.at(n - 1).
    for (int n = 1; n <= entries.size(); ++n) {
        text += QStringLiteral("{LabCaption%1=%2}{LabLink%1=%3}")
                    .arg(n)
                    .arg(entries.at(n - 1).first, entries.at(n - 1).second);
    }
    return text;
}

// A web link, for rows whose outcome must not depend on whether a local file exists.
const QString kWeb = QStringLiteral("http://example.com/lab.htm");

} // namespace

// Rows write the program folder as <P>.
class TstExtensionMenus : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // Created last in init and reset first in cleanup, so it records only the log lines of one
    // test.
    std::unique_ptr<LogRecorder> log;

    // Replaces every <P> with the harness folder. The text is taken by value, so the caller's
    // string is left as it was.
    QString expand(QString text) const { return text.replace(QStringLiteral("<P>"), h->folder()); }
    QStringList expand(QStringList texts) const {
        for (QString &text : texts)
            text = expand(text);
        return texts;
    }

private slots:
    // The harness is created first because the globals below take paths from it.
    void init() {
        h = std::make_unique<TestHarness>();
        // The INI files of these tests are real files of the program folder.
        platform::installProfile(std::make_unique<platform::IniFileProfile>());
        // The expected messages in choosingEntries separate their two parts with this same
        // \r\n\r\n.
        basGlobals::BlankLine = QStringLiteral("\r\n\r\n");
        basGlobals::AppTitle = QStringLiteral("Tesmora Test");
        // Makes Networking.rec the current exam. Package files are matched against this name
        // through their RECFN key, and launch failures are keyed by it.
        basGlobals::ExamInfo.ExamInfoDbPath = h->path(QStringLiteral("Networking.rec"));
        log = std::make_unique<LogRecorder>();
    }
    void cleanup() {
        log.reset();
        h.reset();
    }

    // which is cast to ConfigurableMenu: 0 labs, 1 simulations, 2 third menu, 3 fourth menu.
    // created counts every entry in the menu, hidden ones included.
    void configurableMenu_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("extended");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<int>("created");

        // Entry 2 has a link but no caption, so it is skipped. The remaining entries take
        // consecutive places, so 2 entries are created, not 3.
        QTest::newRow("empty caption takes no place")
            << 0
            << QStringLiteral("{LabCount=3}{LabCaption1=One}{LabLink1=http://a/1}"
                              "{LabLink2=http://a/2}{LabCaption3=Three}{LabLink3=http://a/3}")
            << true << QStringList{"One", "Three"} << QStringList{"http://a/1", "http://a/3"} << 2;
        // An entry with a caption but an empty link is dropped just like one with no caption.
        QTest::newRow("empty link takes no place")
            << 0
            << QStringLiteral("{LabCount=2}{LabCaption1=One}{LabLink1=}{LabCaption2=Two}"
                              "{LabLink2=http://a/2}")
            << true << QStringList{"Two"} << QStringList{"http://a/2"} << 1;
        // A missing or non-numeric count hides the menu and creates no entries, even though a
        // caption/link pair is present.
        QTest::newRow("missing count") << 0 << QStringLiteral("{LabCaption1=One}{LabLink1=x}")
                                       << false << QStringList() << QStringList() << 0;
        QTest::newRow("count not a number")
            << 0 << QStringLiteral("{LabCount=two}{LabCaption1=One}{LabLink1=x}") << false
            << QStringList() << QStringList() << 0;
        // The count says 5 but only pair 1 exists. The absent pairs are treated as empty and
        // skipped, leaving one entry.
        QTest::newRow("count beyond the entries")
            << 0 << QStringLiteral("{LabCount=5}{LabCaption1=One}{LabLink1=http://a/1}") << true
            << QStringList{"One"} << QStringList{"http://a/1"} << 1;
        // A local link whose file is absent still gets an entry. Its caption gains " (not found)"
        // while its value keeps the link, so choosing it can start the locate flow.
        QTest::newRow("missing local file")
            << 0 << labs({{"Lab", "<P>/labs/gone.htm"}}) << true << QStringList{"Lab (not found)"}
            << QStringList{"<P>/labs/gone.htm"} << 1;
        // The file on disk is labs/there.htm in small letters. The link in capitals still finds
        // it, so this row checks that the existence test ignores case.
        QTest::newRow("present local file, other case")
            << 0 << labs({{"Lab", "<P>/LABS/THERE.HTM"}}) << true << QStringList{"Lab"}
            << QStringList{"<P>/LABS/THERE.HTM"} << 1;
        // The simulations menu reads only the Sim keys. The LabCount=1 beside them has no effect
        // on it.
        QTest::newRow("simulations keys")
            << 1
            << (QStringLiteral("{LabCount=1}{SimCount=1}{SimCaption1=Sim}{SimLink1=") + kWeb +
                QStringLiteral("}"))
            << true << QStringList{"Sim"} << QStringList{kWeb} << 1;
        QTest::newRow("third menu keys")
            << 2
            << (QStringLiteral("{Menu3Count=1}{Menu3Caption1=Third}{Menu3Link1=") + kWeb +
                QStringLiteral("}"))
            << true << QStringList{"Third"} << QStringList{kWeb} << 1;
        // Each menu has its own key names, so Menu3 keys leave the fourth menu with no count and
        // hidden.
        QTest::newRow("fourth menu ignores the third's keys")
            << 3
            << (QStringLiteral("{Menu3Count=1}{Menu3Caption1=Third}{Menu3Link1=") + kWeb +
                QStringLiteral("}"))
            << false << QStringList() << QStringList() << 0;
    }
    void configurableMenu() {
        QFETCH(int, which);
        QFETCH(QString, extended);
        QFETCH(bool, visible);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, links);
        QFETCH(int, created);
        // Written for every row so the "present local file" row can find it. The other rows never
        // refer to it.
        h->writeFile(QStringLiteral("labs/there.htm"), "<html/>");
        ExtensionMenu menu;
        // Both the extended string and the expected links are expanded, so <P> means the same
        // folder on both sides.
        BuildConfigurableMenu(menu, expand(extended), ConfigurableMenu(which));
        QCOMPARE(menu.visible, visible);
        QCOMPARE(shownCaptions(menu), captions);
        QCOMPARE(shownValues(menu), expand(links));
        QCOMPARE(menu.entries.size(), created);
    }

    // One menu object is built three times. The second build, with one lab, reuses the first of
    // three existing entries and hides the other two.
    void fewerEntriesHideTheSurplus() {
        ExtensionMenu menu;
        BuildConfigurableMenu(menu, labs({{"A", kWeb}, {"B", kWeb}, {"C", kWeb}}),
                              ConfigurableMenu::Labs);
        QCOMPARE(shownCaptions(menu), QStringList({"A", "B", "C"}));

        BuildConfigurableMenu(menu, labs({{"D", kWeb}}), ConfigurableMenu::Labs);
        QVERIFY(menu.visible);
        QCOMPARE(menu.entries.size(), 3); // created entries are kept
        QCOMPARE(shownCaptions(menu), QStringList({"D"}));

        // An exam without labs hides the menu itself.
        BuildConfigurableMenu(menu, QString(), ConfigurableMenu::Labs);
        // An empty extended string has no count, which hides the whole menu.
        QVERIFY(!menu.visible);
    }

    void titles_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("visible");
        QTest::newRow("labs default") << 0 << QString() << QStringLiteral("&Labs") << true;
        QTest::newRow("labs from MENU1")
            << 0 << QStringLiteral("/MENU1=&Workshops\\") << QStringLiteral("&Workshops") << true;
        QTest::newRow("sims default") << 1 << QString() << QStringLiteral("S&imulations") << true;
        QTest::newRow("sims from MENU2")
            << 1 << QStringLiteral("/MENU2=Sim&s\\") << QStringLiteral("Sim&s") << true;
        QTest::newRow("third hidden without MENU3") << 2 << QString() << QString() << false;
        QTest::newRow("third from MENU3")
            << 2 << QStringLiteral("/MENU3=&Extras\\") << QStringLiteral("&Extras") << true;
        // MENU3 is present but applies only to the third menu, so the fourth still has no title
        // and is hidden.
        QTest::newRow("fourth hidden without MENU4")
            << 3 << QStringLiteral("/MENU3=&Extras\\") << QString() << false;
    }
    void titles() {
        QFETCH(int, which);
        QFETCH(QString, settings);
        QFETCH(QString, title);
        QFETCH(bool, visible);
        basGlobals::SettingsText = settings;
        // The key names come from MenuKeys rather than literals, so every row gets exactly one
        // entry under the keys its own menu reads.
        const ConfigurableMenuKeys &keys = MenuKeys(ConfigurableMenu(which));
        const QString extended = QStringLiteral("{%1=1}{%2=Entry}{%3=%4}")
                                     .arg(keys.countKey, keys.captionKey + QStringLiteral("1"),
                                          keys.linkKey + QStringLiteral("1"), kWeb);
        ExtensionMenu menu;
        BuildConfigurableMenu(menu, extended, ConfigurableMenu(which));
        // After the build the menu is visible. Any hiding in the rows therefore comes from
        // ApplyMenuTitle, which hides menus 2 and 3 when no title is found, even though they hold
        // an entry.
        QVERIFY(menu.visible);
        ApplyMenuTitle(menu, ConfigurableMenu(which));
        QCOMPARE(menu.title, title);
        QCOMPARE(menu.visible, visible);
    }

    // A line qualifies only if it starts with *** and has at least one more character. The caption
    // is what follows the mark, cut to 75 characters.
    void textMenuCaption_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("qualifies");
        QTest::addColumn<QString>("caption");
        QTest::newRow("marked") << QStringLiteral("***About the exams") << true
                                << QStringLiteral("About the exams");
        QTest::newRow("only the mark") << QStringLiteral("***") << false << QString();
        QTest::newRow("mark and one character")
            << QStringLiteral("***A") << true << QStringLiteral("A");
        QTest::newRow("two stars") << QStringLiteral("**About") << false << QString();
        QTest::newRow("mark not at the start") << QStringLiteral(" ***About") << false << QString();
        // 80 characters after the mark are cut to the first 75.
        QTest::newRow("long caption cut to 75")
            << QStringLiteral("***") + QString(80, QLatin1Char('x')) << true
            << QString(75, QLatin1Char('x'));
    }
    void textMenuCaption() {
        QFETCH(QString, line);
        QFETCH(bool, qualifies);
        QFETCH(QString, caption);
        // Starts empty. Rows that expect false also expect an empty string, so a line that does
        // not qualify leaves the output unset.
        QString got;
        QCOMPARE(TextMenuCaption(line, &got), qualifies);
        QCOMPARE(got, caption);
    }

    // There are eight places in the text menu. Nine marked files fill them with Doc 1 to Doc 8,
    // and doc9.txt is left out.
    void nineTextFilesFillEightPlaces() {
        for (int i = 1; i <= 9; ++i)
            h->writeFile(QStringLiteral("doc%1.txt").arg(i),
                         QStringLiteral("***Doc %1\r\nbody").arg(i).toUtf8());
        // These two names sort before doc1.txt, so they would take the first places if they
        // counted. One has no mark; the other is only the mark, in an upper-case extension.
        h->writeFile(QStringLiteral("a_plain.txt"), "Just text\r\n");
        h->writeFile(QStringLiteral("a_short.TXT"), "***");
        ExtensionMenu menu;
        // Each entry's value is the full path of its file, checked for the first entry below.
        BuildTextMenus(menu);
        QVERIFY(menu.visible);
        QCOMPARE(menu.entries.size(), 8);
        QStringList expected;
        for (int i = 1; i <= 8; ++i)
            expected << QStringLiteral("Doc %1").arg(i);
        QCOMPARE(shownCaptions(menu), expected);
        QCOMPARE(menu.entries.at(0).value, h->path(QStringLiteral("doc1.txt")));
    }

    // XDOCS.INI entries are numbered CAPTIONn/PATHn, with Windows-style paths relative to the
    // program folder. Entry 1 matches Ports.htm despite the case. Entry 2's file is missing, so it
    // is skipped and logged. Entry 3 has no caption and is logged, but reading goes on. Entry 4 is
    // added. Entry 5 has no path, which ends the reading.
    void xdocsEntries() {
        h->writeFile(QStringLiteral("readme.txt"), "***Read me first\r\n");
        h->writeFile(QStringLiteral("docs/Ports.htm"), "<html/>");
        h->writeFile(QStringLiteral("docs/glossary.htm"), "<html/>");
        h->writeFile(QStringLiteral("docs/never.htm"), "<html/>");
        h->writeFile(QStringLiteral("XDOCS.INI"),
                     "[XDOCS]\r\n"
                     "CAPTION1=Ports\r\nPATH1=docs\\ports.htm\r\n"
                     "CAPTION2=Gone\r\nPATH2=docs\\gone.htm\r\n"
                     "PATH3=docs\\never.htm\r\n"
                     "CAPTION4=Glossary\r\nPATH4=docs\\glossary.htm\r\n"
                     "CAPTION5=No path\r\n"
                     "CAPTION6=After the end\r\nPATH6=docs\\never.htm\r\n");
        ExtensionMenu menu;
        BuildTextMenus(menu);
        QVERIFY(menu.visible);
        QCOMPARE(shownCaptions(menu), QStringList({"Read me first", "Ports", "Glossary"}));
        // The value is the folder joined by a backslash to PATH as written in the INI, not to the
        // file's actual case on disk.
        QCOMPARE(menu.entries.at(1).value, h->folder() + QStringLiteral("\\docs\\ports.htm"));
        QVERIFY(log->has(QStringLiteral("Skipping Gone - Path docs\\gone.htm does not exist.")));
        QVERIFY(log->has(QStringLiteral("Failed to get XMENUS CAPTION 3 - rc = 0")));
        // The expected log text is matched exactly as written here, spacing included.
        QVERIFY(log->has(QStringLiteral("Failed to get XMENUS PATH  5 - rc = 0")));
        // Reading stops at the missing path: entries 6 and 7 are not asked for.
        QVERIFY(!log->has(QStringLiteral("Failed to get XMENUS CAPTION 7 - rc = 0")));
    }

    // Eight marked text files fill all eight places. The XDOCS entry would need a ninth, index 8
    // when counting from 0, so it is dropped and the overflow is logged.
    void textMenuOverflowIsLogged() {
        for (int i = 1; i <= 8; ++i)
            h->writeFile(QStringLiteral("doc%1.txt").arg(i),
                         QStringLiteral("***Doc %1").arg(i).toUtf8());
        h->writeFile(QStringLiteral("docs/a.htm"), "<html/>");
        // Written in small letters here and in capitals in xdocsEntries; the builder finds either
        // name.
        h->writeFile(QStringLiteral("xdocs.ini"),
                     "[XDOCS]\r\nCAPTION1=Ninth\r\nPATH1=docs\\a.htm\r\n");
        ExtensionMenu menu;
        BuildTextMenus(menu);
        QCOMPARE(shownCaptions(menu).size(), 8);
        QVERIFY(!shownCaptions(menu).contains(QStringLiteral("Ninth")));
        QVERIFY(log->has(
            QStringLiteral("Error Control array element '8' doesn't exist in SetTextMenus")));
    }

    // An empty program folder yields no entries, and the text menu is hidden.
    void noTextDocuments() {
        ExtensionMenu menu;
        BuildTextMenus(menu);
        QVERIFY(!menu.visible);
        QVERIFY(shownCaptions(menu).isEmpty());
    }

    // A package INI has a [VALUES] section. RECFN must name the current exam's file; the "another
    // case" row shows that a match in another case, even without the .rec extension, is accepted.
    // Each rejection logs at most one line.
    void extDocInfo_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("logged");
        const QString all = QStringLiteral(
            "[VALUES]\nRECFN=networking.rec\nDOCNAME=Ports guide\nDOC_CD=CD1\n"
            "DOC_CDPATH=\\docs\\ports\nLVTSUBDIR=ports\nMENUCAPTION=Install the ports guide\n");
        QTest::newRow("complete") << all << true << QString();
        QTest::newRow("RECFN of another case")
            << QString(all).replace(QStringLiteral("networking.rec"), QStringLiteral("NETWORKING"))
            << true << QString();
        // No RECFN: rejected with a single log line.
        QTest::newRow("no RECFN") << QStringLiteral("[VALUES]\nDOCNAME=x\n") << false
                                  << QStringLiteral("GetPrivateProfileString failed 0");
        // RECFN names another exam. The log line gives both the package INI path and the current
        // exam path.
        QTest::newRow("another exam's package")
            << QString(all).replace(QStringLiteral("networking.rec"), QStringLiteral("linux.rec"))
            << false << QStringLiteral("Filename mismatch <INI> - <P>/Networking.rec");
        QTest::newRow("no DOCNAME")
            << QString(all).remove(QStringLiteral("DOCNAME=Ports guide\n")) << false
            << QStringLiteral("Failed GetPrivateProfileString(VALUES, DOCNAME: <INI>");
        // An empty MENUCAPTION or a missing DOC_CD rejects the package without any log line.
        QTest::newRow("empty MENUCAPTION fails silently")
            << QString(all).replace(QStringLiteral("MENUCAPTION=Install the ports guide"),
                                    QStringLiteral("MENUCAPTION="))
            << false << QString();
        QTest::newRow("no DOC_CD fails silently")
            << QString(all).remove(QStringLiteral("DOC_CD=CD1\n")) << false << QString();
    }
    void extDocInfo() {
        QFETCH(QString, ini);
        QFETCH(bool, accepted);
        QFETCH(QString, logged);
        // writeFile returns the full path, which stands in for <INI> in the expected log line. The
        // record's iniFile keeps only the bare file name, space included.
        const QString path = h->writeFile(QStringLiteral("ports pkg.ini"), ini.toUtf8());
        ExtDocRecord record;
        QCOMPARE(GetExtDocInfo(path, &record), accepted);
        // Exactly one log line is expected when the row names one; otherwise none at all.
        if (!logged.isEmpty())
            QCOMPARE(log->texts(),
                     QStringList{expand(logged).replace(QStringLiteral("<INI>"), path)});
        else
            QCOMPARE(log->texts(), QStringList());
        if (accepted) {
            QCOMPARE(record.menuCaption, QStringLiteral("Install the ports guide"));
            QCOMPARE(record.docCdPath, QStringLiteral("\\docs\\ports"));
            QCOMPARE(record.iniFile, QStringLiteral("ports pkg.ini"));
        }
    }

    // Four INI files share the folder. a.ini and C.INI belong to Networking.rec, b.ini to
    // linux.rec, and xdocs.ini is not a package. Visible entries carry the INI file name as their
    // value, and records lines up with them.
    void installMenu() {
        const QByteArray package = "[VALUES]\nRECFN=%1\nDOCNAME=Guide\nDOC_CD=CD\n"
                                   "DOC_CDPATH=\\g\nLVTSUBDIR=g\nMENUCAPTION=%2\n";
        h->writeFile(QStringLiteral("a.ini"),
                     QString::fromLatin1(package).arg("networking.rec", "First").toUtf8());
        h->writeFile(QStringLiteral("b.ini"),
                     QString::fromLatin1(package).arg("linux.rec", "Linux only").toUtf8());
        h->writeFile(QStringLiteral("C.INI"),
                     QString::fromLatin1(package).arg("Networking.rec", "Second").toUtf8());
        h->writeFile(QStringLiteral("xdocs.ini"), "[XDOCS]\nCAPTION1=x\n");
        ExtensionMenu menu;
        QList<ExtDocRecord> records;
        BuildExtDocMenus(menu, records);
        QVERIFY(menu.visible);
        QCOMPARE(shownCaptions(menu), QStringList({"First", "Second"}));
        QCOMPARE(shownValues(menu), QStringList({"a.ini", "C.INI"}));
        QCOMPARE(records.at(1).iniFile, QStringLiteral("C.INI"));

        // Another exam: only its own package; the surplus entry is hidden.
        basGlobals::ExamInfo.ExamInfoDbPath = h->path(QStringLiteral("linux.rec"));
        // Switching the exam and rebuilding the same menu leaves one visible entry; the second
        // entry from the last build is hidden.
        BuildExtDocMenus(menu, records);
        QVERIFY(menu.visible);
        QCOMPARE(shownCaptions(menu), QStringList({"Linux only"}));

        // An exam without packages: the Install menu is hidden.
        basGlobals::ExamInfo.ExamInfoDbPath = h->path(QStringLiteral("cloud.rec"));
        // cloud.rec has no package among the INI files, so the Install menu is hidden.
        BuildExtDocMenus(menu, records);
        QVERIFY(!menu.visible);
    }

    // Every row makes the shell fail with code 2 while the target file exists. A lab failure
    // reports the link with %LVTDIR% expanded to the folder. A simulation failure reports the link
    // as stored. A text document returns no message and only logs.
    void choosingEntries_data() {
        QTest::addColumn<int>("kind"); // 0 labs, 1 simulations, 2 text document
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        QTest::newRow("lab") << 0 << QStringLiteral("%LVTDIR%\\labs\\lab.htm")
                             << QStringLiteral(
                                    "Error linking to document <P>\\labs\\lab.htm.\r\n\r\n"
                                    "The file was not found. (2)")
                             << QString();
        QTest::newRow("simulation keeps the stored link")
            << 1 << QStringLiteral("%LVTDIR%\\websim\\sim.htm")
            << QStringLiteral("Error launching simulation %LVTDIR%\\websim\\sim.htm.\r\n\r\n"
                              "The file was not found. (2)")
            << QString();
        QTest::newRow("text document only logs")
            << 2 << QStringLiteral("http://example.com/doc.txt") << QString()
            << QStringLiteral("Shell Launcher: 2: The file was not found.");
    }
    void choosingEntries() {
        QFETCH(int, kind);
        QFETCH(QString, link);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        h->writeFile(QStringLiteral("labs/lab.htm"), "<html/>");
        h->writeFile(QStringLiteral("websim/sim.htm"), "<html/>");
        // The one open attempt returns code 2. The files exist, so no locate flow starts, and
        // errors come back through the out string rather than a message box.
        h->shell->openCodes = {2};
        QString got;
        if (kind == 0)
            QVERIFY(!OpenLabLink(link, &got));
        else if (kind == 1)
            QVERIFY(!OpenSimLink(link, &got));
        else
            OpenTextMenuDocument(link);
        QCOMPARE(got, expand(message));
        QCOMPARE(h->shell->opened.size(), 1);
        if (!logged.isEmpty())
            QVERIFY(log->has(logged));
        QCOMPARE(h->messages->shown.size(), 0);
    }

    // The lab's file is never written, so its caption is marked as not found. Opening it shows one
    // message, then one file dialog titled with the bare file name. The dialog has no answer,
    // which counts as a cancel and gives error 2; the shell is never called.
    void missingLabFileStartsTheLocateFlow() {
        const QString link = h->path(QStringLiteral("labs/gone.htm"));
        ExtensionMenu menu;
        BuildConfigurableMenu(menu, labs({{"Lab", link}}), ConfigurableMenu::Labs);
        QCOMPARE(shownCaptions(menu), QStringList{"Lab (not found)"});

        QString message;
        QVERIFY(!OpenLabLink(menu.entries.at(0).value, &message));
        // The user was told and asked to locate the file, and cancelled.
        QCOMPARE(h->messages->shown.size(), 1);
        QCOMPARE(h->fileDialog->requests.size(), 1);
        QCOMPARE(h->fileDialog->requests.first().title, QStringLiteral("Please locate gone.htm"));
        QCOMPARE(message, QStringLiteral("Error linking to document ") + link +
                              QStringLiteral(".\r\n\r\nThe user cancelled searching for the "
                                             "linked document. (2)"));
        QVERIFY(h->shell->opened.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstExtensionMenus)
#include "tst_extensionmenus.moc"
