// The question window and the progress history: "Save and Resume Later" in exams before
// review, going on with a saved session, and the attempt every finished session leaves.
#include "runner/windows/FrmQMultSim.h"

#include "mainwindow/windows/fMain.h"
#include "platform/Services.h"
#include "platform/windows/Accessibility.h"
#include "progress/AttemptRecording.h"
#include "progress/SavedSession.h"
#include "progress/windows/ProgressCommands.h"
#include "results/ResultTally.h"
#include "runner/QuestionTypes.h"
#include "sessions/AdaptiveExam.h"
#include "startup/basGlobals.h"
#include "storage/windows/WindowPlacementUi.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

namespace {

AttemptContext contextNow() {
    return AttemptContext{basGlobals::ExamInfo.ExamInfoDbPath, basGlobals::ExamInfo.ExamInfoName,
                          platform::clock().now()};
}

} // namespace

// Exams keep their File menu's commands hidden until review; before it, the menu holds only
// the command that saves the exam for later.
void FrmQMultSim::prepareProgress(qint32 secondsAllowed) {
    m_secondsAllowed = secondsAllowed;
    const bool exam = m_sessionType == SessionType::Exam || m_sessionType == SessionType::Adaptive;
    MnuSaveForLater->setVisible(exam);
    if (!exam)
        return;
    for (QAction *designed : {MnuPrintOne, MnuPrintAll, MnuQuit})
        designed->setVisible(false);
    MnuFile->menuAction()->setVisible(true);
}

void FrmQMultSim::endSaveForLater() {
    MnuSaveForLater->setVisible(false);
    for (QAction *designed : {MnuPrintOne, MnuPrintAll, MnuQuit})
        designed->setVisible(true);
}

SavedSession FrmQMultSim::CaptureSession() const {
    SavedSession s;
    const bool adaptive = m_sessionType == SessionType::Adaptive;
    s.mode = adaptive           ? AttemptMode::AdaptiveExam
             : skillsAssessment ? AttemptMode::SkillsAssessment
                                : AttemptMode::SimulatedExam;
    s.examFile = ExamFileKey(basGlobals::ExamInfo.ExamInfoDbPath);
    s.examName = basGlobals::ExamInfo.ExamInfoName;
    s.savedAt = platform::clock().now().toUTC();
    s.count = m_count;
    s.total = adaptive ? std::max(adaptiveMaximum(), m_count) : m_count;
    s.position = m_position;
    s.secondsLeft = m_clock.seconds();
    s.secondsAllowed = m_secondsAllowed;
    s.breakTaken = m_breakTaken;
    s.secretCheat = secretcheat;
    s.askedList = m_tally.askedList.qids();
    s.rightList = m_tally.rightList.qids();
    for (int p = 1; p <= m_count && SessionQuestions::isPosition(p); ++p)
        s.questions << m_questions[p];
    if (adaptive && m_adaptive) {
        SavedAdaptive a;
        a.settings = m_adaptive->settings();
        a.subcategories = m_adaptive->subcategories();
        a.asked = m_adaptive->askedQids();
        a.questionNumber = m_adaptive->questionNumber();
        a.score = m_adaptive->score();
        a.ordinal = m_adaptiveSubcategory;
        s.adaptive = a;
    }
    return s;
}

void FrmQMultSim::onSaveForLater() {
    const bool exam = m_sessionType == SessionType::Exam || m_sessionType == SessionType::Adaptive;
    // An adaptive exam has nothing to save before its first question is chosen.
    if (!exam || inReview() || m_count < 1 || !SessionQuestions::isPosition(m_position))
        return;
    CloseAuxWindows();
    // The answer on screen is kept as Back keeps it; an adaptive exam scores it on Next, after
    // it is resumed, not now.
    bool selected = false;
    for (int i = 0; i < 5; ++i)
        selected =
            selected || ChkAnsw[std::size_t(i)]->isChecked() || OpAnsw[std::size_t(i)]->isChecked();
    if (selected || current().QTypeID == QType::FillInBlank || current().QTypeID == QType::Essay) {
        m_holdAdaptiveStep = true;
        EvaluateAnswer();
        m_holdAdaptiveStep = false;
    }
    const bool running = tmrClock->isActive();
    tmrClock->stop();
    m_clock.stop();
    if (!KeepSessionForLater(CaptureSession())) {
        if (running) {
            m_clock.resume();
            tmrClock->start();
        }
        return;
    }
    // Without the history counters: the session is not over.
    closeByProgram();
}

void FrmQMultSim::ResumeSession(const SavedSession &saved, const SessionQuestions &records) {
    m_resumed = true;
    m_questions = records;
    m_count = saved.count;
    m_position = saved.position;
    m_breakTaken = saved.breakTaken;
    secretcheat = saved.secretCheat;
    m_secondsAllowed = saved.secondsAllowed;
    m_tally.askedList.clear();
    m_tally.rightList.clear();
    for (qint32 qid : saved.askedList)
        m_tally.AddToAskedList(qid);
    for (qint32 qid : saved.rightList)
        m_tally.AddToRightList(qid);
    if (saved.adaptive) {
        m_adaptiveSubcategory = saved.adaptive->ordinal;
        m_adaptiveScore = qint16(std::min(saved.adaptive->score, 32767));
    }
    m_clock.start(m_sessionType, saved.secondsLeft);
    LblTimer->setText(m_clock.text());
    platform::setSpokenDescription(LblTimer, m_clock.description());
    SetNumCaption();
}

void FrmQMultSim::recordExamAttempt() {
    // The automatic test is the program testing itself, not the user's progress.
    if (m_attemptRecorded || automaticTestRunning())
        return;
    m_attemptRecorded = true;
    const QString handOver = basGlobals::WindowMessage;
    QList<ResultSubcategory> subcategories;
    if (OpenExam *exam = m_main ? m_main->exam() : nullptr) {
        // The tally the results window makes on Detail; its messages are that window's to
        // show, so a failure here only leaves the subcategories out.
        ResultTally tally;
        QList<ResultMessage> messages;
        if (tally.Run(exam->groups(), exam->database(), handOver, {}, &messages))
            subcategories = tally.subcategories();
    }
    const AttemptMode mode = m_sessionType == SessionType::Adaptive ? AttemptMode::AdaptiveExam
                             : skillsAssessment                     ? AttemptMode::SkillsAssessment
                                                                    : AttemptMode::SimulatedExam;
    RecordAttempt(ExamAttempt(contextNow(), mode, handOver,
                              basGlobals::ExamInfo.ExamInfoPassingScore, subcategories,
                              m_clock.seconds(), m_secondsAllowed));
}

void FrmQMultSim::recordPracticeAttempt() {
    if (m_attemptRecorded ||
        (m_sessionType != SessionType::Study && m_sessionType != SessionType::Flash))
        return;
    m_attemptRecorded = true;
    const int asked = int(m_tally.askedList.entries().size());
    // A session left before any answer was given has nothing to show.
    if (asked == 0)
        return;
    const AttemptMode mode =
        m_sessionType == SessionType::Flash ? AttemptMode::FlashCards : AttemptMode::StudySession;
    RecordAttempt(
        PracticeAttempt(contextNow(), mode, asked, int(m_tally.rightList.entries().size())));
}
