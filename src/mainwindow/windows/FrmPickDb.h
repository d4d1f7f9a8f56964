#pragma once

#include "startup/ExamInfoRecord.h"

#include <QDialog>
#include <QList>
#include <QTimer>

class QListWidget;
class QListWidgetItem;
class QPushButton;
namespace platform {
class FxLabel;
}

// "Select Exam": lists the exams of the program folder by display name. On OK it fills
// basGlobals::ExamInfo and sets "CHOSEDB" in basGlobals::WindowMessage.
class FrmPickDb : public QDialog {
    Q_OBJECT

public:
    explicit FrmPickDb(QWidget *parent = nullptr);
    ~FrmPickDb() override;

    // The one-shot fill that runs 300 ms after the dialog opens; public so tests can run it.
    void FillList();
    // True when the fill found no exam at all (the program then ends).
    bool noExamFound() const { return m_noExam; }

    QListWidget *LBSubjects = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCancel = nullptr;
    platform::FxLabel *fxlMain = nullptr;
    QTimer *Timer1 = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void endBusy();
    void onTimer();
    void confirm();

    QList<ExamInfoRecord> m_candidates;
    bool m_noExam = false;
    bool m_busy = false;
};
