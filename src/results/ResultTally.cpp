/*
 * Counts a finished exam's right and wrong answers per subcategory. Run clears the flag and the
 * question table, then loads every subcategory from the groups cursor with both counts 0, emptying
 * the old table. It then reads the exam's questions from the hand-over text and, for each
 * subcategory, walks its linked QIDs and counts those that were in the exam as right or wrong. All
 * counting goes through TallySubcategory, which stops each count at the qint16 maximum.
 * BuildSimTestResults writes the finished table back out as a CatCount/GCn/GRn/GWn hand-over, the
 * form ResultGraphRows reads.
 */
#include "results/ResultTally.h"

#include "mainwindow/SubcategoryNames.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamSql.h"
#include "storage/ExamValues.h"
#include "storage/ParameterString.h"
#include "storage/VbNumber.h"

#include <limits>

namespace {

// With a null messages list, whatever would be told is discarded.
void tell(QList<ResultMessage> *messages, const QString &text, platform::MsgIcon icon) {
    if (messages)
        messages->append({text, icon});
}

void calculationFailed(QList<ResultMessage> *messages, int number) {
    tell(messages,
         QStringLiteral("Error ") + QString::number(number) +
             QStringLiteral(" calculating test results."),
         platform::MsgIcon::Critical);
}

// A count that cannot grow further: the classic overflow.
constexpr int kOverflow = 6;

} // namespace

QList<ResultQuestion> ResultQuestionsOf(const QString &handOver) {
    QList<ResultQuestion> questions;
    // QIDs are read in sequence from QID1, and the first empty one ends the table, so a gap hides
    // every later question.
    for (int n = 1;; ++n) {
        const QString number = QString::number(n);
        const QString qid = GetParam(handOver, QStringLiteral("QID") + number);
        if (qid.isEmpty())
            break;
        qint32 value = 0;
        // A QID that does not convert to a 32-bit integer is kept as 0 rather than dropped.
        if (vb::toInt32(qid, &value) != vb::Conversion::Ok)
            value = 0;
        // GRn must be exactly "Y" for a right answer; anything else, including a missing GRn,
        // counts as wrong.
        questions.append(
            {value, GetParam(handOver, QStringLiteral("GR") + number) == QStringLiteral("Y")});
    }
    return questions;
}

bool ResultTally::TallySubcategory(int mode, qint32 groupId, const QString &name,
                                   QList<ResultMessage> *messages) {
    // Rows are searched linearly by GroupID. A missing group is appended before the mode is looked
    // at, so even a failing mode leaves a row behind.
    auto row = std::find_if(m_subcategories.begin(), m_subcategories.end(),
                            [groupId](const ResultSubcategory &s) { return s.GroupID == groupId; });
    if (row == m_subcategories.end()) {
        m_subcategories.append({groupId, name, 0, 0});
        row = m_subcategories.end() - 1;
    }
    switch (mode) {
    case Add:
        LogDebug(QStringLiteral("Added Subcat ") + name + QStringLiteral(" to array."));
        return true;
    case CountRight:
    case CountWrong: {
        qint16 &count = mode == CountRight ? row->Right : row->Wrong;
        // A count already at 32767 is left unchanged and the call fails, instead of wrapping to a
        // negative value.
        if (count == std::numeric_limits<qint16>::max()) {
            tell(messages, QStringLiteral("Error tallying test results!"),
                 platform::MsgIcon::Critical);
            return false;
        }
        ++count;
        return true;
    }
    // mode is an int, so values outside Mode reach here.
    default:
        tell(messages, QStringLiteral("Serious error in QCAM_MODIFY - ") + QString::number(mode),
             platform::MsgIcon::None);
        return false;
    }
}

