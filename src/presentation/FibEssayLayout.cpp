/*
 * Works out, with no window, where the answer box of a fill-in-the-blank or essay question goes,
 * what review mode shows for it, and what the correct-answer reveal puts in the box. The geometry
 * depends only on the measured line height, the bottom of the question text and the viewport size.
 * The review and the reveal read the question's stored answer slots.
 */
#include "presentation/FibEssayLayout.h"

#include "presentation/basFIBEssay.h"
#include "runner/QuestionTypes.h"
#include "storage/SettingsStore.h"

const QString kFibEssayMeasureCaption = QStringLiteral(" One liner");

FibEssayGeometry FibEssayGeometryFor(qint16 qTypeID, int lineHeight, int textBottom,
                                     int viewportWidth, int viewportHeight) {
    FibEssayGeometry geometry;
    // An essay box is 35 lines tall and a fill-in box is one line plus 400. With a line height of
    // 240, an essay box is 8400 twips and a fill-in box is 640.
    geometry.height = qTypeID == QType::Essay ? lineHeight * 35 : lineHeight + 400;
    geometry.left = 0;
    geometry.top = textBottom + 400;
    geometry.width = viewportWidth - 200;
    // The scroll bar shows when the box bottom plus a 250 margin passes the viewport. For example,
    // textBottom 3000 + 640 + 250 = 3890 is more than a viewport of 3800, so it shows.
    geometry.showScrollBar = textBottom + geometry.height + 250 > viewportHeight;
    geometry.surfaceHeight = textBottom + geometry.height + 750;
    return geometry;
}

FibEssayReview FibEssayReviewOf(const SessionQuestion &question) {
    FibEssayReview review;
    // Answers[0] is unscrambled before the comparison and Answers[1] is passed as stored. The
    // question type is not checked here, so essays are judged the same way.
    review.right = FIBEssayMatches(UnscrambleText(question.Answers[0]), question.Answers[1]);
    if (review.right) {
        review.resultLabel = QStringLiteral("RIGHT");
        review.yourAnswerEnabled = false;
    } else {
        review.resultLabel = QStringLiteral("WRONG");
        review.yourAnswerEnabled = true;
        review.yourAnswerCaption = QStringLiteral("Correct &Answer");
    }
    return review;
}

QString FibEssayCorrectAnswerText(const SessionQuestion &question) {
    // An essay reveals slot 2 and every other type reveals slot 0, both unscrambled.
    return UnscrambleText(question.QTypeID == QType::Essay ? question.Answers[2]
                                                           : question.Answers[0]);
}
