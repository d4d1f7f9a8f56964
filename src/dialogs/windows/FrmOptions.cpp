/*
 * Builds the options dialog from twip coordinates: one "General" tab holds three check boxes and a
 * font button, with OK and Restore Defaults below the tabs. Each box writes its setting the moment
 * it is clicked, so however the dialog closes, the changes stay. loadBoxes reads the settings back
 * into the boxes at start and after the defaults are restored. ShowOptionsDialog runs the dialog
 * modally, centred over its parent.
 */
#include "dialogs/windows/FrmOptions.h"

#include "dialogs/OptionsSettings.h"
#include "dialogs/QuestionFontChoice.h"
#include "documents/windows/HelpKey.h"
#include "platform/Twips.h"
#include "platform/windows/Controls.h"
#include "startup/basGlobals.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using platform::twipsToPixels;

using platform::twips;

namespace {} // namespace

FrmOptions::FrmOptions(QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrmOptions"));
    setWindowTitle(basGlobals::AppTitle + QStringLiteral(" Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The height reaches the bottom of the buttons row, 3240 + 375 twips, plus a 120-twip margin.
    setFixedSize(twipsToPixels(4005 - 90), twipsToPixels(3240 + 375 + 120));
    platform::setBackgroundColour(this, QColor(0xC0, 0xC0, 0xC0));
    if (parent)
        setWindowIcon(parent->windowIcon());

    TabMain = new QTabWidget(this);
    TabMain->setObjectName(QStringLiteral("TabMain"));
    TabMain->setGeometry(twips(120, 120, 3765, 3015));
    auto *general = new QWidget;
    TabMain->addTab(general, QStringLiteral("General"));
    // Places are given on the dialog; the tab's page starts below its tab row.
    const int tabRow = TabMain->tabBar()->sizeHint().height();
    auto place = [tabRow](QWidget *w, int left, int top) {
        w->adjustSize();
        // Taking 120 twips off removes the tab widget's own offset within the dialog. For example,
        // the cheat box at (240, 720) lands at twips (120, 600) in the page, and then the tab
        // row's height is taken off its top.
        w->move(twipsToPixels(left - 120), twipsToPixels(top - 120) - tabRow);
    };

    chkEnableCheat = new QCheckBox(QStringLiteral("&Enable Cheat Key?"), general);
    chkEnableCheat->setObjectName(QStringLiteral("chkEnableCheat"));
    place(chkEnableCheat, 240, 720);
    // The caption depends on the exam's style flag, but the box stores the same "Prompt" key
    // either way.
    chkShowResults = new QCheckBox(basGlobals::ExamInfo.ExamInfoCfaStyle
                                       ? QStringLiteral("Show Results After Each Question?")
                                       : QStringLiteral("Show Results After Wrong Answers?"),
                                   general);
    chkShowResults->setObjectName(QStringLiteral("chkShowResults"));
    place(chkShowResults, 240, 1200);
    chkUseEffects = new QCheckBox(QStringLiteral("&Turn off effects"), general);
    chkUseEffects->setObjectName(QStringLiteral("chkUseEffects"));
    place(chkUseEffects, 240, 1800);
    cmdFont = new QPushButton(QStringLiteral("&Font"), general);
    cmdFont->setObjectName(QStringLiteral("cmdFont"));
    place(cmdFont, 240, 2400);

    CmdOK = new QPushButton(QStringLiteral("&OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setGeometry(twips(120, 3240, 1455, 375));
    // Enter presses OK and Esc closes: every change is already stored, and restoring the
    // defaults, which wipes the chosen font, takes a press of its own button.
    CmdOK->setDefault(true);
    cmdDefault = new QPushButton(QStringLiteral("Restore &Defaults"), this);
    cmdDefault->setObjectName(QStringLiteral("cmdDefault"));
    cmdDefault->setGeometry(twips(1800, 3240, 2085, 375));
    // Without this, a focused Restore Defaults button would take Enter from OK and restore the
    // defaults instead.
    cmdDefault->setAutoDefault(false);

    loadBoxes();
    // clicked is emitted only for user clicks, not for setChecked, so loadBoxes writes nothing
    // back through these handlers.
    connect(chkEnableCheat, &QCheckBox::clicked, this, [](bool on) { WriteCheatKey(on); });
    connect(chkShowResults, &QCheckBox::clicked, this, [](bool on) { WriteShowResults(on); });
    connect(chkUseEffects, &QCheckBox::clicked, this, [](bool on) { WriteNoEffects(on); });
    connect(cmdFont, &QPushButton::clicked, this, [] { ChooseQuestionFont(); });
    connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // The settings are written first, then the boxes are reloaded from them so they show the
    // defaults.
    connect(cmdDefault, &QPushButton::clicked, this, [this] {
        RestoreDefaultOptions();
        loadBoxes();
    });
    HelpKeyFilter::install(this);
}

void FrmOptions::loadBoxes() {
    const RunnerOptions options = ReadRunnerOptions();
    chkEnableCheat->setChecked(options.cheatKey);
    chkShowResults->setChecked(options.showResults);
    chkUseEffects->setChecked(options.noEffects);
}

void ShowOptionsDialog(QWidget *parent) {
    FrmOptions dialog(parent);
    if (parent)
        dialog.move(parent->geometry().center() - dialog.rect().center());
    dialog.exec();
}
