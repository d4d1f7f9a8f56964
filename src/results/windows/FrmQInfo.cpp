/*
 * Builds the "Question Information" dialog: three wrapping caption labels, each with a number
 * label beside it, and an OK button, then stacks the rows so each is as tall as its wrapped text
 * needs. ShowQuestionInfo fills the quotient from QuestionQuotientText and the two counters, then
 * runs the window modally; it is a stack object, gone once exec returns.
 */
#include "results/windows/FrmQInfo.h"

#include "platform/Twips.h"
#include "results/QuestionStatistics.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <utility>

using platform::twipsToPixels;

FrmQInfo::FrmQInfo(QWidget *questionWindow)
    : QuestionFigureWindow(questionWindow, QPoint(1400, 3000),
                           Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmQInfo"));
    setWindowTitle(QStringLiteral("Question Information"));
    Label1 = captionLabel(
        QStringLiteral("Label1"),
        QStringLiteral("Number of times you have been asked this question in previous quiz "
                       "sessions"),
        QRect(120, 120, 2880, 615));
    LblBeenAsked = numberLabel(QStringLiteral("LblBeenAsked"), QRect(3000, 120, 720, 375), Label1);
    Label2 = captionLabel(
        QStringLiteral("Label2"),
        QStringLiteral("Number of times you answered this question correctly on the first "
                       "attempt"),
        QRect(120, 840, 2880, 615));
    LblGotRight = numberLabel(QStringLiteral("LblGotRight"), QRect(3000, 840, 720, 375), Label2);
    Label3 = captionLabel(QStringLiteral("Label3"),
                          QStringLiteral("Your Tesmora Quotient for this question"),
                          QRect(120, 1560, 2880, 435));
    LblQQ = numberLabel(QStringLiteral("LblQQ"), QRect(3000, 1560, 720, 375), Label3);
    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->resize(twipsToPixels(1215), twipsToPixels(375));
    // Enter presses OK as the default button; Esc closes the dialog as well.
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, &FrmQInfo::accept);

    // The texts wrap to as many lines as the font needs; each row grows to its text and the
    // window to its rows, so no sentence is cut off.
    int top = Label1->y();
    const int gap = twipsToPixels(120);
    for (const auto &[caption, number] :
         {std::pair{Label1, LblBeenAsked}, std::pair{Label2, LblGotRight},
          std::pair{Label3, LblQQ}}) {
        // A row takes the tallest of the caption's set height, the height its text needs at its
        // width, and the number label's height. For example, a 41 px caption that wraps to 60 px
        // beside a 25 px number gives a 60 px row with the number (60 - 25) / 2 = 17 px down, and
        // the next row starts 60 px plus the gap lower.
        const int height = std::max(
            {caption->height(), caption->heightForWidth(caption->width()), number->height()});
        caption->setGeometry(caption->x(), top, caption->width(), height);
        number->move(number->x(), top + (height - number->height()) / 2);
        top += height + gap;
    }
    // OK sits under the last row; the window keeps its base height at least and grows past it when
    // the rows need more.
    CmdOK->move(twipsToPixels(1320), top);
    setFixedSize(twipsToPixels(3840), std::max(twipsToPixels(2670), top + CmdOK->height() + gap));
}

void ShowQuestionInfo(QWidget *questionWindow, qint32 timesAsked, qint32 timesRight) {
    FrmQInfo window(questionWindow);
    // The quotient helper takes the right count first and the asked count second, the reverse of
    // this function's parameter order.
    window.LblQQ->setText(QuestionQuotientText(timesRight, timesAsked));
    window.LblBeenAsked->setText(QString::number(timesAsked));
    window.LblGotRight->setText(QString::number(timesRight));
    window.exec();
}
