/*
 * Shows a question's exhibit picture in its own top-level window that is not modal. DisplayExhibit
 * unscrambles the stored reference and either hands it to the simulator or shows the picture. It
 * reuses a graphic window that is already open. Otherwise it checks the file, writes the reference
 * into basGlobals::WindowMessage, creates an FrmBmp and calls FormLoad, which reads the reference
 * back. The window's position is kept in the "PNGX" and "PNGY" settings, in twips relative to its
 * screen's top-left corner: FormLoad reads them and done writes them.
 */
#include "presentation/windows/FrmBmp.h"

#include "documents/ExternalPrograms.h"
#include "documents/windows/HelpKey.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/Controls.h"
#include "platform/windows/FxImage.h"
#include "platform/windows/WindowFrame.h"
#include "presentation/Exhibit.h"
#include "startup/basGlobals.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using platform::pixelsToTwips;
using platform::twipsToPixels;

// OpenGraphicWindow finds the window by comparing top-level titles with this text, so a window
// whose title differs is never found again.
const QString kGraphicWindowCaption = QStringLiteral("Display Graphic");

namespace {

// Falls back to the primary screen when the window has no screen yet, and to a fixed 1024 by 768
// area when there is none, so callers always get a rectangle.
QRect screenOf(const QWidget *window) {
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Only the vertical position changes; each button keeps the x given at construction.
void placeButtons(QPushButton *first, QPushButton *second, int topTwips) {
    first->move(first->x(), twipsToPixels(topTwips));
    second->move(second->x(), twipsToPixels(topTwips));
}

} // namespace

// The parent is nullptr, so the window is a separate top-level window and not a child of the
// question window. m_questionWindow is a QPointer, which becomes null if the question window is
// destroyed.
FrmBmp::FrmBmp(QWidget *questionWindow, const QIcon &icon)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint)
    , m_questionWindow(questionWindow) {
    setObjectName(QStringLiteral("FrmBmp"));
    // Closing frees the window; DisplayExhibit keeps no pointer to it after showing it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(kGraphicWindowCaption);
    setWindowIcon(icon);
    resize(twipsToPixels(3885), twipsToPixels(3750));

    picPNG = platform::named(new platform::FxImage(this), QStringLiteral("picPNG"),
                             QStringLiteral("Exhibit"));
    picPNG->move(0, 0);
    CmdQuestion =
        platform::pushButton(this, QStringLiteral("CmdQuestion"), QStringLiteral("&Question"),
                             platform::twips(120, 2950, 1335, 375), true);
    CmdQuestion->setDefault(true);
    CmdClose = platform::pushButton(this, QStringLiteral("CmdClose"), QStringLiteral("&Close"),
                                    platform::twips(1560, 2950, 1335, 375), true);
    // Esc rejects the dialog, which closes it like the Close button.
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdQuestion, &QPushButton::clicked, this, [this] {
        // Does nothing once the question window has been destroyed.
        if (!m_questionWindow)
            return;
        m_questionWindow->show();
        m_questionWindow->raise();
        m_questionWindow->activateWindow();
    });
    HelpKeyFilter::install(this);
}

FrmBmp::~FrmBmp() = default;

// Places the window before loading the picture. It returns false before any resizing when the
// picture cannot be read; the window is never shown, and DisplayExhibit deletes it.
bool FrmBmp::FormLoad() {
    const QRect screen = screenOf(this);
    const QPoint at = GraphicWindowPosition(GetSetting(QStringLiteral("PNGX")),
                                            GetSetting(QStringLiteral("PNGY")));
    platform::moveFrameTo(this,
                          screen.topLeft() + QPoint(twipsToPixels(at.x()), twipsToPixels(at.y())));

    // DisplayExhibit sets WindowMessage to "{BMP=" reference "}" just before creating the window,
    // so this must run after that assignment.
    const QString reference = GetParam(basGlobals::WindowMessage, QStringLiteral("BMP"));
    if (!picPNG->loadPicture(ExhibitPicturePath(reference)))
        return false;
    const QSize picture = picPNG->pictureSize();
    picPNG->resize(picture);
    const GraphicWindowLayout layout =
        GraphicWindowSize(pixelsToTwips(picture.width()), pixelsToTwips(picture.height()),
                          pixelsToTwips(screen.height()));
    resize(twipsToPixels(layout.width), twipsToPixels(layout.height));
    placeButtons(CmdQuestion, CmdClose, layout.buttonTop);
    // The picture follows its control when the window is resized.
    picPNG->setScaledContents(true);
    return true;
}

void FrmBmp::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // picPNG is null for any resize before the constructor creates it. While minimized or
    // maximized the picture keeps its size.
    if (!picPNG || windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    const std::optional<GraphicWindowFit> fit =
        GraphicWindowResized(pixelsToTwips(width()), pixelsToTwips(height()),
                             pixelsToTwips(picPNG->width()), pixelsToTwips(picPNG->height()));
    // An empty result leaves the picture and buttons where they are.
    if (!fit)
        return;
    picPNG->resize(twipsToPixels(fit->pictureWidth), twipsToPixels(fit->pictureHeight));
    placeButtons(CmdQuestion, CmdClose, fit->buttonTop);
}

// Runs for Close, Esc and any other way of closing, so the position is saved however the window
// goes; it is stored relative to the screen, as FormLoad reads it.
void FrmBmp::done(int result) {
    const QRect screen = screenOf(this);
    PutSetting(QStringLiteral("PNGX"), QString::number(pixelsToTwips(x() - screen.left())));
    PutSetting(QStringLiteral("PNGY"), QString::number(pixelsToTwips(y() - screen.top())));
    QDialog::done(result);
}

FrmBmp *OpenGraphicWindow() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Hidden windows are skipped, and qobject_cast guards against another window that carries
        // the same title.
        if (window->isVisible() && window->windowTitle() == kGraphicWindowCaption) {
            if (auto *graphic = qobject_cast<FrmBmp *>(window))
                return graphic;
        }
    }
    return nullptr;
}

void DisplayExhibit(QWidget *questionWindow, const QString &caption, const QString &storedReference,
                    QLineEdit *txtDDE, const QIcon &icon) {
    const QString reference = UnscrambleText(storedReference);
    // Any caption other than "Display" launches the simulator; the reference is put in txtDDE when
    // one is given.
    if (caption != QStringLiteral("Display")) {
        if (txtDDE)
            txtDDE->setText(reference);
        LaunchSimulator();
        return;
    }
    if (FrmBmp *open = OpenGraphicWindow()) {
        // A minimized or maximized window is restored before it is brought forward.
        if (open->isMinimized() || open->isMaximized())
            open->showNormal();
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    const QString path = ExhibitPicturePath(reference);
    const auto warn = [&path] {
        platform::msgBox(ExhibitMissingMessage(path), platform::MsgIcon::Exclamation,
                         platform::MsgButtons::OK, basGlobals::AppTitle);
    };
    if (!QFileInfo(path).isFile()) {
        warn();
        return;
    }
    // FormLoad reads this, so it must be set before the window loads.
    basGlobals::WindowMessage = QStringLiteral("{BMP=") + reference + QStringLiteral("}");
    auto *window = new FrmBmp(questionWindow, icon);
    // A file that is there but is no picture gets the same warning and no empty window.
    if (!window->FormLoad()) {
        // A direct delete is needed because the window was never shown or closed, so
        // WA_DeleteOnClose never applies.
        delete window;
        warn();
        return;
    }
    window->show();
}
