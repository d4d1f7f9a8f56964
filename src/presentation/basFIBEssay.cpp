/*
 * Decides whether a typed fill-in or essay answer matches its pattern. A pattern starting with "#"
 * is an expression: FIBEssayExpression upper-cases it and turns each KEYWORD(word) into an Instr
 * test of $ANSWER$. It then puts the typed answer where $ANSWER$ stands, and the script evaluator
 * decides. Any other pattern is compared with the answer as text, after both lose line breaks and
 * spaces and are upper-cased. DefaultFibEssayMatcher wraps FIBEssayMatches as a matcher function.
 */
#include "presentation/basFIBEssay.h"

#include "platform/Services.h"
#include "presentation/ScriptExpression.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/VbText.h"

namespace {

const QString kKeyword = QStringLiteral("KEYWORD(");
const QString kAnswerMark = QStringLiteral("$ANSWER$");
const QString kLineBreak = QStringLiteral("\r\n");

QString withoutLineBreaks(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

QString hex(int number) {
    // Used for error numbers in the log: 13 gives "D", 1002 gives "3EA".
    return QString::number(number, 16).toUpper();
}

} // namespace

// Matches are replaced left to right without overlap, and the search resumes after each one, so
// replacement text is never searched again. "aaa" with find "aa" gives the replacement followed by
// "a". An empty find returns the text unchanged.
QString ReplaceStr(const QString &text, const QString &find, const QString &replacement) {
    LogDebug(QStringLiteral("Entering ReplaceStr"));
    QString result;
    if (find.isEmpty()) {
        result = text;
    } else {
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = text.indexOf(find, from);
            if (at < 0)
                break;
            result += QStringView(text).mid(from, at - from);
            result += replacement;
            from = at + find.size();
        }
        result += QStringView(text).mid(from);
    }
    LogDebug(QStringLiteral("Exiting ReplaceStr - returning->") + result);
    return result;
}

QString FixUpKeyword(const QString &expression) {
    LogDebug(QStringLiteral("Entering FixUpKeyword"));
    // Line breaks go first, so a KEYWORD word split across lines becomes one word.
    QString result = withoutLineBreaks(expression);
    // Each pass removes one "KEYWORD" from the text, so the loop ends. The text before a
    // replaced span stays as it was, so the next "KEYWORD(" can begin at the earliest where a
    // "KEYWORD" just before the span meets the "(" that the replacement starts with.
    qsizetype at = result.indexOf(kKeyword);
    while (at >= 0) {
        const qsizetype wordStart = at + kKeyword.size();
        // The word ends at the first ")" after "KEYWORD(", so it can never contain ")". With no
        // ")" the rest of the text is left as it is; only a program whose title contains "Database
        // Admin" shows a message.
        const qsizetype close = result.indexOf(QLatin1Char(')'), wordStart);
        if (close < 0) {
            if (basGlobals::AppTitle.contains(QStringLiteral("Database Admin"))) {
                platform::msgBox(QStringLiteral("Unmatched parentheses in phrase:") +
                                     basGlobals::BlankLine + result,
                                 platform::MsgIcon::Critical, platform::MsgButtons::OK,
                                 basGlobals::AppTitle);
            }
            break;
        }
        const QString word = result.mid(wordStart, close - wordStart);
        // "KEYWORD(CAT)" becomes (Instr($ANSWER$, "CAT") > 0); the $ANSWER$ is filled in later by
        // ReplaceAnswerMark.
        result.replace(at, close + 1 - at,
                       QStringLiteral("(Instr($ANSWER$, \"") + word + QStringLiteral("\") > 0)"));
        at = result.indexOf(kKeyword, qMax(qsizetype(0), at - (kKeyword.size() - 1)));
    }
    LogDebug(QStringLiteral("Exiting FixUpKeyword"));
    return result;
}

QString ReplaceAnswerMark(const QString &expression, const QString &typed) {
    LogDebug(QStringLiteral("Entering ReplaceAnswerMark"));
    // Between literals the answer becomes a literal of its own; inside one it joins that
    // literal. Either way its quotes are doubled, so nothing typed can end a literal and change
    // what the expression tests. A quote toggles the state: a doubled quote inside a literal
    // leaves it and enters it again with nothing in between.
    QString doubled = typed;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // Typed AB"C gives doubled AB""C and literal "AB""C".
    const QString literal = QLatin1Char('"') + doubled + QLatin1Char('"');
    QString result;
    bool inLiteral = false;
    for (qsizetype i = 0; i < expression.size();) {
        if (expression.at(i) == QLatin1Char('"')) {
            inLiteral = !inLiteral;
            result += expression.at(i++);
        } else if (QStringView(expression).mid(i).startsWith(kAnswerMark)) {
            // With typed DOG, Instr($ANSWER$, "X") becomes Instr("DOG", "X"), and "$ANSWER$X"
            // becomes "DOGX".
            result += inLiteral ? doubled : literal;
            i += kAnswerMark.size();
        } else {
            result += expression.at(i++);
        }
    }
    LogDebug(QStringLiteral("Exiting ReplaceAnswerMark - returning->") + result);
    return result;
}

QString FIBEssayExpression(const QString &pattern, const QString &answer) {
    // Both pattern and answer are upper-cased, so Instr tests match without regard to case.
    // pattern.mid(1) drops the leading "#" that FIBEssayMatches checks for.
    const QString typed = withoutLineBreaks(vb::upper(answer));
    return ReplaceAnswerMark(FixUpKeyword(vb::upper(pattern.mid(1))), typed);
}

bool FIBEssayMatches(const QString &pattern, const QString &answer, QString *errorText) {
    LogDebug(QStringLiteral("Entering FIBEssayMatches"));
    if (pattern.startsWith(QLatin1Char('#'))) {
        const QString expression = FIBEssayExpression(pattern, answer);
        LogDebug(QStringLiteral("About to evaluate:") + kLineBreak + expression);
        const ScriptResult result = EvaluateScriptExpression(expression);
        if (!result.ok) {
            const ScriptError &error = result.error;
            LogDebug(QStringLiteral("FIBEssayMatches: (") + hex(error.number) +
                     QStringLiteral(") ") + error.description);
            // errorText is optional; when given, it gets the description twice, the 1-based
            // position and the expression that was evaluated.
            if (errorText) {
                *errorText = error.description + kLineBreak + error.description +
                             QStringLiteral(" at character ") + QString::number(error.position) +
                             kLineBreak + expression;
            }
            LogDebug(QStringLiteral("Exiting FIBEssayMatches"));
            return false;
        }
        // Only a true flag or the number -1 counts as a match; a number such as 1 does not.
        if (result.isTrue()) {
            LogDebug(QStringLiteral("Expression evaluated to TRUE"));
            return true;
        }
        LogDebug(QStringLiteral("Expression did not evaluate to TRUE"));
        return false;
    }

    // "Big Cat\r\n" and "BIG CAT" both become "BIGCAT", so spacing, line breaks and case never
    // decide a plain match.
    auto squeeze = [](const QString &text) {
        QString result = withoutLineBreaks(text);
        result.remove(QLatin1Char(' '));
        return vb::upper(result);
    };
    const QString typed = squeeze(answer);
    const QString expected = squeeze(pattern);
    LogDebug(QStringLiteral("Comparing the following 2 strings:") + kLineBreak + typed +
             kLineBreak + expected);
    return typed == expected;
}

FibEssayMatcher DefaultFibEssayMatcher() {
    return [](const QString &pattern, const QString &typedText) {
        // No errorText is passed, so expression errors reach only the debug log and count as no
        // match.
        return FIBEssayMatches(pattern, typedText);
    };
}
