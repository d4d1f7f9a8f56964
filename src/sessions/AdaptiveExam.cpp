#include "sessions/AdaptiveExam.h"

#include "platform/Services.h"
#include "runner/QuestionLoader.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamSql.h"
#include "storage/ExamValues.h"
#include "storage/ParameterString.h"

#include <algorithm>
#include <cmath>

namespace {

// Each logged setting and pool entry ends with this line break.
const QString kCrLf = QStringLiteral("\r\n");

QString num(qint64 value) {
    return QString::number(value);
}

// Reads one key; the first failure is kept in *error and later reads are skipped.
qint16 readInt(const QString &extended, const QString &key, QString *error) {
    // After the first failure, later keys are not read and return -1, so *error keeps the first
    // key that failed.
    if (!error->isEmpty())
        return -1;
    return GetParamInt(extended, key, error);
}

} // namespace

// Reads into a local copy, so *settings and *logText are written only on success; on failure only
// *error (if given) changes. Start passes its own m_settings, which therefore keeps its old values
// when reading fails.
bool ReadAdaptiveSettings(const QString &extended, AdaptiveSettings *settings, QString *logText,
                          QString *error) {
    AdaptiveSettings s;
    QString failure;
    QString text;
    s.startLevel = readInt(extended, QStringLiteral("ADPTSD"), &failure);
    // The log text is built even after a failure, with -1 values, but it is thrown away in that
    // case.
    text += QStringLiteral("Starting difficulty index is  =>") + num(s.startLevel) + kCrLf;
    s.subcategoryCount = readInt(extended, QStringLiteral("ADPTSCCNT"), &failure);
    text += QStringLiteral("Number of subcats is ") + num(s.subcategoryCount) + kCrLf;
    // More entries than an exam may have are not read: the check after reading refuses them.
    const int subcategories = std::min<int>(s.subcategoryCount, AdaptiveExam::kMaxSubcategories);
    // A zero or negative count reads no IDs; checkSettings refuses such a count later.
    for (int i = 1; i <= subcategories; ++i) {
        s.groupIds << readInt(extended, QStringLiteral("ADPTSCID") + num(i), &failure);
        text += QStringLiteral("  Subcat #") + num(i) + QStringLiteral(" is ") +
                num(s.groupIds.last()) + kCrLf;
    }
    s.maxQuestions = readInt(extended, QStringLiteral("ADPTMAXQ"), &failure);
    text += QStringLiteral("Max # of Questions =>") + num(s.maxQuestions) + kCrLf;
    s.minutes = readInt(extended, QStringLiteral("ADPTNUMMIN"), &failure);
    text += QStringLiteral("Max # of minutes =>") + num(s.minutes) + kCrLf;
    s.passingScore = readInt(extended, QStringLiteral("ADPTPASS"), &failure);
    text += QStringLiteral("Passing score is  =>") + num(s.passingScore) + kCrLf;
    s.levelCount = readInt(extended, QStringLiteral("ADPTPDCNT"), &failure);
    text += QStringLiteral("Number of difficult levels is ") + num(s.levelCount) + kCrLf;
    // Level i pairs the value key and the points key with the same index, capped like the
    // subcategories.
    const int levels = std::min<int>(s.levelCount, AdaptiveExam::kMaxLevels);
    for (int i = 1; i <= levels; ++i) {
        AdaptiveLevel level;
        level.value = readInt(extended, QStringLiteral("ADPTPT") + num(i), &failure);
        level.points = readInt(extended, QStringLiteral("ADPTDF") + num(i), &failure);
        s.levels << level;
        text += QStringLiteral("  Difficulty #") + num(i) + QStringLiteral(" = ") +
                num(level.value) + QStringLiteral("  Points #") + num(i) + QStringLiteral(" = ") +
                num(level.points) + kCrLf;
    }
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    *settings = s;
    if (logText)
        *logText = text;
    return true;
}

// The logger is optional; log falls back to the debug log when none was given.
AdaptiveExam::AdaptiveExam(Logger logger)
    : m_log(std::move(logger)) {}

