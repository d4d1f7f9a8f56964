#pragma once

#include <QString>

class QWidget;

// The question window's door to the explanation window. The caller has put the request into
// basGlobals::DialogMessage (ExplanationRequest) and passes the question's web links; the
// window is shown modally over owner and unloaded when it closes.
void OpenExplanationWindow(QWidget *owner, const QString &currentWebLinks);
