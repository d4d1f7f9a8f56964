/*
 * Exercises HistoryStore, which keeps attempts and saved sessions in a SQLite file in the given
 * folder. It covers reads per exam file regardless of letter case, one transaction per attempt and
 * one saved session per exam. It also checks what open() does with files it cannot use. Each test
 * gets a fresh harness folder, and open() must succeed before attempts or sessions are written or
 * read. The tests inspect the database file directly through runSql and queryColumn. An unusable
 * file is kept under a name built from its kind and the harness clock, and a new history is
 * started. A file locked by another connection is reported and left as it is.
 */
#include "progress/HistoryStore.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// Times are in UTC in January 2026, so attempts order by day and then hour.
QDateTime at(int day, int hour) {
    return QDateTime(QDate(2026, 1, day), QTime(hour, 0), Qt::UTC);
}

// right is score / 100, so 650 gives 6 of 10. The exam name holds quotes and a comma so that text
// round-trips are tested, and the two subcategories have ids 3 and 1.
Attempt examAttempt(const QString &file, int day, int score) {
    Attempt a;
    a.when = at(day, 9);
    a.examFile = file;
    a.examName = QStringLiteral("Cloud \"Basics\", part 1");
    a.mode = AttemptMode::SimulatedExam;
    a.asked = 10;
    a.right = score / 100;
    a.score = score;
    a.passingScore = 700;
    a.passed = score >= 700;
    a.secondsUsed = 750;
    a.secondsAllowed = 3600;
    a.subcategories = {{3, QStringLiteral("Routing"), 4, 2}, {1, QStringLiteral("Storage"), 6, 5}};
    return a;
}

Attempt studyAttempt(const QString &file, int day) {
    Attempt a;
    a.when = at(day, 18);
    a.examFile = file;
    a.examName = QStringLiteral("Cloud");
    a.mode = AttemptMode::StudySession;
    a.asked = 12;
    a.right = 7;
    return a;
}

// A missing file reads as "<missing>", so it never compares equal to an empty file.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The files of the program folder whose names start with "history".
QStringList historyFiles(const QString &folder) {
    // Sorted by name so the comparison does not depend on directory order.
    return QDir(folder).entryList({QStringLiteral("history*")}, QDir::Files, QDir::Name);
}

} // namespace

