#include "exchange/AnswerPatterns.h"

#include "presentation/ScriptExpression.h"
#include "storage/VbText.h"

#include <QLocale>

namespace exchange {

namespace {

const QString kTyped = QStringLiteral("TRIM($ANSWER$)");
const QString kAnswerMark = QStringLiteral("$ANSWER$");
const QString kKeyword = QStringLiteral("KEYWORD(");

// More wildcards than this in one answer would make its expression grow too deep to be read.
constexpr int kMaxMiddlePieces = 3;

// The pieces of an answer between its wildcards, stars written "\*" taken as stars. One piece
// means no wildcard. Runs of wildcards count as one.
QStringList piecesOf(const QString &answer) {
    QStringList pieces{QString()};
    for (qsizetype i = 0; i < answer.size(); ++i) {
        const QChar c = answer.at(i);
        if (c == QLatin1Char('\\') && i + 1 < answer.size() &&
            answer.at(i + 1) == QLatin1Char('*')) {
            pieces.last() += QLatin1Char('*');
            ++i;
        } else if (c == QLatin1Char('*')) {
            if (pieces.size() == 1 || !pieces.last().isEmpty())
                pieces << QString();
        } else {
            pieces.last() += c;
        }
    }
    return pieces;
}

QString escapeStars(const QString &text) {
    QString out = text;
    out.replace(QLatin1Char('*'), QStringLiteral("\\*"));
    return out;
}

QString literal(const QString &text) {
    return ScriptStringLiteral(text);
}

QString termFor(const QStringList &pieces) {
    if (pieces.size() == 1)
        return kTyped + QStringLiteral(" = ") + literal(pieces.first());
    const QString &first = pieces.first();
    const QString &last = pieces.last();
    QStringList middles;
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
        if (!pieces.at(i).isEmpty())
            middles << pieces.at(i);
    }
    QStringList clauses;
    auto add = [&clauses](const QString &clause) {
        if (!clauses.contains(clause))
            clauses << clause;
    };
    // Texts are joined, never put in with arg(): a piece may hold "%1" itself.
    const QString comma = QStringLiteral(", ");
    // First every piece in order (each one, so that the answer can be read back), then what
    // else must hold.
    for (const QString &piece : pieces) {
        if (!piece.isEmpty())
            clauses << QStringLiteral("INSTR(") + kTyped + comma + literal(piece) +
                           QStringLiteral(") > 0");
    }
    if (clauses.isEmpty())
        return QStringLiteral("TRUE");
    if (!first.isEmpty())
        add(QStringLiteral("LEFT(") + kTyped + comma + QString::number(first.size()) +
            QStringLiteral(") = ") + literal(first));
    if (!last.isEmpty())
        add(QStringLiteral("RIGHT(") + kTyped + comma + QString::number(last.size()) +
            QStringLiteral(") = ") + literal(last));
    if (!middles.isEmpty() || (!first.isEmpty() && !last.isEmpty())) {
        // Each middle piece must follow the one before it: the rest of the answer after each
        // piece found is cut off with MID. Where a piece is missing its INSTR is 0, which MID
        // cannot start at: "(n OR -(n = 0))" turns 0 into 1 so that nothing fails, and the
        // clause "n > 0" already makes the answer wrong.
        QString rest = first.isEmpty() ? kTyped
                                       : QStringLiteral("MID(") + kTyped + comma +
                                             QString::number(first.size() + 1) + QLatin1Char(')');
        for (const QString &middle : std::as_const(middles)) {
            const QString found =
                QStringLiteral("INSTR(") + rest + comma + literal(middle) + QLatin1Char(')');
            add(found + QStringLiteral(" > 0"));
            rest = QStringLiteral("MID(MID(") + rest + QStringLiteral(", (") + found +
                   QStringLiteral(" OR -(") + found + QStringLiteral(" = 0))), ") +
                   QString::number(middle.size() + 1) + QLatin1Char(')');
        }
        // What is left after the last middle piece must still hold the last piece.
        if (!last.isEmpty())
            add(QStringLiteral("LEN(") + rest + QStringLiteral(") >= ") +
                QString::number(last.size()));
    }
    return QLatin1Char('(') + clauses.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

// Splits an expression at its top-level " OR " (outside literals and parentheses).
QStringList topLevelTerms(const QString &expression) {
    QStringList terms;
    int depth = 0;
    bool inLiteral = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < expression.size(); ++i) {
        const QChar c = expression.at(i);
        if (c == QLatin1Char('"')) {
            inLiteral = !inLiteral;
        } else if (!inLiteral && c == QLatin1Char('(')) {
            ++depth;
        } else if (!inLiteral && c == QLatin1Char(')')) {
            --depth;
        } else if (!inLiteral && depth == 0 && expression.mid(i, 4) == QLatin1String(" OR ")) {
            terms << expression.mid(start, i - start);
            start = i + 4;
            i += 3;
        }
    }
    terms << expression.mid(start);
    return terms;
}

// Reads a literal at text[*at] ("\"...\"") and moves past it.
std::optional<QString> readLiteral(const QString &text, qsizetype *at) {
    qsizetype i = *at;
    if (i >= text.size() || text.at(i) != QLatin1Char('"'))
        return std::nullopt;
    QString value;
    ++i;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('"')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                value += QLatin1Char('"');
                i += 2;
                continue;
            }
            *at = i + 1;
            return value;
        }
        value += text.at(i++);
    }
    return std::nullopt;
}

