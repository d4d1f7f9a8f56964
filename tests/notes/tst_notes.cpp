/*
 * Tests the notes feature end to end: the brace-item texts handed between session and notes
 * editor, saving a note into tblQuestions, refreshing the session's copy of a note, naming and
 * filling the export file, starting an editor on it with its fallbacks, the editor setting and its
 * check, deleting all notes, and the progress figure. Each test gets a fresh TestHarness in init,
 * whose environment, clock, shell and message doubles the tests set up and then inspect. Database
 * tests first write the fixture exam to examPath through openExam. ViewDouble records what the
 * actions ask of the window, so begin, progress and end can be checked.
 */
#include "notes/NotesActionView.h"
#include "notes/NotesDeletion.h"
#include "notes/NotesEditor.h"
#include "notes/NotesExport.h"
#include "notes/NotesHandOver.h"
#include "notes/QuestionNotes.h"
#include "runner/SessionQuestion.h"
#include "startup/basGlobals.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamNotes.h"
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Caption expected on every message box; init puts the same text into basGlobals::AppTitle.
const QString kTitle = QStringLiteral("Tesmora Test");
const QString kCrLf = QStringLiteral("\r\n");
// Equals basGlobals::BlankLine as set in init, so expected texts built with it match what the
// notes code joins with the global.
const QString kBlank = QStringLiteral("\r\n\r\n");

// Records what the actions ask of the main window.
class ViewDouble final : public NotesActionView {
public:
    // Keeps each status in order and counts the calls, so tests can demand exactly one begun
    // action.
    void beginAction(const QString &status) override {
        statuses << status;
        ++begun;
    }
    void setProgress(int percent) override { progress << percent; }
    // Sums the requested runs rather than counting calls, so the export test can pin the total.
    void processEvents(int times) override { eventRuns += times; }
    void endAction() override { ++ended; }
    QStringList statuses;
    QList<int> progress;
    int eventRuns = 0;
    // begun and ended are compared so that an action ended on failure paths is checked as well as
    // on success.
    int begun = 0;
    int ended = 0;
};

// Questions with notes in every form the program meets: taken, blank, cleared, missing.
ExamFixture notesExam() {
    // Question 1 has a padded note that is taken, question 2 a note cleared to one blank, question
    // 3 a note that looks like hand-over items, and question 4 a null note; only 1 and 3 count as
    // having notes in the export tests.
    ExamFixture exam;
    exam.groups = {{1, QStringLiteral("Routing")}};
    // Adds the Notes column to tblQuestions; tests that clear this list get a table without it and
    // so a failing query.
    exam.questionColumns = {QStringLiteral("Notes")};
    exam.questions = {
        {.qid = 1,
         .groups = {1},
         .question = QStringLiteral("  Which layer routes?  "),
         .answers = {QStringLiteral("Network\r\n"), QStringLiteral(" Transport "),
                     QStringLiteral("Session")},
         .explanation = QStringLiteral(" Layer 3 routes. "),
         .notes = QStringLiteral(" Remember: L3 ")},
        {.qid = 2, .groups = {1}, .answers = {QStringLiteral("Yes")}, .notes = QStringLiteral(" ")},
        {.qid = 3,
         .groups = {1},
         .question = QStringLiteral("Essay"),
         .answers = {QStringLiteral("First"), QStringLiteral("   "), QStringLiteral("Third")},
         .notes = QStringLiteral("{QID=1} \"quoted\"")},
        {.qid = 4, .groups = {1}, .notes = QString()},
    };
    return exam;
}

