#pragma once

#include "exchange/ImportPlan.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Import Questions": what an import will make of a question file before anything is written.
// It shows the exam's name (editable), the questions per type, the questions left out with the
// reasons, the notes and the exam file the import will write in the program folder. OK asks
// before replacing an existing exam and closes with the chosen name and file.
class FrmImportSummary : public QDialog {
    Q_OBJECT

public:
    FrmImportSummary(const exchange::ImportPlan &plan, const QString &sourceFile,
                     QWidget *parent = nullptr);

    QString examName() const;
    // The exam file for the current name: in the program folder; an existing file whose name
    // differs only in letter case is that file.
    QString examPath() const;

    QLineEdit *txtExamName = nullptr;
    QLabel *lblFile = nullptr;
    QLabel *lblCounts = nullptr;
    QListWidget *LBSkipped = nullptr;
    QListWidget *LBNotes = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCancel = nullptr;

private:
    void updateFile();
    void confirm();
};