void AdaptiveExam::log(const QString &text) const {
    if (m_log)
        m_log(text);
    else
        LogDebug(text);
}

// Returns Error when the settings cannot be read, Failed when they are refused or a pool cannot be
// built, and Ok otherwise; reason must not be null. The settings text is logged only after the
// pools are built.
AdaptiveStart AdaptiveExam::Start(const QString &extended, ExamDatabase &db,
                                  const std::function<void(int)> &progress, QString *reason) {
    QString error;
    if (!ReadAdaptiveSettings(extended, &m_settings, &m_settingsText, &error)) {
        *reason = error;
        return AdaptiveStart::Error;
    }
    if (!checkSettings(reason))
        return AdaptiveStart::Failed;
    m_subcategories.clear();
    // Every subcategory starts at the configured start level with an empty pool, in the order the
    // IDs were read.
    for (qint16 groupId : std::as_const(m_settings.groupIds))
        m_subcategories << AdaptiveSubcategory{groupId, m_settings.startLevel, {}};
    m_asked.clear();
    m_questionNumber = 1;
    m_score = 0;
    if (!BuildAdaptivePools(db, progress, reason))
        return AdaptiveStart::Failed;
    log(m_settingsText);
    return AdaptiveStart::Ok;
}

// Restores a saved session without reading settings or the database; the pools are whatever the
// given subcategories hold.
void AdaptiveExam::Resume(const AdaptiveSettings &settings,
                          const QList<AdaptiveSubcategory> &subcategories,
                          const QList<qint32> &asked, int questionNumber, int score) {
    m_settings = settings;
    m_subcategories = subcategories;
    m_asked = asked;
    m_questionNumber = questionNumber;
    m_score = score;
}

// Settings that would make the exam index past its tables are refused before it starts.
bool AdaptiveExam::checkSettings(QString *reason) const {
    // The checks run in order and the first failure sets the reason; for example 4 levels with
    // start level 5 gives "The starting difficulty index 5 is not one of the exam's 4 difficulty
    // levels."
    const AdaptiveSettings &s = m_settings;
    if (s.subcategoryCount < 1)
        *reason = QStringLiteral("The exam names no subcategories for the adaptive exam.");
    else if (s.subcategoryCount > kMaxSubcategories)
        *reason = QStringLiteral("The exam names more than ") + num(kMaxSubcategories) +
                  QStringLiteral(" subcategories for the adaptive exam.");
    else if (s.levelCount < 1)
        *reason = QStringLiteral("The exam has no difficulty levels for the adaptive exam.");
    else if (s.levelCount > kMaxLevels)
        *reason = QStringLiteral("The exam has more than ") + num(kMaxLevels) +
                  QStringLiteral(" difficulty levels for the adaptive exam.");
    else if (s.startLevel < 1 || s.startLevel > s.levelCount)
        *reason = QStringLiteral("The starting difficulty index ") + num(s.startLevel) +
                  QStringLiteral(" is not one of the exam's ") + num(s.levelCount) +
                  QStringLiteral(" difficulty levels.");
    else
        return true;
    return false;
}

