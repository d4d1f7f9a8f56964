/*
 * Builds the program's fixed-size main window: the title banner and links, the status line and
 * progress gauge, the subcategory selector and list, the testing-mode options with their question
 * count, the task buttons and the menu bar. Its controls are public members, and their signals are
 * wired to this window's handlers or to the commands of other modules. A key preview passes keys
 * to onKey. The constructor's order matters: controls must exist before buildMenus, because it
 * also connects buttons such as cmdOptions, CmdHistory and CmdReset.
 */
#include "mainwindow/windows/fMain.h"

#include "dialogs/windows/FrmOptions.h"
#include "dialogs/windows/frmAbout.h"
#include "documents/MainWindowLinks.h"
#include "exchange/windows/ImportQuestions.h"
#include "notes/windows/MainWindowNotes.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/Controls.h"
#include "platform/windows/FxImage.h"
#include "platform/windows/FxLabel.h"
#include "platform/windows/KeyPreview.h"
#include "progress/windows/ProgressCommands.h"
#include "results/windows/ClearHistory.h"
#include "results/windows/FrmScore.h"
#include "startup/basGlobals.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using platform::twipsToPixels;

using platform::menuItem;
using platform::named;
using platform::twips;
using platform::windowFont;

namespace {

// Returns a named QFrame placed at a rectangle that has already been converted from twips.
QWidget *panel(QWidget *parent, const QString &name, const QRect &geometry) {
    auto *w = named(new QFrame(parent), name);
    w->setGeometry(geometry);
    return w;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const QRect &r) {
    return platform::pushButton(parent, name, caption, r, false);
}

} // namespace

fMain::fMain(QWidget *parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("fMain"));
    // Fixed single border, no maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    platform::setBackgroundColour(this, QColor(0xC0, 0xC0, 0xC0));
    buildControls();
    buildMenus();
    // A fixed size that always holds the menu bar and the client area, whatever the menus
    // shown.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Every key event is offered to onKey, and the lambda hands back onKey's result to the
    // preview.
    m_keys = new platform::KeyPreview(this, [this](QKeyEvent *e) { return onKey(e); });
}

fMain::~fMain() = default;

