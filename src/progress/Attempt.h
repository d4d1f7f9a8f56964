#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One finished session as the progress history keeps it.

// The testing mode a session ran in. The codes are what the history file stores.
enum class AttemptMode { SimulatedExam, SkillsAssessment, AdaptiveExam, StudySession, FlashCards };

// "exam", "skills", "adaptive", "study", "flash".
QString AttemptModeCode(AttemptMode mode);
std::optional<AttemptMode> AttemptModeFromCode(const QString &code);
// "Simulated exam", "Skills assessment", "Adaptive exam", "Study session", "Flash cards".
QString AttemptModeName(AttemptMode mode);
// The name inside a sentence: "simulated exam", ...
QString AttemptModeWords(AttemptMode mode);
// Exams carry a score, a passing score, a verdict, a time and the subcategories; study sessions
// and flash cards only the questions asked and those right the first time.
bool IsScoredMode(AttemptMode mode);

// How a subcategory fared in one exam: its questions in the exam and those answered right.
struct SubcategoryResult {
    qint32 groupId = 0;
    QString name; // the display name the results window shows
    int asked = 0;
    int right = 0;
    bool operator==(const SubcategoryResult &) const = default;
};

struct Attempt {
    qint64 id = 0;    // given by the history when it is stored
    QDateTime when;   // when the results came, in UTC
    QString examFile; // the exam's file name in the program folder
    QString examName;
    AttemptMode mode = AttemptMode::SimulatedExam;
    int asked = 0;
    int right = 0;
    // Scored modes only. Simulated exams and skills assessments score out of 1000 against the
    // exam's passing score; adaptive exams count points against their own passing points.
    int score = 0;
    int passingScore = 0;
    bool passed = false;
    int secondsUsed = 0;
    int secondsAllowed = 0;
    QList<SubcategoryResult> subcategories;
    bool operator==(const Attempt &) const = default;
};

// The key an exam's attempts and saved session are kept under: the file name of its database,
// compared without regard to letter case.
QString ExamFileKey(const QString &examPath);

// Minutes with at most one decimal: 750 seconds is "12.5", 3600 is "60".
QString MinutesText(int seconds);
// The program's way of writing a moment in the history: "2026-01-15 13:23" in local time.
QString HistoryTimeText(const QDateTime &when);
