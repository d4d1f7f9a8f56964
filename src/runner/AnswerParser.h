#pragma once

#include "runner/QuestionSource.h"
#include "runner/SessionQuestion.h"

// Fills Answers, CorrectCode and the drag-and-drop and hot-spot fields of question from its
// row, by question.QTypeID (set before the call):
// - choice questions (1, 2) show their non-blank answers in a random order, unless an answer
//   says "ALL OF THE ABOVE" or "NONE OF THE ABOVE" (any letter case); CorrectCode follows the
//   answers to their display positions;
// - drag and drop (6) splits "item;target" pairs, shuffles the items, then its answers like a
//   choice question;
// - hot spot (7) splits Answer0 into picture, region file and region name;
// - fill in the blank and essay (4, 5) keep their pattern and model answer.
// Every random draw goes through platform::random(). Returns false with *error set when a hot
// spot's Answer0 is malformed, a drag-and-drop question has no pair, or the type is none of
// 1 to 7.
bool ParseAnswers(SessionQuestion &question, const QuestionRow &row, QString *error = nullptr);

// The stored text without its trailing scrambled carriage returns and line feeds.
QString WithoutTrailingScrambledBreaks(const QString &stored);
