/*
 * Builds the question list for a study session. StudyIdList wraps the ids in parentheses, and
 * BuildStudyList strips them again before handing the ids to ExamSql::StudyQuestions. It then
 * reads the forward-only result in order, stopping once it holds n QIDs.
 */
#include "sessions/StudySelection.h"

#include "storage/ExamDatabase.h"
#include "storage/ExamSql.h"
#include "storage/ExamValues.h"

#include <cmath>

// The command-line text wins whenever it is non-empty. With no text and no ids, the result is
// "()".
QString StudyIdList(const QList<int> &selectedGroupIds, const QString &subcategoryText) {
    if (!subcategoryText.isEmpty())
        return QLatin1Char('(') + subcategoryText + QLatin1Char(')');
    QStringList ids;
    for (int id : selectedGroupIds)
        ids << QString::number(id);
    return QLatin1Char('(') + ids.join(QLatin1Char(',')) + QLatin1Char(')');
}

StudyBuild BuildStudyList(ExamDatabase &db, int n, const QString &idList, QList<qint32> *qArray,
                          const std::function<void(int)> &progress, int *errorNumber,
                          QString *errorText) {
    *qArray = {0};
    // The statement puts the list between its own parentheses.
    const QString ids = idList.mid(1, idList.size() - 2);
    const QString sql = ExamSql::StudyQuestions(ids);
    if (sql.isEmpty())
        return StudyBuild::NoMatch;
    DbError error;
    ExamSnapshot rows = db.openSnapshot(sql, &error, SnapshotAccess::ForwardOnly);
    if (!rows.isOpen()) {
        *errorNumber = error.number;
        *errorText = error.text;
        return StudyBuild::Failed;
    }
    if (rows.eof())
        return StudyBuild::NoMatch;
    // size() includes element 0, so the loop stops after n QIDs; n of 3 appends while size is 1, 2
    // and 3. An n of 0 appends nothing, so the progress division by n is never reached.
    for (; !rows.eof() && qArray->size() <= n; rows.moveNext(&error)) {
        qArray->append(DbLong(rows.value(QStringLiteral("QID"))));
        (*qArray)[0] = qint32(qArray->size() - 1);
        if (progress)
            progress(std::min(100, int(std::lround(100.0 * (*qArray)[0] / n))));
    }
    // An error from moveNext discards everything read so far.
    if (error.isSet()) {
        *errorNumber = error.number;
        *errorText = error.text;
        *qArray = {0};
        return StudyBuild::Failed;
    }
    return StudyBuild::Ok;
}
