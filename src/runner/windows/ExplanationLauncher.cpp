/*
 * Shows the explanation window modally and returns once the user closes it.
 */
#include "runner/windows/ExplanationLauncher.h"

#include "presentation/windows/fExplanation.h"

void OpenExplanationWindow(QWidget *owner, const QString &currentWebLinks) {
    fExplanation window(owner, currentWebLinks);
    window.exec();
}
