#pragma once

#include "platform/MessageBoxService.h"

#include <QList>
#include <QString>
#include <functional>

class ExamDatabase;
class ExamTableCursor;

// The per-subcategory tally of a finished exam: every subcategory of the exam with the number
// of its questions answered right and wrong in this exam. A question in several subcategories
// counts in each; one in none counts nowhere.

struct ResultSubcategory {
    qint32 GroupID = 0;
    QString Name; // the display part of tblGroups.Name (GetSubPart2)
    qint16 Right = 0;
    qint16 Wrong = 0;
    bool operator==(const ResultSubcategory &) const = default;
};

struct ResultQuestion {
    qint32 QID = 0;
    bool AnsweredRight = false;
    bool operator==(const ResultQuestion &) const = default;
};

// A message the window shows for a failed step, as the tally chose it.
struct ResultMessage {
    QString text;
    platform::MsgIcon icon = platform::MsgIcon::None;
    bool operator==(const ResultMessage &) const = default;
};

class ResultTally {
public:
    enum Mode { Add = 0, CountRight = 1, CountWrong = 2 };

    // Finds the row of groupId (appending it with both counts 0 when missing), then: Add logs
    // "Added Subcat " + name + " to array.", CountRight and CountWrong raise a count. Any other
    // mode fails with "Serious error in QCAM_MODIFY - " + mode.
    bool TallySubcategory(int mode, qint32 groupId, const QString &name,
                          QList<ResultMessage> *messages = nullptr);
    // Empties the table and adds every subcategory of tblGroups in table order; the cursor is
    // left on its first row.
    bool LoadResultSubcategories(ExamTableCursor &groups, QList<ResultMessage> *messages = nullptr);
    // Reads the question table (QIDn/GRn) from the hand-over, then counts each subcategory's
    // linked questions of the exam. status gets "Analyzing: " + name per row, and "" at the end.
    bool TallyResults(const ExamDatabase &db, const QString &handOver,
                      const std::function<void(const QString &)> &status = {},
                      QList<ResultMessage> *messages = nullptr);
    // Both steps from empty tables; tallied() says whether they succeeded.
    bool Run(ExamTableCursor &groups, const ExamDatabase &db, const QString &handOver,
             const std::function<void(const QString &)> &status = {},
             QList<ResultMessage> *messages = nullptr);

    bool tallied() const { return m_tallied; }
    const QList<ResultSubcategory> &subcategories() const { return m_subcategories; }
    const QList<ResultQuestion> &questions() const { return m_questions; }

    // The hand-over of the detailed results: CatCount, SimTestResults "Y", then GCn, GRn, GWn
    // per row; two log lines per row.
    QString BuildSimTestResults() const;

private:
    QList<ResultSubcategory> m_subcategories;
    QList<ResultQuestion> m_questions;
    bool m_tallied = false;
};

// The question table of a hand-over: QID1, QID2, ... up to the first empty one, with GRn "Y"
// meaning right.
QList<ResultQuestion> ResultQuestionsOf(const QString &handOver);
