#pragma once

#include "exchange/ExchangeModel.h"
#include "exchange/PictureWork.h"
#include "storage/ExamSource.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What an import makes of a read file: the exam's questions and subcategories, the content
// files they need, and the questions left out. Nothing is written yet; the exam's name and file
// are chosen afterwards (ImportWriter).
namespace exchange {

// A question of the file, for the summary: its place in the file (from 1), its label and a
// sentence about it (why it was left out, or what changed).
struct QuestionRemark {
    int number = 0;
    QString label;
    QString text;

    bool operator==(const QuestionRemark &) const = default;
};

struct ContentFile {
    enum class Kind { Picture, ItemTile, TargetTile, RegionFile };
    Kind kind = Kind::Picture;
    QString name;   // bare file name inside the content folder
    QByteArray png; // Picture
    QString text;   // tiles: the words shown; RegionFile: the file's text
};

struct ImportPlan {
    // Texts and drag-and-drop answers name their content files bare ("q3_item1.png");
    // buildExamSource puts the content folder in front.
    QList<ExamSourceQuestion> questions;
    QList<ExamSourceGroup> groups;
    QList<ContentFile> content;
    QList<QuestionRemark> skipped;
    QList<QuestionRemark> notes;
    QString defaultExamName;
    int questionsInFile = 0;

    // How many imported questions there are of each type (QTypeID).
    QMap<int, int> typeCounts() const;
};

// Maps a read document onto this program's question types. sourceName (the file's name without
// folder and extension) names the subcategory of questions without a category. Pictures are
// converted to PNG here, so that one that cannot be read is reported with its question.
ImportPlan planImport(const Document &document, const QString &sourceName,
                      const PictureWork &pictures);

// The name of a question type as the summary shows it ("Single answer").
QString questionTypeName(int type);

// A subcategory name that the program will not read as a classroom or exam category ("C - ",
// "E - ") or as a named group ("@"): those characters are replaced by look-alikes.
QString plainSubcategoryName(const QString &name);

} // namespace exchange
