#pragma once

#include "runner/QuestionSource.h"
#include "runner/SessionQuestion.h"
#include "runner/SessionTally.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class ExamDatabase;

// The adaptive exam: its settings from the exam's extended information, one question pool per
// subcategory, the choice of each question while the exam runs, and the score and difficulty
// step after each answer. The main window starts it; the question window asks it for every
// question and scores every answer through it.

// One difficulty level: the Priority value its questions carry and the points it is worth.
struct AdaptiveLevel {
    qint16 value = 0;
    qint16 points = 0;
    bool operator==(const AdaptiveLevel &) const = default;
};

// A question of a subcategory's pool.
struct AdaptivePoolEntry {
    qint32 qid = 0;
    qint16 priority = 0;
    bool operator==(const AdaptivePoolEntry &) const = default;
};

struct AdaptiveSubcategory {
    qint16 groupId = 0;
    int levelIndex = 0; // 1 (lowest) ... number of levels
    QList<AdaptivePoolEntry> pool;
    bool operator==(const AdaptiveSubcategory &) const = default;
};

// The "ADPT..." keys of the extended information, each read as a whole number (-1 when
// missing).
struct AdaptiveSettings {
    qint16 startLevel = -1;       // ADPTSD
    qint16 subcategoryCount = -1; // ADPTSCCNT
    QList<qint16> groupIds;       // ADPTSCID1 ...
    qint16 maxQuestions = -1;     // ADPTMAXQ
    qint16 minutes = -1;          // ADPTNUMMIN
    qint16 passingScore = -1;     // ADPTPASS
    qint16 levelCount = -1;       // ADPTPDCNT
    QList<AdaptiveLevel> levels;  // ADPTPT1/ADPTDF1 ...
    bool operator==(const AdaptiveSettings &) const = default;
};

// Reads the settings in the order of their keys and writes the lines that describe them into
// *logText. False with *error set (for example "Overflow") when a value cannot be read.
bool ReadAdaptiveSettings(const QString &extended, AdaptiveSettings *settings, QString *logText,
                          QString *error);

// What Next does once an answer has been scored.
enum class AdaptiveNext { PassingScoreReached, MaximumReached, NextQuestion };

// How starting went: Failed carries a reason for "Could not start adaptive test.", Error the
// text of an unexpected error.
enum class AdaptiveStart { Ok, Failed, Error };

class AdaptiveExam {
public:
    using Logger = std::function<void(const QString &)>;

    static constexpr int kMaxSubcategories = 50;
    static constexpr int kMaxLevels = 50;
    static constexpr int kMaxQuestions = 300; // asked QIDs kept for an exam
    static constexpr int kPoolSize = 199;
    static constexpr int kRandomTries = 1000;
    static constexpr int kSearchPasses = 50;

    // Lines go to LogDebug unless a logger is given.
    explicit AdaptiveExam(Logger logger = {});

    // StartAdaptiveTest without the window: reads the settings (every subcategory starts at
    // ADPTSD), checks that they describe an exam that can run, sets question 1 and a score of
    // 0, and builds the pools. progress gets percentages. On success the settings text has
    // been logged.
    AdaptiveStart Start(const QString &extended, ExamDatabase &db,
                        const std::function<void(int)> &progress, QString *reason);

    // Goes on with an exam left earlier: its settings, each subcategory's level and pool, the
    // QIDs asked as questions 1, 2, ..., the current question number and the points so far.
    void Resume(const AdaptiveSettings &settings, const QList<AdaptiveSubcategory> &subcategories,
                const QList<qint32> &asked, int questionNumber, int score);

    // One pool per subcategory: its questions other than web simulations, fewest TimesRight
    // first, at most kPoolSize.
    bool BuildAdaptivePools(ExamDatabase &db, const std::function<void(int)> &progress,
                            QString *reason);

    // Chooses question q from the pool of subcategory `ordinal` (1-based), loads it at
    // position q and gives it the points of the subcategory's level.
    bool ChooseAdaptiveQuestion(int q, int ordinal, SessionQuestions &questions,
                                QuestionSource &source, ExamDatabase &db, QString *reason);
    // A question of the whole exam (no web simulation) not asked before question q.
    std::optional<qint32> GetRandomUnaskedQuestion(int q, ExamDatabase &db, QString *reason);
    // The next level index up or down, or -1 past the end of the range.
    int RaiseDifficultyIndex(int index);
    int LowerDifficultyIndex(int index);

    // The scoring step after question has been evaluated, for subcategory `ordinal`: points for
    // a right answer, the level one up or down, the history lists.
    void ScoreAnswer(int ordinal, const SessionQuestion &question, SessionTally &tally);

    // After scoring: the exam ends when the score reaches the passing score or the current
    // question is the last one allowed.
    AdaptiveNext NextStep() const;
    // Moves on to the next question; returns its number.
    int AdvanceQuestion() { return ++m_questionNumber; }
    // The subcategory after `ordinal`, back to the first after the last.
    int NextSubcategory(int ordinal) const;

    // The last question the exam may ask: ADPTMAXQ, or kMaxQuestions when that is not a number
    // from 1 to kMaxQuestions.
    int maximumQuestions() const;
    int minutes() const { return m_settings.minutes; }
    const AdaptiveSettings &settings() const { return m_settings; }
    const QList<AdaptiveLevel> &levels() const { return m_settings.levels; }
    int questionNumber() const { return m_questionNumber; }
    int score() const { return m_score; }
    int subcategoryCount() const { return int(m_subcategories.size()); }
    // ordinal from 1 to subcategoryCount().
    const AdaptiveSubcategory &subcategory(int ordinal) const;
    AdaptiveSubcategory &subcategory(int ordinal);
    // Asked QIDs 1 ... q in order.
    const QList<qint32> &askedQids() const { return m_asked; }
    const QList<AdaptiveSubcategory> &subcategories() const { return m_subcategories; }

private:
    bool checkSettings(QString *reason) const;
    // The first pool entry at level index b not asked before question q.
    std::optional<qint32> findInPool(const AdaptiveSubcategory &sub, int b, int q) const;
    bool askedBefore(qint32 qid, int q) const;
    void recordAsked(int q, qint32 qid);
    qint16 levelValue(int index) const;
    void log(const QString &text) const;

    Logger m_log;
    AdaptiveSettings m_settings;
    QString m_settingsText;
    QList<AdaptiveSubcategory> m_subcategories;
    QList<qint32> m_asked;
    int m_questionNumber = 1;
    int m_score = 0;
};
