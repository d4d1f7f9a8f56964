/*
 * Qt Test cases for answer evaluation. UserCodeOf turns ticked boxes, typed text, placed items or
 * a hot-spot caption into a user code. RecordAnswerCode applies a code to a SessionTally according
 * to the session type, and EvaluateAnswer does both steps in one call. The slots also check the
 * tally's asked and right history lists and SessionTypeFromSim. init builds a fresh TestHarness
 * for every slot and cleanup drops it, so no harness state carries from one case to the next; each
 * *_data table feeds the body of the same name, which fetches the columns in declaration order.
 */
#include "runner/AnswerEvaluation.h"
#include "runner/QuestionTypes.h"
#include "runner/SessionType.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QTest>

// Registers SessionType with the meta-type system so QTest::addColumn<SessionType> and QFETCH can
// carry it through the data tables.
Q_DECLARE_METATYPE(SessionType)

namespace {

// A multiple-answer question with only a correct code set; the default QID 31 is the value the
// sessionRules rows expect in the lists.
SessionQuestion choice(qint16 correctCode, qint32 qid = 31) {
    SessionQuestion question;
    question.QID = qid;
    question.QTypeID = QType::MultipleAnswers;
    question.CorrectCode = correctCode;
    return question;
}

QList<qint32> qidsOf(const HistoryList &list) {
    return list.qids();
}

} // namespace

