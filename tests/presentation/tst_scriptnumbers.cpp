// The number conversions of answer patterns: CDBL and ISNUMERIC, the fractions they give and
// how those compare, round and print.

#include "presentation/ScriptExpression.h"
#include "presentation/basFIBEssay.h"
#include "support/TestHarness.h"

#include <QTest>

namespace {

// Turns a ScriptResult into a short tag so each data row can state its expected result as plain
// text. A failure gives "E:" and the error number, and the value is not looked at. Otherwise a
// kind letter is joined to the value: "B:true", "N:12", "D:3.25" or "T:" with the text.
QString describe(const ScriptResult &result) {
    if (!result.ok)
        return QStringLiteral("E:") + QString::number(result.error.number);
    switch (result.value.kind) {
    case ScriptValue::Kind::Boolean:
        return result.value.flag ? QStringLiteral("B:true") : QStringLiteral("B:false");
    case ScriptValue::Kind::Number:
        return QStringLiteral("N:") + QString::number(result.value.number);
    // 17 significant digits are enough to tell any two doubles apart, so a result that is even one
    // bit off its expected value prints differently. 'g' drops trailing zeros, so 1500.0 still
    // prints as "1500".
    case ScriptValue::Kind::Double:
        return QStringLiteral("D:") + QString::number(result.value.real, 'g', 17);
    // Text leaves the switch so that it shares the final return. Any kind not listed here also
    // ends up printed as text.
    case ScriptValue::Kind::Text:
        break;
    }
    return QStringLiteral("T:") + result.value.text;
}

} // namespace

