#pragma once

#include <QDialog>
#include <QPointer>

class QIcon;
class QLineEdit;
class QPushButton;
namespace platform {
class FxImage;
}

// The graphic window: a question's exhibit picture, not modal, beside the question window. It
// reads the picture's reference from basGlobals::WindowMessage ("BMP") when it loads and
// remembers its position ("PNGX", "PNGY"). Its caption "Display Graphic" is how the question
// window finds it again and closes it (CloseAuxWindows).
class FrmBmp : public QDialog {
    Q_OBJECT

public:
    // questionWindow: brought forward by CmdQuestion. icon: the main window's icon.
    FrmBmp(QWidget *questionWindow, const QIcon &icon);
    ~FrmBmp() override;

    // Window load: position, picture, size. False when the picture cannot be read.
    bool FormLoad();

    platform::FxImage *picPNG = nullptr;
    QPushButton *CmdQuestion = nullptr;
    QPushButton *CmdClose = nullptr;

    // Closing by any means stores the position.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_questionWindow;
};

// The caption every graphic window carries.
extern const QString kGraphicWindowCaption;

// A click on the question window's cmdDisplay. caption: the button's caption ("Display" or
// "Simulator"); storedReference: the question's Bitmap as stored (scrambled); txtDDE: the
// question window's DDE box, which receives the simulator's reference.
void DisplayExhibit(QWidget *questionWindow, const QString &caption, const QString &storedReference,
                    QLineEdit *txtDDE, const QIcon &icon);

// The graphic window open now, if any.
FrmBmp *OpenGraphicWindow();