// Saves environment variables and puts them back as they were, set or unset.
class EnvironmentVariables {
public:
    // Records, per name, whether it was set and its value, so an unset variable can be told from
    // an empty one.
    explicit EnvironmentVariables(const QList<const char *> &names) {
        for (const char *name : names)
            m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    // Puts each variable back, or unsets it if it was unset before, when the guard leaves scope.
    ~EnvironmentVariables() {
        for (const Saved &s : m_saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    // Copying is removed so that only one guard restores a given set of variables.
    EnvironmentVariables(const EnvironmentVariables &) = delete;
    EnvironmentVariables &operator=(const EnvironmentVariables &) = delete;

private:
    struct Saved {
        const char *name;
        bool set;
        QByteArray value;
    };
    QList<Saved> m_saved;
};

// Returns a marker text for a file that cannot be opened, so a comparison fails showing that
// instead of an empty string.
QString readAll(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TstNotes : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    QString examPath;

    // Rewrites the exam file from the fixture and opens it shared; any failure of either step
    // gives false, so the caller's QVERIFY stops the test.
    bool openExam(ExamDatabase &db, const ExamFixture &exam) {
        QString why;
        if (!makeExamDb(examPath, exam, &why))
            return false;
        DbError error;
        return db.open(examPath, ExamOpenMode::Shared, &error);
    }

    // Ordered by QID, so in the fixture index 0 is QID 1 and index 2 is QID 3.
    QStringList notes() {
        return queryColumn(examPath, QStringLiteral("SELECT Notes FROM tblQuestions ORDER BY QID"));
    }

    // Expected export path under the harness temp folder; the default number is the one the export
    // tests expect with the harness's starting clock.
    QString exportPath(const QString &number = QStringLiteral("100000")) {
        return h->path(QStringLiteral("temp/") + number + QStringLiteral(".TMP"));
    }

private slots:
    // A fresh harness per test keeps settings, shown messages and started programs from leaking
    // between tests; the globals feed the message caption and the export header.
    void init() {
        h = std::make_unique<TestHarness>();
        examPath = h->path(QStringLiteral("exam.rec"));
        basGlobals::AppTitle = kTitle;
        basGlobals::BlankLine = kBlank;
        basGlobals::ExamInfo.ExamInfoName = QStringLiteral("Routing Exam");
    }
    void cleanup() { h.reset(); }

    // Notes that could be mistaken for item syntax: braces, a whole item, percent codes, line
    // breaks and the empty note.
    void handOverKeepsTheWholeNote_data() {
        QTest::addColumn<QString>("note");
        QTest::newRow("plain") << QStringLiteral("my note");
        QTest::newRow("braces") << QStringLiteral("a} b{ c");
        QTest::newRow("an item of its own") << QStringLiteral("see {QID=9}{Note=x}");
        QTest::newRow("percent codes") << QStringLiteral("100% and %7B stays");
        QTest::newRow("lines") << QStringLiteral("one\r\ntwo");
        QTest::newRow("empty") << QString();
    }
    // Round trips both directions; the request already holds an unrelated item, and reading must
    // still give the QID as text and the exact note.
    void handOverKeepsTheWholeNote() {
        QFETCH(QString, note);
        QString request = QStringLiteral("{Reply=Next}");
        PutNotesRequest(request, 12, note);
        NotesHandOver in = ReadNotesRequest(request);
        QCOMPARE(in.qid, QStringLiteral("12"));
        QCOMPARE(in.note, note);

        QString reply;
        PutNotesReply(reply, QStringLiteral("12"), note);
        NotesHandOver back = ReadNotesReply(reply);
        QCOMPARE(back.qid, QStringLiteral("12"));
        QCOMPARE(back.note, note);
    }

    // Pins the layouts: a request puts QID before Note, a reply puts Note before QID, and a
    // one-blank note stays one blank.
    void handOverTexts() {
        QString request;
        PutNotesRequest(request, 5, QStringLiteral("my note"));
        QCOMPARE(request, QStringLiteral("{QID=5}{Note=my note}"));
        QString reply;
        PutNotesReply(reply, QStringLiteral("5"), QStringLiteral(" "));
        QCOMPARE(reply, QStringLiteral("{Note= }{QID=5}"));
    }

    // Quotes, SQL text and parameter markers must be stored as typed; empty or all-blank input
    // becomes one blank, while other padding is kept.
    void saveNoteStoresFreeText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("quotes and SQL")
            << QStringLiteral("O'Brien said \"x\"; DROP TABLE tblQuestions; --")
            << QStringLiteral("O'Brien said \"x\"; DROP TABLE tblQuestions; --");
        QTest::newRow("parameter marker")
            << QStringLiteral("?, ?1 and :name") << QStringLiteral("?, ?1 and :name");
        QTest::newRow("empty is one blank") << QString() << QStringLiteral(" ");
        QTest::newRow("blanks are one blank") << QStringLiteral("    ") << QStringLiteral(" ");
        QTest::newRow("kept as typed")
            << QStringLiteral("  padded  ") << QStringLiteral("  padded  ");
        QTest::newRow("beyond ASCII")
            << QStringLiteral("Größe – 路由") << QStringLiteral("Größe – 路由");
    }
    // SaveNote also reports through its out argument the text it wrote, which must equal what the
    // table holds afterwards.
    void saveNoteStoresFreeText() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ExamDatabase db;
        QVERIFY(openExam(db, notesExam()));
        QString written;
        DbError error;
        QCOMPARE(SaveNote(db, QStringLiteral("3"), typed, &written, &error), NoteSaveResult::Saved);
        QCOMPARE(written, stored);
        const QStringList after = notes();
        // Still four rows: saving updates the one note and adds or removes no row.
        QCOMPARE(after.size(), 4);
        QCOMPARE(after.at(2), stored);
        // The other rows and the table itself are untouched.
        QCOMPARE(after.at(0), QStringLiteral(" Remember: L3 "));
        QCOMPARE(after.at(1), QStringLiteral(" "));
    }

    // QID 99 has no row and gives NoRow; "abc" is no number and gives Failed with an error filled
    // in.
    void saveNoteWithoutRowOrColumn() {
        ExamDatabase db;
        QVERIFY(openExam(db, notesExam()));
        QCOMPARE(SaveNote(db, QStringLiteral("99"), QStringLiteral("x")), NoteSaveResult::NoRow);
        DbError error;
        QCOMPARE(SaveNote(db, QStringLiteral("abc"), QStringLiteral("x"), nullptr, &error),
                 NoteSaveResult::Failed);
        // Closed before openExam rewrites the same file for the table without a Notes column.
        db.close();

        ExamFixture bare = notesExam();
        bare.questionColumns.clear();
        QVERIFY(openExam(db, bare));
        QCOMPARE(SaveNote(db, QStringLiteral("1"), QStringLiteral("x"), nullptr, &error),
                 NoteSaveResult::Failed);
        // Without the column the failure is reported as an unknown column, not as a missing row.
        QCOMPARE(error.number, DbErrorNumber::UnknownColumn);
    }

    // Editing turns CRLF, lone CR and lone LF all into LF; storing turns LF into CRLF without
    // doubling an existing CRLF; a note of blanks only is not taken.
    void notesForEditingAndStoring() {
        QCOMPARE(NoteForEditing(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a\nb\nc\nd"));
        QCOMPARE(NoteForStoring(QStringLiteral("a\nb\r\nc")), QStringLiteral("a\r\nb\r\nc"));
        QVERIFY(!NoteIsTaken(QStringLiteral("   ")));
        QVERIFY(NoteIsTaken(QStringLiteral(" x ")));
    }

    // Positions 1 to 3 hold QIDs 1 to 3 and position 4 repeats QID 3, so the refresh must pick
    // position 3, the first record of that QID, even while position 4 is current.
    void refreshGivesTheSessionTheNote() {
        ExamDatabase db;
        QVERIFY(openExam(db, notesExam()));
        SessionQuestions questions;
        for (int p = 1; p <= 3; ++p)
            questions[p].QID = p;
        questions[4].QID = 3; // the first record of a QID counts
        questions[3].Notes = QStringLiteral("old");

        PutNotesReply(basGlobals::NotesReply, QStringLiteral("3"), QStringLiteral("new {x} note"));
        // A handled reply is cleared from basGlobals::NotesReply so it is not applied twice.
        NoteRefresh refresh = RefreshSessionNote(db, questions, 4, basGlobals::NotesReply);
        QCOMPARE(refresh.result, NoteRefresh::Result::Updated);
        QCOMPARE(refresh.position, 3);
        QCOMPARE(questions[3].Notes, QStringLiteral("new {x} note"));
        QCOMPARE(questions[4].Notes, QString());
        QVERIFY(basGlobals::NotesReply.isEmpty());

        // A question of the table that the session does not hold.
        PutNotesReply(basGlobals::NotesReply, QStringLiteral("4"), QStringLiteral("n"));
        // QID 4 exists in the table but no session position holds it: the result names the QID and
        // the reply is still consumed.
        refresh = RefreshSessionNote(db, questions, 3, basGlobals::NotesReply);
        QCOMPARE(refresh.result, NoteRefresh::Result::NotInSession);
        QCOMPARE(refresh.qid, QStringLiteral("4"));
        QVERIFY(basGlobals::NotesReply.isEmpty());

        // A question gone from the table leaves the reply for another try.
        PutNotesReply(basGlobals::NotesReply, QStringLiteral("77"), QStringLiteral("n"));
        const QString reply = basGlobals::NotesReply;
        // QID 77 has no row: the result is RowMissing, the reply text stays unchanged for a later
        // try, and no session note is touched.
        refresh = RefreshSessionNote(db, questions, 3, basGlobals::NotesReply);
        QCOMPARE(refresh.result, NoteRefresh::Result::RowMissing);
        QCOMPARE(basGlobals::NotesReply, reply);
        QCOMPARE(questions[1].Notes, QString());
    }

    // The folder is taken from TEMP, then TMP, then the system temporary folder, then the Windows
    // folder, then the root; a trailing slash on TMP is not doubled.
    void outFileName_data() {
        QTest::addColumn<QString>("temp");
        QTest::addColumn<QString>("tmp");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("windows");
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("TEMP") << "/t/a"
                              << "/t/b"
                              << "/s"
                              << "/w" << qint64(100000) << "/t/a/100000.TMP";
        QTest::newRow("TMP") << ""
                             << "/t/b/"
                             << "/s"
                             << "/w" << qint64(42) << "/t/b/42.TMP";
        QTest::newRow("system temporary folder") << ""
                                                 << ""
                                                 << "/s"
                                                 << "/w" << qint64(42) << "/s/42.TMP";
        QTest::newRow("Windows folder") << ""
                                        << ""
                                        << ""
                                        << "/w" << qint64(7) << "/w/7.TMP";
        QTest::newRow("root") << ""
                              << ""
                              << ""
                              << "" << qint64(7) << "/7.TMP";
        // The name keeps the first eight characters of the ticks: 123456789 gives 12345678.
        QTest::newRow("eight characters") << "/t"
                                          << ""
                                          << ""
                                          << "" << qint64(123456789) << "/t/12345678.TMP";
        // Ticks are read as a signed 32-bit number: 3000000000 wraps to -1294967296, whose first
        // eight characters give -1294967.
        QTest::newRow("signed 32 bits") << "/t"
                                        << ""
                                        << ""
                                        << "" << qint64(3000000000LL) << "/t/-1294967.TMP";
    }
    void outFileName() {
        QFETCH(QString, temp);
        QFETCH(QString, tmp);
        QFETCH(QString, system);
        QFETCH(QString, windows);
        QFETCH(qint64, ticks);
        QFETCH(QString, expected);
        // Cleared so only this row's TEMP and TMP count; an empty column leaves the variable
        // unset.
        h->environment->variables.clear();
        h->environment->systemTemp = system;
        if (!temp.isEmpty())
            h->environment->variables.insert(QStringLiteral("TEMP"), temp);
        if (!tmp.isEmpty())
            h->environment->variables.insert(QStringLiteral("TMP"), tmp);
        h->environment->windows = windows;
        h->clock->ticks = ticks;
        LogRecorder log;
        QCOMPARE(GetOutFile(), expected);
        // Folder part of the expected name, up to and including the last slash, which is "/" for
        // the root row; the log must name it between the arrows.
        const QString folder = expected.left(expected.lastIndexOf(u'/') + 1);
        QVERIFY(log.has(QStringLiteral("TmpDir is --->") + folder + QStringLiteral("<---")));
    }

    // A record is the QID and trimmed question, then each non-blank answer lettered by its
    // position, so a blank second answer skips B and Third stays C; trailing line breaks are
    // dropped, answers beyond the third are ignored, and the explanation line appears only when it
    // is not blank.
    void exportRecord_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("expected");
        const QString head = QStringLiteral("7. Why?") + kBlank;
        QTest::newRow("three answers")
            << QStringList{"One", "Two", "Three", "", " "} << " Because. "
            << " n "
            << head + "A.  One" + kBlank + "B.  Two" + kBlank + "C.  Three" + kBlank + kCrLf +
                   "Explanation: Because." + kBlank + "Notes: n" + kBlank + kCrLf;
        QTest::newRow("blank second answer") << QStringList{"One", "  ", "Three"} << ""
                                             << "n"
                                             << head + "A.  One" + kBlank + "C.  Three" + kBlank +
                                                    kCrLf + "Notes: n" + kBlank + kCrLf;
        QTest::newRow("trailing line breaks")
            << QStringList{"One\r\n\r\n"} << ""
            << "n" << head + "A.  One" + kBlank + kCrLf + "Notes: n" + kBlank + kCrLf;
        // A cleared or empty note gives an empty record, whatever the answers and explanation
        // hold.
        QTest::newRow("cleared note") << QStringList{"One"} << "x"
                                      << " " << QString();
        QTest::newRow("no note") << QStringList{"One"} << "x"
                                 << "" << QString();
    }
    void exportRecord() {
        QFETCH(QStringList, answers);
        QFETCH(QString, explanation);
        QFETCH(QString, note);
        QFETCH(QString, expected);
        NotesExportRow row;
        row.qid = QStringLiteral("7");
        // Question and answers are passed through ScrambleText while explanation and notes are
        // plain, and the expected text holds all of them plain.
        row.question = ScrambleText(QStringLiteral(" Why? "));
        for (int i = 0; i < answers.size(); ++i)
            row.answers[std::size_t(i)] = ScrambleText(answers.at(i));
        row.explanation = explanation;
        row.notes = note;
        QCOMPARE(NotesExportRecord(row), expected);
    }

    void exportWritesFileAndStartsEditor() {
        ExamDatabase db;
        QVERIFY(openExam(db, notesExam()));
        // A folder with blanks and a quote in its name: the file stays one argument.
        const QString folder = h->path(QStringLiteral("my \"temp\" dir"));
        QVERIFY(QDir().mkpath(folder));
        h->environment->variables.insert(QStringLiteral("TEMP"), folder);
        // The stored editor uses "|" where the path has a backslash, as editorSetting shows, so
        // the started command holds "\\".
        PutSetting(QStringLiteral("Editor"), QStringLiteral("/opt/my editor|bin/ed"));
        // LVTMAIL supplies the address in the header line of the export.
        PutSetting(QStringLiteral("LVTMAIL"), QStringLiteral("notes@example.org"));
        ViewDouble view;
        QVERIFY(ExportNotes(db, view));

        const QString path = folder + QStringLiteral("/100000.TMP");
        // Header, then records only for QIDs 1 and 3: question 2's note is one blank and question
        // 4's is null; texts appear trimmed.
        const QString expected =
            QStringLiteral("Notes for Routing Exam") + kCrLf + kCrLf +
            QStringLiteral("Send comments to notes@example.org") + kBlank + kCrLf +
            QStringLiteral("1. Which layer routes?") + kBlank + QStringLiteral("A.  Network") +
            kBlank + QStringLiteral("B.  Transport") + kBlank + QStringLiteral("C.  Session") +
            kBlank + kCrLf + QStringLiteral("Explanation: Layer 3 routes.") + kBlank +
            QStringLiteral("Notes: Remember: L3") + kBlank + kCrLf + QStringLiteral("3. Essay") +
            kBlank + QStringLiteral("A.  First") + kBlank + QStringLiteral("C.  Third") + kBlank +
            kCrLf + QStringLiteral("Notes: {QID=1} \"quoted\"") + kBlank + kCrLf;
        QCOMPARE(readAll(path), expected);
        QCOMPARE(h->shell->started.size(), 1);
        // Splitting the started command must give back exactly the editor and the file, however
        // the folder name is quoted.
        QCOMPARE(QProcess::splitCommand(h->shell->started.at(0)),
                 QStringList({QStringLiteral("/opt/my editor\\bin/ed"), path}));
        QVERIFY(h->messages->shown.isEmpty());
        QCOMPARE(view.statuses, QStringList{QStringLiteral("  Querying Database")});
        // Four rows give progress at each quarter.
        QCOMPARE(view.progress, QList<int>({25, 50, 75, 100}));
        QCOMPARE(view.eventRuns, 5001);
        QCOMPARE(view.begun, 1);
        QCOMPARE(view.ended, 1);
    }

    // With every note cleared the export still succeeds and writes only the header, with the
    // default comments address since no address setting is stored.
    void exportWithoutNotesOrRows() {
        ExamFixture exam = notesExam();
        for (FixtureQuestion &q : exam.questions)
            q.notes = QStringLiteral(" ");
        ExamDatabase db;
        QVERIFY(openExam(db, exam));
        ViewDouble view;
        QVERIFY(ExportNotes(db, view));
        const QString header = QStringLiteral("Notes for Routing Exam") + kCrLf + kCrLf +
                               QStringLiteral("Send comments to ") +
                               SettingDefaults::CommentsAddress + kBlank + kCrLf;
        QCOMPARE(readAll(exportPath()), header);
        // Without a chosen editor the file opens with the desktop's program for text files:
        // the system editor named by default does not exist here.
        QVERIFY(h->shell->started.isEmpty());
        QCOMPARE(h->shell->opened, QStringList{exportPath()});

        QVERIFY(db.execute(QStringLiteral("DELETE FROM tblQuestions")));
        // A new tick value gives a new file name, so the second export does not meet the first
        // file.
        h->clock->ticks = 200000;
        ViewDouble empty;
        // With no rows the export reports failure and a Critical message, yet the file with the
        // header is still written.
        QVERIFY(!ExportNotes(db, empty));
        QCOMPARE(h->messages->texts(), QStringList{QStringLiteral("No notes available.")});
        QCOMPARE(h->messages->shown.at(0).icon, MsgIcon::Critical);
        QCOMPARE(h->messages->shown.at(0).caption, kTitle);
        QCOMPARE(readAll(exportPath(QStringLiteral("200000"))), header);
        // Still one opened file: the failed export opened nothing, and its action was still ended.
        QCOMPARE(h->shell->opened.size(), 1);
        QCOMPARE(empty.ended, 1);
    }

    // A desktop session sets neither "TEMP" nor "TMP": the export goes to the system's
    // temporary folder (TMPDIR) and opens with the desktop's program for text files.
    void exportWithoutTempVariables() {
        // The test changes the process environment; this guard restores TEMP, TMP and TMPDIR when
        // the test ends.
        const EnvironmentVariables saved({"TEMP", "TMP", "TMPDIR"});
        qunsetenv("TEMP");
        qunsetenv("TMP");
        const QString systemTemp = h->path(QStringLiteral("system temp"));
        QVERIFY(QDir().mkpath(systemTemp));
        qputenv("TMPDIR", QFile::encodeName(systemTemp));
        // Replaces the harness's environment with the system one, so the real process variables
        // set just above are read.
        platform::installEnvironment(std::make_unique<platform::SystemEnvironment>());
        ExamDatabase db;
        QVERIFY(openExam(db, notesExam()));
        ViewDouble view;
        QVERIFY(ExportNotes(db, view));
        const QString path = systemTemp + QStringLiteral("/100000.TMP");
        QVERIFY(readAll(path).startsWith(QStringLiteral("Notes for Routing Exam")));
        QCOMPARE(h->shell->opened, QStringList{path});
        QVERIFY(h->messages->shown.isEmpty());
    }

    void exportNeverOverwrites() {
        ExamDatabase db;
        QVERIFY(openExam(db, notesExam()));
        const QByteArray earlier = "an earlier export";
        // An earlier export already holds the first name and must keep its contents.
        h->writeFile(QStringLiteral("temp/100000.TMP"), earlier);
        // A link planted at the next name must not be followed.
        const QString target = h->writeFile(QStringLiteral("victim.txt"), "keep me");
        // The next name is a symbolic link to another file; the export must neither write through
        // it nor replace it.
        QVERIFY(QFile::link(target, exportPath(QStringLiteral("100001"))));
        ViewDouble view;
        QVERIFY(ExportNotes(db, view));
        QCOMPARE(h->readFile(QStringLiteral("temp/100000.TMP")), earlier);
        QCOMPARE(h->readFile(QStringLiteral("victim.txt")), QByteArray("keep me"));
        // The export moves on to the following number, 100002, and that file is the one opened.
        QVERIFY(
            readAll(exportPath(QStringLiteral("100002"))).startsWith(QStringLiteral("Notes for")));
        QCOMPARE(h->shell->opened, QStringList{exportPath(QStringLiteral("100002"))});
    }

    void exportFailures() {
        ExamDatabase db;
        QVERIFY(openExam(db, notesExam()));
        // The editor cannot be started: the desktop's program for text files opens the file.
        PutSetting(QStringLiteral("Editor"), QStringLiteral("/opt/ed"));
        h->shell->startResults = {0};
        h->shell->startError = QStringLiteral("File not found");
        ViewDouble fallback;
        QVERIFY(ExportNotes(db, fallback));
        // The failed start falls back to the desktop opener, and no message is shown while that
        // works.
        QCOMPARE(h->shell->opened, QStringList{exportPath()});
        QVERIFY(h->messages->shown.isEmpty());

        // Neither opens it: the file stays, the user is told why the editor did not start.
        h->clock->ticks = 300000;
        h->shell->startResults = {0};
        // Both start and open now fail: the Information message quotes the editor and the start
        // error, and the written file is left in place.
        h->shell->openCodes = {31};
        ViewDouble view;
        QVERIFY(ExportNotes(db, view));
        QCOMPARE(h->messages->texts(),
                 QStringList{QStringLiteral("Error launching \"/opt/ed\" . ") + kBlank +
                             QStringLiteral("File not found")});
        QCOMPARE(h->messages->shown.at(0).icon, MsgIcon::Information);
        QVERIFY(QFile::exists(exportPath(QStringLiteral("300000"))));

        // Nothing on the desktop opens text files either.
        h->messages->shown.clear();
        // With no editor stored the default NOTEPAD is used; when the opener fails too, its
        // failure text is reported instead of a start error.
        PutSetting(QStringLiteral("Editor"), QString());
        h->shell->openCodes = {31};
        ViewDouble unopened;
        QVERIFY(ExportNotes(db, unopened));
        QCOMPARE(h->messages->texts(),
                 QStringList{QStringLiteral("Error launching \"NOTEPAD\" . ") + kBlank +
                             QStringLiteral("There is no application associated with the given "
                                            "file name extension.")});

        // The file cannot be created: nothing is started.
        h->messages->shown.clear();
        // TEMP names a folder that does not exist, so the file cannot be created.
        h->environment->variables.insert(QStringLiteral("TEMP"), h->path(QStringLiteral("none")));
        ViewDouble failed;
        QVERIFY(!ExportNotes(db, failed));
        QCOMPARE(h->messages->shown.size(), 1);
        QVERIFY(h->messages->shown.at(0).text.startsWith(
            QStringLiteral("Error printing Notes. QID ") + kBlank));
        QCOMPARE(h->messages->shown.at(0).icon, MsgIcon::Information);
        // Counts are unchanged from before: after a failed create nothing is started or opened,
        // and the action is still begun once and ended once.
        QCOMPARE(h->shell->started.size(), 2);
        QCOMPARE(h->shell->opened.size(), 3);
        QCOMPARE(failed.begun, 1);
        QCOMPARE(failed.ended, 1);
    }

    // Editor and file texts with blanks, quotes at various places, shell metacharacters and
    // backslashes.
    void editorCommandLineKeepsTwoArguments_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "/usr/bin/ed"
                               << "/tmp/100000.TMP";
        QTest::newRow("blanks") << "/opt/My Editor/ed"
                                << "/home/a b/100000.TMP";
        QTest::newRow("quotes") << "/opt/\"ed\""
                                << "/tmp/x\" \"y/1.TMP";
        QTest::newRow("quote at the ends") << "\"ed"
                                           << "/tmp/x\"";
        QTest::newRow("quotes only") << "\""
                                     << "\"\"";
        QTest::newRow("shell words") << "ed; rm -rf ~"
                                     << "$(reboot) `id` | x & y > z";
        QTest::newRow("Windows path") << "C:\\Program Files\\ed.exe"
                                      << "C:\\TEMP\\1.TMP";
    }
    // Whatever the texts, splitting the built command line must give back exactly the two original
    // arguments, no more and no fewer.
    void editorCommandLineKeepsTwoArguments() {
        QFETCH(QString, editor);
        QFETCH(QString, file);
        QCOMPARE(QProcess::splitCommand(EditorCommandLine(editor, file)),
                 QStringList({editor, file}));
    }

    // Without a setting the field shows Notepad.exe and the export uses NOTEPAD; a stored path has
    // its backslashes kept as "|" and both readers give the backslashes back.
    void editorSetting() {
        QCOMPARE(EditorFieldText(), QStringLiteral("Notepad.exe"));
        QCOMPARE(ExportEditor(), QStringLiteral("NOTEPAD"));
        StoreEditorSetting(QStringLiteral("C:\\Tools\\ed.exe"));
        QCOMPARE(GetSetting(QStringLiteral("Editor")), QStringLiteral("C:|Tools|ed.exe"));
        QCOMPARE(EditorFieldText(), QStringLiteral("C:\\Tools\\ed.exe"));
        QCOMPARE(ExportEditor(), QStringLiteral("C:\\Tools\\ed.exe"));
    }

    // Notepad.exe and Write.exe pass without a question, while "write.exe" in another case is
    // looked up and asks; a missing path or a folder asks, and the user's answer decides whether
    // it stays.
    void validateEditor_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<MsgAnswer>>("answers");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("valid");
        QTest::newRow("Notepad.exe") << "Notepad.exe" << QList<MsgAnswer>{} << false << true;
        QTest::newRow("Write.exe") << "Write.exe" << QList<MsgAnswer>{} << false << true;
        QTest::newRow("write.exe looked for, kept")
            << "write.exe" << QList<MsgAnswer>{MsgAnswer::Yes} << true << true;
        QTest::newRow("missing, not kept")
            << "/nowhere/ed" << QList<MsgAnswer>{MsgAnswer::No} << true << false;
        QTest::newRow("existing file") << "<folder>/bin/ed" << QList<MsgAnswer>{} << false << true;
        // A path differing from the existing file only in letter case is accepted without asking.
        QTest::newRow("other letter case")
            << "<folder>/BIN/ED" << QList<MsgAnswer>{} << false << true;
        QTest::newRow("a folder") << "<folder>/bin" << QList<MsgAnswer>{MsgAnswer::No} << true
                                  << false;
    }
    void validateEditor() {
        QFETCH(QString, text);
        QFETCH(QList<MsgAnswer>, answers);
        QFETCH(bool, asked);
        QFETCH(bool, valid);
        // The existing editor file the "<folder>" rows point at.
        h->writeFile(QStringLiteral("bin/ed"), "#!/bin/sh\n");
        text.replace(QStringLiteral("<folder>"), h->folder());
        // Scripted replies to the question box; rows that expect no question get none.
        h->messages->answers = answers;
        QCOMPARE(ValidateEditor(text), valid);
        QCOMPARE(h->messages->shown.size(), asked ? 1 : 0);
        if (asked) {
            const platform::MessageRequest &r = h->messages->shown.at(0);
            // The question names the text exactly as entered, with the harness folder already put
            // in.
            QCOMPARE(r.text, QStringLiteral("Could not locate an editor at ") + text +
                                 QStringLiteral(". Ensure that you are entering the full path "
                                                "(i.e. C:\\WINNT4\\MYEDITOR.EXE).") +
                                 kBlank + QStringLiteral("Do you wish to keep this selection?"));
            QCOMPARE(r.icon, MsgIcon::Question);
            QCOMPARE(r.buttons, MsgButtons::YesNo);
            QCOMPARE(r.caption, kTitle);
        }
    }

