/*
 * Adds the Notes column to tblQuestions and fills it in one transaction, and decides the text
 * stored for a note, where a single blank stands for no note.
 */
#include "storage/ExamNotes.h"

#include "storage/ExamDatabase.h"
#include "storage/VbText.h"

namespace {
const QString kQuestions = QStringLiteral("tblQuestions");
const QString kNotes = QStringLiteral("Notes");
} // namespace

bool EnsureNotesColumn(ExamDatabase &db, DbError *error) {
    DbError failure;
    // Errors first land in a local DbError, so *error is written only when the function actually
    // fails.
    const QStringList columns = db.columnNames(kQuestions, &failure);
    if (columns.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    if (columns.contains(kNotes, Qt::CaseInsensitive))
        return true;
    // Appending and filling belong together: a column left half-filled would read as notes
    // that were never written.
    if (!db.transaction(&failure)) {
        if (error)
            *error = failure;
        return false;
    }
    // Every row, existing or not, gets StoredNoteText of an empty note, which is the single blank.
    if (db.appendColumn(kQuestions, kNotes, ExamColumnType::Memo, &failure) &&
        db.execute(QStringLiteral("UPDATE tblQuestions SET Notes = ?"), {StoredNoteText({})},
                   &failure) &&
        db.commit(&failure))
        return true;
    // The rollback's own result is ignored, so *error keeps the failure that caused it.
    db.rollback();
    if (error)
        *error = failure;
    return false;
}

QString StoredNoteText(const QString &note) {
    // Example: "   " is stored as " ", and "see p. 4" is stored unchanged. What counts as blank is
    // decided by vb::trimBlanks.
    return vb::trimBlanks(note).isEmpty() ? QStringLiteral(" ") : note;
}
