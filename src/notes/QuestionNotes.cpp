/*
 * Converts notes between the edit box's LF line breaks and the stored CR LF, stores a note into
 * tblQuestions.Notes, and carries a saved note from NotesReply into the session's records.
 * SaveNote and RefreshSessionNote both find the row first with seekQuestion, which converts the
 * QID text and seeks it on the primary key with a fresh cursor. SaveNote then edits that row. The
 * refresh only checks that the row exists and writes the reply's note into the matching session
 * position.
 */
#include "notes/QuestionNotes.h"

#include "notes/NotesHandOver.h"
#include "runner/SessionQuestion.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamNotes.h"
#include "storage/VbNumber.h"
#include "storage/VbText.h"

namespace {

const QString kQuestions = QStringLiteral("tblQuestions");
const QString kNotes = QStringLiteral("Notes");

// Opens tblQuestions on its primary key and seeks the question. False for a database error;
// otherwise *found tells whether the row exists.
bool seekQuestion(ExamDatabase &db, ExamTableCursor &cursor, const QString &qidText, bool *found,
                  DbError *error) {
    qint32 qid = 0;
    // A QID text that is not a whole number fails before any table opens, with error 13 "Type
    // mismatch", so callers report it as a database failure rather than as a missing row.
    if (vb::toInt32(qidText, &qid) != vb::Conversion::Ok) {
        if (error)
            *error = DbError{13, QStringLiteral("Type mismatch")};
        return false;
    }
    cursor = db.openTable(kQuestions, error);
    // Each step reports through error, and the chain stops at the first step that fails.
    if (!cursor.isOpen() || !cursor.setIndex(QStringLiteral("PrimaryKey"), error) ||
        !cursor.moveFirst(error) || !cursor.seek(QStringLiteral("="), qid, error))
        return false;
    *found = !cursor.noMatch();
    return true;
}

} // namespace

bool NoteIsTaken(const QString &note) {
    // Text made only of blanks counts as no note, so the stored " " leaves the button plain.
    return !vb::trimBlanks(note).isEmpty();
}

QString NoteForEditing(const QString &stored) {
    QString text = stored;
    // CR LF is replaced first so that it becomes one line feed, not two; any lone CR left over
    // becomes LF too. Example: "a\r\nb\rc" gives "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString NoteForStoring(const QString &typed) {
    // Normalising first turns any mix of CR, LF and CR LF into single CR LF pairs, e.g.
    // "a\r\nb\nc" gives "a\r\nb\r\nc". Without it an existing CR LF would become CR CR LF.
    QString text = NoteForEditing(typed);
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

NoteSaveResult SaveNote(ExamDatabase &db, const QString &qidText, const QString &text,
                        QString *stored, DbError *error) {
    // Failures collect locally and are copied out only at the end, so error gets a value on every
    // path: the default DbError when nothing failed.
    DbError failure;
    ExamTableCursor cursor;
    bool found = false;
    NoteSaveResult result = NoteSaveResult::Failed;
    if (seekQuestion(db, cursor, qidText, &found, &failure)) {
        if (!found) {
            result = NoteSaveResult::NoRow;
        } else {
            // The written value, not text, is what *stored receives, so a later reply carries
            // exactly what the table holds.
            const QString value = StoredNoteText(text);
            if (cursor.edit(&failure) && cursor.setValue(kNotes, value, &failure) &&
                cursor.update(&failure)) {
                result = NoteSaveResult::Saved;
                if (stored)
                    *stored = value;
            } else {
                // A failed edit, setValue or update cancels the pending edit before the cursor is
                // closed.
                cursor.cancelUpdate();
            }
        }
    }
    // Closed on every path, including a failed seek or a missing row.
    cursor.close();
    if (error)
        *error = failure;
    return result;
}

NoteRefresh RefreshSessionNote(ExamDatabase &db, SessionQuestions &questions, int count,
                               QString &notesReply) {
    NoteRefresh refresh;
    const NotesHandOver reply = ReadNotesReply(notesReply);
    refresh.qid = reply.qid;
    ExamTableCursor cursor;
    bool found = false;
    // The table only confirms that the row exists; the note itself comes from the reply.
    if (!seekQuestion(db, cursor, reply.qid, &found, &refresh.error)) {
        refresh.result = NoteRefresh::Result::Failed;
        return refresh;
    }
    cursor.close();
    // Returning here skips the clear at the end, so notesReply keeps the reply.
    if (!found) {
        refresh.result = NoteRefresh::Result::RowMissing;
        return refresh;
    }
    qint32 qid = 0;
    // The result goes unchecked because seekQuestion already converted the same text successfully.
    vb::toInt32(reply.qid, &qid);
    refresh.result = NoteRefresh::Result::NotInSession;
    // Positions run from 1, and count is capped at SessionQuestions::kMaxPosition, so the loop
    // never goes past it.
    const int last = std::min(count, SessionQuestions::kMaxPosition);
    for (int position = 1; position <= last; ++position) {
        // Only the first matching position is updated; the loop breaks there.
        if (questions[position].QID == qid) {
            questions[position].Notes = reply.note;
            refresh.position = position;
            refresh.result = NoteRefresh::Result::Updated;
            break;
        }
    }
    // Cleared for both Updated and NotInSession, so the same reply is not applied a second time.
    notesReply.clear();
    return refresh;
}
