#include "runner/HistoryUpdate.h"

#include "platform/Services.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamValues.h"

namespace {

struct Counter {
    QString column;
    QString logName;
};

const Counter kAsked{QStringLiteral("TimesAsked"), QStringLiteral("Times Asked")};
const Counter kRight{QStringLiteral("TimesRight"), QStringLiteral("Times Right")};

// One stored raise: which counter of which QID, by how much.
struct Raise {
    const Counter *counter;
    HistoryList::Entry entry;
};

enum class Outcome { Written, Missing, Failed };

struct Stop {
    Outcome outcome = Outcome::Written;
    qint32 qid = 0;
    DbError error;
};

void logDbError(const DbError &error) {
    LogDebug(QStringLiteral("Error in UpdateTimes: ") + QString::number(error.number) +
             QStringLiteral("  ") + error.text);
}

// A full disk or a read-only exam file must not lose the history without a word: the user is
// told, and the program goes on.
void tellNotSaved(const DbError &error) {
    logDbError(error);
    platform::msgBox(QStringLiteral("Not all of the history of this session could be saved in "
                                    "the exam file.") +
                         basGlobals::BlankLine + error.text,
                     platform::MsgIcon::Critical, platform::MsgButtons::OK, basGlobals::AppTitle);
}

Outcome raise(ExamTableCursor &questions, const Raise &step, DbError *error) {
    if (!questions.setIndex(QStringLiteral("PrimaryKey"), error) ||
        !questions.seek(QStringLiteral("="), step.entry.QID, error))
        return Outcome::Failed;
    if (questions.noMatch())
        return Outcome::Missing;
    if (!questions.edit(error))
        return Outcome::Failed;
    const qint32 old = DbLong(questions.value(step.counter->column, error));
    if (error->isSet()) {
        questions.cancelUpdate();
        return Outcome::Failed;
    }
    const qint32 raised = old + step.entry.increment;
    LogDebug(step.counter->logName + QStringLiteral(" - Updating QID#") +
             QString::number(step.entry.QID) + QStringLiteral(" from ") + QString::number(old) +
             QStringLiteral(" to ") + QString::number(raised));
    if (!questions.setValue(step.counter->column, raised, error) || !questions.update(error)) {
        questions.cancelUpdate();
        return Outcome::Failed;
    }
    return Outcome::Written;
}

// Runs the steps in order until one does not get written; *done gets the written ones.
Stop runSteps(ExamTableCursor &questions, const QList<Raise> &steps, QList<Raise> *done) {
    Stop stop;
    for (const Raise &step : steps) {
        stop.outcome = raise(questions, step, &stop.error);
        if (stop.outcome != Outcome::Written) {
            stop.qid = step.entry.QID;
            return stop;
        }
        if (done)
            done->append(step);
    }
    return stop;
}

// Tells why the update stopped; true when it did not.
bool report(const Stop &stop) {
    switch (stop.outcome) {
    case Outcome::Written:
        return true;
    case Outcome::Missing:
        platform::msgBox(QStringLiteral("Error updating record #") + QString::number(stop.qid),
                         platform::MsgIcon::Critical, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
        return false;
    case Outcome::Failed:
        tellNotSaved(stop.error);
        return false;
    }
    return false;
}

} // namespace

bool UpdateTimes(ExamDatabase &db, ExamTableCursor &questions, const HistoryList &asked,
                 const HistoryList &right) {
    QList<Raise> steps;
    for (const HistoryList::Entry &entry : asked.entries())
        steps.append({&kAsked, entry});
    for (const HistoryList::Entry &entry : right.entries())
        steps.append({&kRight, entry});
    if (steps.isEmpty())
        return true;

    const bool inTransaction = db.transaction();
    QList<Raise> done;
    const Stop stop = runSteps(questions, steps, &done);

    DbError commitError;
    if (inTransaction && !db.commit(&commitError)) {
        logDbError(commitError);
        // Nothing of the transaction reached the file. After a rollback the rows already done
        // are stored one by one, each exactly once; when even the rollback fails the state is
        // unknown, and writing again could count a row twice.
        if (!db.rollback()) {
            // A failed row may have ended the transaction already (a full disk does): its
            // error is the one that tells the user why.
            tellNotSaved(stop.outcome == Outcome::Failed ? stop.error : commitError);
            return false;
        }
        const Stop replay = runSteps(questions, done, nullptr);
        if (replay.outcome != Outcome::Written)
            return report(replay);
    }
    // The message comes after the commit: a modal box must not hold the transaction open.
    return report(stop);
}
