#pragma once

#include "runner/SessionQuestion.h"
#include "runner/SessionTally.h"
#include "runner/SessionType.h"

#include <QString>

// How the questions of an exam count once it ends, and the results hand-over that goes to the
// results window through WindowMessage.

// Right: UserCode equals CorrectCode. Drag-and-drop and hot-spot questions code a right answer
// as 0, the same as "never touched", so one of them that was never evaluated is not right.
bool CountsRight(const SessionQuestion &question);
// Answered: a code other than 0; for drag and drop and hot spot, evaluated at least once.
bool HasAnswer(const SessionQuestion &question);

// Incomplete on the review map: no answer, or, once evaluated, an empty typed text, a drag-and-
// drop slot left empty or a hot-spot picture never clicked.
bool IsIncomplete(const SessionQuestion &question);

// The status bits of a question on the review map.
namespace MapStatus {
constexpr int Marked = 1;
constexpr int Right = 2;
constexpr int Incomplete = 4;
} // namespace MapStatus
int QuestionMapStatus(const SessionQuestion &question);

// An exam's score out of 1000: the whole part of correct / total x 1000 (0 without questions).
qint16 ExamPercentScore(int correct, int total);

// What the adaptive exam adds: its passing points and the points reached.
struct AdaptiveScore {
    qint16 requiredScore = 0;
    qint16 score = 0;
};

// ReportResults without the window: adds every question right at the end to the right list
// (and, having an answer, to the asked list), every question with an answer to the asked list,
// and returns the hand-over text: REQUIREDSCORE (adaptive only), TYPE, NUMQ, NUMCORRECT,
// PERCENTSCORE, then GRi and QIDi for each position i. A type other than an exam or an adaptive
// exam is logged and scores 0.
QString BuildResultsHandOver(SessionTally &tally, const SessionQuestions &questions, int count,
                             SessionType type, const AdaptiveScore &adaptive = {});
