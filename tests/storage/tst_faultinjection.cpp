// What must never be lost, under faults from outside: a child process is killed (SIGKILL) at
// random moments while it writes the settings file or the history counters, is given a full
// disk (a file size limit, RLIMIT_FSIZE, which needs no privileges) or a read-only exam file.
// The settings file is always the old or a new one, never partial; every counter row is before
// or after its update; the exam file stays sound; the user is told and the program goes on.

#include "mainwindow/ExamOpening.h"
#include "platform/TextFiles.h"
#include "runner/HistoryUpdate.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamDatabase.h"
#include "storage/SettingsStore.h"
#include "support/Doubles.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const char kChildMode[] = "TESMORA_FAULT_CHILD";
constexpr int kQuestions = 200;
constexpr int kRounds = 30;

// Version n of the settings: its length changes with n, so that a cut file shows.
QString settingsVersion(int n) {
    return QStringLiteral("/ROUND=%1\\/PAD=").arg(n) +
           QString(1000 + (n * 37) % 3000, QChar(u'a' + n % 26)) +
           QStringLiteral("\\/ODD=x\u0005y\\/TAIL=%1\\").arg(n);
}

// The version a settings file holds, or 0 when it is none of them.
int settingsFileVersion(const QString &path) {
    const QString text = SettingsFromFileLine(platform::readFirstLine(path).value_or(QString()));
    const int n = GetSetting(text, QStringLiteral("ROUND")).toInt();
    return n > 0 && text == settingsVersion(n) ? n : 0;
}

// Log lines of a child go to its standard output.
class PrintingLog final : public DebugLogSink {
public:
    void appendLine(const QString &line, bool) override {
        std::fputs(line.trimmed().toUtf8().constData(), stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
    }
    bool logToFile() const override { return false; }
};

void said(const char *text) {
    std::puts(text);
    std::fflush(stdout);
}

// A full disk for this process: no file grows past limit bytes, and writing past it fails
// instead of ending the process.
void limitFileSize(rlim_t limit) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit size{limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
}

HistoryList everyQuestion() {
    HistoryList list;
    for (int qid = 1; qid <= kQuestions; ++qid)
        list.add(qid);
    return list;
}

// The child: one of the runs the tests start, on the folder or file given.
int runChild(const QString &mode, const QStringList &args) {
    auto *environment = new EnvironmentDouble;
    environment->folder = args.value(0);
    platform::installEnvironment(std::unique_ptr<platform::Environment>(environment));
    basGlobals::AppTitle = QStringLiteral("Tesmora Test");
    basGlobals::BlankLine = QStringLiteral("\r\n\r\n");
    PrintingLog log;
    setDebugLogSink(&log);
    basGlobals::DebugEnabled = true;

    if (mode == QStringLiteral("settings")) {
        for (int n = 1;; ++n) {
            basGlobals::SettingsText = settingsVersion(n);
            WriteINI();
            if (n == 1)
                said("writing");
        }
    }
    if (mode == QStringLiteral("full-settings")) {
        limitFileSize(args.value(1).toULongLong());
        basGlobals::SettingsText = settingsVersion(2);
        WriteINI();
        said("went on");
        return 0;
    }

    // The exam runs: args are the exam file and, for a full disk, the size limit.
    const QString exam = args.value(1);
    if (mode == QStringLiteral("full-exam"))
        limitFileSize(args.value(2).toULongLong());
    if (mode == QStringLiteral("read-only-exam") && geteuid() == 0) {
        // Root writes any file; as nobody the file's own permissions hold.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            return 3;
    }
    OpenExam open;
    DbError error;
    if (!open.open(exam, &error)) {
        std::printf("cannot open: %s\n", qPrintable(error.text));
        return 4;
    }
    const HistoryList all = everyQuestion();
    if (mode == QStringLiteral("counters")) {
        for (int n = 1;; ++n) {
            UpdateTimes(open.database(), open.questions(), all, all);
            if (n == 1)
                said("writing");
        }
    }
    UpdateTimes(open.database(), open.questions(), all, all);
    said("went on");
    return 0;
}

// Starts this program as a child in the given mode.
void startChild(QProcess &child, const QString &mode, const QStringList &args) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildMode), mode);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), args);
}

} // namespace