// The answer a term of termFor stands for.
std::optional<QString> answerOfTerm(const QString &term) {
    if (term == QLatin1String("TRUE"))
        return QStringLiteral("*");
    const QString equal = kTyped + QStringLiteral(" = ");
    if (term.startsWith(equal)) {
        qsizetype at = equal.size();
        const std::optional<QString> value = readLiteral(term, &at);
        if (!value || at != term.size())
            return std::nullopt;
        return escapeStars(*value);
    }
    if (!term.startsWith(QLatin1Char('(')))
        return std::nullopt;
    // The leading clauses list the pieces in order; whether the answer starts or ends with a
    // wildcard shows in the LEFT and RIGHT clauses. The term written for that answer must be
    // exactly this one.
    QStringList pieces;
    const QString clauseStart = QStringLiteral("INSTR(") + kTyped + QStringLiteral(", ");
    qsizetype at = 1;
    for (;;) {
        if (term.mid(at, clauseStart.size()) != clauseStart)
            break;
        qsizetype p = at + clauseStart.size();
        const std::optional<QString> piece = readLiteral(term, &p);
        if (!piece || term.mid(p, 5) != QLatin1String(") > 0"))
            break;
        pieces << escapeStars(*piece);
        at = p + 5;
        if (term.mid(at, 5) != QLatin1String(" AND "))
            break;
        at += 5;
    }
    if (pieces.isEmpty())
        return std::nullopt;
    const bool startsWild = !term.contains(QStringLiteral("LEFT(") + kTyped);
    const bool endsWild = !term.contains(QStringLiteral("RIGHT(") + kTyped);
    QString answer = (startsWild ? QStringLiteral("*") : QString()) +
                     pieces.join(QLatin1Char('*')) + (endsWild ? QStringLiteral("*") : QString());
    if (termFor(piecesOf(answer)) != term)
        return std::nullopt;
    return answer;
}

bool reservedInExpression(const QString &text) {
    const QString upper = vb::upper(text);
    return upper.contains(kKeyword) || upper.contains(kAnswerMark);
}

} // namespace

bool shortAnswerPattern(const QStringList &answers, QString *pattern, QString *why) {
    QStringList accepted;
    QStringList seen;
    for (const QString &answer : answers) {
        const QString text = answer.trimmed();
        if (text.isEmpty() || seen.contains(vb::upper(text)))
            continue;
        seen << vb::upper(text);
        accepted << text;
    }
    if (accepted.isEmpty()) {
        *why = QStringLiteral("it has no answer with text");
        return false;
    }
    if (accepted.size() == 1 && piecesOf(accepted.first()).size() == 1) {
        const QString plain = piecesOf(accepted.first()).first();
        if (!plain.startsWith(QLatin1Char('#'))) {
            *pattern = plain;
            return true;
        }
    }
    QStringList terms;
    for (const QString &answer : std::as_const(accepted)) {
        const QStringList pieces = piecesOf(answer);
        for (const QString &piece : pieces) {
            if (reservedInExpression(piece)) {
                *why = QStringLiteral("the answer \"") + answer +
                       QStringLiteral("\" contains \"KEYWORD(\" or \"$ANSWER$\", which answer "
                                      "patterns reserve");
                return false;
            }
        }
        if (pieces.size() - 2 > kMaxMiddlePieces) {
            *why = QStringLiteral("the answer \"") + answer +
                   QStringLiteral("\" has more than %1 wildcards").arg(kMaxMiddlePieces + 1);
            return false;
        }
        terms << termFor(pieces);
    }
    *pattern = QLatin1Char('#') + terms.join(QStringLiteral(" OR "));
    return true;
}

