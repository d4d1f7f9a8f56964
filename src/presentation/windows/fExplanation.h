#pragma once

#include "presentation/ExplanationContent.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTimer;
namespace platform {
class FxImage;
class KeyPreview;
} // namespace platform

// The explanation window: the question's web links, then the explanation's texts and
// pictures, on a surface that scrolls inside a viewport. It reads the explanation from
// basGlobals::DialogMessage ("DATA") when it loads, lays itself out once from its load timer,
// sizes itself to the content and remembers its position ("EXPX", "EXPY"). Shown modally;
// nothing is returned.
class fExplanation : public QDialog {
    Q_OBJECT

public:
    // currentWebLinks: the Web text of the question shown (CurrentWebLinks).
    fExplanation(QWidget *owner, const QString &currentWebLinks);
    ~fExplanation() override;

    // Places the window at its saved position.
    void AdjustFormToSavedValues();
    // What tmrLoad does when it fires (once): the layout, with the hourglass pointer.
    void LoadTimerAction();
    void Layout();
    // The arrangement of the controls for the window's size (Resizing).
    void Arrange();

    bool isLoaded() const { return m_loaded; }
    // Twips on the surface below the last element.
    int contentBottom() const { return m_contentBottom; }
    // The labels holding a link or a text, in display order.
    QList<QLabel *> labelsInUse() const { return lbl.mid(0, m_labelsUsed); }
    // A label's link ("WebURL"n as stored); empty for a text.
    QString tagOf(const QLabel *label) const;

    // Controls, by their control names. Arrays hold the elements loaded so far.
    QWidget *picSmall = nullptr;
    QWidget *picHuge = nullptr;
    QList<QLabel *> lbl;
    QList<platform::FxImage *> pic;
    QScrollBar *VScroll = nullptr;
    QPushButton *cmdClose = nullptr;
    QStatusBar *sb = nullptr;
    QTimer *tmrLoad = nullptr;

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *label(int index);
    platform::FxImage *picture(int index);
    void makePlainText(QLabel *label);
    void makeLink(QLabel *label, const QString &tag);
    void applyFontSettings(QLabel *label);
    // Stacks the elements again at their current widths.
    void restack();
    void applyScrollRule();
    void onScroll(int value);
    void followLink(const QLabel *label);
    void showLinkTarget(const QLabel *label);
    // Scrolls the content the least that shows a control reached with the keyboard.
    void scrollIntoView(const QWidget *widget);
    bool onKey(QKeyEvent *event);
    void savePlacement();
    QPoint screenOrigin() const;

    QString m_webLinks;
    QList<QuestionElement> m_elements;
    QList<QString> m_tags;    // per label
    QList<QWidget *> m_order; // elements in display order
    int m_labelsUsed = 1;
    int m_contentBottom = 0;
    bool m_layoutInProgress = false;
    bool m_loaded = false;
    bool m_placementSaved = false;
    platform::KeyPreview *m_keys = nullptr;
};
