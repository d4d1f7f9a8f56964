/*
 * GUI tests for starting simulated exams, skills assessments and command-line sessions from the
 * main window. Each test opens a staged or freshly built exam in an fMain, triggers a start
 * control and then checks the globals the start fills in. These are basGlobals::QArray (a count
 * followed by question IDs) and WindowMessage, along with the messages the harness recorded and
 * which windows are showing. whenSettingsOpen must be called before the trigger, because the
 * trigger blocks inside the modal settings dialog and only the timer can drive it. Cleanup closes
 * every top-level window so that no question window carries over into the next test.
 */
#include "mainwindow/windows/fMain.h"
#include "runner/windows/FrmQMultSim.h"
#include "sessions/windows/FrmPickDiff.h"
#include "startup/basGlobals.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using platform::MsgIcon;

namespace {

// Runs action on the test settings dialog once it is open.
void whenSettingsOpen(std::function<void(FrmPickDiff *)> action) {
    // The timer has no parent and deletes itself once the dialog has been found.
    auto *poll = new QTimer;
    poll->setInterval(20);
    // The timer fires inside the modal dialog's own event loop, which is what lets the action run
    // while the trigger call is still blocked.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto *dialog = qobject_cast<FrmPickDiff *>(QApplication::activeModalWidget());
        // Other modal widgets are ignored; polling goes on until a FrmPickDiff is the active modal
        // widget.
        if (!dialog)
            return;
        // Stopping the timer before the action makes the action run exactly once, even if it
        // closes the dialog.
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}

// Text that is not a number becomes 0, and duplicate IDs collapse into one entry.
QSet<qint32> qids(const QStringList &texts) {
    QSet<qint32> set;
    for (const QString &text : texts)
        set << text.toInt();
    return set;
}

} // namespace

