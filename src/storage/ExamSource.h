#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// An exam as plain data: the rows of the four tables of a ".rec" file with every text
// unscrambled. The JSON source format ("tesmora-exam/1", docs/exam-format.md) maps onto it one
// to one, so that an exam can be written from a readable source and read back without loss.

struct ExamSourceInfo {
    QString Name;
    int PassingScore = 0;
    int HEIOU = 0;
    int EMITTSEST = 0;
    // Optional columns: present exactly when the value is set.
    std::optional<QString> SubjectName;
    std::optional<QString> Author;
    std::optional<QString> ExamDef;
    std::optional<QString> Difficulty;
    std::optional<QString> NewInfo;
};

struct ExamSourceGroup {
    int GroupID = 0;
    QString Name;
};

struct ExamSourceQuestion {
    int QID = 0;
    int QTypeID = 0;
    QString Question;
    std::array<QString, 5> Answers;
    int CorrectAnswer = 0;
    QString Explanation;
    int Priority = 0;
    int TimesAsked = 0;
    int TimesRight = 0;
    QList<int> Groups;
    // Stored only when the exam has the column.
    QString Notes = QStringLiteral(" ");
    QString Web;
    QString Bitmap;
};

struct ExamSource {
    ExamSourceInfo info;
    // Optional columns of tblQuestions; in the table they always follow in this order.
    bool hasNotes = false;
    bool hasWeb = false;
    bool hasBitmap = false;
    QList<ExamSourceGroup> groups;
    QList<ExamSourceQuestion> questions;
};

// The "format" value of a source.
extern const QString ExamSourceFormat; // "tesmora-exam/1"

// Reads a JSON source. On failure *error names the place and the fault: "line 5, column 17:
// invalid JSON: ..." or "questions[12].CorrectAnswer (QID 17): ...". Includes
// validateExamSource.
bool parseExamSource(const QByteArray &json, ExamSource *exam, QString *error = nullptr);

// Checks what the program relies on: unique QIDs and GroupIDs, links to existing groups only,
// known question types, answer data in the format of each type, texts that survive scrambling.
bool validateExamSource(const ExamSource &exam, QString *error = nullptr);

// The JSON source of an exam, questions in the order given, indented, UTF-8.
QByteArray examSourceToJson(const ExamSource &exam);

// Writes the exam as a new ".rec" file. The file is built under a temporary name in the same
// folder and replaces path only when complete, so an existing file is either replaced whole or
// left untouched. Validates first.
bool writeExamFile(const ExamSource &exam, const QString &path, QString *error = nullptr);

// Reads a ".rec" file (opened read-only). Questions and groups come sorted by their keys.
// Things a source cannot express (links to missing questions, extra Info rows, unknown
// columns) are left out and described in *notes.
bool readExamFile(const QString &path, ExamSource *exam, QString *error = nullptr,
                  QStringList *notes = nullptr);
