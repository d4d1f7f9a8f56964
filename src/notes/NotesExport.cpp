/*
 * Writes every note of the open exam to a fresh temporary file and hands it to an editor. The file
 * is created by CreateExportFile, starting from GetOutFile's name, and NotesExportHeader is
 * written first. The notes query is then walked forward-only: each row becomes a NotesExportRow,
 * and NotesExportRecord is appended for rows with a note. The view shows the gauge from the first
 * step to the last.
 */
#include "notes/NotesExport.h"

#include "documents/Launcher.h"
#include "notes/NotesActionView.h"
#include "notes/NotesEditor.h"
#include "platform/Services.h"
#include "runner/AnswerParser.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamSql.h"
#include "storage/ExamValues.h"
#include "storage/SettingsStore.h"
#include "storage/VbText.h"

#include <QDir>
#include <QFile>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kExt = QStringLiteral(".TMP");
// Attempts at a free name before the export gives up.
constexpr int kNameAttempts = 1000;

QString tempFolder() {
    platform::Environment &env = platform::environment();
    // Each source is tried only when the one before it gave an empty value.
    QString folder = env.variable(QStringLiteral("TEMP"));
    if (folder.isEmpty())
        folder = env.variable(QStringLiteral("TMP"));
    // Desktops here set neither of the two: the system's own temporary folder comes next.
    if (folder.isEmpty())
        folder = env.systemTempFolder();
    if (folder.isEmpty())
        folder = env.windowsFolder();
    if (folder.isEmpty())
        folder = QDir::rootPath();
    // A root folder already ends in its separator.
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

QString tickName() {
    // The tick count is cut to its low 32 bits and read as signed, so 3000000000 becomes
    // -1294967296. The name keeps its first 8 characters, "-1294967".
    const auto ticks = qint32(quint32(quint64(platform::clock().tickCount())));
    return QString::number(ticks).left(8);
}

bool writeText(QFile &file, const QString &text, QString *error) {
    const QByteArray bytes = text.toUtf8();
    // A short write counts as failure and hands QFile's error text to the caller.
    if (file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

NotesExportRow rowOf(const ExamSnapshot &s) {
    NotesExportRow row;
    row.qid = DbText(s.value(QStringLiteral("QID")));
    row.question = DbText(s.value(QStringLiteral("Question")));
    for (int i = 0; i < 5; ++i)
        row.answers[std::size_t(i)] = DbText(s.value(QStringLiteral("Answer%1").arg(i)));
    row.explanation = DbText(s.value(QStringLiteral("Explanation")));
    // An exam without the column has no notes: null reads as empty.
    row.notes =
        s.hasColumn(QStringLiteral("Notes")) ? DbText(s.value(QStringLiteral("Notes"))) : QString();
    return row;
}

void exportFailed(const QString &lastQid, const QString &error) {
    platform::msgBox(
        QStringLiteral("Error printing Notes. QID ") + lastQid + basGlobals::BlankLine + error,
        platform::MsgIcon::Information, platform::MsgButtons::OK, basGlobals::AppTitle);
}

} // namespace

QString GetOutFile() {
    const QString folder = tempFolder();
    LogDebug(QStringLiteral("TmpDir is --->") + folder + QStringLiteral("<---"));
    return folder + tickName() + kExt;
}

bool CreateExportFile(QFile &file, QString *path, QString *error) {
    const QString first = GetOutFile();
    // The name is split into its folder and its number: "/tmp/12345678.TMP" gives "/tmp/" and
    // 12345678, so attempt 3 tries "/tmp/12345681.TMP".
    const QString stem = first.left(first.size() - kExt.size());
    const qsizetype cut = std::max(stem.lastIndexOf(u'/'), stem.lastIndexOf(u'\\')) + 1;
    const QString folder = stem.left(cut);
    const qint64 number = stem.mid(cut).toLongLong();
    QString candidate = first;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        if (attempt > 0)
            candidate = folder + QString::number(number + attempt) + kExt;
        file.setFileName(candidate);
        // NewOnly never opens an existing file, nor follows a link planted at the name.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            *path = candidate;
            return true;
        }
        // A failure at a name that neither exists nor is a link is not a clash, so other numbers
        // would not help; the loop stops with the open error.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            break;
    }
    *error = file.errorString();
    return false;
}

QString NotesExportHeader(const QString &examName, const QString &commentsAddress) {
    return QStringLiteral("Notes for ") + examName + kCrLf + kCrLf +
           QStringLiteral("Send comments to ") + commentsAddress + basGlobals::BlankLine + kCrLf;
}

