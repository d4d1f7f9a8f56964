/*
 * Checks how the startup code reads the command-line text once it is joined into one string: which
 * start mode it picks, what target follows the launcher switch, and how a single study or exam
 * request is split into database, subcategory and kind. It also checks how SetAppPath writes and
 * logs its registry values. The parsing functions are called directly on strings. SetAppPath runs
 * against the harness registry and environment, whose result codes and executable path are set
 * before the call.
 */
#include "startup/AppPath.h"
#include "startup/CommandLine.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/VbText.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QTest>

class TstCommandLine : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // Only the upper-case "/L32" selects the launcher, and it wins over the session switches.
    // "/STUDY" and "/EXAM" are recognised in either case, and any other switch on its own stays
    // interactive.
    void startMode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::newRow("empty") << "" << int(StartMode::Interactive);
        QTest::newRow("L32") << "/L32 c:\\a.pdf" << int(StartMode::ShellLauncher);
        QTest::newRow("l32 lower is not the launcher") << "/l32 x" << int(StartMode::Interactive);
        QTest::newRow("study lower")
            << "/study /db:a.rec /subcat:1" << int(StartMode::SingleSession);
        QTest::newRow("exam") << "/EXAM /DB:A.REC /SUBCAT:1" << int(StartMode::SingleSession);
        QTest::newRow("L32 wins") << "/L32 /STUDY" << int(StartMode::ShellLauncher);
        QTest::newRow("other switch") << "/DB:A.REC" << int(StartMode::Interactive);
    }
    void startMode() {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QCOMPARE(int(ChooseStartMode(text)), mode);
    }

    // The target is the text after the four-character switch, kept with its leading space, and it
    // is given only when the text is longer than five characters: "/L32 x" gives " x", while "/L32
    // " and "/L32x" give nothing.
    void launcherTarget_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("target");
        QTest::newRow("alone") << "/L32"
                               << "";
        QTest::newRow("five characters") << "/L32 x"
                                         << " x";
        QTest::newRow("exactly five") << "/L32 "
                                      << "";
        QTest::newRow("five with letter") << "/L32x"
                                          << "";
        QTest::newRow("target") << "/L32 c:\\docs\\a.pdf"
                                << " c:\\docs\\a.pdf";
    }
    void launcherTarget() {
        QFETCH(QString, text);
        QFETCH(QString, target);
        QCOMPARE(ShellLauncherTarget(text), target);
    }

    // Each row gives the expected error, or an empty one, plus the fields read. The database name
    // is taken even when the subcategory is missing, and the subcategory runs to the end of the
    // text, as "3 /STUDY" shows. A database switch at the very end is not found, and when both
    // kind switches appear, study is chosen.
    void singleSession_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("dbFile");
        QTest::addColumn<QString>("subcat");
        QTest::addColumn<int>("kind");
        // These are the two blank lines inside the invalid-kind message.
        const QString blank = QStringLiteral("\r\n\r\n");
        QTest::newRow("study") << "/STUDY /DB:EXAM1.REC /SUBCAT:3,7"
                               << ""
                               << "EXAM1.REC"
                               << "3,7" << int(SessionKind::Study);
        QTest::newRow("exam") << "/EXAM /DB:A.REC /SUBCAT:1"
                              << ""
                              << "A.REC"
                              << "1" << int(SessionKind::Exam);
        QTest::newRow("both: study wins") << "/EXAM /STUDY /DB:A.REC /SUBCAT:1"
                                          << ""
                                          << "A.REC"
                                          << "1" << int(SessionKind::Study);
        QTest::newRow("no subcat") << "/STUDY /DB:A.REC "
                                   << "Could not locate subcat field: /STUDY /DB:A.REC "
                                   << "A.REC"
                                   << "" << int(SessionKind::Study);
        QTest::newRow("db at the end") << "/STUDY /SUBCAT:1 /DB:A.REC"
                                       << "Could not locate DB field: /STUDY /SUBCAT:1 /DB:A.REC"
                                       << ""
                                       << "" << int(SessionKind::Study);
        QTest::newRow("no db") << "/STUDY /SUBCAT:1"
                               << "Could not locate DB field: /STUDY /SUBCAT:1"
                               << ""
                               << "" << int(SessionKind::Study);
        QTest::newRow("switch after subcat") << "/DB:A.REC /SUBCAT:3 /STUDY"
                                             << ""
                                             << "A.REC"
                                             << "3 /STUDY" << int(SessionKind::Study);
        QTest::newRow("no kind") << "/DB:A.REC /SUBCAT:3"
                                 << "Invalid exam type: Must be /STUDY or /EXAM  " + blank +
                                        "====>/DB:A.REC /SUBCAT:3"
                                 << "A.REC"
                                 << "3" << int(SessionKind::Study);
    }
    void singleSession() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(QString, dbFile);
        QFETCH(QString, subcat);
        QFETCH(int, kind);
        const SingleSessionRequest r = ParseSingleSession(text, h->folder());
        QCOMPARE(r.error, error);
        QCOMPARE(r.dbFile, dbFile);
        QCOMPARE(r.subcategory, subcat);
        // The kind is compared only on success, since the failing rows do not settle it.
        if (error.isEmpty())
            QCOMPARE(int(r.kind), kind);
    }

    // The lookup matches the file name in any case, so dbFile keeps the upper-case text while
    // dbPath is the lower-case file on disk.
    void databaseFoundWithoutRegardToCase() {
        const QString actual = h->writeFile(QStringLiteral("exam1.rec"), "x");
        const SingleSessionRequest r = ParseSingleSession(
            vb::upper(QStringLiteral("/study /db:exam1.rec /subcat:1")), h->folder());
        QCOMPARE(r.dbFile, QStringLiteral("EXAM1.REC"));
        QCOMPARE(r.dbPath, actual);
        // A missing file keeps the name as given, for the error that follows.
        const SingleSessionRequest missing =
            ParseSingleSession(QStringLiteral("/STUDY /DB:NONE.REC /SUBCAT:1"), h->folder());
        QCOMPARE(missing.dbPath, h->folder() + QStringLiteral("/NONE.REC"));
    }

    void argumentText() {
        // An empty list gives a null string, and the items are joined with single spaces.
        QCOMPARE(ArgumentText({}), QString());
        QCOMPARE(ArgumentText({QStringLiteral("/STUDY"), QStringLiteral("/DB:A.REC")}),
                 QStringLiteral("/STUDY /DB:A.REC"));
    }

    // The default value is the executable's folder plus "/tesmora2", while Path is the program
    // folder in both rows. The second row moves the executable below the program folder to tell
    // the two apart.
    void setAppPathWrites_data() {
        QTest::addColumn<QString>("executable"); // below the program folder; "" the same
        QTest::newRow("portable") << QString();
        QTest::newRow("installed apart") << QStringLiteral("/inst/bin");
    }
    void setAppPathWrites() {
        QFETCH(QString, executable);
        if (!executable.isEmpty())
            h->environment->executable = h->folder() + executable;
        SetAppPath();
        const auto root = platform::RegistryRoot::LocalMachine;
        QCOMPARE(h->registry->readString(root, kAppPathsKey, QString()),
                 std::optional<QString>(h->folder() + executable + QStringLiteral("/tesmora2")));
        QCOMPARE(h->registry->readString(root, kAppPathsKey, QStringLiteral("Path")),
                 std::optional<QString>(h->folder()));
    }

    // A failure is logged once per value, default first and then Path, with the returned code in
    // brackets. Value failures name the key, a dash and the value name, which is empty for the
    // default.
    void setAppPathFailuresAreLogged_data() {
        QTest::addColumn<int>("createCode");
        QTest::addColumn<int>("setCode");
        QTest::addColumn<QStringList>("logged");
        const QString key = kAppPathsKey;
        QTest::newRow("key refused")
            << 5 << 0
            << QStringList{"SetAppPath Default: RegCreateKeyEx " + key + " failed (5)",
                           "SetAppPath Path: RegCreateKeyEx " + key + " failed (5)"};
        QTest::newRow("value refused")
            << 0 << 5
            << QStringList{"SetAppPath Default: RegSetValueEx " + key + "- failed (5)",
                           "SetAppPath Path: RegSetValueEx " + key + "-Path failed (5)"};
    }
    void setAppPathFailuresAreLogged() {
        QFETCH(int, createCode);
        QFETCH(int, setCode);
        QFETCH(QStringList, logged);
        LogRecorder log;
        h->registry->createKeyCode = createCode;
        h->registry->setStringCode = setCode;
        SetAppPath();
        QCOMPARE(log.texts(), logged);
    }
};

// No widgets are created, so the GUI-less test main is enough.
QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_commandline.moc"
