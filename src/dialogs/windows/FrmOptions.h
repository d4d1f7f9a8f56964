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

private:
    void loadBoxes();
};

// Opens the options dialog modally over parent.
void ShowOptionsDialog(QWidget *parent);
