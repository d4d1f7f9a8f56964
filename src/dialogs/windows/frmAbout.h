#pragma once

#include <QDialog>

class QPushButton;
class QTimer;
namespace platform {
class FxImage;
class FxLabel;
} // namespace platform

// The about window: the program's picture and the credit lines of the settings, one after
// another with a changing colour and effect. Closes on OK, on a click on the picture or the
// credits, and when it loses the focus.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);

    // One timer step; public so tests can drive the credits.
    void Tick();
    int creditIndex() const { return m_index; }
    int styleCounter() const { return m_counter; }

    platform::FxImage *picPNG = nullptr;
    platform::FxLabel *fxlblCredits = nullptr;
    QPushButton *cmdOK = nullptr;
    QTimer *tmrCredits = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void closeNow();

    bool m_closing = false;
    int m_creditCount = 0;
    int m_index = 0;
    int m_counter = 0;
    bool m_pictureLoaded = false;
    bool m_noEffects = false;
    bool m_wasActive = false;
};

// Opens the about window modally over parent.
void ShowAboutWindow(QWidget *parent);
