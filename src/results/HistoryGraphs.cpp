/*
 * Turns answer counters into the bars and tool tips of the historical analysis, and reads those
 * counters from the exam database. In history mode, ReadGroupQuestions fetches a subcategory's
 * question IDs as a count-first list, and SumHistoryCounters then totals TimesRight and TimesAsked
 * of those IDs for HistoryBar. In exam-results mode, ResultGraphRows parses the hand-over text
 * instead, and ResultBar draws each row. Every percentage is worked out in integer arithmetic, so
 * floating-point error never skews a share.
 */
#include "results/HistoryGraphs.h"

#include "mainwindow/SubcategoryNames.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamSql.h"
#include "storage/ExamValues.h"
#include "storage/ParameterString.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

// Floor division: C++ truncates toward zero, so when the remainder is nonzero and the signs differ
// the quotient is lowered by one. For example, -7 / 2 truncates to -3 and gives -4 here. The
// denominator must not be 0.
qint64 floorDiv(qint64 numerator, qint64 denominator) {
    qint64 q = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)))
        --q;
    return q;
}

// Shares are figured in integers: 29 of 100 is 29 %, not the 28.999... of floating point.
void normalise(qint64 &numerator, qint64 &denominator) {
    // Flips both signs so the denominator is positive without changing the quotient's value; the
    // floor and remainder arithmetic of the callers relies on a positive whole.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
}

// A total of 0 shows "---", so RoundedPercent is never asked to divide by zero.
QString percentText(qint32 right, qint64 total) {
    if (total == 0)
        return QStringLiteral("---");
    return QString::number(RoundedPercent(right, total)) + QLatin1Char('%');
}

} // namespace

// part is scaled by 100 before dividing, so 2 of 3 gives 200 / 3 = 66. A negative share floors
// rather than truncates: -1 of 3 gives -34.
int TruncatedPercent(qint64 part, qint64 whole) {
    qint64 numerator = part * 100;
    normalise(numerator, whole);
    return int(floorDiv(numerator, whole));
}

int RoundedPercent(qint64 part, qint64 whole) {
    qint64 numerator = part * 100;
    normalise(numerator, whole);
    qint64 q = floorDiv(numerator, whole);
    // twiceRest compares the remainder with half of whole without dividing. 2 of 3 gives q 66,
    // rest 2 and twiceRest 4 > 3, so 67. 1 of 8 gives q 12 and twiceRest 8, equal to whole, and 12
    // is even, so it stays 12. 3 of 8 gives 37 with the same tie and rises to 38.
    const qint64 twiceRest = 2 * (numerator - q * whole);
    if (twiceRest > whole || (twiceRest == whole && (q % 2 != 0)))
        ++q;
    return int(q);
}

GraphBar HistoryBar(qint32 right, qint32 asked) {
    // A question never asked has no share to show.
    if (asked == 0)
        return {true, 0, {}};
    // Counters that contradict each other (more right than asked) fill no more than the bar.
    return {false, std::clamp(TruncatedPercent(right, asked), 0, 100), {}};
}

GraphBar ResultBar(qint32 right, qint32 wrong) {
    if (right == 0 && wrong == 0)
        return {true, 0, {}};
    // The counts are summed in 64 bits, so two large 32-bit counts cannot overflow. A zero total
    // here can only come from counts of opposite sign that are not both 0, such as right 1 and
    // wrong -1.
    const qint64 total = qint64(right) + wrong;
    if (total == 0)
        return {false, 0, QStringLiteral("Division by zero")};
    const int percent = RoundedPercent(right, total);
    // A negative count can push the share outside the bar: right -1 and wrong 5 give -100 / 4 =
    // -25.
    if (percent < 0 || percent > 100)
        return {false, 0, QStringLiteral("Invalid property value")};
    return {false, percent, {}};
}

QString GraphToolTip(int graphMode, qint32 right, qint32 second) {
    switch (graphMode) {
    case int(GraphMode::History):
        return QStringLiteral("Correct  Questions ") + QString::number(right) +
               QStringLiteral("      Questions Asked  ") + QString::number(second) +
               QStringLiteral("       ") + percentText(right, second);
    case int(GraphMode::ExamResults): {
        // Summed in 64 bits as in ResultBar; percentText turns a total of 0 into "---".
        const qint64 total = qint64(right) + second;
        return QStringLiteral("Correct Questions  ") + QString::number(right) +
               QStringLiteral("      Total Questions  ") + QString::number(total) +
               QStringLiteral("     ") + percentText(right, total);
    }
    // graphMode is an int, so any value outside GraphMode lands here.
    default:
        LogDebug(QStringLiteral("Serious Error in UpdateDetails"));
        return QStringLiteral("Invalid Test Type in UpdateDetails ") + QString::number(graphMode);
    }
}

