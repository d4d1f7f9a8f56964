/*
 * Drives the results window end to end against a staged copy of the networking exam, through the
 * main window, a simulated question session and the window built straight from a hand-over string.
 * Each test starts from a fresh TestHarness and calls openExam first, because the results window
 * reads the exam that fMain has opened. The harness stands in for message boxes, the shell and the
 * report folder, and its records are what the tests compare. Expected group rows are recounted
 * with plain SQL in expectedRows, so that nothing rests on the window's own tally.
 */
#include "mainwindow/windows/fMain.h"
#include "platform/Twips.h"
#include "platform/windows/Contrast.h"
#include "results/windows/FrmResults.h"
#include "runner/windows/FrmQMultSim.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <bit>
#include <cmath>

using platform::MsgAnswer;
using platform::MsgIcon;
using platform::twipsToPixels;

namespace {

// Set as the application title in openExam; message-box captions and the report heading are
// expected to carry it.
const QString kTitle = QStringLiteral("Tesmora Test");
const QString kExam = QStringLiteral("networking.rec");
// The clock double's moment: 2026-01-15 13:23:45.
const QString kStamp = QStringLiteral(" - Question Report 1-15-2026  13.23.45.htm");

} // namespace

class TstResultsWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    std::unique_ptr<fMain> main;

    // Returns false only when OpenDB fails. The exam path must be in ExamInfo before ReadExamInfo
    // runs, and the title and blank line must be set before any window builds messages from them.
    bool openExam() {
        h->copyStaged(kExam);
        h->copyStaged(QStringLiteral("error.png"));
        main = std::make_unique<fMain>();
        main->DisableLoadTimer();
        // Prepared as for a single session, so that no exam is opened on the way.
        basGlobals::CommandLineSubcategory = QStringLiteral("1");
        main->InitForm();
        // Cleared straight after InitForm, so later code never sees a command-line subcategory.
        basGlobals::CommandLineSubcategory.clear();
        basGlobals::ExamInfo.ExamInfoDbPath = h->path(kExam);
        fMain::ReadExamInfo();
        basGlobals::AppTitle = kTitle;
        // Message texts join their parts with this, as the launch error in reportFailures shows
        // (".\r\n\r\nThere is no application...").
        basGlobals::BlankLine = QStringLiteral("\r\n\r\n");
        if (!main->OpenDB(QStringLiteral("SINGLE")))
            return false;
        main->show();
        return true;
    }

    // A results window over the open exam for a hand-over, shown without modality.
    std::unique_ptr<FrmResults> results(const QString &handOver) {
        // FrmResults takes its figures from this global as it is built, so it must be set before
        // construction.
        basGlobals::WindowMessage = handOver;
        auto window = std::make_unique<FrmResults>(nullptr, main->exam());
        window->show();
        return window;
    }

    // Holds only while the exam name has no characters that the report file name replaces;
    // reportTalliesOnceAndEscapes builds its path by hand for that reason.
    QString reportPath() const {
        return h->path(QStringLiteral("Reports/") + basGlobals::ExamInfo.ExamInfoName + kStamp);
    }

    // "<TR><TD>name</TD>..." rows for the groups of the exam, counted with plain SQL from the
    // QIDs answered right and wrong.
    QString expectedRows(const QList<int> &right, const QList<int> &wrong) {
        // Ids and names come from two separate queries and are paired by position.
        const QStringList ids =
            queryColumn(h->path(kExam), QStringLiteral("SELECT GroupID FROM tblGroups"));
        const QStringList names =
            queryColumn(h->path(kExam), QStringLiteral("SELECT Name FROM tblGroups"));
        QString rows;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const QStringList members = queryColumn(
                h->path(kExam),
                QStringLiteral("SELECT QID FROM tblMM_QuestionID2GroupID WHERE GroupID = ") +
                    ids.at(i));
            // A question in several groups counts in each of them, and a QID in neither list
            // counts in neither column.
            int r = 0;
            int w = 0;
            for (const QString &qid : members) {
                r += right.contains(qid.toInt());
                w += wrong.contains(qid.toInt());
            }
            QString name = names.at(i);
            // Only these two four-character prefixes are removed, so "C - Routing" is listed as
            // "Routing".
            if (name.startsWith(QStringLiteral("C - ")) || name.startsWith(QStringLiteral("E - ")))
                name = name.mid(4);
            // Rounded to nearest, for example 2 right and 1 wrong gives 66.67, shown as "67%"; a
            // group with nothing answered shows "---" instead of dividing by zero.
            const QString share =
                r + w == 0
                    ? QStringLiteral("---")
                    : QString::number(std::nearbyint(100.0 * r / (r + w))) + QStringLiteral("%");
            rows += QStringLiteral("<TR><TD>%1</TD><TD ALIGN=CENTER>%2</TD><TD ALIGN=CENTER>%3</TD>"
                                   "<TD ALIGN=CENTER>%4</TD></TR>")
                        .arg(name.toHtmlEscaped())
                        .arg(r)
                        .arg(w)
                        .arg(share);
        }
        return rows;
    }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    // Windows go before the harness, so nothing they still own outlives the staged files.
    void cleanup() {
        // The main window goes with the session windows.
        main.release();
        DeleteSessionWindows();
        h.reset();
    }

    // A simulated exam started from the main window, finished, reported.
    void examFromTheMainWindowToTheReport() {
        QVERIFY(openExam());
        const QString sums =
            QStringLiteral("SELECT SUM(TimesAsked) || '/' || SUM(TimesRight) FROM tblQuestions");
        // Totals are taken before the session, so that the check after exit measures only what
        // this session added.
        const QStringList before = queryColumn(h->path(kExam), sums).value(0).split(u'/');
        // Picks the exam type by its second option button; the report heading later confirms the
        // simulated kind.
        main->OptType[1]->click();
        main->CmdStart->click();
        FrmQMultSim *w = VisibleQuestionWindow();
        QVERIFY(w);
        // Called directly so the questions are loaded at once and questionCount is ready.
        w->LoadTimerAction();
        const int count = w->questionCount();
        QCOMPARE(count, 29);
        // Of questions 1 to 4, the choice questions answered right and wrong in turn, the
        // others left blank; 5 shown when the exam ends; the rest never reached.
        QList<int> right;
        QList<int> wrong;
        for (int p = 1; p <= 4; ++p) {
            const SessionQuestion &q = w->question(p);
            const bool choice = q.QTypeID == 1 || q.QTypeID == 2;
            // Right and wrong alternate across choice questions, starting with right while both
            // lists are empty; any other question type is never answered right and lands in wrong.
            const bool answerRight = choice && (right.size() <= wrong.size());
            for (int i = 0; i < 5 && choice; ++i) {
                const bool isRight = q.CorrectCode & (1 << i);
                // Lowest option not in the correct set; for CorrectCode 0b00101, ~5 as 16 bits is
                // 0xFFFA, so option 1 is the one clicked for a wrong answer. If all five options
                // are correct, the result is 5 and nothing is clicked.
                const int firstWrong = std::countr_zero(quint16(~q.CorrectCode));
                if (answerRight ? !isRight : i != firstWrong)
                    continue;
                // Type 1 takes check boxes, so a right answer clicks every correct option; type 2
                // takes option buttons.
                if (q.QTypeID == 1)
                    w->ChkAnsw[std::size_t(i)]->click();
                else
                    w->OpAnsw[std::size_t(i)]->click();
            }
            (answerRight ? right : wrong) << q.QID;
            w->CmdNext->click();
        }
        QVERIFY(!right.isEmpty());
        // Questions never reached are scored as wrong, both in the score and in the group rows.
        for (int p = 5; p <= count; ++p)
            wrong << w->question(p).QID;
        // Integer division in tenths of a percent: 2 right of 29 gives 2000 / 29 = 68.
        const QString score = QString::number(right.size() * 1000 / count);

        QString html;
        QStringList shown;
        bool modal = false;
        // The results window runs modally inside the exit click, so this timer, polling every 10
        // ms, is the only way to read it and press its buttons before that click returns.
        auto *poll = new QTimer(this);
        poll->setInterval(10);
        connect(poll, &QTimer::timeout, this, [&, poll] {
            auto *results = qobject_cast<FrmResults *>(QApplication::activeModalWidget());
            if (!results)
                return;
            poll->stop();
            modal = results->isModal();
            shown = {results->windowTitle(), results->Label2->text(), results->LblYourScore->text(),
                     results->LblYouNeeded->text(), results->LblStatus->text()};
            // The report is read inside the handler, while the window and the exam name it used
            // still exist.
            results->CmdPrint->click();
            html = QString::fromUtf8(h->readFile(QStringLiteral("Reports/") +
                                                 basGlobals::ExamInfo.ExamInfoName + kStamp));
            // Closing the modal window lets the exit click return; without it the test would hang.
            results->Command1->click();
        });
        poll->start();
        // Answers the exit confirmation so that the session ends and results are shown.
        h->messages->answers = {MsgAnswer::Yes};
        w->CmdExit->click();
        delete poll;
        QVERIFY(modal);
        QCOMPARE(shown, (QStringList{"Exam Results", "Networking Fundamentals Practice Exam", score,
                                     "700", "FAIL"}));

        // The shell is asked to open exactly the one report file.
        QCOMPARE(h->shell->opened, QStringList{reportPath()});
        QVERIFY(
            html.startsWith(QStringLiteral("<HTML><H2>Tesmora Test Simulated Exam Results</H2>")));
        QVERIFY(html.contains(QStringLiteral("<TR><TD ALIGN=CENTER>%1</TD><TD ALIGN=CENTER>29</TD>"
                                             "<TD ALIGN=CENTER>%2</TD><TD ALIGN=CENTER>700</TD>")
                                  .arg(right.size())
                                  .arg(score)));
        QVERIFY2(html.contains(expectedRows(right, wrong) + QStringLiteral("</TABLE><BR><BR>"
                                                                           "<B>STATUS:</B> FAIL")),
                 qPrintable(html));
        QVERIFY(html.endsWith(QStringLiteral("<BR>\r\n")));
        // The only line break in the whole report is the final one.
        QCOMPARE(html.count(QStringLiteral("\r\n")), 1);

        // Exit writes the counters: five asked (the fifth shown blank), the right ones right.
        h->messages->answers = {MsgAnswer::Yes};
        // A second exit with another confirmation closes the question window; QTRY_VERIFY waits
        // for it to go before the counters are read.
        w->CmdExit->click();
        QTRY_VERIFY(!VisibleQuestionWindow());
        const QStringList after = queryColumn(h->path(kExam), sums).value(0).split(u'/');
        // Four answered plus the fifth, shown but left blank, makes five asked.
        QCOMPARE(after.value(0).toInt() - before.value(0).toInt(), 5);
        QCOMPARE(after.value(1).toInt() - before.value(1).toInt(), right.size());
    }

    // The hand-over strings are brace-delimited key/value pairs. The bars are expected at a tenth
    // of the score needed and a tenth of the score obtained, in that order.
    void figuresAndVerdict_data() {
        QTest::addColumn<QString>("handOver");
        QTest::addColumn<QStringList>("texts"); // your score, needed, verdict
        QTest::addColumn<QList<int>>("bars");
        QTest::addColumn<QColor>("colour");
        // A score equal to the one needed passes.
        QTest::newRow("equal passes")
            << "{TYPE=4}{NUMQ=10}{NUMCORRECT=7}{PERCENTSCORE=700}"
            << QStringList{"700", "700", "PASS"} << QList<int>{70, 70} << QColor(0, 0x80, 0);
        QTest::newRow("full marks")
            << "{TYPE=4}{NUMQ=3}{NUMCORRECT=3}{PERCENTSCORE=1000}"
            << QStringList{"1000", "700", "PASS"} << QList<int>{70, 100} << QColor(0, 0x80, 0);
        // REQUIREDSCORE replaces the default 700 for this type, so 40 against 50 fails and the
        // bars read 5 and 4.
        QTest::newRow("adaptive below its own required score")
            << "{REQUIREDSCORE=50}{TYPE=16}{NUMQ=4}{NUMCORRECT=2}{PERCENTSCORE=40}"
            << QStringList{"40", "50", "FAIL"} << QList<int>{5, 4} << QColor(0xFF, 0, 0);
    }
    void figuresAndVerdict() {
        QFETCH(QString, handOver);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, bars);
        QFETCH(QColor, colour);
        QVERIFY(openExam());
        auto w = results(handOver);
        QCOMPARE(
            (QStringList{w->LblYourScore->text(), w->LblYouNeeded->text(), w->LblStatus->text()}),
            texts);
        QCOMPARE((QList<int>{w->GResult[0]->value(), w->GResult[1]->value()}), bars);
        // Green or red, as dark as the grey needs to read it.
        const QColor shown = w->LblStatus->palette().color(QPalette::WindowText);
        // Only the hue is pinned, since the shade may be darkened until the contrast check below
        // is met.
        QCOMPARE(shown.hue(), colour.hue());
        QVERIFY(platform::contrastRatio(shown, w->palette().color(QPalette::Window)) >=
                platform::kTextContrast);
        // Label captions are found by object name, array index included.
        for (const auto &[name, text] :
             QList<QPair<QString, QString>>{{"Label1(0)", "Required Score"},
                                            {"Label1(1)", "Your Results"},
                                            {"Label1(2)", "Exam:"},
                                            {"Label1(3)", "STATUS:"},
                                            {"Label1(4)", "You Scored:"},
                                            {"Label1(5)", "You Needed:"}})
            QCOMPARE(w->findChild<QLabel *>(name)->text(), text);
        QCOMPARE(w->Command1->text(), QStringLiteral("OK"));
        QCOMPARE(w->CmdPrint->text(), QStringLiteral("&Report"));
        QCOMPARE(w->cmdDetail->text(), QStringLiteral("&Detail"));
        QVERIFY(w->cmdDetail->isVisible() && w->cmdDetail->isEnabled());
        QCOMPARE(w->lblStat->text(), QString());
        // The size comes from a fixed twip measure and does not depend on the hand-over.
        QCOMPARE(w->size(), QSize(twipsToPixels(7800), twipsToPixels(3975)));
    }

    void placement() {
        QVERIFY(openExam());
        const QRect screen = QApplication::primaryScreen()->geometry();
        {
            auto w = results(QStringLiteral("{TYPE=4}"));
            const QSize size(twipsToPixels(7800), twipsToPixels(3975));
            // Centred across the width, but vertically over 85 percent of the screen height,
            // truncated to whole pixels.
            const QPoint centred(int(screen.width() / 2.0 - size.width() / 2.0),
                                 int(screen.height() * 0.85 / 2 - size.height() / 2.0));
            QCOMPARE(w->pos() - screen.topLeft(), centred);
            // Moving and then closing with OK is what stores the position.
            w->move(screen.topLeft() + QPoint(40, 60));
            w->Command1->click();
        }
        // A 40-pixel offset is stored as 600 in the settings text.
        QCOMPARE(GetParamLong(basGlobals::SettingsText, QStringLiteral("LeftfrmResults")), 600);
        // A stored width is planted to show that it is ignored on reopening.
        SetParam(basGlobals::SettingsText, QStringLiteral("WidthfrmResults"),
                 QStringLiteral("3000"));
        auto w = results(QStringLiteral("{TYPE=4}"));
        QCOMPARE(w->pos() - screen.topLeft(), QPoint(40, 60));
        QCOMPARE(w->size(), QSize(twipsToPixels(7800), twipsToPixels(3975))); // position only
    }

    void reportTalliesOnceAndEscapes() {
        QVERIFY(openExam());
        LogRecorder log;
        // Carries an ampersand, angle brackets and a colon, to test both the file name and the
        // HTML heading.
        basGlobals::ExamInfo.ExamInfoName = QStringLiteral("Nets & <Labs>: 1");
        // QID 1 answered right and QID 2 wrong, matching expectedRows({1}, {2}).
        auto w = results(QStringLiteral("{TYPE=4}{NUMQ=2}{NUMCORRECT=1}{PERCENTSCORE=500}"
                                        "{GR1=Y}{QID1=1}{GR2=N}{QID2=2}"));
        w->CmdPrint->click();
        // In the file name, '<', '>' and ':' each become '.', while '&' is kept.
        const QString path = h->path(QStringLiteral("Reports/Nets & .Labs.. 1") + kStamp);
        QCOMPARE(h->shell->opened, QStringList{path});
        const QString html =
            QString::fromUtf8(h->readFile(QStringLiteral("Reports/Nets & .Labs.. 1") + kStamp));
        QVERIFY(
            html.contains(QStringLiteral("<TH colspan=4>Exam: Nets &amp; &lt;Labs&gt;: 1</TH>")));
        QVERIFY(html.contains(expectedRows({1}, {2})));
        QVERIFY(html.contains(QStringLiteral("<B>STATUS:</B> FAIL<BR><BR><B>Test ID:</B> ")));
        QCOMPARE(w->lblStat->text(), QString());
        QVERIFY(!QApplication::overrideCursor());

        // Each subcategory tallied logs one "Added Subcat" line.
        const qsizetype added = log.texts().filter(QStringLiteral("Added Subcat")).size();
        QCOMPARE(added, 9); // the exam's nine subcategories
        // A second print reuses the first tally, logs nothing more, writes the same file again and
        // opens it again.
        w->CmdPrint->click();
        QCOMPARE(log.texts().filter(QStringLiteral("Added Subcat")).size(), added);
        QCOMPARE(h->shell->opened, (QStringList{path, path}));
        QCOMPARE(QDir(h->path(QStringLiteral("Reports"))).entryList(QDir::Files).size(), 1);
        QVERIFY(h->messages->shown.isEmpty());
    }

    // Three failures in turn: the shell refuses to open the report, the folder cannot be made, and
    // the tally fails. Each one leaves the status label empty and the cursor restored.
    void reportFailures() {
        QVERIFY(openExam());
        const QString handOver = QStringLiteral("{TYPE=4}{NUMQ=1}{NUMCORRECT=1}"
                                                "{PERCENTSCORE=1000}{GR1=Y}{QID1=1}");
        {
            // The shell cannot open it: the file stays.
            h->shell->openCodes = {31};
            // The shell double returns code 31 for the open, which the window reports with the
            // system's text and the code in brackets.
            auto w = results(handOver);
            w->CmdPrint->click();
            QCOMPARE(h->messages->texts(),
                     QStringList{QStringLiteral("Error launching report: ") + reportPath() +
                                 QStringLiteral(".\r\n\r\nThere is no application associated "
                                                "with the given file name extension. (31)")});
            // A launch failure is shown without an icon, unlike the critical errors below.
            QCOMPARE(h->messages->shown.first().icon, MsgIcon::None);
            QCOMPARE(h->messages->shown.first().caption, kTitle);
            QVERIFY(QFile::exists(reportPath()));
            QCOMPARE(w->lblStat->text(), QString());
            QVERIFY(!QApplication::overrideCursor());
        }
        // Removed so the next case can plant a file of the same name.
        QVERIFY(QDir(h->path(QStringLiteral("Reports"))).removeRecursively());
        {
            // No folder can be made where a file of that name stands.
            h->writeFile(QStringLiteral("Reports"), "not a folder");
            h->messages->shown.clear();
            h->shell->opened.clear();
            auto w = results(handOver);
            // Creating the folder fails, so nothing is written and nothing is opened.
            w->CmdPrint->click();
            QCOMPARE(h->messages->shown.size(), 1);
            QVERIFY2(h->messages->texts().first().startsWith(
                         QStringLiteral("Error Printing Results! (")),
                     qPrintable(h->messages->texts().first()));
            QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
            QVERIFY(h->shell->opened.isEmpty());
            QCOMPARE(w->lblStat->text(), QString());
            QVERIFY(!QApplication::overrideCursor());
        }
        // Clears the blocking file before the tally case.
        QVERIFY(QFile::remove(h->path(QStringLiteral("Reports"))));
        {
            // The tally fails: nothing is written, and the next press tries again.
            QCOMPARE(runSql(h->path(kExam),
                            QStringLiteral("ALTER TABLE tblMM_QuestionID2GroupID RENAME TO gone")),
                     QString());
            h->messages->shown.clear();
            // With the mapping table renamed, the group query fails inside the tally.
            auto w = results(handOver);
            w->CmdPrint->click();
            QCOMPARE(h->messages->shown.size(), 1);
            QVERIFY(h->messages->texts().first().endsWith(
                QStringLiteral(" calculating test results.")));
            QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
            // A failed tally is not kept as done, which is why the press after the rename back
            // succeeds.
            QVERIFY(!w->tally().tallied());
            QVERIFY(!QFile::exists(reportPath()));
            QCOMPARE(runSql(h->path(kExam),
                            QStringLiteral("ALTER TABLE gone RENAME TO tblMM_QuestionID2GroupID")),
                     QString());
            w->CmdPrint->click();
            QVERIFY(w->tally().tallied());
            QVERIFY(QFile::exists(reportPath()));
        }
    }
};

// Builds a QApplication, since the tests show real widgets and a modal window.
QTEST_MAIN(TstResultsWindow)
#include "tst_resultswindow.moc"
