/*
 * Tests the fill-in and essay answer matcher with QtTest data tables. A pattern without a leading
 * # is compared after case and blanks are folded away. A pattern starting with # is rewritten:
 * each KEYWORD(word) becomes an INSTR test, the typed answer is spliced in as a literal, and the
 * result is parsed and evaluated. The tests cover each rewriting step, the parser and evaluator on
 * their own, error texts and log lines, typed quotes that must stay inside one literal, a seeded
 * random sweep, every sample exam question, and the window's layout and result summary. Each test
 * gets a fresh TestHarness whose recorded message boxes let it check that nothing was shown.
 */
#include "presentation/FibEssayLayout.h"
#include "presentation/ScriptExpression.h"
#include "presentation/basFIBEssay.h"
#include "runner/AnswerEvaluation.h"
#include "runner/QuestionTypes.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamSource.h"
#include "storage/SettingsStore.h"
#include "storage/VbText.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <random>

namespace {

// A result as "B:true", "N:3", "T:text" or "E:<error number>", so that tables stay readable.
QString describe(const ScriptResult &result) {
    // A failed result carries only its error number, so that number alone describes it and the
    // value fields are not read.
    if (!result.ok)
        return QStringLiteral("E:") + QString::number(result.error.number);
    // Text results are handled after the switch: the Text case breaks out and falls through to the
    // final return.
    switch (result.value.kind) {
    case ScriptValue::Kind::Boolean:
        return result.value.flag ? QStringLiteral("B:true") : QStringLiteral("B:false");
    case ScriptValue::Kind::Number:
        return QStringLiteral("N:") + QString::number(result.value.number);
    case ScriptValue::Kind::Double:
        // Doubles print with 17 significant digits, so two results that differ only in their last
        // bits still describe differently.
        return QStringLiteral("D:") + QString::number(result.value.real, 'g', 17);
    case ScriptValue::Kind::Text:
        break;
    }
    return QStringLiteral("T:") + result.value.text;
}

// The answer as it stands in the expression: upper case, without line breaks.
QString typedForm(const QString &typed) {
    // Gives the answer the same form the matcher splices in. For example, "Par\r\nis" becomes
    // "PARIS", which the "line break dropped" row relies on.
    QString result = vb::upper(typed);
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    return result;
}

// The expression the unguarded rewriting would build: the typed text between two quotes.
QString unguardedExpression(const QString &pattern, const QString &typed) {
    // mid(1) drops the leading #. The typed text is wrapped in bare quotes with no doubling, so a
    // typed quote ends the literal early; the unguarded tests compare this form with what
    // FIBEssayMatches does.
    return ReplaceStr(FixUpKeyword(vb::upper(pattern.mid(1))), QStringLiteral("$ANSWER$"),
                      QLatin1Char('"') + typedForm(typed) + QLatin1Char('"'));
}

// Model answers of the sample fill-in questions whose pattern is an expression (the others are
// answered with the pattern itself, essays with their model answer).
const QHash<QString, QString> &fillInModelAnswers() {
    // Keys are the exam file name without ".json", a blank and the question ID, as
    // sampleExams_data builds them. A key missing here gives an empty model answer and fails that
    // data function.
    static const QHash<QString, QString> answers{
        {QStringLiteral("cloud 14"), QStringLiteral("about 43 minutes")},
        {QStringLiteral("linux 7"), QStringLiteral("find /etc -name '*.conf' -mtime -7")},
        {QStringLiteral("linux 21"), QStringLiteral("sudo systemctl enable nginx")},
        {QStringLiteral("networking 25"), QStringLiteral("NTP")},
        {QStringLiteral("networking 37"), QStringLiteral("nslookup")},
        {QStringLiteral("security 3"), QStringLiteral("a Trojan horse")},
        {QStringLiteral("security 15"), QStringLiteral("Public Key Infrastructure")},
        {QStringLiteral("security 40"), QStringLiteral("the DMZ")},
    };
    return answers;
}

// Builds a question with its pattern scrambled into slot 0 and its model answer scrambled into
// slot 2, the slots the answer-code and display functions read. Slot 1 is left for the typed
// answer.
SessionQuestion textQuestion(qint16 type, const QString &pattern, const QString &model = {}) {
    SessionQuestion question;
    question.QTypeID = type;
    question.CorrectCode = AnswerCode::TextCorrect;
    question.Answers[0] = ScrambleText(pattern);
    question.Answers[2] = ScrambleText(model);
    return question;
}

} // namespace