    // Declining leaves every note as it was and begins no action; the question is asked with Yes
    // and No.
    void deleteAllNotes() {
        ExamDatabase db;
        QVERIFY(openExam(db, notesExam()));
        const QStringList before = notes();
        h->messages->answers = {MsgAnswer::No};
        ViewDouble declined;
        QVERIFY(!DeleteAllNotes(db, declined));
        QCOMPARE(notes(), before);
        QCOMPARE(declined.begun, 0);
        QCOMPARE(h->messages->shown.at(0).text,
                 QStringLiteral("Are you sure you want to delete all Notes?"));
        QCOMPARE(h->messages->shown.at(0).icon, MsgIcon::Question);
        QCOMPARE(h->messages->shown.at(0).buttons, MsgButtons::YesNo);

        h->messages->shown.clear();
        h->messages->answers = {MsgAnswer::Yes};
        ViewDouble view;
        QVERIFY(DeleteAllNotes(db, view));
        // Confirming sets all four notes, including the null one, to one blank, and shows no
        // message beyond the question.
        QCOMPARE(notes(), QStringList(4, QStringLiteral(" ")));
        QCOMPARE(h->messages->shown.size(), 1);
        QCOMPARE(view.statuses, QStringList{QStringLiteral("  Deleting Notes")});
        QCOMPARE(view.progress, QList<int>({25, 50, 75, 100}));
        QCOMPARE(view.ended, 1);
    }

