/*
 * Exercises the exam database layer against real SQLite files. Each test builds exam.rec from the
 * standard fixture in a fresh harness folder and opens it through ExamDatabase in one of three
 * modes. Reads and writes go through table cursors from openTable or snapshots from openSnapshot.
 * Errors come back through a DbError out-parameter whose number is either an SQLite code or a
 * DbErrorNumber value. Cursors need setIndex before seek and edit before setValue or update, and
 * closing the database makes its cursors and snapshots fail. Raw checks of the file go through
 * queryColumn, runSql and a hash of the file bytes.
 */
#include "storage/ExamDatabase.h"
#include "storage/ExamNotes.h"
#include "storage/ExamSql.h"
#include "storage/ExamValues.h"
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTest>
#include <unistd.h>

Q_DECLARE_METATYPE(ExamOpenMode)

// Connections, table cursors, snapshots, the notes column and the value conversions of the
// exam database layer.
class TstExamDatabase : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // Path of the fixture file that init rebuilds before every test function.
    QString examPath;

    // SHA-256 of the whole file, or an empty array when it cannot be opened; equal hashes before
    // and after a step prove the file is byte for byte unchanged.
    static QByteArray fileHash(const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        examPath = h->path(QStringLiteral("exam.rec"));
        QString error;
        // Every test starts from an identical, freshly built file; QVERIFY2 prints the build error
        // if building fails.
        QVERIFY2(makeExamDb(examPath, standardExam(), &error), qPrintable(error));
    }
    void cleanup() { h.reset(); }

    void openModes_data() {
        QTest::addColumn<ExamOpenMode>("mode");
        QTest::addColumn<bool>("writable");
        QTest::newRow("shared") << ExamOpenMode::Shared << true;
        QTest::newRow("read-only") << ExamOpenMode::ReadOnly << false;
        QTest::newRow("exclusive") << ExamOpenMode::Exclusive << true;
    }
    void openModes() {
        QFETCH(ExamOpenMode, mode);
        QFETCH(bool, writable);
        // The connection names are captured so the test can prove the scoped database removed its
        // own connection when it closed.
        const QStringList before = QSqlDatabase::connectionNames();
        {
            ExamDatabase db;
            DbError error;
            QVERIFY2(db.open(examPath, mode, &error), qPrintable(error.text));
            QVERIFY(db.isOpen());
            QCOMPARE(db.path(), examPath);
            ExamSnapshot info = db.openSnapshot(ExamSql::kInfo, &error);
            QCOMPARE(DbText(info.value(QStringLiteral("Name"))), QStringLiteral("Fixture Exam"));
            info.close();
            // Only the read-only mode refuses the write, so the returned flag must equal the row's
            // writable column.
            QCOMPARE(db.execute(QStringLiteral("UPDATE tblQuestions SET Priority = 9"), &error),
                     writable);
            if (!writable)
                QCOMPARE(error.number, 8); // SQLite: attempt to write a read-only database
            db.close();
            QVERIFY(!db.isOpen());
        }
        // Closing releases the connection.
        QCOMPARE(QSqlDatabase::connectionNames(), before);
    }

    // Names with characters that mean something in a URI open the file they name.
    void pathWithUriCharacters() {
        // The name holds '#', '?', '&', '=', "mode=ro" and a percent escape; if any were read as
        // URI syntax, the write would land in another file or be refused.
        const QString path = h->path(QString::fromUtf8("Prüfung #1?a=b&mode=ro %41.rec"));
        QVERIFY(makeExamDb(path, standardExam()));
        ExamDatabase db;
        DbError error;
        QVERIFY2(db.open(path, ExamOpenMode::Shared, &error), qPrintable(error.text));
        QVERIFY(db.execute(QStringLiteral("UPDATE tblQuestions SET Priority = 7"), &error));
        db.close();
        QCOMPARE(queryColumn(path, QStringLiteral("SELECT DISTINCT Priority FROM tblQuestions")),
                 QStringList{"7"});
        // Exactly two files, exam.rec and the new one, so no extra file was made from a fragment
        // of the name.
        QCOMPARE(QDir(h->folder()).entryList(QDir::Files).size(), 2);
    }

    void missingFile_data() {
        QTest::addColumn<ExamOpenMode>("mode");
        QTest::addColumn<QString>("name");
        QTest::newRow("shared") << ExamOpenMode::Shared << "missing.rec";
        QTest::newRow("read-only") << ExamOpenMode::ReadOnly << "missing.rec";
        QTest::newRow("exclusive") << ExamOpenMode::Exclusive << "missing.rec";
        // A name that looks like URI options, and a path through a folder that does not exist,
        // must still give FileNotFound.
        QTest::newRow("odd name") << ExamOpenMode::Shared << "gone #2?mode=rwc.rec";
        QTest::newRow("missing folder") << ExamOpenMode::Shared << "nofolder/missing.rec";
    }
    void missingFile() {
        QFETCH(ExamOpenMode, mode);
        QFETCH(QString, name);
        const QStringList before =
            QDir(h->folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        ExamDatabase db;
        DbError error;
        QVERIFY(!db.open(h->path(name), mode, &error));
        QCOMPARE(error.number, DbErrorNumber::FileNotFound);
        QVERIFY(!error.text.isEmpty());
        QVERIFY(!db.isOpen());
        // The unchanged folder listing proves that a failed open creates nothing, whatever the
        // mode or name.
        QCOMPARE(QDir(h->folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    void lockedByExclusiveConnection_data() {
        QTest::addColumn<ExamOpenMode>("mode");
        QTest::newRow("shared") << ExamOpenMode::Shared;
        QTest::newRow("exclusive") << ExamOpenMode::Exclusive;
    }
    void lockedByExclusiveConnection() {
        QFETCH(ExamOpenMode, mode);
        ExamDatabase holder;
        QVERIFY(holder.open(examPath, ExamOpenMode::Exclusive));
        ExamDatabase other;
        DbError error;
        // Both shared and exclusive opens are refused with Locked while another connection holds
        // the file exclusively, and both succeed once it closes.
        QVERIFY(!other.open(examPath, mode, &error));
        QCOMPARE(error.number, DbErrorNumber::Locked);
        QVERIFY(!other.isOpen());
        holder.close();
        QVERIFY2(other.open(examPath, mode, &error), qPrintable(error.text));
    }

    // The history reset takes the file exclusively while the current exam keeps its shared
    // connection and its two cursors; a result still being read blocks it.
    void exclusiveBesideSharedConnection() {
        ExamDatabase current;
        QVERIFY(current.open(examPath, ExamOpenMode::Shared));
        ExamTableCursor questions = current.openTable(QStringLiteral("tblQuestions"));
        ExamTableCursor groups = current.openTable(QStringLiteral("tblGroups"));
        QVERIFY(questions.setIndex(QStringLiteral("PrimaryKey")));
        QVERIFY(questions.seek(QStringLiteral("="), 2));
        QCOMPARE(DbInt(questions.value(QStringLiteral("TimesAsked"))), 4);

        {
            // A result that is still being read keeps the shared connection active in the file, so
            // the exclusive open below is refused until this scope ends the snapshot.
            ExamSnapshot reading = current.openSnapshot(ExamSql::kNotesExport);
            QVERIFY(!reading.eof());
            ExamDatabase reset;
            DbError error;
            QVERIFY(!reset.open(examPath, ExamOpenMode::Exclusive, &error));
            QCOMPARE(error.number, DbErrorNumber::Locked);
        }

        // With only idle cursors left on the shared connection, the exclusive open and the history
        // clear both go through.
        ExamDatabase reset;
        DbError error;
        QVERIFY2(reset.open(examPath, ExamOpenMode::Exclusive, &error), qPrintable(error.text));
        QVERIFY2(reset.execute(ExamSql::kClearHistory, &error), qPrintable(error.text));
        reset.close();

        // Seeking again reads the stored row, so the cursor opened before the reset now shows the
        // cleared count of 0 instead of 4.
        QVERIFY(questions.seek(QStringLiteral("="), 2));
        QCOMPARE(DbInt(questions.value(QStringLiteral("TimesAsked"))), 0);
        QCOMPARE(DbText(groups.value(QStringLiteral("Name"))), QStringLiteral("C - Routing"));
    }

    void notADatabase() {
        const QByteArray text = QByteArray("This is a text file, not an exam.\r\n").repeated(60);
        const QString path = h->writeFile(QStringLiteral("text.rec"), text);
        ExamDatabase db;
        DbError error;
        // The open fails with SQLite code 26 and its message, and the text file's bytes are left
        // exactly as written.
        QVERIFY(!db.open(path, ExamOpenMode::Shared, &error));
        QCOMPARE(error.number, 26);
        QCOMPARE(error.text, QStringLiteral("file is not a database"));
        QCOMPARE(h->readFile(QStringLiteral("text.rec")), text);
    }

    void tableCursor() {
        ExamFixture exam = standardExam();
        // Non-ASCII question text, including a character outside the basic plane, must survive the
        // scrambled storage unchanged.
        exam.questions[1].question = QString::fromUtf8("Prüfung ✓ 試験 \U0001F600");
        exam.questions[1].answers = {QStringLiteral("alpha"), QStringLiteral("beta")};
        QVERIFY(makeExamDb(examPath, exam));
        ExamDatabase db;
        QVERIFY(db.open(examPath, ExamOpenMode::Shared));
        DbError error;
        ExamTableCursor q = db.openTable(QStringLiteral("tblQuestions"), &error);
        QVERIFY2(q.isOpen(), qPrintable(error.text));
        QCOMPARE(q.rowCount(), 6);
        // Before setIndex, seek refuses with UnknownIndex; an index name the table lacks is
        // refused in the same way.
        QVERIFY(!q.seek(QStringLiteral("="), 2, &error));
        QCOMPARE(error.number, DbErrorNumber::UnknownIndex); // seek needs the index
        QVERIFY(!q.setIndex(QStringLiteral("ByName"), &error));
        QCOMPARE(error.number, DbErrorNumber::UnknownIndex);
        QVERIFY(q.setIndex(QStringLiteral("PrimaryKey")));

        QVERIFY(q.seek(QStringLiteral("="), 2));
        QVERIFY(!q.noMatch());
        // Column names match regardless of case: "qid" finds QID.
        QCOMPARE(DbLong(q.value(QStringLiteral("qid"))), 2); // names in any case
        QCOMPARE(DbScrambledText(q.value(QStringLiteral("Question"))), exam.questions[1].question);
        QCOMPARE(DbScrambledText(q.value(QStringLiteral("Answer1"))), QStringLiteral("beta"));
        // A column with no stored text reads back as an empty string.
        QCOMPARE(DbScrambledText(q.value(QStringLiteral("Answer4"))), QString());
        // Web is not a column of this fixture, so reading it sets UnknownColumn.
        q.value(QStringLiteral("Web"), &error);
        QCOMPARE(error.number, DbErrorNumber::UnknownColumn);
        // The key may also be given as text: "5" finds QID 5.
        QVERIFY(q.seek(QStringLiteral("="), QStringLiteral("5")));
        QCOMPARE(DbLong(q.value(QStringLiteral("QID"))), 5);

        // A key that matches nothing still returns true; noMatch and eof report the miss, and
        // reads and edit then fail with NoCurrentRow.
        QVERIFY(q.seek(QStringLiteral("="), 99));
        QVERIFY(q.noMatch());
        QVERIFY(q.eof());
        // The error is cleared so that the NoCurrentRow checked next comes from this read alone.
        error = {};
        QVERIFY(!q.value(QStringLiteral("QID"), &error).isValid());
        QCOMPARE(error.number, DbErrorNumber::NoCurrentRow);
        QVERIFY(!q.edit(&error));
        QCOMPARE(error.number, DbErrorNumber::NoCurrentRow);
        // Only "=" is accepted as a seek comparison; ">=" gives NotSupported.
        QVERIFY(!q.seek(QStringLiteral(">="), 1, &error));
        QCOMPARE(error.number, DbErrorNumber::NotSupported);

        // Edit, set, store: the row changes at once and only the columns set.
        QVERIFY(q.seek(QStringLiteral("="), 4));
        // Before edit, both setValue and update are refused with NotEditing.
        QVERIFY(!q.setValue(QStringLiteral("TimesAsked"), 1, &error));
        QCOMPARE(error.number, DbErrorNumber::NotEditing);
        QVERIFY(!q.update(&error));
        QCOMPARE(error.number, DbErrorNumber::NotEditing);
        QVERIFY(q.edit());
        const int asked = DbInt(q.value(QStringLiteral("TimesAsked")));
        QVERIFY(q.setValue(QStringLiteral("TimesAsked"), asked + 1));
        QVERIFY(!q.setValue(QStringLiteral("NoSuchColumn"), 1, &error));
        QCOMPARE(error.number, DbErrorNumber::UnknownColumn);
        QVERIFY2(q.update(&error), qPrintable(error.text));
        QVERIFY(!q.isEditing());
        // The fixture stores 3 for QID 4; edit, plus one, then update gives 4. The SQL check shows
        // TimesRight stayed 0, because only the column that was set is written.
        QCOMPARE(DbInt(q.value(QStringLiteral("TimesAsked"))), 4);
        QCOMPARE(queryColumn(examPath, QStringLiteral("SELECT TimesAsked || ':' || TimesRight "
                                                      "FROM tblQuestions WHERE QID = 4")),
                 QStringList{"4:0"});

        // A cancelled edit stores nothing and shows the row as stored.
        QVERIFY(q.edit());
        QVERIFY(q.setValue(QStringLiteral("TimesRight"), 50));
        // cancelUpdate drops the pending 50, so the cursor shows the stored 0, and the file still
        // holds 0 after the cursor moves to another row.
        q.cancelUpdate();
        QCOMPARE(DbInt(q.value(QStringLiteral("TimesRight"))), 0);
        QVERIFY(q.seek(QStringLiteral("="), 1));
        QCOMPARE(queryColumn(examPath,
                             QStringLiteral("SELECT TimesRight FROM tblQuestions WHERE QID = 4")),
                 QStringList{"0"});

        // edit() reads the row afresh: a change made elsewhere is not overwritten.
        QVERIFY(runSql(examPath, QStringLiteral("UPDATE tblQuestions SET TimesRight = 7 "
                                                "WHERE QID = 1"))
                    .isEmpty());
        // The outside UPDATE set QID 1 to 7; edit re-reads the row so the cursor shows 7, and the
        // stored 8 then replaces that fresh value.
        QVERIFY(q.edit());
        QCOMPARE(DbInt(q.value(QStringLiteral("TimesRight"))), 7);
        QVERIFY(q.setValue(QStringLiteral("TimesRight"), 8));
        QVERIFY(q.update());
        QCOMPARE(queryColumn(examPath,
                             QStringLiteral("SELECT TimesRight FROM tblQuestions WHERE QID = 1")),
                 QStringList{"8"});
    }

    // A cursor told to read a few columns reads those and the key, walks and stores as usual,
    // and reads whole rows again when told so.
    void cursorReadsChosenColumns() {
        ExamDatabase db;
        QVERIFY(db.open(examPath, ExamOpenMode::Shared));
        DbError error;
        ExamTableCursor q = db.openTable(QStringLiteral("tblQuestions"));
        QVERIFY(q.setIndex(QStringLiteral("PrimaryKey")));
        QVERIFY(
            !q.selectColumns({QStringLiteral("TimesAsked"), QStringLiteral("Nothing")}, &error));
        QCOMPARE(error.number, DbErrorNumber::UnknownColumn);
        // Names are matched ignoring case and reported in their stored case, with the key column
        // QID put first.
        QVERIFY(q.selectColumns({QStringLiteral("timesasked"), QStringLiteral("TimesRight")}));

        QVERIFY(q.seek(QStringLiteral("="), 2));
        QCOMPARE(q.columnNames(), QStringList({QStringLiteral("QID"), QStringLiteral("TimesAsked"),
                                               QStringLiteral("TimesRight")}));
        QCOMPARE(DbInt(q.value(QStringLiteral("TimesAsked"))), 4);
        error = {};
        // Question is not among the chosen columns, so reading it gives an invalid value and
        // UnknownColumn.
        QVERIFY(!q.value(QStringLiteral("Question"), &error).isValid());
        QCOMPARE(error.number, DbErrorNumber::UnknownColumn);

        QVERIFY(q.edit());
        QVERIFY(q.setValue(QStringLiteral("TimesAsked"), 9));
        QVERIFY2(q.update(&error), qPrintable(error.text));
        // The store wrote only TimesAsked: the unread Question column is still not null, so the
        // check yields "9:1".
        QCOMPARE(queryColumn(examPath, QStringLiteral("SELECT TimesAsked || ':' || (Question IS "
                                                      "NOT NULL) FROM tblQuestions WHERE QID = 2")),
                 QStringList{"9:1"});
        // Moving on still works while a column selection is in place.
        QVERIFY(q.moveNext());
        QCOMPARE(DbLong(q.value(QStringLiteral("QID"))), 3);

        // An empty list goes back to reading whole rows.
        QVERIFY(q.selectColumns({}));
        QVERIFY(q.moveFirst());
        QVERIFY(!DbScrambledText(q.value(QStringLiteral("Question"))).isEmpty());
    }

    void cursorWalks_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("questions by key") << "tblQuestions"
                                          << "PrimaryKey"
                                          << "QID" << QStringList{"1", "2", "3", "4", "5", "6"};
        // An empty index name walks the table without an index, here in the same order as the key.
        QTest::newRow("questions in table order")
            << "tblQuestions"
            << ""
            << "QID" << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("groups by key")
            << "tblGroups"
            << "PrimaryKey"
            << "Name" << QStringList{"C - Routing", "C - Switching", "E - Final"};
        // Info holds a single row, so the walk sees one value.
        QTest::newRow("info") << "Info"
                              << ""
                              << "PassingScore" << QStringList{"700"};
    }
    void cursorWalks() {
        QFETCH(QString, table);
        QFETCH(QString, index);
        QFETCH(QString, column);
        QFETCH(QStringList, expected);
        ExamDatabase db;
        QVERIFY(db.open(examPath, ExamOpenMode::ReadOnly));
        DbError error;
        ExamTableCursor c = db.openTable(table, &error);
        QVERIFY2(c.isOpen(), qPrintable(error.text));
        QVERIFY(c.setIndex(index));
        QVERIFY(c.moveFirst());
        QStringList seen;
        // The walk runs until eof, collecting the column as text from each row.
        for (; !c.eof(); c.moveNext())
            seen << DbText(c.value(column));
        QCOMPARE(seen, expected);
        // A move after the last row fails with NoCurrentRow.
        QVERIFY(!c.moveNext(&error));
        QCOMPARE(error.number, DbErrorNumber::NoCurrentRow);
    }

    void cursorErrors() {
        ExamDatabase db;
        QVERIFY(db.open(examPath, ExamOpenMode::ReadOnly));
        DbError error;
        QVERIFY(!db.openTable(QStringLiteral("tblNothing"), &error).isOpen());
        QCOMPARE(error.number, DbErrorNumber::UnknownTable);
        ExamTableCursor info = db.openTable(QStringLiteral("Info"));
        QVERIFY(!info.setIndex(QStringLiteral("PrimaryKey"), &error)); // Info has no key
        QCOMPARE(error.number, DbErrorNumber::UnknownIndex);

        // A read-only file: the store fails and says why.
        ExamTableCursor q = db.openTable(QStringLiteral("tblQuestions"));
        // On a read-only connection, edit and setValue still succeed; only update touches the file
        // and fails with SQLite code 8.
        QVERIFY(q.edit());
        QVERIFY(q.setValue(QStringLiteral("TimesAsked"), 1));
        QVERIFY(!q.update(&error));
        QCOMPARE(error.number, 8);

        // After the database closes, its cursors and snapshots fail instead of reading.
        ExamSnapshot s = db.openSnapshot(ExamSql::kNotesExport);
        QVERIFY(!s.eof());
        // The database closes while a cursor and a snapshot are still alive: cursor moves then
        // fail with Closed, and the snapshot reports eof.
        db.close();
        QVERIFY(!q.moveFirst(&error));
        QCOMPARE(error.number, DbErrorNumber::Closed);
        QVERIFY(s.eof());
        QVERIFY(!s.moveNext(&error));
        QCOMPARE(error.number, DbErrorNumber::Closed);
        ExamDatabase exclusive;
        // The exclusive open succeeds, which shows the close released every hold on the file even
        // though the cursor and snapshot objects are still in scope.
        QVERIFY(exclusive.open(examPath, ExamOpenMode::Exclusive, &error));
    }

    void snapshot_data() {
        QTest::addColumn<SnapshotAccess>("access");
        QTest::newRow("scrollable") << SnapshotAccess::Scrollable;
        QTest::newRow("forward only") << SnapshotAccess::ForwardOnly;
    }
    void snapshot() {
        QFETCH(SnapshotAccess, access);
        ExamDatabase db;
        QVERIFY(db.open(examPath, ExamOpenMode::ReadOnly));
        DbError error;
        ExamSnapshot s =
            db.openSnapshot(ExamSql::StudyQuestions(QStringLiteral("1,2")), &error, access);
        QVERIFY2(s.isOpen(), qPrintable(error.text));
        QCOMPARE(s.columnNames(), QStringList({"QID", "TimesRight"}));
        QCOMPARE(s.rowCount(), 4);
        QCOMPARE(DbLong(s.value(QStringLiteral("QID"))), 4); // the count kept the position
        // move(2) from the first of four rows reaches QID 2, and value(1) reads that row's second
        // column by position, here 2.
        QVERIFY(s.move(2));
        QCOMPARE(DbLong(s.value(QStringLiteral("qid"))), 2);
        QCOMPARE(DbLong(s.value(1)), 2);
        s.value(QStringLiteral("Priority"), &error);
        QCOMPARE(error.number, DbErrorNumber::UnknownColumn);
        QVERIFY(s.moveFirst());
        QCOMPARE(DbLong(s.value(QStringLiteral("QID"))), 4);
        // move(4) from the first row goes past the last of four rows, so eof is true; rowCount
        // still answers 4 and leaves eof as it was.
        QVERIFY(s.move(4));
        QVERIFY(s.eof());
        QCOMPARE(s.rowCount(), 4);
        QVERIFY(s.eof());
        QVERIFY(!s.moveNext(&error));
        QCOMPARE(error.number, DbErrorNumber::NoCurrentRow);
        QVERIFY(s.moveFirst());
        QCOMPARE(DbLong(s.value(QStringLiteral("QID"))), 4);

        // A filter that matches nothing still opens a valid snapshot, which starts at eof with
        // zero rows.
        ExamSnapshot empty =
            db.openSnapshot(ExamSql::SectionQuestions(QStringLiteral("42")), &error, access);
        QVERIFY(empty.isOpen());
        QVERIFY(empty.eof());
        QCOMPARE(empty.rowCount(), 0);

        // An unknown table gives SQLite's generic error code 1, and an empty statement is refused
        // with NotSupported.
        QVERIFY(!db.openSnapshot(QStringLiteral("SELECT nothing FROM nowhere"), &error).isOpen());
        QCOMPARE(error.number, 1);
        QVERIFY(!db.openSnapshot(QString(), &error).isOpen());
        QCOMPARE(error.number, DbErrorNumber::NotSupported);
        // A snapshot never changes the file.
        ExamDatabase writable;
        QVERIFY(writable.open(examPath, ExamOpenMode::Shared));
        // openSnapshot refuses a statement that writes, and execute refuses a blank statement; the
        // unchanged sum of 21 shows that neither reached the file.
        QVERIFY(!writable.openSnapshot(ExamSql::kClearHistory, &error).isOpen());
        QCOMPARE(error.number, DbErrorNumber::NotSupported);
        QVERIFY(!writable.execute(QStringLiteral("  "), &error));
        QCOMPARE(queryColumn(examPath, QStringLiteral("SELECT SUM(TimesAsked) FROM tblQuestions")),
                 QStringList{"21"});
    }

    void columns() {
        ExamFixture exam = standardExam();
        // The full fixture adds three optional question columns and two optional Info columns.
        exam.questionColumns = {QStringLiteral("Notes"), QStringLiteral("Web"),
                                QStringLiteral("Bitmap")};
        exam.info.optional = {{QStringLiteral("SubjectName"), QStringLiteral("Routing")},
                              {QStringLiteral("NewInfo"), QStringLiteral("{ADPTPDCNT=3}")}};
        const QString full = h->path(QStringLiteral("full.rec"));
        QVERIFY(makeExamDb(full, exam));

        ExamDatabase plain;
        QVERIFY(plain.open(examPath, ExamOpenMode::ReadOnly));
        ExamDatabase rich;
        QVERIFY(rich.open(full, ExamOpenMode::ReadOnly));
        const QString questions = QStringLiteral("tblQuestions");
        // The plain fixture has 13 question columns, and the optional ones follow them in the
        // order they were given.
        QCOMPARE(plain.columnNames(questions).size(), 13);
        QCOMPARE(rich.columnNames(questions).mid(13), QStringList({"Notes", "Web", "Bitmap"}));
        for (const char *column : {"Notes", "Web", "Bitmap"}) {
            QVERIFY(!plain.hasColumn(questions, QLatin1String(column)));
            QVERIFY(rich.hasColumn(questions, QLatin1String(column)));
        }
        // hasColumn ignores case: "bitmap" finds Bitmap.
        QVERIFY(rich.hasColumn(questions, QStringLiteral("bitmap")));
        for (const char *column : {"SubjectName", "NewInfo"}) {
            QVERIFY(!plain.hasColumn(QStringLiteral("Info"), QLatin1String(column)));
            QVERIFY(rich.hasColumn(QStringLiteral("Info"), QLatin1String(column)));
        }
        QVERIFY(!plain.hasColumn(QStringLiteral("Info"), QStringLiteral("Author")));
        ExamSnapshot info = rich.openSnapshot(ExamSql::kInfo);
        // NewInfo is read through the scrambled conversion and SubjectName as plain text.
        QCOMPARE(DbScrambledText(info.value(QStringLiteral("NewInfo"))),
                 QStringLiteral("{ADPTPDCNT=3}"));
        QCOMPARE(DbText(info.value(QStringLiteral("SubjectName"))), QStringLiteral("Routing"));

        DbError error;
        // An unknown table gives an empty list and UnknownTable.
        QVERIFY(plain.columnNames(QStringLiteral("tblNothing"), &error).isEmpty());
        QCOMPARE(error.number, DbErrorNumber::UnknownTable);

        ExamDatabase db;
        QVERIFY(db.open(examPath, ExamOpenMode::Shared));
        QVERIFY(db.appendColumn(questions, QStringLiteral("Extra"), ExamColumnType::Integer));
        QCOMPARE(db.columnNames(questions).last(), QStringLiteral("Extra"));
        // appendColumn adds the column at the end, and the file's schema declares
        // ExamColumnType::Integer as INTEGER.
        QCOMPARE(queryColumn(examPath, QStringLiteral("SELECT type FROM pragma_table_info("
                                                      "'tblQuestions') WHERE name = 'Extra'")),
                 QStringList{"INTEGER"});
    }

    void notesColumnAdded() {
        ExamDatabase db;
        QVERIFY(db.open(examPath, ExamOpenMode::Shared));
        DbError error;
        // A cursor that read rows before the column was added...
        ExamTableCursor before = db.openTable(QStringLiteral("tblQuestions"));
        QVERIFY(before.setIndex(QStringLiteral("PrimaryKey")));
        // This cursor is positioned on row 3 before the Notes column exists.
        QVERIFY(before.seek(QStringLiteral("="), 3));
        QVERIFY2(EnsureNotesColumn(db, &error), qPrintable(error.text));
        QVERIFY(db.hasColumn(QStringLiteral("tblQuestions"), QStringLiteral("Notes")));
        // After the column is added, each of the six rows holds a single blank as its note.
        QCOMPARE(queryColumn(examPath, QStringLiteral("SELECT Notes FROM tblQuestions")),
                 QStringList(6, QStringLiteral(" ")));
        // A second run finds the column and changes nothing.
        QVERIFY(runSql(examPath, QStringLiteral("UPDATE tblQuestions SET Notes = 'kept' "
                                                "WHERE QID = 3"))
                    .isEmpty());
        // Once the column exists, the call changes nothing, so the note "kept" written from
        // outside survives.
        QVERIFY(EnsureNotesColumn(db));
        QCOMPARE(queryColumn(examPath, QStringLiteral("SELECT Notes FROM tblQuestions "
                                                      "WHERE QID = 3")),
                 QStringList{"kept"});
        // ...and one opened after it both read the new column on their next step.
        ExamTableCursor after = db.openTable(QStringLiteral("tblQuestions"));
        QVERIFY(after.setIndex(QStringLiteral("PrimaryKey")));
        // The cursor opened before the column and the one opened after both read Notes on their
        // next seek.
        for (ExamTableCursor *cursor : {&before, &after}) {
            QVERIFY(cursor->seek(QStringLiteral("="), 3));
            QCOMPARE(DbText(cursor->value(QStringLiteral("Notes"))), QStringLiteral("kept"));
        }
    }

    void notesColumnPresent() {
        ExamFixture exam = standardExam();
        exam.questionColumns = {QStringLiteral("Notes")};
        exam.questions[0].notes = QStringLiteral("my note");
        QVERIFY(makeExamDb(examPath, exam));
        // The hash is taken before opening; EnsureNotesColumn on a file that already has Notes
        // must leave its bytes unchanged.
        const QByteArray before = fileHash(examPath);
        ExamDatabase db;
        QVERIFY(db.open(examPath, ExamOpenMode::Shared));
        QVERIFY(EnsureNotesColumn(db));
        db.close();
        QCOMPARE(fileHash(examPath), before);
    }

    void notesColumnOnReadOnlyFile_data() {
        QTest::addColumn<bool>("permissions");
        QTest::newRow("read-only connection") << false;
        QTest::newRow("write-protected file") << true;
    }
    void notesColumnOnReadOnlyFile() {
        QFETCH(bool, permissions);
        // The superuser ignores permission bits, so the write-protected case would not fail as
        // this test expects.
        if (permissions && geteuid() == 0)
            QSKIP("the superuser writes to write-protected files");
        if (permissions)
            QVERIFY(QFile::setPermissions(examPath, QFile::ReadOwner | QFile::ReadUser));
        const QByteArray before = fileHash(examPath);
        ExamDatabase db;
        // Either a write-protected file opened Shared or a writable file opened ReadOnly; in both
        // cases EnsureNotesColumn fails with code 8, no column appears and the hash stays the
        // same.
        QVERIFY(db.open(examPath, permissions ? ExamOpenMode::Shared : ExamOpenMode::ReadOnly));
        DbError error;
        QVERIFY(!EnsureNotesColumn(db, &error));
        QCOMPARE(error.number, 8);
        QVERIFY(!db.hasColumn(QStringLiteral("tblQuestions"), QStringLiteral("Notes")));
        db.close();
        QCOMPARE(fileHash(examPath), before);
    }

    // A failure halfway (here: a trigger that refuses the fill) leaves no column behind.
    void notesColumnRollsBack() {
        QVERIFY(runSql(examPath, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON "
                                                "tblQuestions BEGIN SELECT RAISE(ABORT, "
                                                "'refused'); END"))
                    .isEmpty());
        ExamDatabase db;
        QVERIFY(db.open(examPath, ExamOpenMode::Shared));
        DbError error;
        // The trigger aborts filling the new column. The error text is the trigger's message, and
        // no column remains, so the add and the fill are undone together.
        QVERIFY(!EnsureNotesColumn(db, &error));
        QCOMPARE(error.text, QStringLiteral("refused"));
        QVERIFY(!db.hasColumn(QStringLiteral("tblQuestions"), QStringLiteral("Notes")));
        // The connection is usable afterwards (no transaction left open).
        QVERIFY(db.execute(QStringLiteral("DROP TRIGGER refuse"), &error));
        QVERIFY2(EnsureNotesColumn(db, &error), qPrintable(error.text));
    }

    void storedNoteText_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("stored");
        // Notes that are empty or only blanks are stored as one blank; any other text keeps its
        // blanks and line breaks as typed.
        QTest::newRow("empty") << ""
                               << " ";
        QTest::newRow("blanks") << "    "
                                << " ";
        QTest::newRow("text kept as typed") << "  see page 4 "
                                            << "  see page 4 ";
        QTest::newRow("line breaks") << "a\r\nb"
                                     << "a\r\nb";
    }
    void storedNoteText() {
        QFETCH(QString, note);
        QFETCH(QString, stored);
        QCOMPARE(StoredNoteText(note), stored);
    }

    void conversions_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("int16");
        QTest::addColumn<bool>("int16Ok");
        QTest::addColumn<int>("int32");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << QVariant(qlonglong(42)) << 42 << true << 42 << "42";
        // A null of any type converts to 0 with ok false, and to an empty but non-null string.
        QTest::newRow("null") << QVariant(QMetaType::fromType<qlonglong>()) << 0 << false << 0
                              << "";
        QTest::newRow("null text")
            << QVariant(QMetaType::fromType<QString>()) << 0 << false << 0 << "";
        QTest::newRow("numeric text")
            << QVariant(QStringLiteral(" 12 ")) << 12 << true << 12 << " 12 ";
        // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        QTest::newRow("half to even down") << QVariant(2.5) << 2 << true << 2 << "2.5";
        QTest::newRow("half to even up") << QVariant(3.5) << 4 << true << 4 << "3.5";
        // 40000 is outside the 16-bit range, so DbInt gives 0 with ok false while DbLong keeps
        // 40000.
        QTest::newRow("past 16 bits")
            << QVariant(qlonglong(40000)) << 0 << false << 40000 << "40000";
        QTest::newRow("16-bit edge")
            << QVariant(qlonglong(-32768)) << -32768 << true << -32768 << "-32768";
        QTest::newRow("word") << QVariant(QStringLiteral("abc")) << 0 << false << 0 << "abc";
    }
    void conversions() {
        QFETCH(QVariant, value);
        QFETCH(int, int16);
        QFETCH(bool, int16Ok);
        QFETCH(int, int32);
        QFETCH(QString, text);
        // ok starts as the opposite of the expected result, so the check proves DbInt writes it in
        // every row.
        bool ok = !int16Ok;
        QCOMPARE(int(DbInt(value, &ok)), int16);
        QCOMPARE(ok, int16Ok);
        QCOMPARE(DbLong(value), int32);
        QCOMPARE(DbText(value), text);
        // DbText never returns a null string, even for null input.
        QVERIFY(!DbText(value).isNull());
        // DbNullSafe turns a null into an empty QString and passes any other value through
        // unchanged.
        const QVariant safe = DbNullSafe(value);
        if (value.isNull())
            QCOMPARE(safe, QVariant(QString()));
        else
            QCOMPARE(safe, value);
        QVERIFY(!safe.isNull());
        // In every row, scrambling the text and reading it back returns the text unchanged.
        QCOMPARE(DbScrambledText(ScrambleText(text)), text);
    }
};

QTEST_GUILESS_MAIN(TstExamDatabase)
#include "tst_examdatabase.moc"
