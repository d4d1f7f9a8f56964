/*
 * Applies a saved note on the question window's side. RefreshQuestionNotes runs RefreshSessionNote
 * on the global NotesReply under a busy pointer. It then turns each result into a button update, a
 * message box or a debug log line. SetNotesButtonWeight keeps the Notes button's boldness in step
 * with the note.
 */
#include "notes/windows/QuestionWindowNotes.h"

#include "notes/QuestionNotes.h"
#include "platform/Services.h"
#include "platform/windows/BusyCursor.h"
#include "runner/SessionQuestion.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"

#include <QPushButton>

void SetNotesButtonWeight(QPushButton *cmdNotes, const QString &note) {
    // The button's own font is copied and only its bold flag changed, so family and size stay.
    QFont font = cmdNotes->font();
    font.setBold(NoteIsTaken(note));
    cmdNotes->setFont(font);
}

void RefreshQuestionNotes(ExamDatabase &db, SessionQuestions &questions, int count,
                          int currentPosition, QPushButton *cmdNotes) {
    NoteRefresh refresh;
    {
        // The busy pointer lasts only for the database work and is gone before any message box
        // appears.
        platform::BusyCursor busy;
        refresh = RefreshSessionNote(db, questions, count, basGlobals::NotesReply);
    }
    switch (refresh.result) {
    case NoteRefresh::Result::Updated:
        // A note saved while the window closed for another question must not mark that one.
        if (refresh.position == currentPosition && cmdNotes)
            SetNotesButtonWeight(cmdNotes, questions[refresh.position].Notes);
        break;
    case NoteRefresh::Result::RowMissing:
        platform::msgBox(QStringLiteral("Error refreshing Notes. Could not find question ID #") +
                             refresh.qid,
                         platform::MsgIcon::None, platform::MsgButtons::OK, basGlobals::AppTitle);
        break;
    case NoteRefresh::Result::NotInSession:
        platform::msgBox(
            QStringLiteral("Could not find Question ID ") + refresh.qid + QStringLiteral("."),
            platform::MsgIcon::Information, platform::MsgButtons::OK, basGlobals::AppTitle);
        break;
    // A database failure is only logged; the user sees no message.
    case NoteRefresh::Result::Failed:
        LogDebug(QStringLiteral("Error in TmrRefreshNotes: ") +
                 QString::number(refresh.error.number) + QStringLiteral(" ") + refresh.error.text);
        break;
    }
}
