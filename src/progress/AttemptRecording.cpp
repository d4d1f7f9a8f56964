/*
 * Builds the Attempt record a finished session is stored as. Both builders fill the shared fields
 * from the context through base. The exam builder also reads its score figures from the hand-over
 * text with ReadResultsFigures, works out the time used and keeps the subcategories that had
 * questions.
 */
#include "progress/AttemptRecording.h"

#include "results/ResultsFigures.h"

#include <algorithm>

namespace {

Attempt base(const AttemptContext &context, AttemptMode mode) {
    Attempt attempt;
    // Kept in UTC whatever zone the context time is in, which is what the history writes back out.
    attempt.when = context.when.toUTC();
    attempt.examFile = ExamFileKey(context.examPath);
    attempt.examName = context.examName;
    attempt.mode = mode;
    return attempt;
}

} // namespace

Attempt ExamAttempt(const AttemptContext &context, AttemptMode mode, const QString &handOver,
                    qint16 passingScore, const QList<ResultSubcategory> &tally, qint32 secondsLeft,
                    qint32 secondsAllowed) {
    Attempt attempt = base(context, mode);
    const ResultsFigures figures = ReadResultsFigures(handOver, passingScore);
    attempt.asked = figures.numQuestions;
    attempt.right = figures.numCorrect;
    attempt.score = figures.yourScore;
    attempt.passingScore = figures.requiredScore;
    attempt.passed = ResultsPassed(figures.yourScore, figures.requiredScore);
    attempt.secondsAllowed = std::max(secondsAllowed, 0);
    // Time used is the allowance minus what was left, held between 0 and the allowance: with 600
    // allowed, 650 left gives 0 and -20 left gives 600.
    attempt.secondsUsed = std::clamp(secondsAllowed - secondsLeft, 0, attempt.secondsAllowed);
    for (const ResultSubcategory &row : tally) {
        // A subcategory with no questions answered either way is left out, so it gets no stored
        // row and no CSV columns.
        const int asked = row.Right + row.Wrong;
        if (asked > 0)
            attempt.subcategories << SubcategoryResult{row.GroupID, row.Name, asked, row.Right};
    }
    return attempt;
}

Attempt PracticeAttempt(const AttemptContext &context, AttemptMode mode, int asked, int right) {
    Attempt attempt = base(context, mode);
    attempt.asked = asked;
    attempt.right = right;
    return attempt;
}
