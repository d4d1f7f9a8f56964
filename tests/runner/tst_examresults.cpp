/*
 * Qt Test cases for ending a session and for the question map. BuildResultsHandOver builds the
 * result string of brace-wrapped KEY=value pairs and brings the asked and right history lists up
 * to date with each question's final state. ExamPercentScore gives the score in tenths of a
 * percent. QuestionMapStatus, MapCaption, MapCellDescription and MapSummary turn a question into
 * status bits and then into captions, spoken text and a summary line. BuildMapGrid lays the cells
 * out in columns. The two helpers build SessionQuestions maps keyed from 1 with chosen codes, so
 * each expected score can be worked out by hand.
 */
#include "runner/ExamResults.h"
#include "runner/QuestionTypes.h"
#include "runner/ReviewMap.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QTest>

namespace {

// A question at QID qid: type, correct code, the user's code and whether it was evaluated.
SessionQuestion question(qint32 qid, qint16 type, qint16 correct, qint16 user, bool answered,
                         bool marked = false) {
    // Sets only the fields the results and map code read; the others keep their defaults.
    SessionQuestion q;
    q.QID = qid;
    q.QTypeID = type;
    q.CorrectCode = correct;
    q.UserCode = user;
    q.Answered = answered;
    q.Marked = marked;
    return q;
}

// n single-answer questions (QIDs 101...), the first `right` answered right, the rest wrong.
SessionQuestions exam(int n, int right) {
    // Right answers store user code 4 against correct 4 and wrong ones store 2, so exam(3, 2) has
    // QIDs 101 and 102 right and 103 wrong.
    SessionQuestions questions;
    for (int i = 1; i <= n; ++i)
        questions[i] = question(100 + i, QType::SingleAnswer, 4, i <= right ? 4 : 2, true);
    return questions;
}

} // namespace