bool ReadGroupQuestions(const ExamDatabase &db, qint32 groupId, QList<qint32> *list,
                        DbError *error) {
    QString why;
    // An empty statement means it could not be built, and why carries the reason into the DbError.
    const QString sql = ExamSql::HistoryGroupQuestions(QString::number(groupId), &why);
    if (sql.isEmpty()) {
        if (error)
            *error = {DbErrorNumber::General, why};
        return false;
    }
    DbError failure;
    ExamSnapshot rows = db.openSnapshot(sql, &failure, SnapshotAccess::ForwardOnly);
    // Element 0 is a placeholder that is filled with the count once all rows are read, so rows
    // with QIDs 17, 42 and 88 give {3, 17, 42, 88}.
    QList<qint32> qids{0};
    // Each read and each step forward can set failure, and the first failure ends the walk; the
    // snapshot is closed either way.
    for (; !failure.isSet() && !rows.eof(); rows.moveNext(&failure)) {
        const qint32 qid = DbLong(rows.value(QStringLiteral("QID"), &failure));
        if (failure.isSet())
            break;
        qids << qid;
    }
    rows.close();
    // On failure, list is left as it was.
    if (failure.isSet()) {
        if (error)
            *error = failure;
        return false;
    }
    qids[0] = qint32(qids.size() - 1);
    if (list)
        *list = qids;
    return true;
}

bool SumHistoryCounters(const ExamDatabase &db, const QList<qint32> &list, HistoryFigures *figures,
                        DbError *error) {
    DbError failure;
    const QString table = QStringLiteral("tblQuestions");
    // Both counter columns are checked before any batch is read, so a table lacking either one
    // fails with UnknownColumn.
    const QStringList columns = db.columnNames(table, &failure);
    for (const QString &column : {QStringLiteral("TimesRight"), QStringLiteral("TimesAsked")}) {
        if (!failure.isSet() && !columns.contains(column, Qt::CaseInsensitive))
            failure = {DbErrorNumber::UnknownColumn,
                       QStringLiteral("Table '%1' has no column '%2'.").arg(table, column)};
    }
    // The counters are read a batch of questions per statement rather than a seek per
    // question: a subcategory of an exam of 50 000 questions would otherwise take one round
    // trip through the driver for each of its questions.
    constexpr qint32 kBatch = 500;
    qint64 right = 0;
    qint64 asked = 0;
    // The count in element 0 is clamped to the elements actually present, so {5, 17, 42} reads
    // only 17 and 42, and a negative count reads none.
    const qint32 count = list.isEmpty() ? 0 : std::clamp<qint32>(list.first(), 0, list.size() - 1);
    QHash<qint32, std::pair<qint64, qint64>> counters;
    // Each batch covers positions first..last: a count of 1200 gives 1..500, 501..1000 and
    // 1001..1200.
    for (qint32 first = 1; first <= count && !failure.isSet(); first += kBatch) {
        const qint32 last = std::min(count, first + kBatch - 1);
        QStringList ids;
        for (qint32 i = first; i <= last; ++i)
            ids << QString::number(list.at(i));
        counters.clear();
        ExamSnapshot rows =
            db.openSnapshot(QStringLiteral("SELECT QID, TimesRight, TimesAsked FROM tblQuestions "
                                           "WHERE QID IN (%1)")
                                .arg(ids.join(QLatin1Char(','))),
                            &failure, SnapshotAccess::ForwardOnly);
        for (; !failure.isSet() && !rows.eof(); rows.moveNext(&failure))
            counters.insert(DbLong(rows.value(0)), {DbLong(rows.value(1)), DbLong(rows.value(2))});
        rows.close();
        // Every QID of the batch must have come back. A QID listed twice is added twice, because
        // each list element is looked up on its own.
        for (qint32 i = first; i <= last && !failure.isSet(); ++i) {
            const auto found = counters.constFind(list.at(i));
            if (found == counters.cend()) {
                failure = {DbErrorNumber::NoCurrentRow,
                           QStringLiteral("No current record for QID ") +
                               QString::number(list.at(i))};
                break;
            }
            right += found->first;
            asked += found->second;
        }
    }
    // The sums run in 64 bits and are checked against the 32-bit fields of HistoryFigures;
    // exceeding them is reported as error number 6.
    if (!failure.isSet() &&
        (right > std::numeric_limits<qint32>::max() || asked > std::numeric_limits<qint32>::max()))
        failure = {6, QStringLiteral("Overflow")};
    if (failure.isSet()) {
        if (error)
            *error = failure;
        return false;
    }
    // figures is written only on success.
    if (figures)
        *figures = {qint32(right), qint32(asked)};
    return true;
}

QStringList HistoryReadFailureMessages(const DbError &error) {
    // The first message carries the error number and text, and the second is a general line shown
    // after it.
    return {QStringLiteral("Error retrieving historical data. (") + QString::number(error.number) +
                QStringLiteral(") You may need to reinstall this question database.") +
                basGlobals::BlankLine + QStringLiteral("Additional Info: ") + error.text,
            QStringLiteral("Error retrieving detailed exam information.")};
}

QList<ResultGraphRow> ResultGraphRows(const QString &handOver) {
    QList<ResultGraphRow> rows;
    // A negative CatCount gives no rows.
    const qint16 count = std::max<qint16>(0, GetParamInt(handOver, QStringLiteral("CatCount")));
    for (int n = 1; n <= count; ++n) {
        const QString number = QString::number(n);
        // GCn is decoded from its parameter form before SubcatDisplayName takes the display part
        // from it.
        rows.append({SubcatDisplayName(
                         DecodedParamValue(GetParam(handOver, QStringLiteral("GC") + number))),
                     GetParamInt(handOver, QStringLiteral("GR") + number),
                     GetParamInt(handOver, QStringLiteral("GW") + number)});
    }
    return rows;
}

bool IsExamResultsHandOver(const QString &handOver) {
    // The value is compared exactly, so "y" or "Yes" does not count.
    return GetParam(handOver, QStringLiteral("SimTestResults")) == QStringLiteral("Y");
}
