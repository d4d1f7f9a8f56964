// Starting simulated exams and skills assessments.
#include "mainwindow/windows/fMain.h"

#include "platform/Services.h"
#include "platform/windows/ProgressBar.h"
#include "progress/windows/ProgressCommands.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "sessions/ExamAssembly.h"
#include "sessions/windows/FrmPickDiff.h"
#include "startup/basGlobals.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace {

// The main window as the assembly sees it: the status line, the progress bar in place of the
// mode panel, the pointer, and the test settings dialog.
class MainWindowAssemblyView final : public ExamAssemblyView {
public:
    explicit MainWindowAssemblyView(fMain *window)
        : m_window(window) {}
    ~MainWindowAssemblyView() override { endSearch(); }
    MainWindowAssemblyView(const MainWindowAssemblyView &) = delete;
    MainWindowAssemblyView &operator=(const MainWindowAssemblyView &) = delete;

    void beginSearch() override {
        m_window->pbGauge->setValue(0);
        m_window->ShowModePanel(true);
        m_window->lblStatus->setText(QStringLiteral("  Searching Database"));
        if (!m_busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        m_busy = true;
    }
    void endSearch() override {
        m_window->lblStatus->clear();
        if (m_busy)
            QApplication::restoreOverrideCursor();
        m_busy = false;
    }
    void setProgress(int percent) override { platform::setProgress(m_window->pbGauge, percent); }
    void processEvents() override { QApplication::processEvents(); }
    void pickTestSettings(int *questions, int *minutes) override {
        FrmPickDiff dialog(m_window, *questions, *minutes);
        dialog.exec();
        *questions = dialog.chosenQuestions();
        *minutes = dialog.chosenMinutes();
    }

private:
    fMain *m_window;
    bool m_busy = false;
};

} // namespace

void fMain::StartSimulatedExam() {
    startExam(kSimulatedExam);
}

void fMain::StartSkillsAssessment() {
    startExam(kSkillsAssessment);
}

void fMain::startExam(int kind) {
    if (!OfferSavedSession(this))
        return;
    const bool skills = kind == kSkillsAssessment;
    if (skills)
        picCategories->hide();
    // The assessment asks for its own size and time; the exam's figures come back once its
    // window has taken them, so that the next simulated exam is the exam's own again.
    const qint16 examQuestions = basGlobals::ExamInfo.ExamInfoExamQuestions;
    const qint16 examMinutes = basGlobals::ExamInfo.ExamInfoExamMinutes;
    bool built = false;
    if (m_exam) {
        MainWindowAssemblyView view(this);
        built = AssembleExam(m_exam->database(), view, kind);
    }
    if (built && skills)
        platform::msgBox(SkillsAssessmentPrompt(basGlobals::QArray.value(0),
                                                basGlobals::ExamInfo.ExamInfoExamMinutes),
                         platform::MsgIcon::None, platform::MsgButtons::OK, basGlobals::AppTitle);
    bool opened = false;
    if (built) {
        repaint();
        basGlobals::WindowMessage = QStringLiteral("{SIM=TRUE}");
        opened = OpenQuestionWindow(this, false, skills);
    }
    if (skills) {
        basGlobals::ExamInfo.ExamInfoExamQuestions = examQuestions;
        basGlobals::ExamInfo.ExamInfoExamMinutes = examMinutes;
    }
    // Ready for the next start, whether or not a session opened.
    picCategories->show();
    ShowModePanel(false);
    if (opened)
        hide();
}

bool fMain::BuildRandomExam(int kind, const QString &groupIds) {
    if (!m_exam)
        return false;
    MainWindowAssemblyView view(this);
    const bool built = ::BuildRandomExam(m_exam->database(), view, kind, groupIds);
    ShowModePanel(false);
    return built;
}
