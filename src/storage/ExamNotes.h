#pragma once

#include "storage/ExamDbError.h"

#include <QString>

class ExamDatabase;

// The Notes column of tblQuestions (plain text; " " stands for no note).

// Gives tblQuestions a "Notes" column when it has none, with every row set to " ". Appending
// and filling are one transaction: on failure (a read-only file, for one) the file is left as
// it was and false is returned. A table that has the column is left alone (true).
bool EnsureNotesColumn(ExamDatabase &db, DbError *error = nullptr);

// The text to store for a note: " " when it is empty or all blanks, else the note as typed.
QString StoredNoteText(const QString &note);
