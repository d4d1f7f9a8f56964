/*
 * Qt Test suite for the per-question notes window (frmNotes), the question window (FrmQMultSim)
 * that hosts it, and the main window's export/delete notes dialog (frmNotesAction). init builds a
 * fresh TestHarness for each test, which takes scripted message-box answers and records the
 * messages shown and the shell commands started; cleanup deletes the session windows before
 * dropping the harness. Each test opens a staged exam and starts a question window for a list of
 * question IDs. It then drives widgets with clicks and key presses. Results are checked against
 * the Notes column read straight from the exam file, the basGlobals parameter strings and the
 * recorded messages. Modal dialogs are answered by WhenModal polls that are set up before the
 * click that opens them.
 */
#include "mainwindow/windows/fMain.h"
#include "notes/windows/frmNotes.h"
#include "notes/windows/frmNotesAction.h"
#include "platform/Twips.h"
#include "results/windows/FrmResults.h"
#include "runner/windows/FrmQMultSim.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "startup/basGlobals.h"
#include "storage/ExamDatabase.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"
#include "storage/windows/WindowPlacementUi.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::twipsToPixels;

namespace {

// Expected application title: the prefix of notes window titles and the caption of message boxes.
// Tests that open an exam without OpenStagedExam set it into basGlobals::AppTitle themselves.
const QString kTitle = QStringLiteral("Tesmora Test");
const QString kNetworking = QStringLiteral("networking.rec");
// The note that networking.rec already holds for question 5, as the first test reads it back.
const QString kNetworkingNote =
    QStringLiteral("Encapsulation top-down: data - segment - packet - frame - bits.");

// Uses isHidden rather than isVisible, so a button counts as shown when its own hide flag is
// clear, even if the window holding it is not on screen.
bool shown(const QWidget *widget) {
    return !widget->isHidden();
}

// The question window marks cmdNotes bold when the current question has a note; a stored single
// blank counts as no note.
bool bold(const QWidget *widget) {
    return widget->font().bold();
}

} // namespace

class TstNotesWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // Borrowed pointer: in the export tests the window is owned by a local unique_ptr, so this
    // must not be deleted here.
    fMain *main = nullptr;
    // Path of the open exam file; storedNote reads from it, so it must be set before storedNote is
    // called.
    QString examPath;

    // examPath is set even when opening fails; the caller's QVERIFY stops the test in that case.
    bool openExam(const QString &exam) {
        main = OpenStagedExam(*h, exam);
        examPath = h->path(exam);
        return main != nullptr;
    }

    // qids give the question order, so position 1 is the first ID. With {5, 1}, question(1) is QID
    // 5. A sim of "TRUE" together with exam minutes runs a timed exam that ends in results.
    FrmQMultSim *start(const QString &sim, const QList<qint32> &qids) {
        return StartQuestionWindow(main, sim, qids);
    }

    // Reads the database, not the window, to prove what was actually written. An ID with no row
    // yields an empty string through value(0).
    QString storedNote(int qid) {
        return queryColumn(examPath,
                           QStringLiteral("SELECT Notes FROM tblQuestions WHERE QID = %1").arg(qid))
            .value(0);
    }

    // Closed notes windows may linger as hidden children, so only a visible one counts. The last
    // visible one wins, and null means none is open.
    static frmNotes *notesWindowOf(FrmQMultSim *w) {
        frmNotes *open = nullptr;
        for (frmNotes *window : w->findChildren<frmNotes *>()) {
            if (window->isVisible())
                open = window;
        }
        return open;
    }

    // Clicking cmdNotes opens the window, or raises the existing one for the same question.
    static frmNotes *openNotes(FrmQMultSim *w) {
        w->cmdNotes->click();
        return notesWindowOf(w);
    }

    // Edits through key events rather than setText, so the window sees a user change just as it
    // would from typing.
    static void replaceText(frmNotes *notes, const QString &text) {
        notes->txtNotes->selectAll();
        QTest::keyClick(notes->txtNotes, Qt::Key_Delete);
        QTest::keyClicks(notes->txtNotes, text);
    }

    // Presses the main window's Notes button; the dialog is handled by act.
    void throughNotesDialog(const std::function<void(frmNotesAction *)> &act) {
        // Captured by reference; this is valid because the poll is deleted before the function
        // returns.
        bool seen = false;
        const QPointer<QTimer> poll =
            WhenModal<frmNotesAction>(this, [&seen, act](frmNotesAction *dialog) {
                seen = true;
                act(dialog);
            });
        main->cmdExportNotes->click();
        // If the timer already deleted itself, the QPointer is null and the delete does nothing.
        delete poll.data();
        QVERIFY(seen);
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        // No result window after each question.
        PutSetting(QStringLiteral("Prompt"), QStringLiteral("FALSE"));
    }
    // Windows go first, while the harness they may use still exists; main is cleared so no later
    // test sees a stale pointer.
    void cleanup() {
        DeleteSessionWindows();
        main = nullptr;
        h.reset();
    }

    void notesWindowSavesAndRefreshes() {
        QVERIFY(openExam(kNetworking));
        // A reply left by an earlier session is dropped when the window loads.
        basGlobals::NotesReply = QStringLiteral("{Note=stale}{QID=5}");
        // Question 5 is shown first; it already has a note, hence the bold button below.
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {5, 1});
        QVERIFY(w);
        QVERIFY(basGlobals::NotesReply.isEmpty());
        QVERIFY(shown(w->cmdNotes) && w->cmdNotes->isEnabled());
        QVERIFY(bold(w->cmdNotes));

        frmNotes *notes = openNotes(w);
        QVERIFY(notes);
        QCOMPARE(notes->windowTitle(), kTitle + QStringLiteral(" Notes (Question ID #5)"));
        QCOMPARE(notes->txtNotes->toPlainText(), kNetworkingNote);
        // The open notes window publishes its question through DialogMessage in the same
        // {Key=value} form as NotesReply.
        QCOMPARE(GetParam(basGlobals::DialogMessage, QStringLiteral("QID")), QStringLiteral("5"));
        // Modeless, so the question window stays usable while notes are open.
        QVERIFY(!notes->isModal());
        QCOMPARE(notes->cmdOK->text(), QStringLiteral("&OK"));
        QCOMPARE(notes->cmdCancel->text(), QStringLiteral("&Cancel"));
        QCOMPARE(notes->cmdHelp->text(), QStringLiteral("&Help"));
        // A second click brings the same window forward.
        QCOMPARE(openNotes(w), notes);

        // Braces, quotes and semicolons would break the {Key=value} reply format or naive SQL
        // quoting; the note must still be stored unchanged.
        const QString typed = QStringLiteral("Mask {/24}: 'O'Brien' \"said\"; DROP TABLE x;");
        replaceText(notes, typed);
        QTest::keyClick(notes->txtNotes, Qt::Key_Return);
        QTest::keyClicks(notes->txtNotes, QStringLiteral("second line"));
        const QPointer<frmNotes> window(notes);
        notes->cmdOK->click();
        // The window deletes itself later rather than at once, so the guarded pointer is polled
        // until it goes null.
        QTRY_VERIFY(!window);
        QVERIFY(h->messages->shown.isEmpty());
        // The newline typed with Return is stored as CRLF, yet shown again as a plain newline when
        // reopened below.
        const QString stored = typed + QStringLiteral("\r\nsecond line");
        QCOMPARE(storedNote(5), stored);

        // The question window takes the note over through its timer.
        QVERIFY(w->TmrRefreshNotes->isActive());
        // The question window polls NotesReply every 50 ms and stops the timer once it has taken
        // the note over.
        QCOMPARE(w->TmrRefreshNotes->interval(), 50);
        QTRY_COMPARE(w->question(1).Notes, stored);
        QVERIFY(basGlobals::NotesReply.isEmpty());
        QVERIFY(!w->TmrRefreshNotes->isActive());
        QVERIFY(bold(w->cmdNotes));

        // Reopened, the note reads as typed; emptied, it is stored as one blank.
        notes = openNotes(w);
        QCOMPARE(notes->txtNotes->toPlainText(), typed + QStringLiteral("\nsecond line"));
        // A note of only spaces is stored as one blank, " ", which then counts as no note, so the
        // button loses bold.
        replaceText(notes, QStringLiteral("   "));
        notes->cmdOK->click();
        QCOMPARE(storedNote(5), QStringLiteral(" "));
        QTRY_COMPARE(w->question(1).Notes, QStringLiteral(" "));
        QVERIFY(!bold(w->cmdNotes));
        QVERIFY(h->messages->shown.isEmpty());
    }

    void closingWithAndWithoutChanges() {
        QVERIFY(openExam(kNetworking));
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {10});
        QVERIFY(w);
        const QString before = storedNote(10);

        // OK without a change writes nothing and starts no refresh.
        frmNotes *notes = openNotes(w);
        notes->cmdOK->click();
        // No change means no reply for the question window to collect, so the refresh timer stays
        // off.
        QVERIFY(!w->TmrRefreshNotes->isActive());
        QCOMPARE(storedNote(10), before);

        // Cancel and Esc drop a change without asking.
        notes = openNotes(w);
        replaceText(notes, QStringLiteral("dropped"));
        notes->cmdCancel->click();
        notes = openNotes(w);
        replaceText(notes, QStringLiteral("dropped"));
        QTest::keyClick(notes, Qt::Key_Escape);
        QVERIFY(!notesWindowOf(w));
        QVERIFY(h->messages->shown.isEmpty());
        QCOMPARE(storedNote(10), before);

        // The close box asks; No drops the change, Yes stores it.
        const QString question =
            QStringLiteral("Do you want to save your Notes changes for question #10?");
        notes = openNotes(w);
        replaceText(notes, QStringLiteral("kept?"));
        // Answers are used in order, one for each message box shown.
        h->messages->answers = {MsgAnswer::No};
        // close() goes through the close event, which asks about unsaved changes; Cancel and Esc
        // do not ask.
        notes->close();
        QCOMPARE(h->messages->texts(), QStringList{question});
        QCOMPARE(h->messages->shown.at(0).icon, MsgIcon::Question);
        QCOMPARE(h->messages->shown.at(0).buttons, MsgButtons::YesNo);
        QCOMPARE(h->messages->shown.at(0).caption, kTitle);
        QCOMPARE(storedNote(10), before);
        notes = openNotes(w);
        replaceText(notes, QStringLiteral("kept"));
        h->messages->answers = {MsgAnswer::Yes};
        notes->close();
        QCOMPARE(storedNote(10), QStringLiteral("kept"));
        QTRY_COMPARE(w->question(1).Notes, QStringLiteral("kept"));

        // Help.
        notes = openNotes(w);
        // Cleared so that texts() holds only the help message.
        h->messages->shown.clear();
        notes->cmdHelp->click();
        QCOMPARE(h->messages->texts(),
                 QStringList{QStringLiteral(
                     "You can use the Notes feature to store your own comments about this "
                     "question.\r\n\r\nYou can view your comments in later sessions, or use the "
                     "'Notes' menu item\r\non the main window to export all comments for this "
                     "subject to Notepad.")});
        QCOMPARE(h->messages->shown.at(0).icon, MsgIcon::Information);

        // The box takes 60000 characters and no more.
        notes->txtNotes->clear();
        notes->txtNotes->insertPlainText(QString(60000, u'a'));
        QCOMPARE(notes->txtNotes->toPlainText().size(), 60000);
        // Both a key press and a programmatic insert are refused at 60000 characters, so the limit
        // holds for any insertion.
        QTest::keyClick(notes->txtNotes, Qt::Key_B);
        notes->txtNotes->insertPlainText(QStringLiteral("pasted"));
        QCOMPARE(notes->txtNotes->toPlainText(), QString(60000, u'a'));
        notes->cmdOK->click();
        QCOMPARE(storedNote(10).size(), 60000);
    }

    void movingOnClosesTheNotesWindow() {
        QVERIFY(openExam(kNetworking));
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {5, 1});
        QVERIFY(w);

        // Unchanged: closed without a question.
        QVERIFY(openNotes(w));
        // Moving to another question closes an unchanged notes window without a prompt.
        w->CmdNext->click();
        QCOMPARE(w->position(), 2);
        QVERIFY(!notesWindowOf(w));
        QVERIFY(h->messages->shown.isEmpty());

        // Changed: the question, then the note goes to the question it was taken for.
        w->CmdBack->click();
        QCOMPARE(w->position(), 1);
        frmNotes *notes = openNotes(w);
        replaceText(notes, QStringLiteral("for five"));
        h->messages->answers = {MsgAnswer::Yes};
        // The prompt names QID 5, the question the window was opened for, not the one being moved
        // to.
        w->CmdNext->click();
        QCOMPARE(
            h->messages->texts(),
            QStringList{QStringLiteral("Do you want to save your Notes changes for question #5?")});
        QVERIFY(!notesWindowOf(w));
        QCOMPARE(w->position(), 2);
        QCOMPARE(storedNote(5), QStringLiteral("for five"));
        QTRY_COMPARE(w->question(1).Notes, QStringLiteral("for five"));
        // Position 2 is QID 1, whose note is the single blank, so cmdNotes is not bold there.
        QCOMPARE(w->question(2).Notes, QStringLiteral(" "));
        // The question on screen has no note: its button stays normal.
        QVERIFY(!bold(w->cmdNotes));

        // Closing the question window closes the notes window too.
        notes = openNotes(w);
        QCOMPARE(notes->windowTitle(), kTitle + QStringLiteral(" Notes (Question ID #1)"));
        const QPointer<frmNotes> window(notes);
        CloseAuxWindows();
        QTRY_VERIFY(!window);
    }

    void placementIsRestoredAndSaved() {
        QVERIFY(openExam(kNetworking));
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {5});
        QVERIFY(w);
        // Placement is kept in twips as {Key=value} entries and read when the notes window opens,
        // so it is appended before openNotes.
        basGlobals::SettingsText += QStringLiteral(
            "{LeftfrmNotes=600}{TopfrmNotes=450}{WidthfrmNotes=6000}{HeightfrmNotes=5400}");
        frmNotes *notes = openNotes(w);
        const QRect screen = notes->screen()->geometry();
        QCOMPARE(notes->pos(), screen.topLeft() + QPoint(twipsToPixels(600), twipsToPixels(450)));
        QCOMPARE(notes->size(), QSize(twipsToPixels(6000), twipsToPixels(5400)));
        // Resizing: the text box follows the window, the buttons keep to its bottom.
        QCOMPARE(notes->txtNotes->height(), twipsToPixels(5400 + 400 - 1200));
        QCOMPARE(notes->txtNotes->width(), twipsToPixels(6000 + 120 - 400));
        QCOMPARE(notes->cmdOK->y(), twipsToPixels(5400 + 400 - 800));
        QCOMPARE(notes->cmdHelp->y(), notes->cmdOK->y());
        // Below the limits nothing moves.
        const QRect text = notes->txtNotes->geometry();
        // 1500 × 1500 twips is below the resize limits, so the text box geometry must not change.
        notes->resize(twipsToPixels(1500), twipsToPixels(1500));
        QCOMPARE(notes->txtNotes->geometry(), text);

        notes->resize(twipsToPixels(4995), twipsToPixels(4500));
        notes->move(screen.topLeft() + QPoint(twipsToPixels(300), twipsToPixels(150)));
        // Placement is saved on any close, Cancel included. The values read back equal the twips
        // set here, so the pixel geometry is turned back into twips.
        notes->cmdCancel->click();
        QCOMPARE(GetParamLong(basGlobals::SettingsText, QStringLiteral("LeftfrmNotes")), 300);
        QCOMPARE(GetParamLong(basGlobals::SettingsText, QStringLiteral("TopfrmNotes")), 150);
        QCOMPARE(GetParamLong(basGlobals::SettingsText, QStringLiteral("WidthfrmNotes")), 4995);
        QCOMPARE(GetParamLong(basGlobals::SettingsText, QStringLiteral("HeightfrmNotes")), 4500);
    }

    void examWithoutNotesColumn() {
        // A file whose Notes column cannot be added (another program holds it for writing
        // while it opens): notes are not offered for it.
        const QString path = h->copyStaged(QStringLiteral("linux.rec"));
        h->copyStaged(QStringLiteral("error.png"));
        basGlobals::AppTitle = kTitle;
        basGlobals::BlankLine = QStringLiteral("\r\n\r\n");
        // A second connection takes a write lock with BEGIN IMMEDIATE, so the main window cannot
        // add the Notes column while it opens the file.
        ExamDatabase other;
        QVERIFY(other.open(path, ExamOpenMode::Shared));
        QVERIFY(other.execute(QStringLiteral("BEGIN IMMEDIATE")));
        basGlobals::ExamInfo.ExamInfoDbPath = path;
        fMain::ReadExamInfo();
        main = new fMain;
        main->DisableLoadTimer();
        QVERIFY(main->OpenDB(QStringLiteral("SINGLE")));
        // The lock is released only after OpenDB; notes stay unavailable for this session anyway.
        QVERIFY(other.execute(QStringLiteral("ROLLBACK")));
        other.close();
        QVERIFY(!main->exam()->notesAvailable());
        QVERIFY(!main->cmdExportNotes->isEnabled());
        QVERIFY(!main->mnuExportNotes->isEnabled());
        main->show();

        examPath = path;
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {1, 2});
        QVERIFY(w);
        QVERIFY(!shown(w->cmdNotes));
        w->CmdExit->click(); // ends the study session
        QTRY_VERIFY(!VisibleQuestionWindow());

        // Nor in an exam's review.
        basGlobals::ExamInfo.ExamInfoExamMinutes = 30;
        w = start(QStringLiteral("TRUE"), {1, 2});
        QVERIFY(w);
        QVERIFY(!shown(w->cmdNotes));
        // Yes answers the message box shown on exit. The poll then closes the results window
        // through Command1, which leads into review mode.
        h->messages->answers = {MsgAnswer::Yes};
        const QPointer<QTimer> poll =
            WhenModal<FrmResults>(this, [](FrmResults *results) { results->Command1->click(); });
        w->CmdExit->click();
        delete poll.data();
        QVERIFY(w->windowTitle().endsWith(QStringLiteral(" (Review Mode)")));
        QVERIFY(!shown(w->cmdNotes));
    }

    void examGainsNotesColumn() {
        // Without a lock, linux.rec gains the Notes column on open, and each question starts with
        // the single blank as its note.
        QVERIFY(openExam(QStringLiteral("linux.rec")));
        QVERIFY(main->exam()->notesAvailable());
        QVERIFY(main->cmdExportNotes->isEnabled() && main->mnuExportNotes->isEnabled());
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {2});
        QVERIFY(w);
        QVERIFY(shown(w->cmdNotes) && !bold(w->cmdNotes));
        frmNotes *notes = openNotes(w);
        QCOMPARE(notes->txtNotes->toPlainText(), QStringLiteral(" "));
        replaceText(notes, QStringLiteral("first note"));
        notes->cmdOK->click();
        QCOMPARE(storedNote(2), QStringLiteral("first note"));
        QTRY_VERIFY(bold(w->cmdNotes));
    }

    void exportFromTheMainWindow() {
        const QString path = h->copyStaged(QStringLiteral("cloud.rec"));
        basGlobals::AppTitle = kTitle;
        std::unique_ptr<fMain> window = OpenMainWindow(path);
        QVERIFY(window);
        main = window.get();
        main->show();
        QVERIFY(main->cmdExportNotes->isEnabled());
        // The directory name has a space, to check that the launch command quotes the editor path
        // (splitCommand must give it back whole).
        const QString editor = h->writeFile(QStringLiteral("my tools/ed"), "#!/bin/sh\n");

        throughNotesDialog([editor](frmNotesAction *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Notes"));
            QVERIFY(dialog->Opt[0]->isChecked());
            QCOMPARE(dialog->Opt[0]->text(), QStringLiteral("&Export all Notes to:"));
            QCOMPARE(dialog->Opt[1]->text(), QStringLiteral("&Delete all Notes"));
            QCOMPARE(dialog->Label1->text(), QStringLiteral("Full path to text editor"));
            QCOMPARE(dialog->txtEditor->text(), QStringLiteral("Notepad.exe"));
            // Cancel is the default button, so Return in the dialog cancels, as the delete test
            // relies on.
            QVERIFY(dialog->cmdCancel->isDefault());
            dialog->txtEditor->setText(editor);
            dialog->cmdOK->click();
        });
        QVERIFY(h->messages->shown.isEmpty());
        QCOMPARE(GetSetting(QStringLiteral("Editor")), editor);
        // The temporary file is named after the harness clock's tick count, as the 100500 case
        // below shows.
        const QString file = h->path(QStringLiteral("temp/100000.TMP"));
        QCOMPARE(h->shell->started.size(), 1);
        QCOMPARE(QProcess::splitCommand(h->shell->started.at(0)), QStringList({editor, file}));
        const QByteArray text = h->readFile(QStringLiteral("temp/100000.TMP"));
        QVERIFY(text.startsWith("Notes for Cloud Computing Basics Practice Exam\r\n\r\n"));
        // Only questions with a note are listed: 24 has one, 1 does not.
        QVERIFY(text.contains("\r\n24. "));
        QVERIFY(text.contains("Notes: Spot = cheap but interruptible.\r\n\r\n"));
        QVERIFY(!text.contains("\r\n1. "));
        // After export, the status text is cleared and the mode picture replaces the progress
        // gauge.
        QCOMPARE(main->lblStatus->text(), QString());
        QVERIFY(shown(main->picMode) && !shown(main->pbGauge));
        QVERIFY(basGlobals::DialogMessage.isEmpty());

        // The menu item exports at once with the editor chosen.
        h->clock->ticks = 100500;
        // The menu item skips the dialog and uses the stored editor.
        main->mnuExportNotes->trigger();
        QCOMPARE(h->shell->started.size(), 2);
        QCOMPARE(QProcess::splitCommand(h->shell->started.at(1)).value(0), editor);
        QVERIFY(QFile::exists(h->path(QStringLiteral("temp/100500.TMP"))));
    }

    void deleteAndCancelFromTheMainWindow() {
        const QString path = h->copyStaged(QStringLiteral("cloud.rec"));
        basGlobals::AppTitle = kTitle;
        basGlobals::BlankLine = QStringLiteral("\r\n\r\n");
        std::unique_ptr<fMain> window = OpenMainWindow(path);
        QVERIFY(window);
        main = window.get();
        main->show();
        examPath = path;
        // Question 6 must hold a real note, longer than the single blank, so that any deletion
        // would show.
        const QString notesBefore = storedNote(6);
        QVERIFY(notesBefore.size() > 1);

        // Cancel, Esc and Enter do nothing and store no editor.
        for (int how = 0; how < 3; ++how) {
            throughNotesDialog([how](frmNotesAction *dialog) {
                dialog->txtEditor->setText(QStringLiteral("/not/kept"));
                dialog->Opt[1]->setChecked(true);
                if (how == 0) {
                    dialog->cmdCancel->click();
                } else {
                    dialog->txtEditor->setFocus();
                    QTest::keyClick(dialog->txtEditor, how == 1 ? Qt::Key_Escape : Qt::Key_Return);
                }
            });
        }
        QVERIFY(h->messages->shown.isEmpty());
        QCOMPARE(GetSetting(QStringLiteral("Editor")), QString());
        QCOMPARE(storedNote(6), notesBefore);

        // The close box stores the editor (after asking about a missing one), nothing else.
        h->messages->answers = {MsgAnswer::Yes};
        throughNotesDialog([](frmNotesAction *dialog) {
            dialog->txtEditor->setText(QStringLiteral("C:\\Tools\\ed.exe"));
            dialog->Opt[1]->setChecked(true);
            dialog->close();
        });
        QCOMPARE(h->messages->shown.size(), 1);
        QVERIFY(h->messages->shown.at(0).text.startsWith(
            QStringLiteral("Could not locate an editor at C:\\Tools\\ed.exe.")));
        // Closing through the close box stores the editor but ignores the chosen Delete option.
        QCOMPARE(GetSetting(QStringLiteral("Editor")), QStringLiteral("C:|Tools|ed.exe"));
        QCOMPARE(storedNote(6), notesBefore);
        QVERIFY(h->shell->started.isEmpty());

        // A missing editor not kept keeps the dialog open.
        h->messages->shown.clear();
        // No refuses the missing editor, so OK leaves the dialog open; the lambda then cancels it
        // itself.
        h->messages->answers = {MsgAnswer::No};
        throughNotesDialog([](frmNotesAction *dialog) {
            dialog->txtEditor->setText(QStringLiteral("/nowhere/ed"));
            dialog->cmdOK->click();
            QVERIFY(dialog->isVisible());
            dialog->txtEditor->setText(QStringLiteral("Notepad.exe"));
            dialog->cmdCancel->click();
        });
        QCOMPARE(h->messages->shown.size(), 1);

        // Delete all: the dialog, then the question.
        h->messages->shown.clear();
        h->messages->answers = {MsgAnswer::Yes};
        // Delete asks first; Yes resets every note to the single blank, and the gauge ends at 100.
        throughNotesDialog([](frmNotesAction *dialog) {
            dialog->txtEditor->setText(QStringLiteral("Notepad.exe"));
            dialog->Opt[1]->setChecked(true);
            dialog->cmdOK->click();
        });
        QCOMPARE(h->messages->texts(),
                 QStringList{QStringLiteral("Are you sure you want to delete all Notes?")});
        QCOMPARE(queryColumn(path, QStringLiteral("SELECT DISTINCT Notes FROM tblQuestions")),
                 QStringList{QStringLiteral(" ")});
        QCOMPARE(main->pbGauge->value(), 100);
        QCOMPARE(main->lblStatus->text(), QString());
        QVERIFY(shown(main->picMode));
        QVERIFY(basGlobals::DialogMessage.isEmpty());
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(TstNotesWindow)
#include "tst_noteswindow.moc"
