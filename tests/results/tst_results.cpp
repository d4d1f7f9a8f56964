/*
 * Checks the pure results helpers and ResultTally against small exam files built for each test. A
 * TestHarness supplies a scratch folder and a LogRecorder captures debug log lines; both are
 * recreated in init and dropped in cleanup. openExam writes an ExamFixture to a file, opens it
 * shared and keeps a cursor on tblGroups, which the tally tests pass to ResultTally::Run. The
 * score, gauge, percentage, file-name, test-ID and escaping checks are table driven. The report
 * tests compare the whole generated HTML and the file written under the harness folder.
 */
#include "results/ResultTally.h"
#include "results/ResultsFigures.h"
#include "results/ResultsReport.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamValues.h"
#include "support/ExamFixture.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QDir>
#include <QTest>

using platform::MsgIcon;

namespace {

// Groups 1 "C - Routing" (QIDs 1, 2), 2 "E - Final" (1), 3 "@Book@Chapter & <One>" (3),
// 4 "Empty" (none); QID 4 belongs to no group.
ExamFixture tallyExam() {
    ExamFixture exam;
    exam.groups = {{1, QStringLiteral("C - Routing")},
                   {2, QStringLiteral("E - Final")},
                   {3, QStringLiteral("@Book@Chapter & <One>")},
                   {4, QStringLiteral("Empty")}};
    exam.questions = {{.qid = 1, .groups = {1, 2}},
                      {.qid = 2, .groups = {1}},
                      {.qid = 3, .groups = {3}},
                      {.qid = 4, .groups = {}}};
    return exam;
}

// The hand-over pairs GRn with QIDn: Y marks question n right and N marks it wrong. Against
// tallyExam this gives Routing 1 right (QID 1) and 1 wrong (QID 2), Final 1 right, and the chapter
// group 1 wrong. QID 4 is right but belongs to no group.
const QString kHandOver = QStringLiteral("{TYPE=4}{NUMQ=4}{NUMCORRECT=2}{PERCENTSCORE=500}"
                                         "{GR1=Y}{QID1=1}{GR2=N}{QID2=2}{GR3=N}{QID3=3}"
                                         "{GR4=Y}{QID4=4}");

} // namespace