// Queries each subcategory in turn and stops at the first failure, leaving later pools as they
// were. Progress is whole percent: with 3 subcategories it reports 33, 66 and 100.
bool AdaptiveExam::BuildAdaptivePools(ExamDatabase &db, const std::function<void(int)> &progress,
                                      QString *reason) {
    QString text;
    const int count = subcategoryCount();
    for (int i = 1; i <= count; ++i) {
        AdaptiveSubcategory &sub = m_subcategories[i - 1];
        if (progress)
            progress(i * 100 / count);
        text += QStringLiteral("Adding QIDS for subcat #") + num(sub.groupId) + kCrLf;
        const QString sql = ExamSql::AdaptiveGroupQuestions(num(sub.groupId), reason);
        // An empty statement means ExamSql could not build one and has already set reason.
        if (sql.isEmpty()) {
            log(*reason);
            return false;
        }
        DbError error;
        ExamSnapshot rows = db.openSnapshot(sql, &error, SnapshotAccess::ForwardOnly);
        if (!rows.isOpen()) {
            *reason = error.text;
            log(error.text + QLatin1Char(' ') + num(error.number));
            return false;
        }
        // A subcategory with no questions makes the whole start fail, not just that subcategory.
        if (rows.eof()) {
            *reason = QStringLiteral("Subcategory ID #") + num(sub.groupId) +
                      QStringLiteral(" had no questions assigned.");
            log(sql);
            return false;
        }
        sub.pool.clear();
        // At most kPoolSize rows are taken; any rows after that are ignored. A read error is
        // checked after the loop.
        for (; !rows.eof() && sub.pool.size() < kPoolSize; rows.moveNext(&error)) {
            const AdaptivePoolEntry entry{DbLong(rows.value(QStringLiteral("QID"))),
                                          DbInt(rows.value(QStringLiteral("Priority")))};
            sub.pool << entry;
            text += QStringLiteral("  QID ") + num(entry.qid) + QStringLiteral(" Difficulty ") +
                    num(entry.priority) + kCrLf;
        }
        if (error.isSet()) {
            *reason = error.text;
            log(error.text + QLatin1Char(' ') + num(error.number));
            return false;
        }
        text += kCrLf;
    }
    log(text);
    return true;
}

// Ordinals run from 1 to subcategoryCount(); neither overload checks the range, so callers must.
const AdaptiveSubcategory &AdaptiveExam::subcategory(int ordinal) const {
    return m_subcategories[ordinal - 1];
}

AdaptiveSubcategory &AdaptiveExam::subcategory(int ordinal) {
    return m_subcategories[ordinal - 1];
}

// QList::value returns a default-constructed level for an index out of range, so index 0 or one
// past the last level does not crash.
qint16 AdaptiveExam::levelValue(int index) const {
    return m_settings.levels.value(index - 1).value;
}

// Example: with 4 levels, index 3 gives 4 and index 4 gives -1, meaning there is no higher level.
int AdaptiveExam::RaiseDifficultyIndex(int index) {
    if (index < int(m_settings.levels.size()))
        return index + 1;
    log(QStringLiteral("Reached highest diff level!"));
    return -1;
}

// Index 1 or below gives -1, meaning there is no lower level.
int AdaptiveExam::LowerDifficultyIndex(int index) {
    if (index >= 2)
        return index - 1;
    log(QStringLiteral("Reached lowest diff level!"));
    return -1;
}

// Only the slots of questions 1 to q-1 are compared, so a QID already recorded for question q
// itself, or for later ones, does not block it; for q = 3 only m_asked[0] and m_asked[1] are
// checked.
bool AdaptiveExam::askedBefore(qint32 qid, int q) const {
    const int before = std::min<int>(q - 1, int(m_asked.size()));
    for (int k = 0; k < before; ++k) {
        if (m_asked[k] == qid)
            return true;
    }
    return false;
}

// Pads with zeros up to q entries and then sets slot q; for example, size 1 and q = 3 gives [x, 0,
// qid].
void AdaptiveExam::recordAsked(int q, qint32 qid) {
    while (m_asked.size() < q)
        m_asked << 0;
    m_asked[q - 1] = qid;
}

// Returns the first entry, in query order, whose priority equals the value of level b and which
// was not asked earlier.
std::optional<qint32> AdaptiveExam::findInPool(const AdaptiveSubcategory &sub, int b, int q) const {
    const qint16 value = levelValue(b);
    for (const AdaptivePoolEntry &entry : sub.pool) {
        if (entry.priority == value && !askedBefore(entry.qid, q))
            return entry.qid;
    }
    return std::nullopt;
}

