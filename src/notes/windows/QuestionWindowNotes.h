#pragma once

class ExamDatabase;
class QPushButton;
class SessionQuestions;
class QString;

// The question window's side of the notes.

// The Notes button is bold exactly when the note counts as taken.
void SetNotesButtonWeight(QPushButton *cmdNotes, const QString &note);

// What the question window's timer "TmrRefreshNotes" does after a save: the saved note (in
// NotesReply) goes into the session's record of that question, with the busy pointer showing
// and the messages for a question that is gone. The Notes button follows the note when the
// record is the question on screen (currentPosition).
void RefreshQuestionNotes(ExamDatabase &db, SessionQuestions &questions, int count,
                          int currentPosition, QPushButton *cmdNotes);
