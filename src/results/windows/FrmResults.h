#pragma once

#include "results/ResultTally.h"
#include "results/ResultsFigures.h"

#include <QDialog>
#include <array>

class OpenExam;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The results of a simulated or adaptive exam: the required score and the user's score as
// bars and numbers, the verdict, and the way on to the report. It reads the hand-over the
// question window left in basGlobals::WindowMessage when it opens and keeps its own copy.
class FrmResults : public QDialog {
    Q_OBJECT

public:
    // exam: the open exam, whose subcategories and question links the tally reads.
    FrmResults(QWidget *owner, OpenExam *exam);

    const ResultsFigures &figures() const { return m_figures; }
    const ResultTally &tally() const { return m_tally; }

    // The report of the tallied results, written and opened.
    void WriteResultsReport();

    std::array<QLabel *, 6> Label1{};
    QLabel *Label2 = nullptr;
    QFrame *fraMain = nullptr;
    std::array<QProgressBar *, 2> GResult{};
    QLabel *Image1 = nullptr;
    QLabel *LblStatus = nullptr;
    QLabel *LblYourScore = nullptr;
    QLabel *LblYouNeeded = nullptr;
    QLabel *lblStat = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdDetail = nullptr;
    QPushButton *CmdPrint = nullptr;

    void done(int result) override;

private:
    void buildControls();
    void placeWindow();
    void showFigures();
    // Tallies once per window (busy pointer meanwhile, messages after); true when the tally
    // is there.
    bool ensureTallied();
    void onReport();
    void setStatusText(const QString &text);

    OpenExam *m_exam = nullptr;
    QString m_handOver;
    ResultsFigures m_figures;
    ResultTally m_tally;
};
