#pragma once

#include <QString>

class QWidget;

// The question window's door to the explanation window. The caller has put the request into
// basGlobals::DialogMessage (ExplanationRequest) and passes the question's web links.
//
// The explanation window is not part of the program yet: ExplanationWindowAvailable() is false
// and OpenExplanationWindow only logs, so the explanation button stays disabled until the
// window joins and this file opens it modally.
bool ExplanationWindowAvailable();
void OpenExplanationWindow(QWidget *owner, const QString &currentWebLinks);
