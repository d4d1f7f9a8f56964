/*
 * Qt Test cases for writing session history back to an exam file and for reading question rows
 * from it. Every slot builds a fresh exam database from a fixture, opens it shared with a cursor
 * on tblQuestions, and closes both in cleanup. UpdateTimes raises TimesAsked for each QID in the
 * asked list and TimesRight for each QID in the right list, logging each change. On a missing QID
 * or a database error it stops, keeps the rows already written and shows a critical message.
 * ExamQuestionSource::seek copies one row into a QuestionRow and tells a row that is absent apart
 * from a database failure.
 */
#include "runner/ExamQuestionSource.h"
#include "runner/HistoryUpdate.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamDatabase.h"
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QTest>

namespace {

// Adds the QIDs in the order given, which UpdateTimes follows when writing.
HistoryList listOf(const QList<int> &qids) {
    HistoryList list;
    for (int qid : qids)
        list.add(qid);
    return list;
}

// Set as the application title so the message-box captions can be compared against it.
const QString kTitle = QStringLiteral("Tesmora Test");

} // namespace

class TstHistoryUpdate : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    std::unique_ptr<LogRecorder> sink;
    QString path;
    ExamDatabase db;
    ExamTableCursor questions;

    // "asked/right" of each QID 1..6, as stored now.
    QStringList counters() {
        return queryColumn(path, QStringLiteral("SELECT TimesAsked || '/' || TimesRight FROM "
                                                "tblQuestions ORDER BY QID"));
    }
    // Keeps only the UpdateTimes lines from the log, dropping anything else the harness logs.
    QStringList updateLines() const {
        QStringList lines;
        for (const QString &line : sink->texts()) {
            if (line.contains(QStringLiteral("Updating")) ||
                line.startsWith(QStringLiteral("Error in UpdateTimes")))
                lines << line;
        }
        return lines;
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        basGlobals::AppTitle = kTitle;
        sink = std::make_unique<LogRecorder>();
        path = h->path(QStringLiteral("exam.rec"));
        // Adds the optional Notes, Web and Bitmap columns; questions[1] is the row stored as QID
        // 2, which seek(2) reads below.
        ExamFixture exam = standardExam();
        exam.questionColumns = {QStringLiteral("Notes"), QStringLiteral("Web"),
                                QStringLiteral("Bitmap")};
        exam.questions[1].question = QStringLiteral("Which & why?");
        exam.questions[1].answers = {QStringLiteral("One"), QStringLiteral("Two")};
        exam.questions[1].correct = 2;
        exam.questions[1].explanation = QStringLiteral("Because.");
        exam.questions[1].notes = QStringLiteral("my note");
        exam.questions[1].web = QStringLiteral("{WebCount=0}");
        exam.questions[1].bitmap = QStringLiteral("SIMROUTER1");
        QString error;
        QVERIFY2(makeExamDb(path, exam, &error), qPrintable(error));
        DbError dbError;
        QVERIFY2(db.open(path, ExamOpenMode::Shared, &dbError), qPrintable(dbError.text));
        questions = db.openTable(QStringLiteral("tblQuestions"), &dbError);
        QVERIFY(questions.isOpen());
    }
    void cleanup() {
        // The cursor is closed before the database it was opened on.
        questions.close();
        db.close();
        sink.reset();
        h.reset();
    }

    // Fixture counters (asked/right): 1: 2/1, 2: 4/2, 3: 1/0, 4: 3/0, 5: 5/3, 6: 6/4.
    void raisesEachListedCounterByOneInListOrder() {
        // Asked 5, 1, 4 raises 5/3 to 6/3, 2/1 to 3/1 and 3/0 to 4/0, then right 1 takes 3/1 to
        // 3/2; the log follows that order, asked list first.
        QVERIFY(UpdateTimes(db, questions, listOf({5, 1, 4}), listOf({1})));
        QCOMPARE(counters(), (QStringList{"3/2", "4/2", "1/0", "4/0", "6/3", "6/4"}));
        QCOMPARE(updateLines(), (QStringList{"Times Asked - Updating QID#5 from 5 to 6",
                                             "Times Asked - Updating QID#1 from 2 to 3",
                                             "Times Asked - Updating QID#4 from 3 to 4",
                                             "Times Right - Updating QID#1 from 1 to 2"}));
        QVERIFY(h->messages->shown.isEmpty());
        // Written and committed: another connection sees it, and nothing stays open.
        QVERIFY(db.transaction());
        QVERIFY(db.rollback());
    }

    void emptyListsWriteNothing() {
        QVERIFY(UpdateTimes(db, questions, HistoryList(), HistoryList()));
        QCOMPARE(counters(), (QStringList{"2/1", "4/2", "1/0", "3/0", "5/3", "6/4"}));
    }

    void missingQidStopsWithItsMessage_data() {
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<QList<int>>("right");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("message");
        // QID 1 is raised to 3/1 and the update stops at 99, so QID 2 and the whole right list
        // stay unchanged.
        QTest::newRow("in the asked list: the right list is not processed")
            << QList<int>{1, 99, 2} << QList<int>{1}
            << QStringList{"3/1", "4/2", "1/0", "3/0", "5/3", "6/4"} << "Error updating record #99";
        // The asked list is done; in the right list QID 2 goes to 4/3, the update stops at 77, and
        // QID 5 stays 5/3.
        QTest::newRow("in the right list")
            << QList<int>{1} << QList<int>{2, 77, 5}
            << QStringList{"3/1", "4/3", "1/0", "3/0", "5/3", "6/4"} << "Error updating record #77";
    }
    void missingQidStopsWithItsMessage() {
        QFETCH(QList<int>, asked);
        QFETCH(QList<int>, right);
        QFETCH(QStringList, after);
        QFETCH(QString, message);
        // A failure returns false, keeps the writes made before it, and shows one critical message
        // captioned with the application title.
        QVERIFY(!UpdateTimes(db, questions, listOf(asked), listOf(right)));
        QCOMPARE(counters(), after);
        QCOMPARE(h->messages->texts(), QStringList{message});
        QCOMPARE(h->messages->shown.first().icon, platform::MsgIcon::Critical);
        QCOMPARE(h->messages->shown.first().caption, kTitle);
    }

    // A row the database refuses stops the update; the rows before it stay written.
    void databaseErrorKeepsTheRowsWrittenBeforeIt() {
        // The trigger aborts any update of QID 4; an empty string back from runSql means the
        // statement ran.
        QCOMPARE(runSql(path, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON tblQuestions "
                                             "WHEN NEW.QID = 4 BEGIN SELECT RAISE(ABORT, "
                                             "'row refused'); END;")),
                 QString());
        // QIDs 1 and 2 are raised, 4 is refused, and 5 and the right list are never reached.
        QVERIFY(!UpdateTimes(db, questions, listOf({1, 2, 4, 5}), listOf({1})));
        QCOMPARE(counters(), (QStringList{"3/1", "5/2", "1/0", "3/0", "5/3", "6/4"}));
        const QStringList lines = updateLines();
        // The log line joins the prefix, two spaces and the database's own error text.
        QVERIFY2(lines.last().startsWith(QStringLiteral("Error in UpdateTimes: ")) &&
                     lines.last().contains(QStringLiteral("  ")) &&
                     lines.last().contains(QStringLiteral("row refused")),
                 qPrintable(lines.last()));
        QCOMPARE(h->messages->texts(),
                 QStringList{"Not all of the history of this session could be saved in the exam "
                             "file.\r\n\r\nrow refused"});
        QCOMPARE(h->messages->shown.first().icon, platform::MsgIcon::Critical);
        // The transaction is over: a new one can start.
        QVERIFY(db.transaction());
        QVERIFY(db.rollback());
    }

    // seek returns the row as stored: Question, Answer, Web and Bitmap come back scrambled,
    // Explanation and Notes in plain text, and Answer[4] is empty because only two answers were
    // given.
    void sourceCopiesTheRowAsStored() {
        ExamQuestionSource source(questions);
        const std::optional<QuestionRow> row = source.seek(2);
        QVERIFY(row);
        QCOMPARE(row->QID, 2);
        QCOMPARE(row->Question, ScrambleText(QStringLiteral("Which & why?")));
        QCOMPARE(row->Answer[1], ScrambleText(QStringLiteral("Two")));
        QCOMPARE(row->Answer[4], QString());
        QCOMPARE(row->CorrectAnswer, 2);
        QCOMPARE(row->Explanation, QStringLiteral("Because."));
        QCOMPARE(row->QTypeID, 2);
        QCOMPARE(row->Priority, 2);
        QCOMPARE(row->TimesAsked, 4);
        QCOMPARE(row->TimesRight, 2);
        QVERIFY(row->HasNotes && row->HasWeb && row->HasBitmap);
        QCOMPARE(row->Notes, QStringLiteral("my note"));
        QCOMPARE(row->Web, ScrambleText(QStringLiteral("{WebCount=0}")));
        QCOMPARE(row->Bitmap, ScrambleText(QStringLiteral("SIMROUTER1")));
        QVERIFY(source.errorText().isEmpty());

        // An absent QID gives no row and leaves errorText empty.
        QVERIFY(!source.seek(99));
        QVERIFY(source.errorText().isEmpty()); // simply not there
    }

    void sourceWithoutOptionalColumns() {
        // The file is rebuilt from the plain fixture, without the optional columns, before it is
        // reopened.
        questions.close();
        db.close();
        QString error;
        QVERIFY2(makeExamDb(path, standardExam(), &error), qPrintable(error));
        QVERIFY(db.open(path, ExamOpenMode::Shared));
        questions = db.openTable(QStringLiteral("tblQuestions"));
        ExamQuestionSource source(questions);
        const std::optional<QuestionRow> row = source.seek(6);
        QVERIFY(row);
        // Without those columns every Has flag reads false.
        QVERIFY(!row->HasNotes && !row->HasWeb && !row->HasBitmap);
        QCOMPARE(row->QTypeID, 5);
    }

    // Closing the database under the source makes seek fail with error text, unlike the absent-QID
    // case.
    void sourceReportsADatabaseFailure() {
        ExamQuestionSource source(questions);
        db.close();
        QVERIFY(!source.seek(1));
        QVERIFY(!source.errorText().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstHistoryUpdate)
#include "tst_historyupdate.moc"
