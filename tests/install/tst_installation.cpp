// The installed program: `cmake --install` into a temporary prefix, the files a desktop needs,
// and the installed program started as a user would, from a read-only installation with a
// temporary home.
#include "mainwindow/ExamOpening.h"
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The application ID: the desktop entry, metainfo, MIME package and icon files below are all named
// after it.
const QString kId = QStringLiteral("example.lunavell.Tesmora");

// Result of one child process; exitCode stays -1 when the program did not start, timed out or
// crashed.
struct Run {
    int exitCode = -1;
    QString output; // standard output and error together
};

// Runs a program to its end and collects its merged output. On timeout (two minutes by default)
// the process is killed and waited for, so no child outlives the call.
Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = 120000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {-1, program + QStringLiteral(" does not start: ") + process.errorString()};
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, QStringLiteral("timed out: ") + QString::fromLocal8Bit(process.readAll())};
    }
    // A crash gives -1 instead of whatever exit code QProcess reports for it, so callers need only
    // test for 0.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// Every file and folder below root with what a write would change: size, time and content.
QMap<QString, QString> snapshot(const QString &root) {
    // Keys are paths relative to root. Values are size, modification time in milliseconds and
    // permission bits in hex, plus the SHA-1 of the content for files that can be opened. Two
    // snapshots compare equal only if none of these moved.
    QMap<QString, QString> state;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString entry = QString::number(info.size()) + QLatin1Char(' ') +
                        QString::number(info.lastModified().toMSecsSinceEpoch()) +
                        QLatin1Char(' ') + QString::number(int(info.permissions()), 16);
        QFile file(path);
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            entry +=
                QLatin1Char(' ') +
                QString::fromLatin1(
                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
        state.insert(QDir(root).relativeFilePath(path), entry);
    }
    return state;
}

// Walks root and everything below it, root first. Making read-only clears every write bit; making
// writable adds back only the owner's, which lets the temporary folder's contents be deleted
// again.
void setWritable(const QString &root, bool writable) {
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList paths{root};
    while (it.hasNext())
        paths << it.next();
    for (const QString &path : std::as_const(paths)) {
        QFile entry(path);
        const QFile::Permissions write =
            QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther | QFile::WriteUser;
        entry.setPermissions(writable ? entry.permissions() | QFile::WriteOwner | QFile::WriteUser
                                      : entry.permissions() & ~write);
    }
}

// Empty for any file that cannot be opened, so a missing file compares as empty content.
QByteArray contentOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The width and height a PNG file states in its header.
QSize pngSize(const QString &path) {
    // Reads the PNG signature and the IHDR chunk after it: width is the big-endian number at byte
    // 16, height the one at byte 20, so 00 00 00 30 at byte 16 gives a width of 48. A shorter
    // file, or one without the signature, gives an invalid size.
    const QByteArray head = contentOf(path).left(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n"))
        return QSize();
    const auto number = [&head](int at) {
        return (quint8(head[at]) << 24) | (quint8(head[at + 1]) << 16) |
               (quint8(head[at + 2]) << 8) | quint8(head[at + 3]);
    };
    return QSize(int(number(16)), int(number(20)));
}

} // namespace

// Slots run in the order written and depend on it. initTestCase installs into the prefix; the
// first start makes it read-only and snapshots it; the second start relies on the user folder the
// first filled; the file opening relies on the title the second set; the last check compares
// against the snapshot.
class TstInstallation : public QObject {
    Q_OBJECT
    QTemporaryDir m_root;
    // Snapshot of the read-only prefix taken just before the first start; empty until then.
    QMap<QString, QString> m_installed;

    QString prefix() const { return m_root.filePath(QStringLiteral("prefix")); }
    QString home() const { return m_root.filePath(QStringLiteral("home")); }
    // Where the program is expected to copy its shared files on first start, under the temporary
    // home.
    QString userFolder() const { return home() + QStringLiteral("/.local/share/tesmora"); }
    QString probeOut() const { return m_root.filePath(QStringLiteral("probe.txt")); }

