#pragma once

#include "storage/ExamDbError.h"

#include <QString>

class ExamDatabase;
class SessionQuestions;

// The note of one question: stored in tblQuestions.Notes (" " for no note), held by the
// session in SessionQuestion::Notes.

// The longest note the notes window takes.
inline constexpr int kMaxNoteLength = 60000;

// Whether a note counts as taken: anything but blanks (the Notes button is then bold).
bool NoteIsTaken(const QString &note);

// Notes are stored with CR LF line breaks, as every text of the exam; the text box works with
// plain line feeds.
QString NoteForEditing(const QString &stored);
QString NoteForStoring(const QString &typed);

enum class NoteSaveResult {
    Saved,  // the row was updated; *stored is the text written
    NoRow,  // no question with that ID
    Failed, // a database error (*error)
};

// Stores text as the note of the question qidText names (a whole number): a blank text as " ".
// A fresh primary-key cursor on tblQuestions is opened and closed for it.
NoteSaveResult SaveNote(ExamDatabase &db, const QString &qidText, const QString &text,
                        QString *stored = nullptr, DbError *error = nullptr);

struct NoteRefresh {
    enum class Result {
        Updated,      // position holds the new note
        RowMissing,   // the question is not in the table; notesReply is left as it was
        NotInSession, // the session does not hold the question
        Failed,       // a database error (error)
    };
    Result result = Result::Failed;
    QString qid;      // as NotesReply gave it
    int position = 0; // the session position updated
    DbError error;
};

// The question window's refresh after a save: reads QID and Note from notesReply, checks that
// the question still exists, and gives the first session record (1..count) with that QID the
// note. notesReply is emptied except when the row is missing.
NoteRefresh RefreshSessionNote(ExamDatabase &db, SessionQuestions &questions, int count,
                               QString &notesReply);
