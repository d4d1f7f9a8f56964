#pragma once

class fMain;

// The main window's notes commands: the "&Notes" button (the notes dialog, then export or
// delete) and the "&Export Notes" menu item (export with the editor last chosen). They are
// offered only while the open exam has notes.

// Connects the button and the menu item; called once when the window is built.
void ConnectNotesCommands(fMain *window);
// Enables or disables both for the exam now open; called whenever an exam opens.
void UpdateNotesCommands(fMain *window);

// What the button and the menu item do.
void NotesButtonClick(fMain *window);
void ExportNotesCommand(fMain *window);
