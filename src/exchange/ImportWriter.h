#pragma once

#include "exchange/ImportPlan.h"
#include "exchange/PictureWork.h"
#include "storage/ExamSource.h"

#include <QString>

// Writing an imported exam: the ".rec" file and its content folder "<file name>_files" beside
// it, as one step.
namespace exchange {

// A file name (without ".rec") for an exam name: ASCII letters, digits, "-" and "_" (other
// characters become "_"), at most 24 characters, never empty.
QString examFileStem(const QString &examName);

// The content folder's name for an exam file: its name without extension, made safe as above,
// + "_files". Kept short, because a drag-and-drop target is read to 50 characters only.
QString contentFolderName(const QString &examPath);

// The exam of a plan, its content files named inside contentFolder (a folder name relative to
// the program folder, "Biology_files").
ExamSource buildExamSource(const ImportPlan &plan, const QString &examName,
                           const QString &contentFolder);

// Writes the exam to examPath and its content files into contentFolderName(examPath) beside it.
// An existing exam and content folder of that name are replaced whole; on any failure nothing
// of the new exam is left behind and the old one is untouched. Progress counts content files.
bool writeImportedExam(const ImportPlan &plan, const QString &examName, const QString &examPath,
                       const PictureWork &pictures, const Progress &progress,
                       QString *error = nullptr);

} // namespace exchange
