/*
 * Tests the question window's two print commands, Print One Question (Ctrl+O) and Print All
 * (Ctrl+P), using a test harness that fakes message boxes, the shell launcher, the clock and the
 * files. Each test opens a study session on the networking sample through start(), scripts the
 * answer to the "print extras?" prompt, and triggers a print from the menu or its shortcut. It
 * then reads the written HTML report back through reportLines and checks the report's content, the
 * message boxes shown and the window state afterwards. init builds a fresh harness for every test,
 * and cleanup deletes the session windows before dropping that harness.
 */
#include "documents/Launcher.h"
#include "mainwindow/windows/fMain.h"
#include "runner/windows/FrmQMultSim.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Caption expected on the print prompt and on the write-error box.
const QString kTitle = QStringLiteral("Tesmora Test");
// Exact prompt shown before every print; Yes adds star marks on correct answers, notes and
// explanations to the report, and No leaves them out.
const QString kAsk = QStringLiteral("Do you want to print the question(s) with correct answers "
                                    "marked, notes and explanations?");

} // namespace

class TstQuestionPrint : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // Main window of the staged exam, set by start() and cleared in cleanup().
    fMain *main = nullptr;

    // A study session of the networking sample: QID 43 single answer (D right), QID 44 fill
    // in the blank, QID 5 single answer with a note.
    FrmQMultSim *start() {
        // Set before the exam opens; the report heading checked below begins with this short
        // title.
        basGlobals::AppTitleShort = QStringLiteral("Tesmora");
        main = OpenStagedExam(*h, QStringLiteral("networking.rec"));
        if (!main)
            return nullptr;
        // Turns the result window off, so CmdNext moves straight to the next question without a
        // modal dialog.
        PutSetting(QStringLiteral("Prompt"), QStringLiteral("FALSE"));
        // "FALSE" makes a study session; the QID list fixes positions 1 to 3 in that order.
        FrmQMultSim *w = StartQuestionWindow(main, QStringLiteral("FALSE"), {43, 44, 5});
        if (w) {
            // Menu shortcuts reach an active window only.
            w->activateWindow();
            // Returning nullptr here makes the caller's QVERIFY(w) fail instead of sending
            // shortcuts to an inactive window.
            if (!QTest::qWaitForWindowActive(w))
                return nullptr;
        }
        return w;
    }

    // Returns an empty list if the file cannot be opened, and a single marker line if the file
    // lacks a final CRLF, so either case fails the line count. Otherwise the last CRLF is dropped
    // before splitting, so "a\r\nb\r\n" gives ["a", "b"] with no empty trailing entry.
    QStringList reportLines(const QString &path) const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        if (!bytes.endsWith("\r\n"))
            return {QStringLiteral("<no line end>")};
        return QString::fromLatin1(bytes.chopped(2)).split(QStringLiteral("\r\n"));
    }

