#pragma once

#include <QString>

// The user's text editor for exported notes: the "Editor" setting holds its path with every
// "\" written as "|" (a settings value ends at the first "\").

// The editor's path from the setting, "\" restored; empty when none was chosen.
QString EditorSettingPath();
// Stores path under "Editor".
void StoreEditorSetting(const QString &path);

// What the notes dialog shows: the chosen editor or "Notepad.exe".
QString EditorFieldText();
// What the export starts: the chosen editor or "NOTEPAD".
QString ExportEditor();

// True for the editors every Windows system ships ("NOTEPAD", "Notepad.exe", "Write.exe", any
// letter case) when no program of that name can be found here: the export then opens its file
// with the desktop's program for text files instead.
bool IsStandInEditor(const QString &editor);

// True for "Notepad.exe" and "Write.exe" as written, and for a path that names an existing
// file; otherwise the user is asked whether to keep the selection.
bool ValidateEditor(const QString &text);

// The command line that starts editor with file: both quoted so that the shell service's
// splitting (QProcess::splitCommand) gives back exactly the two of them, whatever blanks or
// quotes they hold. The editor is the program, the file its only argument; no shell reads it.
QString EditorCommandLine(const QString &editor, const QString &file);
// One argument quoted for that splitting.
QString QuoteCommandArgument(const QString &argument);
