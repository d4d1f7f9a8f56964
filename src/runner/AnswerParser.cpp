/*
 * Fills a session question's answer fields and CorrectCode from a stored question row, by question
 * type. Hot spot answers are split into a picture, a region file and a region name. Fill-in and
 * essay answers keep their scrambled pattern, with trailing line breaks removed. Drag and drop
 * rows are split into item;target pairs, and the items are dealt into random DragItems slots.
 * Choice answers, including a drag and drop row whose shuffle succeeded, are moved to random
 * display positions, and the bits of the correct code are moved with them. Random numbers come
 * from platform::random, and failures are reported through the optional error text.
 */
#include "runner/AnswerParser.h"

#include "platform/Services.h"
#include "runner/QuestionTypes.h"
#include "storage/SettingsStore.h"
#include "storage/VbNumber.h"
#include "storage/VbText.h"

#include <limits>

namespace {

// This budget counts failed draws across the whole drag and drop shuffle, not per item.
constexpr int kShuffleBudget = 1000;
// A target keeps at most 50 characters after its semicolon, before trimming.
constexpr int kTargetLength = 50;

bool fail(QString *error, const QString &text) {
    // error may be null, in which case the message is dropped.
    if (error)
        *error = text;
    return false;
}

// An answer not in use: empty, or one or two blanks.
bool isBlank(const QString &stored) {
    if (stored.isEmpty())
        return true;
    const QString plain = UnscrambleText(stored);
    // Stored answers are scrambled, so the unscrambled text is what gets compared with the blanks.
    return plain == QStringLiteral(" ") || plain == QStringLiteral("  ");
}

int drawRounded(double scale) {
    return int(vb::roundHalfEven(scale * platform::random().next()));
}

bool parseHotSpot(SessionQuestion &question, const QuestionRow &row, QString *error) {
    // Because of the upper-casing, all three parts are stored in upper case. For
    // "PIC.BMP;REGIONS.RGN;LEFT;" the semicolons sit at 7, 19 and 24, giving "PIC.BMP",
    // "REGIONS.RGN" and "LEFT"; anything after the third semicolon is ignored.
    const QString answer = vb::upper(UnscrambleText(row.Answer[0]));
    const QLatin1Char semicolon(';');
    const qsizetype first = answer.indexOf(semicolon);
    const qsizetype second = first < 0 ? -1 : answer.indexOf(semicolon, first + 1);
    const qsizetype third = second < 0 ? -1 : answer.indexOf(semicolon, second + 1);
    if (third < 0) {
        return fail(error, QStringLiteral("The hot spot answer of QID #%1 does not hold a "
                                          "picture, a region file and a region name, each "
                                          "ended by \";\".")
                               .arg(question.QID));
    }
    question.HotSpotPicture = answer.left(first);
    question.HotSpotRegions = answer.mid(first + 1, second - first - 1);
    question.Answers[0] = answer.mid(second + 1, third - second - 1);
    question.CorrectCode = 0;
    return true;
}

void parseTextAnswer(SessionQuestion &question, const QuestionRow &row) {
    // Answers[0] and Answers[2] stay scrambled. Answers[1] is left empty for the typed text that
    // UserCodeOf stores there.
    question.Answers = {WithoutTrailingScrambledBreaks(row.Answer[0]), QString(),
                        WithoutTrailingScrambledBreaks(row.Answer[2]), QString(), QString()};
    question.CorrectCode = AnswerCode::TextCorrect;
}

// Splits the pairs and shuffles the items. Returns false when the shuffle ran out of tries and
// the items keep their own order, which ends the parse of this question.
bool parsePairs(SessionQuestion &question, const QuestionRow &row, int *pairCount) {
    int pairs = 0;
    for (int k = 0; k < 5; ++k) {
        const QString answer = vb::upper(UnscrambleText(row.Answer[std::size_t(k)]));
        const qsizetype semicolon = answer.indexOf(QLatin1Char(';'));
        // An answer without a semicolon is no pair and is skipped.
        if (semicolon < 0)
            continue;
        // The pairs take the first rows even when an answer before them is empty, so that the
        // shuffle below, which deals the first rows, holds every item.
        question.PairItems[std::size_t(pairs)] = vb::trimBlanks(answer.left(semicolon));
        question.PairTargets[std::size_t(pairs)] =
            vb::trimBlanks(answer.mid(semicolon + 1, kTargetLength));
        ++pairs;
    }
    *pairCount = pairs;
    if (pairs == 0)
        return true;

    const int last = pairs - 1;
    platform::random().randomize();
    std::array<bool, 5> taken{};
    int failures = 0;
    for (int k = 0; k <= last; ++k) {
        for (;;) {
            // Each item draws slots until it finds a free one, so with three pairs every draw
            // falls in the range 0 to 2.
            const int slot = drawRounded(last);
            if (!taken[std::size_t(slot)]) {
                taken[std::size_t(slot)] = true;
                question.DragItems[std::size_t(slot)] = question.PairItems[std::size_t(k)];
                break;
            }
            if (++failures >= kShuffleBudget) {
                // When the budget runs out, the items keep their pair order. ParseAnswers then
                // returns success without calling parseChoices.
                question.DragItems = question.PairItems;
                return false;
            }
        }
    }
    return true;
}

bool mentionsAllOrNone(const QuestionRow &row) {
    // All five answers are checked, blank ones included.
    for (const QString &stored : row.Answer) {
        const QString plain = vb::upper(UnscrambleText(stored));
        if (plain.contains(QStringLiteral("ALL OF THE ABOVE")) ||
            plain.contains(QStringLiteral("NONE OF THE ABOVE")))
            return true;
    }
    return false;
}

// Display position of each stored answer: the first `count` answers take the positions 0 to
// count - 1 in a random order, the others keep their own.
std::array<int, 5> displayPositions(int count) {
    std::array<int, 5> positions = {0, 1, 2, 3, 4};
    // With fewer than two answers there is nothing to shuffle; keeping the stored order also
    // keeps two answers from landing on the same position.
    if (count < 2)
        return positions;
    platform::random().randomize();
    for (int k = 0; k < count; ++k) {
        int position = 0;
        bool repeated = true;
        while (repeated) {
            // A draw of 0 gives -1, which is then taken as position 1. The loop redraws while an
            // earlier answer already holds the position.
            position = drawRounded(count) - 1;
            if (position < 0)
                position = 1;
            repeated = false;
            for (int j = 0; j < k; ++j)
                repeated = repeated || positions[std::size_t(j)] == position;
        }
        positions[std::size_t(k)] = position;
    }
    return positions;
}

void parseChoices(SessionQuestion &question, const QuestionRow &row, qint16 correct) {
    if (mentionsAllOrNone(row)) {
        // The answers keep their stored order, and the correct code is unchanged, because these
        // answers refer to the answers shown above them.
        for (std::size_t k = 0; k < 5; ++k)
            question.Answers[k] = WithoutTrailingScrambledBreaks(row.Answer[k]);
        question.CorrectCode = correct;
        return;
    }
    int count = 0;
    for (const QString &stored : row.Answer)
        count += isBlank(stored) ? 0 : 1;
    const std::array<int, 5> positions = displayPositions(count);
    qint16 code = 0;
    for (std::size_t k = 0; k < 5; ++k) {
        // Answer k moves to positions[k], and its correct bit moves with it. For example,
        // positions {2,0,1,3,4} with correct code 1 (answer 0) give code 4.
        question.Answers[std::size_t(positions[k])] = WithoutTrailingScrambledBreaks(row.Answer[k]);
        if (correct & (1 << k))
            code = qint16(code | (1 << positions[k]));
    }
    question.CorrectCode = code;
}

} // namespace

