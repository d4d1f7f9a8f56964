// Reading GIFT, Aiken and Moodle XML files and what an import makes of them: the exam's
// questions, their answer patterns, subcategories, content files, and the questions left out.

#include "exchange/AnswerPatterns.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/ExchangeText.h"
#include "exchange/GiftFormat.h"
#include "exchange/ImportPlan.h"
#include "presentation/basFIBEssay.h"
#include "support/PictureWorkDouble.h"
#include "support/TestHarness.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace exchange;

namespace {

// Folder of the exchange fixtures in the source tree.
const QString kData = QStringLiteral(TESMORA_SOURCE_DIR "/tests/exchange/data/");
// The marker placed on both sides of a picture file name in stored question text.
const QString kPicture = QStringLiteral("\\\\\\");

// A missing fixture ends the whole run through qFatal, not just the current case.
QByteArray fixture(const QString &name) {
    QFile file(kData + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Guesses the format from the bytes and the path, reads the fixture and plans its import under the
// file's base name, "mapping" for every fixture here. When no picture double is given, a local one
// is used and its work is thrown away.
ImportPlan planOf(const QString &name, PictureWorkDouble *pictures = nullptr) {
    const QByteArray data = fixture(name);
    const Source source{data, kData + name};
    const Format *format = guessFormat(source);
    // A fixture whose format goes unrecognised, or that fails to read, stops the run, so every
    // case works on a complete plan.
    if (!format)
        qFatal("no format for %s", qPrintable(name));
    Document document;
    ReadError error;
    if (!format->read(source, &document, &error, {}))
        qFatal("%s: %s", qPrintable(name), qPrintable(error.text()));
    PictureWorkDouble own;
    return planImport(document, QFileInfo(name).completeBaseName(), pictures ? *pictures : own);
}

// Writes each remark as a "number. label: text" line; an empty list gives an empty string, which
// is what the Aiken row's notes expect.
QString remarks(const QList<QuestionRemark> &list) {
    QStringList lines;
    for (const QuestionRemark &remark : list)
        lines << QStringLiteral("%1. %2: %3").arg(remark.number).arg(remark.label, remark.text);
    return lines.join(QLatin1Char('\n'));
}

// Returns "(read)" when the read succeeds, so a row that expects an error fails with a visible
// marker instead of an empty message.
QString readError(const QString &formatId, const QByteArray &data) {
    Document document;
    ReadError error;
    if (findFormat(formatId)->read({data, QString()}, &document, &error, {}))
        return QStringLiteral("(read)");
    return error.text();
}

} // namespace

class TstExchangeImport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // Each imported question of the fixtures: type, text, answers, correct answer,
    // explanation and subcategory.
    void questions_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("qid");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("correct");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("group");
        const QString g = QStringLiteral("mapping.gift");
        // The explanation is the question's name, then its general feedback, then one "answer:
        // feedback" line for each answer with feedback, with blank lines between the parts. Empty
        // parts drop out, so the missing-word row has no explanation at all.
        QTest::newRow("GIFT single answer, HTML, feedback")
            << g << 1 << 2 << "What is the capital of France?\r\nPick \"one\"."
            << QStringList{"Paris", "London", "Rome"} << 1
            << "Capital\r\n\r\nFrance has had one capital.\r\n\r\nParis: Right, since "
               "508.\r\nLondon: No, that is the capital of the United Kingdom."
            << "@mapping@mapping";
        // correct holds one bit per answer: Nile and Amazon being right gives 1 + 2 = 3.
        QTest::newRow("GIFT weights without \"=\": multiple answers")
            << g << 2 << 1 << "Which rivers are longer than 4000 km?"
            << QStringList{"Nile", "Amazon", "Thames"} << 3
            << "Longest rivers\r\n\r\nThames: Far too short."
            << "@Geography@Rivers";
        QTest::newRow("GIFT two right answers: multiple answers")
            << g << 3 << 1 << "Which is a primary colour?" << QStringList{"Red", "Blue", "Green"}
            << 3 << "Either"
            << "@Geography@Rivers";
        QTest::newRow("GIFT true/false with feedback")
            << g << 4 << 2 << "The earth is round." << QStringList{"True", "False"} << 1
            << "Earth is round\r\n\r\nTrue: Yes.\r\nFalse: Look again."
            << "@Geography@Rivers";
        QTest::newRow("GIFT missing word") << g << 5 << 2 << "Grant is _____ in Grant's tomb."
                                           << QStringList{"buried", "entombed", "living"} << 2 << ""
                                           << "@Geography@Rivers";
        // Several short answers become one pattern of trimmed comparisons joined by OR; letter
        // case is not part of the pattern, as the patterns case shows.
        QTest::newRow("GIFT short answers")
            << g << 6 << 4 << "Name the largest ocean."
            << QStringList{"#TRIM($ANSWER$) = \"Pacific\" OR TRIM($ANSWER$) = \"Pacific Ocean\""}
            << 0 << "Ocean\r\n\r\nPacific Ocean: Also right."
            << "@Geography@Geography";
        // A wildcard answer ending in "ing" becomes a contains test plus a RIGHT test on the
        // suffix's length, 3.
        QTest::newRow("GIFT wildcard")
            << g << 7 << 4 << "Give a word ending in \"ing\"."
            << QStringList{"#(INSTR(TRIM($ANSWER$), \"ing\") > 0 AND RIGHT(TRIM($ANSWER$), 3) = "
                           "\"ing\")"}
            << 0 << "Suffix"
            << "@Geography@Geography";
        // The tolerance becomes a closed range around 3.14, here 3.135 to 3.145.
        QTest::newRow("GIFT number with tolerance")
            << g << 8 << 4 << "Give pi to two places."
            << QStringList{"#ISNUMERIC($ANSWER$) AND (CDBL($ANSWER$) >= CDBL(\"3.135\") AND "
                           "CDBL($ANSWER$) <= CDBL(\"3.145\"))"}
            << 0 << "Pi"
            << "@Geography@Geography";
        QTest::newRow("GIFT number range")
            << g << 9 << 4 << "A number from 1 to 5?"
            << QStringList{"#ISNUMERIC($ANSWER$) AND (CDBL($ANSWER$) >= CDBL(\"1\") AND "
                           "CDBL($ANSWER$) <= CDBL(\"5\"))"}
            << 0 << "Range"
            << "@Geography@Geography";
        // Exact numbers become "=" tests joined by OR; the partial-credit answer is left out and
        // reported in remarksAndName.
        QTest::newRow("GIFT several numbers, partial one left out")
            << g << 10 << 4 << "Name a root of x² = 4."
            << QStringList{"#ISNUMERIC($ANSWER$) AND (CDBL($ANSWER$) = CDBL(\"2\") OR "
                           "CDBL($ANSWER$) = CDBL(\"-2\"))"}
            << 0 << "Several ranges\r\n\r\n2..2.2: Close."
            << "@Geography@Geography";
        // The essay pattern accepts any text that is not blank; slot 2 stays empty and slot 3
        // holds the model answer.
        QTest::newRow("GIFT essay: general feedback is the model answer")
            << g << 11 << 5 << "Describe a river delta."
            << QStringList{"#LEN(TRIM($ANSWER$)) > 0", "",
                           "A delta forms where a river meets the sea."}
            << 0 << "Essay\r\n\r\nA delta forms where a river meets the sea."
            << "@Geography@Geography";
        // Each pair becomes "item;target" tile names numbered by the QID and the pair's position.
        QTest::newRow("GIFT matching: tiles, the name repeats the text")
            << g << 12 << 6 << "Match the countries with their capitals."
            << QStringList{"q12_item1.png;q12_target1.png", "q12_item2.png;q12_target2.png",
                           "q12_item3.png;q12_target3.png"}
            << 0 << ""
            << "@Geography@Geography";
        // Escaped braces, "=" and "~" come through as plain characters.
        QTest::newRow("GIFT escapes and a line break")
            << g << 13 << 2 << "Which is written {1:2}?\r\nPick one."
            << QStringList{"a = b", "c ~ d"} << 1 << "Escapes"
            << "@Geography@Geography";
        const QString a = QStringLiteral("mapping.txt");
        // Aiken questions go into a group named plainly "mapping", not in the "@…@…" form the GIFT
        // and XML rows show.
        QTest::newRow("Aiken") << a << 1 << 2 << "What is 2 + 2?" << QStringList{"3", "4", "5"} << 2
                               << ""
                               << "mapping";
        QTest::newRow("Aiken question over two lines, small answer letter")
            << a << 2 << 2 << "Which of these\r\nis a prime number?" << QStringList{"2", "4"} << 1
            << ""
            << "mapping";
        const QString x = QStringLiteral("mapping.xml");
        // The picture becomes the marker around its converted name, placed after the text's line
        // break.
        QTest::newRow("XML single choice with a picture")
            << x << 1 << 2 << "Which organelle is shown?\r\n" + kPicture + "cell_one.png" + kPicture
            << QStringList{"Mitochondrion", "Nucleus"} << 1
            << "Organelle\r\n\r\nMitochondria make ATP.\r\n\r\nMitochondrion: Yes."
            << "@Biology@Cells";
        QTest::newRow("XML single=false, auto-format keeps the line break")
            << x << 2 << 1 << "Which are cells?\r\nTick all."
            << QStringList{"Neuron", "Erythrocyte", "Virus"} << 3 << "Virus: Not alive."
            << "@Biology@Cells";
        QTest::newRow("XML true/false, plain text")
            << x << 3 << 2 << "Plant cells lack a membrane & a wall."
            << QStringList{"True", "False"} << 2
            << "Membrane\r\n\r\nTrue: They have both.\r\nFalse: Right."
            << "@Biology@Cells";
        QTest::newRow("XML short answer with a wildcard")
            << x << 4 << 4 << "Which molecule stores energy?"
            << QStringList{"#TRIM($ANSWER$) = \"ATP\" OR (INSTR(TRIM($ANSWER$), \"adenosine\") > 0 "
                           "AND LEFT(TRIM($ANSWER$), 9) = \"adenosine\")"}
            << 0 << "Energy\r\n\r\nadenosine*: Full name accepted."
            << "@Biology@Cells";
        QTest::newRow("XML numerical with tolerance")
            << x << 5 << 4 << "Normal body temperature in degrees Celsius?"
            << QStringList{"#ISNUMERIC($ANSWER$) AND (CDBL($ANSWER$) >= CDBL(\"36.5\") AND "
                           "CDBL($ANSWER$) <= CDBL(\"37.5\"))"}
            << 0 << "Temperature\r\n\r\n36.5..37.5: Yes."
            << "@Biology@Cells";
        QTest::newRow("XML essay: grader information is the model answer")
            << x << 6 << 5 << "Describe mitosis."
            << QStringList{"#LEN(TRIM($ANSWER$)) > 0", "", "Mention the four phases."} << 0
            << "Four phases."
            << "@Biology@Cells";
        QTest::newRow("XML matching")
            << x << 7 << 6 << "Match the organelles."
            << QStringList{"q7_item1.png;q7_target1.png", "q7_item2.png;q7_target2.png"} << 0 << ""
            << "@Biology@Cells";
        // A picture inside an answer stays as a marker; the unreadable pictures of this question
        // are reported in remarksAndName.
        QTest::newRow("XML pictures: only the readable ones stay")
            << x << 8 << 2 << "Which colour?"
            << QStringList{kPicture + "picture.png" + kPicture + " Blue", "Red"} << 1 << "Pictures"
            << "@Biology@Biology";
    }
    void questions() {
        QFETCH(QString, file);
        QFETCH(int, qid);
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QStringList, answers);
        QFETCH(int, correct);
        QFETCH(QString, explanation);
        QFETCH(QString, group);
        const ImportPlan plan = planOf(file);
        QVERIFY(qid <= plan.questions.size());
        const ExamSourceQuestion &q = plan.questions.at(qid - 1);
        QCOMPARE(q.QID, qid);
        QCOMPARE(q.QTypeID, type);
        QCOMPARE(q.Question, text);
        QStringList stored(q.Answers.begin(), q.Answers.end());
        // Empty answer slots at the end are dropped, so the rows list only the slots in use.
        while (!stored.isEmpty() && stored.last().isEmpty())
            stored.removeLast();
        QCOMPARE(stored, answers);
        QCOMPARE(q.CorrectAnswer, correct);
        QCOMPARE(q.Explanation, explanation);
        QCOMPARE(q.Groups.size(), 1);
        // Group IDs are 1-based indexes into plan.groups.
        QCOMPARE(plan.groups.at(q.Groups.first() - 1).Name, group);
    }

    // What the summary lists: the questions left out and what changed, per file; the exam's
    // default name.
    void remarksAndName_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("skipped");
        QTest::addColumn<QString>("notes");
        // More than five answers, more than five pairs, and descriptions cause a skip; weights,
        // extra right answers, partial credit and unmatched answers only add notes.
        QTest::newRow("GIFT") << "mapping.gift"
                              << "mapping"
                              << "4. Six choices: it has 6 answers; a question here has at most 5\n"
                                 "14. Big match: it has 6 pairs; a drag-and-drop question here has "
                                 "at most 5\n"
                                 "15. Heading: it is a description without answers"
                              << "2. Longest rivers: This program gives no partial credit: the "
                                 "answer counts as right only when exactly the answers with a "
                                 "positive weight are chosen.\n"
                                 "3. Either: Several answers are marked right where the file lets "
                                 "only one be chosen: here all of them must be chosen.\n"
                                 "7. Ocean: Answers with partial credit are not accepted: "
                                 "\"Atlantic\" (50%).\n"
                                 "11. Several ranges: Answers with partial credit are not "
                                 "accepted: 2.1:0.1 (50%).\n"
                                 "13. Match: One answer that belongs to no item is left out.";
        QTest::newRow("Aiken") << "mapping.txt"
                               << "mapping"
                               << "3. Too many answers?: it has 6 answers; a question here has at "
                                  "most 5"
                               << "";
        // The default name here is "Biology", not the file's base name, and each picture problem
        // of question 12 gets its own note.
        QTest::newRow("Moodle XML")
            << "mapping.xml"
            << "Biology"
            << "8. Cloze: cloze questions (answers embedded in the text) are not supported\n"
               "9. Growth: calculated questions (numbers drawn at random) are not supported\n"
               "10. Random: random questions are drawn from a category when a quiz runs and hold "
               "no question of their own\n"
               "11. Intro: it is a description without answers"
            << "2. Which are cells: This program gives no partial credit: the answer counts as "
               "right only when exactly the answers with a positive weight are chosen.\n"
               "4. Energy: Letter case is not checked: answers are compared in capitals.\n"
               "5. Temperature: Units are not checked: the answer is the number alone.\n"
               "7. Match: One answer that belongs to no item is left out.\n"
               "12. Pictures: A picture (https://example.org/x.png) is left out: it is not stored "
               "in the file.\n"
               "12. Pictures: The picture broken.png is left out: its data cannot be read.\n"
               "12. Pictures: The picture missing.png is left out: the file does not hold it.\n"
               "12. Pictures: The picture notpng.png cannot be read and is left out.";
    }
    void remarksAndName() {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, skipped);
        QFETCH(QString, notes);
        const ImportPlan plan = planOf(file);
        QCOMPARE(plan.defaultExamName, name);
        QCOMPARE(remarks(plan.skipped), skipped);
        QCOMPARE(remarks(plan.notes), notes);
    }

    // The content files: pictures converted once, a tile per matching item and target, the
    // same words on one tile only.
    void contentFiles() {
        PictureWorkDouble pictures;
        const ImportPlan plan = planOf(QStringLiteral("mapping.xml"), &pictures);
        QStringList files;
        for (const ContentFile &file : plan.content)
            files << file.name + QLatin1Char('=') +
                         (file.kind == ContentFile::Kind::Picture ? QStringLiteral("picture")
                                                                  : file.text);
        // Items are the answers and targets the texts they are matched to, as
        // "q7_item1.png=Energy" beside "q7_target1.png=Mitochondrion" shows; pictures and tiles
        // follow question order.
        QCOMPARE(files, QStringList({"cell_one.png=picture", "q7_item1.png=Energy",
                                     "q7_target1.png=Mitochondrion", "q7_item2.png=Proteins",
                                     "q7_target2.png=Ribosome", "picture.png=picture"}));
        // The first picture has been converted to PNG.
        QVERIFY(plan.content.first().png.startsWith(kPngSignature));

        Document document;
        ReadError error;
        QVERIFY(readGift("Match.{=One -> Yes =Two -> No =Three -> Yes}", &document, &error, {}));
        const ImportPlan shared = planImport(document, QStringLiteral("x"), pictures);
        // "Yes" answers both One and Three, so the third pair reuses q1_item1.png while Three gets
        // its own target tile.
        QCOMPARE(QStringList(shared.questions.first().Answers.begin(),
                             shared.questions.first().Answers.begin() + 3),
                 QStringList({"q1_item1.png;q1_target1.png", "q1_item2.png;q1_target2.png",
                              "q1_item1.png;q1_target3.png"}));
    }

    // The patterns accept what the file's own rules accept, letter case aside.
    void patterns_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("qid");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        const QString g = QStringLiteral("mapping.gift");
        QTest::newRow("short answer, other case") << g << 6 << "pacific" << true;
        QTest::newRow("second answer, blanks around") << g << 6 << " Pacific Ocean " << true;
        // Blanks around an answer are trimmed, but blanks inside it count.
        QTest::newRow("blanks inside count") << g << 6 << "PacificOcean" << false;
        QTest::newRow("partial answer refused") << g << 6 << "Atlantic" << false;
        QTest::newRow("wildcard") << g << 7 << "Singing" << true;
        QTest::newRow("wildcard stands for nothing") << g << 7 << "ing" << true;
        QTest::newRow("wildcard at the wrong end") << g << 7 << "ingot" << false;
        QTest::newRow("inside the tolerance") << g << 8 << "3.14" << true;
        QTest::newRow("outside the tolerance") << g << 8 << "3.146" << false;
        // Only a point works as the decimal separator.
        QTest::newRow("decimal comma") << g << 8 << "3,14" << false;
        // Range limits are inclusive: "5.0" equals the upper bound 5.
        QTest::newRow("range limit") << g << 9 << "5.0" << true;
        QTest::newRow("above the range") << g << 9 << "5.01" << false;
        QTest::newRow("words instead of a number") << g << 9 << "three" << false;
        QTest::newRow("second exact number") << g << 10 << "-2" << true;
        QTest::newRow("partial number refused") << g << 10 << "2.1" << false;
        QTest::newRow("essay with a word") << g << 11 << "Mud" << true;
        QTest::newRow("essay of blanks") << g << 11 << "   " << false;
        const QString x = QStringLiteral("mapping.xml");
        QTest::newRow("case-sensitive source, any case here") << x << 4 << "atp" << true;
        QTest::newRow("wildcard answer") << x << 4 << "Adenosine triphosphate" << true;
        QTest::newRow("wrong answer of the file") << x << 4 << "AMP" << false;
        QTest::newRow("tolerance") << x << 5 << "37.2" << true;
        QTest::newRow("outside tolerance") << x << 5 << "38" << false;
    }
    void patterns() {
        QFETCH(QString, file);
        QFETCH(int, qid);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        const ImportPlan plan = planOf(file);
        QString error;
        QCOMPARE(FIBEssayMatches(plan.questions.at(qid - 1).Answers[0], typed, &error), right);
        // An error mentioning "Syntax" would mean a generated pattern failed to parse.
        QCOMPARE(error.contains(QStringLiteral("Syntax")), false);
    }

    // Wildcard patterns of every shape, and the answers read back from them.
    void shortAnswerPatterns_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("accepted");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("two wildcards in the middle")
            << QStringList{"a*b*c"} << QStringList{"abc", "aXbYc", "a b c"}
            << QStringList{"acb", "ab", "bac"};
        QTest::newRow("contains") << QStringList{"*b*"} << QStringList{"abc", "b"}
                                  << QStringList{"ac"};
        // "x*x" needs two separate x's, so "x" alone is refused although it starts and ends with
        // x.
        QTest::newRow("ends must not overlap")
            << QStringList{"x*x"} << QStringList{"xx", "xax"} << QStringList{"x"};
        QTest::newRow("a star written \\*")
            << QStringList{"a\\*b"} << QStringList{"a*b"} << QStringList{"ab", "axb"};
        // A lone star accepts even an empty answer.
        QTest::newRow("any answer")
            << QStringList{"*"} << QStringList{"anything", ""} << QStringList{};
        // Quotes and "%1" survive inside the pattern's quoted strings and match only literally.
        QTest::newRow("quotes and percent signs")
            << QStringList{"say \"%1\"", "x"} << QStringList{"say \"%1\"", "x"}
            << QStringList{"say %1"};
        // A leading "#" in an answer is kept as text, not taken as the start of a pattern.
        QTest::newRow("starts with #")
            << QStringList{"#1"} << QStringList{"#1"} << QStringList{"1"};
        // Four wildcards is the most allowed, as the five-wildcard row of patternsRefused shows.
        QTest::newRow("three middle pieces")
            << QStringList{"1*2*3*4*5"} << QStringList{"1a2b3c4d5", "12345"}
            << QStringList{"1a2b4c3d5"};
    }
    void shortAnswerPatterns() {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, accepted);
        QFETCH(QStringList, refused);
        QString pattern;
        QString why;
        QVERIFY2(shortAnswerPattern(answers, &pattern, &why), qPrintable(why));
        for (const QString &typed : accepted)
            QVERIFY2(FIBEssayMatches(pattern, typed), qPrintable(typed + " / " + pattern));
        for (const QString &typed : refused)
            QVERIFY2(!FIBEssayMatches(pattern, typed), qPrintable(typed + " / " + pattern));
        // shortAnswersOf must recover the exact answer list, so exported short answers can be
        // listed again.
        QCOMPARE(shortAnswersOf(pattern), std::optional<QStringList>(answers));
    }

    // The reserved-word check ignores letter case, so "keyword(x)" is refused like "KEYWORD(";
    // "a*b*c*d*e*f" has five wildcards; answers of blanks alone count as having no text.
    void patternsRefused_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("why");
        QTest::newRow("reserved word") << QStringList{"keyword(x)", "y"}
                                       << "the answer \"keyword(x)\" contains \"KEYWORD(\" or "
                                          "\"$ANSWER$\", which answer patterns reserve";
        QTest::newRow("too many wildcards") << QStringList{"a*b*c*d*e*f"}
                                            << "the answer \"a*b*c*d*e*f\" has more than 4 "
                                               "wildcards";
        QTest::newRow("nothing") << QStringList{" ", ""} << "it has no answer with text";
    }
    void patternsRefused() {
        QFETCH(QStringList, answers);
        QFETCH(QString, why);
        QString pattern;
        QString reason;
        QVERIFY(!shortAnswerPattern(answers, &pattern, &reason));
        QCOMPARE(reason, why);
    }

    // Patterns this code did not generate must give neither answers nor ranges. The three cases
    // are a KEYWORD pattern, a comparison followed by an extra "AND TRUE", and a wildcard test
    // whose LEFT length of 2 does not fit its one-letter text "a".
    void foreignPatternsAreNotAnswers() {
        for (const QString &pattern :
             {QStringLiteral("#KEYWORD(dns)"), QStringLiteral("#TRIM($ANSWER$) = \"A\" AND TRUE"),
              QStringLiteral("#(INSTR(TRIM($ANSWER$), \"a\") > 0 AND LEFT(TRIM($ANSWER$), 2) = "
                             "\"a\")")}) {
            QCOMPARE(shortAnswersOf(pattern), std::nullopt);
            QCOMPARE(numericRangesOf(pattern), std::nullopt);
        }
        NumberRange first;
        first.low = 1.5;
        first.high = 2.5;
        NumberRange second;
        second.low = second.high = -3;
        const QList<NumberRange> ranges{first, second};
        // A range and an exact number go through numericPattern and come back with their bounds.
        const std::optional<QList<NumberRange>> back = numericRangesOf(numericPattern(ranges));
        QVERIFY(back);
        QCOMPARE(back->size(), 2);
        QCOMPARE(back->at(0).low, 1.5);
        QCOMPARE(back->at(1).high, -3.0);
    }

    // One message naming the line, the column and what was expected; nothing is read.
    void readErrors_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error");
        QTest::newRow("GIFT unclosed answers")
            << "gift" << QByteArray("::Q::Text {=a ~b\n\n::R::x{T}")
            << "line 1, column 11: expected \"}\" to close the answers that start here (a blank "
               "line ends a question)";
        QTest::newRow("GIFT unclosed answers after comments and lines")
            << "gift" << QByteArray("// a comment\n\n::Q::\nText {\n=a\n\n")
            << "line 4, column 6: expected \"}\" to close the answers that start here (a blank "
               "line ends a question)";
        QTest::newRow("GIFT brace in the text")
            << "gift" << QByteArray("Text } more {T}")
            << "line 1, column 6: expected \"{\" before \"}\" (write \\} for a brace in the text)";
        QTest::newRow("GIFT brace in an answer")
            << "gift" << QByteArray("Q{=a {b}")
            << "line 1, column 6: expected \"}\" before another \"{\" (write \\{ for a brace in an "
               "answer)";
        QTest::newRow("GIFT two sets of answers")
            << "gift" << QByteArray("Q {T} and {F}")
            << "line 1, column 11: expected one set of answers per question, but a second \"{\" "
               "follows";
        QTest::newRow("GIFT unclosed name")
            << "gift" << QByteArray("::Name Text {T}")
            << "line 1, column 1: expected \"::\" to end the question name that starts here";
        QTest::newRow("GIFT answer without = or ~")
            << "gift" << QByteArray("Q {a =b}")
            << "line 1, column 4: expected \"=\" or \"~\" before an answer";
        QTest::newRow("GIFT weight not a number")
            << "gift" << QByteArray("Q {~%x%a =b}")
            << "line 1, column 5: expected a percentage between the two \"%\"";
        QTest::newRow("GIFT unclosed weight")
            << "gift" << QByteArray("Q {~%50a =b}")
            << "line 1, column 5: expected a second \"%\" to end the answer's weight";
        QTest::newRow("GIFT number") << "gift" << QByteArray("Q {#abc}")
                                     << "line 1, column 5: expected a number, \"number:tolerance\" "
                                        "or \"low..high\"";
        QTest::newRow("GIFT matching and choices mixed")
            << "gift" << QByteArray("Q {=a -> b =c}")
            << "line 1, column 12: expected \"=item -> match\" in every answer of a matching "
               "question";
        QTest::newRow("GIFT true/false feedbacks")
            << "gift" << QByteArray("Q {T#a#b#c}")
            << "line 1, column 5: expected at most two feedbacks after a true/false answer";
        // Column 9 is the "C" after "ANSWER: "; the message lists the letters the question has,
        // here only A.
        QTest::newRow("Aiken unknown letter")
            << "aiken" << QByteArray("Q\nA. x\nANSWER: C")
            << "line 3, column 9: expected one of the answer letters A after \"ANSWER:\"";
        QTest::newRow("Aiken without ANSWER")
            << "aiken" << QByteArray("Q\nA. x\nB. y\n")
            << "line 1, column 1: expected an ANSWER: line for the question that starts here";
        QTest::newRow("Aiken ANSWER first")
            << "aiken" << QByteArray("\nANSWER: A")
            << "line 2, column 1: expected a question before the ANSWER: line";
        QTest::newRow("Aiken no answers")
            << "aiken" << QByteArray("Q\nANSWER: A")
            << "line 2, column 1: expected the answers (\"A. text\") before the ANSWER: line";
        QTest::newRow("Aiken stray line") << "aiken" << QByteArray("Q\nA. x\nsomething\nANSWER: A")
                                          << "line 3, column 1: expected an answer (a letter, "
                                             "\".\" or \")\" and the text) or the "
                                             "ANSWER: line";
        QTest::newRow("Aiken letter twice")
            << "aiken" << QByteArray("Q\nA. x\nA) y\nANSWER: A")
            << "line 3, column 1: expected a new answer letter, but A is used twice";
        QTest::newRow("XML tags do not match")
            << "moodlexml" << QByteArray("<quiz>\n<question type=\"essay\">\n</quiz>")
            << "line 3, column 7: invalid XML: Opening and ending tag mismatch.";
        QTest::newRow("XML another root")
            << "moodlexml" << QByteArray("<?xml version=\"1.0\"?>\n<assessment/>")
            << "line 2: expected <quiz> as the first element, not <assessment>";
        QTest::newRow("XML empty")
            << "moodlexml" << QByteArray("") << "line 1: invalid XML: Premature end of document.";
        QTest::newRow("XML numerical answer")
            << "moodlexml"
            << QByteArray("<quiz>\n<question type=\"numerical\">\n  <answer fraction=\"100\">"
                          "<text>about 3</text></answer>\n</question>\n</quiz>")
            << "line 3: expected a number as the answer of a numerical question";
        QTest::newRow("XML true/false answer")
            << "moodlexml"
            << QByteArray("<quiz><question type=\"truefalse\"><answer fraction=\"100\"><text>yes"
                          "</text></answer></question></quiz>")
            << "line 1: expected \"true\" or \"false\" as the answer of a true/false "
               "question";
        // Eighty nested <a> elements go past the limit of 64 nested elements.
        QTest::newRow("XML nested too deep")
            << "moodlexml"
            << QByteArray("<quiz><question>") + QByteArray("<a>").repeated(80) +
                   QByteArray("</a>").repeated(80) + QByteArray("</question></quiz>")
            << "line 1, column 208: invalid XML: expected at most 64 nested elements";
    }
    void readErrors() {
        QFETCH(QString, format);
        QFETCH(QByteArray, data);
        QFETCH(QString, error);
        QCOMPARE(readError(format, data), error);
    }

    // The callback allows two calls and refuses the third. The read then fails, marks the error as
    // cancelled and keeps none of the questions read so far.
    void cancelStopsReading() {
        Document document;
        ReadError error;
        const QByteArray data = fixture(QStringLiteral("mapping.gift"));
        int calls = 0;
        QVERIFY(
            !readGift(data, &document, &error, [&calls](qint64, qint64) { return ++calls < 3; }));
        QVERIFY(error.cancelled);
        QVERIFY(document.questions.isEmpty());
    }

    // A $CATEGORY line alone is enough to guess GIFT; XML with another root, prose and empty data
    // match no format.
    void guess_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("format");
        QTest::newRow("GIFT fixture") << fixture(QStringLiteral("mapping.gift")) << "gift";
        QTest::newRow("GIFT category only") << QByteArray("$CATEGORY: A\n") << "gift";
        QTest::newRow("Aiken fixture") << fixture(QStringLiteral("mapping.txt")) << "aiken";
        QTest::newRow("Moodle XML fixture")
            << fixture(QStringLiteral("mapping.xml")) << "moodlexml";
        QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><html/>") << "";
        QTest::newRow("prose") << QByteArray("Dear colleague,\nhere are my notes.\n") << "";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void guess() {
        QFETCH(QByteArray, data);
        QFETCH(QString, format);
        const Format *guessed = guessFormat({data, QString()});
        // When no format is guessed, the result compares as an empty id.
        QCOMPARE(guessed ? guessed->id : QString(), format);
    }

    // The "$course$/top" and "$module$/top" prefixes are dropped, but "top" without a context is
    // an ordinary name. Blanks around names are trimmed, and "//" is a slash inside a name.
    void categoryPaths_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("path");
        QTest::newRow("context and top") << "$course$/top/A/B" << QStringList{"A", "B"};
        QTest::newRow("plain path") << " A / B " << QStringList{"A", "B"};
        QTest::newRow("only the top") << "$module$/top" << QStringList{};
        QTest::newRow("top without context is a name") << "top/A" << QStringList{"top", "A"};
        QTest::newRow("doubled slash in a name") << "A//B/C" << QStringList{"A/B", "C"};
    }
    void categoryPaths() {
        QFETCH(QString, text);
        QFETCH(QStringList, path);
        QCOMPARE(categoryPath(text), path);
        // categoryPathText must write a path that reads back the same, with "A/B" written as
        // "A//B" as giftText shows.
        if (!path.isEmpty())
            QCOMPARE(categoryPath(categoryPathText(path)), path);
    }

    // Subcategory names never take on the meaning of the program's naming schemes.
    void subcategoryNames() {
        Document document;
        ReadError error;
        QVERIFY(
            readGift("$CATEGORY: C - Basics\n\n::A::x{T}\n\n$CATEGORY: Mail @ work\n\n::B::y{F}",
                     &document, &error, {}));
        PictureWorkDouble pictures;
        const ImportPlan plan = planImport(document, QStringLiteral("f"), pictures);
        // The hyphen between blanks becomes an en dash and "@" becomes a full-width at sign, so
        // these names cannot be split like the "@Book@…" groups of an export.
        QCOMPARE(plan.groups.at(0).Name, QString::fromUtf8("C – Basics"));
        QCOMPARE(plan.groups.at(1).Name, QString::fromUtf8("Mail ＠ work"));
    }

    void htmlText_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        const int html = int(TextFormat::Html);
        QTest::newRow("paragraphs") << "<p>One</p><p>Two</p>" << html << "One\r\nTwo";
        // Each <br> is one line break, so two in a row leave an empty line.
        QTest::newRow("line breaks") << "a<br>b<br/><br>c" << html << "a\r\nb\r\n\r\nc";
        QTest::newRow("entities")
            << "x &lt; y &amp;&amp; &quot;z&quot; &#169; &#x263A; &Omega;&nbsp;!" << html
            << QString::fromUtf8("x < y && \"z\" © ☺ Ω !");
        // An unknown entity and a lone "&" stay as written.
        QTest::newRow("unknown entity stays") << "&bogus; & x" << html << "&bogus; & x";
        QTest::newRow("white space collapses") << "  a \n\t b  " << html << "a b";
        // Moodle's auto-format keeps line breaks but still collapses other runs of blanks.
        QTest::newRow("auto-format keeps line breaks")
            << "a\nb  c" << int(TextFormat::Moodle) << "a\r\nb c";
        QTest::newRow("pre keeps blanks") << "<pre>a\n  b</pre>" << html << "a\r\n  b";
        QTest::newRow("scripts and styles go")
            << "a<script>alert(1)</script>b<style>p{}</style>c<!-- x -->d" << html << "abcd";
        QTest::newRow("other tags go") << "<b>bold</b> <a href='x'>link</a>" << html << "bold link";
        QTest::newRow("a lone < is text") << "a < b" << html << "a < b";
        QTest::newRow("a tag the text ends in is text, and so is the rest")
            << "x <a title=\"y <b>z" << html << "x <a title=\"y <b>z";
        // A semicolon 45 letters away ends no entity, so the text stays as written.
        QTest::newRow("a far semicolon ends no reference")
            << "&" + QString(45, QLatin1Char('a')) + ";" << html
            << "&" + QString(45, QLatin1Char('a')) + ";";
        // Cells of a row are joined by a blank and rows by a line break.
        QTest::newRow("table cells") << "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr>"
                                        "</table>"
                                     << html << "a b\r\nc";
        QTest::newRow("plain keeps tags")
            << "<b>x</b>  y" << int(TextFormat::Plain) << "<b>x</b>  y";
        QTest::newRow("markdown stays text")
            << "*one*\n\n- two" << int(TextFormat::Markdown) << "*one*\r\n\r\n- two";
        // A zero-width space is placed after each pair of backslashes that is followed by a
        // backslash or a star, so text from a file cannot form those markers.
        QTest::newRow("picture delimiters of the text are broken")
            << "a\\\\\\b \\\\*c;d\\\\*" << int(TextFormat::Plain)
            << QString::fromUtf8("a\\\\\u200B\\b \\\\\u200B*c;d\\\\\u200B*");
        // Control characters, whether raw or written as &#5;, are dropped, and the lone surrogate
        // &#xD800; becomes U+FFFD.
        QTest::newRow("characters a stored text cannot hold")
            << QString::fromUtf8("a\x05"
                                 "b&#5;c&#xD800;")
            << html << QString::fromUtf8("abc\uFFFD");
        // The resolver knows only p.png, so the unknown picture is dropped; the backslash before
        // the picture gets a zero-width space so it cannot join the marker.
        QTest::newRow("pictures") << "x\\<img src='p.png'> y <img src='none'>" << html
                                  << QString::fromUtf8("x\\\u200B") + kPicture + "p.png" +
                                         kPicture + " y";
    }
    void htmlText() {
        QFETCH(QString, html);
        QFETCH(int, format);
        QFETCH(QString, text);
        // The callback maps an img src to a stored picture name, returning an empty name when it
        // has none.
        const QString converted = convertText(html, TextFormat(format), [](const QString &src) {
            return src == QLatin1String("p.png") ? src : QString();
        });
        QCOMPARE(converted, text);
        // Cleaning outside text twice changes nothing.
        if (picturesIn(converted).isEmpty())
            QCOMPARE(cleanText(converted), converted);
    }

    // What the program writes as HTML reads back the same.
    void htmlRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("blanks") << "a  b   c";
        QTest::newRow("leading blank after a break") << "line1\r\n  line2";
        QTest::newRow("special characters") << "<tag> & \"q\" 'a' \ttab";
        QTest::newRow("picture") << "see " + kPicture + "p.png" + kPicture + " here";
        QTest::newRow("empty lines") << "a\r\n\r\n\r\nb";
    }
    void htmlRoundTrip() {
        QFETCH(QString, text);
        // Pictures are written as @@PLUGINFILE@@ links and read back by keeping the part after the
        // last "/", so "p.png" returns as the same marker. Blanks, tabs, special characters and
        // empty lines must all survive the trip.
        const QString html = textToHtml(
            text, [](const QString &name) { return QStringLiteral("@@PLUGINFILE@@/") + name; });
        QCOMPARE(htmlToText(html, false,
                            [](const QString &src) { return src.section(QLatin1Char('/'), -1); }),
                 text);
    }
};

QTEST_GUILESS_MAIN(TstExchangeImport)
#include "tst_exchangeimport.moc"
