/*
 * Builds an imported question's explanation from its name, general feedback and per-answer
 * feedback as paragraphs joined by an empty CR LF line, and takes such an explanation apart again.
 * composeExplanation and splitExplanation share the paragraph separator, the "answer: feedback"
 * line from feedbackLine and the name length limit. Splitting removes the feedback paragraph only
 * when rebuilding it gives back the same text. nameForm is the comparison form used both to drop a
 * name that repeats the question text and to build nameFromText's name.
 */
#include "exchange/Explanation.h"

#include "exchange/ExchangeModel.h"
#include "exchange/ExchangeText.h"

namespace exchange {

namespace {

const QString kParagraph = QStringLiteral("\r\n\r\n");
const QString kSeparator = QStringLiteral(": ");
// Longest name nameFromText keeps, and longest lone line splitExplanation still takes for a name.
constexpr qsizetype kNameLength = 80;

// The text as names are compared: pictures by their file names, white space collapsed.
QString nameForm(const QString &text) {
    QString plain;
    qsizetype from = 0;
    // Each picture is searched from the end of the previous match, so two pictures with the same
    // markup map to their own occurrences in turn: "A" + markup of x.png + "B" becomes "A x.png B"
    // after oneLine.
    for (const QString &picture : picturesIn(text)) {
        const QString markup = pictureMarkup(picture);
        const qsizetype at = text.indexOf(markup, from);
        plain += text.mid(from, at - from) + QLatin1Char(' ') + picture + QLatin1Char(' ');
        from = at + markup.size();
    }
    plain += text.mid(from);
    return oneLine(plain);
}

QString feedbackLine(const AnswerFeedback &entry) {
    // Both halves are squeezed to one line so each entry fills exactly one line of the feedback
    // paragraph, which is the prefix splitExplanation looks for.
    return oneLine(entry.answer) + kSeparator + oneLine(entry.feedback);
}

} // namespace

QString composeExplanation(const QString &name, const QString &questionText,
                           const QString &generalFeedback, const QList<AnswerFeedback> &feedback) {
    QStringList paragraphs;
    const QString shortName = oneLine(name);
    // A name made by nameFromText is a trimmed prefix of this same form, so it matches here and is
    // dropped; an empty name also "starts" the text, which the isEmpty test below covers.
    const bool repeatsText = nameForm(questionText).startsWith(shortName, Qt::CaseInsensitive);
    if (!shortName.isEmpty() && !repeatsText)
        paragraphs << shortName;
    if (!generalFeedback.trimmed().isEmpty())
        paragraphs << generalFeedback.trimmed();
    QStringList lines;
    for (const AnswerFeedback &entry : feedback) {
        // Answers without feedback get no line, which is why splitExplanation may skip answers
        // while matching lines.
        if (!oneLine(entry.feedback).isEmpty())
            lines << feedbackLine(entry);
    }
    if (!lines.isEmpty())
        paragraphs << lines.join(kLineBreak);
    // With every part empty the result is an empty text.
    return paragraphs.join(kParagraph);
}

ExplanationParts splitExplanation(const QString &explanation, const QStringList &answers) {
    ExplanationParts parts;
    QStringList paragraphs = explanation.split(kParagraph);
    // The answers' feedback: the last paragraph, when each of its lines begins with the next
    // answer (in order) and ": ".
    if (paragraphs.size() >= 1 && !answers.isEmpty()) {
        const QStringList lines = paragraphs.last().split(kLineBreak);
        QList<AnswerFeedback> found;
        qsizetype next = 0;
        bool all = true;
        for (const QString &line : lines) {
            bool matched = false;
            // next only moves forward, so lines must follow the answers' order: with answers
            // Paris, London, Rome the line "London: No" tries Paris, then matches London, and the
            // next line starts at Rome.
            while (next < answers.size()) {
                const QString prefix = oneLine(answers.at(next)) + kSeparator;
                ++next;
                // A line must carry something after the prefix, matching composeExplanation, which
                // writes no line for empty feedback.
                if (line.startsWith(prefix) && line.size() > prefix.size()) {
                    found << AnswerFeedback{answers.at(next - 1), line.mid(prefix.size())};
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                all = false;
                break;
            }
        }
        if (all && !found.isEmpty()) {
            QList<AnswerFeedback> candidate = found;
            // Only take them apart when they come back exactly.
            QStringList rebuilt;
            for (const AnswerFeedback &entry : std::as_const(candidate))
                rebuilt << feedbackLine(entry);
            // Lines that only look like feedback stay in the general feedback: "Paris: a  b" with
            // two blanks rebuilds as "Paris: a b" and does not compare equal.
            if (rebuilt.join(kLineBreak) == paragraphs.last()) {
                parts.feedback = candidate;
                paragraphs.removeLast();
            }
        }
    }
    // A first paragraph of one line before more text is the name; so is a lone line that
    // reads like a name rather than a sentence.
    const auto oneLiner = [](const QString &text) {
        return !text.isEmpty() && !text.contains(QLatin1Char('\n')) &&
               !text.contains(QLatin1Char('\r'));
    };
    if (paragraphs.size() >= 2 && oneLiner(paragraphs.first())) {
        parts.name = paragraphs.takeFirst();
    } else if (paragraphs.size() == 1 && oneLiner(paragraphs.first()) &&
               paragraphs.first().size() <= kNameLength) {
        // back() is safe: oneLiner has already required a non-empty text.
        const QChar last = paragraphs.first().back();
        if (last != QLatin1Char('.') && last != QLatin1Char('!') && last != QLatin1Char('?'))
            parts.name = paragraphs.takeFirst();
    }
    // Whatever is neither name nor feedback, rejoined with the paragraph separator, remains
    // general feedback.
    parts.generalFeedback = paragraphs.join(kParagraph);
    return parts;
}

QString nameFromText(const QString &questionText) {
    const QString plain = nameForm(questionText);
    if (plain.size() <= kNameLength)
        return plain;
    // A cut between the halves of a surrogate pair would leave a lone high surrogate, so that half
    // is dropped before trimming.
    QString cut = plain.left(kNameLength);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut.trimmed();
}

} // namespace exchange
