#pragma once

#include <QString>
#include <array>

class ExamDatabase;
class QFile;
class NotesActionView;

// Exporting every note of the open exam into a text file for the user's editor: the exam's
// title and the comments address, then one record per question with a note (question,
// answers, explanation, note). Lines end in CR LF; the file is UTF-8.

// The name of the export file: the temporary folder ("TEMP", else "TMP", else the system's
// temporary folder, else the Windows folder, else the root folder) + the first 8 characters of
// the millisecond tick count (as a signed 32-bit number) + ".TMP". Logs "TmpDir is --->" +
// folder + "<---".
QString GetOutFile();

// One tblQuestions row as stored: Question and the answers scrambled, the rest plain.
struct NotesExportRow {
    QString qid;
    QString question;
    std::array<QString, 5> answers;
    QString explanation;
    QString notes;
};

// The two header records: "Notes for " + title, "Send comments to " + address.
QString NotesExportHeader(const QString &examName, const QString &commentsAddress);
// The record of a row, or an empty text when the row has no note.
QString NotesExportRecord(const NotesExportRow &row);

// Creates the export file at a name GetOutFile gives, never over an existing file or link: when
// the name is taken the next number is tried. *path gets the name used.
bool CreateExportFile(QFile &file, QString *path, QString *error);

// ExportNotes: writes the file, then starts the editor with it (ExportEditor); when the editor
// cannot be started, the desktop's program for text files opens it. Messages go through
// platform::msgBox. True when the file was written and handed on (whether or not anything
// opened it); false for an exam without rows or an error.
bool ExportNotes(ExamDatabase &db, NotesActionView &view);
