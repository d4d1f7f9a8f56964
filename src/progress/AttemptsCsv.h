#pragma once

#include "progress/Attempt.h"

#include <QList>
#include <QString>

// The attempts of an exam as comma-separated values (RFC 4180: CR LF line ends, fields with a
// comma, a quote or a line break quoted, quotes doubled), one row per attempt, oldest first:
// date, exam file, exam, mode, questions, right, score, passing score, result, minutes used,
// minutes allowed, then two columns per subcategory met ("<name>: asked", "<name>: right").
// A text that a spreadsheet would read as a formula (starting with "=", "+", "-", "@", a tab or
// a carriage return) gets a leading apostrophe: names come from exam files.
QString AttemptsCsv(const QList<Attempt> &attempts);

// Writes the text as UTF-8 through a temporary file that replaces path only when complete.
// False with *error when it cannot be written; an existing file is then left as it was.
bool WriteAttemptsCsv(const QString &path, const QList<Attempt> &attempts, QString *error);

// A file name to offer: the exam file's name with " progress.csv" in place of its extension.
QString SuggestedCsvName(const QString &examFile);