// Table-driven checks of EvaluateScriptExpression and FIBEssayMatches. Qt Test calls init before
// each test function, and before each row of a data-driven one, so every case starts with a fresh
// TestHarness.
class TstScriptNumbers : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // Each row pairs a script expression with the tag that describe must give for it. The expected
    // errors are the numbers the rows name: 13 for text that is not a number, 6 for "too large",
    // 450 for a call with no argument.
    void conversions_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("result");
        QTest::newRow("whole number text") << "CDBL(\"42\")"
                                           << "D:42";
        QTest::newRow("fraction") << "CDBL(\"3.25\")"
                                  << "D:3.25";
        QTest::newRow("blanks around and a sign") << "CDBL(\"  -0.5 \")"
                                                  << "D:-0.5";
        QTest::newRow("plus sign") << "CDBL(\"+7\")"
                                   << "D:7";
        QTest::newRow("point first") << "CDBL(\".5\")"
                                     << "D:0.5";
        QTest::newRow("point last") << "CDBL(\"5.\")"
                                    << "D:5";
        QTest::newRow("thousands grouping") << "CDBL(\"1,234.5\")"
                                            << "D:1234.5";
        QTest::newRow("exponent") << "CDBL(\"1.5E3\")"
                                  << "D:1500";
        QTest::newRow("exponent D, lower case") << "cdbl(\"2d-2\")"
                                                << "D:0.02";
        // Four hex digits are read as a signed 16-bit value, so FFFF gives -1. The five-digit
        // 10000 is wider and keeps its value: 16^4 = 65536.
        QTest::newRow("hexadecimal, 16 bits") << "CDBL(\"&HFFFF\")"
                                              << "D:-1";
        QTest::newRow("hexadecimal, 32 bits") << "CDBL(\"&H10000\")"
                                              << "D:65536";
        QTest::newRow("octal") << "CDBL(\"&O17\")"
                               << "D:15";
        QTest::newRow("whole number") << "CDBL(12)"
                                      << "D:12";
        QTest::newRow("flag") << "CDBL(TRUE)"
                              << "D:-1";
        QTest::newRow("word") << "CDBL(\"abc\")"
                              << "E:13";
        QTest::newRow("empty text") << "CDBL(\"\")"
                                    << "E:13";
        // A comma counts only as thousands grouping, so "3,14" becomes 314 rather than 3.14. A
        // comma with no digits after it, as in the next row, fails instead.
        QTest::newRow("decimal comma is grouping") << "CDBL(\"3,14\")"
                                                   << "D:314";
        QTest::newRow("comma without digits after") << "CDBL(\"3,\")"
                                                    << "E:13";
        QTest::newRow("two points") << "CDBL(\"1.2.3\")"
                                    << "E:13";
        QTest::newRow("unit after the number") << "CDBL(\"5 m\")"
                                               << "E:13";
        QTest::newRow("exponent without digits") << "CDBL(\"1E\")"
                                                 << "E:13";
        QTest::newRow("too large") << "CDBL(\"1E400\")"
                                   << "E:6";
        QTest::newRow("no argument") << "CDBL()"
                                     << "E:450";
        QTest::newRow("ISNUMERIC of a number text") << "ISNUMERIC(\" 12.5 \")"
                                                    << "B:true";
        QTest::newRow("ISNUMERIC of a word") << "ISNUMERIC(\"911 Help\")"
                                             << "B:false";
        QTest::newRow("ISNUMERIC of empty") << "ISNUMERIC(\"\")"
                                            << "B:false";
        // A flag counts as numeric, which matches CDBL(TRUE) giving -1 above.
        QTest::newRow("ISNUMERIC of a flag") << "ISNUMERIC(FALSE)"
                                             << "B:true";
        // ISNUMERIC follows CDBL's failures: the same "1E400" that CDBL rejects with error 6 is
        // reported as not numeric instead of raising an error.
        QTest::newRow("ISNUMERIC of an overflow") << "IsNumeric(\"1E400\")"
                                                  << "B:false";
        QTest::newRow("ISNUMERIC of a lone sign") << "ISNUMERIC(\"-\")"
                                                  << "B:false";
        QTest::newRow("fraction against whole number") << "CDBL(\"2.5\") > 2"
                                                       << "B:true";
        QTest::newRow("equal across kinds") << "CDBL(\"3\") = 3"
                                            << "B:true";
        QTest::newRow("limits of a range are inclusive")
            << "CDBL(\"2.9\") >= CDBL(\"2.9\") AND CDBL(\"3.1\") <= CDBL(\"3.1\")"
            << "B:true";
        // A fraction ranks below any text, even the empty one, so a comparison across these kinds
        // never raises an error.
        QTest::newRow("fractions rank below texts") << "CDBL(\"1\") < \"\""
                                                    << "B:true";
        QTest::newRow("minus of a fraction") << "-CDBL(\"1.5\")"
                                             << "D:-1.5";
        // Where a whole number is needed, as LEFT's count, a fraction rounds half to even: 2.5
        // becomes 2, giving "ab", and 3.5 becomes 4, giving "abcd".
        QTest::newRow("rounds half to even where whole numbers are needed")
            << "LEFT(\"abcdef\", CDBL(\"2.5\")) = \"ab\" AND LEFT(\"abcdef\", CDBL(\"3.5\")) = "
               "\"abcd\""
            << "B:true";
        // UCASE and LCASE turn the printed fraction into text of one fixed letter case, so these
        // two rows check the digits and the exponent form. The exponent has a sign and at least
        // two digits. The long value keeps 15 significant digits, and its 16th digit, a 5, rounds
        // the last one up from 3 to 4.
        QTest::newRow("printed with an upper-case exponent") << "UCASE(CDBL(\"0.00001\"))"
                                                             << "T:1E-05";
        QTest::newRow("printed with fifteen digits") << "LCASE(CDBL(\"14111111113353355.345455\"))"
                                                     << "T:1.41111111133534e+16";
    }
    void conversions() {
        QFETCH(QString, expression);
        QFETCH(QString, result);
        QCOMPARE(describe(EvaluateScriptExpression(expression)), result);
    }

    // Only the exact value -1 is checked as true. -1.5 is nonzero and still not true.
    void minusOneIsTrue() {
        QVERIFY(EvaluateScriptExpression(QStringLiteral("CDBL(\"-1\")")).isTrue());
        QVERIFY(!EvaluateScriptExpression(QStringLiteral("CDBL(\"-1.5\")")).isTrue());
    }

    // A numerical answer pattern as the question importer writes it, judged like any typed
    // answer of a fill-in question.
    void numericPatterns_data() {
        // Each row is a pattern, the answer as typed, and whether FIBEssayMatches accepts it.
        // $ANSWER$ in the pattern stands for the typed answer.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // An inclusive range from 2.9 to 3.1, guarded by ISNUMERIC so that a non-numeric answer is
        // judged false. "30e-1" is 3.0, which lies inside, and "3.1000001" lies just above the
        // top.
        const QString range = QStringLiteral(
            "#ISNUMERIC($ANSWER$) AND CDBL($ANSWER$) >= CDBL(\"2.9\") AND CDBL($ANSWER$) <= "
            "CDBL(\"3.1\")");
        QTest::newRow("inside") << range << "3" << true;
        QTest::newRow("lower limit") << range << "2.9" << true;
        QTest::newRow("upper limit with blanks") << range << " 3.1 " << true;
        QTest::newRow("just outside") << range << "3.1000001" << false;
        QTest::newRow("exponent form") << range << "30e-1" << true;
        QTest::newRow("not a number") << range << "three" << false;
        QTest::newRow("empty") << range << "" << false;
        // If the typed text were pasted into the expression as code, the quotes would end the
        // string and add an OR. A false result shows the answer stays one text value.
        QTest::newRow("quote in the answer stays text") << range << "3\" OR \"1" << false;
    }
    void numericPatterns() {
        QFETCH(QString, pattern);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(FIBEssayMatches(pattern, typed), matches);
    }
};

// Runs the tests with a core application only, because nothing here needs widgets.
QTEST_GUILESS_MAIN(TstScriptNumbers)
#include "tst_scriptnumbers.moc"