class TstFaultInjection : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    QRandomGenerator m_random{14};

    QString makeExam() {
        ExamFixture exam;
        exam.groups = {{1, QStringLiteral("All")}};
        for (int qid = 1; qid <= kQuestions; ++qid)
            exam.questions.append(FixtureQuestion{.qid = qid, .groups = {1}});
        exam.questionColumns = {QStringLiteral("Notes")};
        const QString path = h->path(QStringLiteral("exam.rec"));
        QString error;
        [&] {
            QVERIFY2(makeExamDb(path, exam, &error), qPrintable(error));
        }();
        return path;
    }
    // "asked/right" as stored, each different pair once.
    QStringList counterStates(const QString &path) {
        return queryColumn(path, QStringLiteral("SELECT DISTINCT TimesAsked || '/' || TimesRight "
                                                "FROM tblQuestions"));
    }
    // Runs the child until it has written once, then kills it a random moment later.
    void killWhileWriting(const QString &mode, const QStringList &args) {
        QProcess child;
        startChild(child, mode, args);
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(60000));
        QThread::usleep(m_random.bounded(40000));
        child.kill();
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    void settingsFileIsOldOrNewWhenKilled() {
        const QString file = h->path(QStringLiteral("TESMORA.INI"));
        for (int round = 0; round < kRounds; ++round) {
            killWhileWriting(QStringLiteral("settings"), {h->folder()});
            QVERIFY2(settingsFileVersion(file) > 0, qPrintable(QString::number(round)));
        }
    }

    void countersAreBeforeOrAfterWhenKilled() {
        const QString exam = makeExam();
        for (int round = 0; round < kRounds; ++round) {
            killWhileWriting(QStringLiteral("counters"), {h->folder(), exam});
            // The program's own opening rolls back what the killed child left unfinished.
            OpenExam open;
            DbError error;
            QVERIFY2(open.open(exam, &error), qPrintable(error.text));
            QCOMPARE(queryColumn(exam, QStringLiteral("PRAGMA integrity_check")),
                     QStringList{QStringLiteral("ok")});
            const QStringList states = counterStates(exam);
            QCOMPARE(states.size(), 1);
            const QStringList pair = states.first().split(QLatin1Char('/'));
            QCOMPARE(pair.value(0), pair.value(1));
        }
    }

    void fullDiskKeepsTheSettingsFile() {
        basGlobals::SettingsText = settingsVersion(1);
        WriteINI();
        const QByteArray before = h->readFile(QStringLiteral("TESMORA.INI"));
        QProcess child;
        startChild(child, QStringLiteral("full-settings"),
                   {h->folder(), QString::number(before.size() / 2)});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(out.contains(QStringLiteral("WriteINI: ")) &&
                     out.endsWith(QStringLiteral("went on\n")),
                 qPrintable(out));
        QCOMPARE(h->readFile(QStringLiteral("TESMORA.INI")), before);
        QCOMPARE(settingsFileVersion(h->path(QStringLiteral("TESMORA.INI"))), 1);
    }

    void examFaultsAreToldAndLoseNothing_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("reason");
        // A file size limit is a write error to SQLite; a full disk would be "database or disk
        // is full".
        QTest::newRow("full disk") << "full-exam"
                                   << "disk I/O error";
        QTest::newRow("read-only exam file") << "read-only-exam"
                                             << "readonly database";
    }
    void examFaultsAreToldAndLoseNothing() {
        QFETCH(QString, mode);
        QFETCH(QString, reason);
        const QString exam = makeExam();
        QStringList args{h->folder(), exam};
        if (mode == QStringLiteral("full-exam")) {
            args << QStringLiteral("2048");
        } else {
            QVERIFY(QFile::setPermissions(exam, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                    QFileDevice::ReadOther));
            QVERIFY(QFile::setPermissions(h->folder(),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther));
        }
        QProcess child;
        startChild(child, mode, args);
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const QString err = QString::fromUtf8(child.readAllStandardError());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0 && out.endsWith(QStringLiteral("went on\n")),
                 qPrintable(out + err));
        // Told in a message box (the headless one writes to standard error).
        QVERIFY2(err.contains(QStringLiteral("Tesmora Test: Not all of the history of this "
                                             "session could be saved in the exam file.")) &&
                     err.contains(reason),
                 qPrintable(err));
        QVERIFY(QFile::setPermissions(exam, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(queryColumn(exam, QStringLiteral("PRAGMA integrity_check")),
                 QStringList{QStringLiteral("ok")});
        QCOMPARE(counterStates(exam), QStringList{QStringLiteral("0/0")});
    }
};

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QString mode = qEnvironmentVariable(kChildMode);
    if (!mode.isEmpty())
        return runChild(mode, app.arguments().mid(1));
    TstFaultInjection test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faultinjection.moc"
