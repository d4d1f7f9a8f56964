#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class ExamDatabase;
class QKeyEvent;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTimer;
namespace platform {
class KeyPreview;
}

// The graphs of the historical analysis: one row per subcategory, a caption and a bar, in a
// scrolling panel. Opened with an empty WindowMessage it shows the history counters of the
// main window's subcategories ("Historical Analysis"); opened with the detailed results of an
// exam in WindowMessage (SimTestResults "Y") it shows that exam ("Detailed Exam Results").
// The rows are drawn once, by tmrLoad, shortly after the window is on screen. Its place is
// kept under "frmScore", shared with the review map.
class FrmScore : public QDialog {
    Q_OBJECT

public:
    // owner: the window it opens from (its icon is taken). groups: the main window's
    // subcategory list, copied by GetGroups in history mode; may be null.
    FrmScore(QWidget *owner, const QListWidget *groups);
    ~FrmScore() override;

    // Copies the main window's subcategory list into LBGroup, texts and GroupIDs.
    void GetGroups();
    // What tmrLoad does: chooses the mode and draws the rows.
    void LoadTimerAction();

    // 1 history, 2 exam results; 0 until the rows are drawn.
    int graphMode() const { return m_graphMode; }
    // The highest row whose controls exist (1 at load).
    int highestRow() const { return int(pbMain.size()) - 1; }
    // Whether drawing has ended (completely or stopped by a failure).
    bool isDrawn() const { return m_drawn; }
    // Twips: the bottom of the last created row plus 200, 0 while only the two rows the window
    // starts with exist.
    int contentHeight() const { return m_contentHeight; }

    QWidget *picSmall = nullptr;
    QWidget *picHuge = nullptr;
    QList<QLabel *> LblGraph;
    QList<QProgressBar *> pbMain;
    QList<QLabel *> lblInfo;
    QScrollBar *VScroll = nullptr;
    QLabel *lblMsg = nullptr;
    QLabel *picInfo = nullptr;
    QPushButton *CmdExit = nullptr;
    QListWidget *LBGroup = nullptr;
    QTimer *tmrLoad = nullptr;

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void addRowControls(int k, int captionTop, int barTop);
    // Creates row k when needed and shows its caption; false when the window went away
    // meanwhile.
    bool EnsureGraphRow(int k);
    void LoadHistoryGraphs();
    // False when the window went away meanwhile (then nothing of it may be touched).
    bool DrawHistoryGraph(int k, const ExamDatabase &db, const QList<qint32> &questions);
    void LoadResultGraphs();
    // False when the window went away meanwhile; a failed bar is reported and drawing goes on.
    bool DrawResultGraph(int k);
    // Steps the bar of row k up to percent; false when the window went away meanwhile.
    bool fillBar(int k, int percent);
    void showNoActivity(int k);
    void UpdateDetails(int k);
    void updateScrollBar();
    void applyScroll();
    void arrange();
    bool onKey(QKeyEvent *event);
    // A 30 ms step and the pending window events; false when the window was closed or
    // deleted meanwhile.
    bool pauseStep();
    bool letEventsRun();

    QPointer<const QListWidget> m_groups;
    platform::KeyPreview *m_keys = nullptr;
    int m_graphMode = 0;
    QList<qint32> m_right;
    QList<qint32> m_second; // Asked (history) or Wrong (exam results)
    int m_contentHeight = 0;
    int m_f2Row = 0;
    QString m_handOver;
    bool m_closed = false;
    bool m_drawn = false;
};

// "Historical &Analysis": WindowMessage is emptied and the history window opens without
// modality, or comes forward when it is open already.
FrmScore *ShowHistoricalAnalysis(QWidget *owner, const QListWidget *groups);
// The results window's "&Detail": the detailed results go into WindowMessage and the window
// opens modally over owner.
void ShowDetailedResults(QWidget *owner, const QString &simTestResults);