private slots:
    // A new harness for each test function, so fake answers and opened files never carry over
    // between tests.
    void init() { h = std::make_unique<TestHarness>(); }
    // Windows are deleted first because they still use the harness services that h.reset()
    // destroys.
    void cleanup() {
        DeleteSessionWindows();
        main = nullptr;
        h.reset();
    }

    // All questions, answered No: typed answers stay, stars, explanations and notes do not.
    // Then the current question, answered Yes: its stars and explanation appear.
    void printAllThenOne() {
        FrmQMultSim *w = start();
        QVERIFY(w);
        QVERIFY(w->MnuPrintOne->isEnabled() && w->MnuPrintAll->isEnabled());
        QCOMPARE(w->MnuPrintOne->text(), QStringLiteral("Print &One Question"));
        QCOMPARE(w->MnuPrintOne->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(w->MnuPrintAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        // The first Next leaves QID 43 unanswered; the typed answer for QID 44 has spaces around
        // it, and the report must show it trimmed.
        w->CmdNext->click();
        w->txtAnswer->setPlainText(QStringLiteral(" 192.168.10.96 "));
        w->CmdNext->click();
        QCOMPARE(w->position(), 3);

        // Scripted reply to the print prompt: No, so the report leaves out stars, explanations and
        // notes.
        h->messages->answers = {MsgAnswer::No};
        QString timerWhileAsked;
        // Reads the timer label while the prompt is up, to prove the clock shows zero during the
        // question.
        h->messages->onShow = [&](const platform::MessageRequest &) {
            timerWhileAsked = w->LblTimer->text();
        };
        w->MnuPrintAll->trigger();
        QCOMPARE(h->messages->shown.size(), 1);
        const platform::MessageRequest &ask = h->messages->shown.at(0);
        QCOMPARE(ask.text, kAsk);
        QCOMPARE(ask.icon, MsgIcon::Question);
        QCOMPARE(ask.buttons, MsgButtons::YesNo);
        QCOMPARE(ask.caption, kTitle);
        QCOMPARE(timerWhileAsked, QStringLiteral("00:00:00"));

        // The report name is built from the exam name and the harness clock's time.
        const QString name = QStringLiteral(
            "Networking Fundamentals Practice Exam - Question Report 1-15-2026  13.23.45.htm");
        QCOMPARE(h->shell->opened.size(), 1);
        QCOMPARE(QDir::cleanPath(h->shell->opened.at(0)),
                 h->path(QStringLiteral("Reports/") + name));
        QStringList lines = reportLines(h->shell->opened.at(0));
        // One CRLF-ended line per question, in session order.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(QStringLiteral(
            "<HTML><H2>Tesmora Questions and Answers</H2><B>1</B>.    Question ID #43<BR>  ")));
        // With No, the report contains no star marks and no explanations.
        QVERIFY(!lines.join(QString()).contains(QLatin1Char('*')));
        QVERIFY(!lines.join(QString()).contains(QStringLiteral("Explanation:")));
        QVERIFY(lines[1].startsWith(QStringLiteral("<B>2</B>.    Question ID #44<BR>  ")));
        // The typed fill-in answer is kept, trimmed, even without extras.
        QVERIFY(
            lines[1].endsWith(QStringLiteral("<I>Your answer:</I><BR><BR>192.168.10.96<BR><BR>")));
        QVERIFY(lines[2].startsWith(QStringLiteral("<B>3</B>.    Question ID #5<BR>  ")));
        // Everything is restored afterwards.
        QCOMPARE(w->LblTimer->text(), QStringLiteral("00:00:00"));
        QCOMPARE(w->lblQNum->text(), QStringLiteral("3 of 3"));
        QVERIFY(w->MnuPrintAll->isVisible());
        // Only the single prompt was shown; a successful print adds no other message.
        QCOMPARE(h->messages->shown.size(), 1);

        QVERIFY(!lines[2].contains(QStringLiteral("Notes:")));

        // The current question with extras: its note.
        h->clock->advance(1000);
        h->messages->answers = {MsgAnswer::Yes};
        h->messages->onShow = nullptr;
        w->MnuPrintOne->trigger();
        QCOMPARE(h->shell->opened.size(), 2);
        lines = reportLines(h->shell->opened.at(1));
        // Print One writes only the current question, still numbered by its session position 3.
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].startsWith(QStringLiteral(
            "<HTML><H2>Tesmora Questions and Answers</H2><B>3</B>.    Question ID #5<BR>  ")));
        // Exactly one star, marking the single correct answer.
        QCOMPARE(lines[0].count(QLatin1Char('*')), 1);
        QVERIFY(lines[0].endsWith(QStringLiteral("<I>Notes:</I><BR>Encapsulation top-down: data "
                                                 "- segment - packet - frame - bits.<BR><BR>")));

        // The first question with extras: its explanation after its web link.
        w->CmdBack->click();
        w->CmdBack->click();
        QCOMPARE(w->position(), 1);
        h->clock->advance(1000);
        h->messages->answers = {MsgAnswer::Yes};
        w->MnuPrintOne->trigger();
        QCOMPARE(h->shell->opened.size(), 3);
        lines = reportLines(h->shell->opened.at(2));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].startsWith(QStringLiteral(
            "<HTML><H2>Tesmora Questions and Answers</H2><B>1</B>.    Question ID #43<BR>  ")));
        QCOMPARE(lines[0].count(QLatin1Char('*')), 1);
        QVERIFY(lines[0].contains(QStringLiteral("*.  From the largest subnet to the smallest")));
        QVERIFY(lines[0].contains(QStringLiteral("<I>Explanation:</I><BR><a href=\"file://")));
        QVERIFY(lines[0].contains(QStringLiteral("\">Subnetting cheat sheet (installed with the "
                                                 "exam)</a><BR>A subnet must start")));
    }

    // The report cannot be opened: the message names the file and the launcher's error; the
    // file stays.
    void launchFailure() {
        FrmQMultSim *w = start();
        QVERIFY(w);
        // No extras; the print itself is what fails here.
        h->messages->answers = {MsgAnswer::No};
        // The fake shell returns code 31 for the next open, so launching the report fails.
        h->shell->openCodes = {31};
        // Ctrl+O reaches MnuPrintOne because start() made the window active.
        QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
        // Two messages: the print prompt, then the launch error.
        QCOMPARE(h->messages->shown.size(), 2);
        const platform::MessageRequest &box = h->messages->shown.at(1);
        QCOMPARE(box.icon, MsgIcon::None);
        QCOMPARE(box.buttons, MsgButtons::OK);
        const QStringList files = QDir(h->path(QStringLiteral("Reports"))).entryList(QDir::Files);
        // The report was still written before the launch failed.
        QCOMPARE(files.size(), 1);
        // Error text: the full report path, a blank line, the shell's text for the code, then the
        // code in parentheses.
        QCOMPARE(box.text, QStringLiteral("Error launching report: ") +
                               h->path(QStringLiteral("Reports/") + files.at(0)) +
                               QStringLiteral(".\r\n\r\n") + ShellErrorText(31) +
                               QStringLiteral(" (31)"));
        QVERIFY(w->MnuPrintAll->isVisible());
    }

    // The report cannot be written (a file stands where the folder belongs).
    void writeFailure() {
        FrmQMultSim *w = start();
        QVERIFY(w);
        // A plain file named Reports stands where the reports folder must be created, so writing
        // the report fails.
        h->writeFile(QStringLiteral("Reports"), "not a folder");
        h->messages->answers = {MsgAnswer::Yes};
        QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(h->messages->shown.size(), 2);
        const platform::MessageRequest &box = h->messages->shown.at(1);
        QVERIFY(box.text.startsWith(QStringLiteral("Error creating report.\r\n")));
        // The first line must be followed by some error detail.
        QVERIFY(box.text.size() > QStringLiteral("Error creating report.\r\n").size());
        QCOMPARE(box.icon, MsgIcon::Information);
        QCOMPARE(box.caption, kTitle);
        // Nothing is launched when writing fails, and the timer and menu are restored as after a
        // normal print.
        QVERIFY(h->shell->opened.isEmpty());
        QCOMPARE(w->LblTimer->text(), QStringLiteral("00:00:00"));
        QVERIFY(w->MnuPrintAll->isVisible());
    }
};

QTEST_MAIN(TstQuestionPrint)
#include "tst_questionprint.moc"
