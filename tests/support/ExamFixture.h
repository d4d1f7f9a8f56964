#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Small exam databases for tests, written with plain SQL in the agreed schema (independent of
// the exam database layer under test). Texts are given plain; the columns stored scrambled
// (Question, Answer0-4, Web, Bitmap, ExamDef, Difficulty, NewInfo) are scrambled on the way.
//
//   ExamFixture exam;
//   exam.groups = {{1, "C - Routing"}, {2, "E - Final"}};
//   exam.questions = {{.qid = 1, .groups = {1, 2}}, {.qid = 2, .type = 3, .groups = {1}}};
//   exam.questionColumns = {"Notes"};
//   QVERIFY(makeExamDb(h->path("exam.rec"), exam));

struct FixtureGroup {
    int id = 0;
    QString name;
};

struct FixtureQuestion {
    int qid = 0;
    int type = 2; // QTypeID
    QList<int> groups;
    int timesRight = 0;
    int timesAsked = 0;
    int priority = 1;
    int correct = 1;       // CorrectAnswer
    QString question{};    // default "Question <qid>"
    QStringList answers{}; // Answer0..; missing ones are ""
    QString explanation{};
    QString notes = QStringLiteral(" "); // when the Notes column exists
    QString web{};                       // when the Web column exists
    QString bitmap{};                    // when the Bitmap column exists
};

struct FixtureInfo {
    QString name = QStringLiteral("Fixture Exam");
    int passingScore = 700;
    int heiou = 40;     // questions of the simulated exam
    int emittsest = 60; // minutes
    // Optional Info columns by name (SubjectName, Author, ExamDef, Difficulty, NewInfo), in
    // the order given; plain text.
    QList<QPair<QString, QString>> optional;
};

struct ExamFixture {
    QList<FixtureGroup> groups;
    QList<FixtureQuestion> questions;
    FixtureInfo info;
    // Optional tblQuestions columns present: any of "Notes", "Web", "Bitmap".
    QStringList questionColumns;
};

// Writes a new exam file at path (an existing file is replaced). False with *error on failure.
bool makeExamDb(const QString &path, const ExamFixture &exam, QString *error = nullptr);

// The common fixture of the storage tests: groups 1 "C - Routing", 2 "C - Switching",
// 3 "E - Final"; questions 1..6 (question 3 of type 3), linked as documented in the source.
ExamFixture standardExam();

// Runs one SQL statement on a file outside the layer under test; "" on success, else the
// error text. For checks and for setting up odd files; a missing file is an error, never
// created.
QString runSql(const QString &path, const QString &sql);
// The first column of every row of a query, as text (null as "<null>").
QStringList queryColumn(const QString &path, const QString &sql);