class TstExamStart : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

    // A prepared main window with the exam at path open, shown.
    std::unique_ptr<fMain> openWindow(const QString &path) {
        // OpenMainWindow may return null; callers check the result with QVERIFY.
        auto w = OpenMainWindow(path);
        if (w)
            w->show();
        return w;
    }

    // The main window is back to its waiting state: panels shown, no search going on.
    static void verifyReady(fMain *w) {
        QVERIFY(w->isVisible());
        QVERIFY(w->picMode->isVisible());
        QVERIFY(w->picCategories->isVisible());
        QVERIFY(!w->pbGauge->isVisible());
        QVERIFY(w->lblStatus->text().isEmpty());
        // A busy cursor left over from the search would mean the start did not clean up.
        QVERIFY(!QApplication::overrideCursor());
    }

    // The session runs in a question window; the main window hides with its panels restored.
    static void verifySessionStarted(fMain *w) {
        QVERIFY(!w->isVisible());
        // The main window is hidden, so isVisibleTo checks the panel's own state relative to the
        // window.
        QVERIFY(w->picMode->isVisibleTo(w));
        QVERIFY(!w->pbGauge->isVisibleTo(w));
        QVERIFY(!QApplication::overrideCursor());
        QWidget *questions = nullptr;
        // The question window is found by its object name among the visible top-level widgets.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QStringLiteral("FrmQMultSim") && top->isVisible())
                questions = top;
        }
        QVERIFY(questions);
    }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    // Closes the question windows and dialogs left by the previous test.
    void cleanup() {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        h.reset();
    }

    void simulatedExamFromSections() {
        const QString path = h->copyStaged(QStringLiteral("networking.rec"));
        auto w = openWindow(path);
        QVERIFY(w);
        w->OptType[1]->click();
        w->CmdStart->click();

        // Five questions from each of groups 1-5, then all four of group 9 (two of them web
        // simulations), each stretch in ascending order, none twice.
        const QList<qint32> &qArray = basGlobals::QArray;
        // The count of 29 is five questions from each of five groups plus four from group 9.
        QCOMPARE(qArray.at(0), 29);
        // The 29 IDs after the count must all be different.
        QCOMPARE(QSet<qint32>(qArray.cbegin() + 1, qArray.cend()).size(), 29);
        const QList<QPair<int, int>> sections = {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {9, 4}};
        // Index 0 holds the count, so the sections start at index 1.
        int at = 1;
        for (const auto &[group, count] : sections) {
            const QSet<qint32> members = qids(queryColumn(
                path, QStringLiteral("SELECT QID FROM tblMM_QuestionID2GroupID WHERE GroupID = %1")
                          .arg(group)));
            const QList<qint32> stretch = qArray.mid(at, count);
            QVERIFY(std::is_sorted(stretch.cbegin(), stretch.cend()));
            for (qint32 qid : stretch)
                QVERIFY2(members.contains(qid), qPrintable(QString::number(qid)));
            at += count;
        }
        // Group 9 fills indices 26 to 29, right after the 25 entries from groups 1 to 5.
        QCOMPARE(qArray.mid(26), QList<qint32>({42, 43, 44, 45}));
        QCOMPARE(basGlobals::WindowMessage, QStringLiteral("{SIM=TRUE}"));
        QVERIFY(h->messages->shown.isEmpty());
        verifySessionStarted(w.get());
    }

    void simulatedExamAtRandom() {
        auto w = openWindow(h->copyStaged(QStringLiteral("cloud.rec")));
        QVERIFY(w);
        w->mnuSimulatedExam->trigger();
        QCOMPARE(basGlobals::QArray.at(0), 20); // the exam's HEIOU
        QCOMPARE(basGlobals::WindowMessage, QStringLiteral("{SIM=TRUE}"));
        QVERIFY(h->messages->shown.isEmpty());
        verifySessionStarted(w.get());
    }

    void skillsAssessmentByLevel() {
        const QString path = h->copyStaged(QStringLiteral("linux.rec"));
        auto w = openWindow(path);
        QVERIFY(w);
        // Set so that the caption of the confirmation message can be checked.
        basGlobals::AppTitle = QStringLiteral("Title");
        bool panelHidden = false;
        whenSettingsOpen([&](FrmPickDiff *dialog) {
            // Captured while the dialog is open: the categories panel must be hidden during the
            // settings.
            panelHidden = !w->picCategories->isVisible();
            dialog->opLevel[1]->click();
            dialog->LBDiff->clearSelection();
            dialog->LBDiff->item(2)->setSelected(true); // "Advanced and expert": 3,4
            dialog->cboNumber->setCurrentText(QStringLiteral("5"));
            dialog->cboMinutes->setCurrentText(QStringLiteral("12"));
            dialog->CmdOK->click();
        });
        w->mnuSkillsAssessment->trigger();
        QVERIFY(panelHidden);
        QCOMPARE(h->messages->texts(),
                 QStringList{"To begin the Skills Assessment session of 5 questions in 12 "
                             "minutes, click OK."});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::None);
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("Title"));
        const QSet<qint32> advanced =
            qids(queryColumn(path, QStringLiteral("SELECT QID FROM tblQuestions WHERE "
                                                  "Priority IN (3,4)")));
        const QList<qint32> &qArray = basGlobals::QArray;
        QCOMPARE(qArray.at(0), 5);
        // Every drawn question must have priority 3 or 4, matching the selected level entry.
        QVERIFY(advanced.contains(QSet<qint32>(qArray.cbegin() + 1, qArray.cend())));
        QCOMPARE(basGlobals::WindowMessage, QStringLiteral("{SIM=TRUE}"));
        verifySessionStarted(w.get());
        // The assessment runs on its own time; the exam keeps its own figures for the next
        // simulated exam.
        FrmQMultSim *session = VisibleQuestionWindow();
        QVERIFY(session);
        QCOMPARE(session->LblTimer->text(), QStringLiteral("00:12:00"));
        // Although 5 questions and 12 minutes were chosen, the exam still reports its own 25
        // questions and 40 minutes.
        QCOMPARE(basGlobals::ExamInfo.ExamInfoExamQuestions, 25);
        QCOMPARE(basGlobals::ExamInfo.ExamInfoExamMinutes, 40);
    }

    // An exam that sets no time has no time limit: the clock counts the time taken and the
    // exam goes on.
    void examWithoutMinutesHasNoTimeLimit_data() {
        QTest::addColumn<QString>("minutes");
        // The row text is spliced straight into the UPDATE, so "NULL" clears the column and "0"
        // stores zero.
        QTest::newRow("0 minutes") << "0";
        QTest::newRow("no minutes") << "NULL";
    }
    void examWithoutMinutesHasNoTimeLimit() {
        QFETCH(QString, minutes);
        ExamFixture exam;
        exam.groups = {{1, QStringLiteral("Only")}};
        exam.questions = {{.qid = 1, .groups = {1}, .answers = {"a", "b"}},
                          {.qid = 2, .groups = {1}, .answers = {"a", "b"}}};
        exam.info.heiou = 2;
        const QString path = h->path(QStringLiteral("untimed.rec"));
        QVERIFY(makeExamDb(path, exam));
        // runSql is expected to return an empty string when the update succeeds.
        QCOMPARE(runSql(path, QStringLiteral("UPDATE Info SET EMITTSEST = ") + minutes), QString());
        auto w = openWindow(path);
        QVERIFY(w);
        w->mnuSimulatedExam->trigger();
        FrmQMultSim *session = VisibleQuestionWindow();
        QVERIFY(session);
        QCOMPARE(session->LblTimer->text(), QStringLiteral("00:00:00"));
        // The fake clock moves 65000 ms and the tick is called by hand: 65 s shows as 00:01:05,
        // and no time-up message appears.
        h->clock->advance(65000);
        session->ClockTick();
        QCOMPARE(session->LblTimer->text(), QStringLiteral("00:01:05"));
        QVERIFY(h->messages->shown.isEmpty());
        QVERIFY(session->CmdExit->text() != QStringLiteral("E&xit")); // not in review
        QVERIFY(session->isVisible());
    }

    void skillsAssessmentCancelled() {
        auto w = openWindow(h->copyStaged(QStringLiteral("cloud.rec")));
        QVERIFY(w);
        // A marker value shows whether cancelling leaves WindowMessage untouched.
        basGlobals::WindowMessage = QStringLiteral("{UNTOUCHED=Y}");
        QString input;
        whenSettingsOpen([&](FrmPickDiff *dialog) {
            // Records which input mode the dialog opened in for this exam before cancelling.
            input = dialog->quantityOnly() ? QStringLiteral("QDONLY") : QStringLiteral("levels");
            dialog->CmdCancel->click();
        });
        w->mnuSkillsAssessment->trigger();
        QCOMPARE(input, QStringLiteral("QDONLY"));
        QVERIFY(h->messages->shown.isEmpty());
        QCOMPARE(basGlobals::WindowMessage, QStringLiteral("{UNTOUCHED=Y}"));
        // After a cancel the list stays at {0} and the exam still reports its 20 questions.
        QCOMPARE(basGlobals::QArray, QList<qint32>{0});
        QCOMPARE(basGlobals::ExamInfo.ExamInfoExamQuestions, 20);
        verifyReady(w.get());
    }

    void startMenu() {
        auto w = openWindow(h->copyStaged(QStringLiteral("cloud.rec")));
        QVERIFY(w);
        // Emitting aboutToShow runs the menu's update without opening the menu.
        emit w->mnuStart->aboutToShow();
        QVERIFY(w->mnuSimulatedExam->isEnabled());
        QVERIFY(w->mnuSkillsAssessment->isEnabled());
        // With that type option disabled only the simulated exam item is turned off.
        w->OptType[1]->setEnabled(false);
        emit w->mnuStart->aboutToShow();
        QVERIFY(!w->mnuSimulatedExam->isEnabled());
        QVERIFY(w->mnuSkillsAssessment->isEnabled());
    }

    void commandLineExam_data() {
        QTest::addColumn<QString>("subcategories");
        QTest::addColumn<bool>("built");
        QTest::addColumn<QList<qint32>>("pool");
        QTest::newRow("two groups") << "1,3" << true << QList<qint32>{1, 2, 5, 6};
        QTest::newRow("one group") << "2" << true << QList<qint32>{2, 4, 5};
        // Command-line text comes without parentheses; a trailing switch or an added clause must
        // not build a session.
        QTest::newRow("mode switch after the list") << "1 /EXAM" << false << QList<qint32>{};
        QTest::newRow("clause") << "1) OR (1=1" << false << QList<qint32>{};
    }
    void commandLineExam() {
        QFETCH(QString, subcategories);
        QFETCH(bool, built);
        QFETCH(QList<qint32>, pool);
        ExamFixture exam = standardExam(); // question 3, in group 1, is a web simulation
        // A HEIOU of 3 means three questions are drawn from the pool.
        exam.info.heiou = 3;
        const QString path = h->path(QStringLiteral("exam.rec"));
        QVERIFY(makeExamDb(path, exam));
        auto w = openWindow(path);
        QVERIFY(w);
        // The main window is hidden, as it would be when the session comes from the command line.
        w->hide();
        basGlobals::CommandLineSubcategory = subcategories;
        QCOMPARE(w->RunSingleSubcatSession(QStringLiteral("EXAM")), built);
        if (built) {
            const QList<qint32> &qArray = basGlobals::QArray;
            QCOMPARE(qArray.at(0), 3);
            const QSet<qint32> drawn(qArray.cbegin() + 1, qArray.cend());
            QCOMPARE(drawn.size(), 3);
            // The pools leave out question 3, so the drawn set must fall within them.
            QVERIFY(QSet<qint32>(pool.cbegin(), pool.cend()).contains(drawn));
            QVERIFY(h->messages->shown.isEmpty());
        } else {
            QCOMPARE(h->messages->texts(), QStringList{"No matching questions were found,"});
            QCOMPARE(basGlobals::QArray, QList<qint32>{0});
        }
        QVERIFY(!QApplication::overrideCursor());
    }
};

// The full GUI test main is needed here because the tests create real windows.
QTEST_MAIN(TstExamStart)
#include "tst_examstart.moc"
