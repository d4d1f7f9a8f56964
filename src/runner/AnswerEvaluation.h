#pragma once

#include "runner/SessionQuestion.h"
#include "runner/SessionTally.h"

#include <QString>
#include <array>
#include <functional>

// What the user did on the current question, read from the window's controls. Drag and drop
// needs nothing here: the drops are in the record's PlacedItems.
struct AnswerInput {
    std::array<bool, 5> ticked{}; // ChkAnsw(0..4); a single-answer choice ticks its box too
    QString typedText;            // txtAnswer (fill in the blank, essay)
    QString hotSpotCaption;       // lblHotSpot (hot spot)
};

// Judges a typed text against the unscrambled answer pattern (the fill-in and essay matching).
using FibEssayMatcher = std::function<bool(const QString &pattern, const QString &typedText)>;

// The user's answer code by question type. Fill in the blank and essay store the typed text in
// Answers[1] and ask matches; without a matcher the text counts as not matching.
qint16 UserCodeOf(SessionQuestion &question, const AnswerInput &input,
                  const FibEssayMatcher &matches);

// What the window shows after an evaluation.
struct EvaluationResult {
    bool recorded = false;        // false in review, where nothing changes
    bool right = false;           // the code equals CorrectCode
    bool flashLabel = false;      // run FlashResultLabel first
    QString resultLabel;          // study: "RIGHT", "WRONG" or "WRONG!"; otherwise empty
    bool startLabelTimer = false; // study: start tmrClearCorrectLabel
    bool adaptiveStepDue = false; // adaptive: run the score and difficulty step, which also
                                  // adds the QID to the asked list and, when right, the right list
};

// Records a user code in the question and the session by the session type's rules.
EvaluationResult RecordAnswerCode(SessionTally &tally, SessionQuestion &question, qint16 code);

// Both steps: the user's code, then its recording. In review nothing is read or changed.
EvaluationResult EvaluateAnswer(SessionTally &tally, SessionQuestion &question,
                                const AnswerInput &input, const FibEssayMatcher &matches);
