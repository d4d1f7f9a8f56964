/*
 * Builds the small fixed-size "Score Details" dialog and shows it modally with two counts. The
 * constructor lays out two caption and number label pairs and an OK button. ShowScoreDetails
 * creates the window on the stack, fills the number labels and blocks in exec until OK accepts it.
 */
#include "results/windows/FrmPercent.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QPushButton>

using platform::twipsToPixels;

FrmPercent::FrmPercent(QWidget *questionWindow)
    : QuestionFigureWindow(questionWindow, QPoint(1400, 1000),
                           Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FrmPercent"));
    setWindowTitle(QStringLiteral("Score Details"));
    setFixedSize(twipsToPixels(2880), twipsToPixels(1320));
    Label1 = captionLabel(QStringLiteral("Label1"), QStringLiteral("Number Correct"),
                          QRect(120, 120, 1800, 300));
    LblNumCorrect = numberLabel(QStringLiteral("LblNumCorrect"), QRect(1980, 90, 780, 330), Label1);
    Label2 = captionLabel(QStringLiteral("Label2"), QStringLiteral("Number Asked"),
                          QRect(120, 480, 1800, 300));
    LblNumAsked = numberLabel(QStringLiteral("LblNumAsked"), QRect(1980, 450, 780, 330), Label2);
    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setGeometry(twipsToPixels(840), twipsToPixels(870), twipsToPixels(1215),
                       twipsToPixels(375));
    CmdOK->setDefault(true);
    // OK is the way out: the window flags give the title bar no close button.
    connect(CmdOK, &QPushButton::clicked, this, &FrmPercent::accept);
}

void ShowScoreDetails(QWidget *questionWindow, qint32 numCorrect, qint32 numAsked) {
    // A stack object, destroyed as soon as exec returns, so nothing outlives the call.
    FrmPercent window(questionWindow);
    window.LblNumCorrect->setText(QString::number(numCorrect));
    window.LblNumAsked->setText(QString::number(numAsked));
    window.exec();
}
