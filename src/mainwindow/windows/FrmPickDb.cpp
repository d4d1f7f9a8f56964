/*
 * Builds the "Select Exam" dialog and fills it one time, shortly after it first shows. showEvent
 * turns on a wait pointer and the busy label and starts a 300 ms single-shot timer. onTimer then
 * runs FillList, which reads the Info record of every *.rec file in the program folder and lists
 * each exam by name. OK or a double click calls confirm, which copies the chosen candidate into
 * basGlobals::ExamInfo and accepts. m_busy pairs the override cursor, so endBusy restores it only
 * once, whether it is reached from the timer, from done or from the destructor.
 */
#include "mainwindow/windows/FrmPickDb.h"

#include "documents/windows/HelpKey.h"
#include "mainwindow/ExamOpening.h"
#include "platform/FileNames.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/Controls.h"
#include "platform/windows/FxLabel.h"
#include "platform/windows/ReadingOrderItem.h"
#include "startup/basGlobals.h"
#include "storage/ParameterString.h"

#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

using platform::twipsToPixels;

using platform::twips;

namespace {} // namespace

FrmPickDb::FrmPickDb(QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPickDb"));
    setWindowTitle(QStringLiteral("Select Exam"));
    // Title and close box only: no resize grip, no minimize and no maximize.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The dialog's size less the caption, with room for the buttons below the list.
    setFixedSize(twipsToPixels(5355 - 90), twipsToPixels(2280 + 375 + 120));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    setAutoFillBackground(true);
    platform::setBackgroundColour(this, QColor(0xC0, 0xC0, 0xC0));
    if (parent)
        setWindowIcon(parent->windowIcon());

    auto *frame = new QFrame(this);
    frame->setGeometry(twips(120, 0, 5175, 2145));

    LBSubjects = platform::named(new QListWidget(frame), QStringLiteral("LBSubjects"),
                                 QStringLiteral("Exams"));
    LBSubjects->setGeometry(twips(120, 240, 4935, 1785));
    // The list sorts by name, so a row's position says nothing about the candidate's index. That
    // is why each item carries its index in Qt::UserRole.
    LBSubjects->setSortingEnabled(true);
    connect(LBSubjects, &QListWidget::itemDoubleClicked, this, &FrmPickDb::confirm);

    // The busy label sits over the middle of the list, which is still empty at that point.
    fxlMain = platform::named(new platform::FxLabel(frame), QStringLiteral("fxlMain"));
    fxlMain->setGeometry(twips(840, 960, 3300, 300));
    fxlMain->setCaption(QStringLiteral("Looking for exams"));

    CmdOK = new QPushButton(QStringLiteral("&OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setGeometry(twips(120, 2280, 1095, 375));
    // Enter presses OK, but OK stays disabled until FillList has found at least one exam.
    CmdOK->setDefault(true);
    CmdOK->setEnabled(false);
    connect(CmdOK, &QPushButton::clicked, this, &FrmPickDb::confirm);

    CmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setGeometry(twips(1440, 2280, 1095, 375));
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &FrmPickDb::onTimer);

    HelpKeyFilter::install(this);

    // Centred on the screen, also before the main window is shown.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

FrmPickDb::~FrmPickDb() {
    // Restores the wait pointer if the dialog is destroyed while the fill is still pending.
    endBusy();
}

void FrmPickDb::endBusy() {
    Timer1->stop();
    // Override cursors stack in Qt, so an unpaired restore would remove a cursor set by someone
    // else. The m_busy flag ensures only the one set in showEvent is undone.
    if (m_busy) {
        m_busy = false;
        QApplication::restoreOverrideCursor();
    }
}

void FrmPickDb::done(int result) {
    // Closed before the list was filled (Esc, Cancel, the close box): the pointer is restored.
    endBusy();
    QDialog::done(result);
}

void FrmPickDb::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Starts the fill only on the first showing. Once the list has items, or the timer or the fill
    // is already under way, showing the dialog again starts nothing.
    if (!m_busy && LBSubjects->count() == 0 && !Timer1->isActive()) {
        m_busy = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        fxlMain->show();
        fxlMain->setBusy(true);
        Timer1->start();
    }
}

void FrmPickDb::onTimer() {
    Timer1->stop();
    // Paints the dialog and works through pending events before the file reads block. Without
    // this, the wait pointer and "Looking for exams" might never appear.
    repaint();
    for (int i = 0; i < 101; ++i)
        QApplication::processEvents();
    FillList();
    endBusy();
    // When no exam was found, the dialog closes as rejected, and noExamFound() tells the caller
    // why.
    if (m_noExam)
        reject();
}

void FrmPickDb::FillList() {
    LBSubjects->clear();
    m_candidates.clear();
    const QStringList files =
        platform::listFiles(platform::programFolder(), {QStringLiteral("*.rec")});
    for (const QString &path : files) {
        ExamInfoRecord info;
        DbError error;
        // A file that cannot be read is reported together with its error number and path, then
        // skipped. The remaining files are still listed.
        if (!ReadExamInfoFile(path, &info, &error)) {
            platform::msgBox(QStringLiteral("Error reading ") + basGlobals::AppTitleShort +
                                 QStringLiteral(" database. (") + QString::number(error.number) +
                                 QStringLiteral(") ") + path,
                             platform::MsgIcon::Critical, platform::MsgButtons::OK,
                             QStringLiteral("Database Error"));
            continue;
        }
        // Names of two characters or fewer, such as "" or "AB", are not offered.
        if (info.ExamInfoName.size() <= 2)
            continue;
        m_candidates << info;
        auto *item = new platform::ReadingOrderItem(info.ExamInfoName);
        // The count after appending is a 1-based index. The third exam read stores 3, and confirm
        // takes m_candidates.at(2).
        item->setData(Qt::UserRole, int(m_candidates.size()));
        LBSubjects->addItem(item);
    }
    fxlMain->setBusy(false);
    fxlMain->hide();
    // Sets m_noExam before the message, so onTimer rejects the dialog once the message is closed.
    if (LBSubjects->count() == 0) {
        m_noExam = true;
        platform::msgBox(QStringLiteral("Error - No questions databases found.\r\n"
                                        "Make sure the program startup directory is in the ") +
                             basGlobals::AppTitleShort +
                             QStringLiteral(" directory.\r\n"
                                            "If the problem remains, contact the supplier of "
                                            "your exams."),
                         platform::MsgIcon::Critical, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
        return;
    }
    CmdOK->setEnabled(true);
    // Row 0 is the first name in sorted order, which is not necessarily the first file read.
    LBSubjects->setCurrentRow(0);
    LBSubjects->setFocus();
    repaint();
}

void FrmPickDb::confirm() {
    QListWidgetItem *item = LBSubjects->currentItem();
    // A current item can exist while nothing is selected, so both conditions are checked before a
    // candidate is used.
    if (!item || !item->isSelected()) {
        platform::msgBox(QStringLiteral("No subject selected!"), platform::MsgIcon::Exclamation,
                         platform::MsgButtons::OK, basGlobals::AppTitle);
        return;
    }
    const ExamInfoRecord &candidate = m_candidates.at(item->data(Qt::UserRole).toInt() - 1);
    ExamInfoRecord &info = basGlobals::ExamInfo;
    // The name is taken from the list item, and the other fields from the candidate. Fields of
    // basGlobals::ExamInfo that are not assigned here keep their earlier values.
    info.ExamInfoName = item->text();
    info.ExamInfoDbPath = candidate.ExamInfoDbPath;
    info.ExamInfoPassingScore = candidate.ExamInfoPassingScore;
    info.ExamInfoExamQuestions = candidate.ExamInfoExamQuestions;
    info.ExamInfoExamMinutes = candidate.ExamInfoExamMinutes;
    info.ExamInfoAuthor = candidate.ExamInfoAuthor;
    info.ExamInfoCfaStyle = candidate.ExamInfoCfaStyle;
    info.ExamInfoExamDef = candidate.ExamInfoExamDef;
    // The CHOSEDB flag in WindowMessage is set before accept(), so it is already there when the
    // dialog's result is acted on.
    SetParam(basGlobals::WindowMessage, QStringLiteral("CHOSEDB"), QStringLiteral("TRUE"));
    accept();
}
