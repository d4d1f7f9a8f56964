#pragma once

#include "exchange/ExchangeModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The answer patterns of fill-in and essay questions made from the answers of short-answer,
// numerical and essay questions, and the answers read back from such patterns for an export.
// Answer patterns never tell letter case apart: the program compares in upper case.
namespace exchange {

// A pattern that accepts exactly the given answers, read as short-answer questions read them:
// "*" stands for any text (also none) and "\*" for a star; blanks around an answer do not count.
// One answer without a wildcard becomes a plain pattern (which also ignores the blanks inside);
// anything else an expression. False with *why when an answer cannot be put into a pattern.
bool shortAnswerPattern(const QStringList &answers, QString *pattern, QString *why);

// The answers of a pattern that shortAnswerPattern wrote (for a plain pattern: its text with
// every star written "\*"), or nothing for any other pattern.
std::optional<QStringList> shortAnswersOf(const QString &pattern);

// A pattern that accepts a number in any of the ranges (see ParseScriptNumber for what counts
// as a number).
QString numericPattern(const QList<NumberRange> &ranges);

// The ranges of a pattern that numericPattern wrote, or nothing for any other pattern.
std::optional<QList<NumberRange>> numericRangesOf(const QString &pattern);

// How an accepted range is listed with its feedback: "3", "2.5..3.5" or "any number".
QString rangeLabel(const NumberRange &range);

// The pattern of an imported essay: any answer of at least one word.
QString essayPattern();

// A number as the patterns and the writers spell it: up to fifteen significant digits, "." as
// the decimal point.
QString formatNumber(double value);

} // namespace exchange
