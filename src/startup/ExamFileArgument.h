#pragma once

#include "startup/ExamInfoRecord.h"

#include <QString>
#include <QStringList>

// Starting the program with an exam file to open: a double-click on a ".rec" file or
// "tesmora2 PATH". The switches of the other start modes never name an existing file, so they
// keep their meaning.

// The absolute path of the file a run was asked to open: the only argument, when it names an
// existing file; empty otherwise.
QString ExamFileArgument(const QStringList &arguments);

enum class ExamFileChoice {
    Open,     // open `info` (its path is in the program folder)
    Declined, // nothing copied; the user picks an exam as usual
    Invalid,  // not an exam: the open-error message was shown, nothing copied
};

struct ExamFileOffer {
    ExamFileChoice choice = ExamFileChoice::Declined;
    ExamInfoRecord info;
};

// Checks that file is an exam, then offers to add it to the user's exams: it is copied into the
// program folder (an existing file of that name, in any letter case, is replaced only when the
// user agrees) and the copy is to be opened. A file already in the program folder is opened
// where it is. Every question and message goes through the message-box service.
ExamFileOffer OfferExamFile(const QString &file);
