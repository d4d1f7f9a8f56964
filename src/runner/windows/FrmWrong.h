#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The per-question result window of study sessions and flash cards. It reads IsRight,
// Explanation and IsLast from basGlobals::DialogMessage and writes the user's choice back as
// Reply: "GuessAgain", "Show", "Next" or "Explanation".
class FrmWrong : public QDialog {
    Q_OBJECT

public:
    // anchor: the point (global) the window is centred on. clearResultLabel empties the
    // question window's result label ("Show Answer" and "Next Question" do that).
    FrmWrong(QWidget *owner, const QPoint &anchor, std::function<void()> clearResultLabel);

    QLabel *lblResult = nullptr;
    QLabel *picResult = nullptr;
    QPushButton *cmdGuessAgain = nullptr;
    QPushButton *cmdShowAnswer = nullptr;
    QPushButton *cmdNextQuestion = nullptr;
    QPushButton *cmdExplanation = nullptr;
    QCheckBox *chkDontShow = nullptr;

    void done(int result) override;

private:
    void reply(const QString &value, bool clearLabel);

    std::function<void()> m_clearResultLabel;
    bool m_asked = false;
};
