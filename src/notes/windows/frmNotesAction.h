#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The main window's notes dialog: export all notes to an editor or delete them all. The choice
// goes back in DialogMessage: "Export", "DeleteAll", "Cancel" or empty (closed without a
// choice). Unless cancelled, the editor path is checked and stored under "Editor" on closing.
class frmNotesAction : public QDialog {
    Q_OBJECT

public:
    explicit frmNotesAction(QWidget *mainWindow);

    QRadioButton *Opt[2] = {};
    QLabel *Label1 = nullptr;
    QLineEdit *txtEditor = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

public slots:
    // Esc: the Cancel button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onOK();
    void onCancel();

    bool m_byButton = false;
};
