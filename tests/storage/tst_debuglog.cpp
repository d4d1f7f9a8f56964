/*
 * Tests the debug log. LogDebug builds a time-stamped line, hands it to the installed DebugLogSink
 * and, depending on the sink or the DEBUGLOG setting, appends it to tesmora.log in the harness
 * folder. A recording sink captures each line with its refresh flag, while the harness clock and
 * random fakes fix the stamp and the refresh choice. The file writer must fail silently, and
 * TrimDebugText caps long text.
 */
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"
#include "support/TestHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
// Keeps every line and refresh flag in call order; the logger reads toFile to decide whether a
// line also goes to the file.
struct RecordingSink : DebugLogSink {
    QStringList lines;
    QList<bool> refreshes;
    bool toFile = false;
    void appendLine(const QString &line, bool refreshNow) override {
        lines << line;
        refreshes << refreshNow;
    }
    bool logToFile() const override { return toFile; }
};
} // namespace

class TstDebugLog : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // DebugEnabled is never set in this test, so neither DEBUGLOG=Y nor a sink asking for the file
    // leads to a line, a file or a random draw.
    void offDoesNothing() {
        RecordingSink sink;
        setDebugLogSink(&sink);
        PutSetting(QStringLiteral("DEBUGLOG"), QStringLiteral("Y"));
        sink.toFile = true;
        LogDebug(QStringLiteral("hello"));
        QVERIFY(sink.lines.isEmpty());
        QVERIFY(!QFile::exists(h->path(QStringLiteral("tesmora.log"))));
        QCOMPARE(h->random->draws, 0);
    }

    void lineFormatsAndFile() {
        RecordingSink sink;
        setDebugLogSink(&sink);
        basGlobals::DebugEnabled = true;
        // The fixed clock makes the 24-hour stamp in the file come out as 13:23:45.
        h->clock->current = QDateTime(QDate(2026, 3, 1), QTime(13, 23, 45));
        h->random->values = {0.2, 0.5}; // draws 2 (refresh) and 4
        LogDebug(QStringLiteral("first"));
        sink.toFile = true;
        LogDebug(QStringLiteral("second"));

        // The sink line starts with the system-format time, a colon and two blanks.
        const QString shown = SystemTimeText() + QStringLiteral(":  ");
        // Sink lines end in CR LF, while the file copy checked below ends in a bare LF.
        QCOMPARE(sink.lines, QStringList({shown + QStringLiteral("first\r\n"),
                                          shown + QStringLiteral("second\r\n")}));
        QCOMPARE(sink.refreshes, QList<bool>({true, false}));
        // Only the second line reaches the file, with the 24-hour stamp in front.
        QCOMPARE(h->readFile(QStringLiteral("tesmora.log")),
                 (QStringLiteral("13:23:45: ") + shown + QStringLiteral("second\n")).toUtf8());
        QVERIFY(SystemTimeText().contains(QStringLiteral("23:45")));
    }

    // No sink is installed here, so the DEBUGLOG setting alone decides whether a line reaches the
    // file.
    void withoutWindowTheSettingDecides() {
        basGlobals::DebugEnabled = true;
        LogDebug(QStringLiteral("quiet"));
        QVERIFY(!QFile::exists(h->path(QStringLiteral("tesmora.log"))));
        PutSetting(QStringLiteral("DEBUGLOG"), QStringLiteral("Y"));
        LogDebug(QStringLiteral("loud"));
        QVERIFY(h->readFile(QStringLiteral("tesmora.log")).endsWith("loud\n"));
    }

    void unwritableLogIsSilent() {
        // A directory under the log's name makes the file impossible to open for appending.
        QDir(h->folder()).mkdir(QStringLiteral("tesmora.log"));
        AppendLogFile(QStringLiteral("nowhere")); // must simply not crash or throw
        QVERIFY(QFileInfo(h->path(QStringLiteral("tesmora.log"))).isDir());
    }

    void trimming() {
        QString text;
        for (int i = 0; i < 15000; ++i)
            text += QChar('a' + i % 26);
        // 15000 characters pass unchanged; after three more are added, the 15003 characters are
        // cut to their last 10000.
        QCOMPARE(TrimDebugText(text), text);
        text += QStringLiteral("XYZ");
        const QString trimmed = TrimDebugText(text);
        QCOMPARE(trimmed.size(), 10000);
        QCOMPARE(trimmed, text.right(10000));
    }
};

QTEST_GUILESS_MAIN(TstDebugLog)
#include "tst_debuglog.moc"
