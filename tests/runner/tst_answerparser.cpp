/*
 * Checks how ParseAnswers turns a stored question row into a SessionQuestion for each question
 * type. For choice questions it covers the display order of the answers, the correct-answer bits
 * that result from that order, and the all/none-of-the-above exception. It also covers drag and
 * drop item;target pairs and the dealt drag items, the three parts of a hot spot answer, typed and
 * web answers, and the error texts for bad input. Each test queues fractions in the harness's
 * random source, then checks the parsed fields and the number of draws taken, so any change to the
 * order of draws shows up as a count mismatch. Rows are built with scrambled answers, and answers
 * the parser leaves scrambled are read back through UnscrambleText.
 */
#include "runner/AnswerParser.h"
#include "runner/QuestionTypes.h"
#include "storage/SettingsStore.h"
#include "support/TestHarness.h"

#include <QTest>
#include <algorithm>

namespace {

// A row whose answers are given plain and stored scrambled, as in an exam file.
QuestionRow rowWith(const QStringList &plainAnswers, qint32 correct = 0) {
    // Every row gets QID 7, matching the "QID #7" in the expected error texts; answers past the
    // fifth are dropped and missing slots stay default.
    QuestionRow row;
    row.QID = 7;
    row.CorrectAnswer = correct;
    for (int k = 0; k < 5 && k < plainAnswers.size(); ++k)
        row.Answer[std::size_t(k)] = ScrambleText(plainAnswers.at(k));
    return row;
}

// Reverses the scrambling so comparisons can use readable text, for fields the parser keeps
// scrambled.
QStringList plain(const SessionQuestion::Five &stored) {
    QStringList result;
    for (const QString &text : stored)
        result << UnscrambleText(text);
    return result;
}

// Copies the five fixed slots unchanged, for fields the parser stores as plain text.
QStringList list(const SessionQuestion::Five &texts) {
    return {texts.begin(), texts.end()};
}

} // namespace

class TstAnswerParser : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

    // A result that differs from expectOk only prints a warning; the question is returned either
    // way, so the caller's comparisons decide the outcome.
    SessionQuestion parsed(qint16 type, const QuestionRow &row, bool expectOk = true) {
        SessionQuestion question;
        question.QID = row.QID;
        question.QTypeID = type;
        QString error;
        const bool ok = ParseAnswers(question, row, &error);
        if (ok != expectOk)
            qWarning("ParseAnswers gave %d: %s", int(ok), qPrintable(error));
        return question;
    }

