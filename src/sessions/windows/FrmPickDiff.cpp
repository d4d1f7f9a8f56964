/*
 * Builds the "Test Settings" dialog in code, sizes it in twips and exchanges its data through
 * basGlobals::DialogMessage. The constructor lays out the controls. load() then reads the input
 * message, the stored choices and the difficulty levels. onOK() stores the choices and writes the
 * reply before accepting. In quantity-only mode the levels frame is hidden and the dialog shrinks
 * so the buttons sit under the first frame, while reject() and closeEvent() decide the reply when
 * OK is not pressed.
 */
#include "sessions/windows/FrmPickDiff.h"

#include "documents/windows/HelpKey.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/Controls.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using platform::twipsToPixels;

using platform::twips;

namespace {

// Layout in twips: the two frames one above the other, the buttons under the last one shown.
constexpr int kWidth = 4755;
constexpr int kFrameLeft = 120;
constexpr int kFrameWidth = 4515;
constexpr int kQuantityTop = 120;
constexpr int kQuantityHeight = 735;
constexpr int kLevelsTop = 975;
constexpr int kLevelsHeight = 2415;
constexpr int kButtonGap = 200;
constexpr int kButtonHeight = 375;
constexpr int kBottomMargin = 400;

// Selects the entry whose text is stored under key, or the fallback entry.
void selectStored(QComboBox *list, const QString &key, int fallback) {
    // A stored text that matches no entry exactly falls back to the default's entry; if that is
    // missing too, index -1 leaves nothing selected.
    const int stored = list->findText(GetSetting(key), Qt::MatchExactly);
    list->setCurrentIndex(stored >= 0 ? stored : list->findText(QString::number(fallback)));
}

// Fills the list with "1" up to last, so entry i holds the number i+1, and the list stays empty
// when last is below 1.
QComboBox *numbers(QWidget *parent, const QString &name, const QString &spokenName, int last) {
    auto *list = platform::named(new QComboBox(parent), name, spokenName);
    for (int i = 1; i <= last; ++i)
        list->addItem(QString::number(i));
    return list;
}

} // namespace

FrmPickDiff::FrmPickDiff(QWidget *parent, int questions, int minutes)
    : QDialog(parent)
    , m_questions(questions)
    , m_minutes(minutes) {
    setObjectName(QStringLiteral("FrmPickDiff"));
    setWindowTitle(QStringLiteral("Test Settings"));
    // A fixed dialog without control box, minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);

    fraQD = platform::named(new QGroupBox(QStringLiteral("Quantity and Duration"), this),
                            QStringLiteral("fraQD"));
    fraQD->setGeometry(twips(kFrameLeft, kQuantityTop, kFrameWidth, kQuantityHeight));
    cboNumber = numbers(fraQD, QStringLiteral("cboNumber"), QStringLiteral("Number of questions"),
                        kMaxQuestions);
    cboNumber->setGeometry(twips(120, 300, 855, 315));
    lblQuestionsIn = new QLabel(QStringLiteral("questions in "), fraQD);
    lblQuestionsIn->setGeometry(twips(1050, 330, 1110, 255));
    lblQuestionsIn->setBuddy(cboNumber);
    cboMinutes =
        numbers(fraQD, QStringLiteral("cboMinutes"), QStringLiteral("Minutes"), kMaxMinutes);
    cboMinutes->setGeometry(twips(2160, 300, 855, 315));
    lblMins = new QLabel(QStringLiteral("mins."), fraQD);
    lblMins->setGeometry(twips(3090, 330, 615, 255));
    lblMins->setBuddy(cboMinutes);

    fra = platform::named(new QGroupBox(QStringLiteral("Select difficulty level"), this),
                          QStringLiteral("fra"));
    fra->setGeometry(twips(kFrameLeft, kLevelsTop, kFrameWidth, kLevelsHeight));
    opLevel[0] = platform::named(new QRadioButton(QStringLiteral("&Random difficulties"), fra),
                                 QStringLiteral("opLevel(0)"));
    opLevel[0]->setGeometry(twips(120, 270, 3500, 255));
    opLevel[1] = platform::named(new QRadioButton(QStringLiteral("&These difficulty levels"), fra),
                                 QStringLiteral("opLevel(1)"));
    opLevel[1]->setGeometry(twips(120, 570, 3500, 255));
    LBDiff = platform::named(new QListWidget(fra), QStringLiteral("LBDiff"),
                             QStringLiteral("Difficulty levels"));
    LBDiff->setGeometry(twips(120, 900, 4275, 1395));
    // ExtendedSelection lets Control- and Shift-clicks pick several levels, which onOK reads
    // through isSelected.
    LBDiff->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LBDiff->setToolTip(
        QStringLiteral("Choose one or more difficulty levels by holding the Control key down"));

    CmdOK = platform::named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("CmdOK"));
    CmdOK->setDefault(true);
    CmdCancel = platform::named(new QPushButton(QStringLiteral("Cancel"), this),
                                QStringLiteral("CmdCancel"));
    connect(CmdOK, &QPushButton::clicked, this, &FrmPickDiff::onOK);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmPickDiff::reject);

    // load() runs before the toggle handlers are connected, so checking the Random option there
    // runs neither handler.
    load();

    connect(opLevel[0], &QRadioButton::toggled, this, &FrmPickDiff::onRandomLevels);
    connect(opLevel[1], &QRadioButton::toggled, this, &FrmPickDiff::onChosenLevels);
    HelpKeyFilter::install(this);
}