class TstEvaluation : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    // A new harness per slot keeps settings and logs from one case out of the next.
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    void userCode_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<QString>("text"); // typed text or hot-spot caption
        QTest::addColumn<bool>("textMatches");
        QTest::addColumn<QStringList>("placed");
        QTest::addColumn<int>("code");
        // Five entries, one per answer box A to E, as the loop over input.ticked reads exactly
        // five.
        const QList<bool> none{false, false, false, false, false};
        const QStringList pairs{"A.PNG", "B.PNG", "C.PNG", "", ""};
        // The rows imply bit weights A=1, B=2, C=4, D=8, E=16, so ticking A, C and D gives 1+4+8 =
        // 13.
        QTest::newRow("multiple: A, C and D") << 1 << QList<bool>{true, false, true, true, false}
                                              << "" << false << QStringList() << 13;
        QTest::newRow("multiple: nothing ticked") << 1 << none << "" << false << QStringList() << 0;
        // E alone gives 16; nothing ticked gives 0.
        QTest::newRow("single: E") << 2 << QList<bool>{false, false, false, false, true} << ""
                                   << false << QStringList() << 16;
        QTest::newRow("web simulation") << 3 << none << "" << false << QStringList() << 0;
        // For fill-in the matcher's verdict alone decides: a match yields 999, while the essay row
        // below, which does not match, yields 1.
        QTest::newRow("fill in, matching") << 4 << none << "dns" << true << QStringList() << 999;
        QTest::newRow("essay, not matching") << 5 << none << "no" << false << QStringList() << 1;
        // Drag and drop scores 0 when every placed slot equals its PairItems slot, the empty tail
        // slots included; any difference gives 1.
        QTest::newRow("drag and drop, every row its own item")
            << 6 << none << "" << false << pairs << 0;
        QTest::newRow("drag and drop, two rows swapped")
            << 6 << none << "" << false << QStringList{"B.PNG", "A.PNG", "C.PNG", "", ""} << 1;
        QTest::newRow("drag and drop, one slot empty")
            << 6 << none << "" << false << QStringList{"A.PNG", "", "C.PNG", "", ""} << 1;
        QTest::newRow("drag and drop, same item twice")
            << 6 << none << "" << false << QStringList{"A.PNG", "A.PNG", "C.PNG", "", ""} << 1;
        // Comparison is exact, so "a.png" against "A.PNG" counts as wrong.
        QTest::newRow("drag and drop, case counts")
            << 6 << none << "" << false << QStringList{"a.png", "B.PNG", "C.PNG", "", ""} << 1;
        // The caption "  router " still scores 0 against "ROUTER", so surrounding blanks and
        // letter case are ignored for hot spots.
        QTest::newRow("hot spot, blanks and case ignored")
            << 7 << none << "  router " << false << QStringList() << 0;
        QTest::newRow("hot spot, other region")
            << 7 << none << "Switch" << false << QStringList() << 1;
        QTest::newRow("hot spot, nothing chosen") << 7 << none << "" << false << QStringList() << 1;
        // An unknown type yields 0 whatever is ticked.
        QTest::newRow("unknown type") << 9 << QList<bool>{true, true, false, false, false} << ""
                                      << false << QStringList() << 0;
    }
    void userCode() {
        QFETCH(int, type);
        QFETCH(QList<bool>, ticked);
        QFETCH(QString, text);
        QFETCH(bool, textMatches);
        QFETCH(QStringList, placed);
        QFETCH(int, code);

        SessionQuestion question;
        question.QTypeID = qint16(type);
        // Every row gets the same pairs; only the type 6 rows look at them.
        question.PairItems = {"A.PNG", "B.PNG", "C.PNG", "", ""};
        for (int j = 0; j < placed.size(); ++j)
            question.PlacedItems[std::size_t(j)] = placed.at(j);
        // Hot spots compare against Answers[0] as plain text, while fill-in and essay store the
        // pattern scrambled; the check further down shows the matcher receives it unscrambled.
        question.Answers[0] =
            type == 7 ? QStringLiteral("ROUTER") : ScrambleText(QStringLiteral("#KEYWORD(dns)"));
        AnswerInput input;
        for (int i = 0; i < 5; ++i)
            input.ticked[std::size_t(i)] = ticked.at(i);
        input.typedText = text;
        // Both fields come from one column; each question type reads only the field it needs.
        input.hotSpotCaption = text;

        QStringList asked;
        // Records every pattern and typed text it is asked about and returns the row's verdict, so
        // the test can see whether and how the matcher was called.
        const FibEssayMatcher matcher = [&](const QString &pattern, const QString &typed) {
            asked << pattern << typed;
            return textMatches;
        };
        QCOMPARE(UserCodeOf(question, input, matcher), qint16(code));
        // Only fill-in (4) and essay (5) consult the matcher, and they also copy the typed text
        // into Answers[1].
        if (type == 4 || type == 5) {
            QCOMPARE(asked, (QStringList{"#KEYWORD(dns)", text})); // the pattern unscrambled
            QCOMPARE(question.Answers[1], text);
        } else {
            QVERIFY(asked.isEmpty());
        }
    }

    // A default-constructed FibEssayMatcher makes typed text score 1, but the text is still kept
    // in Answers[1].
    void typedTextWithoutMatcherIsWrong() {
        SessionQuestion question;
        question.QTypeID = QType::FillInBlank;
        AnswerInput input;
        input.typedText = QStringLiteral("anything");
        QCOMPARE(UserCodeOf(question, input, FibEssayMatcher()), qint16(1));
        QCOMPARE(question.Answers[1], QStringLiteral("anything"));
    }

    // One question (correct code 5) evaluated several times in a row.
    void sessionRules_data() {
        // labels holds the result label of each evaluation in turn; asked and right are the QIDs
        // expected in the two history lists afterwards.
        QTest::addColumn<SessionType>("type");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("answeredCount");
        QTest::addColumn<int>("firstTimeRight");
        QTest::addColumn<QList<qint32>>("asked");
        QTest::addColumn<QList<qint32>>("right");
        QTest::addColumn<int>("userCode");
        const QList<qint32> listed{31};
        const QList<qint32> empty;
        // Study counts the question once (answeredCount 1) and leaves firstTimeRightCount at 0
        // because the first try was wrong; the later right answer does not enter the right list.
        QTest::newRow("study: wrong, then right")
            << SessionType::Study << QList<int>{13, 5} << QStringList{"WRONG", "RIGHT"} << 1 << 0
            << listed << empty << 5;
        // A wrong answer on a later evaluation is labelled "WRONG!" instead of "WRONG".
        QTest::newRow("study: the same wrong answer again")
            << SessionType::Study << QList<int>{13, 13} << QStringList{"WRONG", "WRONG!"} << 1 << 0
            << listed << empty << 13;
        QTest::newRow("study: right at once")
            << SessionType::Study << QList<int>{5} << QStringList{"RIGHT"} << 1 << 1 << listed
            << listed << 5;
        // Being right at first keeps the QID in the right list and in the first-time count even
        // after a later wrong answer.
        QTest::newRow("study: right, then wrong")
            << SessionType::Study << QList<int>{5, 1, 5} << QStringList{"RIGHT", "WRONG!", "RIGHT"}
            << 1 << 1 << listed << listed << 5;
        // Exam shows no labels and leaves answeredCount alone; the right list reflects the first
        // evaluation while UserCode follows the last one.
        QTest::newRow("exam: right, then changed to wrong")
            << SessionType::Exam << QList<int>{5, 1} << QStringList{"", ""} << 0 << 0 << listed
            << listed << 1;
        QTest::newRow("exam: wrong, then right")
            << SessionType::Exam << QList<int>{1, 5} << QStringList{"", ""} << 0 << 0 << listed
            << empty << 5;
        // Code 0 (nothing ticked) still puts the QID in the asked list.
        QTest::newRow("exam: nothing ticked is still asked")
            << SessionType::Exam << QList<int>{0} << QStringList{""} << 0 << 0 << listed << empty
            << 0;
        QTest::newRow("flash cards: right") << SessionType::Flash << QList<int>{5}
                                            << QStringList{""} << 0 << 0 << listed << listed << 5;
        // Adaptive touches neither list and only flags that the adaptive step is due.
        QTest::newRow("adaptive: the adaptive step keeps the lists")
            << SessionType::Adaptive << QList<int>{5} << QStringList{""} << 0 << 0 << empty << empty
            << 5;
    }
    void sessionRules() {
        QFETCH(SessionType, type);
        QFETCH(QList<int>, codes);
        QFETCH(QStringList, labels);
        QFETCH(int, answeredCount);
        QFETCH(int, firstTimeRight);
        QFETCH(QList<qint32>, asked);
        QFETCH(QList<qint32>, right);
        QFETCH(int, userCode);

        SessionTally tally;
        tally.sessionType = type;
        SessionQuestion question = choice(5);
        QStringList shown;
        // Every code is recorded on the same question in turn, so later calls see the Answered
        // flag and lists left by earlier ones.
        for (const int code : codes) {
            const EvaluationResult result = RecordAnswerCode(tally, question, qint16(code));
            QVERIFY(result.recorded);
            QCOMPARE(result.right, code == 5);
            const bool study = type == SessionType::Study;
            QCOMPARE(result.flashLabel, study);
            QCOMPARE(result.startLabelTimer, study);
            QCOMPARE(result.adaptiveStepDue, type == SessionType::Adaptive);
            QVERIFY(question.Answered);
            shown << result.resultLabel;
        }
        QCOMPARE(shown, labels);
        QCOMPARE(tally.answeredCount, qint16(answeredCount));
        QCOMPARE(tally.firstTimeRightCount, qint16(firstTimeRight));
        QCOMPARE(qidsOf(tally.askedList), asked);
        QCOMPARE(qidsOf(tally.rightList), right);
        QCOMPARE(question.UserCode, qint16(userCode));
        // Repeated evaluations of one QID still leave an increment of 1, so a question is counted
        // once per session.
        for (const HistoryList::Entry &entry : tally.askedList.entries())
            QCOMPARE(entry.increment, qint16(1));
    }

    void reviewChangesNothing_data() {
        QTest::addColumn<SessionType>("type");
        QTest::newRow("exam") << SessionType::Exam;
        QTest::newRow("adaptive") << SessionType::Adaptive;
    }
    // In review, exam and adaptive sessions record nothing: result.right comes from the stored
    // codes (999 against 999), the matcher is never called, and Answers[1] and UserCode keep their
    // exam values.
    void reviewChangesNothing() {
        QFETCH(SessionType, type);
        SessionTally tally;
        tally.sessionType = type;
        tally.inReview = true;
        SessionQuestion question;
        question.QID = 4;
        question.QTypeID = QType::Essay;
        question.CorrectCode = 999;
        question.UserCode = 999;
        question.Answered = true;
        question.Answers[1] = QStringLiteral("typed during the exam");
        AnswerInput input;
        input.typedText = QStringLiteral("edited in review");
        bool asked = false;
        const EvaluationResult result = EvaluateAnswer(tally, question, input, [&](auto &, auto &) {
            asked = true;
            return false;
        });
        QVERIFY(!result.recorded);
        QVERIFY(result.right);
        QVERIFY(!asked);
        QCOMPARE(question.Answers[1], QStringLiteral("typed during the exam"));
        QCOMPARE(question.UserCode, qint16(999));
        QVERIFY(tally.askedList.entries().isEmpty());
    }

    // The tally keeps its default session type, which the test name treats as study; a web
    // simulation is counted and asked, scores 0 against 999, and gets no label.
    void webSimulationInStudyKeepsTheLabelEmpty() {
        SessionTally tally;
        SessionQuestion question;
        question.QID = 9;
        question.QTypeID = QType::WebSimulation;
        question.CorrectCode = 999;
        const EvaluationResult result = EvaluateAnswer(tally, question, AnswerInput(), {});
        QVERIFY(!result.right);
        QCOMPARE(result.resultLabel, QString());
        QVERIFY(!result.flashLabel);
        QVERIFY(!result.startLabelTimer);
        QCOMPARE(tally.answeredCount, qint16(1));
        QCOMPARE(qidsOf(tally.askedList), QList<qint32>{9});
    }

    // EvaluateAnswer computes the code from the input and then records it: 13 against 5 is wrong,
    // and unticking D leaves 1+4 = 5, which is right.
    void evaluateAnswerCombinesBothSteps() {
        SessionTally tally;
        SessionQuestion question = choice(5);
        AnswerInput input;
        input.ticked = {true, false, true, true, false}; // 13 against 5: wrong
        EvaluationResult result = EvaluateAnswer(tally, question, input, {});
        QCOMPARE(result.resultLabel, QStringLiteral("WRONG"));
        QCOMPARE(question.UserCode, qint16(13));
        input.ticked[3] = false;
        result = EvaluateAnswer(tally, question, input, {});
        QCOMPARE(result.resultLabel, QStringLiteral("RIGHT"));
        QCOMPARE(question.UserCode, qint16(5));
    }

    // The asked list drops duplicates and keeps first-seen order: 5, 3, 5, 8, 3 gives 5, 3, 8.
    void historyLists() {
        LogRecorder sink;
        SessionTally tally;
        for (qint32 qid : {5, 3, 5, 8, 3})
            tally.AddToAskedList(qid);
        QCOMPARE(tally.askedList.entries(), (QList<HistoryList::Entry>{{5, 1}, {3, 1}, {8, 1}}));
        QVERIFY(tally.askedList.contains(8));
        QVERIFY(!tally.askedList.contains(4));
        QVERIFY(tally.rightList.entries().isEmpty());

        // Filling the right list with 500 distinct QIDs logs nothing.
        for (qint32 qid = 1; qid <= 500; ++qid)
            tally.AddToRightList(qid);
        QVERIFY(sink.texts().isEmpty());
        // At 500 entries, re-adding a present QID stays silent, while a new one (501) is dropped
        // and logged as out of range.
        tally.AddToRightList(250); // already there: fine
        tally.AddToRightList(501);
        QCOMPARE(tally.rightList.entries().size(), 500);
        QVERIFY(!tally.rightList.contains(501));
        QCOMPARE(sink.texts(), QStringList{"Error in AddToRightList: Subscript out of range"});
    }

    void sessionTypeFromSim_data() {
        QTest::addColumn<QString>("sim");
        QTest::addColumn<SessionType>("type");
        // "TRUE" maps to exam and "FALSE" to study; any other string, the empty one included, also
        // gives study.
        QTest::newRow("TRUE") << "TRUE" << SessionType::Exam;
        QTest::newRow("FALSE") << "FALSE" << SessionType::Study;
        QTest::newRow("ADAPTIVE") << "ADAPTIVE" << SessionType::Adaptive;
        QTest::newRow("FLASH") << "FLASH" << SessionType::Flash;
        QTest::newRow("anything else") << "" << SessionType::Study;
    }
    void sessionTypeFromSim() {
        QFETCH(QString, sim);
        QFETCH(SessionType, type);
        QCOMPARE(SessionTypeFromSim(sim), type);
    }
};

QTEST_GUILESS_MAIN(TstEvaluation)
#include "tst_evaluation.moc"
