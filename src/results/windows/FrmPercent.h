#pragma once

#include "results/windows/QuestionFigureWindow.h"

class QLabel;
class QPushButton;

// "Score Details": the running count of a study session, right so far and asked so far.
class FrmPercent : public QuestionFigureWindow {
    Q_OBJECT

public:
    explicit FrmPercent(QWidget *questionWindow);

    QLabel *Label1 = nullptr;
    QLabel *LblNumCorrect = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *LblNumAsked = nullptr;
    QPushButton *CmdOK = nullptr;
};

// The question window's percentage button: the session's counts, modal.
void ShowScoreDetails(QWidget *questionWindow, qint32 numCorrect, qint32 numAsked);
