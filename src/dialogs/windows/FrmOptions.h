#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTabWidget;

// The options dialog: three runner behaviours and the question font, each written to the
// settings at once (there is no cancel).
class FrmOptions : public QDialog {
    Q_OBJECT

public:
    explicit FrmOptions(QWidget *parent = nullptr);

    QTabWidget *TabMain = nullptr;
    QCheckBox *chkEnableCheat = nullptr;
    QCheckBox *chkShowResults = nullptr;
    QCheckBox *chkUseEffects = nullptr;
    QPushButton *cmdFont = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *cmdDefault = nullptr;

protected:
    // Esc presses "Restore Defaults", the dialog's cancel button; the dialog stays open.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadBoxes();
};

// Opens the options dialog modally over parent.
void ShowOptionsDialog(QWidget *parent);
