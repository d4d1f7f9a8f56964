#pragma once

#include "runner/SessionQuestion.h"

#include <QString>

// The parts of showing a fill-in-the-blank or essay question that need no window: where the
// answer box goes, what review mode shows, and what the correct-answer reveal puts in the box.

// The caption of the hidden answer label measured for the height of one line of answer text.
extern const QString kFibEssayMeasureCaption; // " One liner"

// Positions on the content surface, in twips.
struct FibEssayGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0; // one line + 400 for a fill-in answer, 35 lines for an essay
    bool showScrollBar = false;
    int surfaceHeight = 0; // the content surface
};

// lineHeight: the measured height of kFibEssayMeasureCaption; textBottom: the bottom of the laid
// out question text; the viewport's width and height.
FibEssayGeometry FibEssayGeometryFor(qint16 qTypeID, int lineHeight, int textBottom,
                                     int viewportWidth, int viewportHeight);

// What review mode shows for the stored typed text (Answers[1]).
struct FibEssayReview {
    bool right = false;
    QString resultLabel;            // LblCorrect: "RIGHT" or "WRONG"
    bool yourAnswerEnabled = false; // CmdYourAnswer
    QString yourAnswerCaption;      // "Correct &Answer" when wrong; empty: keep the caption
};
FibEssayReview FibEssayReviewOf(const SessionQuestion &question);

// The text the answer box shows when the correct answer is revealed: the unscrambled pattern of
// a fill-in question, the unscrambled model answer of an essay.
QString FibEssayCorrectAnswerText(const SessionQuestion &question);
