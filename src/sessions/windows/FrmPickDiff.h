#pragma once

#include "sessions/TestSettings.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Test Settings": the number of questions, the minutes and optionally the difficulty levels
// of a skills assessment. Its input is basGlobals::DialogMessage when it is created ("QDONLY"
// or the difficulty settings text); its reply goes back there: "OK", the chosen Priority list
// in parentheses, or empty when cancelled.
class FrmPickDiff : public QDialog {
    Q_OBJECT

public:
    // questions and minutes are what the dialog hands back unless OK is chosen.
    explicit FrmPickDiff(QWidget *parent = nullptr, int questions = 0, int minutes = 0);

    bool quantityOnly() const { return m_quantityOnly; }
    int chosenQuestions() const { return m_questions; }
    int chosenMinutes() const { return m_minutes; }

    QGroupBox *fraQD = nullptr;
    QComboBox *cboNumber = nullptr;
    QLabel *lblQuestionsIn = nullptr;
    QComboBox *cboMinutes = nullptr;
    QLabel *lblMins = nullptr;
    QGroupBox *fra = nullptr;
    QRadioButton *opLevel[2] = {};
    QListWidget *LBDiff = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCancel = nullptr;

public slots:
    // Cancel, and Esc: an empty reply.
    void reject() override;

protected:
    // Closed without a button: the reply set when the dialog loaded stands.
    void closeEvent(QCloseEvent *event) override;

private:
    void load();
    void onRandomLevels(bool checked);
    void onChosenLevels(bool checked);
    void onOK();

    QList<DifficultyLevel> m_levels;
    bool m_quantityOnly = false;
    int m_questions = 0;
    int m_minutes = 0;
};