// A row whose note is empty after trimming blanks yields nothing. Otherwise the record holds the
// QID and question, then each non-empty answer lettered by its position, so an empty Answer1
// leaves B out instead of shifting C. An explanation line follows when present, then the note,
// with a blank line after each part.
QString NotesExportRecord(const NotesExportRow &row) {
    const QString notes = vb::trimBlanks(row.notes);
    if (notes.isEmpty())
        return QString();
    const QString &blank = basGlobals::BlankLine;
    QString record =
        row.qid + QStringLiteral(". ") + vb::trimBlanks(UnscrambleText(row.question)) + blank;
    for (int i = 0; i < 5; ++i) {
        const QString answer = vb::trimBlanks(
            UnscrambleText(WithoutTrailingScrambledBreaks(row.answers[std::size_t(i)])));
        if (!answer.isEmpty())
            record += QChar(u'A' + i) + QStringLiteral(".  ") + answer + blank;
    }
    record += kCrLf;
    const QString explanation = vb::trimBlanks(row.explanation);
    if (!explanation.isEmpty())
        record += QStringLiteral("Explanation: ") + explanation + blank;
    record += QStringLiteral("Notes: ") + notes + blank;
    return record + kCrLf;
}

bool ExportNotes(ExamDatabase &db, NotesActionView &view) {
    view.beginAction(QStringLiteral("  Querying Database"));
    QString lastQid;
    QString error;
    QFile file;
    QString path;
    // The single exit for every error after beginAction: it closes the file, ends the view, logs
    // the text and shows it with the last QID reached.
    const auto fail = [&](const QString &text) {
        file.close();
        view.endAction();
        LogDebug(QStringLiteral("Error in ExportNotes: ") + text);
        exportFailed(lastQid, text);
        return false;
    };

    if (!CreateExportFile(file, &path, &error))
        return fail(error);
    const QString commentsAddress =
        GetSettingDefault(QStringLiteral("LVTMAIL"), SettingDefaults::CommentsAddress);
    if (!writeText(file, NotesExportHeader(basGlobals::ExamInfo.ExamInfoName, commentsAddress),
                   &error))
        return fail(error);

    DbError dbError;
    ExamSnapshot rows =
        db.openSnapshot(ExamSql::kNotesExport, &dbError, SnapshotAccess::ForwardOnly);
    if (!rows.isOpen())
        return fail(dbError.text);
    // An empty result leaves the header-only file on disk and ends without starting an editor.
    if (rows.eof()) {
        rows.close();
        file.close();
        platform::msgBox(QStringLiteral("No notes available."), platform::MsgIcon::Critical,
                         platform::MsgButtons::OK, basGlobals::AppTitle);
        view.endAction();
        return false;
    }
    // A zero total is harmless, because NotesProgressPercent then reports 100.
    const int total = rows.rowCount(&dbError);
    if (dbError.isSet() || !rows.moveFirst(&dbError))
        return fail(dbError.text);
    int done = 0;
    while (!rows.eof()) {
        const NotesExportRow row = rowOf(rows);
        lastQid = row.qid;
        const QString record = NotesExportRecord(row);
        if (!record.isEmpty() && !writeText(file, record, &error))
            return fail(error);
        view.setProgress(NotesProgressPercent(++done, total));
        if (!rows.moveNext(&dbError))
            return fail(dbError.text);
    }
    rows.close();
    if (!file.flush())
        return fail(file.errorString());
    file.close();

    const QString editor = ExportEditor();
    QString startError;
    bool started = false;
    if (!IsStandInEditor(editor)) {
        started = platform::shell().startProgram(EditorCommandLine(editor, path), &startError) != 0;
        if (!started)
            LogDebug(QStringLiteral("ExportNotes: ") + editor + QStringLiteral(": ") + startError);
    }
    // An editor that cannot be started, or a Windows editor that does not exist here: the
    // desktop's program for text files opens the file.
    if (!started) {
        const int code = platform::shell().openTarget(path, QString());
        // openTarget counts as success only for codes above 32. A lower code becomes the message
        // text through ShellErrorText, unless the direct start already left an error.
        started = code > 32;
        if (!started && startError.isEmpty())
            startError = ShellErrorText(code);
    }
    if (!started) {
        platform::msgBox(QStringLiteral("Error launching \"") + editor + QStringLiteral("\" . ") +
                             basGlobals::BlankLine + startError,
                         platform::MsgIcon::Information, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
    }
    // Pending events run before the gauge is taken down.
    view.processEvents(5001);
    view.endAction();
    return true;
}
