#pragma once

#include "progress/Attempt.h"

#include <QList>
#include <QPair>
#include <QString>

// What the Progress window shows of an exam's attempts (always given oldest first): how ready
// the user looks, the points of its charts and the texts of its table.

// A share rounded to a whole percent, halves up; 0 of 0 is 0.
int SharePercent(int right, int asked);

struct SubcategoryShare {
    qint32 groupId = 0;
    QString name;
    int asked = 0;
    int right = 0;
    int percent() const { return SharePercent(right, asked); }
    bool operator==(const SubcategoryShare &) const = default;
};

// How many of the latest exams the readiness looks at.
inline constexpr int kReadinessWindow = 3;

struct Readiness {
    // The simulated exams the average is taken over: the last kReadinessWindow of them, fewer
    // when there are fewer. Skills assessments (chosen levels only) and adaptive exams (points,
    // not a score) do not say how the real exam would go.
    int examsCounted = 0;
    int averageScore = 0; // rounded, halves up
    int passingScore = 0; // that of the latest of them
    // The subcategories of the last kReadinessWindow exams of any kind, added up, weakest
    // first (lowest share, then the most questions, then by name); at most three.
    int examsForSubcategories = 0;
    QList<SubcategoryShare> weakest;
    bool operator==(const Readiness &) const = default;
};

Readiness ComputeReadiness(const QList<Attempt> &attempts);
// The readiness in plain words, one or two sentences.
QString ReadinessText(const Readiness &readiness);
// What an empty history says.
QString EmptyHistoryText();

// A scored attempt on a chart: its number among the scored attempts (from 1, oldest first).
struct ScorePoint {
    int number = 0;
    AttemptMode mode = AttemptMode::SimulatedExam;
    int score = 0;
    int passingScore = 0;
    bool operator==(const ScorePoint &) const = default;
};

// The scored attempts numbered in order; adaptive exams (points) apart from the others
// (scores out of 1000), each list keeping the common numbering.
QList<ScorePoint> ScorePoints(const QList<Attempt> &attempts, bool adaptive);

// One subcategory's share right in each scored attempt that asked it, by attempt number.
struct SubcategoryTrend {
    qint32 groupId = 0;
    QString name;                  // as the latest attempt names it
    QList<QPair<int, int>> points; // attempt number, percent right
    bool operator==(const SubcategoryTrend &) const = default;
};

// Every subcategory met in the scored attempts, by name.
QList<SubcategoryTrend> SubcategoryTrends(const QList<Attempt> &attempts);

// What a screen reader says of the charts: "Scores by exam: 1: 620, 2: 700. Passing score: 700."
// ("Points ... Passing points ..." for adaptive exams), and "Percent right by exam: 1: 45%,
// 3: 60%."
QString ScoreSummary(const QList<ScorePoint> &points, bool adaptive);
QString TrendSummary(const SubcategoryTrend &trend);

// The table's texts of an attempt: "Passed", "Failed" or "" (study, flash cards), and the time
// as "12.5 of 60 min" ("" when not timed).
QString ResultText(const Attempt &attempt);
QString TimeText(const Attempt &attempt);
