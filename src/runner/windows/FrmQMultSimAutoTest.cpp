// The automatic test driver in the question window: the driver timer's tick, and how the test
// is stopped.
#include "runner/windows/FrmQMultSim.h"

#include "mainwindow/windows/fMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Whether any of the first five controls (the answers A to E) is shown.
template <class Controls> bool anyShown(const Controls &controls) {
    for (std::size_t i = 0; i < 5; ++i) {
        if (!controls[i]->isHidden())
            return true;
    }
    return false;
}

} // namespace

QString FrmQMultSim::autoTestCaptionSuffix() {
    return QStringLiteral("  (click Countdown Clock to cancel Auto Test)");
}

bool FrmQMultSim::automaticTestRunning() const {
    return m_main && m_main->automatedAdaptive();
}

void FrmQMultSim::StopAutomaticTest() {
    if (m_main)
        m_main->StopAutomatedAdaptive();
    tmrAuto->stop();
    QString caption = windowTitle();
    setWindowTitle(caption.remove(autoTestCaptionSuffix()));
}

void FrmQMultSim::AutoTick() {
    // The driver's view of this window.
    class Window final : public AutoTestWindow {
    public:
        explicit Window(FrmQMultSim &window)
            : w(window) {}
        void closeResultsWindows() override {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows) {
                if (window->isVisible() &&
                    window->windowTitle().contains(QStringLiteral("Exam Results")))
                    window->close();
            }
        }
        bool inReview() const override { return w.inReview(); }
        void pressFinish() override { w.CmdExit->click(); }
        void pressNext() override { w.CmdNext->click(); }
        // The driver answers as a user who types the correct answer.
        void showCorrectAnswer() override {
            w.ShowCorrectAnswer();
            w.takeShownAnswerAsTyped();
        }
        void setHint(const QString &text) override { w.TxtQType->setText(text); }
        bool answerBoxesVisible() const override { return anyShown(w.ChkAnsw); }
        bool optionsVisible() const override { return anyShown(w.OpAnsw); }
        bool letterButtonsVisible() const override { return anyShown(w.cmdAnsw); }
        void tickBox(int k) override {
            w.ChkAnsw[std::size_t(k)]->setChecked(true);
            w.onCheckClicked(k);
        }
        void selectOption(int k) override { w.OpAnsw[std::size_t(k)]->click(); }
        void clickLetter(int k) override { w.cmdAnsw[std::size_t(k)]->click(); }

    private:
        FrmQMultSim &w;
    };
    if (!automaticTestRunning()) {
        tmrAuto->stop();
        return;
    }
    Window window(*this);
    m_autoDriver.Tick(window);
}