std::optional<QStringList> shortAnswersOf(const QString &pattern) {
    if (pattern.isEmpty())
        return std::nullopt;
    if (!pattern.startsWith(QLatin1Char('#')))
        return QStringList{escapeStars(pattern)};
    QStringList answers;
    for (const QString &term : topLevelTerms(pattern.mid(1))) {
        const std::optional<QString> answer = answerOfTerm(term);
        if (!answer)
            return std::nullopt;
        answers << *answer;
    }
    QString rebuilt;
    QString why;
    if (!shortAnswerPattern(answers, &rebuilt, &why) || rebuilt != pattern)
        return std::nullopt;
    return answers;
}

QString formatNumber(double value) {
    if (value == 0)
        return QStringLiteral("0");
    return QLocale::c().toString(value, 'g', 15);
}

QString numericPattern(const QList<NumberRange> &ranges) {
    const QString number = QStringLiteral("CDBL($ANSWER$)");
    QStringList terms;
    for (const NumberRange &range : ranges) {
        if (range.anyNumber)
            return QStringLiteral("#ISNUMERIC($ANSWER$)");
        const double low = qMin(range.low, range.high);
        const double high = qMax(range.low, range.high);
        QString term;
        if (formatNumber(low) == formatNumber(high)) {
            term = QStringLiteral("%1 = CDBL(\"%2\")").arg(number, formatNumber(low));
        } else {
            term = QStringLiteral("%1 >= CDBL(\"%2\") AND %1 <= CDBL(\"%3\")")
                       .arg(number, formatNumber(low), formatNumber(high));
            if (ranges.size() > 1)
                term = QLatin1Char('(') + term + QLatin1Char(')');
        }
        if (!terms.contains(term))
            terms << term;
    }
    return QStringLiteral("#ISNUMERIC($ANSWER$) AND (") + terms.join(QStringLiteral(" OR ")) +
           QLatin1Char(')');
}

std::optional<QList<NumberRange>> numericRangesOf(const QString &pattern) {
    if (pattern == QLatin1String("#ISNUMERIC($ANSWER$)")) {
        NumberRange any;
        any.anyNumber = true;
        return QList<NumberRange>{any};
    }
    // The numbers are the CDBL literals, in pairs for ranges and alone for exact values; the
    // pattern written for what was read must be this one.
    const QString start = QStringLiteral("#ISNUMERIC($ANSWER$) AND (");
    if (!pattern.startsWith(start) || !pattern.endsWith(QLatin1Char(')')))
        return std::nullopt;
    QList<double> values;
    QList<int> sizes; // literals per term
    for (const QString &term : topLevelTerms(pattern.mid(start.size()).chopped(1))) {
        int count = 0;
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = term.indexOf(QStringLiteral("CDBL(\""), from);
            if (at < 0)
                break;
            const qsizetype close = term.indexOf(QLatin1Char('"'), at + 6);
            if (close < 0)
                return std::nullopt;
            bool ok = false;
            values << QLocale::c().toDouble(term.mid(at + 6, close - at - 6), &ok);
            if (!ok)
                return std::nullopt;
            ++count;
            from = close;
        }
        sizes << count;
    }
    QList<NumberRange> ranges;
    qsizetype k = 0;
    for (int count : std::as_const(sizes)) {
        if (count != 1 && count != 2)
            return std::nullopt;
        NumberRange range;
        range.low = values.at(k);
        range.high = values.at(k + count - 1);
        k += count;
        ranges << range;
    }
    if (numericPattern(ranges) != pattern)
        return std::nullopt;
    return ranges;
}

QString rangeLabel(const NumberRange &range) {
    if (range.anyNumber)
        return QStringLiteral("any number");
    const double low = qMin(range.low, range.high);
    const double high = qMax(range.low, range.high);
    if (formatNumber(low) == formatNumber(high))
        return formatNumber(low);
    return formatNumber(low) + QStringLiteral("..") + formatNumber(high);
}

QString essayPattern() {
    return QStringLiteral("#LEN(TRIM($ANSWER$)) > 0");
}

} // namespace exchange