// The search starts at the subcategory's level a and walks down one level at a time. After the
// bottom it moves to the level above a, since a and the levels below it have been searched, and
// keeps climbing. Past the top it takes a random unasked question. Example with 4 levels and a =
// 3: it tries 3, 2 and 1, then 4, then a random question.
bool AdaptiveExam::ChooseAdaptiveQuestion(int q, int ordinal, SessionQuestions &questions,
                                          QuestionSource &source, ExamDatabase &db,
                                          QString *reason) {
    if (q < 1 || q > kMaxQuestions || ordinal < 1 || ordinal > subcategoryCount()) {
        *reason = QStringLiteral("Subscript out of range") + basGlobals::BlankLine +
                  QStringLiteral("Error locating additional questions for adaptive exam.");
        return false;
    }
    const AdaptiveSubcategory &sub = subcategory(ordinal);
    const int a = sub.levelIndex;
    // Points come from the starting level a, even when the question is found at another level.
    const qint16 points = m_settings.levels.value(a - 1).points;
    int b = a;
    bool goingUp = false;
    int steps = 0;
    std::optional<qint32> chosen;
    while (!chosen) {
        enum class Pass { Found, Continue, GiveUp } pass = Pass::Continue;
        chosen = findInPool(sub, b, q);
        if (chosen) {
            pass = Pass::Found;
            log(QStringLiteral("Found a question at difficulty level ") + num(levelValue(b)));
        } else if (!goingUp) {
            const int lower = LowerDifficultyIndex(b);
            if (lower != -1) {
                b = lower;
                log(QStringLiteral("Decrementing Diff level to ") + num(levelValue(b)) +
                    QStringLiteral(" to find a QID"));
            } else {
                goingUp = true;
                const int higher = RaiseDifficultyIndex(a);
                if (higher != -1) {
                    b = higher;
                    log(QStringLiteral("Incrementing (hit bottom) Diff level to ") +
                        num(levelValue(b)) + QStringLiteral(" to find a QID"));
                } else {
                    pass = Pass::GiveUp;
                }
            }
        } else {
            const int higher = RaiseDifficultyIndex(b);
            if (higher != -1) {
                b = higher;
                log(QStringLiteral("Incrementing Diff level to ") + num(levelValue(b)) +
                    QStringLiteral(" to find a QID"));
            } else {
                pass = Pass::GiveUp;
            }
        }
        ++steps;
        // Levels are walked at most once each; the bound only guards the loop.
        const bool sanity = steps > kSearchPasses;
        if (sanity)
            log(QStringLiteral("Hit sanity check."));
        else if (pass == Pass::GiveUp)
            log(QStringLiteral("Give up. Looking for a random question "));
        if (sanity || pass == Pass::GiveUp) {
            // If the random fallback also fails, its reason is returned and nothing is recorded
            // for q.
            chosen = GetRandomUnaskedQuestion(q, db, reason);
            if (!chosen)
                return false;
        }
    }
    // The QID is recorded before loading, so it stays in the asked list even if loading fails.
    recordAsked(q, *chosen);
    QString loadReason;
    if (!LoadOneQuestion(*chosen, q, questions, source, &loadReason)) {
        *reason = loadReason + basGlobals::BlankLine +
                  QStringLiteral("Could not load question from database.");
        return false;
    }
    // The points set here replace whatever the load put in Points.
    questions[q].Points = points;
    return true;
}

// Reads every QID, closes the result set, then makes at most kRandomTries random picks, so it can
// fail even while unasked QIDs remain.
std::optional<qint32> AdaptiveExam::GetRandomUnaskedQuestion(int q, ExamDatabase &db,
                                                             QString *reason) {
    const QString errorLead = QStringLiteral("Error locating additional question. ") + kCrLf;
    DbError error;
    ExamSnapshot rows =
        db.openSnapshot(ExamSql::AdaptiveAllQuestions(), &error, SnapshotAccess::ForwardOnly);
    if (!rows.isOpen()) {
        *reason = errorLead + error.text;
        return std::nullopt;
    }
    if (rows.eof()) {
        *reason = QStringLiteral("Could not locate a question.");
        return std::nullopt;
    }
    QList<qint32> qids;
    for (; !rows.eof(); rows.moveNext(&error))
        qids << DbLong(rows.value(QStringLiteral("QID")));
    if (error.isSet()) {
        *reason = errorLead + error.text;
        return std::nullopt;
    }
    rows.close();
    platform::RandomSource &random = platform::random();
    random.randomize();
    const int count = int(qids.size());
    for (int attempt = 0; attempt < kRandomTries; ++attempt) {
        // The pick is 1-based: with 10 QIDs and a draw of 0.37, floor(4.7) is 4, giving qids[3];
        // the clamp keeps a draw of 1.0 within range.
        const int position = std::clamp(int(std::floor(count * random.next() + 1)), 1, count);
        const qint32 qid = qids[position - 1];
        if (!askedBefore(qid, q)) {
            log(QStringLiteral("GetRandomUnaskedQuestion returned QID #") + num(qid));
            return qid;
        }
    }
    *reason = QStringLiteral("Could not locate an additional question. Exiting.");
    return std::nullopt;
}

