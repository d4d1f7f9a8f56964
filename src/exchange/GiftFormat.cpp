/*
 * Reads and writes the GIFT text format for the exchange model. readGift decodes the bytes, and
 * GiftReader splits the lines into blocks separated by blank lines, skipping "//" comment lines.
 * Each block is flattened into Units that mark escaped characters and keep their line and column,
 * so parsing works on index spans while errors still point into the file. readQuestion takes the
 * optional name, the text and the one pair of braces, then hands the answers to the numerical,
 * true/false or choice, short-answer and matching readers. writeGift escapes the same special
 * characters on the way out, and guessGift scores how much a file's start looks like GIFT.
 */
#include "exchange/GiftFormat.h"

#include "exchange/AnswerPatterns.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/ExchangeText.h"
#include "platform/TextFiles.h"

#include <QLocale>
#include <QRegularExpression>

namespace exchange {

namespace {

// One character of a question block: escaped characters ("\{", "\n") lose their meaning in
// the format.
struct Unit {
    // The character as it counts in the block; for an escape it is the character after the
    // backslash.
    QChar c;
    // An escaped character never acts as syntax: special() and blank() both ignore it.
    bool escaped = false;
    // Line and column are 1-based positions in the file, used only for error messages; an escape
    // takes its backslash's column.
    int line = 0;
    int column = 0;
};

struct Span {
    qsizetype from = 0;
    // Spans are half-open index ranges into m_units, so from == to is an empty span.
    qsizetype to = 0; // exclusive
    bool empty() const { return to <= from; }
};

struct Line {
    int number = 0;
    QString text;
};

// The characters a backslash escapes when reading and that escaped() prefixes with a backslash
// when writing.
const QString kSpecials = QStringLiteral("~=#{}:\\");

// CR LF is replaced before lone CR, so a Windows line end becomes one break rather than two.
QString decodeFile(const QByteArray &data) {
    QString text = platform::decodeText(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Names are matched without case; on an unknown word *format is left as it was and false is
// returned.
bool formatNamed(const QString &word, TextFormat *format) {
    const QString lower = word.toLower();
    if (lower == QLatin1String("html"))
        *format = TextFormat::Html;
    else if (lower == QLatin1String("moodle"))
        *format = TextFormat::Moodle;
    else if (lower == QLatin1String("plain"))
        *format = TextFormat::Plain;
    else if (lower == QLatin1String("markdown"))
        *format = TextFormat::Markdown;
    else
        return false;
    return true;
}

class GiftReader {
public:
    GiftReader(Document *document, ReadError *error)
        : m_document(document)
        , m_error(error) {}

    bool run(const QString &text, const Progress &progress) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        QList<Line> block;
        const qint64 total = lines.size();
        // The loop runs one step past the last line so a final block without a blank line after it
        // is still read.
        for (qsizetype i = 0; i <= lines.size(); ++i) {
            const bool end = i == lines.size();
            const QString trimmedLine = end ? QString() : lines.at(i).trimmed();
            // Comment lines are skipped without ending the current block; only a blank or
            // whitespace-only line ends one.
            if (!end && trimmedLine.startsWith(QStringLiteral("//")))
                continue;
            if (!end && !trimmedLine.isEmpty()) {
                // Lines are kept untrimmed with their 1-based number, so the units' columns match
                // the file.
                block << Line{int(i + 1), lines.at(i)};
                continue;
            }
            if (!block.isEmpty()) {
                if (!readBlock(block))
                    return false;
                block.clear();
                // Progress is reported after each block as lines read against total lines; a false
                // return cancels the import with a message.
                if (progress && !progress(i, total)) {
                    m_error->cancelled = true;
                    m_error->message = QStringLiteral("The import was cancelled.");
                    return false;
                }
            }
        }
        return true;
    }

private:
    bool fail(int line, int column, const QString &message) {
        m_error->line = line;
        m_error->column = column;
        m_error->message = message;
        return false;
    }
    bool fail(const Unit &at, const QString &message) { return fail(at.line, at.column, message); }

    bool readBlock(QList<Line> block) {
        const QString first = block.first().text.trimmed();
        // A category line applies to every following block until the next one; mid(10) skips the
        // ten characters of "$CATEGORY:".
        if (first.startsWith(QStringLiteral("$CATEGORY:"), Qt::CaseInsensitive)) {
            m_category = categoryPath(first.mid(10));
            block.removeFirst();
            if (block.isEmpty())
                return true;
        }
        m_units.clear();
        for (const Line &line : std::as_const(block)) {
            if (!m_units.isEmpty())
                m_units << Unit{QLatin1Char('\n'), false, line.number - 1, 0};
            const QString &t = line.text;
            for (qsizetype k = 0; k < t.size(); ++k) {
                const int column = int(k + 1);
                // A backslash escapes only a special character or "n"; before any other character,
                // or at the end of a line, it stays a plain backslash.
                if (t.at(k) == QLatin1Char('\\') && k + 1 < t.size()) {
                    const QChar next = t.at(k + 1);
                    if (kSpecials.contains(next)) {
                        m_units << Unit{next, true, line.number, column};
                        ++k;
                        continue;
                    }
                    if (next == QLatin1Char('n')) {
                        m_units << Unit{QLatin1Char('\n'), true, line.number, column};
                        ++k;
                        continue;
                    }
                }
                m_units << Unit{t.at(k), false, line.number, column};
            }
        }
        return readQuestion(block.first().number);
    }

    bool special(qsizetype i, QChar c) const {
        // Indexes outside the units answer false, so callers can probe i + 1 or i - 1 without
        // bounds checks.
        return i >= 0 && i < m_units.size() && !m_units.at(i).escaped && m_units.at(i).c == c;
    }
    qsizetype find(QChar c, qsizetype from, qsizetype to) const {
        for (qsizetype i = from; i < to; ++i) {
            if (special(i, c))
                return i;
        }
        return -1;
    }
    // An escaped "\n" is not blank, so trimming never removes a line break that was written on
    // purpose.
    bool blank(qsizetype i) const { return !m_units.at(i).escaped && m_units.at(i).c.isSpace(); }
    qsizetype skipBlanks(qsizetype from, qsizetype to) const {
        while (from < to && blank(from))
            ++from;
        return from;
    }
    Span trimmed(Span span) const {
        span.from = skipBlanks(span.from, span.to);
        while (span.to > span.from && blank(span.to - 1))
            --span.to;
        return span;
    }
    // The characters of a span as source text of the format: an escaped line break is a break.
    QString source(Span span, TextFormat format) const {
        QString text;
        for (qsizetype i = span.from; i < span.to; ++i) {
            const Unit &u = m_units.at(i);
            // Only an escaped line break turns into a break here: <br> for the HTML-like formats,
            // a newline otherwise; other escaped characters appear as their plain character.
            if (u.escaped && u.c == QLatin1Char('\n'))
                text += format == TextFormat::Html || format == TextFormat::Moodle
                            ? QStringLiteral("<br>")
                            : QStringLiteral("\n");
            else
                text += u.c;
        }
        return text;
    }
    // A "[format]" at the start of a span: the format and the rest.
    Span formatOf(Span span, TextFormat *format) const {
        // Example: "[html]<b>Hi</b>" sets Html and returns the span after "]"; a bracket word that
        // is not a known format, or a "]" more than eleven units away, leaves the span and format
        // unchanged.
        const qsizetype start = skipBlanks(span.from, span.to);
        if (start >= span.to || m_units.at(start).c != QLatin1Char('['))
            return span;
        for (qsizetype i = start + 1; i < span.to && i < start + 12; ++i) {
            if (m_units.at(i).c == QLatin1Char(']')) {
                TextFormat named;
                if (formatNamed(source(Span{start + 1, i}, TextFormat::Plain), &named)) {
                    *format = named;
                    return Span{i + 1, span.to};
                }
                break;
            }
        }
        return span;
    }
    QString convert(Span span, TextFormat format, Question *question) {
        span = formatOf(span, &format);
        const QString text = source(trimmed(span), format);
        // GIFT has no way to carry picture files, so every picture reference becomes a note on the
        // question and the resolver's empty result drops it.
        return convertText(text, format, [question](const QString &src) {
            question->notes << QStringLiteral("A picture (%1) is left out: GIFT files carry no "
                                              "pictures.")
                                   .arg(src);
            return QString();
        });
    }

    bool readQuestion(int firstLine) {
        Question question;
        question.line = firstLine;
        question.category = m_category;
        const qsizetype n = m_units.size();
        qsizetype i = skipBlanks(0, n);
        // A name is "::name::" after leading blanks; the search for the closing pair stops one
        // unit early so both colons are inside the block.
        if (special(i, QLatin1Char(':')) && special(i + 1, QLatin1Char(':'))) {
            qsizetype close = -1;
            for (qsizetype k = i + 2; k + 1 < n; ++k) {
                if (special(k, QLatin1Char(':')) && special(k + 1, QLatin1Char(':'))) {
                    close = k;
                    break;
                }
            }
            if (close < 0)
                return fail(m_units.at(i), QStringLiteral("expected \"::\" to end the question "
                                                          "name that starts here"));
            // The name is read as plain text whatever format the question uses, cleaned and
            // squeezed to one line.
            question.name = oneLine(cleanText(source(Span{i + 2, close}, TextFormat::Plain)));
            i = close + 2;
        }
        const qsizetype open = find(QLatin1Char('{'), i, n);
        // An unescaped "}" before the first "{" cannot close anything, so the block is refused.
        const qsizetype stray = find(QLatin1Char('}'), i, open < 0 ? n : open);
        if (stray >= 0)
            return fail(m_units.at(stray), QStringLiteral("expected \"{\" before \"}\" (write \\} "
                                                          "for a brace in the text)"));
        // Question text defaults to the Moodle auto-format unless a "[format]" at its start names
        // another, which then applies to the answers too.
        TextFormat format = TextFormat::Moodle;
        const Span textSpan = formatOf(Span{i, open < 0 ? n : open}, &format);
        // A block without braces is kept as a description question, unsupported but with its text.
        if (open < 0) {
            question.kind = QuestionKind::Unsupported;
            question.sourceType = QStringLiteral("description");
            question.reason = QStringLiteral("it is a description without answers");
            question.text = convert(textSpan, format, &question);
            m_document->questions << question;
            return true;
        }
        // From here each block must hold exactly one brace pair with no braces inside it and none
        // after it.
        const qsizetype close = find(QLatin1Char('}'), open + 1, n);
        const qsizetype nested = find(QLatin1Char('{'), open + 1, close < 0 ? n : close);
        if (nested >= 0)
            return fail(m_units.at(nested), QStringLiteral("expected \"}\" before another \"{\" "
                                                           "(write \\{ for a brace in an answer)"));
        if (close < 0)
            return fail(m_units.at(open), QStringLiteral("expected \"}\" to close the answers "
                                                         "that start here (a blank line ends a "
                                                         "question)"));
        const qsizetype second = find(QLatin1Char('{'), close + 1, n);
        if (second >= 0)
            return fail(m_units.at(second), QStringLiteral("expected one set of answers per "
                                                           "question, but a second \"{\" follows"));
        const qsizetype strayAfter = find(QLatin1Char('}'), close + 1, n);
        if (strayAfter >= 0)
            return fail(m_units.at(strayAfter), QStringLiteral("expected \"{\" before \"}\" "
                                                               "(write \\} for a brace in the "
                                                               "text)"));

        // Text after the answers makes a missing-word question: the answers stand for a gap.
        QString textSource = source(trimmed(textSpan), format);
        // Example: "Grass is {=green} today" gives the text "Grass is _____ today" before
        // conversion.
        const Span after = trimmed(Span{close + 1, n});
        if (!after.empty())
            textSource += QStringLiteral(" _____ ") + source(after, format);
        question.text = convertText(textSource, format, [&question](const QString &src) {
            question.notes << QStringLiteral("A picture (%1) is left out: GIFT files carry no "
                                             "pictures.")
                                  .arg(src);
            return QString();
        });

        Span answers{open + 1, close};
        // "####" starts the general feedback.
        for (qsizetype k = answers.from; k + 3 < answers.to; ++k) {
            if (special(k, QLatin1Char('#')) && special(k + 1, QLatin1Char('#')) &&
                special(k + 2, QLatin1Char('#')) && special(k + 3, QLatin1Char('#'))) {
                question.generalFeedback = convert(Span{k + 4, answers.to}, format, &question);
                answers.to = k;
                break;
            }
        }
        answers = trimmed(answers);
        // Empty braces make an essay, a leading "#" a numerical question; anything else is tried
        // as true/false before the other kinds.
        if (answers.empty()) {
            question.kind = QuestionKind::Essay;
        } else if (special(answers.from, QLatin1Char('#'))) {
            if (!readNumerical(Span{answers.from + 1, answers.to}, format, &question))
                return false;
        } else {
            const Outcome trueFalse = readTrueFalse(answers, format, &question);
            if (trueFalse == Outcome::Failed)
                return false;
            if (trueFalse == Outcome::NotThisKind && !readAnswers(answers, format, &question))
                return false;
        }
        m_document->questions << question;
        return true;
    }

    enum class Outcome { Read, NotThisKind, Failed };

    // "T", "F", "TRUE" or "FALSE", then up to two feedbacks: the first for a wrong answer, the
    // second for a right one.
    Outcome readTrueFalse(Span answers, TextFormat format, Question *question) {
        const qsizetype hash = find(QLatin1Char('#'), answers.from, answers.to);
        // Only the text before the first "#" decides: "t", "true", "F" and "FALSE" qualify in any
        // case, anything else passes on to readAnswers.
        const QString word =
            source(trimmed(Span{answers.from, hash < 0 ? answers.to : hash}), TextFormat::Plain)
                .toUpper();
        if (word != QLatin1String("T") && word != QLatin1String("F") &&
            word != QLatin1String("TRUE") && word != QLatin1String("FALSE"))
            return Outcome::NotThisKind;
        const bool isTrue = word.startsWith(QLatin1Char('T'));
        QStringList feedbacks;
        // Each "#" starts one feedback that runs to the next "#": "{T#No#Yes}" gives the wrong
        // answer "No" and the right one "Yes".
        for (qsizetype at = hash; at >= 0;) {
            const qsizetype next = find(QLatin1Char('#'), at + 1, answers.to);
            feedbacks << convert(Span{at + 1, next < 0 ? answers.to : next}, format, question);
            at = next;
        }
        // The error points at the first "#"; hash is non-negative here because there is at least
        // one feedback.
        if (feedbacks.size() > 2) {
            fail(m_units.at(hash), QStringLiteral("expected at most two feedbacks after a "
                                                  "true/false answer"));
            return Outcome::Failed;
        }
        const QString wrong = feedbacks.value(0);
        const QString right = feedbacks.value(1);
        question->kind = QuestionKind::TrueFalse;
        // The True choice always comes first; each choice gets the right-answer feedback when it
        // is the right one.
        question->choices = {
            Choice{QStringLiteral("True"), isTrue ? 100.0 : 0.0, isTrue ? right : wrong},
            Choice{QStringLiteral("False"), isTrue ? 0.0 : 100.0, isTrue ? wrong : right}};
        return Outcome::Read;
    }

    bool readWeight(qsizetype *at, qsizetype to, double *weight) {
        const qsizetype start = skipBlanks(*at, to);
        // Without a leading "%" the weight and *at are left as the caller set them, so the
        // marker's default weight stands.
        if (!special(start, QLatin1Char('%')))
            return true;
        const qsizetype end = find(QLatin1Char('%'), start + 1, to);
        if (end < 0)
            return fail(m_units.at(start), QStringLiteral("expected a second \"%\" to end the "
                                                          "answer's weight"));
        bool ok = false;
        // Example: "~%-50%wrong" gives -50; the C locale means only "." is a decimal point.
        const double value =
            QLocale::c().toDouble(source(Span{start + 1, end}, TextFormat::Plain).trimmed(), &ok);
        if (!ok)
            return fail(m_units.at(start), QStringLiteral("expected a percentage between the two "
                                                          "\"%\""));
        *weight = value;
        *at = end + 1;
        return true;
    }

    bool readAnswers(Span answers, TextFormat format, Question *question) {
        if (!special(answers.from, QLatin1Char('=')) && !special(answers.from, QLatin1Char('~')))
            return fail(m_units.at(answers.from), QStringLiteral("expected \"=\" or \"~\" before "
                                                                 "an answer"));
        struct Raw {
            QChar marker;
            double weight = 0;
            Span answer;
            Span feedback;
            qsizetype arrow = -1;
            qsizetype start = 0;
        };
        QList<Raw> raws;
        qsizetype k = answers.from;
        // Each answer runs up to the next unescaped "=" or "~", so those characters inside an
        // answer must be escaped.
        while (k < answers.to) {
            Raw raw;
            raw.marker = m_units.at(k).c;
            raw.start = k;
            raw.weight = raw.marker == QLatin1Char('=') ? 100 : 0;
            qsizetype body = k + 1;
            if (!readWeight(&body, answers.to, &raw.weight))
                return false;
            qsizetype end = answers.to;
            for (qsizetype j = body; j < answers.to; ++j) {
                if (special(j, QLatin1Char('=')) || special(j, QLatin1Char('~'))) {
                    end = j;
                    break;
                }
            }
            const qsizetype hash = find(QLatin1Char('#'), body, end);
            raw.answer = Span{body, hash < 0 ? end : hash};
            raw.feedback = hash < 0 ? Span{end, end} : Span{hash + 1, end};
            // Only the first unescaped "->" of an answer counts as its arrow.
            for (qsizetype j = raw.answer.from; j + 1 < raw.answer.to; ++j) {
                if (special(j, QLatin1Char('-')) && special(j + 1, QLatin1Char('>'))) {
                    raw.arrow = j;
                    break;
                }
            }
            raws << raw;
            k = end;
        }
        bool anyArrow = false;
        bool anyTilde = false;
        for (const Raw &raw : std::as_const(raws)) {
            anyArrow = anyArrow || raw.arrow >= 0;
            anyTilde = anyTilde || raw.marker == QLatin1Char('~');
        }
        // One arrow anywhere makes the whole question a matching one, and then every answer must
        // be an "=" answer with its own arrow.
        if (anyArrow) {
            question->kind = QuestionKind::Matching;
            for (const Raw &raw : std::as_const(raws)) {
                if (raw.arrow < 0 || raw.marker != QLatin1Char('='))
                    return fail(m_units.at(raw.start),
                                QStringLiteral("expected \"=item -> match\" in every answer of a "
                                               "matching question"));
                const QString target = convert(Span{raw.answer.from, raw.arrow}, format, question);
                const QString item =
                    oneLine(convert(Span{raw.arrow + 2, raw.answer.to}, format, question));
                // An empty left side means an item without a question; it is only counted in
                // extraItems.
                if (target.isEmpty())
                    ++question->extraItems;
                else
                    question->pairs << Pair{target, item};
            }
            return true;
        }
        // A single "~" makes a choice question; answers that are all "=" make a short-answer
        // question.
        question->kind = anyTilde ? QuestionKind::Choice : QuestionKind::ShortAnswer;
        bool anyEquals = false;
        for (const Raw &raw : std::as_const(raws)) {
            anyEquals = anyEquals || raw.marker == QLatin1Char('=');
            // Short answers keep "\*" (a star, not a wildcard) as the format's readers do.
            QString text = question->kind == QuestionKind::ShortAnswer
                               ? oneLine(convert(raw.answer, format, question))
                               : convert(raw.answer, format, question);
            question->choices << Choice{text, raw.weight, convert(raw.feedback, format, question)};
        }
        // Without a "=" answer, a choice question lets the user tick several answers.
        question->multipleSelect = question->kind == QuestionKind::Choice && !anyEquals;
        return true;
    }

    bool readNumber(Span span, double *value) {
        bool ok = false;
        *value = QLocale::c().toDouble(source(trimmed(span), TextFormat::Plain), &ok);
        return ok;
    }

    bool readNumberSpec(Span span, NumberRange *range) {
        span = trimmed(span);
        const QString text = source(span, TextFormat::Plain);
        range->written = text;
        const auto bad = [&] {
            const Unit &at = span.empty() ? m_units.at(qMin(span.from, m_units.size() - 1))
                                          : m_units.at(span.from);
            return fail(at, QStringLiteral("expected a number, \"number:tolerance\" or "
                                           "\"low..high\""));
        };
        // The colon is found among unescaped units, while the dots are found in the plain text;
        // the colon form is checked first.
        const qsizetype colon = find(QLatin1Char(':'), span.from, span.to);
        const qsizetype dots = text.indexOf(QStringLiteral(".."));
        if (colon >= 0) {
            double value = 0;
            double tolerance = 0;
            if (!readNumber(Span{span.from, colon}, &value) ||
                !readNumber(Span{colon + 1, span.to}, &tolerance))
                return bad();
            // Example: "3.14:0.01" gives 3.13 to 3.15; the tolerance's sign is ignored.
            range->low = value - qAbs(tolerance);
            range->high = value + qAbs(tolerance);
            return true;
        }
        // Example: "1..5" gives the range 1 to 5; the two bounds are stored in the order written.
        if (dots >= 0) {
            bool okLow = false;
            bool okHigh = false;
            range->low = QLocale::c().toDouble(text.left(dots).trimmed(), &okLow);
            range->high = QLocale::c().toDouble(text.mid(dots + 2).trimmed(), &okHigh);
            if (!okLow || !okHigh)
                return bad();
            return true;
        }
        double value = 0;
        if (!readNumber(span, &value))
            return bad();
        // A lone number is a range of width zero.
        range->low = range->high = value;
        return true;
    }

    bool readNumerical(Span answers, TextFormat format, Question *question) {
        question->kind = QuestionKind::Numerical;
        answers = trimmed(answers);
        // Several answers start with "=" or "~"; otherwise the whole span is one number spec with
        // optional "#feedback".
        const bool several =
            special(answers.from, QLatin1Char('=')) || special(answers.from, QLatin1Char('~'));
        if (!several) {
            const qsizetype hash = find(QLatin1Char('#'), answers.from, answers.to);
            NumberRange range;
            if (!readNumberSpec(Span{answers.from, hash < 0 ? answers.to : hash}, &range))
                return false;
            if (hash >= 0)
                range.feedback = convert(Span{hash + 1, answers.to}, format, question);
            question->numbers << range;
            return true;
        }
        qsizetype k = answers.from;
        while (k < answers.to) {
            NumberRange range;
            // As with choices, "=" starts at 100 and "~" at 0 before any "%n%" weight.
            range.weight = m_units.at(k).c == QLatin1Char('=') ? 100 : 0;
            qsizetype body = k + 1;
            if (!readWeight(&body, answers.to, &range.weight))
                return false;
            qsizetype end = answers.to;
            for (qsizetype j = body; j < answers.to; ++j) {
                if (special(j, QLatin1Char('=')) || special(j, QLatin1Char('~'))) {
                    end = j;
                    break;
                }
            }
            const qsizetype hash = find(QLatin1Char('#'), body, end);
            if (!readNumberSpec(Span{body, hash < 0 ? end : hash}, &range))
                return false;
            if (hash >= 0)
                range.feedback = convert(Span{hash + 1, end}, format, question);
            question->numbers << range;
            k = end;
        }
        return true;
    }

    Document *m_document;
    ReadError *m_error;
    // The current $CATEGORY path, kept across blocks and copied into each question.
    QStringList m_category;
    // The units of the block being read, rebuilt by readBlock for each block.
    QList<Unit> m_units;
};

// ---------------------------------------------------------------- writing

QString escaped(const QString &text) {
    // The inverse of readBlock's escaping: CR is dropped, LF becomes "\n", and every special
    // character gets a backslash.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
            continue;
        }
        if (kSpecials.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// A part of a question in the plain format; one that starts with "[" says so, so that its
// start is not read as a format name.
QString part(const QString &text) {
    const QString plain = escaped(text);
    // Example: "[html] tags" is written as "[plain][html] tags", so the reader takes "[plain]" as
    // the format and keeps the rest as text.
    return plain.startsWith(QLatin1Char('[')) ? QStringLiteral("[plain]") + plain : plain;
}

QString feedback(const QString &text) {
    // Empty feedback writes nothing, so the reader finds no "#" and gets an empty feedback back.
    return text.isEmpty() ? QString() : QStringLiteral(" #") + part(text);
}

} // namespace

int guessGift(const QByteArray &head) {
    const QString text = decodeFile(head);
    // A file that starts with "<" looks like markup rather than GIFT, so it scores 0.
    if (text.trimmed().startsWith(QLatin1Char('<')))
        return 0;
    static const QRegularExpression answers(
        QStringLiteral("\\{\\s*(?:[=~#]|T\\s*\\}|F\\s*\\}|TRUE|FALSE|\\}|####)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression category(QStringLiteral("^\\s*\\$CATEGORY:"),
                                             QRegularExpression::MultilineOption);
    // A category line scores 90; otherwise an opening brace followed by an answer marker,
    // true/false or an empty pair scores 80, and no match scores 0.
    if (category.match(text).hasMatch())
        return 90;
    return answers.match(text).hasMatch() ? 80 : 0;
}

bool readGift(const QByteArray &data, Document *document, ReadError *error,
              const Progress &progress) {
    // The reader fills a local document, so *document is replaced only when the whole file was
    // read.
    Document read;
    GiftReader reader(&read, error);
    if (!reader.run(decodeFile(data), progress))
        return false;
    *document = read;
    return true;
}

QByteArray writeGift(const Document &document, QStringList *notes) {
    QString out;
    QStringList category;
    for (const Question &original : document.questions) {
        // Each question is copied so its pictures can be stripped without touching the caller's
        // document.
        Question question = original;
        const QString label = questionLabel(question);
        bool pictures = false;
        const auto strip = [&pictures](const QString &text) {
            if (!picturesIn(text).isEmpty())
                pictures = true;
            return withoutPictures(text);
        };
        question.text = strip(question.text);
        question.generalFeedback = strip(question.generalFeedback);
        for (Choice &choice : question.choices) {
            choice.text = strip(choice.text);
            choice.feedback = strip(choice.feedback);
        }
        bool emptyAnswer = false;
        for (const Choice &choice : std::as_const(question.choices))
            emptyAnswer = emptyAnswer || choice.text.trimmed().isEmpty();
        // A question whose text or any answer is empty once pictures are gone is left out with a
        // note.
        if (question.text.trimmed().isEmpty() || emptyAnswer) {
            if (notes)
                *notes << label + QStringLiteral(": left out: without its pictures (GIFT carries "
                                                 "no pictures) it has no text.");
            continue;
        }
        if (pictures && notes)
            *notes << label + QStringLiteral(": its pictures are not written (GIFT carries no "
                                             "pictures).");
        // A category line is written only when the path changes; questions at the start with an
        // empty path get none.
        if (question.category != category) {
            out += QStringLiteral("$CATEGORY: ") + categoryPathText(question.category) +
                   QStringLiteral("\n\n");
            category = question.category;
        }
        const QString name = oneLine(question.name);
        // The text always gets "[plain]", so a reader takes it as written rather than in the
        // Moodle default.
        QString text =
            (name.isEmpty() ? QString()
                            : QStringLiteral("::") + escaped(name) + QStringLiteral("::")) +
            QStringLiteral("[plain]") + escaped(question.text);
        QStringList lines;
        switch (question.kind) {
        case QuestionKind::Choice:
            for (const Choice &choice : std::as_const(question.choices)) {
                QString line;
                // With multiple selection every choice is written as "~" with its weight; with no
                // "=" present the reader sets multipleSelect again.
                if (question.multipleSelect)
                    line = QStringLiteral("~%") + formatWeight(choice.weight) + QLatin1Char('%');
                else
                    line = choice.weight >= 100 ? QStringLiteral("=") : QStringLiteral("~");
                lines << line + part(choice.text) + feedback(choice.feedback);
            }
            break;
        case QuestionKind::TrueFalse: {
            // Choice 0 is the True choice; a positive weight there means "TRUE" is the right
            // answer.
            const bool isTrue = question.choices.value(0).weight > 0;
            const Choice right = question.choices.value(isTrue ? 0 : 1);
            const Choice wrong = question.choices.value(isTrue ? 1 : 0);
            QString line = isTrue ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            // Both feedbacks are written, wrong first, whenever either one is set, matching the
            // order readTrueFalse expects.
            if (!wrong.feedback.isEmpty() || !right.feedback.isEmpty())
                line += QStringLiteral("#") + part(wrong.feedback) + QStringLiteral("#") +
                        part(right.feedback);
            lines << line;
            break;
        }
        case QuestionKind::ShortAnswer:
            for (const Choice &choice : std::as_const(question.choices))
                lines << QStringLiteral("=") + part(choice.text) + feedback(choice.feedback);
            break;
        case QuestionKind::Numerical: {
            QStringList answers;
            for (const NumberRange &range : std::as_const(question.numbers)) {
                // A range of width zero is written as one number, any other as "low..high";
                // weights are not written.
                const QString written =
                    range.low == range.high
                        ? formatNumber(range.low)
                        : formatNumber(range.low) + QStringLiteral("..") + formatNumber(range.high);
                answers << QStringLiteral("=") + written + feedback(range.feedback);
            }
            // Example: two ranges give "#=1\n\t=2..3", each range on its own indented line.
            lines << QStringLiteral("#") + answers.join(QStringLiteral("\n\t"));
            break;
        }
        case QuestionKind::Essay: {
            // GIFT has no place for the information for graders: the general feedback carries
            // the model answer, which an import reads back from there.
            const QString model = strip(question.modelAnswer);
            if (!model.isEmpty() && model != question.generalFeedback) {
                if (!question.generalFeedback.isEmpty() && notes)
                    *notes << label + QStringLiteral(": its general feedback is not written: GIFT "
                                                     "has room for the model answer only.");
                question.generalFeedback = model;
            }
            break;
        }
        case QuestionKind::Matching: {
            bool arrow = false;
            for (const Pair &pair : std::as_const(question.pairs)) {
                // The reader splits at the first "->", so a target holding one would be read back
                // cut in the wrong place.
                arrow = arrow || pair.target.contains(QStringLiteral("->"));
                lines << QStringLiteral("=") + part(pair.target) + QStringLiteral(" -> ") +
                             part(pair.item);
            }
            if (arrow) {
                if (notes)
                    *notes << label + QStringLiteral(": left out: an item holds \"->\", which "
                                                     "GIFT cannot write in a matching question.");
                // The continue leaves the whole question out, not just this pair.
                continue;
            }
            break;
        }
        // These kinds are not written and get no note.
        case QuestionKind::Unsupported:
        case QuestionKind::HotSpot:
            continue;
        }
        if (!question.generalFeedback.isEmpty())
            lines << QStringLiteral("####") + part(question.generalFeedback);
        // Each question ends with "}" and an empty line, the block separator the reader splits on.
        out += text + QStringLiteral("{");
        for (const QString &line : std::as_const(lines))
            out += QStringLiteral("\n\t") + line;
        out += QStringLiteral("\n}\n\n");
    }
    // The text is written as UTF-8 with no byte order mark.
    return out.toUtf8();
}

} // namespace exchange
