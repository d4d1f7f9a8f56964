// Where the program keeps its exams, settings and reports, and how the user's folder is filled
// from an installation: the rule goes through the environment service like every user of the
// program folder.
#include "platform/ProgramFolderCopy.h"
#include "platform/Services.h"
#include "startup/ProgramFolderSetup.h"
#include "support/TestHarness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// The facts of a machine laid out below one temporary folder: an installation (bin/ and
// share/tesmora/) and a home with the user's data folder.
class LaidOutEnvironment final : public platform::Environment {
public:
    // The laid-out machine has no environment variables and no Windows folder, so both calls
    // return empty strings.
    QString variable(const QString &) override { return QString(); }
    QString windowsFolder() override { return QString(); }
    QString executableFolder() override { return executable; }
    QString userDataFolder() override { return data; }
    // Whether the executable folder can be written is set through a flag, so a test can make it
    // unwritable; any other folder is checked on disk.
    bool canWrite(const QString &folder) override {
        return folder == executable ? executableWritable : QFileInfo(folder).isWritable();
    }
    QString executable;
    QString data;
    bool executableWritable = true;
};

// "name=content" entries; a name ending in "!" is written read-only.
void writeFiles(const QString &folder, const QStringList &entries) {
    for (const QString &entry : entries) {
        // The name is the text before the first '='; the content is everything after it, so
        // "tesmora2=" writes an empty file.
        QString name = entry.section(QLatin1Char('='), 0, 0);
        const bool readOnly = name.endsWith(QLatin1Char('!'));
        if (readOnly)
            name.chop(1);
        const QString path = folder + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry.section(QLatin1Char('='), 1).toUtf8());
        file.close();
        // Permissions are changed only after the content is written and the file closed, because a
        // read-only file could not be opened for writing.
        if (readOnly)
            file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

// The files below folder as sorted "name=content" entries.
QStringList readFiles(const QString &folder) {
    QStringList entries;
    // Hidden files are included so the .tesmora-copy-unfinished marker shows up in the listing.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("unreadable ") + path};
        entries << QDir(folder).relativeFilePath(path) + QLatin1Char('=') +
                       QString::fromUtf8(file.readAll());
    }
    // The sort is case-sensitive, so "." and uppercase names come before lowercase ones, as in the
    // expected lists.
    entries.sort();
    return entries;
}

} // namespace