class TstResults : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // Collects the debug log lines that the code under test writes, so tests can check for lines
    // such as "Major Error!".
    std::unique_ptr<LogRecorder> sink;
    ExamDatabase db;
    // Stays open from openExam until cleanup and is handed to every tally run.
    ExamTableCursor groups;

    // Returns false at the first step that fails, so callers can wrap it in QVERIFY; the exam file
    // sits in the harness folder.
    bool openExam(const ExamFixture &exam) {
        const QString path = h->path(QStringLiteral("exam.rec"));
        QString error;
        if (!makeExamDb(path, exam, &error))
            return false;
        if (!db.open(path, ExamOpenMode::Shared))
            return false;
        groups = db.openTable(QStringLiteral("tblGroups"));
        return groups.isOpen();
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        sink = std::make_unique<LogRecorder>();
    }
    // Closes the cursor before the database it was taken from, and both before the harness that
    // holds their file is dropped.
    void cleanup() {
        groups.close();
        db.close();
        sink.reset();
        h.reset();
    }

    void figures_data() {
        QTest::addColumn<QString>("handOver");
        QTest::addColumn<int>("passing");
        QTest::addColumn<QList<int>>("figures"); // type, numq, correct, yours, required
        QTest::addColumn<QString>("verdict");
        // 700 against 700 passes, so the verdict passes on an equal score.
        QTest::newRow("exam, equal score passes")
            << "{TYPE=4}{NUMQ=10}{NUMCORRECT=7}{PERCENTSCORE=700}" << 700
            << QList<int>{4, 10, 7, 700, 700} << "PASS";
        QTest::newRow("exam, one short fails")
            << "{TYPE=4}{NUMQ=1000}{NUMCORRECT=699}{PERCENTSCORE=699}" << 700
            << QList<int>{4, 1000, 699, 699, 700} << "FAIL";
        // Type 16 ignores the passing argument (700) and takes REQUIREDSCORE from the hand-over,
        // so 40 against 50 fails.
        QTest::newRow("adaptive takes the hand-over's required score")
            << "{REQUIREDSCORE=50}{TYPE=16}{NUMQ=3}{NUMCORRECT=2}{PERCENTSCORE=40}" << 700
            << QList<int>{16, 3, 2, 40, 50} << "FAIL";
        // With no TYPE the type reads -1 and the required score 0, so even a score of 0 passes;
        // this is the only row expected to log "Major Error!".
        QTest::newRow("unknown type requires nothing")
            << "{NUMQ=3}{NUMCORRECT=0}{PERCENTSCORE=0}" << 700 << QList<int>{-1, 3, 0, 0, 0}
            << "PASS";
        // "many", the empty PERCENTSCORE and the absent NUMCORRECT all read 0, and 0 against 700
        // fails.
        QTest::newRow("counts missing or not numeric read 0")
            << "{TYPE=4}{NUMQ=many}{PERCENTSCORE=}" << 700 << QList<int>{4, 0, 0, 0, 700} << "FAIL";
    }
    void figures() {
        QFETCH(QString, handOver);
        QFETCH(int, passing);
        QFETCH(QList<int>, figures);
        QFETCH(QString, verdict);
        const ResultsFigures read = ReadResultsFigures(handOver, qint16(passing));
        QCOMPARE((QList<int>{read.testType, read.numQuestions, read.numCorrect, read.yourScore,
                             read.requiredScore}),
                 figures);
        QCOMPARE(ResultsVerdict(read.yourScore, read.requiredScore), verdict);
        // The log holds "Major Error!" exactly when the type could not be read.
        QCOMPARE(sink->has(QStringLiteral("Major Error!")), figures.first() == -1);
    }

    void gauge_data() {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("value");
        // The value is the score divided by 10 and held to 0..100: 666 truncates to 66, while -20
        // and 1500 are clamped to 0 and 100.
        QTest::newRow("full") << 1000 << 100;
        QTest::newRow("required 700") << 700 << 70;
        QTest::newRow("cut") << 666 << 66;
        QTest::newRow("below the bar") << -20 << 0;
        QTest::newRow("above the bar") << 1500 << 100;
    }
    void gauge() {
        QFETCH(int, score);
        QFETCH(int, value);
        QCOMPARE(ResultsGaugeValue(score), value);
    }

    void tallyPerSubcategory() {
        QVERIFY(openExam(tallyExam()));
        ResultTally tally;
        QStringList status;
        QList<ResultMessage> messages;
        // The status callback gets one "Analyzing:" line per group, in tblGroups order, then an
        // empty string.
        QVERIFY(tally.Run(
            groups, db, kHandOver, [&status](const QString &text) { status << text; }, &messages));
        // The expected names show captions stripped of a leading "C - " or "E - " and of the
        // "@Book@" part, while ampersands and angle brackets stay.
        QVERIFY(tally.tallied());
        QVERIFY(messages.isEmpty());
        // QID 1 counts in both of its groups; QID 4 in none; group 4 keeps 0 and 0.
        QCOMPARE(tally.subcategories(), (QList<ResultSubcategory>{{1, "Routing", 1, 1},
                                                                  {2, "Final", 1, 0},
                                                                  {3, "Chapter & <One>", 0, 1},
                                                                  {4, "Empty", 0, 0}}));
        // Questions keep hand-over order, with right taken from GRn; QID 4 is listed even though
        // no group counts it.
        QCOMPARE(tally.questions(),
                 (QList<ResultQuestion>{{1, true}, {2, false}, {3, false}, {4, true}}));
        QCOMPARE(status, (QStringList{"Analyzing: Routing", "Analyzing: Final",
                                      "Analyzing: Chapter & <One>", "Analyzing: Empty", ""}));
        QVERIFY(sink->has(QStringLiteral("Added Subcat Routing to array.")));
        // Run leaves the group cursor on its first row, so the next user of the cursor starts from
        // the top.
        QCOMPARE(DbLong(groups.value(QStringLiteral("GroupID"))), 1); // back on the first row

        // Cleared so that the lines BuildSimTestResults logs are the first ones in the recorder.
        sink->clear();
        // After CatCount and the SimTestResults flag, each group n gives GCn for the name, GRn for
        // right and GWn for wrong, in tally order.
        QCOMPARE(tally.BuildSimTestResults(),
                 QStringLiteral("{CatCount=4}{SimTestResults=Y}{GC1=Routing}{GR1=1}{GW1=1}"
                                "{GC2=Final}{GR2=1}{GW2=0}{GC3=Chapter & <One>}{GR3=0}{GW3=1}"
                                "{GC4=Empty}{GR4=0}{GW4=0}"));
        QCOMPARE(sink->texts().mid(0, 2), (QStringList{"Routing\r\n  Right - 1", "  Wrong - 1"}));

        // Again from empty tables: the same figures, not doubled.
        QVERIFY(tally.Run(groups, db, kHandOver));
        QCOMPARE(tally.subcategories().first(), (ResultSubcategory{1, "Routing", 1, 1}));
    }

    void handOverWithoutQuestionsCountsNothing() {
        QVERIFY(openExam(tallyExam()));
        ResultTally tally;
        // With NUMQ=0 the GR2/QID2 pair is never read, yet every group still gets a row with zero
        // counts.
        QVERIFY(tally.Run(groups, db, QStringLiteral("{TYPE=4}{NUMQ=0}{GR2=Y}{QID2=1}")));
        QCOMPARE(tally.subcategories().size(), 4);
        for (const ResultSubcategory &row : tally.subcategories())
            QCOMPARE(row.Right + row.Wrong, 0);
        QVERIFY(tally.questions().isEmpty());
        // A QID that is not a number reads 0, and any GR value other than Y means wrong; pairs
        // keep their order.
        QCOMPARE(ResultQuestionsOf(QStringLiteral("{QID1=x}{GR1=y}{QID2=7}{GR2=Y}")),
                 (QList<ResultQuestion>{{0, false}, {7, true}}));
    }

    void failuresLeaveItUntallied() {
        QVERIFY(openExam(tallyExam()));
        ResultTally tally;
        QList<ResultMessage> messages;
        // Called directly with 7, the tally fails and names 7 in a message that has no icon.
        QVERIFY(!tally.TallySubcategory(7, 1, QStringLiteral("Routing"), &messages));
        QCOMPARE(messages,
                 (QList<ResultMessage>{{"Serious error in QCAM_MODIFY - 7", MsgIcon::None}}));

        messages.clear();
        // Without the question-to-group table the run fails partway. The message reads "Error …
        // calculating test results." with a critical icon, and tallied() stays false.
        QCOMPARE(runSql(db.path(), QStringLiteral("DROP TABLE tblMM_QuestionID2GroupID")),
                 QString());
        QVERIFY(!tally.Run(groups, db, kHandOver, {}, &messages));
        QVERIFY(!tally.tallied());
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().text.startsWith(QStringLiteral("Error ")) &&
                     messages.first().text.endsWith(QStringLiteral(" calculating test results.")),
                 qPrintable(messages.first().text));
        QCOMPARE(messages.first().icon, MsgIcon::Critical);

        messages.clear();
        // With the database closed the run fails earlier, while reading the group IDs, and that
        // message has no icon.
        db.close();
        QVERIFY(!tally.Run(groups, db, kHandOver, {}, &messages));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().text.startsWith(QStringLiteral("Error Getting subcategory IDs.") +
                                                  basGlobals::BlankLine),
                 qPrintable(messages.first().text));
        QCOMPARE(messages.first().icon, MsgIcon::None);
    }

    void percentage_data() {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("text");
        // The text is right over right plus wrong as a whole percent; with no questions it is
        // "---".
        QTest::newRow("no questions") << 0 << 0 << "---";
        QTest::newRow("1 of 2") << 1 << 1 << "50%";
        QTest::newRow("1 of 3") << 1 << 2 << "33%";
        QTest::newRow("2 of 3") << 2 << 1 << "67%";
        // 12.5 rounds down to 12 and 37.5 rounds up to 38: halves go to the even neighbour.
        QTest::newRow("1 of 8: half to even") << 1 << 7 << "12%";
        QTest::newRow("3 of 8: half to even") << 3 << 5 << "38%";
        QTest::newRow("all") << 4 << 0 << "100%";
    }
    void percentage() {
        QFETCH(int, right);
        QFETCH(int, wrong);
        QFETCH(QString, text);
        QCOMPARE(ReportPercentage(right, wrong), text);
    }

    void fileName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("name");
        // The name is the title, " - Question Report ", month-day-year without leading zeros, two
        // spaces, then hour.minutes.seconds with the minutes and seconds in two digits.
        QTest::newRow("no leading zeros for month, day and hour")
            << "Networking" << QDateTime(QDate(2026, 1, 5), QTime(9, 4, 3))
            << "Networking - Question Report 1-5-2026  9.04.03.htm";
        QTest::newRow("afternoon, two-digit parts")
            << "Cloud" << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58))
            << "Cloud - Question Report 12-31-2025  23.59.58.htm";
        QTest::newRow("colon and slash")
            << "Net+: TCP/IP" << QDateTime(QDate(2026, 1, 5), QTime(9, 4, 3))
            << "Net+. TCP.IP - Question Report 1-5-2026  9.04.03.htm";
        QTest::newRow("every unsafe character")
            << "a\\b/c:d;e'f\"g<h>i" << QDateTime(QDate(2026, 1, 5), QTime(9, 4, 3))
            << "a.b.c.d.e.f.g.h.i - Question Report 1-5-2026  9.04.03.htm";
        // Slashes become dots, so no path separator from the title reaches the name.
        QTest::newRow("a title cannot climb out of the folder")
            << "../../etc" << QDateTime(QDate(2026, 1, 5), QTime(9, 4, 3))
            << "......etc - Question Report 1-5-2026  9.04.03.htm";
    }
    void fileName() {
        QFETCH(QString, title);
        QFETCH(QDateTime, when);
        QFETCH(QString, name);
        QCOMPARE(ReportFileName(title, when), name);
    }

    void testId() {
        const QDateTime when(QDate(2026, 1, 5), QTime(9, 4, 3));
        // The ID stays the same within one minute (50 seconds later) but changes with the minute,
        // the day and the required score.
        const QString id = ReportTestId(QStringLiteral("Net+: TCP/IP 2"), when, 700);
        QCOMPARE(id, ReportTestId(QStringLiteral("Net+: TCP/IP 2"), when.addSecs(50), 700));
        // The expected prefix is the title's letters and digits, uppercased and in reverse order,
        // then a space; the rest, from index 10, is a positive number. A title with no letters or
        // digits gives "X".
        QVERIFY(id.startsWith(QStringLiteral("2PIPCTTEN ")));
        QVERIFY(id.mid(10).toLongLong() > 0);
        QVERIFY(id != ReportTestId(QStringLiteral("Net+: TCP/IP 2"), when, 701));
        QVERIFY(id != ReportTestId(QStringLiteral("Net+: TCP/IP 2"), when.addSecs(60), 700));
        QVERIFY(id != ReportTestId(QStringLiteral("Net+: TCP/IP 2"), when.addDays(1), 700));
        QVERIFY(ReportTestId(QStringLiteral("?!"), when, 0).startsWith(QStringLiteral("X ")));
    }

    void escaping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain") << "Routing 101"
                               << "Routing 101";
        // Markup, ampersands and both kinds of quote become entities.
        QTest::newRow("markup") << "<script>alert(1)</script>"
                                << "&lt;script&gt;alert(1)&lt;/script&gt;";
        QTest::newRow("ampersand and quotes") << "A & \"B\" 'C'"
                                              << "A &amp; &quot;B&quot; &#39;C&#39;";
        // Characters beyond ASCII become decimal references by code point; the emoji becomes one
        // reference, not two UTF-16 halves.
        QTest::newRow("beyond ASCII")
            << QString::fromUtf8("Réseau ≥ 😀") << "R&#233;seau &#8805; &#128512;";
    }
    void escaping() {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(ReportHtmlText(text), html);
    }

    void reportText() {
        ResultsReportInput input;
        input.appTitle = QStringLiteral("Tesmora");
        input.testType = 4;
        input.numCorrect = 2;
        input.numQuestions = 3;
        input.yourScore = 666;
        input.requiredScore = 700;
        input.examTitle = QStringLiteral("Nets & <Subnets>");
        input.verdict = QStringLiteral("FAIL");
        input.rows = {{1, QStringLiteral("C - Routing"), 1, 2}, {2, QStringLiteral("A<B"), 0, 0}};
        // The date and time go in as given. The caption loses its "C - " prefix, while the exam
        // title, the second caption and the test ID are HTML-escaped. Row 1 has 1 right and 2
        // wrong, so 33%; row 2 has neither, so "---".
        const QString expected = QStringLiteral(
            "<HTML><H2>Tesmora Simulated Exam Results</H2>"
            "<TABLE BORDER=1 WIDTH=100% CELLSPACING=0 CELLPADDING=2><TR><TH colspan=4>"
            "Test Taken on: 1/5/26  9:04 AM</TH></TR>"
            "<TR> <TH WIDTH=0%>Questions Correct</TH> <TH WIDTH=30%>Questions Total</TH> "
            "<TH WIDTH=15%>Final Score</TH> <TH WIDTH=15%>Required Score</TH></TR>"
            "<TR><TD ALIGN=CENTER>2</TD><TD ALIGN=CENTER>3</TD><TD ALIGN=CENTER>666</TD>"
            "<TD ALIGN=CENTER>700</TD></TR></TABLE>"
            "<BR><BR>"
            "<TABLE BORDER=1 WIDTH=100% CELLSPACING=0 CELLPADDING=2><TR><TH colspan=4>"
            "Exam: Nets &amp; &lt;Subnets&gt;</TH></TR>"
            "<TR> <TH WIDTH=0%>Subcategory</TH> <TH WIDTH=15%>Number Correct</TH> "
            "<TH WIDTH=15%>Number Incorrect</TH> <TH WIDTH=15%>Percentage</TH></TR>"
            "<TR><TD>Routing</TD><TD ALIGN=CENTER>1</TD><TD ALIGN=CENTER>2</TD>"
            "<TD ALIGN=CENTER>33%</TD></TR>"
            "<TR><TD>A&lt;B</TD><TD ALIGN=CENTER>0</TD><TD ALIGN=CENTER>0</TD>"
            "<TD ALIGN=CENTER>---</TD></TR>"
            "</TABLE><BR><BR>"
            "<B>STATUS:</B> FAIL<BR><BR>"
            "<B>Test ID:</B> SUB&amp;1 42<BR>");
        QCOMPARE(ResultsReportHtml(input, QStringLiteral("1/5/26"), QStringLiteral("9:04 AM"),
                                   QStringLiteral("SUB&1 42")),
                 expected);

        // Type 16 changes only the heading word, from Simulated to Adaptive.
        input.testType = 16;
        QVERIFY(ResultsReportHtml(input, {}, {}, {})
                    .startsWith(QStringLiteral("<HTML><H2>Tesmora Adaptive Exam Results</H2>")));
    }

    void writingTheFile() {
        // The Reports folder does not exist until a report name is first asked for.
        QVERIFY(!QDir(h->path(QStringLiteral("Reports"))).exists());
        const QDateTime when(QDate(2026, 1, 5), QTime(9, 4, 3));
        // The colon in the title becomes a dot, and the path lies inside the harness folder.
        const QString path = GetReportFileName(QStringLiteral("Net: A"), when);
        QCOMPARE(path, h->path(QStringLiteral("Reports/Net. A - Question Report 1-5-2026  "
                                              "9.04.03.htm")));
        QVERIFY(QDir(h->path(QStringLiteral("Reports"))).exists()); // created on first use

        QString error;
        QVERIFY(WriteReportFile(path, QStringLiteral("<HTML>first"), &error));
        // The same second writes over the same file.
        QCOMPARE(GetReportFileName(QStringLiteral("Net: A"), when), path);
        QVERIFY(WriteReportFile(path, QStringLiteral("<HTML>second"), &error));
        // The second write replaced the first, and the file ends with CR LF after the HTML.
        QCOMPARE(h->readFile(QStringLiteral("Reports/Net. A - Question Report 1-5-2026  "
                                            "9.04.03.htm")),
                 QByteArray("<HTML>second\r\n"));
        QCOMPARE(QDir(h->path(QStringLiteral("Reports"))).entryList(QDir::Files).size(), 1);

        // Writing into a folder that does not exist fails and fills in error.
        QVERIFY(!WriteReportFile(h->path(QStringLiteral("missing/folder/r.htm")),
                                 QStringLiteral("x"), &error));
        QVERIFY(!error.isEmpty());
    }

    void existingReportsFolderInAnyCase() {
        // An existing folder named REPORTS is used as it is, and no Reports folder is created
        // beside it.
        QVERIFY(QDir(h->folder()).mkdir(QStringLiteral("REPORTS")));
        QCOMPARE(ReportsFolder(), h->path(QStringLiteral("REPORTS")));
        QVERIFY(!QDir(h->path(QStringLiteral("Reports"))).exists());
    }
};

QTEST_GUILESS_MAIN(TstResults)
#include "tst_results.moc"