bool ResultTally::LoadResultSubcategories(ExamTableCursor &groups, QList<ResultMessage> *messages) {
    m_subcategories.clear();
    DbError error;
    // Every failure in the load reports its error number in the same message and makes the method
    // return false.
    const auto failed = [&](int number) {
        tell(messages,
             QStringLiteral("Error Getting subcategory IDs.") + basGlobals::BlankLine +
                 QString::number(number),
             platform::MsgIcon::None);
        return false;
    };
    if (!groups.moveFirst(&error))
        return failed(error.number);
    while (!groups.eof()) {
        const QString name = DbText(groups.value(QStringLiteral("Name"), &error));
        const qint32 groupId = DbLong(groups.value(QStringLiteral("GroupID"), &error));
        // Both values are read before a single check, so a failure in either one aborts the load.
        if (error.isSet())
            return failed(error.number);
        // A failed Add has no DbError of its own and is reported with the number in kOverflow.
        if (!TallySubcategory(Add, groupId, GetSubPart2(name), messages))
            return failed(kOverflow);
        if (!groups.moveNext(&error))
            return failed(error.number);
    }
    // The cursor is moved back to its first row for whoever reads it next.
    if (!groups.moveFirst(&error))
        return failed(error.number);
    return true;
}

bool ResultTally::TallyResults(const ExamDatabase &db, const QString &handOver,
                               const std::function<void(const QString &)> &status,
                               QList<ResultMessage> *messages) {
    m_questions = ResultQuestionsOf(handOver);
    // Rows are appended only for groups not yet in the table, never while walking it.
    for (qsizetype i = 0; i < m_subcategories.size(); ++i) {
        // row is a copy rather than a reference, so it stays valid while TallySubcategory changes
        // the list.
        const ResultSubcategory row = m_subcategories.at(i);
        if (status)
            status(QStringLiteral("Analyzing: ") + row.Name);
        QString why;
        const QString sql = ExamSql::ResultsGroupLinks(QString::number(row.GroupID), &why);
        DbError error;
        ExamSnapshot links = db.openSnapshot(sql, &error);
        if (error.isSet()) {
            calculationFailed(messages, error.number);
            return false;
        }
        // A failed read or step forward sets error, which breaks the walk and is reported after
        // it.
        for (; !links.eof(); links.moveNext(&error)) {
            const qint32 qid = DbLong(links.value(QStringLiteral("QID"), &error));
            if (error.isSet())
                break;
            const auto question =
                std::find_if(m_questions.cbegin(), m_questions.cend(),
                             [qid](const ResultQuestion &q) { return q.QID == qid; });
            // A linked question that was not part of this exam is not counted.
            if (question == m_questions.cend())
                continue;
            // A question linked to several groups is counted once in each of them.
            if (!TallySubcategory(question->AnsweredRight ? CountRight : CountWrong, row.GroupID,
                                  row.Name, messages)) {
                calculationFailed(messages, kOverflow);
                return false;
            }
        }
        if (error.isSet()) {
            calculationFailed(messages, error.number);
            return false;
        }
    }
    // The empty status is sent only after every subcategory has succeeded; a failure leaves the
    // last "Analyzing" text in place.
    if (status)
        status(QString());
    return true;
}

bool ResultTally::Run(ExamTableCursor &groups, const ExamDatabase &db, const QString &handOver,
                      const std::function<void(const QString &)> &status,
                      QList<ResultMessage> *messages) {
    // The flag is cleared first, so a failure in either step leaves tallied() false.
    m_tallied = false;
    m_questions.clear();
    if (!LoadResultSubcategories(groups, messages))
        return false;
    if (!TallyResults(db, handOver, status, messages))
        return false;
    m_tallied = true;
    return true;
}

QString ResultTally::BuildSimTestResults() const {
    QString text;
    // CatCount comes first, and rows are numbered from 1 in table order.
    SetParam(text, QStringLiteral("CatCount"), QString::number(m_subcategories.size()));
    SetParam(text, QStringLiteral("SimTestResults"), QStringLiteral("Y"));
    for (qsizetype i = 0; i < m_subcategories.size(); ++i) {
        const ResultSubcategory &row = m_subcategories.at(i);
        const QString n = QString::number(i + 1);
        // A name may hold braces; coded, it arrives whole.
        SetParam(text, QStringLiteral("GC") + n, CodedParamValue(row.Name));
        SetParam(text, QStringLiteral("GR") + n, QString::number(row.Right));
        SetParam(text, QStringLiteral("GW") + n, QString::number(row.Wrong));
        LogDebug(row.Name + QStringLiteral("\r\n  Right - ") + QString::number(row.Right));
        LogDebug(QStringLiteral("  Wrong - ") + QString::number(row.Wrong));
    }
    return text;
}
