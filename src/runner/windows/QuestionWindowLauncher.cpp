#include "runner/windows/QuestionWindowLauncher.h"

#include "mainwindow/windows/fMain.h"
#include "runner/windows/FrmQMultSim.h"

bool OpenQuestionWindow(fMain *mainWindow, bool secretCheat, bool skillsAssessment) {
    if (!mainWindow || !mainWindow->exam())
        return false;
    auto *window = new FrmQMultSim(mainWindow);
    window->secretcheat = secretCheat;
    window->skillsAssessment = skillsAssessment;
    if (!window->FormLoad()) {
        // The questions could not be loaded: the message has been shown and the program ends.
        delete window;
        mainWindow->close();
        return false;
    }
    window->ShowPlaced();
    return true;
}
