#pragma once

#include "exchange/ExchangeModel.h"
#include "exchange/ImportPlan.h"
#include "exchange/PictureWork.h"
#include "storage/ExamSource.h"

#include <QList>
#include <QString>

// What an exam becomes in an exchange format: the questions the formats can carry, read back
// into the exchange model, and the ones left out.
namespace exchange {

struct ExportPlan {
    Document document;
    QList<QuestionRemark> skipped; // number = QID
    QList<QuestionRemark> notes;
};

// Choice questions (types 1 and 2, true/false where the answers are just "True" and "False"),
// fill-in questions whose pattern is a list of answers or of number ranges as an import writes
// them (plain patterns included), essays, drag-and-drop questions whose tiles were drawn by an
// import, and with hotSpots hot-spot questions whose region file can be read. Pictures are read
// from the program folder, where the exam's texts name them.
ExportPlan planExport(const ExamSource &exam, const QString &programFolder,
                      const PictureWork &pictures, bool hotSpots = false);

// The category path of a subcategory name ("@Biology@Cells / Membranes" gives Biology, Cells,
// Membranes; an imported top-level category "@Biology@Biology" gives Biology).
QStringList categoryOfSubcategory(const QString &name);

} // namespace exchange
