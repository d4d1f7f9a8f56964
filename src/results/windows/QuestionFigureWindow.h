#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>

class QLabel;

// What the question information and score windows share: the grey look with a stretched
// background picture, the bold fonts, and a place kept relative to the running question
// window whenever they load or get the focus.
class QuestionFigureWindow : public QDialog {
    Q_OBJECT

public:
    // offset: in twips from the question window's left and top edges.
    QuestionFigureWindow(QWidget *questionWindow, const QPoint &offset, Qt::WindowFlags flags);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // A caption label ("MS Sans Serif" 9.75 bold) and a number label (12 bold); a screen reader
    // reads the number with the caption it belongs to as its description.
    QLabel *captionLabel(const QString &name, const QString &text, const QRect &twipsRect);
    QLabel *numberLabel(const QString &name, const QRect &twipsRect, const QLabel *caption);

private:
    void place();

    QPointer<QWidget> m_questionWindow;
    QPoint m_offset;
    // Painted by the window itself: a decoration is no control a screen reader should list.
    QPixmap m_background;
};
