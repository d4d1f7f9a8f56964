#pragma once

#include "progress/Attempt.h"
#include "results/ResultTally.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The attempts a finished session leaves in the progress history.

// Where a session ran: the exam's file and name, and when its results came.
struct AttemptContext {
    QString examPath;
    QString examName;
    QDateTime when;
};

// An exam whose results window is opening: the figures of the question window's hand-over
// (read as the results window reads them, with the exam's passing score for simulated exams and
// skills assessments and REQUIREDSCORE for adaptive exams), the subcategories of the results
// tally that had questions in the exam, and the time used of the time allowed.
Attempt ExamAttempt(const AttemptContext &context, AttemptMode mode, const QString &handOver,
                    qint16 passingScore, const QList<ResultSubcategory> &tally, qint32 secondsLeft,
                    qint32 secondsAllowed);

// A study session or flash-card run: the questions answered and those right the first time.
Attempt PracticeAttempt(const AttemptContext &context, AttemptMode mode, int asked, int right);
