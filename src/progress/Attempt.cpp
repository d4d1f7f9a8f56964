/*
 * Maps each AttemptMode to the code the history stores and the name people see, using one table
 * that lookups by mode and by code both walk, so a mode and its code stay paired in one row. Small
 * helpers beside it sort modes into scored and unscored, key exams by file name and format
 * durations and times.
 */
#include "progress/Attempt.h"

#include <QFileInfo>
#include <algorithm>

namespace {

struct ModeText {
    AttemptMode mode;
    const char *code;
    const char *name;
};

constexpr ModeText kModes[] = {
    {AttemptMode::SimulatedExam, "exam", "Simulated exam"},
    {AttemptMode::SkillsAssessment, "skills", "Skills assessment"},
    {AttemptMode::AdaptiveExam, "adaptive", "Adaptive exam"},
    {AttemptMode::StudySession, "study", "Study session"},
    {AttemptMode::FlashCards, "flash", "Flash cards"},
};

// A mode with no row in the table falls back to the first row, so its code would read "exam".
const ModeText &textOf(AttemptMode mode) {
    for (const ModeText &text : kModes) {
        if (text.mode == mode)
            return text;
    }
    return kModes[0];
}

} // namespace

QString AttemptModeCode(AttemptMode mode) {
    return QString::fromLatin1(textOf(mode).code);
}

// Matches the stored codes exactly and with case; an empty or unknown code gives nullopt rather
// than a default mode.
std::optional<AttemptMode> AttemptModeFromCode(const QString &code) {
    for (const ModeText &text : kModes) {
        if (code == QLatin1String(text.code))
            return text.mode;
    }
    return std::nullopt;
}

QString AttemptModeName(AttemptMode mode) {
    return QString::fromLatin1(textOf(mode).name);
}

QString AttemptModeWords(AttemptMode mode) {
    return AttemptModeName(mode).toLower();
}

bool IsScoredMode(AttemptMode mode) {
    return mode == AttemptMode::SimulatedExam || mode == AttemptMode::SkillsAssessment ||
           mode == AttemptMode::AdaptiveExam;
}

// Only the last path component is kept, so the same exam file in two folders shares one key.
QString ExamFileKey(const QString &examPath) {
    return QFileInfo(examPath).fileName();
}

QString MinutesText(int seconds) {
    // Negative durations count as zero minutes.
    seconds = std::max(seconds, 0);
    // Rounds to the nearest tenth of a minute: 89 seconds gives (890 + 30) / 60 = 15 tenths,
    // written "1.5", and 45 seconds gives 8 tenths, "0.8".
    const int tenths = (seconds * 10 + 30) / 60;
    if (tenths % 10 == 0)
        return QString::number(tenths / 10);
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

QString HistoryTimeText(const QDateTime &when) {
    return when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
