/*
 * Clears the note of every row the deletion query returns, once the user answers yes. Progress is
 * reported through the view and errors through a message box. After confirmation, every path
 * matches beginAction with endAction before returning.
 */
#include "notes/NotesDeletion.h"

#include "notes/NotesActionView.h"
#include "platform/Services.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamNotes.h"
#include "storage/ExamSql.h"

namespace {

void message(const QString &text, platform::MsgIcon icon) {
    platform::msgBox(text, icon, platform::MsgButtons::OK, basGlobals::AppTitle);
}

} // namespace

bool DeleteAllNotes(ExamDatabase &db, NotesActionView &view) {
    if (platform::msgBox(QStringLiteral("Are you sure you want to delete all Notes?"),
                         platform::MsgIcon::Question, platform::MsgButtons::YesNo,
                         basGlobals::AppTitle) != platform::MsgAnswer::Yes)
        return false;
    view.beginAction(QStringLiteral("  Deleting Notes"));

    DbError error;
    ExamTableCursor rows = db.openUpdatable(ExamSql::kNotesDeletion, &error);
    // An open but empty result ends here with a message. A cursor that did not open starts no
    // transaction, skips the loop and is reported below when its error is set.
    if (rows.isOpen() && rows.eof()) {
        rows.close();
        view.endAction();
        message(QStringLiteral("No matching records"), platform::MsgIcon::Critical);
        return false;
    }
    const qint64 total = rows.isOpen() ? rows.rowCount(&error) : 0;
    // One disk sync for all rows rather than one per row.
    const bool inTransaction = !error.isSet() && rows.isOpen() && db.transaction(&error);
    qint64 done = 0;
    const QString blank = StoredNoteText(QString());
    while (inTransaction && !rows.eof()) {
        if (!rows.edit(&error) || !rows.setValue(QStringLiteral("Notes"), blank, &error) ||
            !rows.update(&error)) {
            // A failed edit, set or update cancels that row's pending change and stops the loop;
            // rows already updated are still committed.
            rows.cancelUpdate();
            break;
        }
        view.setProgress(NotesProgressPercent(++done, total));
        if (!rows.moveNext(&error))
            break;
    }
    rows.close();
    // What was cleared before a failure stays cleared.
    DbError commitError;
    // A failed commit is rolled back, and its error is reported only when no earlier row error is
    // already being reported.
    if (inTransaction && !db.commit(&commitError)) {
        db.rollback();
        if (!error.isSet())
            error = commitError;
    }
    view.endAction();
    if (error.isSet()) {
        LogDebug(QStringLiteral("Error in DeleteAllNotes: ") + QString::number(error.number) +
                 QStringLiteral(" ") + error.text);
        message(QStringLiteral("Error deleting Notes.") + basGlobals::BlankLine + error.text,
                platform::MsgIcon::Information);
        return false;
    }
    return true;
}