class TstExamResults : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() {
        setDebugLogSink(nullptr);
        h.reset();
    }

    // Scores are per mille and truncated: 28 of 40 gives 28000/40 = 700, and 2 of 3 gives 666.67,
    // cut to 666.
    void percentScore_data() {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("score");
        QTest::newRow("28 of 40") << 28 << 40 << 700;
        QTest::newRow("2 of 3 is cut, not rounded") << 2 << 3 << 666;
        QTest::newRow("all") << 500 << 500 << 1000;
        QTest::newRow("none") << 0 << 7 << 0;
        // Zero questions give 0 instead of dividing by zero.
        QTest::newRow("no questions") << 0 << 0 << 0;
    }
    void percentScore() {
        QFETCH(int, correct);
        QFETCH(int, total);
        QFETCH(int, score);
        QCOMPARE(int(ExamPercentScore(correct, total)), score);
        SessionTally tally;
        tally.sessionType = SessionType::Exam;
        // The same score has to appear in the hand-over built from questions that exam() makes to
        // match the counts.
        const QString handOver =
            BuildResultsHandOver(tally, exam(total, correct), total, SessionType::Exam);
        QVERIFY(handOver.contains(QStringLiteral("{PERCENTSCORE=%1}").arg(score)));
        QVERIFY(handOver.contains(QStringLiteral("{NUMCORRECT=%1}").arg(correct)));
    }

    // Keys come in a fixed order: TYPE, NUMQ, NUMCORRECT, PERCENTSCORE, then a GRn/QIDn pair per
    // question in key order, each grade taken from the current UserCode.
    void handOverKeysInOrder() {
        SessionTally tally;
        SessionQuestions questions = exam(3, 2);
        // Question 2 turns wrong and question 3 turns right, still 2 of 3, so 666.
        questions[2].UserCode = 1; // wrong now
        questions[3].UserCode = 4;
        QCOMPARE(BuildResultsHandOver(tally, questions, 3, SessionType::Exam),
                 QStringLiteral("{TYPE=4}{NUMQ=3}{NUMCORRECT=2}{PERCENTSCORE=666}"
                                "{GR1=Y}{QID1=101}{GR2=N}{QID2=102}{GR3=Y}{QID3=103}"));

        SessionTally adaptive;
        // Adaptive puts REQUIREDSCORE first and takes the percent score from the pair passed in
        // (60), not from the answers (1 of 2 would give 500).
        QCOMPARE(BuildResultsHandOver(adaptive, exam(2, 1), 2, SessionType::Adaptive, {50, 60}),
                 QStringLiteral("{REQUIREDSCORE=50}{TYPE=16}{NUMQ=2}{NUMCORRECT=1}"
                                "{PERCENTSCORE=60}{GR1=Y}{QID1=101}{GR2=N}{QID2=102}"));
    }

    // Study (TYPE=8) is not a scored type: the score is 0 and an error naming the type is logged.
    void otherSessionTypesScoreZero() {
        LogRecorder sink;
        SessionTally tally;
        const QString handOver = BuildResultsHandOver(tally, exam(2, 2), 2, SessionType::Study);
        QVERIFY(
            handOver.startsWith(QStringLiteral("{TYPE=8}{NUMQ=2}{NUMCORRECT=2}{PERCENTSCORE=0}")));
        QVERIFY(sink.has(QStringLiteral("Error determining test type 8")));
    }

    // The lists after the hand-over hold what evaluation put there plus the state at the end.
    void listsAtTheEnd() {
        // Entries already made during evaluation stay; the hand-over adds every answered question
        // to the asked list and every question now right to the right list.
        SessionTally tally;
        tally.sessionType = SessionType::Exam;
        // Evaluated earlier: 1 right at first (now wrong), 2 wrong at first.
        tally.AddToAskedList(1);
        tally.AddToRightList(1);
        tally.AddToAskedList(2);
        SessionQuestions questions;
        questions[1] = question(1, QType::SingleAnswer, 4, 2, true);     // right, then wrong
        questions[2] = question(2, QType::SingleAnswer, 4, 4, true);     // wrong, then right
        // Unanswered questions are not added to the asked list and grade N, as GR4 shows.
        questions[3] = question(3, QType::MultipleAnswers, 3, 0, false); // never shown
        questions[4] = question(4, QType::HotSpot, 0, 0, false);         // never shown
        // An answered hot spot with code 0 against 0 is right, so QID 5 joins the right list.
        questions[5] = question(5, QType::HotSpot, 0, 0, true);          // clicked right
        questions[6] = question(6, QType::DragAndDrop, 0, 1, true);      // placed wrong
        questions[7] = question(7, QType::FillInBlank, 999, 1, true);    // typed wrong
        const QString handOver = BuildResultsHandOver(tally, questions, 7, SessionType::Exam);
        QCOMPARE(tally.askedList.qids(), (QList<qint32>{1, 2, 5, 6, 7}));
        QCOMPARE(tally.rightList.qids(), (QList<qint32>{1, 2, 5}));
        for (const HistoryList::Entry &entry : tally.askedList.entries())
            QCOMPARE(entry.increment, qint16(1));
        // Questions 2 and 5 are right: 2000/7 = 285.7, cut to 285.
        QVERIFY(handOver.contains(QStringLiteral("{NUMCORRECT=2}{PERCENTSCORE=285}")));
        QVERIFY(handOver.contains(QStringLiteral("{GR4=N}{QID4=4}{GR5=Y}{QID5=5}")));
    }

    void mapStatus_data() {
        // The status bits implied by the rows are Marked=1, Right=2 and Incomplete=4, so 5 means
        // marked and incomplete.
        QTest::addColumn<qint16>("type");
        QTest::addColumn<qint16>("correct");
        QTest::addColumn<qint16>("user");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("duringExam");
        QTest::addColumn<QString>("inReview");
        QTest::addColumn<QString>("spokenDuringExam");
        QTest::addColumn<QString>("spokenInReview");
        QTest::newRow("marked, nothing ticked")
            << QType::SingleAnswer << qint16(4) << qint16(0) << true << true << 5 << "7   MI"
            << "7   MI"
            << "Question 7: marked, incomplete"
            << "Question 7: marked, incomplete";
        // A right, unmarked question shows no letter during the exam.
        QTest::newRow("right") << QType::SingleAnswer << qint16(4) << qint16(4) << true << false
                               << 2 << "7   "
                               << "7   R"
                               << "Question 7"
                               << "Question 7: right";
        QTest::newRow("wrong, marked")
            << QType::MultipleAnswers << qint16(5) << qint16(13) << true << true << 1 << "7   M"
            << "7   MW"
            << "Question 7: marked"
            << "Question 7: marked, wrong";
        // An unanswered picture question is incomplete even though its codes are equal.
        QTest::newRow("picture never shown")
            << QType::HotSpot << qint16(0) << qint16(0) << false << false << 4 << "7   I"
            << "7   I"
            << "Question 7: incomplete"
            << "Question 7: incomplete";
        // Once answered, a drag-and-drop with codes 0 and 0 counts as right.
        QTest::newRow("picture right")
            << QType::DragAndDrop << qint16(0) << qint16(0) << true << false << 2 << "7   "
            << "7   R"
            << "Question 7"
            << "Question 7: right";
    }
    void mapStatus() {
        QFETCH(qint16, type);
        QFETCH(qint16, correct);
        QFETCH(qint16, user);
        QFETCH(bool, answered);
        QFETCH(bool, marked);
        QFETCH(int, status);
        QFETCH(QString, duringExam);
        QFETCH(QString, inReview);
        QCOMPARE(QuestionMapStatus(question(9, type, correct, user, answered, marked)), status);
        QCOMPARE(MapCaption(7, status, false), duringExam);
        QCOMPARE(MapCaption(7, status, true), inReview);
        // MapCaptionNumber reads the question number back out of a caption.
        QCOMPARE(MapCaptionNumber(inReview), 7);
        // A screen reader hears the letters in words.
        QFETCH(QString, spokenDuringExam);
        QFETCH(QString, spokenInReview);
        QCOMPARE(MapCellDescription(7, status, false), spokenDuringExam);
        QCOMPARE(MapCellDescription(7, status, true), spokenInReview);
    }

    void mapSummary_data() {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<bool>("review");
        QTest::addColumn<QString>("summary");
        const int m = MapStatus::Marked;
        const int i = MapStatus::Incomplete;
        const int r = MapStatus::Right;
        // During the exam the summary counts only marked and incomplete cells;
        // marked-and-incomplete counts in both.
        QTest::newRow("during the exam")
            << QList<int>{m | i, r, 0, i} << false << "4 questions: 1 marked, 2 incomplete";
        // In review, r and m|r count as right; the 0 cell is wrong, while m|i is incomplete and
        // not wrong.
        QTest::newRow("in review") << QList<int>{m | i, r, m | r, 0} << true
                                   << "4 questions: 2 marked, 1 incomplete, 2 right, 1 wrong";
        // One question uses the singular word.
        QTest::newRow("one question")
            << QList<int>{r} << true << "1 question: 0 marked, 0 incomplete, 1 right, 0 wrong";
    }
    void mapSummary() {
        QFETCH(QList<int>, statuses);
        QFETCH(bool, review);
        QFETCH(QString, summary);
        QCOMPARE(MapSummary(statuses, review), summary);
    }

    // Next evaluates a skipped question too; what was left empty still shows "I".
    void mapIncompleteAfterNext_data() {
        QTest::addColumn<qint16>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QStringList>("placed");
        QTest::addColumn<QString>("region");
        QTest::addColumn<bool>("incomplete");
        // Text of only blanks and line breaks still counts as empty, so the question stays
        // incomplete.
        QTest::newRow("fill-in, empty")
            << QType::FillInBlank << "" << QStringList{} << QStringList{} << "" << true;
        QTest::newRow("fill-in, blanks and a line")
            << QType::FillInBlank << "  \r\n " << QStringList{} << QStringList{} << "" << true;
        QTest::newRow("fill-in, typed")
            << QType::FillInBlank << "dns" << QStringList{} << QStringList{} << "" << false;
        QTest::newRow("essay, empty")
            << QType::Essay << "" << QStringList{} << QStringList{} << "" << true;
        QTest::newRow("essay, typed")
            << QType::Essay << "Because." << QStringList{} << QStringList{} << "" << false;
        QTest::newRow("drag and drop, every slot empty")
            << QType::DragAndDrop << "" << QStringList{"A", "B", "C"} << QStringList{"", "", ""}
            << "" << true;
        // Any empty placed slot makes the question incomplete; filled slots make it complete even
        // when an item repeats.
        QTest::newRow("drag and drop, one slot empty")
            << QType::DragAndDrop << "" << QStringList{"A", "B", "C"} << QStringList{"B", "A", ""}
            << "" << true;
        QTest::newRow("drag and drop, every slot filled")
            << QType::DragAndDrop << "" << QStringList{"A", "B", "C"} << QStringList{"B", "A", "A"}
            << "" << false;
        QTest::newRow("hot spot, never clicked")
            << QType::HotSpot << "" << QStringList{} << QStringList{} << "" << true;
        QTest::newRow("hot spot, clicked")
            << QType::HotSpot << "" << QStringList{} << QStringList{} << "device-D" << false;
    }
    void mapIncompleteAfterNext() {
        QFETCH(qint16, type);
        QFETCH(QString, typed);
        QFETCH(QStringList, pairs);
        QFETCH(QStringList, placed);
        QFETCH(QString, region);
        QFETCH(bool, incomplete);
        // Evaluated, wrong.
        SessionQuestion q = question(9, type, 999, 1, true);
        q.Answers[1] = typed;
        // The pairs and placed lists of a row are the same length, as both are indexed by i.
        for (qsizetype i = 0; i < pairs.size(); ++i) {
            q.PairItems[std::size_t(i)] = pairs.at(i);
            q.PlacedItems[std::size_t(i)] = placed.at(i);
        }
        q.HotSpotChosen = region;
        QCOMPARE(bool(QuestionMapStatus(q) & MapStatus::Incomplete), incomplete);
        QCOMPARE(MapCaption(7, QuestionMapStatus(q), true),
                 incomplete ? QStringLiteral("7   I") : QStringLiteral("7   W"));
    }

    void mapGrid_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("wrong"); // the last `wrong` questions are wrong, the rest right
        QTest::addColumn<bool>("review");
        QTest::addColumn<bool>("incorrectOnly");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QList<QPoint>>("places"); // of the first four cells
        // Cells are filled down each column before the next: the first sits at (240, 120), the
        // next row is 360 lower and the next column 900 further right, with 3 rows per column for
        // 20 cells.
        QTest::newRow("20 questions: three to a column")
            << 20 << 3 << false << false << 3 << QList<int>{1, 2, 3, 4}
            << QList<QPoint>{{240, 120}, {240, 480}, {240, 840}, {1140, 120}};
        // Showing incorrect questions only has no effect outside review.
        QTest::newRow("incorrect only outside review shows all")
            << 20 << 3 << false << true << 3 << QList<int>{1, 2, 3, 4}
            << QList<QPoint>{{240, 120}, {240, 480}, {240, 840}, {1140, 120}};
        // In review with incorrect only, the three wrong cells 18 to 20 fit in one row.
        QTest::newRow("review, incorrect only, 17 of 20 right")
            << 20 << 3 << true << true << 1 << QList<int>{18, 19, 20}
            << QList<QPoint>{{240, 120}, {1140, 120}, {2040, 120}};
        // Seven cells still fit one row, while eight need two per column.
        QTest::newRow("seven questions: one column")
            << 7 << 0 << true << false << 1 << QList<int>{1, 2, 3, 4}
            << QList<QPoint>{{240, 120}, {1140, 120}, {2040, 120}, {2940, 120}};
        QTest::newRow("eight questions: two to a column")
            << 8 << 0 << true << false << 2 << QList<int>{1, 2, 3, 4}
            << QList<QPoint>{{240, 120}, {240, 480}, {1140, 120}, {1140, 480}};
    }
    void mapGrid() {
        QFETCH(int, count);
        QFETCH(int, wrong);
        QFETCH(bool, review);
        QFETCH(bool, incorrectOnly);
        QFETCH(int, rows);
        QFETCH(QList<int>, shown);
        QFETCH(QList<QPoint>, places);
        QList<int> statuses;
        for (int j = 1; j <= count; ++j)
            statuses << (j > count - wrong ? 0 : MapStatus::Right);
        const MapGrid grid = BuildMapGrid(statuses, review, incorrectOnly);
        QCOMPARE(grid.rowsPerColumn, rows);
        QList<int> numbers;
        for (const MapCell &cell : grid.cells)
            numbers << cell.question;
        QCOMPARE(numbers.mid(0, shown.size()), shown);
        QCOMPARE(numbers.size(), incorrectOnly && review ? wrong : count);
        for (qsizetype i = 0; i < places.size(); ++i)
            QCOMPARE(QPoint(grid.cells.at(i).left, grid.cells.at(i).top), places.at(i));
        int lowest = 0;
        for (const MapCell &cell : grid.cells)
            lowest = std::max(lowest, cell.top + kMapLabelHeight);
        // The canvas reaches 700 below the lowest cell bottom; for 20 cells that is 840 +
        // kMapLabelHeight + 700.
        QCOMPARE(grid.canvasHeight, lowest + 700);
    }
};

QTEST_GUILESS_MAIN(TstExamResults)
#include "tst_examresults.moc"
