/*
 * Checks the SQL statement builders of ExamSql against a real exam file. Before each test, init
 * builds the standard fixture exam in a new harness folder, and cleanup drops the harness
 * afterwards. Data-driven tests compare the built texts character for character, probe which
 * spliced values each builder accepts, and check the dialect conversion. Further tests run the
 * statements read-only through ExamDatabase, turning each row into a colon-joined string with
 * rows(). The last three tests change the file: they rebuild the link table without its key,
 * overwrite notes through an updatable cursor, and reset the counters with execute.
 */
#include "storage/ExamDatabase.h"
#include "storage/ExamSql.h"
#include "storage/ExamValues.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"

#include <QTest>

// The statements of the exam database: their exact texts, the checks on spliced values, the
// dialect step and what each statement gives on a known exam.
class TstExamSql : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // Path of the exam file that init writes; every test reopens it, and each test gets a new one
    // because init makes a new harness.
    QString examPath;

    // Every row's columns joined with ":", rows in result order (sorted when asked).
    static QStringList rows(ExamDatabase &db, const QString &sql, const QStringList &columns,
                            bool sorted) {
        DbError error;
        ExamSnapshot s = db.openSnapshot(sql, &error);
        // A failed open yields a single "<error n> text" entry, so a QCOMPARE against the expected
        // rows fails and shows the database's reason instead of an empty list.
        if (!s.isOpen())
            return {QStringLiteral("<error %1> %2").arg(error.number).arg(error.text)};
        QStringList out;
        for (; !s.eof(); s.moveNext()) {
            QStringList values;
            for (const QString &column : columns)
                values << DbText(s.value(column));
            out << values.join(QLatin1Char(':'));
        }
        // Statements without ORDER BY have no fixed row order, so their rows are compared sorted;
        // statements with ORDER BY keep the order SQLite gives.
        if (sorted)
            out.sort();
        return out;
    }