    // An empty table: after Yes, the second message is "No matching records"; value(1) gives an
    // empty request if it is missing, so the check fails instead of crashing.
    void deleteAllNotesFailures() {
        ExamDatabase db;
        ExamFixture exam = notesExam();
        exam.questions.clear();
        QVERIFY(openExam(db, exam));
        h->messages->answers = {MsgAnswer::Yes};
        ViewDouble empty;
        QVERIFY(!DeleteAllNotes(db, empty));
        QCOMPARE(h->messages->shown.value(1).text, QStringLiteral("No matching records"));
        QCOMPARE(h->messages->shown.value(1).icon, MsgIcon::Critical);
        QCOMPARE(empty.ended, 1);
        db.close();

        ExamFixture bare = notesExam();
        bare.questionColumns.clear();
        // A table without the Notes column: the update fails, the second message reports it, and
        // the action is still ended.
        QVERIFY(openExam(db, bare));
        h->messages->shown.clear();
        h->messages->answers = {MsgAnswer::Yes};
        ViewDouble failed;
        QVERIFY(!DeleteAllNotes(db, failed));
        QCOMPARE(h->messages->shown.size(), 2);
        QVERIFY(h->messages->shown.at(1).text.startsWith(QStringLiteral("Error deleting Notes.") +
                                                         kBlank));
        QCOMPARE(h->messages->shown.at(1).icon, MsgIcon::Information);
        QCOMPARE(failed.ended, 1);
        // The connection is usable afterwards: no transaction was left open.
        QVERIFY(db.execute(QStringLiteral("UPDATE tblQuestions SET TimesAsked = 9")));
    }

    // Percent is truncated (1 of 3 gives 33), capped at 100 when done exceeds total, and 0 of 0
    // counts as finished at 100.
    void progressPercent_data() {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("third") << 1 << 3 << 33;
        QTest::newRow("all") << 3 << 3 << 100;
        QTest::newRow("capped") << 5 << 3 << 100;
        QTest::newRow("no rows") << 0 << 0 << 100;
    }
    void progressPercent() {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, percent);
        QCOMPARE(NotesProgressPercent(done, total), percent);
    }
};

// Runs the tests with no GUI application; the message boxes, shell and environment are all harness
// doubles.
QTEST_GUILESS_MAIN(TstNotes)
#include "tst_notes.moc"