class TstProgramFolder : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // The environment is owned by the service after installEnvironment; this pointer is kept only
    // so tests can change its fields.
    LaidOutEnvironment *env = nullptr;
    QString share;

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        auto owned = std::make_unique<LaidOutEnvironment>();
        env = owned.get();
        env->executable = h->path(QStringLiteral("inst/bin"));
        env->data = h->path(QStringLiteral("home/.local/share/tesmora"));
        share = h->path(QStringLiteral("inst/share/tesmora"));
        // Only bin is created here; the share and data folders stay absent unless a test writes
        // them.
        QDir().mkpath(env->executable);
        platform::installEnvironment(std::move(owned));
    }
    void cleanup() { h.reset(); }

    void rule_data() {
        QTest::addColumn<QStringList>("executableFiles");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("userBefore"); // empty: the data folder does not exist
        QTest::addColumn<bool>("portable");
        QTest::addColumn<QStringList>("userAfter");

        // netdiagram.rgn is installed read-only, and the copied list shows it without the '!' and
        // in sorted order.
        const QStringList installed{"net.rec=exam", "help.htm=help", "docs/ports.htm=ports",
                                    "websim/lab.htm=lab", "netdiagram.rgn!=regions"};
        const QStringList copied{"docs/ports.htm=ports", "help.htm=help", "net.rec=exam",
                                 "netdiagram.rgn=regions", "websim/lab.htm=lab"};
        QTest::newRow("portable: an exam beside the program")
            << QStringList{"tesmora2=", "Exam1.REC=mine"} << true << installed << QStringList()
            << true << QStringList();
        QTest::newRow("portable: only the settings file, in any case")
            << QStringList{"tesmora2=", "tesmora.ini=x"} << true << installed << QStringList()
            << true << QStringList();
        QTest::newRow("installed: first start fills the user's folder")
            << QStringList{"tesmora2=", "rectool="} << true << installed << QStringList() << false
            << copied;
        QTest::newRow("exams beside a program that cannot write there")
            << QStringList{"tesmora2=", "exam1.rec=theirs"} << false << installed << QStringList()
            << false << copied;
        QTest::newRow("installed: a later start leaves the user's files alone")
            << QStringList{"tesmora2="} << true << installed
            << QStringList{"net.rec=counted", "TESMORA.INI=mine"} << false
            << QStringList{"TESMORA.INI=mine", "net.rec=counted"};
        QTest::newRow("interrupted copy: finished, nothing replaced, in any case")
            << QStringList{"tesmora2="} << true << installed
            << QStringList{".tesmora-copy-unfinished=", "NET.REC=counted",
                           "help.htm.part=half a cop"}
            << false
            << QStringList{"NET.REC=counted", "docs/ports.htm=ports", "help.htm=help",
                           "netdiagram.rgn=regions", "websim/lab.htm=lab"};
    }
    void rule() {
        QFETCH(QStringList, executableFiles);
        QFETCH(bool, writable);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, userBefore);
        QFETCH(bool, portable);
        QFETCH(QStringList, userAfter);
        writeFiles(env->executable, executableFiles);
        env->executableWritable = writable;
        writeFiles(share, installed);
        // An empty list means the data folder must not exist before the call.
        if (!userBefore.isEmpty()) {
            QDir().mkpath(env->data);
            writeFiles(env->data, userBefore);
        }

        PrepareProgramFolder();

        // No row expects any message box to be shown.
        QCOMPARE(h->messages->texts(), QStringList());
        QCOMPARE(platform::programFolder(), portable ? env->executable : env->data);
        if (portable) {
            // A portable start must not create the user's data folder.
            QVERIFY(!QFileInfo::exists(env->data));
            return;
        }
        QCOMPARE(readFiles(env->data), userAfter);
        // Each copied file must be writable by its owner, including the one installed read-only.
        QDirIterator it(env->data, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY2(QFileInfo(path).permissions() & QFile::WriteOwner, qPrintable(path));
        }
    }

    // A copy that fails part-way is told, keeps what it could copy, and is finished on the
    // next start.
    void failedCopyIsFinishedNextStart() {
        writeFiles(share, {"net.rec=exam", "docs/ports.htm=ports"});
        // The link points at a file that does not exist, so copying lost.png fails while the other
        // files still copy.
        QVERIFY(
            QFile::link(share + QStringLiteral("/gone.png"), share + QStringLiteral("/lost.png")));

        PrepareProgramFolder();
        QCOMPARE(h->messages->shown.size(), 1);
        const platform::MessageRequest box = h->messages->shown.first();
        QCOMPARE(box.caption, QStringLiteral("Tesmora"));
        QCOMPARE(box.icon, platform::MsgIcon::Exclamation);
        QVERIFY2(box.text.startsWith(
                     QStringLiteral("Tesmora could not copy all of its exams and files into "
                                    "your exam folder ") +
                     env->data + QStringLiteral(".\r\n\r\nlost.png: ")),
                 qPrintable(box.text));
        QVERIFY(box.text.endsWith(
            QStringLiteral("\r\n\r\nThe copy is finished the next time Tesmora starts.")));
        QCOMPARE(
            readFiles(env->data),
            (QStringList{".tesmora-copy-unfinished=", "docs/ports.htm=ports", "net.rec=exam"}));

        // The user works with what is there; then the installation is mended.
        writeFiles(env->data, {"net.rec=counted"});
        QVERIFY(QFile::remove(share + QStringLiteral("/lost.png")));
        writeFiles(share, {"lost.png=picture"});
        // Old messages are cleared so the next check covers only the second start.
        h->messages->shown.clear();
        PrepareProgramFolder();
        QCOMPARE(h->messages->texts(), QStringList());
        // The second start removes the marker, copies lost.png and leaves the user's net.rec as it
        // was.
        QCOMPARE(readFiles(env->data),
                 (QStringList{"docs/ports.htm=ports", "lost.png=picture", "net.rec=counted"}));
    }

    void missingInstallationIsTold() {
        // No share folder was written in this test, so the installation is missing and a single
        // message is expected.
        PrepareProgramFolder();
        QCOMPARE(h->messages->texts(),
                 QStringList{QStringLiteral("Tesmora could not copy all of its exams and files "
                                            "into your exam folder ") +
                             env->data +
                             QStringLiteral(".\r\n\r\nThe installed exams were not found in ") +
                             share +
                             QStringLiteral(".\r\n\r\nThe copy is finished the next time "
                                            "Tesmora starts.")});
        // The marker is left behind so that the next start tries the copy again.
        QVERIFY(QFileInfo::exists(env->data + QStringLiteral("/.tesmora-copy-unfinished")));
    }
};

QTEST_GUILESS_MAIN(TstProgramFolder)
#include "tst_programfolder.moc"
