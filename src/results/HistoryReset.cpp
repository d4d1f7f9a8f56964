/*
 * Clears every question's history counters in one exclusive transaction. It also builds the three
 * messages the user sees around that: the confirmation question, the notice of success and the
 * failure report.
 */
#include "results/HistoryReset.h"

#include "startup/basGlobals.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamSql.h"

bool ResetHistoryCounters(const QString &path, DbError *error) {
    ExamDatabase db;
    if (!db.open(path, ExamOpenMode::Exclusive, error))
        return false;
    if (!db.transaction(error))
        return false;
    // If either the statement or the commit fails, the transaction is rolled back. The rollback's
    // own error is dropped, so *error keeps the first failure.
    if (!db.execute(ExamSql::kClearHistory, error) || !db.commit(error)) {
        DbError ignored;
        db.rollback(&ignored);
        return false;
    }
    return true;
}

QString ClearHistoryQuestion(const QString &examName) {
    return QStringLiteral("Are you sure you want to clear the question history for ") + examName +
           QLatin1Char('?');
}

QString ClearHistoryDone(const QString &appTitle) {
    return appTitle + QStringLiteral(" has reset all question counters that track:") +
           basGlobals::BlankLine + QStringLiteral("  1) Number of times asked ") +
           QStringLiteral("\r\n") + QStringLiteral("  2) Number of times correct");
}

QString ClearHistoryFailed(const DbError &error) {
    // A locked file gets a plain instruction in place of the raw error number and text.
    const QString reason =
        error.number == DbErrorNumber::Locked
            ? QStringLiteral("The exam file is in use by another program. Close it and try "
                             "again.")
            : QStringLiteral("Error ") + QString::number(error.number) + QStringLiteral(": ") +
                  error.text;
    return QStringLiteral("The question history could not be cleared. Every counter keeps its "
                          "value.") +
           basGlobals::BlankLine + reason;
}
