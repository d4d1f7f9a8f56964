/*
 * Gives a question's truncated right-answer percentage, or "---" when asked zero or fewer times.
 */
#include "results/QuestionStatistics.h"

#include "results/HistoryGraphs.h"

QString QuestionQuotientText(qint32 timesRight, qint32 timesAsked) {
    if (timesAsked <= 0)
        return QStringLiteral("---");
    return QString::number(TruncatedPercent(timesRight, timesAsked));
}
