// Review mode of exams, the results hand-over and the review map.
#include "runner/windows/FrmQMultSim.h"

#include "mainwindow/windows/fMain.h"
#include "platform/windows/BusyCursor.h"
#include "results/windows/FrmResults.h"
#include "runner/ExamResults.h"
#include "runner/windows/FrmMap.h"
#include "startup/basGlobals.h"
#include "storage/ParameterString.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

// Stops both clocks, scores the question on display when asked to, shows the review-only controls,
// redraws the current position and then hands the results over. Each step after the guard runs
// only once, because a second call returns at once.
void FrmQMultSim::enterReview(bool evaluateCurrent) {
    // The clock can end the exam while Finish's question is still open.
    if (inReview())
        return;
    // Both clocks stop first, so no tick runs while the results window below may be open.
    tmrClock->stop();
    m_clock.stop();
    setWindowTitle(windowTitle() + QStringLiteral(" (Review Mode)"));
    SetResultLabel(QString());
    LblCorrect->show();
    // Scoring happens before ReportResults builds the hand-over, so the tally already includes the
    // question on display.
    if (evaluateCurrent)
        EvaluateAnswer();
    cmdQID->show();
    MnuFile->menuAction()->setVisible(true);
    endSaveForLater();
    CmdExit->setText(QStringLiteral("E&xit"));
    // Adaptive sessions show the question number and the map button again only in review.
    if (m_sessionType == SessionType::Adaptive) {
        SetNumCaption();
        lblQNum->show();
        CmdMap->show();
    }
    ShowQuestion(m_position);
    // ReportResults may block in a modal results window, so the question is redrawn before it.
    ReportResults();
    // The notes button stays hidden unless the main window and its exam exist and the exam has
    // notes.
    cmdNotes->setVisible(m_main && m_main->exam() && m_main->exam()->notesAvailable());
    TxtQType->hide();
    FrameReview->show();
    CmdYourAnswer->show();
}

// Builds the results string into WindowMessage, records the attempt, and then opens FrmResults.
void FrmQMultSim::ReportResults() {
    basGlobals::WindowMessage.clear();
    // Outside adaptive sessions, the adaptive score stays default-constructed.
    AdaptiveScore adaptive;
    if (m_sessionType == SessionType::Adaptive) {
        adaptive.requiredScore =
            GetParamInt(basGlobals::ExamInfo.ExamInfoExtended, QStringLiteral("ADPTPASS"));
        // Runs an adaptive exam from the exam's extended parameter string and question database.
        // Start reads and checks the settings, gives every subcategory the starting difficulty
        // level and fills each subcategory's question pool; Resume instead restores saved state.
        // For each question, ChooseAdaptiveQuestion searches the pool at the subcategory's current
        // level, falling back to nearby levels and then to a random unasked question. ScoreAnswer
        // then adds points and moves that subcategory's level up or down, and NextStep decides
        // whether the exam goes on. Subcategories, levels and question numbers are all 1-based.
        adaptive.score = m_adaptiveScore;
    }
    basGlobals::WindowMessage =
        BuildResultsHandOver(m_tally, m_questions, m_count, m_sessionType, adaptive);
    recordExamAttempt();
    // During an automatic test, the results window is modeless and deletes itself when closed, so
    // this returns without waiting.
    if (automaticTestRunning()) {
        // The driver closes it after a while and goes on.
        auto *results = new FrmResults(this, m_main ? m_main->exam() : nullptr);
        results->setAttribute(Qt::WA_DeleteOnClose);
        results->setModal(false);
        results->show();
        return;
    }
    // Otherwise the results window is modal, and this returns only when it closes.
    FrmResults results(this, m_main ? m_main->exam() : nullptr);
    results.exec();
}

// Scores and redraws the current question, reuses an open map window or creates one, fills it with
// the status of each question, and jumps to the question chosen in it.
void FrmQMultSim::onMap() {
    EvaluateAnswer();
    ShowQuestion(m_position);

    FrmMap *map = nullptr;
    // The name is compared in upper case, and qobject_cast skips any other window that happens to
    // have the same name.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName().toUpper() == QStringLiteral("FRMMAP")) {
            map = qobject_cast<FrmMap *>(window);
            if (map)
                break;
        }
    }
    if (!map)
        map = new FrmMap(this);
    map->iNumQuestions = m_count;
    {
        platform::BusyCursor busy;
        map->questionStatus.clear();
        // Statuses are filled from position 1 and stop at m_count or at the first position
        // isPosition rejects.
        for (int p = 1; p <= m_count && SessionQuestions::isPosition(p); ++p)
            map->questionStatus.append(QuestionMapStatus(m_questions[p]));
    }
    map->reviewMode = inReview();
    map->Init();
    // Its close box closes the map for good.
    const QPointer<FrmMap> open(map);
    map->exec();
    const std::optional<int> chosen = open ? open->chosenQuestion() : std::nullopt;
    // No choice, or one outside 1 to m_count, leaves the current question in place; with 20
    // questions, a choice of 21 returns here.
    if (!chosen || *chosen < 1 || *chosen > m_count)
        return;
    const int p = *chosen;
    // The answer on display is scored again before leaving it; Back is disabled on question 1 and
    // Next on the last one.
    EvaluateAnswer();
    CmdBack->setEnabled(p > 1);
    CmdNext->setEnabled(p < m_count);
    m_position = p;
    ShowQuestion(p);
}