void FrmPickDiff::load() {
    if (parentWidget())
        setWindowIcon(parentWidget()->window()->windowIcon());
    selectStored(cboNumber, QStringLiteral("PDIFNUM"), kDefaultQuestions);
    selectStored(cboMinutes, QStringLiteral("PDIFMIN"), kDefaultMinutes);
    opLevel[0]->setChecked(true);

    // The input message is read once here; in full mode it is then replaced by kAllPriorities, so
    // closing without a button answers with every level, while quantity-only mode leaves an empty
    // reply.
    m_quantityOnly = basGlobals::DialogMessage == kQuantityOnly;
    int buttonsTop = 0;
    if (!m_quantityOnly) {
        m_levels = DifficultyLevels(basGlobals::DialogMessage);
        basGlobals::DialogMessage = kAllPriorities;
        for (const DifficultyLevel &level : std::as_const(m_levels)) {
            auto *line = new QListWidgetItem(level.text, LBDiff);
            // Each row keeps its level number, which onOK turns back into an index into m_levels
            // by subtracting one, so levels must be numbered from 1 in list order.
            line->setData(Qt::UserRole, level.level);
        }
        if (LBDiff->count() > 0)
            LBDiff->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        // The list starts disabled because Random is checked; onChosenLevels enables it.
        LBDiff->setEnabled(false);
        // Full mode: the buttons sit at 975 + 2415 + 200 = 3590 twips, giving a height of 3590 +
        // 375 + 400 = 4365 twips.
        buttonsTop = kLevelsTop + kLevelsHeight + kButtonGap;
    } else {
        fra->hide();
        basGlobals::DialogMessage.clear();
        // Quantity only: the buttons sit at 120 + 735 + 200 = 1055 twips, so the dialog is 1055 +
        // 375 + 400 = 1830 twips high.
        buttonsTop = kQuantityTop + kQuantityHeight + kButtonGap;
    }
    CmdOK->setGeometry(twips(1080, buttonsTop, 1215, kButtonHeight));
    CmdCancel->setGeometry(twips(2460, buttonsTop, 1215, kButtonHeight));
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(buttonsTop + kButtonHeight + kBottomMargin));
    cboNumber->setFocus();
}

void FrmPickDiff::onRandomLevels(bool checked) {
    if (!checked)
        return;
    // Random levels ignores the selection, so it is cleared and the list locked.
    LBDiff->clearSelection();
    LBDiff->setEnabled(false);
}

void FrmPickDiff::onChosenLevels(bool checked) {
    if (!checked)
        return;
    LBDiff->setEnabled(true);
    LBDiff->clearSelection();
    // Selecting the first row at once means that picking this option and pressing OK meets an
    // empty choice only when the list has no rows.
    if (LBDiff->count() > 0)
        LBDiff->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

void FrmPickDiff::onOK() {
    const QString number = cboNumber->currentText();
    const QString minutes = cboMinutes->currentText();
    // The choices are stored before the level check, so they are kept even when the warning below
    // keeps the dialog open.
    PutSetting(QStringLiteral("PDIFNUM"), number);
    PutSetting(QStringLiteral("PDIFMIN"), minutes);

    QString reply = QStringLiteral("OK");
    if (!m_quantityOnly) {
        const bool everyLevel = opLevel[0]->isChecked();
        QList<DifficultyLevel> taken;
        for (int i = 0; i < LBDiff->count(); ++i) {
            const QListWidgetItem *line = LBDiff->item(i);
            // With Random checked every row is taken whatever is selected, so only an empty list
            // gives Random no levels.
            if (everyLevel || line->isSelected())
                taken << m_levels.at(line->data(Qt::UserRole).toInt() - 1);
        }
        reply = PriorityList(taken);
        // An empty choice comes back as "()"; the dialog stays open with a warning and the chosen
        // values and reply stay unchanged.
        if (reply == QStringLiteral("()")) {
            platform::msgBox(QStringLiteral("Please choose at least one level of difficulty."),
                             platform::MsgIcon::Exclamation, platform::MsgButtons::OK,
                             basGlobals::AppTitle);
            return;
        }
    }
    // Only OK overwrites the values passed to the constructor; an empty combo text converts to 0.
    m_questions = number.toInt();
    m_minutes = minutes.toInt();
    basGlobals::DialogMessage = reply;
    accept();
}

void FrmPickDiff::reject() {
    // Cancel and Esc both arrive here and clear the reply before closing with Rejected.
    basGlobals::DialogMessage.clear();
    QDialog::reject();
}

void FrmPickDiff::closeEvent(QCloseEvent *event) {
    // done() is called directly, not reject(), so DialogMessage keeps what load() left there; only
    // a visible dialog is ended here.
    if (isVisible())
        done(QDialog::Rejected);
    event->accept();
}
