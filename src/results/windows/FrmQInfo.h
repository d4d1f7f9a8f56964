#pragma once

#include "results/windows/QuestionFigureWindow.h"

class QLabel;
class QPushButton;

// "Question Information": the history counters of the question on screen and its quotient.
// The caller fills the three numbers; OK, Enter and Esc close it.
class FrmQInfo : public QuestionFigureWindow {
    Q_OBJECT

public:
    explicit FrmQInfo(QWidget *questionWindow);

    QLabel *Label1 = nullptr;
    QLabel *LblBeenAsked = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *LblGotRight = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *LblQQ = nullptr;
    QPushButton *CmdOK = nullptr;
};

// The question window's QID button: the window for a question's counters (as loaded), modal.
void ShowQuestionInfo(QWidget *questionWindow, qint32 timesAsked, qint32 timesRight);
