/*
 * Reads and writes the editor choice in settings and supplies the defaults shown and launched when
 * none is chosen. It also checks a typed choice and builds the quoted command line that
 * ExportNotes hands to the shell service.
 */
#include "notes/NotesEditor.h"

#include "platform/FileNames.h"
#include "platform/Services.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString kEditorKey = QStringLiteral("Editor");
}

QString EditorSettingPath() {
    QString path = GetSetting(kEditorKey);
    // Reverses StoreEditorSetting: "C:|Tools|ed.exe" reads back as "C:\Tools\ed.exe".
    path.replace(u'|', u'\\');
    return path;
}

void StoreEditorSetting(const QString &path) {
    QString value = path;
    value.replace(u'\\', u'|');
    PutSetting(kEditorKey, value);
}

QString EditorFieldText() {
    const QString path = EditorSettingPath();
    // The dialog and the export use different defaults for an empty setting, "Notepad.exe" here
    // and "NOTEPAD" below; IsStandInEditor accepts both.
    return path.isEmpty() ? QStringLiteral("Notepad.exe") : path;
}

QString ExportEditor() {
    const QString path = EditorSettingPath();
    return path.isEmpty() ? QStringLiteral("NOTEPAD") : path;
}

bool IsStandInEditor(const QString &editor) {
    static const QStringList names = {QStringLiteral("NOTEPAD"), QStringLiteral("Notepad.exe"),
                                      QStringLiteral("Write.exe")};
    return names.contains(editor, Qt::CaseInsensitive) &&
           QStandardPaths::findExecutable(editor).isEmpty();
}

bool ValidateEditor(const QString &text) {
    // The two built-in names pass only with this exact spelling. Anything else needs an existing
    // file after resolvePath, and an empty text always reaches the question.
    if (text == QStringLiteral("Notepad.exe") || text == QStringLiteral("Write.exe"))
        return true;
    if (!text.isEmpty() && QFileInfo(platform::resolvePath(text)).isFile())
        return true;
    LogDebug(QStringLiteral("ValidateEditor: no file at ") + text);
    const platform::MsgAnswer answer = platform::msgBox(
        QStringLiteral("Could not locate an editor at ") + text +
            QStringLiteral(". Ensure that you are entering the full path (i.e. "
                           "C:\\WINNT4\\MYEDITOR.EXE).") +
            basGlobals::BlankLine + QStringLiteral("Do you wish to keep this selection?"),
        platform::MsgIcon::Question, platform::MsgButtons::YesNo, basGlobals::AppTitle);
    return answer == platform::MsgAnswer::Yes;
}

QString QuoteCommandArgument(const QString &argument) {
    // Inside quotes, three quotes in a row stand for one quote character.
    QString quoted = argument;
    // For example, a"b becomes "a"""b", which the splitting reads back as a"b.
    quoted.replace(u'"', QStringLiteral("\"\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString EditorCommandLine(const QString &editor, const QString &file) {
    return QuoteCommandArgument(editor) + QLatin1Char(' ') + QuoteCommandArgument(file);
}
