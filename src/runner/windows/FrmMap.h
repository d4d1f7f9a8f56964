#pragma once

#include <QDialog>
#include <QList>
#include <optional>

class ClickLabel;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

// The review map: every question number of the session with its status letters, in columns.
// Clicking a number chooses that question; Close (or Esc) chooses none. Both only hide the
// map, so the question window shows the same map again next time; closing it for good (its
// close box, or the question window going) saves its place under "frmScore".
class FrmMap : public QDialog {
    Q_OBJECT

public:
    explicit FrmMap(QWidget *owner);

    // Set by the question window before Init: the number of questions, their status bits
    // (question j at questionStatus[j - 1], see MapStatus) and whether the session is in
    // review.
    int iNumQuestions = 0;
    QList<int> questionStatus;
    bool reviewMode = false;

    void Init();
    // Ends the map for good: keeps the filter and the map's place, then deletes it.
    void Unload();
    // The question chosen the last time the map was shown; none when it was closed.
    std::optional<int> chosenQuestion() const { return m_chosen; }

    QWidget *picSmall = nullptr;
    QWidget *picHuge = nullptr;
    QList<ClickLabel *> lblNum;
    QScrollBar *VScroll = nullptr;
    QCheckBox *chkIncorrectOnly = nullptr;
    QGroupBox *fra = nullptr;
    QLabel *lblLegendRight = nullptr;
    QLabel *lblLegendWrong = nullptr;
    QPushButton *CmdOK = nullptr;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildGrid();
    ClickLabel *numberLabel(int index);
    void onNumberClicked(const ClickLabel *label);
    void updateScrollBar();
    void applyScroll(int value);
    void arrange();
    void storeIncorrectOnly();
    void keepState();

    std::optional<int> m_chosen;
    int m_canvasHeight = 0;
};
