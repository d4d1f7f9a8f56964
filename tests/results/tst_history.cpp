/*
 * Tests the history and result-graph helpers against an exam database that init builds afresh from
 * historyExam. Covered are percent arithmetic and the bars and tool tips of history mode (1) and
 * results mode (2). Reading a group's questions and summing their counters is checked too,
 * including failures and many-question sums. Results come from parsing hand-over strings, both
 * built by ResultTally and written by hand. Last, resetting every counter is checked, along with
 * its failure messages and rollback. runSql and queryColumn act on the database file directly
 * beside any open ExamDatabase connection, and an empty runSql result means the statement
 * succeeded.
 */
#include "results/HistoryGraphs.h"
#include "results/HistoryReset.h"
#include "results/QuestionStatistics.h"
#include "results/ResultTally.h"
#include "startup/basGlobals.h"
#include "storage/ExamDatabase.h"
#include "support/ExamFixture.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QTest>
#include <algorithm>

namespace {

// Groups of all three naming kinds. Question 1 is in groups 1 and 2, question 5 in none;
// group 5 has no questions; group 6 holds two questions whose counters pass 32767 together, and
// its name braces and a percent sign that travel through the detailed results whole.
ExamFixture historyExam() {
    ExamFixture exam;
    exam.groups = {{1, QStringLiteral("C - Routing")},
                   {2, QStringLiteral("E - Final & Review")},
                   {3, QStringLiteral("@Book@Chapter One")},
                   {4, QStringLiteral("Plain")},
                   {5, QStringLiteral("Empty")},
                   {6, QStringLiteral("Busy {TCP} 100%")}};
    // Question 3 has type 3 and is still counted in group 3. Questions 7 and 8 each have 20000
    // asks, so group 6 sums to 40000, beyond what 16 bits hold.
    exam.questions = {
        {.qid = 1, .groups = {1, 2}, .timesRight = 1, .timesAsked = 2},
        {.qid = 2, .groups = {1}, .timesRight = 1, .timesAsked = 1},
        {.qid = 3, .type = 3, .groups = {3}, .timesRight = 0, .timesAsked = 0},
        {.qid = 4, .groups = {3, 4}, .timesRight = 0, .timesAsked = 0},
        {.qid = 5, .groups = {}, .timesRight = 9, .timesAsked = 9},
        {.qid = 7, .groups = {6}, .timesRight = 15000, .timesAsked = 20000},
        {.qid = 8, .groups = {6}, .timesRight = 15000, .timesAsked = 20000},
    };
    return exam;
}

// Renders each question as "QID:asked/right" in QID order, compared before and after a reset.
const QString kCounters =
    QStringLiteral("SELECT QID || ':' || TimesAsked || '/' || TimesRight FROM tblQuestions "
                   "ORDER BY QID");

} // namespace

