#pragma once

#include <QString>

// The figures of a finished exam as the results window reads them from the hand-over of the
// question window (WindowMessage: TYPE, NUMQ, NUMCORRECT, PERCENTSCORE, REQUIREDSCORE, GRn,
// QIDn).
struct ResultsFigures {
    qint16 testType = -1; // 4 simulated exam, 16 adaptive exam; -1 when missing
    qint16 numQuestions = 0;
    qint16 numCorrect = 0;
    qint16 yourScore = 0;     // 0..1000
    qint16 requiredScore = 0; // 0..1000
};

// Reads the hand-over. NUMQ, NUMCORRECT and PERCENTSCORE are 0 when missing or not numeric.
// The required score is passingScore (the exam's) for a simulated exam and REQUIREDSCORE for an
// adaptive exam; any other type logs "Major Error!" and requires 0.
ResultsFigures ReadResultsFigures(const QString &handOver, qint16 passingScore);

// "PASS" when the score reaches the required score (an equal score passes), else "FAIL".
QString ResultsVerdict(qint16 yourScore, qint16 requiredScore);
bool ResultsPassed(qint16 yourScore, qint16 requiredScore);

// A score's place on a bar of 0..100: the score divided by 10, kept within the bar.
int ResultsGaugeValue(int score);