private slots:
    // A failed QVERIFY2 here fails the test function before its body runs, with the fixture's
    // error text as the message.
    void init() {
        h = std::make_unique<TestHarness>();
        examPath = h->path(QStringLiteral("exam.rec"));
        QString error;
        QVERIFY2(makeExamDb(examPath, standardExam(), &error), qPrintable(error));
    }
    // Dropping the harness after each test lets the next init start from a fresh folder and exam
    // file.
    void cleanup() { h.reset(); }

    // Adjacent string literals join into one text, so each split piece lines up with the builder's
    // fixed parts and spliced value. Every question-selecting statement except 6, 9 and 10 carries
    // the constant 3 in a QTypeID <> test.
    void statementTexts_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        // The expected texts are the fixed pieces joined, values spliced where they stand.
        QTest::newRow("1 info") << ExamSql::kInfo << "select * from Info";
        // Builders 2 and 3 take a bare comma list such as "1, 2" and add the parentheses
        // themselves. Builder 5 takes the list with its parentheses, "(1,2)".
        QTest::newRow("2 study") << ExamSql::StudyQuestions(QStringLiteral("1, 2"))
                                 << QStringLiteral(
                                        "SELECT DISTINCT tblMM_QuestionID2GroupID.QID, "
                                        "tblQuestions.TimesRight FROM tblQuestions "
                                        "INNER JOIN tblMM_QuestionID2GroupID ON tblQuestions.QID "
                                        "= tblMM_QuestionID2GroupID.QID "
                                        "WHERE (tblMM_QuestionID2GroupID.GroupID in "
                                        "("
                                        "1, 2"
                                        ")"
                                        ") AND (QTypeID <> "
                                        "3"
                                        ") ORDER BY tblQuestions.TimesRight;");
        // Unlike row 2, there is no blank after "TimesRight,", and the exact comparison holds the
        // builder to that.
        QTest::newRow("3 exam in groups")
            << ExamSql::ExamQuestionsInGroups(QStringLiteral("4,7"))
            << QStringLiteral("SELECT DISTINCT tblMM_QuestionID2GroupID.QID, "
                              "tblQuestions.TimesRight,"
                              "tblMM_QuestionID2GroupID.GroupID FROM tblQuestions "
                              "INNER JOIN tblMM_QuestionID2GroupID ON tblQuestions.QID = "
                              "tblMM_QuestionID2GroupID.QID "
                              "WHERE (tblMM_QuestionID2GroupID.GroupID in ("
                              "4,7"
                              ")) AND (QTypeID <> "
                              "3"
                              ");");
        QTest::newRow("4 exam all") << ExamSql::ExamQuestionsAll()
                                    << QStringLiteral("SELECT DISTINCT tblQuestions.QID,"
                                                      "tblQuestions.Priority FROM tblQuestions "
                                                      "WHERE (QTypeID <> "
                                                      "3"
                                                      ")");
        QTest::newRow("5 skills") << ExamSql::SkillsQuestions(QStringLiteral("(1,2)"))
                                  << QStringLiteral(
                                         "SELECT DISTINCT tblQuestions.QID,tblQuestions.Priority "
                                         "FROM tblQuestions "
                                         "WHERE (tblQuestions.Priority in "
                                         "(1,2)"
                                         ") AND (QTypeID <> "
                                         "3"
                                         ");");
        QTest::newRow("6 section")
            << ExamSql::SectionQuestions(QStringLiteral("12"))
            << QStringLiteral("SELECT DISTINCT tblMM_QuestionID2GroupID.QID FROM "
                              "tblQuestions "
                              "INNER JOIN tblMM_QuestionID2GroupID ON "
                              "tblQuestions.QID = tblMM_QuestionID2GroupID.QID "
                              "WHERE tblMM_QuestionID2GroupID.GroupID = "
                              "12");
        QTest::newRow("7 adaptive group")
            << ExamSql::AdaptiveGroupQuestions(QStringLiteral("5"))
            << QStringLiteral("SELECT DISTINCT tblMM_QuestionID2GroupID.QID, "
                              "tblQuestions.TimesRight, tblQuestions.Priority, "
                              "tblQuestions.QTypeID "
                              "FROM tblQuestions INNER JOIN tblMM_QuestionID2GroupID ON "
                              "tblQuestions.QID = tblMM_QuestionID2GroupID.QID "
                              "WHERE (tblMM_QuestionID2GroupID.GroupID = "
                              "5"
                              ") "
                              "AND (tblQuestions.QTypeID <> "
                              "3"
                              ") "
                              "ORDER BY tblQuestions.TimesRight;");
        QTest::newRow("8 adaptive all") << ExamSql::AdaptiveAllQuestions()
                                        << QStringLiteral("SELECT QID from tblQuestions WHERE "
                                                          "QTypeID <> "
                                                          "3");
        QTest::newRow("9 history group")
            << ExamSql::HistoryGroupQuestions(QStringLiteral("8"))
            << QStringLiteral("SELECT DISTINCTROW tblQuestions.QID FROM tblQuestions INNER JOIN "
                              "tblMM_QuestionID2GroupID "
                              "ON tblQuestions.QID = tblMM_QuestionID2GroupID.QID Where "
                              "((tblMM_QuestionID2GroupID.GroupID "
                              "= "
                              "8"
                              "))");
        QTest::newRow("10 results group")
            << ExamSql::ResultsGroupLinks(QStringLiteral("9"))
            << QStringLiteral("SELECT * FROM tblMM_QuestionID2GroupID Where GroupID = "
                              "9"
                              " ORDER BY QID");
        QTest::newRow("11 notes export") << ExamSql::kNotesExport << "SELECT * FROM tblQuestions";
        QTest::newRow("12 notes deletion")
            << ExamSql::kNotesDeletion << "SELECT * FROM tblQuestions";
        QTest::newRow("13 clear history")
            << ExamSql::kClearHistory
            << QStringLiteral("UPDATE DISTINCTROW tblQuestions SET tblQuestions.TimesRight = 0, "
                              "tblQuestions.TimesAsked = 0");
    }
    // The comparison is exact, so a change of spacing alone in a builder fails here, even when the
    // SQL would mean the same.
    void statementTexts() {
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        QCOMPARE(statement, expected);
    }

    // Accepted values are whole integers, optionally signed, with blanks around them. Anything
    // else is refused: empty or blank input, a second token, a comment, a stray parenthesis, an
    // empty list item, a fraction, or digits from another script.
    void spliceChecks_data() {
        QTest::addColumn<int>("kind"); // 0 ids, 1 id, 2 list
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("ids one") << 0 << "3" << true;
        QTest::newRow("ids several") << 0 << "3,7,12" << true;
        QTest::newRow("ids blanks") << 0 << " 3 , 7\t" << true;
        QTest::newRow("ids negative") << 0 << "-1,2" << true;
        QTest::newRow("ids empty") << 0 << "" << false;
        QTest::newRow("ids blank") << 0 << "   " << false;
        QTest::newRow("ids later switch") << 0 << "3 /STUDY" << false;
        QTest::newRow("ids statement") << 0 << "1;DROP TABLE x" << false;
        QTest::newRow("ids closes the list") << 0 << "1) OR (1=1" << false;
        QTest::newRow("ids empty item") << 0 << "1,,2" << false;
        QTest::newRow("ids trailing comma") << 0 << "1," << false;
        QTest::newRow("ids two numbers") << 0 << "1 2" << false;
        QTest::newRow("ids fraction") << 0 << "1.5" << false;
        QTest::newRow("ids other digits") << 0 << QString::fromUtf8("\u0661") << false;
        QTest::newRow("ids comment") << 0 << "1 --" << false;
        QTest::newRow("ids parenthesised") << 0 << "(1,2)" << false;
        // A single id allows surrounding blanks but neither a list nor any other words.
        QTest::newRow("id") << 1 << "12" << true;
        QTest::newRow("id blanks") << 1 << " 7 " << true;
        QTest::newRow("id list") << 1 << "1,2" << false;
        QTest::newRow("id empty") << 1 << "" << false;
        QTest::newRow("id word") << 1 << "x" << false;
        QTest::newRow("id or") << 1 << "1 OR 1=1" << false;
        // List values need their own outer parentheses and at least one id. Nothing may follow the
        // closing parenthesis.
        QTest::newRow("list") << 2 << "(1,2)" << true;
        QTest::newRow("list blanks") << 2 << " ( 1 , 2 ) " << true;
        QTest::newRow("list one") << 2 << "(3)" << true;
        QTest::newRow("list bare") << 2 << "1,2" << false;
        QTest::newRow("list empty") << 2 << "()" << false;
        QTest::newRow("list unclosed") << 2 << "(1,2" << false;
        QTest::newRow("list statement") << 2 << "(1);DROP TABLE x" << false;
        QTest::newRow("list or") << 2 << "(1) OR 1=1" << false;
    }
    // Each value goes through every builder of its kind. Accepted values must leave the error
    // empty, appear verbatim in the statement (so " 3 , 7\t" is spliced unchanged), and open as a
    // snapshot on the exam. Refused values must give an empty statement and an error message.
    void spliceChecks() {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        using Builder = QString (*)(const QString &, QString *);
        const QList<Builder> builders =
            kind == 0 ? QList<Builder>{&ExamSql::StudyQuestions, &ExamSql::ExamQuestionsInGroups}
            : kind == 1
                ? QList<Builder>{&ExamSql::SectionQuestions, &ExamSql::AdaptiveGroupQuestions,
                                 &ExamSql::HistoryGroupQuestions, &ExamSql::ResultsGroupLinks}
                : QList<Builder>{&ExamSql::SkillsQuestions};
        for (Builder build : builders) {
            QString error;
            const QString sql = build(value, &error);
            if (accepted) {
                QVERIFY2(error.isEmpty(), qPrintable(error));
                QVERIFY(sql.contains(value));
                // An accepted value makes a statement SQLite runs.
                ExamDatabase db;
                // Each builder's statement is tried on its own read-only connection to the exam
                // made by init.
                QVERIFY(db.open(examPath, ExamOpenMode::ReadOnly));
                DbError dbError;
                QVERIFY2(db.openSnapshot(sql, &dbError).isOpen(), qPrintable(dbError.text));
            } else {
                QVERIFY(sql.isEmpty());
                QVERIFY(!error.isEmpty());
                // The error must quote the refused value. Empty or blank values are exempt, since
                // there is nothing readable to quote.
                if (!value.trimmed().isEmpty())
                    QVERIFY2(error.contains(value), qPrintable(error));
            }
        }
    }

    // ToSqliteDialect turns the whole word DISTINCTROW, in any case, into DISTINCT, so
    // "distinctrow" becomes "DISTINCT". It leaves longer words such as DISTINCTROWS and text
    // inside quotes untouched. In UPDATE statements it also drops DISTINCTROW and the
    // "tblQuestions." prefix outside quotes. A SELECT keeps its prefixes, as the row for statement
    // 9 shows.
    void dialect_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("statement 9")
            << ExamSql::HistoryGroupQuestions(QStringLiteral("1"))
            << "SELECT DISTINCT tblQuestions.QID FROM tblQuestions INNER JOIN "
               "tblMM_QuestionID2GroupID ON tblQuestions.QID = tblMM_QuestionID2GroupID.QID "
               "Where ((tblMM_QuestionID2GroupID.GroupID = 1))";
        QTest::newRow("statement 13")
            << ExamSql::kClearHistory << "UPDATE tblQuestions SET TimesRight = 0, TimesAsked = 0";
        QTest::newRow("lower case") << "select distinctrow QID from t"
                                    << "select DISTINCT QID from t";
        // A statement with neither word comes back identical.
        QTest::newRow("untouched") << ExamSql::StudyQuestions(QStringLiteral("1"))
                                   << ExamSql::StudyQuestions(QStringLiteral("1"));
        QTest::newRow("longer word") << "SELECT DISTINCTROWS FROM t"
                                     << "SELECT DISTINCTROWS FROM t";
        QTest::newRow("quoted text") << "SELECT 'SELECT DISTINCTROW x' FROM t"
                                     << "SELECT 'SELECT DISTINCTROW x' FROM t";
        QTest::newRow("update keeps quoted")
            << "UPDATE DISTINCTROW tblQuestions SET tblQuestions.Notes = 'tblQuestions.x'"
            << "UPDATE tblQuestions SET Notes = 'tblQuestions.x'";
        QTest::newRow("qualified update") << "UPDATE tblQuestions SET tblQuestions.Priority = 1"
                                          << "UPDATE tblQuestions SET Priority = 1";
    }
    // ToSqliteDialect is a pure string step, so this test needs no database.
    void dialect() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(ExamSql::ToSqliteDialect(sql), expected);
    }

    // Expected rows follow from the fixture described below. Question 3 has QTypeID 3, so every
    // statement that excludes that type drops it, while statements 6, 9, 10 and 11 keep it.
    void statementResults_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QStringList>("expected");
        const QStringList qid = {QStringLiteral("QID")};
        // Fixture: group 1 = questions 1, 2, 3 (web simulation), 5; group 2 = 2, 4, 5;
        // group 3 = 6. TimesRight: 4 -> 0, 1 -> 1, 2 -> 2, 5 -> 3, 6 -> 4, 3 -> 0.
        QTest::newRow("1 info") << ExamSql::kInfo
                                << QStringList{"Name", "PassingScore", "HEIOU", "EMITTSEST"}
                                << false << QStringList{"Fixture Exam:700:40:60"};
        // Groups 1 and 2 together hold questions 1, 2, 3, 4 and 5. Question 3 is excluded by its
        // type. DISTINCT on (QID, TimesRight) keeps 2 and 5 once although they are in both groups,
        // and ordering by TimesRight gives 4:0, 1:1, 2:2, 5:3.
        QTest::newRow("2 study, two groups, each question once")
            << ExamSql::StudyQuestions(QStringLiteral("1,2")) << QStringList{"QID", "TimesRight"}
            << false << QStringList{"4:0", "1:1", "2:2", "5:3"};
        // The blanks around the id are accepted. Group 1 without question 3 is 1, 2 and 5, already
        // in TimesRight order 1, 2, 3.
        QTest::newRow("2 study, one group") << ExamSql::StudyQuestions(QStringLiteral(" 1 ")) << qid
                                            << false << QStringList{"1", "2", "5"};
        // GroupID is in the selected columns, so DISTINCT keeps questions 2 and 5 once per group,
        // which makes six rows. There is no ORDER BY, hence the sorting.
        QTest::newRow("3 exam in groups")
            << ExamSql::ExamQuestionsInGroups(QStringLiteral("1, 2"))
            << QStringList{"QID", "TimesRight", "GroupID"} << true
            << QStringList{"1:1:1", "2:2:1", "2:2:2", "4:0:2", "5:3:1", "5:3:2"};
        QTest::newRow("4 exam all") << ExamSql::ExamQuestionsAll() << QStringList{"QID", "Priority"}
                                    << true << QStringList{"1:1", "2:2", "4:3", "5:2", "6:3"};
        // The priorities are 1:1, 2:2, 4:3, 5:2 and 6:3, so the list (2,3) matches 2, 4, 5 and 6,
        // and (1) matches only question 1.
        QTest::newRow("5 skills") << ExamSql::SkillsQuestions(QStringLiteral("(2,3)")) << qid
                                  << true << QStringList{"2", "4", "5", "6"};
        QTest::newRow("5 skills, web level only")
            << ExamSql::SkillsQuestions(QStringLiteral("( 1 )")) << qid << true << QStringList{"1"};
        // Statement 6 has no type test, so question 3 stays among group 1's four questions.
        QTest::newRow("6 section keeps web questions")
            << ExamSql::SectionQuestions(QStringLiteral("1")) << qid << true
            << QStringList{"1", "2", "3", "5"};
        // Same group as the first study row, with Priority and QTypeID added per question. The
        // rows come out in TimesRight order.
        QTest::newRow("7 adaptive group") << ExamSql::AdaptiveGroupQuestions(QStringLiteral("1"))
                                          << QStringList{"QID", "TimesRight", "Priority", "QTypeID"}
                                          << false << QStringList{"1:1:1:1", "2:2:2:2", "5:3:2:2"};
        QTest::newRow("8 adaptive all") << ExamSql::AdaptiveAllQuestions() << qid << true
                                        << QStringList{"1", "2", "4", "5", "6"};
        // Like statement 6, the history statement has no type test and returns all four questions
        // of group 1.
        QTest::newRow("9 history group") << ExamSql::HistoryGroupQuestions(QStringLiteral("1"))
                                         << qid << true << QStringList{"1", "2", "3", "5"};
        QTest::newRow("10 results group")
            << ExamSql::ResultsGroupLinks(QStringLiteral("2")) << QStringList{"QID", "GroupID"}
            << false << QStringList{"2:2", "4:2", "5:2"};
        // SELECT * returns every question, including question 3. The expected list relies on the
        // rows arriving in QID order.
        QTest::newRow("11 notes export")
            << ExamSql::kNotesExport << QStringList{"QID", "QTypeID", "TimesAsked"} << false
            << QStringList{"1:1:2", "2:2:4", "3:3:1", "4:4:3", "5:2:5", "6:5:6"};
        // A group with no links gives an empty list, not an "<error>" entry, so zero rows counts
        // as a successful read.
        QTest::newRow("no rows") << ExamSql::SectionQuestions(QStringLiteral("99")) << qid << false
                                 << QStringList();
    }
    void statementResults() {
        QFETCH(QString, sql);
        QFETCH(QStringList, columns);
        QFETCH(bool, sorted);
        QFETCH(QStringList, expected);
        ExamDatabase db;
        DbError error;
        // ReadOnly is enough here, since this test only reads.
        QVERIFY2(db.open(examPath, ExamOpenMode::ReadOnly, &error), qPrintable(error.text));
        QCOMPARE(rows(db, sql, columns, sorted), expected);
    }

    // DISTINCTROW means DISTINCT here: statement 9 gives what the same text with DISTINCT
    // gives, also when the link table lists a question twice (a file without the key).
    void historyStatementIsDistinct() {
        // The link table is rebuilt without a key so that the pair (1,1) can be stored twice. Each
        // runSql call is expected to return an empty string.
        QVERIFY(runSql(examPath, QStringLiteral("DROP TABLE tblMM_QuestionID2GroupID")).isEmpty());
        QVERIFY(runSql(examPath, QStringLiteral("CREATE TABLE tblMM_QuestionID2GroupID "
                                                "(QID INTEGER, GroupID INTEGER)"))
                    .isEmpty());
        // Group 1 links to question 1 twice and to question 2 once, so without DISTINCT it would
        // yield 1, 1, 2.
        QVERIFY(runSql(examPath, QStringLiteral("INSERT INTO tblMM_QuestionID2GroupID VALUES "
                                                "(1,1),(1,1),(2,1),(2,2)"))
                    .isEmpty());
        ExamDatabase db;
        QVERIFY(db.open(examPath, ExamOpenMode::ReadOnly));
        const QString sql = ExamSql::HistoryGroupQuestions(QStringLiteral("1"));
        QString plain = sql;
        plain.replace(QStringLiteral("DISTINCTROW"), QStringLiteral("DISTINCT"));
        const QStringList qid = {QStringLiteral("QID")};
        QCOMPARE(rows(db, sql, qid, true), QStringList({"1", "2"}));
        // The same text with plain DISTINCT must give the same rows.
        QCOMPARE(rows(db, sql, qid, true), rows(db, plain, qid, true));
    }

    // The exam is rebuilt at the same path with a Notes column. Two questions get a note and the
    // rest have none.
    void notesDeletionSetsEveryRow() {
        ExamFixture exam = standardExam();
        exam.questionColumns = {QStringLiteral("Notes")};
        exam.questions[0].notes = QStringLiteral("first note");
        exam.questions[4].notes = QStringLiteral("another");
        QVERIFY(makeExamDb(examPath, exam));
        ExamDatabase db;
        DbError error;
        // The file is opened Shared, and an updatable cursor is taken on the whole question table.
        QVERIFY(db.open(examPath, ExamOpenMode::Shared, &error));
        ExamTableCursor rs = db.openUpdatable(ExamSql::kNotesDeletion, &error);
        QVERIFY2(rs.isOpen(), qPrintable(error.text));
        // There are six rows, one per fixture question.
        QCOMPARE(rs.rowCount(), 6);
        int rowsSeen = 0;
        for (; !rs.eof(); rs.moveNext()) {
            // Each row goes through edit, setValue and update in that order, and any step's
            // failure fails the test.
            QVERIFY(rs.edit(&error));
            QVERIFY(rs.setValue(QStringLiteral("Notes"), QStringLiteral(" "), &error));
            QVERIFY2(rs.update(&error), qPrintable(error.text));
            ++rowsSeen;
        }
        QCOMPARE(rowsSeen, 6);
        // Only " " remains, so both set notes and the previously empty ones were overwritten.
        QCOMPARE(queryColumn(examPath, QStringLiteral("SELECT DISTINCT Notes FROM tblQuestions")),
                 QStringList{" "});

        // Only whole tables can be changed row by row.
        QVERIFY(!db.openUpdatable(ExamSql::StudyQuestions(QStringLiteral("1")), &error).isOpen());
        // A joined statement is refused with NotSupported rather than opening partially.
        QCOMPARE(error.number, DbErrorNumber::NotSupported);
    }

    void clearHistoryResetsEveryRow() {
        ExamDatabase db;
        DbError error;
        // The file is opened Exclusive for the UPDATE.
        QVERIFY2(db.open(examPath, ExamOpenMode::Exclusive, &error), qPrintable(error.text));
        int changed = 0;
        // execute reports the number of changed rows through its third argument. All six fixture
        // rows are changed.
        QVERIFY2(db.execute(ExamSql::kClearHistory, &error, &changed), qPrintable(error.text));
        QCOMPARE(changed, 6);
        // The connection is closed before queryColumn reads the file back.
        db.close();
        QCOMPARE(
            queryColumn(examPath, QStringLiteral("SELECT DISTINCT TimesRight || ':' || TimesAsked "
                                                 "FROM tblQuestions")),
            QStringList{"0:0"});
    }
};

// The test runs without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstExamSql)
#include "tst_examsql.moc"
