#pragma once

#include "runner/AnswerEvaluation.h"

#include <QString>

// Judging a typed answer of a fill-in-the-blank or essay question against the question's
// answer pattern (unscrambled). Two kinds of pattern:
// - plain: the answer matches when both texts are equal once every blank, carriage return and
//   line feed is removed and both are in upper case;
// - "#" + expression: the answer matches when the expression evaluates to true. The expression
//   is upper-cased and loses its line breaks; "KEYWORD(" word ")" is true when the upper-cased
//   answer contains the word; "$ANSWER$" is the upper-cased answer without line breaks, as one
//   text literal, or, where it stands inside a literal of the pattern, as part of that literal.
//   Nothing typed can end a literal, whatever characters it holds.

// True when the answer matches the pattern. On an error (a pattern that is not a valid
// expression, or one that fails to evaluate) the answer does not match and *errorText says why:
// the description, the evaluator's description with the place, and the expression.
bool FIBEssayMatches(const QString &pattern, const QString &answer, QString *errorText = nullptr);

// The expression evaluated for an expression pattern (one beginning with "#") and an answer.
QString FIBEssayExpression(const QString &pattern, const QString &answer);

// Rewrites every "KEYWORD(" word ")" (upper case, exact) into a test of $ANSWER$ and removes
// line breaks. A "KEYWORD(" without a closing ")" ends the rewriting there, so the expression
// fails to evaluate; with "Database Admin" in the application title the author is told.
QString FixUpKeyword(const QString &expression);

// Replaces every "$ANSWER$" of an expression by the typed text: a text literal of its own
// where the mark stands between literals, the text with its quotes doubled where it stands
// inside one. Inserted text is not searched again.
QString ReplaceAnswerMark(const QString &expression, const QString &typed);

// Replaces every occurrence of find, from left to right, exactly; inserted text is not searched
// again. An empty find changes nothing.
QString ReplaceStr(const QString &text, const QString &find, const QString &replacement);

// The matcher the question window hands to UserCodeOf / EvaluateAnswer.
FibEssayMatcher DefaultFibEssayMatcher();
