#pragma once

#include "storage/ExamDbError.h"

#include <QList>
#include <QString>

class ExamDatabase;

// The figures behind the historical analysis: one bar per subcategory, either the share of
// right answers over the history counters of its questions (history mode) or the share of
// right answers in a finished exam (exam-results mode).

enum class GraphMode { History = 1, ExamResults = 2 };

// The whole part of part / whole in percent (whole > 0), exact in integers.
int TruncatedPercent(qint64 part, qint64 whole);
// The same rounded half to even (50.5 gives 50, 51.5 gives 52), exact in integers.
int RoundedPercent(qint64 part, qint64 whole);

// What a row's bar shows: nothing ("< no activity >"), a fill in percent, or a failure.
struct GraphBar {
    bool noActivity = false;
    int percent = 0;
    QString error; // set when the bar cannot be drawn
    bool operator==(const GraphBar &) const = default;
};

// History: no activity when never asked; the fill truncates.
GraphBar HistoryBar(qint32 right, qint32 asked);
// Exam results: no activity when both counts are 0; the fill rounds. Counts read as -1 from
// an incomplete hand-over give a failure, as the bar cannot show them.
GraphBar ResultBar(qint32 right, qint32 wrong);

// The tool tip of a row: second is Asked in history mode and Wrong in exam-results mode. An
// unknown mode logs "Serious Error in UpdateDetails" and says so in the tip.
QString GraphToolTip(int graphMode, qint32 right, qint32 second);

// History figures of one subcategory. Sums are 32-bit: a well-used subcategory passes 32767.
struct HistoryFigures {
    qint32 right = 0;
    qint32 asked = 0;
    bool operator==(const HistoryFigures &) const = default;
};

// The questions of a subcategory (statement 9) into list in QArray form: element 0 the count,
// then the QIDs. No rows gives {0}.
bool ReadGroupQuestions(const ExamDatabase &db, qint32 groupId, QList<qint32> *list,
                        DbError *error = nullptr);
// Sums TimesRight and TimesAsked of the questions of list (QArray form), each found by its
// primary key (a batch of questions per read). A question that cannot be found fails the sum.
bool SumHistoryCounters(const ExamDatabase &db, const QList<qint32> &list, HistoryFigures *figures,
                        DbError *error = nullptr);

// The messages of a failed read of a subcategory's questions, in the order shown.
QStringList HistoryReadFailureMessages(const DbError &error);

// One row of the exam-results hand-over (CatCount, GCn, GRn, GWn).
struct ResultGraphRow {
    QString caption; // GCn without a leading "C - " or "E - "
    qint16 right = 0;
    qint16 wrong = 0;
    bool operator==(const ResultGraphRow &) const = default;
};

// The rows of a hand-over: CatCount rows (none when missing or not numeric); a missing GRn or
// GWn reads as -1.
QList<ResultGraphRow> ResultGraphRows(const QString &handOver);
// Whether a hand-over is the exam-results one (SimTestResults exactly "Y").
bool IsExamResultsHandOver(const QString &handOver);
