/*
 * Tests the launching of external programs: the Skill Check launcher, found through key SCDir of
 * section LVT in WIN.INI; the simulator command from key SIMRExe of section SIMR; the conversion
 * of a command line to native quoted form; and the documentation installer InstExtL.Exe in the
 * program folder. init gives each test a fresh TestHarness and INI-file profile, and WIN.INI is
 * written under <P>/windows. The harness shell records the command lines and folders it is asked
 * to start and can be made to fail through startResults. Its message sink records each box with
 * its icon and caption.
 */
#include "documents/ExternalPrograms.h"
#include "startup/basGlobals.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QDir>
#include <QTest>

using platform::MsgIcon;

// Rows write the program folder as <P>; "WIN.INI" lives in <P>/windows.
class TstExternalPrograms : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

    // Replaces every <P> with the harness folder in a copy of the text.
    QString expand(QString text) const { return text.replace(QStringLiteral("<P>"), h->folder()); }
    // Writes the expanded text as windows/win.ini in small letters. The failure message in
    // launchSimulatorFails still names the file WIN.INI.
    void winIni(const QString &text) {
        h->writeFile(QStringLiteral("windows/win.ini"), expand(text).toUtf8());
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        platform::installProfile(std::make_unique<platform::IniFileProfile>());
        basGlobals::BlankLine = QStringLiteral("\r\n\r\n");
        basGlobals::AppTitle = QStringLiteral("Tesmora Test");
    }
    void cleanup() { h.reset(); }

    // Skill Check counts as available only when the folder named by SCDir holds launcher.exe. The
    // rows show that section, key, folder and file names are matched ignoring case, and that a
    // trailing backslash on the folder is accepted.
    void skillCheckAvailable_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("launcher");
        QTest::addColumn<bool>("available");
        QTest::newRow("no WIN.INI entry") << QString() << QString() << false;
        QTest::newRow("folder without launcher")
            << QStringLiteral("[LVT]\nSCDir=<P>/sc\n") << QString() << false;
        QTest::newRow("launcher present")
            << QStringLiteral("[LVT]\nSCDir=<P>/sc\n") << QStringLiteral("sc/launcher.exe") << true;
        QTest::newRow("names in another case")
            << QStringLiteral("[lvt]\nscdir=<P>/SC\n") << QStringLiteral("sc/Launcher.EXE") << true;
        QTest::newRow("folder written with a trailing backslash")
            << QStringLiteral("[LVT]\nSCDir=<P>/sc\\\n") << QStringLiteral("sc/launcher.exe")
            << true;
    }
    void skillCheckAvailable() {
        QFETCH(QString, ini);
        QFETCH(QString, launcher);
        QFETCH(bool, available);
        // The sc folder is created for every row, so "folder without launcher" fails on the
        // missing file, not on a missing folder.
        QDir().mkpath(h->path(QStringLiteral("sc")));
        if (!ini.isEmpty())
            winIni(ini);
        if (!launcher.isEmpty())
            h->writeFile(launcher, "program");
        QCOMPARE(SkillCheckAvailable(), available);
    }

    // With no Windows folder known, a WIN.INI in the program folder is not read, and the Skill
    // Check folder comes back empty.
    void skillCheckDirWithoutWindowsFolder() {
        h->environment->windows.clear();
        h->writeFile(QStringLiteral("WIN.INI"), "[LVT]\nSCDir=/x\n");
        QCOMPARE(EH_GetSkillCheckDir(), QString());
    }

    // SCDir names "skill check" while the folder on disk is "Skill Check". The command that is
    // started uses the case on disk and is quoted because of the space.
    void startSkillCheck() {
        h->writeFile(QStringLiteral("Skill Check/launcher.exe"), "program");
        winIni(QStringLiteral("[LVT]\nSCDir=<P>/skill check\n"));
        StartSkillCheck();
        QCOMPARE(h->messages->shown.size(), 0);
        QCOMPARE(h->shell->started,
                 QStringList{expand(QStringLiteral("\"<P>/Skill Check/launcher.exe\""))});
        // The launcher runs in its folder; the program's own current folder is left alone.
        QCOMPARE(h->shell->startedIn, QStringList{expand(QStringLiteral("<P>/Skill Check"))});
    }

    // Start is made to fail. When the launcher exists, the box reports error 53 and one start was
    // attempted. When the folder is missing, it reports error 76 and nothing is started.
    void startSkillCheckFails_data() {
        QTest::addColumn<bool>("folderThere");
        QTest::addColumn<QString>("message");
        QTest::newRow("program cannot start")
            << true << QStringLiteral("Error 53 launching Skill Check.");
        QTest::newRow("folder gone") << false << QStringLiteral("Error 76 launching Skill Check.");
    }
    void startSkillCheckFails() {
        QFETCH(bool, folderThere);
        QFETCH(QString, message);
        if (folderThere)
            h->writeFile(QStringLiteral("sc/launcher.exe"), "program");
        winIni(QStringLiteral("[LVT]\nSCDir=<P>/sc\n"));
        // The first start call returns 0, which counts as a failure.
        h->shell->startResults = {0};
        StartSkillCheck();
        QCOMPARE(h->messages->texts(), QStringList{message});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Information);
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("Tesmora Test"));
        QCOMPARE(h->shell->started.size(), folderThere ? 1 : 0);
    }

    // The SIMRExe value is a quoted program path followed by arguments. Each word is quoted
    // separately, and the path takes the case of the file on disk.
    void launchSimulator() {
        h->writeFile(QStringLiteral("Sim Dir/SIMR.exe"), "program");
        winIni(QStringLiteral("[SIMR]\nSIMRExe=\"<P>/sim dir/simr.exe\" /topic LVT|Question\n"));
        QVERIFY(LaunchSimulator());
        QCOMPARE(h->shell->started, QStringList{expand(QStringLiteral(
                                        "\"<P>/Sim Dir/SIMR.exe\" \"/topic\" \"LVT|Question\""))});
        QCOMPARE(h->messages->shown.size(), 0);
    }

    // Both failures show an Exclamation box. A missing entry names the WIN.INI path, section and
    // key. A failed start names the program as written.
    void launchSimulatorFails_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("startFails");
        QTest::addColumn<QString>("message");
        QTest::newRow("no simulator entry")
            << QStringLiteral("[LVT]\nSCDir=x\n") << false
            << QStringLiteral("Error launching Simulator.\r\n\r\nNo simulator is installed: "
                              "<P>/windows/WIN.INI names no program in section SIMR, key SIMRExe.");
        QTest::newRow("program cannot start")
            << QStringLiteral("[SIMR]\nSIMRExe=simr.exe -x\n") << true
            << QStringLiteral("Error launching Simulator.\r\n\r\nFile not found: simr.exe");
    }
    void launchSimulatorFails() {
        QFETCH(QString, ini);
        QFETCH(bool, startFails);
        QFETCH(QString, message);
        winIni(ini);
        if (startFails)
            h->shell->startResults = {0};
        QVERIFY(!LaunchSimulator());
        QCOMPARE(h->messages->texts(), QStringList{expand(message)});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Exclamation);
    }

    // The command line is split into words, with quoted text kept whole, and each word is quoted
    // again. A program path is matched to an existing file ignoring case, and a relative Windows
    // path is taken from the program folder.
    void nativeCommandLine_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare program name") << QStringLiteral("simr") << QStringLiteral("\"simr\"");
        QTest::newRow("arguments kept") << QStringLiteral("simr -a \"two words\"")
                                        << QStringLiteral("\"simr\" \"-a\" \"two words\"");
        QTest::newRow("native path, other case")
            << QStringLiteral("<P>/BIN/Sim.EXE x") << QStringLiteral("\"<P>/bin/sim.exe\" \"x\"");
        QTest::newRow("relative Windows path from the program folder")
            << QStringLiteral("bin\\sim.exe") << QStringLiteral("\"<P>/bin/sim.exe\"");
        // The quote characters inside this argument come out exactly as they went in.
        QTest::newRow("quote inside an argument")
            << QStringLiteral("simr \"a\"\"\"b\"") << QStringLiteral("\"simr\" \"a\"\"\"b\"");
        // A line of spaces yields an empty result rather than a quoted empty word.
        QTest::newRow("empty") << QStringLiteral("   ") << QString();
    }
    void nativeCommandLine() {
        QFETCH(QString, commandLine);
        QFETCH(QString, expected);
        // Written for every row so the path rows can resolve to bin/sim.exe.
        h->writeFile(QStringLiteral("bin/sim.exe"), "program");
        QCOMPARE(NativeCommandLine(expand(commandLine)), expand(expected));
    }

    // The installer is matched in the program folder whatever the case of its name. It is started
    // there with the package INI name as one quoted argument.
    void installer_data() {
        QTest::addColumn<QString>("installer"); // file to create, or empty
        QTest::addColumn<QString>("started");
        QTest::newRow("installer present")
            << QStringLiteral("InstExtL.Exe")
            << QStringLiteral("\"<P>/InstExtL.Exe\" \"ports pkg.ini\"");
        QTest::newRow("installer named in another case")
            << QStringLiteral("instextl.exe")
            << QStringLiteral("\"<P>/instextl.exe\" \"ports pkg.ini\"");
    }
    void installer() {
        QFETCH(QString, installer);
        QFETCH(QString, started);
        h->writeFile(installer, "program");
        StartExtDocInstaller(QStringLiteral("ports pkg.ini"));
        QCOMPARE(h->shell->started, QStringList{expand(started)});
        QCOMPARE(h->shell->startedIn, QStringList{h->folder()});
        QCOMPARE(h->messages->shown.size(), 0);
    }

    // With no installer file, nothing starts and a Critical box names the expected path
    // <P>/InstExtL.Exe.
    void installerMissing() {
        StartExtDocInstaller(QStringLiteral("pkg.ini"));
        QVERIFY(h->shell->started.isEmpty());
        QCOMPARE(
            h->messages->texts(),
            QStringList{expand(QStringLiteral(
                "The external documentation installation program (InstExtL.exe) could not "
                "be located at:\r\n\r\n<P>/InstExtL.Exe\r\n\r\nPlease reinstall Tesmora Test"))});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("Tesmora Test"));
    }

    // The recorder is created before the call so it catches the log line. A failed installer start
    // is only logged, and no box is shown.
    void installerFailureIsLogged() {
        LogRecorder log;
        h->writeFile(QStringLiteral("InstExtL.Exe"), "program");
        h->shell->startResults = {0};
        StartExtDocInstaller(QStringLiteral("pkg.ini"));
        QVERIFY(log.has(QStringLiteral("EH_mnuInstallSub_Click: File not found")));
        QCOMPARE(h->messages->shown.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TstExternalPrograms)
#include "tst_externalprograms.moc"
