/*
 * Reads Aiken text into an exchange Document. linesOf decodes the bytes and splits them into
 * lines; readAiken gathers a question's lines, its lettered options and then an ANSWER: line into
 * one Choice question, with the named option scoring 100 and the others 0. guessAiken scores the
 * first bytes of a file for format detection using the same two cached patterns. readAiken stops
 * at the first problem and reports its line and column through ReadError.
 */
#include "exchange/AikenFormat.h"

#include "exchange/ExchangeText.h"
#include "platform/TextFiles.h"

#include <QRegularExpression>

namespace exchange {

namespace {

const QRegularExpression &optionLine() {
    // "A. text" or "B) text": one letter, a full stop or a bracket, a blank.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z])[.)]\\s+(.*)$"));
    return re;
}

const QRegularExpression &answerLine() {
    // The lazy capture leaves trailing blanks out, so "answer: b " captures "b".
    static const QRegularExpression re(QStringLiteral("^\\s*ANSWER\\s*:\\s*(.*?)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QStringList linesOf(const QByteArray &data) {
    QString text = platform::decodeText(data);
    // Dropping a byte-order mark keeps it out of the first line's text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // "\r\n" must be replaced before a lone "\r", or each Windows line end would add an empty line
    // and shift every reported line number.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

} // namespace

// Gives 85 when the head has at least one ANSWER: line and no fewer option lines than ANSWER:
// lines, and 0 otherwise; any "{" rules the text out at once. Two ANSWER: lines with eight options
// give 85, while two with one option give 0.
int guessAiken(const QByteArray &head) {
    int options = 0;
    int answers = 0;
    for (const QString &line : linesOf(head)) {
        if (line.contains(QLatin1Char('{')))
            return 0;
        if (answerLine().match(line).hasMatch())
            ++answers;
        else if (optionLine().match(line).hasMatch())
            ++options;
    }
    return answers > 0 && options >= answers ? 85 : 0;
}

bool readAiken(const QByteArray &data, Document *document, ReadError *error,
               const Progress &progress) {
    const QStringList lines = linesOf(data);
    Document read;
    QStringList questionLines;
    int questionLine = 0;
    struct Option {
        QChar letter;
        QString text;
    };
    QList<Option> options;
    // Fills error and returns false; *document is left as it was, since it is only assigned at the
    // end.
    const auto fail = [error](int line, int column, const QString &message) {
        error->line = line;
        error->column = column;
        error->message = message;
        return false;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i + 1);
        const QString &line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        if (questionLines.isEmpty()) {
            if (answerLine().match(line).hasMatch())
                return fail(number, 1,
                            QStringLiteral("expected a question before the ANSWER: "
                                           "line"));
            questionLines << line.trimmed();
            questionLine = number;
            continue;
        }
        const QRegularExpressionMatch answer = answerLine().match(line);
        if (answer.hasMatch()) {
            if (options.isEmpty())
                return fail(number, 1,
                            QStringLiteral("expected the answers (\"A. text\") before "
                                           "the ANSWER: line"));
            const QString letter = answer.captured(1);
            qsizetype correct = -1;
            for (qsizetype k = 0; k < options.size(); ++k) {
                // Letter case is ignored, so "ANSWER: b" picks option "B"; an answer of more than
                // one character matches nothing.
                if (letter.size() == 1 && options.at(k).letter.toUpper() == letter.at(0).toUpper())
                    correct = k;
            }
            if (correct < 0) {
                QString letters;
                for (const Option &option : std::as_const(options))
                    letters += option.letter;
                // The column points at the letter: "ANSWER: X" reports column 9.
                return fail(number, int(answer.capturedStart(1) + 1),
                            QStringLiteral("expected one of the answer letters %1 after "
                                           "\"ANSWER:\"")
                                .arg(letters));
            }
            Question question;
            question.kind = QuestionKind::Choice;
            question.line = questionLine;
            question.text = cleanText(questionLines.join(QLatin1Char('\n')));
            for (qsizetype k = 0; k < options.size(); ++k)
                question.choices << Choice{cleanText(options.at(k).text),
                                           k == correct ? 100.0 : 0.0, QString()};
            read.questions << question;
            questionLines.clear();
            options.clear();
            // Progress is asked after each finished question with the current line and the line
            // total; a false result cancels the import.
            if (progress && !progress(number, lines.size())) {
                error->cancelled = true;
                error->message = QStringLiteral("The import was cancelled.");
                return false;
            }
            continue;
        }
        const QRegularExpressionMatch option = optionLine().match(line);
        if (option.hasMatch()) {
            const QChar letter = option.captured(1).at(0);
            for (const Option &earlier : std::as_const(options)) {
                if (earlier.letter.toUpper() == letter.toUpper())
                    return fail(number, int(option.capturedStart(1) + 1),
                                QStringLiteral("expected a new answer letter, but %1 is used "
                                               "twice")
                                    .arg(letter));
            }
            options << Option{letter, option.captured(2)};
            continue;
        }
        // Once options have started, a line that is neither an option nor ANSWER: is an error;
        // before any options, such a line continues the question text.
        if (!options.isEmpty())
            return fail(number, 1,
                        QStringLiteral("expected an answer (a letter, \".\" or \")\" "
                                       "and the text) or the ANSWER: line"));
        // A question may run over several lines before its answers.
        questionLines << line.trimmed();
    }
    // A question with no ANSWER: line is reported at its first line.
    if (!questionLines.isEmpty())
        return fail(questionLine, 1,
                    QStringLiteral("expected an ANSWER: line for the question "
                                   "that starts here"));
    *document = read;
    return true;
}

} // namespace exchange