void fMain::buildControls() {
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(twipsToPixels(9240), twipsToPixels(6000));
    setCentralWidget(client);

    picTitle = panel(client, QStringLiteral("picTitle"), twips(120, 0, 4335, 795));
    lblTitle = named(new platform::FxLabel(picTitle), QStringLiteral("lblTitle"));
    lblTitle->setGeometry(twips(120, 150, 3495, 435));
    lblTitle->setFont(windowFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    lblPresents = named(new platform::FxLabel(picTitle), QStringLiteral("lblPresents"));
    lblPresents->setGeometry(twips(120, 0, 3930, 180));
    // The sign's left edge, 3615 + 120 twips, starts 120 twips past the title's right edge (120 +
    // 3495 = 3615). When the presenter effect ends, it is moved flush with that edge, in pixels.
    lblTM = named(new QLabel(QString(QChar(0x2122)), picTitle), QStringLiteral("lblTM"));
    lblTM->setFont(windowFont(QStringLiteral("Times New Roman"), 13.5, true));
    lblTM->setGeometry(twips(3615 + 120, 120, 300, 330));

    // An effect plays once; the presenter line's end also places the trade-mark sign.
    connect(lblTitle, &platform::FxLabel::effectFinished, this, [this] { lblTitle->setEffect(0); });
    connect(lblPresents, &platform::FxLabel::effectFinished, this, [this] {
        lblPresents->stopEffect();
        lblTM->move(lblTitle->x() + lblTitle->width(), lblTM->y());
    });

    picLogo = named(new platform::FxImage(client), QStringLiteral("picLogo"),
                    QStringLiteral("Exam logo"));
    connect(picLogo, &platform::FxImage::effectFinished, this, [this] { picLogo->setEffect(0); });
    picLogo->setGeometry(twips(7200, 0, 1875, 1695));
    picLogo->hide();

    lblWebLink = named(new QLabel(client), QStringLiteral("lblWebLink"));
    lblWebLink->setGeometry(twips(4680, 120, 2265, 225));
    QFont linkFont = windowFont(QStringLiteral("Times New Roman"), 9, true);
    linkFont.setUnderline(true);
    lblWebLink->setFont(linkFont);
    // Green, as dark as the grey needs to read it.
    platform::setTextColour(lblWebLink, QColor(0x00, 0x80, 0x00));
    lblWebLink->setCursor(Qt::PointingHandCursor);
    // Besides the keyboard activation below, the link's events also pass through this window's
    // eventFilter.
    lblWebLink->installEventFilter(this);
    platform::makeKeyboardClickable(lblWebLink, [this] { onWebLink(); });

    lblAuthorU = named(new QLabel(client), QStringLiteral("lblAuthorU"));
    lblAuthorU->setGeometry(twips(4680, 480, 2265, 225));
    QFont creditsFont = lblAuthorU->font();
    creditsFont.setUnderline(true);
    lblAuthorU->setFont(creditsFont);
    lblAuthorU->setCursor(Qt::PointingHandCursor);
    lblAuthorU->installEventFilter(this);
    // The message box shows whatever m_creditsText holds at the moment the link is activated.
    platform::makeKeyboardClickable(lblAuthorU, [this] {
        platform::msgBox(m_creditsText, platform::MsgIcon::None, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
    });
    // The credits link starts hidden.
    lblAuthorU->hide();

    LblPhoneNumber = named(new QLabel(client), QStringLiteral("LblPhoneNumber"));
    LblPhoneNumber->setGeometry(twips(120, 1080, 4575, 615));
    platform::setTextColour(LblPhoneNumber, QColor(0x00, 0x00, 0xFF));
    LblPhoneNumber->setWordWrap(true);

    lblCopyright = named(new QLabel(client), QStringLiteral("lblCopyright"));
    lblCopyright->setGeometry(twips(2880, 840, 4200, 225));

    lblStatus = named(new QLabel(client), QStringLiteral("lblStatus"));
    lblStatus->setGeometry(twips(5280, 1800, 3615, 255));
    lblStatus->setFont(windowFont(QStringLiteral("Times New Roman"), 9.75, true));

    pbGauge =
        named(new QProgressBar(client), QStringLiteral("pbGauge"), QStringLiteral("Progress"));
    // The gauge shares lblStatus's top-left corner and is 240 twips wider. Because it starts
    // hidden, the status text shows in that place.
    pbGauge->setGeometry(twips(5280, 1800, 3855, 255));
    pbGauge->setRange(0, 100);
    pbGauge->hide();

    LblSubCat = named(new QLabel(client), QStringLiteral("LblSubCat"));
    LblSubCat->setGeometry(twips(120, 1920, 5175, 255));

    picCategories = panel(client, QStringLiteral("picCategories"), twips(120, 2160, 5055, 3800));
    LblSubCategory = named(new QLabel(QStringLiteral("Subcategories"), picCategories),
                           QStringLiteral("LblSubCategory"));
    LblSubCategory->setFont(windowFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    LblSubCategory->setGeometry(twips(120, 120, 1620, 255));
    cboSubGroup = named(new QComboBox(picCategories), QStringLiteral("cboSubGroup"),
                        QStringLiteral("Subcategory group"));
    cboSubGroup->setGeometry(twips(1800, 120, 3135, 315));
    // The caption in front of the selector labels it (on this platform a drop-down list is
    // called by its current entry and labelled by its label).
    LblSubCategory->setBuddy(cboSubGroup);
    cboSubGroup->hide();
    // activated fires only when the user makes a choice, so setting the entry from code does not
    // call onGroupChosen.
    connect(cboSubGroup, &QComboBox::activated, this, &fMain::onGroupChosen);
    LBGroups = named(new QListWidget(picCategories), QStringLiteral("LBGroups"),
                     QStringLiteral("Subcategories"));
    LBGroups->setGeometry(twips(60, 480, 4860, 3180));
    // Items may be added in any order, because the list sorts itself. Extended selection lets
    // several subcategories be chosen together.
    LBGroups->setSortingEnabled(true);
    LBGroups->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Pressing an item copies its text into the caption above the list.
    connect(LBGroups, &QListWidget::itemPressed, this,
            [this](QListWidgetItem *item) { LblSubCat->setText(item->text()); });

    picMode = panel(client, QStringLiteral("picMode"), twips(5280, 2160, 3855, 2000));
    auto *chooseLabel = new QLabel(QStringLiteral("Choose Testing Mode"), picMode);
    chooseLabel->setGeometry(twips(120, 120, 2100, 255));
    auto *line = new QFrame(picMode);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(twips(120, 390, 2040, 30));
    auto *group = new QButtonGroup(this);
    const struct {
        int index;
        const char *caption;
        int top;
    } modes[] = {{2, "Adapti&ve Exam", 480},
                 {0, "St&udy Session", 840},
                 {1, "Si&mulated Exam", 1200},
                 {3, "&Flash Cards", 1560}};
    for (const auto &m : modes) {
        auto *option = named(new QRadioButton(QString::fromLatin1(m.caption), picMode),
                             QStringLiteral("OptType(%1)").arg(m.index));
        option->setGeometry(twips(120, m.top, 2100, 315));
        group->addButton(option, m.index);
        OptType[m.index] = option;
        // Each button passes its own index to onModeClicked.
        connect(option, &QRadioButton::clicked, this, [this, i = m.index] { onModeClicked(i); });
    }
    // The window opens in Study Session (index 0), with the adaptive option disabled.
    OptType[2]->setEnabled(false);
    OptType[0]->setChecked(true);

    auto *questions = panel(picMode, QStringLiteral("fraQuestions"), twips(2280, 120, 1335, 735));
    auto *questionsCaption = new QLabel(QStringLiteral("Questions"), questions);
    questionsCaption->setGeometry(twips(60, 0, 1000, 225));
    LblNumQ = named(new QLabel(QStringLiteral("30"), questions), QStringLiteral("LblNumQ"));
    LblNumQ->setFont(windowFont(QStringLiteral("MS Sans Serif"), 12, true));
    LblNumQ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblNumQ->setGeometry(twips(60, 255, 800, 375));
    VSNumQ = named(new QScrollBar(Qt::Vertical, questions), QStringLiteral("VSNumQ"),
                   QStringLiteral("Number of questions"));
    VSNumQ->setGeometry(twips(960, 195, 255, 495));
    // The keyboard sets the count with the arrows, as it does the mode.
    VSNumQ->setFocusPolicy(Qt::TabFocus);
    // Up means more questions: a screen reader reads the count itself.
    platform::readSliderAs(VSNumQ, 250);
    // The count is 250 minus the value, so the top (0) means 250 questions and the bottom (249)
    // means 1. The start value 220 gives 30, which matches LblNumQ, and one page step moves the
    // count by 10.
    VSNumQ->setRange(0, 249);
    VSNumQ->setSingleStep(1);
    VSNumQ->setPageStep(10);
    VSNumQ->setValue(250 - 30);
    connect(VSNumQ, &QScrollBar::valueChanged, this, &fMain::onCountChanged);

    CmdStart = button(picMode, QStringLiteral("CmdStart"), QStringLiteral("&Start"),
                      twips(2280, 1080, 1335, 495));
    // Start opens disabled, and its events are also filtered by this window.
    CmdStart->setEnabled(false);
    CmdStart->installEventFilter(this);
    connect(CmdStart, &QPushButton::clicked, this, &fMain::onStart);

    picTasks = panel(client, QStringLiteral("picTasks"), twips(5280, 4250, 3855, 975));
    cmdOptions = button(picTasks, QStringLiteral("cmdOptions"), QStringLiteral("O&ptions"),
                        twips(120, 60, 1755, 375));
    CmdReset = button(picTasks, QStringLiteral("CmdReset"), QStringLiteral("C&lear History"),
                      twips(1980, 60, 1755, 375));
    CmdHistory = button(picTasks, QStringLiteral("CmdHistory"),
                        QStringLiteral("Historical &Analysis"), twips(120, 510, 1755, 375));
    cmdExportNotes = button(picTasks, QStringLiteral("cmdExportNotes"), QStringLiteral("&Notes"),
                            twips(1980, 510, 1755, 375));

    picBottomMain = panel(client, QStringLiteral("picBottomMain"), twips(5280, 5300, 3855, 615));
    CmdChSub = button(picBottomMain, QStringLiteral("CmdChSub"), QStringLiteral("&Change Exam"),
                      twips(120, 120, 1755, 375));
    connect(CmdChSub, &QPushButton::clicked, this, &fMain::onChangeExam);
    Command4 = button(picBottomMain, QStringLiteral("Command4"), QStringLiteral("E&xit"),
                      twips(1980, 120, 1755, 375));
    connect(Command4, &QPushButton::clicked, this, &fMain::onExit);

    picPNG = named(new platform::FxImage(client), QStringLiteral("picPNG"));
    // Placed far outside the client area and hidden, so the image never appears there.
    picPNG->setGeometry(twips(-2000, -2000, 100, 100));
    picPNG->hide();

    // The window opens with the focus where it always has: on the subcategories, not on the
    // banner's links, which Tab reaches after Exit. (Disabled, the list hands the focus on to
    // the next control.)
    LBGroups->setFocus();

    tmrLoad = new QTimer(this);
    tmrLoad->setObjectName(QStringLiteral("tmrLoad"));
    tmrLoad->setInterval(200);
    // This repeating 200 ms timer is only set up here. It does nothing until started.
    connect(tmrLoad, &QTimer::timeout, this, &fMain::LoadingTimerAction);
}

void fMain::buildMenus() {
    QMenuBar *bar = menuBar();
    // Each menu is given an object name so it can be found by name, in the same way as the
    // controls.
    auto menu = [bar](const QString &name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(name);
        return m;
    };

    mnuFile = menu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    mnuChangeExam =
        menuItem(mnuFile, QStringLiteral("mnuChangeExam"), QStringLiteral("&Change Exam"));
    connect(mnuChangeExam, &QAction::triggered, this, &fMain::onChangeExam);
    mnuImportQuestions = menuItem(mnuFile, QStringLiteral("mnuImportQuestions"),
                                  QStringLiteral("&Import Questions..."));
    connect(mnuImportQuestions, &QAction::triggered, this, [this] { ImportQuestions(this); });
    mnuFile->addSeparator();
    mnuExportNotes =
        menuItem(mnuFile, QStringLiteral("mnuExportNotes"), QStringLiteral("&Export Notes"));
    mnuFile->addSeparator();
    mnuExit = menuItem(mnuFile, QStringLiteral("mnuExit"), QStringLiteral("E&xit"),
                       QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(mnuExit, &QAction::triggered, this, &fMain::onExit);

    mnuStart = menu(QStringLiteral("mnuStart"), QStringLiteral("S&tart"));
    mnuStudySession =
        menuItem(mnuStart, QStringLiteral("mnuStudySession"), QStringLiteral("&Study Session"));
    mnuSimulatedExam =
        menuItem(mnuStart, QStringLiteral("mnuSimulatedExam"), QStringLiteral("Simulated Ex&am"));
    mnuAdaptiveExam =
        menuItem(mnuStart, QStringLiteral("mnuAdaptiveExam"), QStringLiteral("&Adaptive Exam"));
    mnuSkillsAssessment = menuItem(mnuStart, QStringLiteral("mnuSkillsAssessment"),
                                   QStringLiteral("Ski&lls Assessment"));
    connect(mnuStudySession, &QAction::triggered, this, &fMain::StartStudySession);
    connect(mnuSimulatedExam, &QAction::triggered, this, &fMain::StartSimulatedExam);
    connect(mnuSkillsAssessment, &QAction::triggered, this, &fMain::StartSkillsAssessment);
    connect(mnuAdaptiveExam, &QAction::triggered, this, &fMain::StartAdaptiveTest);
    // Before the Start menu opens, onStartMenuAboutToShow runs, so the menu's state is computed at
    // the moment of display.
    connect(mnuStart, &QMenu::aboutToShow, this, &fMain::onStartMenuAboutToShow);

    mnuHistory = menu(QStringLiteral("mnuHistory"), QStringLiteral("H&istory"));
    mnuHistoricalAnalysis = menuItem(mnuHistory, QStringLiteral("mnuHistoricalAnalysis"),
                                     QStringLiteral("Histo&rical Analysis"));
    mnuProgress = menuItem(mnuHistory, QStringLiteral("mnuProgress"), QStringLiteral("&Progress"));
    connect(mnuProgress, &QAction::triggered, this, [this] { ShowProgressWindow(this); });
    mnuClearHistory =
        menuItem(mnuHistory, QStringLiteral("mnuClearHistory"), QStringLiteral("&Clear History"));

    mnuView = menu(QStringLiteral("mnuView"), QStringLiteral("&View"));
    mnuOptions = menuItem(mnuView, QStringLiteral("mnuOptions"), QStringLiteral("&Options"),
                          QKeySequence(Qt::CTRL | Qt::Key_O));
    // The separator and the eight document slots, MnuViewTxt(0) to MnuViewTxt(7), are created
    // hidden. Only what onViewMenuAboutToShow sets visible ever appears.
    mnuViewSeparator = mnuView->addSeparator();
    mnuViewSeparator->setObjectName(QStringLiteral("MnuViewSep"));
    mnuViewSeparator->setVisible(false);
    for (int i = 0; i < 8; ++i) {
        QAction *doc = menuItem(mnuView, QStringLiteral("MnuViewTxt(%1)").arg(i), QString());
        doc->setVisible(false);
        mnuViewDocs << doc;
    }
    connect(mnuView, &QMenu::aboutToShow, this, &fMain::onViewMenuAboutToShow);

    mnuLabs = menu(QStringLiteral("MnuLabs"), QStringLiteral("La&bs"));
    mnuSims = menu(QStringLiteral("mnuSims"), QStringLiteral("S&imulations"));
    mnuMenu3 = menu(QStringLiteral("mnuMenu3"), QStringLiteral("Menu&3"));
    mnuMenu4 = menu(QStringLiteral("mnuMenu4"), QStringLiteral("Menu&4"));
    mnuInstall = menu(QStringLiteral("mnuInstall"), QStringLiteral("&Install"));
    mnuSkillCheck = menu(QStringLiteral("MnuSkillcheck"), QStringLiteral("S&kill Check"));
    mnuSkillCheckStart =
        menuItem(mnuSkillCheck, QStringLiteral("mnuSkillCheckStart"), QStringLiteral("&Start"));
    // Hiding a menu's action removes the whole menu from the bar, leaving it and its items in
    // place.
    for (QMenu *m : {mnuLabs, mnuSims, mnuMenu3, mnuMenu4, mnuInstall, mnuSkillCheck})
        m->menuAction()->setVisible(false);
    // Runs after the six menus exist, because it works on them.
    connectExtensionMenus();

    mnuHelp = menu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    mnuContents = menuItem(mnuHelp, QStringLiteral("mnuContents"), QStringLiteral("Contents"));
    connect(mnuContents, &QAction::triggered, this, [] { OpenHelpContents(); });
    mnuHelp->addSeparator();
    mnuAbout = menuItem(mnuHelp, QStringLiteral("mnuAbout"), QStringLiteral("&About"),
                        QKeySequence(Qt::CTRL | Qt::Key_A));

    connect(mnuOptions, &QAction::triggered, this, [this] { ShowOptionsDialog(this); });
    connect(cmdOptions, &QPushButton::clicked, this, [this] { ShowOptionsDialog(this); });
    connect(mnuAbout, &QAction::triggered, this, [this] { ShowAboutWindow(this); });
    ConnectNotesCommands(this);
    // One lambda serves both the button and the menu item, so both open the analysis with the same
    // subcategory list.
    const auto history = [this] {
        ShowHistoricalAnalysis(this, LBGroups);
    };
    connect(CmdHistory, &QPushButton::clicked, this, history);
    connect(mnuHistoricalAnalysis, &QAction::triggered, this, history);
    connect(CmdReset, &QPushButton::clicked, this, [] { ClearHistory(); });
    connect(mnuClearHistory, &QAction::triggered, this, [] { ClearHistory(); });
}