QString WithoutTrailingScrambledBreaks(const QString &stored) {
    // These are computed once: the scrambled forms of CR and LF. Any mix of them is stripped from
    // the end of the scrambled text without unscrambling it.
    static const QChar cr = ScrambleText(QStringLiteral("\r")).at(0);
    static const QChar lf = ScrambleText(QStringLiteral("\n")).at(0);
    qsizetype end = stored.size();
    while (end > 0 && (stored.at(end - 1) == cr || stored.at(end - 1) == lf))
        --end;
    return stored.left(end);
}

bool ParseAnswers(SessionQuestion &question, const QuestionRow &row, QString *error) {
    switch (question.QTypeID) {
    case QType::WebSimulation:
        question.CorrectCode = AnswerCode::TextCorrect;
        return true;
    case QType::HotSpot:
        return parseHotSpot(question, row, error);
    case QType::FillInBlank:
    case QType::Essay:
        parseTextAnswer(question, row);
        return true;
    case QType::DragAndDrop:
    case QType::MultipleAnswers:
    case QType::SingleAnswer:
        break;
    default:
        // No layout could show it, and its empty answer would count as right.
        return fail(error, QStringLiteral("QID #%1 has the unknown question type %2.")
                               .arg(question.QID)
                               .arg(question.QTypeID));
    }

    // The check happens before the value is narrowed to qint16 for parseChoices.
    if (row.CorrectAnswer < std::numeric_limits<qint16>::min() ||
        row.CorrectAnswer > std::numeric_limits<qint16>::max())
        return fail(error, QStringLiteral("Overflow"));

    if (question.QTypeID == QType::DragAndDrop) {
        int pairs = 0;
        const bool shuffled = parsePairs(question, row, &pairs);
        if (pairs == 0) {
            return fail(
                error, QStringLiteral("The drag and drop question QID #%1 has no item;target pair.")
                           .arg(question.QID));
        }
        // After a successful shuffle, a drag and drop row also goes through parseChoices, which
        // shuffles its Answers and remaps CorrectCode.
        if (!shuffled)
            return true;
    }
    parseChoices(question, row, qint16(row.CorrectAnswer));
    return true;
}
