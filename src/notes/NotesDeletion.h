#pragma once

class ExamDatabase;
class NotesActionView;

// DeleteAllNotes: after the user confirms, every question's note becomes " " (no note). The
// rows are stored in one transaction; rows cleared before an error stay cleared. Messages go
// through platform::msgBox. True when every row was cleared.
bool DeleteAllNotes(ExamDatabase &db, NotesActionView &view);
