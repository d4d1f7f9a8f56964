#pragma once

#include "progress/Attempt.h"
#include "progress/HistoryStore.h"
#include "runner/QuestionSource.h"
#include "runner/SessionQuestion.h"
#include "sessions/AdaptiveExam.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <optional>

// An exam left with "Save and Resume Later": everything the question window needs to go on
// exactly where it stopped, kept in the progress history as JSON text.

// The adaptive exam's part: its settings, each subcategory's level and pool, the QIDs asked so
// far, the question number, the points and the subcategory of the current question.
struct SavedAdaptive {
    AdaptiveSettings settings;
    QList<AdaptiveSubcategory> subcategories;
    QList<qint32> asked;
    int questionNumber = 1;
    int score = 0;
    int ordinal = 1;
};

struct SavedSession {
    // The format of the JSON text; a text of a later format is not read.
    static constexpr int kFormat = 1;

    AttemptMode mode = AttemptMode::SimulatedExam; // an exam mode
    QString examFile;
    QString examName;
    QDateTime savedAt; // UTC
    int count = 0;     // questions of the session; an adaptive exam's asked so far
    int total = 0;     // what the counter counts to: count, or the adaptive exam's maximum
    int position = 1;
    qint32 secondsLeft = 0;
    qint32 secondsAllowed = 0;
    bool breakTaken = false;
    bool secretCheat = false;
    // The history lists of the session: the counters they raise when it ends.
    QList<qint32> askedList;
    QList<qint32> rightList;
    // Positions 1 ... count. Texts shown are kept as stored (scrambled); what the exam may have
    // changed since (question text, explanation, notes, counters) is read again on resume.
    QList<SessionQuestion> questions;
    std::optional<SavedAdaptive> adaptive;
};

QByteArray SavedSessionText(const SavedSession &session);
// Reads a saved session; nothing with *error set when the text is damaged, of a later format
// or describes a session the window could not show.
std::optional<SavedSession> ReadSavedSession(const QByteArray &text, QString *error);

// The history's row of a session.
StoredSession StoredSessionOf(const SavedSession &session);

// "You left a simulated exam of this exam on 2026-01-15 13:23 at question 3 of 40 with
// 00:42:10 left. Resume it?"
QString ResumeQuestionText(const SavedSession &session);
// Asked after No: "Discard the simulated exam you left on 2026-01-15 13:23? It cannot be
// resumed afterwards."
QString DiscardQuestionText(const SavedSession &session);
// A save that cannot go on: "The simulated exam you left on ... cannot be resumed: " + why +
// ". It has been discarded." For a damaged save the mode and time of its row name it.
QString CannotResumeText(const StoredSession &stored, const QString &why);

enum class SessionFit { Fits, DoesNotFit, ReadError };

// The records to go on with: every saved question read again from the exam as it is now, with
// the saved answer order, answers and marks. DoesNotFit with *reason when a question has been
// deleted or its answers or type have changed; ReadError when the exam could not be read.
SessionFit RestoreSessionQuestions(const SavedSession &session, QuestionSource &source,
                                   SessionQuestions &questions, QString *reason);

// The adaptive part against the exam now: its settings must be those the exam has
// (extended: ExamInfoExtended); questions no longer in the exam (existing: the QIDs it has)
// leave the pools, since they could never be asked.
SessionFit RestoreAdaptive(SavedAdaptive &adaptive, const QString &extended,
                           const QSet<qint32> &existing, QString *reason);
