#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Test Link": tries a link through the launcher three ways, to see what an exam's link does.
class fTestLink : public QDialog {
    Q_OBJECT

public:
    explicit fTestLink(QWidget *parent = nullptr);

    // What cmd(index) hands to the launcher for the typed text.
    static QString TextToLaunch(int index, const QString &typed);
    // The action of cmd(index).
    void LaunchWith(int index);

    QLabel *Label1 = nullptr;
    QLineEdit *txt = nullptr;
    QPushButton *cmd[3] = {};
};

// Shows the link test window (Ctrl+Shift+T in the main window); an open one is brought to
// the front.
void ShowTestLinkWindow(QWidget *parent);
