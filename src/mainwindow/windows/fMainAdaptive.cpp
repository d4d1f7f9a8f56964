// Starting adaptive exams, and the automatic adaptive test that runs them one after another.
#include "mainwindow/windows/fMain.h"

#include "platform/Services.h"
#include "platform/windows/BusyCursor.h"
#include "platform/windows/ProgressBar.h"
#include "progress/windows/ProgressCommands.h"
#include "runner/windows/FrmQMultSim.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "sessions/AdaptiveExam.h"
#include "startup/basGlobals.h"

#include <QApplication>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

bool questionWindowOpen() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (window->isVisible() && qobject_cast<const FrmQMultSim *>(window))
            return true;
    }
    return false;
}

} // namespace

void fMain::StartAdaptiveTest() {
    if (!OfferSavedSession(this))
        return;
    pbGauge->setValue(0);
    ShowModePanel(true);
    auto exam = std::make_shared<AdaptiveExam>();
    QString reason = QStringLiteral("No exam is open.");
    AdaptiveStart started = AdaptiveStart::Failed;
    if (m_exam) {
        platform::BusyCursor busy;
        started = exam->Start(
            basGlobals::ExamInfo.ExamInfoExtended, m_exam->database(),
            [this](int percent) { platform::setProgress(pbGauge, percent); }, &reason);
    }
    if (started == AdaptiveStart::Ok) {
        m_adaptive = exam;
        basGlobals::WindowMessage = QStringLiteral("{SIM=ADAPTIVE}");
        const bool opened = OpenQuestionWindow(this, false);
        picCategories->show();
        ShowModePanel(false);
        if (opened)
            hide();
        return;
    }
    picCategories->show();
    ShowModePanel(false);
    // An automatic test would only run into the same wall again.
    m_automatedAdaptive = false;
    const QString message =
        started == AdaptiveStart::Failed
            ? QStringLiteral("Could not start adaptive test.") + QStringLiteral("\r\n") + reason
            : QStringLiteral("Error encountered starting adaptive test.") + basGlobals::BlankLine +
                  reason;
    platform::msgBox(message, platform::MsgIcon::Critical, platform::MsgButtons::OK,
                     basGlobals::AppTitle);
}

// Shift+Ctrl with a right click on Start, in the adaptive mode, offers the automatic test.
void fMain::onStartReleased(QEvent *event) {
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    if (mouse->button() != Qt::RightButton || (mouse->modifiers() & both) != both ||
        selectedMode() != 2)
        return;
    if (platform::msgBox(QStringLiteral("Run automated adapative test?"),
                         platform::MsgIcon::Question, platform::MsgButtons::YesNo,
                         basGlobals::AppTitle) != platform::MsgAnswer::Yes)
        return;
    m_automatedAdaptive = true;
    OptType[2]->setChecked(true);
    StartAdaptiveTest();
}

// The next automatic exam starts once the events of the finished one (its windows closing)
// have run, from the event loop rather than from inside the activation.
void fMain::scheduleAutomatedAdaptive() {
    if (m_automatedRestartPending)
        return;
    m_automatedRestartPending = true;
    QTimer::singleShot(0, this, [this] {
        m_automatedRestartPending = false;
        if (m_automatedAdaptive && isVisible() && !questionWindowOpen())
            StartAdaptiveTest();
    });
}
