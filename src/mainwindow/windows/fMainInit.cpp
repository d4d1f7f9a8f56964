// Preparing the main window, its keys, its title effects and its closing.
#include "mainwindow/windows/fMain.h"

#include "documents/windows/HelpKey.h"
#include "documents/windows/fTestLink.h"
#include "platform/FileNames.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/FxImage.h"
#include "platform/windows/FxLabel.h"
#include "platform/windows/WindowFrame.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"
#include "storage/VbNumber.h"
#include "storage/windows/WindowPlacementUi.h"
#include "storage/windows/fDebug.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <utility>

using platform::pixelsToTwips;
using platform::twipsToPixels;

// Stops the timer so it cannot fire again and marks the form as loading. It then fills the
// controls from settings, sets titles, effects, icons and menus, and places the window. Unless a
// subcategory came on the command line, it opens the database at once. Returns false only when
// that opening fails.
bool fMain::InitForm() {
    tmrLoad->stop();
    m_loading = true;
    basGlobals::BlankLine = QStringLiteral("\r\n\r\n");
    m_automatedAdaptive = false;

    const LoadedSettings loaded = LoadSettings();
    m_commentsAddress = loaded.commentsAddress;
    m_webLink = loaded.webLink;
    lblWebLink->setText(loaded.webCaption);
    m_studyCount = loaded.questionCount;
    // The scroll bar holds 250 minus the count, so 50 questions gives 200. Its signals are blocked
    // so that no connected slot reacts while the stored count is put in.
    VSNumQ->blockSignals(true);
    VSNumQ->setValue(250 - loaded.questionCount);
    VSNumQ->blockSignals(false);
    LblNumQ->setText(QString::number(loaded.questionCount));
    OptType[int(loaded.defaultMode)]->setChecked(true);

    basGlobals::DebugEnabled = GetSetting(QStringLiteral("SHOWDEBUG")) == QStringLiteral("Y");
    // The credits link reads "Credits" unless the settings name it otherwise.
    lblAuthorU->setText(GetSettingDefault(QStringLiteral("SECONDLINE"), QStringLiteral("Credits")));

    // Each mode's option button is shown unless its setting reads exactly "FALSE", so a missing
    // setting shows it. The Start button is enabled once any mode is shown and is never disabled
    // here.
    const struct {
        const char *key;
        int index;
    } modeKeys[] = {{"ADPT", 2}, {"STUD", 0}, {"SIMU", 1}, {"FLAS", 3}};
    for (const auto &m : modeKeys) {
        const bool shown = GetSetting(QString::fromLatin1(m.key)) != QStringLiteral("FALSE");
        OptType[m.index]->setVisible(shown);
        if (shown)
            CmdStart->setEnabled(true);
    }

    applyTitles();

    // Any NOEFFECTS value other than "Y" keeps the effects on; turning them off clears the effect
    // of all three controls.
    const bool effects = GetSetting(QStringLiteral("NOEFFECTS")) != QStringLiteral("Y");
    if (effects) {
        picLogo->setEffect(98);
    } else {
        lblTitle->setEffect(0);
        lblPresents->setEffect(0);
        picLogo->setEffect(0);
    }
    mnuLabs->menuAction()->setVisible(false);

    const QString logo = platform::joinPath(platform::programFolder(), QStringLiteral("m16.png"));
    if (platform::pathExists(logo) && picLogo->loadPicture(logo))
        picLogo->show();
    const QString icon = platform::joinPath(platform::programFolder(), QStringLiteral("di.ico"));
    if (platform::pathExists(icon))
        setWindowIcon(QIcon(platform::resolvePath(icon)));
    SetSkillCheckMenu();

    lblPresents->setCaption(
        GetSettingDefault(QStringLiteral("PresentedBy"), SettingDefaults::PresentedBy));
    // With no presenter line, the title is centred in its picture both ways instead: a 200-wide
    // title in a 400-wide picture goes to x = 100.
    if (lblPresents->caption().isEmpty()) {
        lblTitle->move((picTitle->width() - lblTitle->width()) / 2,
                       (picTitle->height() - lblTitle->height()) / 2);
    }

    LblPhoneNumber->setText(GetSettingDefault(QStringLiteral("PhoneNumber"), QString()));
    lblCopyright->setText(GetSettingDefault(QStringLiteral("Copyright"), QString()));
    LblSubCat->clear();
    pbGauge->resize(twipsToPixels(3855), pbGauge->height());
    mnuInstall->menuAction()->setVisible(false);
    mnuSims->menuAction()->setVisible(false);
    SetTextMenus();

    placeWindow();
    picPNG->hide();

    // With a subcategory on the command line, the database is not opened here and the form stays
    // marked as loading. Otherwise it is opened now, and the result is true only when a successful
    // open cleared m_loading.
    if (basGlobals::CommandLineSubcategory.isEmpty()) {
        LoadingTimerAction();
        return !m_loading;
    }
    return true;
}