// An ordinal out of range is logged and changes neither the score, the levels nor the tally.
void AdaptiveExam::ScoreAnswer(int ordinal, const SessionQuestion &question, SessionTally &tally) {
    if (ordinal < 1 || ordinal > subcategoryCount()) {
        log(QStringLiteral("Error in ScoreAnswer: no subcategory ordinal #") + num(ordinal));
        return;
    }
    AdaptiveSubcategory &sub = subcategory(ordinal);
    const int levels = int(m_settings.levels.size());
    const QString points = num(question.Points);
    // An answer is right only when the user's code equals the correct code exactly. A right answer
    // adds the question's points and raises the level unless it is already the highest; a wrong
    // one lowers the level unless it is already level 1.
    if (question.UserCode == question.CorrectCode) {
        log(QStringLiteral("Adding ") + points + QStringLiteral(" points to total of ") +
            num(m_score) + QStringLiteral(" for a correct answer."));
        m_score += question.Points;
        if (sub.levelIndex < levels) {
            ++sub.levelIndex;
            log(QStringLiteral("Raising diff. level for subcat ordinal #") + num(ordinal) +
                QStringLiteral(" to difficulty level ") + num(levelValue(sub.levelIndex)));
        } else {
            log(QStringLiteral("Difficulty level maxed out for subcategory ordinal #") +
                num(ordinal));
        }
        tally.AddToRightList(question.QID);
    } else {
        log(QStringLiteral("Not adding ") + points + QStringLiteral(" points to total of ") +
            num(m_score) + QStringLiteral(" for a wrong answer."));
        if (sub.levelIndex < 2) {
            log(QStringLiteral("Difficulty level at lowest level for subcategory ordinal #") +
                num(ordinal));
        } else {
            --sub.levelIndex;
            log(QStringLiteral("Lowering diff. level for subcat ordinal #") + num(ordinal) +
                QStringLiteral(" to difficulty level ") + num(levelValue(sub.levelIndex)));
        }
    }
    // Every scored answer goes on the asked list, but only right answers go on the right list.
    tally.AddToAskedList(question.QID);
    log(QStringLiteral("Current score => ") + num(m_score));
}

// A maximum outside 1 to kMaxQuestions, for example 0 or -1, falls back to kMaxQuestions.
int AdaptiveExam::maximumQuestions() const {
    const int maximum = m_settings.maxQuestions;
    return maximum >= 1 && maximum <= kMaxQuestions ? maximum : kMaxQuestions;
}

// The passing score is checked first, so reaching it on the last allowed question reports
// PassingScoreReached, not MaximumReached.
AdaptiveNext AdaptiveExam::NextStep() const {
    if (m_score >= m_settings.passingScore)
        return AdaptiveNext::PassingScoreReached;
    if (m_questionNumber >= maximumQuestions())
        return AdaptiveNext::MaximumReached;
    return AdaptiveNext::NextQuestion;
}

// Rotates through the subcategories: with 3 of them, 1 gives 2 and 3 gives 1.
int AdaptiveExam::NextSubcategory(int ordinal) const {
    return ordinal + 1 > subcategoryCount() ? 1 : ordinal + 1;
}