class TstHistory : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    QString path;

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        // Set here because the expected messages below separate their parts with this blank line.
        basGlobals::BlankLine = QStringLiteral("\r\n\r\n");
        path = h->path(QStringLiteral("exam.rec"));
        QString error;
        QVERIFY2(makeExamDb(path, historyExam(), &error), qPrintable(error));
    }
    void cleanup() { h.reset(); }

    // Truncated drops the fraction, while rounded rounds halves to even: 101/200 = 50.5 gives 50
    // and 103/200 = 51.5 gives 52. In doubles 0.29 × 100 comes out just under 29, so the 29 row
    // checks that the arithmetic keeps it whole.
    void percents_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("whole");
        QTest::addColumn<int>("truncated");
        QTest::addColumn<int>("rounded");
        QTest::newRow("two thirds") << 2 << 3 << 66 << 67;
        QTest::newRow("one third") << 1 << 3 << 33 << 33;
        QTest::newRow("50.5 rounds to even") << 101 << 200 << 50 << 50;
        QTest::newRow("51.5 rounds to even") << 103 << 200 << 51 << 52;
        QTest::newRow("exact where floating point is not") << 29 << 100 << 29 << 29;
        QTest::newRow("none") << 0 << 7 << 0 << 0;
        QTest::newRow("all") << 5 << 5 << 100 << 100;
    }
    void percents() {
        QFETCH(int, part);
        QFETCH(int, whole);
        QFETCH(int, truncated);
        QFETCH(int, rounded);
        QCOMPARE(TruncatedPercent(part, whole), truncated);
        QCOMPARE(RoundedPercent(part, whole), rounded);
    }

    // A row's bar and tool tip, in both modes.
    void barsAndToolTips_data() {
        // In mode 1 the second number is the times asked. In mode 2 it is the number wrong, so the
        // total is right + wrong, and -1 stands for a missing wrong count.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("noActivity");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("tip");
        QTest::newRow("history never asked")
            << 1 << 0 << 0 << true << 0 << ""
            << "Correct  Questions 0      Questions Asked  0       ---";
        // The bar truncates 2/3 to 66 while the tip rounds it to 67%.
        QTest::newRow("history two of three: bar truncates, tip rounds")
            << 1 << 2 << 3 << false << 66 << ""
            << "Correct  Questions 2      Questions Asked  3       67%";
        QTest::newRow("history full") << 1 << 4 << 4 << false << 100 << ""
                                      << "Correct  Questions 4      Questions Asked  4       100%";
        QTest::newRow("history asked but never right")
            << 1 << 0 << 6 << false << 0 << ""
            << "Correct  Questions 0      Questions Asked  6       0%";
        QTest::newRow("history past 16 bits")
            << 1 << 30000 << 40000 << false << 75 << ""
            << "Correct  Questions 30000      Questions Asked  40000       75%";
        QTest::newRow("results without questions")
            << 2 << 0 << 0 << true << 0 << ""
            << "Correct Questions  0      Total Questions  0     ---";
        QTest::newRow("results one of three")
            << 2 << 1 << 2 << false << 33 << ""
            << "Correct Questions  1      Total Questions  3     33%";
        QTest::newRow("results 50.5 rounds to even")
            << 2 << 101 << 99 << false << 50 << ""
            << "Correct Questions  101      Total Questions  200     50%";
        QTest::newRow("results all wrong") << 2 << 0 << 4 << false << 0 << ""
                                           << "Correct Questions  0      Total Questions  4     0%";
        // 3 right with -1 wrong gives a total of 2: the bar reports an error with 0, while the tip
        // still shows 3 of 2 as 150%.
        QTest::newRow("results without GW: more than the bar holds")
            << 2 << 3 << -1 << false << 0 << "Invalid property value"
            << "Correct Questions  3      Total Questions  2     150%";
        // 1 right with -1 wrong gives a total of 0, so the bar reports division by zero and the
        // tip shows "---".
        QTest::newRow("results summing to nothing")
            << 2 << 1 << -1 << false << 0 << "Division by zero"
            << "Correct Questions  1      Total Questions  0     ---";
    }
    void barsAndToolTips() {
        QFETCH(int, mode);
        QFETCH(int, right);
        QFETCH(int, second);
        QFETCH(bool, noActivity);
        QFETCH(int, percent);
        QFETCH(QString, error);
        QFETCH(QString, tip);
        // The mode chooses between HistoryBar and ResultBar. GraphToolTip takes the mode itself.
        const GraphBar bar = mode == 1 ? HistoryBar(right, second) : ResultBar(right, second);
        QCOMPARE(bar, (GraphBar{noActivity, percent, error}));
        QCOMPARE(GraphToolTip(mode, right, second), tip);
    }

    void toolTipOfUnknownMode() {
        LogRecorder log;
        // An unknown mode returns an error text instead of a tip and logs exactly one line, which
        // LogRecorder captures while it lives.
        QCOMPARE(GraphToolTip(0, 1, 2), QStringLiteral("Invalid Test Type in UpdateDetails 0"));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Serious Error in UpdateDetails")});
    }

    // Per subcategory: its questions (statement 9) and the sums of their history counters.
    void historyFigures_data() {
        // ReadGroupQuestions writes the question count at index 0, followed by the QIDs.
        // SumHistoryCounters takes that same layout. A group that does not exist reads as count 0
        // with no error.
        QTest::addColumn<int>("groupId");
        QTest::addColumn<QList<qint32>>("questions");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("asked");
        QTest::newRow("classroom, a question shared with the exam group")
            << 1 << QList<qint32>{1, 2} << 2 << 3;
        QTest::newRow("final exam with an ampersand") << 2 << QList<qint32>{1} << 1 << 2;
        QTest::newRow("named group, web simulation counted too")
            << 3 << QList<qint32>{3, 4} << 0 << 0;
        QTest::newRow("plain") << 4 << QList<qint32>{4} << 0 << 0;
        QTest::newRow("no questions") << 5 << QList<qint32>{} << 0 << 0;
        QTest::newRow("sums past 16 bits") << 6 << QList<qint32>{7, 8} << 30000 << 40000;
        QTest::newRow("no such group") << 99 << QList<qint32>{} << 0 << 0;
    }
    void historyFigures() {
        QFETCH(int, groupId);
        QFETCH(QList<qint32>, questions);
        QFETCH(int, right);
        QFETCH(int, asked);
        ExamDatabase db;
        QVERIFY(db.open(path, ExamOpenMode::ReadOnly));
        // Starts with junk to show the list is replaced, not appended to.
        QList<qint32> list{-5, 123};
        DbError error;
        QVERIFY(ReadGroupQuestions(db, groupId, &list, &error));
        QVERIFY(!error.isSet());
        QCOMPARE(list.value(0), questions.size());
        QList<qint32> qids = list.mid(1);
        // Sorted before comparing, so the read order does not matter.
        std::sort(qids.begin(), qids.end());
        QCOMPARE(qids, questions);
        // Starting at -1 shows that both sums get written.
        HistoryFigures figures{-1, -1};
        QVERIFY(SumHistoryCounters(db, list, &figures, &error));
        QCOMPARE(figures, (HistoryFigures{right, asked}));
    }

    void historyReadFailures() {
        ExamDatabase db;
        QVERIFY(db.open(path, ExamOpenMode::Shared));
        // A question that is not there fails the sum rather than counting nothing.
        DbError error;
        HistoryFigures figures{7, 7};
        // Count 2 followed by QIDs 1 and 42. QID 42 does not exist, so the sum fails with
        // NoCurrentRow and leaves the figures at 7, 7 untouched.
        QVERIFY(!SumHistoryCounters(db, {2, 1, 42}, &figures, &error));
        QCOMPARE(error.number, DbErrorNumber::NoCurrentRow);
        QCOMPARE(figures, (HistoryFigures{7, 7}));

        // Renaming the question-to-group table under the open connection makes the next group read
        // fail and leaves the list as it was.
        QCOMPARE(runSql(path, QStringLiteral("ALTER TABLE tblMM_QuestionID2GroupID RENAME TO x")),
                 QString());
        QList<qint32> list{1, 2};
        error = {};
        QVERIFY(!ReadGroupQuestions(db, 1, &list, &error));
        QVERIFY(error.isSet());
        QCOMPARE(list, (QList<qint32>{1, 2}));
        // The first message joins the error number, the reinstall hint and the error text with the
        // blank line set in init. The second message follows it.
        QCOMPARE(HistoryReadFailureMessages(error),
                 (QStringList{QStringLiteral("Error retrieving historical data. (") +
                                  QString::number(error.number) +
                                  QStringLiteral(") You may need to reinstall this question "
                                                 "database.\r\n\r\nAdditional Info: ") +
                                  error.text,
                              QStringLiteral("Error retrieving detailed exam information.")}));
        QVERIFY(error.text.contains(QStringLiteral("tblMM_QuestionID2GroupID")));
    }

    // Subcategories of many questions are summed in several reads; a question missing from a
    // later read still fails the sum, naming it.
    void historySumsOfManyQuestions() {
        // Adds QIDs 1001 to 2200, 1200 questions, each asked 3 times and right only when the QID
        // is odd. That gives 600 right and 3600 asked.
        QCOMPARE(runSql(path, QStringLiteral(
                                  "WITH RECURSIVE n(i) AS (SELECT 1001 UNION ALL SELECT i + 1 FROM "
                                  "n WHERE i < 2200) INSERT INTO tblQuestions (QID, TimesAsked, "
                                  "TimesRight) SELECT i, 3, i % 2 FROM n")),
                 QString());
        ExamDatabase db;
        QVERIFY(db.open(path, ExamOpenMode::ReadOnly));
        // The count 1200 comes first, then the QIDs in descending order.
        QList<qint32> list{1200};
        for (qint32 qid = 2200; qid >= 1001; --qid)
            list << qid;
        HistoryFigures figures;
        DbError error;
        QVERIFY2(SumHistoryCounters(db, list, &figures, &error), qPrintable(error.text));
        QCOMPARE(figures, (HistoryFigures{600, 3600}));

        // Index 900 holds a QID, since index 0 is the count. 4321 is not in the table, and the
        // error text names it.
        list[900] = 4321;
        QVERIFY(!SumHistoryCounters(db, list, &figures, &error));
        QCOMPARE(error.number, DbErrorNumber::NoCurrentRow);
        QCOMPARE(error.text, QStringLiteral("No current record for QID 4321"));
    }

    // The exam-results mode reads the detailed results the results window builds.
    void resultRowsFromTheTally() {
        ExamDatabase db;
        QVERIFY(db.open(path, ExamOpenMode::Shared));
        ExamTableCursor groups = db.openTable(QStringLiteral("tblGroups"));
        ResultTally tally;
        // The hand-over string pairs each QID with GR=Y for right and N for wrong. Q1 is right
        // (groups 1, 2), Q2 wrong (group 1), Q4 wrong (groups 3, 4), Q7 right (group 6).
        const QString handOver = QStringLiteral("{TYPE=4}{QID1=1}{GR1=Y}{QID2=2}{GR2=N}"
                                                "{QID3=4}{GR3=N}{QID4=7}{GR4=Y}");
        QVERIFY(tally.Run(groups, db, handOver));
        const QString detail = tally.BuildSimTestResults();
        QVERIFY(IsExamResultsHandOver(detail));
        // The tally drops the "C - ", "E - " and "@Book@" prefixes. Routing gets Q1 right and Q2
        // wrong, and both Chapter One and Plain get Q4 wrong. The empty group keeps a 0/0 row, and
        // the braces and percent sign in group 6's name survive the braced format.
        const QList<ResultGraphRow> expected{
            {QStringLiteral("Routing"), 1, 1},     {QStringLiteral("Final & Review"), 1, 0},
            {QStringLiteral("Chapter One"), 0, 1}, {QStringLiteral("Plain"), 0, 1},
            {QStringLiteral("Empty"), 0, 0},       {QStringLiteral("Busy {TCP} 100%"), 1, 0}};
        QCOMPARE(ResultGraphRows(detail), expected);
        // Routing's 1 right and 1 wrong make a total of 2, which is 50%.
        QCOMPARE(GraphToolTip(2, expected.at(0).right, expected.at(0).wrong),
                 QStringLiteral("Correct Questions  1      Total Questions  2     50%"));
    }

    void resultRowsOfAHandOver_data() {
        QTest::addColumn<QString>("handOver");
        QTest::addColumn<bool>("examResults");
        QTest::addColumn<QList<ResultGraphRow>>("rows");
        QTest::newRow("no rows") << "{CatCount=0}{SimTestResults=Y}" << true
                                 << QList<ResultGraphRow>{};
        // Without a numeric CatCount no rows are read, even when row keys follow.
        QTest::newRow("count missing")
            << "{SimTestResults=Y}{GC1=A}{GR1=1}{GW1=1}" << true << QList<ResultGraphRow>{};
        QTest::newRow("count not numeric")
            << "{CatCount=two}{SimTestResults=Y}{GC1=A}" << true << QList<ResultGraphRow>{};
        // The parser drops "C - " and "E - " but keeps "@Book@", unlike the tally above. A missing
        // GR or GW reads as -1.
        QTest::newRow("prefixes dropped, counts missing as -1")
            << "{CatCount=3}{SimTestResults=Y}{GC1=C - Lab & Work}{GR1=2}{GW1=5}"
               "{GC2=E - Final}{GR2=4}{GC3=@Book@Kept}{GW3=1}"
            << true
            << QList<ResultGraphRow>{{"Lab & Work", 2, 5}, {"Final", 4, -1}, {"@Book@Kept", -1, 1}};
        QTest::newRow("keys without regard to case")
            << "{catcount=1}{SIMTESTRESULTS=Y}{gc1=A}" << true
            << QList<ResultGraphRow>{{"A", -1, -1}};
        // The flag must be exactly "Y" to count as exam results. The CatCount row is still read,
        // with an empty name and -1 counts.
        QTest::newRow("history: the flag is not exactly Y")
            << "{CatCount=1}{SimTestResults=y}" << false << QList<ResultGraphRow>{{"", -1, -1}};
        QTest::newRow("history: empty") << "" << false << QList<ResultGraphRow>{};
    }
    void resultRowsOfAHandOver() {
        QFETCH(QString, handOver);
        QFETCH(bool, examResults);
        QFETCH(QList<ResultGraphRow>, rows);
        QCOMPARE(IsExamResultsHandOver(handOver), examResults);
        QCOMPARE(ResultGraphRows(handOver), rows);
    }

    void resetClearsEveryCounter() {
        // The current exam's shared connection, with a cursor that has read a row, stays open.
        ExamDatabase current;
        // This shared connection and its cursor on QID 7 stay open through the reset, to show the
        // reset works beside them and the cursor sees the new values.
        QVERIFY(current.open(path, ExamOpenMode::Shared));
        ExamTableCursor questions = current.openTable(QStringLiteral("tblQuestions"));
        QVERIFY(questions.setIndex(QStringLiteral("PrimaryKey")));
        QVERIFY(questions.seek(QStringLiteral("="), 7));
        QCOMPARE(questions.value(QStringLiteral("TimesAsked")).toInt(), 20000);

        DbError error;
        QVERIFY(ResetHistoryCounters(path, &error));
        QVERIFY(!error.isSet());
        QCOMPARE(queryColumn(path, kCounters),
                 (QStringList{"1:0/0", "2:0/0", "3:0/0", "4:0/0", "5:0/0", "7:0/0", "8:0/0"}));
        // Seeking again reads the reset value.
        QVERIFY(questions.seek(QStringLiteral("="), 7));
        QCOMPARE(questions.value(QStringLiteral("TimesAsked")).toInt(), 0);
        // The exclusive connection is gone: the current exam can write again.
        QVERIFY(questions.edit());
        QVERIFY(questions.setValue(QStringLiteral("TimesAsked"), 1));
        QVERIFY(questions.update());
    }

    void resetFailsWithoutChangingAnything() {
        // Snapshot compared after each failure.
        const QStringList before = queryColumn(path, kCounters);
        {
            // Another program holds the file.
            ExamDatabase other;
            // While this exclusive connection lives, the reset gets Locked. The block's end closes
            // it before the counters are compared.
            QVERIFY(other.open(path, ExamOpenMode::Exclusive));
            DbError error;
            QVERIFY(!ResetHistoryCounters(path, &error));
            QCOMPARE(error.number, DbErrorNumber::Locked);
            QCOMPARE(ClearHistoryFailed(error),
                     QStringLiteral("The question history could not be cleared. Every counter "
                                    "keeps its value.\r\n\r\nThe exam file is in use by another "
                                    "program. Close it and try again."));
        }
        QCOMPARE(queryColumn(path, kCounters), before);

        // The update stops halfway: the rows it had already changed are changed back.
        QCOMPARE(runSql(path, QStringLiteral("CREATE TRIGGER stop BEFORE UPDATE ON tblQuestions "
                                             "WHEN OLD.QID = 7 BEGIN SELECT RAISE(ABORT, "
                                             "'stopped halfway'); END")),
                 QString());
        DbError error;
        QVERIFY(!ResetHistoryCounters(path, &error));
        QVERIFY(error.text.contains(QStringLiteral("stopped halfway")));
        // Errors other than a lock are reported with their number and text.
        QCOMPARE(ClearHistoryFailed(error),
                 QStringLiteral("The question history could not be cleared. Every counter keeps "
                                "its value.\r\n\r\nError ") +
                     QString::number(error.number) + QStringLiteral(": ") + error.text);
        QCOMPARE(queryColumn(path, kCounters), before);

        // A missing file is not made.
        QVERIFY(!ResetHistoryCounters(h->path(QStringLiteral("gone.rec")), &error));
        QCOMPARE(error.number, DbErrorNumber::FileNotFound);
        QVERIFY(!QFile::exists(h->path(QStringLiteral("gone.rec"))));
    }

    void resetTexts() {
        QCOMPARE(ClearHistoryQuestion(QStringLiteral("Nets & Labs")),
                 QStringLiteral("Are you sure you want to clear the question history for Nets & "
                                "Labs?"));
        QCOMPARE(ClearHistoryDone(QStringLiteral("Tesmora Test")),
                 QStringLiteral("Tesmora Test has reset all question counters that track:"
                                "\r\n\r\n  1) Number of times asked \r\n  2) Number of times "
                                "correct"));
    }

    void questionQuotient_data() {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("text");
        // Truncates like TruncatedPercent, and shows "---" when asked is zero or negative.
        QTest::newRow("never asked") << 0 << 0 << "---";
        QTest::newRow("two of three truncates") << 2 << 3 << "66";
        QTest::newRow("all") << 3 << 3 << "100";
        QTest::newRow("never right") << 0 << 5 << "0";
        QTest::newRow("exact") << 29 << 100 << "29";
        QTest::newRow("negative asked") << 1 << -1 << "---";
    }
    void questionQuotient() {
        QFETCH(int, right);
        QFETCH(int, asked);
        QFETCH(QString, text);
        QCOMPARE(QuestionQuotientText(right, asked), text);
    }
};

QTEST_GUILESS_MAIN(TstHistory)
#include "tst_history.moc"
