#pragma once

#include "startup/ExamInfoRecord.h"
#include "storage/ExamDatabase.h"

#include <QString>
#include <memory>

// Reading what the program needs to know about an exam file, and the open current exam.

// Reads the first Info row of the file at path (opened read-only) into *info; the path field
// is set too. ExamInfoExtended is left alone (only the open exam reads it).
bool ReadExamInfoFile(const QString &path, ExamInfoRecord *info, DbError *error = nullptr);

// Whether the four tables of an exam have every column the program reads without asking
// (the optional ones are tested where they are used). A file that lacks one cannot be worked
// with; *error names the first missing table or column.
bool CheckExamColumns(const ExamDatabase &db, DbError *error = nullptr);

// Whether the file's pages hold together (SQLite's quick check, which reads the whole file
// once). A damaged file is refused when it opens rather than failing in the middle of a session;
// *error is SQLite's "database disk image is malformed" (11).
bool CheckExamPages(const ExamDatabase &db, DbError *error = nullptr);

// The three messages for an exam that cannot be opened.
QString OpenErrorMessage(const DbError &error, const QString &path);

// The text behind the credits link: the lead-author paragraph (authors longer than three
// characters) and the comments sentence.
QString CreditsText(const QString &author, const QString &examName, const QString &commentsAddress);

// The exam the program works on: its shared connection and the two table cursors kept open
// for its lifetime.
class OpenExam {
public:
    // Opens path shared and writable, checks its columns and pages (CheckExamColumns,
    // CheckExamPages), reads the extended information into
    // basGlobals::ExamInfo.ExamInfoExtended, gives the exam a Notes column when it has none, and
    // opens the cursors. The steps log as the program's diagnostics describe.
    bool open(const QString &path, DbError *error);

    ExamDatabase &database() { return m_db; }
    ExamTableCursor &questions() { return m_questions; }
    ExamTableCursor &groups() { return m_groups; }
    bool notesAvailable() const { return m_notesAvailable; }
    bool hasWebColumn() const { return m_hasWeb; }
    bool hasBitmapColumn() const { return m_hasBitmap; }

private:
    ExamDatabase m_db;
    ExamTableCursor m_questions;
    ExamTableCursor m_groups;
    bool m_notesAvailable = false;
    bool m_hasWeb = false;
    bool m_hasBitmap = false;
};

// The extended information of an open exam: Info.NewInfo unscrambled, or empty.
QString ReadExtendedInfo(ExamDatabase &db);
