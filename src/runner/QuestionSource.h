#pragma once

#include <QString>
#include <array>
#include <optional>

// One row of tblQuestions with its values as stored: Question, Answer0..4, Web and Bitmap are
// still scrambled, Explanation and Notes plain. Notes, Web and Bitmap exist only in some exams.
struct QuestionRow {
    qint32 QID = 0;
    QString Question;
    std::array<QString, 5> Answer; // Answer0 ... Answer4
    qint32 CorrectAnswer = 0;
    QString Explanation;
    qint32 QTypeID = 0;
    qint32 Priority = 0;
    qint32 TimesAsked = 0;
    qint32 TimesRight = 0;
    bool HasNotes = false;
    QString Notes;
    bool HasWeb = false;
    QString Web;
    bool HasBitmap = false;
    QString Bitmap;
};

// Where the loaders find a question by its QID (the primary-key cursor of the open exam).
class QuestionSource {
public:
    virtual ~QuestionSource() = default;
    // The row with that QID, or nothing when there is none or the database failed.
    virtual std::optional<QuestionRow> seek(qint32 qid) = 0;
    // Why the last seek gave nothing: the database's error text, or empty when the QID simply
    // does not exist.
    virtual QString errorText() const { return QString(); }
};
