#include "runner/windows/ExplanationLauncher.h"

#include "storage/DebugLog.h"

bool ExplanationWindowAvailable() {
    return false;
}

void OpenExplanationWindow(QWidget *, const QString &) {
    LogDebug(QStringLiteral("The explanation window is not part of this program yet"));
}