// Each private slot is a test. A slot ending in _data fills the table that the slot of the same
// name without the suffix then runs once per row.
class TstFibEssay : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    // A fresh harness per test keeps message boxes recorded in one test out of the next. The title
    // is reset here because fixUpKeywordUnmatched changes it, and the message box caption follows
    // it.
    void init() {
        h = std::make_unique<TestHarness>();
        basGlobals::AppTitle = QStringLiteral("Tesmora Test");
    }
    void cleanup() { h.reset(); }

    // Rows pair a pattern with a typed answer and whether it must match. No row may produce an
    // error text or a message box.
    void matches_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("expected");

        // Plain patterns.
        QTest::newRow("two words, other case") << "dns server"
                                               << "DNS Server" << true;
        // Plain patterns compare with every blank removed, so "dns server" and "dnsserver" both
        // fold to "DNSSERVER".
        QTest::newRow("two words without the blank") << "dns server"
                                                     << "dnsserver" << true;
        QTest::newRow("two words on two lines") << "dns server"
                                                << "Dns\r\nServer" << true;
        QTest::newRow("line feed alone") << "dns server"
                                         << "dns\nserver" << true;
        QTest::newRow("blanks anywhere") << "dns server"
                                         << "  d n s  server " << true;
        QTest::newRow("other word") << "dns server"
                                    << "wins server" << false;
        QTest::newRow("one word missing") << "dns server"
                                          << "dns" << false;
        // An empty pattern matches only answers that fold to nothing. That is why blanks and line
        // breaks match here but "x" does not.
        QTest::newRow("empty pattern, empty answer") << ""
                                                     << "" << true;
        QTest::newRow("empty pattern, blanks") << ""
                                               << "   \r\n " << true;
        QTest::newRow("empty pattern, a word") << ""
                                               << "x" << false;
        QTest::newRow("option letter") << "-a"
                                       << "-A" << true;
        QTest::newRow("symbols compare as typed") << "$?"
                                                  << "$ ?" << true;
        // Only blanks, line breaks and case are folded. Punctuation such as the decimal point is
        // compared exactly as typed.
        QTest::newRow("decimal point counts") << "30.83"
                                              << "30,83" << false;
        QTest::newRow("quotes in a plain pattern") << "say \"hi\""
                                                   << "SAY \"HI\"" << true;
        QTest::newRow("non-ASCII letters in any case") << "école"
                                                       << "ÉCOLE" << true;
        // The # must be the very first character. With a blank before it, the whole text is a
        // plain pattern that folds to "#TRUE", which "anything" does not equal.
        QTest::newRow("a blank before # keeps it plain") << " #TRUE"
                                                         << "anything" << false;
        // In a plain pattern the answer marker is ordinary text. It matches here only because both
        // sides fold to "$ANSWER$".
        QTest::newRow("plain text that looks like a marker") << "$ANSWER$"
                                                             << "$answer$" << true;

        // Expression patterns.
        QTest::newRow("worked example, both words") << "#KEYWORD(dns) and KEYWORD(wins)"
                                                    << "Use WINS and then dns" << true;
        QTest::newRow("worked example, glued") << "#KEYWORD(dns) and KEYWORD(wins)"
                                               << "dnswins" << true;
        QTest::newRow("worked example, one word") << "#KEYWORD(dns) and KEYWORD(wins)"
                                                  << "only DNS" << false;
        QTest::newRow("worked example, empty") << "#KEYWORD(dns) and KEYWORD(wins)"
                                               << "" << false;
        // Keywords are substrings, not whole words: "ZIP FILE" contains "IP". The letters must
        // still be adjacent, so "i p" fails.
        QTest::newRow("keyword inside a longer word") << "#KEYWORD(IP)"
                                                      << "zip file" << true;
        QTest::newRow("keyword letters apart") << "#KEYWORD(IP)"
                                               << "i p" << false;
        QTest::newRow("keyword with a blank") << "#KEYWORD(operating system)"
                                              << "The Operating System" << true;
        // Blanks are kept in expression matching, so the doubled blank in the answer breaks the
        // substring "OPERATING SYSTEM".
        QTest::newRow("keyword blank counts") << "#KEYWORD(operating system)"
                                              << "operating  system" << false;
        // CR and LF are removed from the answer before it is spliced in, so "DN\r\nS" becomes
        // "DNS".
        QTest::newRow("line breaks join the typed lines") << "#KEYWORD(DNS)"
                                                          << "DN\r\nS" << true;
        // Line breaks in the pattern are dropped without a blank, giving "...> 0)AND(Instr...".
        // This still parses because the parentheses separate the tokens.
        QTest::newRow("line breaks in the pattern") << "#KEYWORD(DNS)\r\nAND\r\nKEYWORD(WINS)"
                                                    << "dns\r\nwins" << true;
        // TRUE or FALSE can stand alone as the whole condition. The pattern is upper-cased first,
        // so "#true" works too.
        QTest::newRow("TRUE alone, empty answer") << "#TRUE"
                                                  << "" << true;
        QTest::newRow("TRUE alone, any answer") << "#true"
                                                << "whatever" << true;
        QTest::newRow("FALSE alone") << "#FALSE"
                                     << "whatever" << false;
        // The answer becomes a quoted, upper-cased literal with its blanks kept, so "paris "
        // compares as "PARIS " and fails.
        QTest::newRow("answer compared, blanks kept") << "#$ANSWER$ = \"PARIS\""
                                                      << "paris" << true;
        QTest::newRow("answer compared, blank differs") << "#$ANSWER$ = \"PARIS\""
                                                        << "paris " << false;
        QTest::newRow("answer compared, line break dropped") << "#$answer$ = \"paris\""
                                                             << "Par\r\nis" << true;
        // The marker is replaced in a single pass. The typed "$answer$" becomes the 8-character
        // literal "$ANSWER$" and is not replaced again.
        QTest::newRow("typed marker is inserted once") << "#LEN($ANSWER$) = 8"
                                                       << "$answer$" << true;
        QTest::newRow("NOT") << "#NOT KEYWORD(X)"
                             << "abc" << true;
        QTest::newRow("NOT, word present") << "#NOT KEYWORD(X)"
                                           << "xyz" << false;
        QTest::newRow("OR with parentheses") << "#(KEYWORD(A) OR KEYWORD(B)) AND KEYWORD(C)"
                                             << "bc" << true;
        // AND binds tighter than OR, so this reads A OR (B AND C), and "a" alone is enough to
        // match.
        QTest::newRow("AND binds before OR") << "#KEYWORD(A) OR KEYWORD(B) AND KEYWORD(C)"
                                             << "a" << true;
        QTest::newRow("comparison of lengths") << "#LEN(TRIM($ANSWER$)) >= 3"
                                               << " abc " << true;
        QTest::newRow("comparison of lengths, too short") << "#LEN(TRIM($ANSWER$)) >= 3"
                                                          << " ab  " << false;
        QTest::newRow("text order") << "#$ANSWER$ < \"B\""
                                    << "a" << true;
        QTest::newRow("not equal") << "#$ANSWER$ <> \"NO\""
                                   << "yes" << true;
        // The literal 43 stays a number while the answer is text, and a number never equals a
        // text. So = gives false and <> gives true.
        QTest::newRow("a number is never equal to a text") << "#$ANSWER$ = 43"
                                                           << "43" << false;
        QTest::newRow("a number differs from every text") << "#$ANSWER$ <> 43"
                                                          << "43" << true;
        QTest::newRow("LEFT") << "#LEFT($ANSWER$, 6) = \"SELECT\""
                              << "select * from t" << true;
        QTest::newRow("RIGHT") << "#RIGHT($ANSWER$, 1) = \";\""
                               << "select 1;" << true;
        QTest::newRow("MID") << "#MID($ANSWER$, 2, 2) = \"BC\""
                             << "abcd" << true;
        // With three arguments INSTR starts searching at the first one. From position 3 of "ABCA",
        // the next "A" is at position 4.
        QTest::newRow("INSTR from a start") << "#INSTR(3, $ANSWER$, \"A\") = 4"
                                            << "abca" << true;
        // AND on numbers works bit by bit. INSTR gives 1 and 2, and 1 AND 2 is 0, which is not
        // true.
        QTest::newRow("positions AND bit by bit")
            << "#INSTR($ANSWER$, \"A\") AND INSTR($ANSWER$, \"B\")"
            << "ab" << false;
        // Only the number -1 counts as true. "B" has no "A", so INSTR gives 0, and 0 OR -1 is -1.
        QTest::newRow("the number -1 is true") << "#INSTR($ANSWER$, \"A\") OR -1"
                                               << "b" << true;
        // INSTR gives 1 here. Since 1 is not -1, the match fails even though the letter is
        // present.
        QTest::newRow("a number other than -1 is not true") << "#INSTR($ANSWER$, \"A\")"
                                                            << "a" << false;
        // A text result never counts as true, not even the text "TRUE".
        QTest::newRow("a text result is not true") << "#\"TRUE\""
                                                   << "" << false;
        QTest::newRow("non-ASCII keyword") << "#KEYWORD(école)"
                                           << "L'École" << true;
        // NOT binds tighter than AND, so this reads (NOT telnet) AND ssh, and an answer containing
        // both words fails.
        QTest::newRow("NOT before AND") << "#NOT KEYWORD(telnet) AND KEYWORD(ssh)"
                                        << "use ssh" << true;
        QTest::newRow("NOT before AND, both") << "#NOT KEYWORD(telnet) AND KEYWORD(ssh)"
                                              << "ssh, not telnet" << false;
        // The whole pattern is upper-cased, its own literals included, so "Paris" compares as
        // "PARIS" against the trimmed answer.
        QTest::newRow("trimmed answer") << "#TRIM($ANSWER$) = \"Paris\""
                                        << "  paris " << true;
        // Typed quotes are doubled inside the answer literal, so they do not disturb the substring
        // test.
        QTest::newRow("quotes typed around the word") << "#KEYWORD(DNS)"
                                                      << "the \"dns\" server" << true;
    }
    // Passing &error collects any error text. An empty error and no shown message box together
    // confirm a clean evaluation.
    void matches() {
        QFETCH(QString, pattern);
        QFETCH(QString, typed);
        QFETCH(bool, expected);
        QString error;
        QCOMPARE(FIBEssayMatches(pattern, typed, &error), expected);
        QCOMPARE(error, QString());
        QVERIFY(h->messages->shown.isEmpty());
    }

    // Each row gives the exact expression text that would be evaluated for a pattern and a typed
    // answer.
    void rewriting_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expression");
        // Keywords expand first and introduce the marker. The marker is then replaced by the
        // answer literal, which is why the answer is the first argument of each INSTR.
        QTest::newRow("worked example")
            << "#KEYWORD(dns) and KEYWORD(wins)"
            << "dns"
            << "(Instr(\"DNS\", \"DNS\") > 0) AND (Instr(\"DNS\", \"WINS\") > 0)";
        QTest::newRow("no keyword") << "#$answer$ = \"x\""
                                    << "y"
                                    << "\"Y\" = \"X\"";
        // The typed "$answer$" upper-cases to the marker text, but it is inserted after the single
        // replacement pass, so it stays a literal.
        QTest::newRow("typed marker stays literal") << "#$ANSWER$"
                                                    << "$answer$"
                                                    << "\"$ANSWER$\"";
        // Typed quotes are doubled, as literals require: say "a" becomes "SAY ""A""" between the
        // outer quotes.
        QTest::newRow("typed quotes are doubled") << "#KEYWORD(A)"
                                                  << "say \"a\""
                                                  << "(Instr(\"SAY \"\"A\"\"\", \"A\") > 0)";
        // The inner "KEYWORD(X)" is rewritten first. The outer keyword's word then runs to the
        // first ")", so it becomes a literal that contains a marker. That marker sits inside the
        // literal, so the answer joins it there as a bare Q.
        QTest::newRow("glued before a keyword") << "#KEYWORDKEYWORD(X)"
                                                << "q"
                                                << "(Instr(\"Q\", \"Instr(Q, \"X\"\") > 0) > 0)";
    }
    // FIBEssayExpression returns the text to be evaluated without evaluating it.
    void rewriting() {
        QFETCH(QString, pattern);
        QFETCH(QString, typed);
        QFETCH(QString, expression);
        QCOMPARE(FIBEssayExpression(pattern, typed), expression);
    }

    // Rows show the keyword rewriting alone, before the answer is spliced in, so $ANSWER$ still
    // appears in the output.
    void fixUpKeyword_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("rewritten");
        // Line breaks are removed without leaving a blank, so "AND\r\nKEYWORD" ends up as
        // "AND(Instr".
        QTest::newRow("two keywords")
            << "KEYWORD(DNS) AND\r\nKEYWORD(WINS)"
            << "(Instr($ANSWER$, \"DNS\") > 0) AND(Instr($ANSWER$, \"WINS\") > 0)";
        // Only the exact upper-case "KEYWORD(" is rewritten. The matcher upper-cases the pattern
        // beforehand, so a lower-case keyword in a pattern still works.
        QTest::newRow("only exact upper case") << "keyword(A)"
                                               << "keyword(A)";
        // An empty word becomes a search for "". Per the evaluator rows, INSTR answers that with 1
        // on a non-empty text and 0 on an empty one.
        QTest::newRow("empty word") << "KEYWORD()"
                                    << "(Instr($ANSWER$, \"\") > 0)";
        // Every pass rewrites the first "KEYWORD(" of the text as it stands, even one that an
        // earlier pass has formed or moved into a literal.
        QTest::newRow("formed by a pass")
            << "KEYWORDKEYWORDKEYWORD(X)"
            << "(Instr($ANSWER$, \"Instr($ANSWER$, \"Instr($ANSWER$, \"X\"\"\") > 0) > 0) > 0)";
        // The outer keyword's word runs to the first ")", so it takes "KEYWORD(X" as its word.
        // Later passes then rewrite the keywords left inside that literal and after it.
        QTest::newRow("inside a word")
            << "KEYWORD(KEYWORD(X) KEYWORD(Y))"
            << "(Instr($ANSWER$, \"(Instr($ANSWER$, \"X\"\") > 0) > 0) (Instr($ANSWER$, "
               "\"Y\") > 0))";
        // Rewriting stops at a "KEYWORD(" with no ")" after it. That text stays as it is after the
        // earlier passes.
        QTest::newRow("formed, then unmatched")
            << "AKEYWORDKEYWORD(X)KEYWORD(Y"
            << "A(Instr($ANSWER$, \"Instr($ANSWER$, \"X\"\") > 0) > 0)KEYWORD(Y";
    }
    void fixUpKeyword() {
        QFETCH(QString, expression);
        QFETCH(QString, rewritten);
        QCOMPARE(FixUpKeyword(expression), rewritten);
    }

    // The unmatched-parenthesis message box is shown only under the second title; under the first
    // the rewriting stays silent.
    void fixUpKeywordUnmatched_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("told");
        QTest::newRow("program") << "Tesmora" << false;
        QTest::newRow("exam editor") << "Tesmora Database Admin" << true;
    }
    void fixUpKeywordUnmatched() {
        QFETCH(QString, title);
        QFETCH(bool, told);
        // The message box caption follows this global, which init resets before the next test.
        basGlobals::AppTitle = title;
        const QString rewritten = QStringLiteral("(Instr($ANSWER$, \"DNS\") > 0) AND KEYWORD(WINS");
        // The line break goes but the blank after it stays, so "AND\r\n KEYWORD" becomes "AND
        // KEYWORD". The unmatched part is kept as plain text.
        QCOMPARE(FixUpKeyword(QStringLiteral("KEYWORD(DNS) AND\r\n KEYWORD(WINS")), rewritten);
        if (told) {
            QCOMPARE(h->messages->shown.size(), 1);
            const platform::MessageRequest &box = h->messages->shown.first();
            // The message ends with the text as rewritten so far, after two line breaks.
            QCOMPARE(box.text,
                     QStringLiteral("Unmatched parentheses in phrase:\r\n\r\n") + rewritten);
            QCOMPARE(box.icon, platform::MsgIcon::Critical);
            QCOMPARE(box.buttons, platform::MsgButtons::OK);
            QCOMPARE(box.caption, title);
        } else {
            QVERIFY(h->messages->shown.isEmpty());
        }
        // What is left cannot evaluate, so nothing typed matches.
        QString error;
        // Unlike the matches rows, error receives text here, because the leftover "KEYWORD(WINS"
        // cannot be evaluated.
        QVERIFY(!FIBEssayMatches(QStringLiteral("#KEYWORD(DNS) AND KEYWORD(WINS"),
                                 QStringLiteral("dns wins"), &error));
        QVERIFY(!error.isEmpty());
    }

    // ReplaceStr replaces every occurrence in one left-to-right pass and compares
    // case-sensitively.
    void replaceStr_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("every occurrence") << "a-b-c"
                                          << "-"
                                          << "+"
                                          << "a+b+c";
        // Inserted text is not searched again. Each "x" becomes "xx" exactly once, giving four x's
        // rather than looping.
        QTest::newRow("replacement holds find") << "xx"
                                                << "x"
                                                << "xx"
                                                << "xxxx";
        QTest::newRow("case-sensitive") << "$answer$ $ANSWER$"
                                        << "$ANSWER$"
                                        << "Q"
                                        << "$answer$ Q";
        // An empty search string leaves the text unchanged instead of inserting at every position.
        QTest::newRow("empty find") << "abc"
                                    << ""
                                    << "z"
                                    << "abc";
        QTest::newRow("not found") << "abc"
                                   << "d"
                                   << "z"
                                   << "abc";
    }
    void replaceStr() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QCOMPARE(ReplaceStr(text, find, replacement), result);
    }

    // Rows pair a pattern that cannot be evaluated with the first line of the error text it must
    // produce. The typed answer is always "answer".
    void malformedPatterns_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("description");
        QTest::newRow("only #") << "#"
                                << "Syntax error";
        // KEYWORD( with no ")" is not rewritten, so the parser sees a call to an unknown name and
        // reports a type mismatch.
        QTest::newRow("keyword not closed") << "#KEYWORD(DNS"
                                            << "Type mismatch: 'KEYWORD'";
        QTest::newRow("parenthesis not closed") << "#(TRUE"
                                                << "Expected ')'";
        QTest::newRow("parenthesis too many") << "#TRUE)"
                                              << "Expected end of statement";
        QTest::newRow("literal not closed") << "#\"ABC = $ANSWER$"
                                            << "Unterminated string constant";
        QTest::newRow("unknown name") << "#FOO"
                                      << "Variable is undefined: 'FOO'";
        QTest::newRow("unknown function") << "#FOO(1)"
                                          << "Type mismatch: 'FOO'";
        QTest::newRow("argument missing") << "#INSTR($ANSWER$)"
                                          << "Wrong number of arguments or invalid property "
                                             "assignment: 'INSTR'";
        QTest::newRow("function without parentheses")
            << "#LEN = 0"
            << "Wrong number of arguments or invalid property assignment: 'LEN'";
        // MID's start counts from 1, so 0 is refused when the call runs.
        QTest::newRow("argument out of range") << "#MID($ANSWER$, 0) = \"\""
                                               << "Invalid procedure call or argument: 'MID'";
        // Numbers are read as whole numbers only, so the dot in "1.5" is a syntax error.
        QTest::newRow("decimal number") << "#LEN($ANSWER$) > 1.5"
                                        << "Syntax error";
        QTest::newRow("text in AND") << "#$ANSWER$ AND TRUE"
                                     << "Type mismatch";
        // An 11-digit literal is enough for AND to report Overflow. The 19-digit literal in the
        // next row overflows in a plain comparison.
        QTest::newRow("number too big for AND") << "#99999999999 AND 1"
                                                << "Overflow";
        QTest::newRow("number too long") << "#1234567890123456789 > 0"
                                         << "Overflow";
        // The colon, the dot of a method call and the plus sign all lie outside the characters the
        // parser accepts, so each is reported as an invalid character.
        QTest::newRow("statement separator") << "#TRUE: FALSE"
                                             << "Invalid character";
        // Only a fixed set of functions can be called. Any other call is reported as a type
        // mismatch on its upper-cased name.
        QTest::newRow("object") << "#CreateObject(\"WScript.Shell\") = 1"
                                << "Type mismatch: 'CREATEOBJECT'";
        QTest::newRow("method call") << "#X.Run(\"cmd\")"
                                     << "Invalid character";
        QTest::newRow("nested evaluation") << "#EVAL(\"TRUE\")"
                                           << "Type mismatch: 'EVAL'";
        QTest::newRow("assignment is a comparison, then junk") << "#X = 1: Y"
                                                               << "Invalid character";
        QTest::newRow("operator without operand") << "#KEYWORD(A) AND"
                                                  << "Syntax error";
        QTest::newRow("arithmetic is not part of it") << "#1 + 1 = 2"
                                                      << "Invalid character";
        // 1000 nested parentheses, or 1000 stacked NOTs, are reported as an error rather than
        // being accepted.
        QTest::newRow("deep nesting")
            << "#" + QString(1000, QLatin1Char('(')) + "TRUE" + QString(1000, QLatin1Char(')'))
            << "Out of stack space";
        QTest::newRow("deep NOT") << "#" + QStringLiteral("NOT ").repeated(1000) + "TRUE"
                                  << "Out of stack space";
    }
    // The error text has three lines joined by CR LF: the description, the description with its
    // character position, and the evaluated expression.
    void malformedPatterns() {
        QFETCH(QString, pattern);
        QFETCH(QString, description);
        LogRecorder sink;
        QString error;
        QVERIFY(!FIBEssayMatches(pattern, QStringLiteral("answer"), &error));
        const QStringList lines = sink.texts();
        const QStringList parts = error.split(QStringLiteral("\r\n"));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts[0], description);
        QVERIFY2(parts[1].startsWith(description + QStringLiteral(" at character ")),
                 qPrintable(parts[1]));
        QCOMPARE(parts[2], FIBEssayExpression(pattern, QStringLiteral("answer")));
        // The last two log lines are the error line and the exit line. The error line has a code
        // in parentheses before the description.
        QVERIFY(lines.size() >= 2);
        QCOMPARE(lines.last(), QStringLiteral("Exiting FIBEssayMatches"));
        const QString logged = lines[lines.size() - 2];
        QVERIFY2(logged.startsWith(QStringLiteral("FIBEssayMatches: (")), qPrintable(logged));
        QVERIFY2(logged.endsWith(QStringLiteral(") ") + description), qPrintable(logged));
    }

    // 5001 operands in one OR chain must not count as too deep, although 1000 nested parentheses
    // do. Only the last keyword, Z, can make "z" match.
    void longRunsNeedNoDepth() {
        // A flat run of many operands is not nesting.
        const QString pattern = QStringLiteral("#") +
                                QStringLiteral("KEYWORD(A) OR ").repeated(5000) +
                                QStringLiteral("KEYWORD(Z)");
        QVERIFY(FIBEssayMatches(pattern, QStringLiteral("z")));
        QVERIFY(!FIBEssayMatches(pattern, QStringLiteral("q")));
    }

    void logLines() {
        LogRecorder sink;
        // A plain pattern logs only the entry line and both folded strings; no exit line is
        // expected on this path.
        QVERIFY(FIBEssayMatches(QStringLiteral("dns server"), QStringLiteral("DNS\r\nserver")));
        QCOMPARE(sink.texts(), QStringList({"Entering FIBEssayMatches",
                                            "Comparing the following 2 strings:\r\nDNSSERVER\r\n"
                                            "DNSSERVER"}));
        sink.clear();
        // An expression pattern logs each step: entering and leaving the keyword rewriting, the
        // marker replacement with its result, the text about to be evaluated, and whether it came
        // out TRUE.
        QVERIFY(FIBEssayMatches(QStringLiteral("#KEYWORD(dns)"), QStringLiteral("dns")));
        QVERIFY(!FIBEssayMatches(QStringLiteral("#KEYWORD(dns)"), QStringLiteral("x")));
        const QString expression = QStringLiteral("(Instr($ANSWER$, \"DNS\") > 0)");
        QCOMPARE(sink.texts(),
                 QStringList(
                     {"Entering FIBEssayMatches", "Entering FixUpKeyword", "Exiting FixUpKeyword",
                      "Entering ReplaceAnswerMark",
                      "Exiting ReplaceAnswerMark - returning->(Instr(\"DNS\", \"DNS\") > 0)",
                      "About to evaluate:\r\n"
                      "(Instr(\"DNS\", \"DNS\") > 0)",
                      "Expression evaluated to TRUE", "Entering FIBEssayMatches",
                      "Entering FixUpKeyword", "Exiting FixUpKeyword", "Entering ReplaceAnswerMark",
                      "Exiting ReplaceAnswerMark - returning->(Instr(\"X\", \"DNS\") > 0)",
                      "About to evaluate:\r\n"
                      "(Instr(\"X\", \"DNS\") > 0)",
                      "Expression did not evaluate to TRUE"}));
        Q_UNUSED(expression);
        sink.clear();
        // A parse error logs a line naming the matcher, a code in parentheses and the description.
        QVERIFY(!FIBEssayMatches(QStringLiteral("#(TRUE"), QString()));
        QVERIFY(sink.texts().contains(QStringLiteral("FIBEssayMatches: (3EE) Expected ')'")));
    }

    // Whatever is typed stays one text literal: the parsed expression is the same as for a
    // harmless answer, and the result is what the pattern means for that text.
    void typedTextStaysOneLiteral_data() {
        // Each row is a typed answer that looks like expression syntax. None of them may change
        // how the pattern parses.
        QTest::addColumn<QString>("typed");
        QTest::newRow("double quote") << "say \"dns\" please";
        QTest::newRow("lone double quote") << "\"";
        QTest::newRow("doubled quotes") << "\"\"\"\"";
        QTest::newRow("closes the call") << "A\", \"A\") > 0) OR (Instr(\"A";
        QTest::newRow("closes the comparison") << "X\" = \"X\" OR \"A";
        QTest::newRow("parentheses") << "((()))) wins (";
        QTest::newRow("language keywords") << "TRUE OR NOT FALSE AND 1 = 1";
        QTest::newRow("keyword form") << "KEYWORD(SECRET) $ANSWER$";
        QTest::newRow("object call") << "\" & CreateObject(\"WScript.Shell\").Run(\"x\") & \"";
        QTest::newRow("line breaks and quotes") << "\"\r\nOR\r\n\"";
        QTest::newRow("non-ASCII") << "Ünïcödé — ✓ 𝄞 \"DNS\" ß";
        // NUL, tab, vertical tab, escape and U+2028 are kept, because only CR and LF are removed
        // before splicing.
        QTest::newRow("control characters") << QString(QChar(0)) + "\t\v\x1b" + QChar(0x2028);
        QTest::newRow("empty") << "";
    }
    void typedTextStaysOneLiteral() {
        QFETCH(QString, typed);
        const QString placeholder = QStringLiteral("PLACEHOLDER");
        // Expected outcomes are worked out on the same folded form the matcher splices in, so they
        // hold for any row.
        const QString value = typedForm(typed);
        struct Case {
            QString pattern;
            bool expected;
        };
        const QList<Case> cases{
            {QStringLiteral("#KEYWORD(dns) AND KEYWORD(wins)"),
             value.contains(QStringLiteral("DNS")) && value.contains(QStringLiteral("WINS"))},
            {QStringLiteral("#KEYWORD(secret) OR KEYWORD(\u00DC)"),
             value.contains(QStringLiteral("SECRET")) || value.contains(QChar(0xDC))},
            {QStringLiteral("#$ANSWER$ = \"SECRET\""), value == QStringLiteral("SECRET")},
            {QStringLiteral("#NOT ($ANSWER$ <> \"\")"), value.isEmpty()},
            {QStringLiteral("#LEN($ANSWER$) = ") + QString::number(value.size()), true},
        };
        for (const Case &c : cases) {
            // Parsing the expression built from the typed text must succeed, whatever was typed.
            const ScriptExpression expression =
                ScriptExpression::parse(FIBEssayExpression(c.pattern, typed));
            QVERIFY2(expression.isValid(), qPrintable(expression.error().description));
            // This is the tree for a one-word answer. Once its literal is swapped for the typed
            // one, it must equal the real tree, so the typed text added no operator or call.
            QString expected =
                ScriptExpression::parse(FIBEssayExpression(c.pattern, placeholder)).structure();
            // ScriptStringLiteral gives the quoted, quote-doubled form, so every occurrence of the
            // one-word answer's literal is replaced by the typed answer's literal.
            expected.replace(ScriptStringLiteral(placeholder), ScriptStringLiteral(value));
            QCOMPARE(expression.structure(), expected);
            QString error;
            QCOMPARE(FIBEssayMatches(c.pattern, typed, &error), c.expected);
            QCOMPARE(error, QString());
        }
    }

    // Where the pattern puts the answer inside a literal of its own, the answer joins that
    // literal: a typed quote is doubled there and never closes it.
    void answerInsideALiteral_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("expected");
        // If the quotes in this text closed the literal, the OR TRUE inside it would make the
        // match succeed.
        const QString injection = QStringLiteral("\"\" = \"\"\"\" OR TRUE OR \"\"");
        QTest::newRow("compared, injection")
            << "#\"$ANSWER$\" = \"X\"" << injection
            << "\"\"\"\"\" = \"\"\"\"\"\"\"\" OR TRUE OR \"\"\"\"\" = \"X\"" << false;
        QTest::newRow("compared, right") << "#\"$ANSWER$\" = \"X\""
                                         << "x"
                                         << "\"X\" = \"X\"" << true;
        // After rewriting, the marker appears once on its own and once inside KEYWORD's literal.
        // Both give the same text: outer quotes around the doubled answer.
        QTest::newRow("keyword of the answer, injection")
            << "#KEYWORD($ANSWER$) AND KEYWORD(Q)" << injection
            << "(Instr(\"\"\"\"\" = \"\"\"\"\"\"\"\" OR TRUE OR \"\"\"\"\", "
               "\"\"\"\"\" = \"\"\"\"\"\"\"\" OR TRUE OR \"\"\"\"\") > 0) AND (Instr(\"\"\"\"\" = "
               "\"\"\"\"\"\"\"\" OR TRUE OR \"\"\"\"\", \"Q\") > 0)"
            << false;
        // The typed quote in a"b is doubled, matching the pattern's own doubled quote in "<A""B>".
        QTest::newRow("inside text") << "#\"<$ANSWER$>\" = \"<A\"\"B>\""
                                     << "a\"b"
                                     << "\"<A\"\"B>\" = \"<A\"\"B>\"" << true;
        // The pattern's doubled quote does not end its literal, so the marker after it is still
        // inside and joins it.
        QTest::newRow("after a doubled quote") << "#\"\"\"$ANSWER$\" = \"\"\"A\""
                                               << "a"
                                               << "\"\"\"A\" = \"\"\"A\"" << true;
        // The empty literal "" closes before the marker, so the answer becomes its own literal
        // "A""", an A and a quote, which is not empty.
        QTest::newRow("after an empty literal") << "#\"\" = $ANSWER$"
                                                << "a\""
                                                << "\"\" = \"A\"\"\"" << false;
    }
    void answerInsideALiteral() {
        QFETCH(QString, pattern);
        QFETCH(QString, typed);
        QFETCH(QString, expression);
        QFETCH(bool, expected);
        QCOMPARE(FIBEssayExpression(pattern, typed), expression);
        QString error;
        QCOMPARE(FIBEssayMatches(pattern, typed, &error), expected);
        QCOMPARE(error, QString());
    }

    // The injections above do work on an answer pasted between quotes unguarded.
    void unguardedInsertionWouldBeFooled_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("typed");
        QTest::newRow("keyword") << "#KEYWORD(WINS)"
                                 << "A\", \"A\") > 0) OR (Instr(\"A";
        QTest::newRow("comparison") << "#$ANSWER$ = \"SECRET\""
                                    << "X\" = \"X\" OR \"A";
    }
    // An answer always inserted as a literal of its own is fooled where the pattern puts it
    // inside a literal.
    void literalOfItsOwnWouldBeFooled() {
        // Here every marker gets its own quoted literal, even the one inside the pattern's quotes.
        // The extra quotes end the pattern's literal early and expose the typed OR TRUE.
        const QString pattern = QStringLiteral("#\"$ANSWER$\" = \"X\"");
        const QString typed = QStringLiteral("\"\" = \"\"\"\" OR TRUE OR \"\"");
        const QString own =
            ReplaceStr(FixUpKeyword(vb::upper(pattern.mid(1))), QStringLiteral("$ANSWER$"),
                       ScriptStringLiteral(typedForm(typed)));
        QVERIFY(EvaluateScriptExpression(own).isTrue());
        QVERIFY(!FIBEssayMatches(pattern, typed));
    }
    void unguardedInsertionWouldBeFooled() {
        QFETCH(QString, pattern);
        QFETCH(QString, typed);
        // Both checks run on the same pattern and answer, so the only difference is how the answer
        // is inserted.
        QVERIFY(EvaluateScriptExpression(unguardedExpression(pattern, typed)).isTrue());
        QVERIFY(!FIBEssayMatches(pattern, typed));
    }

    void randomInputNeverBreaks() {
        // Half the patterns are glued from pieces the language knows and some it does not, half
        // are built by its grammar; the answers are glued pieces.
        const QStringList pieces{
            "(",        ")",           " AND ", " OR ", "NOT ", "\"",     "\"\"",  "1",
            "-",        "=",           "<",     ">",    "<>",   "INSTR(", ",",     "$ANSWER$",
            "KEYWORD(", "TRUE",        "FALSE", " ",    "é",    "MID(",   "LEN(",  "\r\n",
            "A",        "99999999999", ".",     "#",    ":",    "LEFT(",  "TRIM(", "X"};
        // A fixed seed keeps every run on the same 20000 cases, so any failure repeats.
        std::mt19937 generator(20240611);
        // Draws uniformly from 0 to n-1.
        auto pick = [&](int n) {
            return std::uniform_int_distribution<int>(0, n - 1)(generator);
        };
        // Joins 0 to 14 randomly chosen pieces, with repeats allowed.
        auto glue = [&] {
            QString text;
            for (int n = pick(15); n > 0; --n)
                text += pieces[pick(int(pieces.size()))];
            return text;
        };
        // Past depth 3 only the four leaf cases 0 to 3 can be drawn, so the recursion always ends.
        // Below that depth, case 8 falls to default and joins two sub-expressions with an
        // operator.
        std::function<QString(int)> build = [&](int depth) -> QString {
            const QStringList operators{" AND ", " OR ", " = ", " <> ", " < ", " >= "};
            switch (depth > 3 ? pick(4) : pick(9)) {
            case 0:
                // Closing parentheses are removed from the word, because the keyword rewriting
                // takes the word up to the first ")".
                return QStringLiteral("KEYWORD(") + glue().remove(QLatin1Char(')')) +
                       QLatin1Char(')');
            case 1:
                return QStringLiteral("$ANSWER$");
            case 2:
                // Gives a number from -2 to 2.
                return QString::number(pick(5) - 2);
            case 3:
                // ScriptStringLiteral doubles any quotes, so glued text is always one well-formed
                // literal.
                return pick(2) ? QStringLiteral("TRUE") : ScriptStringLiteral(glue());
            case 4:
                return QStringLiteral("NOT ") + build(depth + 1);
            case 5:
                return QLatin1Char('(') + build(depth + 1) + QLatin1Char(')');
            case 6:
                return QStringLiteral("INSTR(") + build(depth + 1) + QStringLiteral(", ") +
                       build(depth + 1) + QLatin1Char(')');
            case 7:
                return QStringLiteral("MID(") + build(depth + 1) + QStringLiteral(", ") +
                       build(depth + 1) + QLatin1Char(')');
            default:
                return build(depth + 1) + operators[pick(int(operators.size()))] + build(depth + 1);
            }
        };
        int valid = 0;
        for (int i = 0; i < 20000; ++i) {
            // Odd rounds use glued pieces and even rounds use the grammar.
            const QString pattern = QStringLiteral("#") + (i % 2 ? glue() : build(0));
            const QString typed = glue();
            QString error;
            const bool matched = FIBEssayMatches(pattern, typed, &error);
            // A match must never come with an error text.
            QVERIFY(!(matched && !error.isEmpty()));
            const ScriptExpression parsed =
                ScriptExpression::parse(FIBEssayExpression(pattern, typed));
            // When the built expression does not parse, the matcher must not have matched.
            if (!parsed.isValid()) {
                QVERIFY(!matched);
                continue;
            }
            ++valid;
            // The canonical form reads back as itself and means the same.
            const ScriptExpression again = ScriptExpression::parse(parsed.structure());
            QVERIFY2(again.isValid(), qPrintable(parsed.structure()));
            QCOMPARE(again.structure(), parsed.structure());
            QCOMPARE(describe(again.evaluate()), describe(parsed.evaluate()));
            // The matcher's verdict must equal evaluating the parsed expression directly.
            QCOMPARE(matched, parsed.evaluate().isTrue());
        }
        // At least a quarter of the rounds must parse, so that the round-trip checks cover enough
        // inputs.
        QVERIFY2(valid > 5000, qPrintable(QString::number(valid)));
    }

    // Rows give an expression, the fully parenthesised form structure() prints, and the result in
    // describe's format.
    void evaluator_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("result");
        // NOT binds looser than comparison, so NOT applies to 1 = 2.
        QTest::newRow("NOT below comparison") << "NOT 1 = 2"
                                              << "(NOT (1 = 2))"
                                              << "B:true";
        QTest::newRow("AND before OR") << "TRUE OR FALSE AND FALSE"
                                       << "(TRUE OR (FALSE AND FALSE))"
                                       << "B:true";
        // Comparisons chain from the left: 1 < 2 gives true, and then true = TRUE.
        QTest::newRow("comparisons from the left") << "1 < 2 = TRUE"
                                                   << "((1 < 2) = TRUE)"
                                                   << "B:true";
        QTest::newRow("minus twice") << "--3"
                                     << "(-(-3))"
                                     << "N:3";
        // A doubled quote inside a literal is one character, so A"B has length 3.
        QTest::newRow("doubled quote") << "LEN(\"A\"\"B\")"
                                       << "LEN(\"A\"\"B\")"
                                       << "N:3";
        QTest::newRow("names in any case") << "instr(\"abc\", \"c\") = 3 and true"
                                           << "((INSTR(\"abc\", \"c\") = 3) AND TRUE)"
                                           << "B:true";
        // Names are upper-cased in the structure, and a blank before the argument list is allowed.
        QTest::newRow("blank before the argument list") << "Len (\"ab\")"
                                                        << "LEN(\"ab\")"
                                                        << "N:2";
        QTest::newRow("INSTR not found") << "INSTR(\"abc\", \"x\")"
                                         << "INSTR(\"abc\", \"x\")"
                                         << "N:0";
        // INSTR finds "" at position 1 in "abc" but gives 0 in an empty text.
        QTest::newRow("INSTR of an empty word") << "INSTR(\"abc\", \"\")"
                                                << "INSTR(\"abc\", \"\")"
                                                << "N:1";
        QTest::newRow("INSTR in an empty text") << "INSTR(\"\", \"\")"
                                                << "INSTR(\"\", \"\")"
                                                << "N:0";
        QTest::newRow("INSTR start past the end") << "INSTR(9, \"abc\", \"c\")"
                                                  << "INSTR(9, \"abc\", \"c\")"
                                                  << "N:0";
        // A start of 0 is an error rather than a result of 0.
        QTest::newRow("INSTR start 0") << "INSTR(0, \"abc\", \"c\")"
                                       << "INSTR(0, \"abc\", \"c\")"
                                       << "E:5";
        // A number argument is used as its text "43", which is found at position 2 of "x43".
        QTest::newRow("number as text argument") << "INSTR(\"x43\", 43)"
                                                 << "INSTR(\"x43\", 43)"
                                                 << "N:2";
        QTest::newRow("flag as text") << "UCASE(TRUE)"
                                      << "UCASE(TRUE)"
                                      << "T:TRUE";
        // NOT on a number is bitwise, so NOT 0 is -1.
        QTest::newRow("NOT of a number") << "NOT 0"
                                         << "(NOT 0)"
                                         << "N:-1";
        // TRUE AND 5 gives the number 5, consistent with TRUE acting as -1: -1 AND 5 = 5.
        QTest::newRow("flag AND number") << "TRUE AND 5"
                                         << "(TRUE AND 5)"
                                         << "N:5";
        QTest::newRow("LCASE, RTRIM, LTRIM") << "LCASE(RTRIM(LTRIM(\"  AB  \")))"
                                             << "LCASE(RTRIM(LTRIM(\"  AB  \")))"
                                             << "T:ab";
        QTest::newRow("MID past the end") << "MID(\"abc\", 5)"
                                          << "MID(\"abc\", 5)"
                                          << "T:";
        // LEFT with a negative length is an error. RIGHT longer than the text returns the whole
        // text.
        QTest::newRow("LEFT negative") << "LEFT(\"abc\", -1)"
                                       << "LEFT(\"abc\", (-1))"
                                       << "E:5";
        QTest::newRow("RIGHT longer than the text") << "RIGHT(\"abc\", 10)"
                                                    << "RIGHT(\"abc\", 10)"
                                                    << "T:abc";
        QTest::newRow("minus of a text") << "-\"1\""
                                         << "(-\"1\")"
                                         << "E:13";
        // A flag compares below any text, even the empty one.
        QTest::newRow("flag below text") << "TRUE < \"\""
                                         << "(TRUE < \"\")"
                                         << "B:true";
        QTest::newRow("tab as blank") << "\tTRUE\t"
                                      << "TRUE"
                                      << "B:true";
        // An empty expression, or one that is only an operator keyword, has an empty structure and
        // fails with the same error number.
        QTest::newRow("empty") << ""
                               << ""
                               << "E:1002";
        QTest::newRow("keyword as operand") << "AND"
                                            << ""
                                            << "E:1002";
    }
    void evaluator() {
        QFETCH(QString, expression);
        QFETCH(QString, structure);
        QFETCH(QString, result);
        const ScriptExpression parsed = ScriptExpression::parse(expression);
        QCOMPARE(parsed.structure(), structure);
        QCOMPARE(describe(parsed.evaluate()), result);
        // source() returns the expression text exactly as it was given.
        QCOMPARE(parsed.source(), expression);
    }

    // Positions count characters from 1. In "1 = \"abc" the unclosed quote is character 5. A
    // missing operand points one past the end: 9 for the 8-character "TRUE AND". Runtime errors
    // point at the function or operator that failed.
    void errorPositions_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("position");
        QTest::newRow("unterminated literal: its quote") << "1 = \"abc" << 5;
        QTest::newRow("invalid character") << "TRUE ; " << 6;
        QTest::newRow("missing operand: the end") << "TRUE AND" << 9;
        QTest::newRow("runtime: the function") << "1 = MID(\"a\", 0)" << 5;
        QTest::newRow("runtime: the operator") << "\"a\" OR TRUE" << 5;
    }
    void errorPositions() {
        QFETCH(QString, expression);
        QFETCH(int, position);
        const ScriptResult result = EvaluateScriptExpression(expression);
        QVERIFY(!result.ok);
        QCOMPARE(result.error.position, qsizetype(position));
    }

    // Every fill-in and essay question of the sample exams: its model answer matches, an
    // obviously wrong one does not, and the window's matcher gives the answer codes.
    void sampleExams_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("model");
        // The exams are read as JSON from the source tree through a path macro set at build time.
        const QDir folder(QStringLiteral(TESMORA_SOURCE_DIR "/samples/exams"));
        const QStringList files = folder.entryList({QStringLiteral("*.json")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        int rows = 0;
        for (const QString &name : files) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            ExamSource exam;
            QString error;
            QVERIFY2(parseExamSource(file.readAll(), &exam, &error), qPrintable(error));
            // chopped(5) removes ".json", leaving the exam name used in the keys of
            // fillInModelAnswers.
            const QString examName = name.chopped(5);
            for (const ExamSourceQuestion &q : exam.questions) {
                if (q.QTypeID != QType::FillInBlank && q.QTypeID != QType::Essay)
                    continue;
                const QString key = examName + QLatin1Char(' ') + QString::number(q.QID);
                const QString pattern = q.Answers[0];
                QString model;
                if (q.QTypeID == QType::Essay)
                    model = q.Answers[2];
                else if (!pattern.startsWith(QLatin1Char('#')))
                    model = QLatin1Char(' ') + pattern.toLower();
                else
                    model = fillInModelAnswers().value(key);
                QVERIFY2(!model.isEmpty(), qPrintable("no model answer for " + key));
                QTest::newRow(qPrintable(key)) << int(q.QTypeID) << pattern << model;
                ++rows;
            }
        }
        // At least 20 rows are required, so a sample folder with most of its questions gone cannot
        // pass.
        QVERIFY(rows >= 20);
    }
    void sampleExams() {
        QFETCH(int, type);
        QFETCH(QString, pattern);
        QFETCH(QString, model);
        QString error;
        // Each pattern must match its model answer, and reject both "no idea" and an empty answer,
        // without any error text.
        QVERIFY(FIBEssayMatches(pattern, model, &error));
        QCOMPARE(error, QString());
        QVERIFY(!FIBEssayMatches(pattern, QStringLiteral("no idea"), &error));
        QVERIFY(!FIBEssayMatches(pattern, QString(), &error));
        QCOMPARE(error, QString());

        // The question holds the pattern and model answer scrambled, as textQuestion stores them.
        SessionQuestion question = textQuestion(qint16(type), pattern, model);
        AnswerInput input;
        input.typedText = model;
        const FibEssayMatcher matcher = DefaultFibEssayMatcher();
        // UserCodeOf also writes the typed text into slot 1, which the next check confirms.
        QCOMPARE(UserCodeOf(question, input, matcher), AnswerCode::TextCorrect);
        QCOMPARE(question.Answers[1], model);
        input.typedText = QStringLiteral("no idea");
        QCOMPARE(UserCodeOf(question, input, matcher), AnswerCode::TextWrong);
    }

    void geometry_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("viewportHeight");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("scrollBar");
        QTest::addColumn<int>("surfaceHeight");
        // One line of 195 twips, question text ending at 1000, a viewport 8895 wide.
        QTest::newRow("fill in: one line + 400") << 4 << 3855 << 595 << false << 2345;
        // 35 lines of 195 twips make the essay height 6825.
        QTest::newRow("essay: 35 lines") << 5 << 3855 << 6825 << true << 8575;
        // 1845 is the smallest viewport height that shows no scroll bar; one twip less needs one.
        QTest::newRow("fill in: exactly fits") << 4 << 1845 << 595 << false << 2345;
        QTest::newRow("fill in: one twip short") << 4 << 1844 << 595 << true << 2345;
    }
    void geometry() {
        QFETCH(int, type);
        QFETCH(int, viewportHeight);
        QFETCH(int, height);
        QFETCH(bool, scrollBar);
        QFETCH(int, surfaceHeight);
        const FibEssayGeometry g =
            FibEssayGeometryFor(qint16(type), 195, 1000, 8895, viewportHeight);
        // The rows work out as follows: top 1400 is 1000 + 400, width 8695 is 8895 - 200, and
        // fill-in height 595 is 195 + 400. Surface height is top plus height plus 350: 1400 + 595
        // + 350 = 2345 and 1400 + 6825 + 350 = 8575.
        QCOMPARE(g.left, 0);
        QCOMPARE(g.top, 1400);
        QCOMPARE(g.width, 8695);
        QCOMPARE(g.height, height);
        QCOMPARE(g.showScrollBar, scrollBar);
        QCOMPARE(g.surfaceHeight, surfaceHeight);
    }

    void review_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("caption");
        // Only "ntp" contains NTP. A right answer disables the answer button and leaves its
        // caption empty, while a wrong or empty answer enables it with the caption "Correct
        // &Answer".
        QTest::newRow("right") << "ntp" << true << "RIGHT" << false << "";
        QTest::newRow("wrong") << "dns" << false << "WRONG" << true << "Correct &Answer";
        QTest::newRow("nothing typed") << "" << false << "WRONG" << true << "Correct &Answer";
    }
    void review() {
        QFETCH(QString, typed);
        QFETCH(bool, right);
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        QFETCH(QString, caption);
        SessionQuestion question =
            textQuestion(QType::FillInBlank, QStringLiteral("#KEYWORD(NTP)"));
        // The typed answer goes unscrambled into slot 1, the slot UserCodeOf fills.
        question.Answers[1] = typed;
        const FibEssayReview review = FibEssayReviewOf(question);
        QCOMPARE(review.right, right);
        QCOMPARE(review.resultLabel, label);
        QCOMPARE(review.yourAnswerEnabled, enabled);
        QCOMPARE(review.yourAnswerCaption, caption);
    }

    void correctAnswerText() {
        // A fill-in question shows its pattern as the correct answer, and an essay shows its model
        // answer from slot 2 with line breaks kept.
        QCOMPARE(FibEssayCorrectAnswerText(textQuestion(QType::FillInBlank, "dns server", "x")),
                 QStringLiteral("dns server"));
        QCOMPARE(FibEssayCorrectAnswerText(
                     textQuestion(QType::Essay, "#KEYWORD(A)", "Model\r\nanswer é")),
                 QStringLiteral("Model\r\nanswer é"));
        // The measuring caption starts with a blank.
        QCOMPARE(kFibEssayMeasureCaption, QStringLiteral(" One liner"));
    }
};

// The tests run without a GUI application object; the moc include supplies the code Q_OBJECT
// needs.
QTEST_GUILESS_MAIN(TstFibEssay)
#include "tst_fibessay.moc"
