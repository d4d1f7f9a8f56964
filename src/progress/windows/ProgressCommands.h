#pragma once

#include "progress/Attempt.h"

class fMain;
struct SavedSession;

// What the main window and the question window ask of the progress history. Each call opens
// the history for its work; a history that had to be set aside is told once, and a failure is
// told in words without stopping what the user is doing.

// History › Progress: the Progress window of the open exam (modal).
void ShowProgressWindow(fMain *main);

// Called first by every start of a session on the open exam. When a session saved on the exam
// waits, the user is asked to resume it: Yes resumes it (and it leaves the history), No asks
// whether to discard it, Cancel does nothing. A save that no longer fits the exam is discarded
// with a message saying why. True when the start asked for is to go on.
bool OfferSavedSession(fMain *main);

// Keeps attempt in the history; a failure is told.
void RecordAttempt(Attempt attempt);

// Keeps session as its exam's saved session. False, after telling why, when it could not be
// kept: the session then goes on.
bool KeepSessionForLater(const SavedSession &session);