private slots:
    // Each test function gets a fresh harness, so queued random values, draw counts and clock
    // ticks never carry over between cases.
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // Display positions: P = round-half-even(r * a) - 1 (1 when negative), redrawn until new.
    void choicePositions_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("correct");
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("correctCode");
        QTest::addColumn<int>("drawsTaken");

        // The whitespace-only answers are not counted, so a = 2: 0.1 gives round(0.2) - 1 = -1, so
        // A0 goes to position 1, and 0.4 gives round(0.8) - 1 = 0 for A1. CorrectAnswer 1 marks
        // A0, which now sits at position 1, giving code 2.
        QTest::newRow("2 answers, swapped")
            << 1 << QStringList{"A0", "A1", " ", "  ", ""} << 1 << QList<double>{0.1, 0.4}
            << QStringList{"A1", "A0", " ", "  ", ""} << 2 << 2;
        // 0.25 gives round(0.5) = 0, hence -1 and position 1; 0.75 gives round(1.5) = 2, position
        // 1 again, so it is redrawn; 0.5 gives position 0. Every draw is counted, including the
        // rejected one.
        QTest::newRow("2 answers, halves go to even, repeats are drawn again")
            << 2 << QStringList{"A0", "A1", "", "", ""} << 2 << QList<double>{0.25, 0.75, 0.5}
            << QStringList{"A1", "A0", "", "", ""} << 1 << 3;
        QTest::newRow("3 answers, CorrectAnswer 5 gives 5 (P0 = 2, P2 = 0)")
            << 1 << QStringList{"A0", "A1", "A2", "", ""} << 5 << QList<double>{0.9, 0.6, 0.1, 0.3}
            << QStringList{"A2", "A1", "A0", "", ""} << 5 << 4;
        QTest::newRow("3 answers, CorrectAnswer 5 gives 6 (P0 = 1, P2 = 2)")
            << 1 << QStringList{"A0", "A1", "A2", "", ""} << 5 << QList<double>{0.5, 0.2, 0.9}
            << QStringList{"A1", "A0", "A2", "", ""} << 6 << 3;
        // The draws put A0..A3 at positions 3, 0, 2, 1 (0.95 gives round(3.8) - 1 = 3).
        // CorrectAnswer 8 is A3's bit, and A3 lands at position 1, so the code is 2.
        QTest::newRow("4 answers") << 2 << QStringList{"A0", "A1", "A2", "A3", ""} << 8
                                   << QList<double>{0.95, 0.3, 0.7, 0.5}
                                   << QStringList{"A1", "A3", "A2", "A0", ""} << 2 << 4;
        // CorrectAnswer 3 marks A0 and A1, which land at positions 4 and 3, giving bits 16 + 8.
        QTest::newRow("5 answers reversed") << 1 << QStringList{"A0", "A1", "A2", "A3", "A4"} << 3
                                            << QList<double>{0.95, 0.8, 0.6, 0.4, 0.2}
                                            << QStringList{"A4", "A3", "A2", "A1", "A0"} << 24 << 5;
        QTest::newRow("trailing line breaks are dropped, inner ones kept")
            << 1 << QStringList{"A0\r\n", "line\r\nA1\r\n\r\n", "", "", ""} << 3
            << QList<double>{0.6, 0.1} << QStringList{"A0", "line\r\nA1", "", "", ""} << 3 << 2;
        // No draw is made when there is only one answer.
        QTest::newRow("a single answer keeps its place")
            << 2 << QStringList{"A0", "", "", "", ""} << 1 << QList<double>{0.1}
            << QStringList{"A0", "", "", "", ""} << 1 << 0;
    }
    void choicePositions() {
        QFETCH(int, type);
        QFETCH(QStringList, answers);
        QFETCH(int, correct);
        QFETCH(QList<double>, draws);
        QFETCH(QStringList, shown);
        QFETCH(int, correctCode);
        QFETCH(int, drawsTaken);
        // Queued fractions are handed out in order, and draws counts how many were used.
        h->random->values = draws;
        const SessionQuestion question = parsed(qint16(type), rowWith(answers, correct));
        QCOMPARE(plain(question.Answers), shown);
        QCOMPARE(question.CorrectCode, qint16(correctCode));
        QCOMPARE(h->random->draws, drawsTaken);
    }

    void allOrNoneKeepsStoredOrder_data() {
        // Matching ignores case and finds the phrase anywhere in the answer, but only the exact
        // wording "all of the above" or "none of the above" counts.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("all, mixed case") << "All of the Above" << true;
        QTest::newRow("none, mixed case") << "nOnE oF tHe AbOvE." << true;
        QTest::newRow("inside a longer answer") << "Both (all of the above)" << true;
        QTest::newRow("other wording shuffles") << "All the above" << false;
    }
    void allOrNoneKeepsStoredOrder() {
        QFETCH(QString, answer);
        QFETCH(bool, kept);
        // Five draws are queued so a shuffle has values to use; a kept order uses none of them and
        // passes CorrectAnswer 9 through unchanged.
        h->random->values = {0.1, 0.4, 0.9, 0.6, 0.3};
        const SessionQuestion question =
            parsed(QType::SingleAnswer, rowWith({"A0", "A1", "A2", answer, ""}, 9));
        if (kept) {
            QCOMPARE(plain(question.Answers), (QStringList{"A0", "A1", "A2", answer, ""}));
            QCOMPARE(question.CorrectCode, qint16(9));
            QCOMPARE(h->random->draws, 0);
        } else {
            QVERIFY(plain(question.Answers) != (QStringList{"A0", "A1", "A2", answer, ""}));
            QVERIFY(h->random->draws > 0);
        }
    }

    void dragAndDropPairs() {
        // k = 0 draws 2; k = 1 draws 2 again, then 0; k = 2 draws 1.
        h->random->values = {0.9, 0.95, 0.1, 0.3};
        // Sixty characters, which shows that targets are cut to 48 after uppercasing.
        const QString longTarget = QStringLiteral("t").repeated(60);
        const SessionQuestion question =
            parsed(QType::DragAndDrop,
                   rowWith({"a.png ; t1.png", "B.PNG;t2.png", "c.png;  " + longTarget, "", ""}, 0));
        // Both halves of each pair are split at ';', trimmed and uppercased.
        QCOMPARE(list(question.PairItems), (QStringList{"A.PNG", "B.PNG", "C.PNG", "", ""}));
        QCOMPARE(list(question.PairTargets),
                 (QStringList{"T1.PNG", "T2.PNG", longTarget.toUpper().left(48), "", ""}));
        // A went to slot 2, B to slot 0 and C to the remaining slot 1.
        QCOMPARE(list(question.DragItems), (QStringList{"B.PNG", "C.PNG", "A.PNG", "", ""}));
        // Nothing is placed yet, and a drag and drop question gets no correct code.
        QCOMPARE(list(question.PlacedItems), (QStringList{"", "", "", "", ""}));
        QCOMPARE(question.CorrectCode, qint16(0));
        // The answers are shuffled like a choice question's afterwards.
        QVERIFY(h->random->draws > 4);
    }

    void dragAndDropIsAlwaysAPermutation() {
        // The double's own sequence: many different shuffles, every one complete.
        QSet<QStringList> seen;
        // No values are queued here, so the harness supplies its own fractions.
        for (int round = 0; round < 60; ++round) {
            const SessionQuestion question =
                parsed(QType::DragAndDrop, rowWith({"a;1", "b;2", "c;3", "d;4", "e;5"}, 0));
            QStringList items = list(question.DragItems);
            seen.insert(items);
            std::sort(items.begin(), items.end());
            QCOMPARE(items, (QStringList{"A", "B", "C", "D", "E"}));
        }
        // More than 10 distinct orders in 60 rounds shows the shuffle does not settle on one
        // order.
        QVERIFY(seen.size() > 10);
    }

    // Pairs after an empty answer (an exam not built by rectool) still take the first rows, so
    // every item is dealt and the question can be answered right.
    void dragAndDropPairsAfterAGap() {
        const SessionQuestion question =
            parsed(QType::DragAndDrop, rowWith({"", " ", "a;1", "b;2", "c;3"}, 0));
        QCOMPARE(list(question.PairItems), (QStringList{"A", "B", "C", "", ""}));
        QCOMPARE(list(question.PairTargets), (QStringList{"1", "2", "3", "", ""}));
        QStringList items = list(question.DragItems);
        std::sort(items.begin(), items.end());
        // The two unused slots are dealt as empty strings among the items.
        QCOMPARE(items, (QStringList{"", "", "A", "B", "C"}));
    }

    void dragAndDropOutOfTries() {
        QList<double> zeros;
        // 1200 zeros are more than the parser can use, so the cap on tries stops it, not an empty
        // queue.
        zeros.fill(0.0, 1200);
        h->random->values = zeros;
        const SessionQuestion question =
            parsed(QType::DragAndDrop, rowWith({"a;1", "b;2", "c;3", "", ""}, 0));
        QCOMPARE(list(question.DragItems), (QStringList{"A", "B", "C", "", ""}));
        // One draw that lands, 1000 that do not; then parsing of the question ends.
        QCOMPARE(h->random->draws, 1001);
        // Answers stay empty because parsing ended before the choice shuffle.
        QCOMPARE(list(question.Answers), (QStringList{"", "", "", "", ""}));
    }

    void hotSpot_data() {
        QTest::addColumn<QString>("answer0");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("regions");
        QTest::addColumn<QString>("region");
        // Each part is uppercased, and the region name goes to Answers[0] without scrambling.
        QTest::newRow("three parts") << "net.png;net.rgn;Router;"
                                     << "NET.PNG"
                                     << "NET.RGN"
                                     << "ROUTER";
        QTest::newRow("a fourth part is ignored") << "a.png;b.rgn;Hub;extra;"
                                                  << "A.PNG"
                                                  << "B.RGN"
                                                  << "HUB";
        // Three empty parts, each ended by ';', still parse.
        QTest::newRow("empty parts") << ";;;"
                                     << ""
                                     << ""
                                     << "";
    }
    void hotSpot() {
        QFETCH(QString, answer0);
        QFETCH(QString, picture);
        QFETCH(QString, regions);
        QFETCH(QString, region);
        // CorrectAnswer 4 is supplied, yet a hot spot question always comes out with code 0.
        const SessionQuestion question = parsed(QType::HotSpot, rowWith({answer0}, 4));
        QCOMPARE(question.HotSpotPicture, picture);
        QCOMPARE(question.HotSpotRegions, regions);
        QCOMPARE(question.Answers[0], region);
        QCOMPARE(question.CorrectCode, qint16(0));
        QCOMPARE(question.HotSpotChosen, QString());
    }

    void failures_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("answer0");
        QTest::addColumn<int>("correct");
        QTest::addColumn<QString>("error");
        const QString hotSpot = QStringLiteral(
            "The hot spot answer of QID #7 does not hold a picture, a region file and a region "
            "name, each ended by \";\".");
        // Every part must end with ';', so a missing final ';' fails just like a lone file name.
        QTest::newRow("hot spot, last part not ended") << 7 << "a.png;b.rgn;Router" << 0 << hotSpot;
        QTest::newRow("hot spot, no semicolon") << 7 << "a.png" << 0 << hotSpot;
        QTest::newRow("drag and drop without a pair")
            << 6 << "no pair here" << 0
            << "The drag and drop question QID #7 has no item;target pair.";
        // 40000 is above 32767, the largest value the qint16 CorrectCode can hold.
        QTest::newRow("correct answer beyond 16 bits") << 1 << "A0" << 40000 << "Overflow";
    }
    void failures() {
        QFETCH(int, type);
        QFETCH(QString, answer0);
        QFETCH(int, correct);
        QFETCH(QString, error);
        SessionQuestion question;
        question.QID = 7;
        question.QTypeID = qint16(type);
        QString reported;
        // Unlike parsed(), this builds the question directly and requires ParseAnswers to return
        // false with the given text.
        QVERIFY(!ParseAnswers(question, rowWith({answer0, "A1"}, correct), &reported));
        QCOMPARE(reported, error);
    }

    void typedAndWebAnswers() {
        // Trailing line breaks are trimmed. Slots 0 and 2 are kept scrambled, the other slots are
        // cleared, and both types get CorrectCode 999.
        const QuestionRow row =
            rowWith({"#KEYWORD(dns)\r\n", "unused", "Model answer\n", "x", "y"});
        for (const qint16 type : {QType::FillInBlank, QType::Essay}) {
            const SessionQuestion question = parsed(type, row);
            QCOMPARE(question.Answers[0], ScrambleText(QStringLiteral("#KEYWORD(dns)")));
            QCOMPARE(question.Answers[2], ScrambleText(QStringLiteral("Model answer")));
            QCOMPARE(question.Answers[1], QString());
            QCOMPARE(question.Answers[3], QString());
            QCOMPARE(question.Answers[4], QString());
            QCOMPARE(question.CorrectCode, qint16(999));
        }
        // A web simulation keeps none of its answers, and none of the three types draws a random
        // number.
        const SessionQuestion web = parsed(QType::WebSimulation, row);
        QCOMPARE(web.CorrectCode, qint16(999));
        QCOMPARE(list(web.Answers), (QStringList{"", "", "", "", ""}));
        QCOMPARE(h->random->draws, 0);
    }
};

QTEST_GUILESS_MAIN(TstAnswerParser)
#include "tst_answerparser.moc"
