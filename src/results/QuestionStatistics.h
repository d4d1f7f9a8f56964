#pragma once

#include <QString>

// The figures of the question information window: the share of first-attempt right answers
// over the times asked, as a whole percent (truncated), or "---" for a question never asked.
QString QuestionQuotientText(qint32 timesRight, qint32 timesAsked);