class TstProgressHistory : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

    QString historyPath() const { return h->path(HistoryStore::fileName()); }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // Attempts are added out of date order, and ids rise in insertion order, so late gets a
    // smaller id than early. Reading "CLOUD.rec" matches cloud.rec and Cloud.REC but not
    // linux.rec, and returns them by time: day 5, day 12, day 20.
    void attemptsComeBackPerExamOldestFirst() {
        HistoryStore store(h->folder());
        QString error;
        QVERIFY2(store.open(&error), qPrintable(error));
        QVERIFY(QFile::exists(historyPath()));
        QVERIFY(store.setAsideNotice().isEmpty());
        Attempt late = examAttempt(QStringLiteral("cloud.rec"), 20, 650);
        Attempt other = examAttempt(QStringLiteral("linux.rec"), 10, 900);
        Attempt study = studyAttempt(QStringLiteral("Cloud.REC"), 12);
        Attempt early = examAttempt(QStringLiteral("cloud.rec"), 5, 800);
        for (Attempt *a : {&late, &other, &study, &early})
            QVERIFY2(store.addAttempt(*a, &error), qPrintable(error));
        QVERIFY(late.id > 0 && early.id > late.id);

        QList<Attempt> read;
        QVERIFY2(store.readAttempts(QStringLiteral("CLOUD.rec"), &read, &error), qPrintable(error));
        QCOMPARE(read, (QList<Attempt>{early, study, late}));
        // A study session keeps no score, verdict or time.
        QVERIFY(queryColumn(historyPath(), QStringLiteral("SELECT quote(score) || quote(passed) || "
                                                          "quote(seconds_used) FROM attempts "
                                                          "WHERE mode = 'study'")) ==
                QStringList{QStringLiteral("NULLNULLNULL")});
    }

    // One transaction per attempt: a subcategory that cannot be stored takes the attempt with it.
    void anAttemptIsStoredWholeOrNotAtAll() {
        HistoryStore store(h->folder());
        QString error;
        QVERIFY(store.open(&error));
        // Repeating the first subcategory repeats id 3 and breaks a UNIQUE constraint. The attempt
        // row goes too, leaving no attempt and no subcategory rows.
        Attempt twice = examAttempt(QStringLiteral("cloud.rec"), 3, 700);
        twice.subcategories << twice.subcategories.first();
        QVERIFY(!store.addAttempt(twice, &error));
        QVERIFY2(error.contains(QStringLiteral("UNIQUE")), qPrintable(error));
        QList<Attempt> read;
        QVERIFY(store.readAttempts(QStringLiteral("cloud.rec"), &read, &error));
        QVERIFY(read.isEmpty());
        QCOMPARE(queryColumn(historyPath(),
                             QStringLiteral("SELECT count(*) FROM attempt_subcategories")),
                 QStringList{QStringLiteral("0")});
    }

    void oneSavedSessionPerExam() {
        HistoryStore store(h->folder());
        QString error;
        QVERIFY(store.open(&error));
        const StoredSession first{QStringLiteral("cloud.rec"), QStringLiteral("Cloud"), at(1, 8),
                                  QStringLiteral("exam"), QByteArray("{\"first\":1}")};
        // The second session differs from the first only in the letter case of the file name, the
        // mode and the state. Storing it replaces the first, so one row remains. savedAt matches
        // because it was copied with the rest.
        StoredSession second = first;
        second.examFile = QStringLiteral("CLOUD.rec");
        second.mode = QStringLiteral("adaptive");
        second.state = QByteArray("{\"second\":2}");
        QVERIFY(store.putSession(first, &error));
        QVERIFY(store.putSession(second, &error));
        std::optional<StoredSession> found;
        QVERIFY(store.findSession(QStringLiteral("Cloud.rec"), &found, &error));
        QVERIFY(found.has_value());
        QCOMPARE(found->state, second.state);
        QCOMPARE(found->mode, second.mode);
        QCOMPARE(found->savedAt, first.savedAt);
        QCOMPARE(queryColumn(historyPath(), QStringLiteral("SELECT count(*) FROM saved_sessions")),
                 QStringList{QStringLiteral("1")});

        // After discarding, findSession still succeeds but returns no value, so a missing session
        // is not an error.
        QVERIFY(store.discardSession(QStringLiteral("cloud.rec"), &error));
        QVERIFY(store.findSession(QStringLiteral("cloud.rec"), &found, &error));
        QVERIFY(!found.has_value());
    }

    // Each row gives how to damage the file, the kind expected in the kept name, and a fragment
    // the notice must contain; an empty detail matches any notice.
    void unusableFilesAreSetAsideOnce_data() {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("detail");
        QTest::newRow("not a database") << "garbage"
                                        << "damaged"
                                        << "file is not a database";
        QTest::newRow("damaged pages") << "pages"
                                       << "damaged"
                                       << "";
        QTest::newRow("another program's database") << "foreign"
                                                    << "damaged"
                                                    << "it is not a progress history";
        QTest::newRow("a missing table") << "tables"
                                         << "damaged"
                                         << "it has no table attempt_subcategories";
        QTest::newRow("a missing column") << "columns"
                                          << "damaged"
                                          << "its table attempts has no column score";
        QTest::newRow("a newer format") << "newer"
                                        << "newer"
                                        << "format 7";
    }
    void unusableFilesAreSetAsideOnce() {
        QFETCH(QString, make);
        QFETCH(QString, kind);
        QFETCH(QString, detail);
        const QString path = historyPath();
        if (make == QStringLiteral("garbage")) {
            // 300 copies of a short text, with no database header.
            h->writeFile(HistoryStore::fileName(), QByteArray("This is not SQLite.").repeated(300));
            // A log of the old file must not stay to be read with the new one.
            h->writeFile(HistoryStore::fileName() + QStringLiteral("-wal"), "old log");
        } else if (make == QStringLiteral("columns")) {
            {
                HistoryStore store(h->folder());
                QString error;
                QVERIFY(store.open(&error));
            }
            // A valid history loses its score column, so only the column check can catch it.
            QCOMPARE(runSql(path, QStringLiteral("ALTER TABLE attempts DROP COLUMN score")),
                     QString());
        } else if (make == QStringLiteral("pages")) {
            {
                HistoryStore store(h->folder());
                QString error;
                QVERIFY(store.open(&error));
                // Twenty attempts grow the file past three 4096-byte pages. The write then
                // overwrites most of the second page, leaving the header page intact.
                for (int day = 1; day <= 20; ++day) {
                    Attempt a = examAttempt(QStringLiteral("cloud.rec"), day, 500 + day);
                    QVERIFY(store.addAttempt(a, &error));
                }
            }
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.size() > 3 * 4096);
            file.seek(4096 + 8);
            file.write(QByteArray(4000, '\xA5'));
        } else {
            // An empty file turned into a database with the listed statements. "foreign" gets an
            // unrelated table and no version, "tables" gets only an attempts table at user_version
            // 1, and "newer" gets user_version 7, reported as format 7.
            h->writeFile(HistoryStore::fileName(), QByteArray());
            const QStringList sql =
                make == QStringLiteral("foreign")
                    ? QStringList{QStringLiteral("CREATE TABLE notes (text TEXT)")}
                : make == QStringLiteral("tables")
                    ? QStringList{QStringLiteral("CREATE TABLE attempts (id INTEGER)"),
                                  QStringLiteral("PRAGMA user_version = 1")}
                    : QStringList{QStringLiteral("CREATE TABLE attempts (id INTEGER)"),
                                  QStringLiteral("PRAGMA user_version = 7")};
            for (const QString &statement : sql)
                QCOMPARE(runSql(path, statement), QString());
        }
        // The unusable file's bytes are kept to be compared with the set-aside copy.
        const QByteArray before = readAll(path);

        // The fixed clock makes the kept name predictable: 2026-02-03 04:05:06 becomes
        // 20260203-040506.
        h->clock->current = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6));
        HistoryStore store(h->folder());
        QString error;
        QVERIFY2(store.open(&error), qPrintable(error));
        const QString kept = QStringLiteral("history-%1-20260203-040506.sqlite").arg(kind);
        QVERIFY2(store.setAsideNotice().contains(QStringLiteral("It has been kept as \"") + kept +
                                                 QStringLiteral("\" and a new history has been "
                                                                "started.")),
                 qPrintable(store.setAsideNotice()));
        QVERIFY2(store.setAsideNotice().contains(detail), qPrintable(store.setAsideNotice()));
        QCOMPARE(readAll(h->path(kept)), before);
        // The stray -wal file is removed rather than left beside the new history.
        if (make == QStringLiteral("garbage")) {
            QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        }
        // The new history works, and is not set aside again.
        Attempt a = examAttempt(QStringLiteral("cloud.rec"), 1, 700);
        QVERIFY2(store.addAttempt(a, &error), qPrintable(error));
        store.close();
        HistoryStore again(h->folder());
        QVERIFY(again.open(&error));
        QCOMPARE(again.setAsideNotice(), QString());
        QList<Attempt> read;
        QVERIFY(again.readAttempts(QStringLiteral("cloud.rec"), &read, &error));
        QCOMPARE(read, QList<Attempt>{a});
    }

    // The name for this second is already taken, so the new copy gets a -2 suffix and the earlier
    // file is left untouched.
    void aSecondFileSetAsideTheSameSecondGetsItsOwnName() {
        h->clock->current = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6));
        h->writeFile(QStringLiteral("history-damaged-20260203-040506.sqlite"), "earlier");
        h->writeFile(HistoryStore::fileName(), QByteArray("garbage").repeated(100));
        HistoryStore store(h->folder());
        QString error;
        QVERIFY(store.open(&error));
        QCOMPARE(readAll(h->path(QStringLiteral("history-damaged-20260203-040506.sqlite"))),
                 QByteArray("earlier"));
        QCOMPARE(readAll(h->path(QStringLiteral("history-damaged-20260203-040506-2.sqlite"))),
                 QByteArray("garbage").repeated(100));
    }

    // A history in use by another program is waited for, then reported; it is never taken for
    // a damaged one.
    void aLockedHistoryIsReportedAndLeftAlone() {
        {
            HistoryStore store(h->folder());
            QString error;
            QVERIFY(store.open(&error));
        }
        const QByteArray before = readAll(historyPath());
        {
            // A second connection holds an exclusive transaction for as long as the store tries to
            // open. The open fails with this exact message and no notice, and nothing is set
            // aside.
            QSqlDatabase other =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(historyPath());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            HistoryStore store(h->folder());
            QString error;
            QVERIFY(!store.open(&error));
            QCOMPARE(error, QStringLiteral("it is in use by another program"));
            QCOMPARE(store.setAsideNotice(), QString());
            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
            lock.finish();
            other.close();
        }
        // The connection is removed only after its QSqlDatabase object is out of scope, since Qt
        // warns when a connection still in use is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QCOMPARE(historyFiles(h->folder()), QStringList{HistoryStore::fileName()});
        QCOMPARE(readAll(historyPath()), before);
    }

    void aFolderThatCannotBeWrittenIsReported() {
        // The folder does not exist, so open fails, isOpen stays false and addAttempt refuses too.
        HistoryStore store(h->path(QStringLiteral("no such folder")));
        QString error;
        QVERIFY(!store.open(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!store.isOpen());
        Attempt a = examAttempt(QStringLiteral("cloud.rec"), 1, 700);
        QVERIFY(!store.addAttempt(a, &error));
    }
};

QTEST_GUILESS_MAIN(TstProgressHistory)
#include "tst_progresshistory.moc"
