#pragma once

#include <QDialog>

class ExamDatabase;
class QPlainTextEdit;
class QPushButton;

// The notes window of one question: opened from the question window's Notes button with the
// request in DialogMessage ("QID", "Note"), not modal. OK stores the note at once and has the
// question window take it over (its timer "TmrRefreshNotes"); closing otherwise asks first
// when the text was changed. The window keeps the question it was opened for. It belongs to
// the question window and deletes itself when closed.
class frmNotes : public QDialog {
    Q_OBJECT

public:
    // db is the open exam's database; it outlives the question window that owns this window.
    frmNotes(QWidget *questionWindow, ExamDatabase &db);

    QString questionId() const { return m_qid; }
    // Whether the text differs from the note as it was when the window opened.
    bool noteChanged() const;
    // SaveNote: stores the text when it was changed; true when it was stored.
    bool SaveNote();

    QPlainTextEdit *txtNotes = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;

public slots:
    // Esc: the Cancel button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onOK();
    void onCancel();
    void onHelp();
    void arrange();
    void limitLength();

    ExamDatabase *m_db;
    QString m_qid;
    QString m_shownText;
    QString m_closeMark;
    qsizetype m_lastLength = 0;
};

// The Notes button of the question window: puts the request for qid and its note into
// DialogMessage and shows the notes window. While one is open for this question window it is
// brought forward instead.
frmNotes *OpenNotesWindow(QWidget *questionWindow, ExamDatabase &db, qint32 qid,
                          const QString &note);

// Starts the refresh of the question window that runs the session (its timer
// "TmrRefreshNotes"), looked up by name.
void StartNotesRefresh(QWidget *questionWindow);
