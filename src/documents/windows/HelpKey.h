#pragma once

#include <QObject>

class QWidget;

// Opens the help file with the busy pointer showing (F1 in every window).
void ShowHelp();

// F1 for a whole window: released anywhere in the window, it opens the help file. The window
// installs it once on itself (HelpKeyFilter::install(this)); it watches the window and every
// control in it, including controls added later, and lives as long as the window.
class HelpKeyFilter : public QObject {
    Q_OBJECT

public:
    static HelpKeyFilter *install(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit HelpKeyFilter(QWidget *window);
    void watch(QObject *object);
};
