#pragma once

#include "runner/QuestionSource.h"
#include "runner/SessionQuestion.h"

#include <QList>

// Where the loader reports its progress: the main window's status line and progress bar.
class LoadProgress {
public:
    virtual ~LoadProgress() = default;
    virtual void setStatus(const QString &text) = 0;
    virtual void setProgress(int percent) = 0;
};

// Fills one record from its row: texts, the optional columns the exam has, the parsed answers
// and the history counters as loaded; the user's part starts empty. Points is left alone (the
// adaptive exam sets it). Returns false with *error set when the answers cannot be parsed.
bool FillSessionQuestion(SessionQuestion &question, const QuestionRow &row,
                         QString *error = nullptr);

// Loads positions 1 ... n from qArray (element 0 = n, elements 1 ... n = QIDs). A QID that is
// not found shows "No match for " + QID and loading goes on; its record holds only the QID.
// A row whose answers cannot be read (a damaged exam) is left out of the session with a log
// line, and qArray loses it, so the session asks the others. When no question is left, the
// user is told so and the result is false with *nothingToAsk set: the program goes on without
// the session. Any other failure shows the unrecoverable-error message and returns false: the
// caller then ends the program.
bool LoadSessionQuestions(QList<qint32> &qArray, SessionQuestions &questions,
                          QuestionSource &source, LoadProgress *progress = nullptr,
                          bool *nothingToAsk = nullptr);

// What the user reads when none of the questions of a session can be read.
extern const QString kNoReadableQuestion;

// Loads one position (the adaptive exam). Returns false with *message set to
// "Could not load QID #" + QID, or "Error loading question from database - " + the reason;
// *damagedRow tells whether the row was there but its answers could not be read, so that
// another question can be asked instead.
bool LoadOneQuestion(qint32 qid, int position, SessionQuestions &questions, QuestionSource &source,
                     QString *message = nullptr, bool *damagedRow = nullptr);
