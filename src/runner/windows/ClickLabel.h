#pragma once

#include <QLabel>

// A label that reports a left click (the question window's text, link and answer labels) and
// carries a tag, as the question text's links need.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(QWidget *parent = nullptr)
        : QLabel(parent) {}

    QString tag;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