// APP_TITLE is used when set, and the short title falls back to it. TITLE_SIZE changes the font
// only when it parses as a number strictly between 8.25 and 36, so "8.25" or "40" keep the current
// size. Without APP_TITLE, both titles come from SettingDefaults and TITLE_SIZE is ignored.
void fMain::applyTitles() {
    const QString title = GetSetting(QStringLiteral("APP_TITLE"));
    if (!title.isEmpty()) {
        basGlobals::AppTitle = title;
        const QString shortTitle = GetSetting(QStringLiteral("APP_TITLE_SHORT"));
        basGlobals::AppTitleShort = shortTitle.isEmpty() ? title : shortTitle;
        const QString size = GetSetting(QStringLiteral("TITLE_SIZE"));
        const std::optional<double> points = vb::numericValue(size);
        if (points && *points > 8.25 && *points < 36) {
            QFont font = lblTitle->font();
            font.setPointSizeF(*points);
            lblTitle->setFont(font);
        }
    } else {
        basGlobals::AppTitle = SettingDefaults::AppTitle;
        basGlobals::AppTitleShort = SettingDefaults::AppTitleShort;
    }
    // The short title stays the program's task title (messages use it); the desktop shows the
    // name of the desktop entry. No display name: Qt would append it to every window title.
    setWindowTitle(basGlobals::AppTitle);
    lblTitle->setCaption(basGlobals::AppTitle);
    lblStatus->clear();
}

void fMain::placeWindow() {
    // Without any screen, placement assumes a 1024×768 screen that is all usable.
    const QScreen *s = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect screen = s ? s->geometry() : QRect(0, 0, 1024, 768);
    const QRect area = s ? s->availableGeometry() : screen;
    const int x = vb::settingInt(GetSetting(QStringLiteral("MAINX")));
    const int y = vb::settingInt(GetSetting(QStringLiteral("MAINY")));
    // The stored place is the frame's. It is taken when its title bar can be grabbed on a
    // screen; otherwise the frame goes to the top-left corner of the usable screen area.
    const QPoint stored = screen.topLeft() + QPoint(twipsToPixels(x), twipsToPixels(y));
    // Both coordinates must be positive and, in twips, smaller than the screen's size, so a stored
    // 0 on either axis also sends the window to the corner.
    if (x > 0 && y > 0 && x < pixelsToTwips(screen.width()) && y < pixelsToTwips(screen.height()) &&
        platform::titleBarOnScreen(stored, width()))
        platform::moveFrameTo(this, stored);
    else
        platform::moveFrameTo(this, area.topLeft());
}

// Opens the pending start file once, since exchange clears it and a later call opens the database
// instead; with no start file it opens the database. A failure ends the program and leaves
// m_loading true for InitForm to report.
void fMain::LoadingTimerAction() {
    tmrLoad->stop();
    m_loading = true;
    const QString startFile = std::exchange(m_startExamFile, QString());
    if (startFile.isEmpty() ? OpenDB(QString()) : OpenExamFile(startFile))
        m_loading = false;
    else
        endProgram();
}

void fMain::DisableLoadTimer() {
    tmrLoad->stop();
}

bool fMain::onKey(QKeyEvent *event) {
    // Only Esc is handled on a key press; F1 and the Ctrl+Shift shortcuts act on any other event
    // type passed here, with auto-repeats ignored.
    if (event->type() == QEvent::KeyPress) {
        // Esc presses the Exit button (the window's cancel button).
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            Command4->click();
            return true;
        }
        return false;
    }
    if (event->isAutoRepeat())
        return false;
    // Only Shift, Ctrl and Alt count, so other modifier flags such as the keypad's do not stop a
    // match.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
        ShowHelp();
        return true;
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_T) {
        ShowTestLinkWindow(this);
        return true;
    }
    // Ctrl+Shift+D toggles debugging and stores the choice under SHOWDEBUG, which InitForm reads
    // on the next start; turning it off also closes the debug window.
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_D) {
        if (!basGlobals::DebugEnabled) {
            basGlobals::DebugEnabled = true;
            LogDebug(QStringLiteral("Debugging turned on."));
            PutSetting(QStringLiteral("SHOWDEBUG"), QStringLiteral("Y"));
        } else {
            basGlobals::DebugEnabled = false;
            PutSetting(QStringLiteral("SHOWDEBUG"), QStringLiteral("N"));
            DebugWindowSink::instance().closeWindow();
        }
        return true;
    }
    return false;
}

void fMain::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // Acts only when the window becomes active: the picture is repainted once loading is done, and
    // automated adaptive runs are rescheduled when that mode is on.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (!m_loading)
        picPNG->update();
    if (m_automatedAdaptive)
        scheduleAutomatedAdaptive();
}

void fMain::onExit() {
    close();
}

void fMain::closeEvent(QCloseEvent *event) {
    // endProgram closes all windows, which may close this one again; the flag lets that second
    // close pass straight through without saving twice.
    if (m_unloading) {
        event->accept();
        return;
    }
    m_unloading = true;
    // The position is stored in twips, and not while minimized, so the last normal place is kept
    // for placeWindow.
    if (!isMinimized()) {
        PutSetting(QStringLiteral("MAINX"), QString::number(pixelsToTwips(x())));
        PutSetting(QStringLiteral("MAINY"), QString::number(pixelsToTwips(y())));
    }
    CloseReviewMaps();
    WriteINI();
    // Lock files of the old database engine, never SQLite's own journals.
    QDir folder(platform::programFolder());
    const QStringList locks = folder.entryList({QStringLiteral("*.ldb")}, QDir::Files);
    for (const QString &lock : locks)
        folder.remove(lock);
    event->accept();
    endProgram();
}

// Closes the debug window and releases the open exam, then closes every window and quits the event
// loop.
void fMain::endProgram() {
    DebugWindowSink::instance().closeWindow();
    m_exam.reset();
    QApplication::closeAllWindows();
    QApplication::quit();
}