    // Starts the installed program the way a desktop does, with the probe as its user; returns
    // what the probe saw.
    QStringList startProgram(const QStringList &arguments = {}) {
        // The probe appends, so an earlier run's lines are removed first.
        QFile::remove(probeOut());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The display variables are dropped and the offscreen platform set, so no real screen is
        // used; the user's XDG folders are dropped too, so everything falls back under the
        // temporary HOME.
        for (const char *name :
             {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home());
        const QString runtime = m_root.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        // Owner-only permissions, as the XDG base directory rules ask of a runtime folder.
        QFile(runtime).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // The machine-wide configuration is not the test's to write.
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_root.filePath(QStringLiteral("etc-xdg")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // TESMORA_PROBE is the probe library's path, given by the build; preloading it lets the
        // probe drive the program.
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TESMORA_PROBE));
        env.insert(QStringLiteral("TESMORA_PROBE_OUT"), probeOut());
        const Run started = run(prefix() + QStringLiteral("/bin/tesmora2"), arguments, env);
        const QString seen = QString::fromUtf8(contentOf(probeOut()));
        // Program output is shown only on failure; the probe's lines are returned either way for
        // the caller to check.
        if (started.exitCode != 0)
            qWarning("program output: %s\nprobe: %s", qPrintable(started.output), qPrintable(seen));
        return seen.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    // Installs the build tree with cmake into the temporary prefix; every later slot reads from
    // there.
    void initTestCase() {
        QVERIFY(m_root.isValid());
        const Run install = run(QStringLiteral(TESMORA_CMAKE),
                                {QStringLiteral("--install"), QStringLiteral(TESMORA_BUILD_DIR),
                                 QStringLiteral("--prefix"), prefix()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    }

    void layout_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("pngSize");
        const QStringList files{"bin/tesmora2",
                                "bin/rectool",
                                "share/tesmora/networking.rec",
                                "share/tesmora/linux.rec",
                                "share/tesmora/help.htm",
                                "share/tesmora/di.ico",
                                "share/tesmora/netdiagram.rgn",
                                "share/tesmora/docs/ports.htm",
                                "share/tesmora/websim/subnet_lab.htm",
                                "share/tesmora/labs/subnetting_lab.htm",
                                "share/applications/" + kId + ".desktop",
                                "share/metainfo/" + kId + ".metainfo.xml",
                                "share/mime/packages/" + kId + ".xml",
                                "share/icons/hicolor/scalable/apps/" + kId + ".svg",
                                "share/man/man1/tesmora2.1.gz",
                                "share/man/man1/rectool.1.gz"};
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << file << QSize();
        // Icons in bitmap sizes must also state that size in their PNG header.
        for (int size : {48, 64, 128, 256}) {
            const QString icon =
                QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + kId + ".png";
            QTest::newRow(qPrintable(icon)) << icon << QSize(size, size);
        }
        // The browser plugin is expected only in builds where TESMORA_WEBSIM is true.
        if (TESMORA_WEBSIM)
            QTest::newRow("browser plugin")
                << QStringLiteral(TESMORA_PLUGIN_LIBDIR "/tesmora_websim.so") << QSize();
    }
    void layout() {
        QFETCH(QString, path);
        QFETCH(QSize, pngSize);
        const QFileInfo file(prefix() + QLatin1Char('/') + path);
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(path));
        if (pngSize.isValid())
            QCOMPARE(::pngSize(file.filePath()), pngSize);
        // Programs under bin must carry the execute bit.
        if (path.startsWith(QStringLiteral("bin/")))
            QVERIFY(file.isExecutable());
    }

    void desktopEntry() {
        const QString entry =
            prefix() + QStringLiteral("/share/applications/") + kId + QStringLiteral(".desktop");
        const Run check = run(QStringLiteral("desktop-file-validate"), {entry});
        // The validator must both succeed and print nothing, so warnings fail the test too.
        QVERIFY2(check.exitCode == 0 && check.output.trimmed().isEmpty(), qPrintable(check.output));
        const QStringList lines = QString::fromUtf8(contentOf(entry)).split(QLatin1Char('\n'));
        for (const char *line :
             {"Exec=tesmora2 %f", "Categories=Education;", "MimeType=application/x-tesmora-exam;",
              "Icon=example.lunavell.Tesmora"})
            QVERIFY2(lines.contains(QLatin1String(line)), line);
    }

    void appStreamMetadata() {
        const Run check = run(QStringLiteral("appstreamcli"),
                              {QStringLiteral("validate"), QStringLiteral("--no-net"),
                               QStringLiteral("--no-color"),
                               prefix() + QStringLiteral("/share/metainfo/") + kId +
                                   QStringLiteral(".metainfo.xml")});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
        // The exit code alone lets warnings pass, so lines marked W: or E: also fail the test.
        QVERIFY2(!check.output.contains(QStringLiteral("W: ")) &&
                     !check.output.contains(QStringLiteral("E: ")),
                 qPrintable(check.output));
    }

    // The file type, as a desktop's file manager reads it (GIO, the reference reading of the
    // shared MIME database) from a compiled database of the installed package.
    void examFileType_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("type");
        // A SQLite header, 16 bytes with its NUL, padded with 100 bytes, for files that must be
        // typed as SQLite rather than as an exam.
        QByteArray sqlite("SQLite format 3");
        sqlite.append('\0');
        sqlite.append(QByteArray(100, '\1'));
        const QByteArray exam =
            contentOf(prefix() + QStringLiteral("/share/tesmora/networking.rec"));
        // The exam rows use the installed exam's own bytes; the row without an extension can only
        // be typed by its content.
        QTest::newRow("exam") << "networking.rec" << exam << "application/x-tesmora-exam";
        QTest::newRow("exam, upper case") << "EXAM1.REC" << exam << "application/x-tesmora-exam";
        QTest::newRow("exam without its extension")
            << "networking" << exam << "application/x-tesmora-exam";
        QTest::newRow("a database of another name")
            << "notes.sqlite3" << sqlite << "application/vnd.sqlite3";
        QTest::newRow("a database without a name to go by")
            << "download" << sqlite << "application/vnd.sqlite3";
    }
    void examFileType() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, type);
        // Built once for all rows: the installed MIME package is copied into a private share
        // folder and compiled there.
        static const bool compiled = [this] {
            const QString share = m_root.filePath(QStringLiteral("mime-share"));
            QDir().mkpath(share + QStringLiteral("/mime/packages"));
            QFile::copy(prefix() + QStringLiteral("/share/mime/packages/") + kId +
                            QStringLiteral(".xml"),
                        share + QStringLiteral("/mime/packages/") + kId + QStringLiteral(".xml"));
            // The look-ups below run with these.
            qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("no-user-data")).toLocal8Bit());
            // These are set in this process's environment. The later child processes take their
            // environment from it at each call to run, so they see only the private database and
            // the system one.
            qputenv("XDG_DATA_DIRS", (share + QStringLiteral(":/usr/share")).toLocal8Bit());
            const Run update =
                run(QStringLiteral("update-mime-database"), {share + QStringLiteral("/mime")});
            // Any output from update-mime-database counts as a failure, as does a non-zero exit.
            if (update.exitCode != 0 || !update.output.trimmed().isEmpty()) {
                qWarning("update-mime-database: %s", qPrintable(update.output));
                return false;
            }
            return true;
        }();
        QVERIFY(compiled);
        const QString path = m_root.filePath(QStringLiteral("typed/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const Run info =
            run(QStringLiteral("gio"), {QStringLiteral("info"), QStringLiteral("-a"),
                                        QStringLiteral("standard::content-type"), path});
        QVERIFY2(info.exitCode == 0, qPrintable(info.output));
        const QString line = QStringLiteral("standard::content-type: ");
        // The type is the rest of the line that follows the attribute label in gio's output.
        const qsizetype at = info.output.indexOf(line);
        QVERIFY2(at >= 0, qPrintable(info.output));
        QCOMPARE(info.output.mid(at + line.size()).section(QLatin1Char('\n'), 0, 0).trimmed(),
                 type);
    }

    void firstStartFillsTheUserFolder() {
        // The prefix is made read-only before the first start, so any write by the program to its
        // installation fails. The snapshot below is what installationReceivesNoWrite compares
        // against.
        setWritable(prefix(), false);
        m_installed = snapshot(prefix());
        const QStringList seen = startProgram();

        const QString share = prefix() + QStringLiteral("/share/tesmora");
        QStringList names;
        QDirIterator it(share, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString copy =
                userFolder() + QLatin1Char('/') + QDir(share).relativeFilePath(file);
            QVERIFY2(QFileInfo::exists(copy), qPrintable(copy));
            // Every shared file needs a writable copy in the user folder; only files other than
            // exams must match byte for byte.
            if (!file.endsWith(QStringLiteral(".rec")))
                QCOMPARE(contentOf(copy), contentOf(file));
            QVERIFY(QFileInfo(copy).permissions() & QFile::WriteOwner);
            ExamInfoRecord info;
            if (file.endsWith(QStringLiteral(".rec")) && ReadExamInfoFile(file, &info))
                names << QStringLiteral("exam: ") + info.ExamInfoName;
        }
        // This marker must be gone once the first start has finished.
        QVERIFY(!QFileInfo::exists(userFolder() + QStringLiteral("/.tesmora-copy-unfinished")));
        // The exams are listed, the first is opened, and the main window closed again.
        QVERIFY2(!names.isEmpty() && seen.size() == names.size() + 1,
                 qPrintable(seen.join(QLatin1Char('\n'))));
        // The probe writes one exam line per listed exam and then the main window's title. It
        // opens the first listed exam, whose name follows the six-character prefix "exam: " and is
        // what the title must show.
        QStringList listed = seen.mid(0, names.size());
        QCOMPARE(seen.last(), QStringLiteral("main window: ") + SettingDefaults::AppTitle +
                                  QStringLiteral(" - ") + listed.first().mid(6));
        // The list order is the program's own; sorting compares the names regardless of order.
        listed.sort();
        names.sort();
        QCOMPARE(listed, names);
        QVERIFY(QFileInfo::exists(userFolder() + QStringLiteral("/TESMORA.INI")));
    }

    void secondStartKeepsTheUsersChanges() {
        const QString exam = userFolder() + QStringLiteral("/networking.rec");
        // The user's copy of an exam gets changed statistics; an empty string back means the
        // statement ran.
        QCOMPARE(runSql(exam, QStringLiteral("UPDATE tblQuestions SET TimesAsked = 7, "
                                             "TimesRight = 5 WHERE QID = 1")),
                 QString());
        const QString settingsFile = userFolder() + QStringLiteral("/TESMORA.INI");
        // The settings file holds scrambled text on one line. It is unscrambled, changed, and
        // written back scrambled with its line end.
        QString settings = UnscrambleText(QString::fromUtf8(contentOf(settingsFile)).trimmed());
        PutSetting(settings, QStringLiteral("APP_TITLE"), QStringLiteral("Exam Room"));
        QFile file(settingsFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ScrambleText(settings).toUtf8() + "\r\n");
        file.close();

        const QStringList seen = startProgram();

        // The new title must show in the main window, so the program read the changed settings
        // instead of replacing them.
        QVERIFY2(!seen.isEmpty() && seen.last().startsWith(QStringLiteral("main window: Exam "
                                                                          "Room - ")),
                 qPrintable(seen.join(QLatin1Char('\n'))));
        // The changed counts survive the start: the user folder is not filled again over the
        // user's exam.
        QCOMPARE(queryColumn(exam, QStringLiteral("SELECT TimesAsked || '/' || TimesRight FROM "
                                                  "tblQuestions WHERE QID = 1")),
                 QStringList{QStringLiteral("7/5")});
        const QString after = UnscrambleText(QString::fromUtf8(contentOf(settingsFile)).trimmed());
        QCOMPARE(GetSetting(after, QStringLiteral("APP_TITLE")), QStringLiteral("Exam Room"));
    }

    // A double-click on an exam file: the probe takes the offer with its default button.
    void openingAnExamFileAddsIt() {
        // A copy of an installed exam outside the user folder, as if downloaded.
        const QString given = m_root.filePath(QStringLiteral("Downloads/drill.rec"));
        QDir().mkpath(QFileInfo(given).absolutePath());
        QVERIFY(QFile::copy(prefix() + QStringLiteral("/share/tesmora/cloud.rec"), given));
        ExamInfoRecord info;
        QVERIFY(ReadExamInfoFile(given, &info));

        const QStringList seen = startProgram({given});

        // The probe clicks the default button of the question box, which adds the exam. The title
        // still carries the name set by the previous slot.
        QVERIFY2(seen.contains(QStringLiteral("message: Add the exam \"") + info.ExamInfoName +
                               QStringLiteral("\" to your exams?")) &&
                     seen.last() == QStringLiteral("main window: Exam Room - ") + info.ExamInfoName,
                 qPrintable(seen.join(QLatin1Char('\n'))));
        // The added copy starts with the same 16 bytes as the given file, and the given file stays
        // in place.
        QCOMPARE(contentOf(userFolder() + QStringLiteral("/drill.rec")).left(16),
                 contentOf(given).left(16));
        QVERIFY(QFileInfo::exists(given));
    }

    void installationReceivesNoWrite() {
        QVERIFY(!m_installed.isEmpty());
        // After three starts, the installation must match the snapshot in size, time, permissions
        // and content.
        QCOMPARE(snapshot(prefix()), m_installed);
    }

    // Write bits come back so the temporary folder can be removed.
    void cleanupTestCase() { setWritable(prefix(), true); }
};

// The test runs with a QCoreApplication; windows exist only in the started program.
QTEST_GUILESS_MAIN(TstInstallation)
#include "tst_installation.moc"
