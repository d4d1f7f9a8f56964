// The adaptive exam in the question window: each question chosen while the exam runs, the
// score and difficulty step after each answer, and the ends of the exam on Next.
#include "runner/windows/FrmQMultSim.h"

#include "mainwindow/windows/fMain.h"
#include "platform/Services.h"
#include "runner/ExamQuestionSource.h"
#include "sessions/AdaptiveExam.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"

#include <QTimer>
#include <algorithm>

bool FrmQMultSim::ChooseAdaptiveQuestion(int questionNumber, QString *reason) {
    OpenExam *exam = m_main ? m_main->exam() : nullptr;
    if (!exam || !m_adaptive) {
        *reason = QStringLiteral("The exam is no longer open.");
        return false;
    }
    ExamQuestionSource source(exam->questions());
    if (!m_adaptive->ChooseAdaptiveQuestion(questionNumber, m_adaptiveSubcategory, m_questions,
                                            source, exam->database(), reason))
        return false;
    m_count = questionNumber;
    return true;
}

bool FrmQMultSim::loadFirstAdaptiveQuestion() {
    m_adaptiveSubcategory = 1;
    m_position = 1;
    QString reason;
    if (ChooseAdaptiveQuestion(1, &reason))
        return true;
    exitAdaptiveExam(reason);
    return false;
}

int FrmQMultSim::adaptiveMaximum() const {
    return m_adaptive ? m_adaptive->maximumQuestions() : 0;
}

void FrmQMultSim::adaptiveScoringStep() {
    if (!m_adaptive || m_holdAdaptiveStep)
        return;
    m_adaptive->ScoreAnswer(m_adaptiveSubcategory, current(), m_tally);
    m_adaptiveScore = qint16(std::min(m_adaptive->score(), 32767));
}

void FrmQMultSim::adaptiveNext() {
    // Before the load timer has chosen the first question there is nothing to move on from.
    if (!m_adaptive || m_count < 1)
        return;
    switch (m_adaptive->NextStep()) {
    case AdaptiveNext::PassingScoreReached:
        LogDebug(QStringLiteral("Minimum passing score reached. Test over."));
        tmrClock->stop();
        m_clock.stop();
        enterReview(false);
        return;
    case AdaptiveNext::MaximumReached:
        // The clock stops before the message: running out while it is open would end the exam
        // a second time.
        tmrClock->stop();
        m_clock.stop();
        MyMsgBox(QStringLiteral("You have reached the maximum number of questions for this "
                                "adaptive test.") +
                     basGlobals::BlankLine + QStringLiteral("Click OK to view exam results."),
                 platform::MsgIcon::Information, platform::MsgButtons::OK, basGlobals::AppTitle);
        enterReview(false);
        return;
    case AdaptiveNext::NextQuestion:
        break;
    }
    const int previousPosition = m_position;
    const int previousSubcategory = m_adaptiveSubcategory;
    const int q = m_adaptive->AdvanceQuestion();
    m_position = q;
    m_adaptiveSubcategory = m_adaptive->NextSubcategory(m_adaptiveSubcategory);
    QString reason;
    if (ChooseAdaptiveQuestion(q, &reason))
        return;
    // Nothing further is shown: the window goes.
    m_position = previousPosition;
    m_adaptiveSubcategory = previousSubcategory;
    exitAdaptiveExam(reason);
}

// No question could be found or loaded: the exam ends without results or history updates.
void FrmQMultSim::exitAdaptiveExam(const QString &reason) {
    // Another automatic exam would end the same way.
    StopAutomaticTest();
    tmrClock->stop();
    m_clock.stop();
    platform::msgBox(reason + basGlobals::BlankLine + QStringLiteral("Exiting this exam now."),
                     platform::MsgIcon::Critical, platform::MsgButtons::OK, basGlobals::AppTitle);
    closeByProgram();
}
