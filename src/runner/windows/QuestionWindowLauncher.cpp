#include "runner/windows/QuestionWindowLauncher.h"

#include "mainwindow/windows/fMain.h"
#include "runner/SessionType.h"
#include "runner/windows/FrmQMultSim.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ParameterString.h"

bool OpenQuestionWindow(fMain *mainWindow, bool secretCheat) {
    if (!mainWindow || !mainWindow->exam())
        return false;
    if (SessionTypeFromSim(GetParam(basGlobals::WindowMessage, QStringLiteral("SIM"))) ==
        SessionType::Adaptive) {
        LogDebug(QStringLiteral("The adaptive exam is not part of this program yet"));
        return false;
    }
    auto *window = new FrmQMultSim(mainWindow);
    window->secretcheat = secretCheat;
    if (!window->FormLoad()) {
        // The questions could not be loaded: the message has been shown and the program ends.
        delete window;
        mainWindow->close();
        return false;
    }
    window->ShowPlaced();
    return true;
}
