/*
 * Runs the about window: a picture sits above a label that cycles through the settings' credit
 * lines on a timer. The first timer step loads the picture. Every later step takes the next line,
 * colour and effect from NextCreditStep, and m_index and m_counter carry that state between steps.
 * closeNow stops the timer and closes the window. It is reached from OK, from a mouse press on the
 * picture or the credits through the event filter, and from losing activation after having been
 * active.
 */
#include "dialogs/windows/frmAbout.h"

#include "dialogs/AboutCredits.h"
#include "documents/windows/HelpKey.h"
#include "platform/FileNames.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/Controls.h"
#include "platform/windows/FxImage.h"
#include "platform/windows/FxLabel.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

using platform::twipsToPixels;

namespace {
constexpr int kPictureHeight = 156;
constexpr int kWidth = 354;
} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(AboutCaption(basGlobals::AppTitle));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    platform::setBackgroundColour(this, Qt::black);
    setAutoFillBackground(true);
    if (parent)
        setWindowIcon(parent->windowIcon());
    // Read once here: with "Y", neither the picture nor the credits get an effect.
    m_noEffects = GetSetting(QStringLiteral("NOEFFECTS")) == QStringLiteral("Y");

    picPNG = platform::named(new platform::FxImage(this), QStringLiteral("picPNG"),
                             QStringLiteral("About picture"));
    picPNG->setGeometry(0, 0, 353, kPictureHeight);
    picPNG->installEventFilter(this);

    fxlblCredits = platform::named(new platform::FxLabel(this), QStringLiteral("fxlblCredits"));
    fxlblCredits->setGeometry(0, kPictureHeight, kWidth, twipsToPixels(1335));
    fxlblCredits->setAlignment(Qt::AlignCenter);
    fxlblCredits->setWordWrap(true);
    QFont font = fxlblCredits->font();
    font.setPointSizeF(12);
    font.setBold(true);
    fxlblCredits->setFont(font);
    fxlblCredits->setEffect(0);
    fxlblCredits->installEventFilter(this);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setGeometry(kWidth - twipsToPixels(1000), kPictureHeight - twipsToPixels(500),
                       twipsToPixels(900), twipsToPixels(375));
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::closeNow);
    setFixedSize(kWidth, kPictureHeight + twipsToPixels(1635));

    // Only the count is kept; each step reads its line again from the settings by its number.
    m_creditCount = int(CreditLines(basGlobals::SettingsText).size());
    tmrCredits = new QTimer(this);
    tmrCredits->setObjectName(QStringLiteral("tmrCredits"));
    tmrCredits->setInterval(50);
    connect(tmrCredits, &QTimer::timeout, this, &frmAbout::Tick);
    tmrCredits->start();
    HelpKeyFilter::install(this);
}

void frmAbout::Tick() {
    if (m_closing)
        return;
    // Runs only on the first step. It sets a 1500 ms wait before the first credit, and if the
    // picture file is missing, the step still counts as done and no picture is shown.
    if (m_index == 0 && !m_pictureLoaded) {
        tmrCredits->setInterval(1500);
        m_pictureLoaded = true;
        const QString picture =
            platform::joinPath(platform::programFolder(), QStringLiteral("a16.png"));
        if (platform::pathExists(picture)) {
            picPNG->setEffect(m_noEffects ? 0 : 20);
            picPNG->loadPicture(picture);
        }
        return;
    }
    // From here on, each credit stays for 3500 ms.
    tmrCredits->setInterval(3500);
    picPNG->setEffect(0);
    const CreditStep step = NextCreditStep(m_index, m_counter, m_creditCount);
    m_index = step.index;
    m_counter = step.counter;
    LogDebug(QStringLiteral("Following image is -->Counter is ") + QString::number(m_counter) +
             QStringLiteral("   effect is ") + QString::number(step.effect) +
             QStringLiteral("   Delay was ") + QString::number(fxlblCredits->effectDelay()));
    platform::setTextColour(fxlblCredits, step.colour == CreditColour::Blue ? QColor(0, 0, 255)
                                                                            : QColor(255, 0, 0));
    if (!m_noEffects)
        fxlblCredits->setEffect(step.effect);
    fxlblCredits->setCaption(GetSetting(QStringLiteral("CREDIT") + QString::number(m_index)));
    // processEvents can deliver an OK or a click that calls closeNow, so m_closing is checked
    // again before the effect is reset to 0.
    QApplication::processEvents();
    if (!m_closing)
        fxlblCredits->setEffect(0);
}

void frmAbout::closeNow() {
    // The flag is set first so that a Tick or an activation change arriving during accept neither
    // runs nor closes again.
    m_closing = true;
    tmrCredits->stop();
    accept();
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == picPNG || watched == fxlblCredits) &&
        event->type() == QEvent::MouseButtonPress) {
        closeNow();
        // The press is consumed, so the picture or label never receives it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Switching to another window closes the about window.
    if (isActiveWindow())
        m_wasActive = true;
    else if (m_wasActive && isVisible() && !m_closing)
        closeNow();
}

void ShowAboutWindow(QWidget *parent) {
    frmAbout window(parent);
    if (parent)
        window.move(parent->geometry().center() - window.rect().center());
    window.exec();
}
