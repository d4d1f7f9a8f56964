#include "runner/windows/FrmWrong.h"

#include "documents/windows/HelpKey.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "runner/ResultPrompt.h"
#include "startup/basGlobals.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using platform::twipsToPixels;

namespace {

// Auto-default lets Enter press whichever button has focus, not only a single default button.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(true);
    return b;
}

} // namespace

// The three parameters are read before any widget is built, because captions and enabled states
// depend on them.
FrmWrong::FrmWrong(QWidget *owner, const QPoint &anchor, std::function<void()> clearResultLabel)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_clearResultLabel(std::move(clearResultLabel)) {
    setObjectName(QStringLiteral("FrmWrong"));
    setWindowTitle(QStringLiteral("Results"));
    setModal(true);

    const QString &message = basGlobals::DialogMessage;
    // Only an exact "Y" counts; a missing or different value means a wrong answer, or not the last
    // question.
    const bool right = GetParam(message, QStringLiteral("IsRight")) == QStringLiteral("Y");
    const QString explanation = GetParam(message, QStringLiteral("Explanation"));
    const bool last = GetParam(message, QStringLiteral("IsLast")) == QStringLiteral("Y");

    picResult = new QLabel(this);
    picResult->setObjectName(QStringLiteral("picResult"));
    // The accessible name carries the result that the icon alone shows only visually.
    picResult->setAccessibleName(right ? QStringLiteral("Right") : QStringLiteral("Wrong"));
    picResult->setPixmap(
        style()
            ->standardIcon(right ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical)
            .pixmap(32, 32));
    lblResult = new QLabel(right ? QStringLiteral("Correct") : QStringLiteral("Incorrect"), this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    QFont bold = lblResult->font();
    bold.setBold(true);
    // A 1.5 times larger font, for example 8 points becomes 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    lblResult->setFont(bold);

    // On a right answer this button reads Close but still replies "GuessAgain"; Show Answer is
    // disabled then, Next is disabled on the last question, and Explanation is enabled only if
    // HasExplanation accepts the text.
    cmdGuessAgain = button(this, QStringLiteral("cmdGuessAgain"),
                           right ? QStringLiteral("&Close") : QStringLiteral("&Guess Again"));
    cmdShowAnswer = button(this, QStringLiteral("cmdShowAnswer"), QStringLiteral("&Show Answer"));
    cmdShowAnswer->setEnabled(!right);
    cmdNextQuestion =
        button(this, QStringLiteral("cmdNextQuestion"), QStringLiteral("&Next Question"));
    cmdNextQuestion->setEnabled(!last);
    cmdExplanation = button(this, QStringLiteral("cmdExplanation"), QStringLiteral("&Explanation"));
    cmdExplanation->setEnabled(HasExplanation(explanation));
    chkDontShow =
        new QCheckBox(QStringLiteral("&Don't show this window after each question"), this);
    chkDontShow->setObjectName(QStringLiteral("chkDontShow"));

    auto *top = new QHBoxLayout;
    top->addWidget(picResult);
    top->addWidget(lblResult, 1);
    auto *buttons = new QGridLayout;
    buttons->addWidget(cmdGuessAgain, 0, 0);
    buttons->addWidget(cmdShowAnswer, 0, 1);
    buttons->addWidget(cmdNextQuestion, 1, 0);
    buttons->addWidget(cmdExplanation, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(chkDontShow);

    // Only Show and Next pass true, so only they empty the question window's result label through
    // the callback.
    connect(cmdGuessAgain, &QPushButton::clicked, this,
            [this] { reply(QStringLiteral("GuessAgain"), false); });
    connect(cmdShowAnswer, &QPushButton::clicked, this,
            [this] { reply(QStringLiteral("Show"), true); });
    connect(cmdNextQuestion, &QPushButton::clicked, this,
            [this] { reply(QStringLiteral("Next"), true); });
    connect(cmdExplanation, &QPushButton::clicked, this,
            [this] { reply(QStringLiteral("Explanation"), false); });
    HelpKeyFilter::install(this);

    // The width is fixed and the height follows the layout's size hint; the window is centred on
    // anchor, so with width 438, height 200 and anchor (800, 500) its top-left lands at (581,
    // 400).
    const int width = twipsToPixels(6570);
    setFixedSize(width, sizeHint().height());
    move(anchor - QPoint(width / 2, height() / 2));
}

// Reply is written into DialogMessage before accept closes the dialog, so the caller finds it once
// exec returns.
void FrmWrong::reply(const QString &value, bool clearLabel) {
    SetParam(basGlobals::DialogMessage, QStringLiteral("Reply"), value);
    if (clearLabel && m_clearResultLabel)
        m_clearResultLabel();
    accept();
}

// Every way of closing passes through done, including the close box and Escape, so the checkbox is
// honoured however the dialog ends.
void FrmWrong::done(int result) {
    // m_asked limits the question to once per dialog, even if done is called again.
    if (chkDontShow->isChecked() && !m_asked) {
        m_asked = true;
        const QString &blank = basGlobals::BlankLine;
        const platform::MsgAnswer answer = platform::msgBox(
            QStringLiteral("You have selected to not show the Results window after each ") +
                QStringLiteral("question.") + blank +
                QStringLiteral("If you would like to restore ") +
                QStringLiteral("the Results window at a later time, select the Options ") +
                QStringLiteral("menu item at the top of the window, and select the menu item ") +
                QStringLiteral("\"Show Results after Each Question\"") + blank +
                QStringLiteral(
                    "Click OK to continue, or Cancel to not change this option right now."),
            platform::MsgIcon::Question, platform::MsgButtons::OKCancel, basGlobals::AppTitle);
        // Only OK stores Prompt as FALSE; Cancel leaves the setting unchanged, and the dialog
        // closes either way.
        if (answer == platform::MsgAnswer::OK)
            PutSetting(QStringLiteral("Prompt"), QStringLiteral("FALSE"));
    }
    QDialog::done(result);
}
