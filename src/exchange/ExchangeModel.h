#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>

// Questions as the exchange formats (GIFT, Aiken, Moodle XML, ...) describe them, before they
// become questions of this program. Every reader fills this model and every writer reads it;
// turning it into exam questions (ImportPlan) and back (ExportPlan) is shared by all formats.
//
// Texts are already this program's text: line breaks are CR LF, and a picture stored with the
// question appears as picture markup "\\\" + name + "\\\", name being one of the document's
// pictures (a bare file name; the import puts the files into the exam's content folder).
namespace exchange {

// One answer of a choice or short-answer question. weight is the share of the marks it earns,
// in percent: 100 right, 0 wrong, anything between (or below 0) partial credit or a penalty.
struct Choice {
    QString text;
    double weight = 0;
    QString feedback;
};

// One accepted answer of a numerical question: every number from low to high (inclusive), or
// any number at all.
struct NumberRange {
    double low = 0;
    double high = 0;
    bool anyNumber = false;
    double weight = 100;
    QString feedback;
    QString written; // the answer as the file writes it ("3:2", "1..5"), for messages
};

// One row of a matching question: the fixed side (the item the source shows, "Canada") and the
// answer that belongs to it ("Ottawa"), which the user drags.
struct Pair {
    QString target;
    QString item;
};

// One clickable spot of a hot-spot question, in pixels of the picture as the file describes it
// (its width and height, which may differ from the picture's own): a rectangle from its first
// corner (left, top) to its second (right, bottom), or a polygon's corners.
struct Spot {
    QString name;
    bool polygon = false;
    QList<QPointF> points;
};

enum class QuestionKind {
    Choice,
    TrueFalse,
    ShortAnswer,
    Numerical,
    Essay,
    Matching,
    Unsupported,
    HotSpot,
};

struct Question {
    QuestionKind kind = QuestionKind::Unsupported;
    QString name;
    QString text;
    QString generalFeedback;
    // The category path from the top level; empty: the file gave none.
    QStringList category;

    // Choice: the source lets the user tick several answers (check boxes).
    bool multipleSelect = false;
    // Choice and ShortAnswer: the answers; TrueFalse: "True" and "False" with their weights.
    QList<Choice> choices;
    // ShortAnswer: the source compares letter case.
    bool caseSensitive = false;
    QList<NumberRange> numbers; // Numerical
    QList<Pair> pairs;          // Matching
    int extraItems = 0;         // Matching: answers that belong to no row
    QString modelAnswer;        // Essay: the information for graders
    // HotSpot: the picture (one of the document's), the size the spots are measured in (0: the
    // picture's own), the spots in the order the file gives them and the right one's name.
    QString spotPicture;
    double spotWidth = 0;
    double spotHeight = 0;
    QList<Spot> spots;
    QString rightSpot;
    // Unsupported: the type as the file names it and why it cannot be imported.
    QString sourceType;
    QString reason;
    // What the reader had to leave out or change, one sentence each.
    QStringList notes;
    // Where the question starts in the file (1-based; 0 when not known).
    int line = 0;
};

// A picture the file carries (or that lies next to it), under the bare file name texts refer to.
struct Picture {
    QString name;
    QByteArray data;
};

struct Document {
    QList<Question> questions;
    QList<Picture> pictures;

    // Adds a picture and returns the name to refer to it by: a safe bare file name based on
    // wanted (letters, digits, "-", "_" and "."), kept unique; the same data under the same
    // wanted name is stored once.
    QString addPicture(const QString &wanted, const QByteArray &data);
};

// Where and why reading failed. line and column are 1-based; 0 when not known.
struct ReadError {
    QString file; // the file inside a package the error is in; empty: the file read
    int line = 0;
    int column = 0;
    QString message;
    bool cancelled = false;

    // "line 12, column 5: expected '}' ..." (or just the message), after "item3.xml, " when the
    // error is in a file of a package.
    QString text() const;
};

// Called while a long file is read or written: done of total units. Returning false cancels.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// The program's line break.
inline const QString kLineBreak = QStringLiteral("\r\n");

// Picture markup around a content file name.
QString pictureMarkup(const QString &name);

} // namespace exchange
