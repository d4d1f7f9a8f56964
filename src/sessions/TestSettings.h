#pragma once

#include <QList>
#include <QString>

// What the test settings dialog reads from and hands back for a skills assessment.

// The input that asks for the number of questions and the minutes only.
inline const QString kQuantityOnly = QStringLiteral("QDONLY");
// The reply when the dialog is closed without a button while it offers levels.
inline const QString kAllPriorities = QStringLiteral("(1,2,3,4,5)");

// Bounds of the two lists and the entries chosen when the stored ones are not in them.
inline constexpr int kMaxQuestions = 250;
inline constexpr int kMaxMinutes = 300;
inline constexpr int kDefaultQuestions = 20;
inline constexpr int kDefaultMinutes = 30;

struct DifficultyLevel {
    int level = 0;
    QString text;     // the line shown
    QString numGroup; // the Priority value or values of the level
};

// Levels 1 ... NumLevels of a difficulty settings text (keys without regard to case).
QList<DifficultyLevel> DifficultyLevels(const QString &settings);

// "(" + the NumGroup values of the levels joined by "," + ")"; "()" when there are none.
QString PriorityList(const QList<DifficultyLevel> &taken);
