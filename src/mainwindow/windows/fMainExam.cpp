// Opening an exam, the subcategory list and the testing-mode panel.
#include "mainwindow/windows/fMain.h"

#include "documents/MainWindowLinks.h"
#include "mainwindow/SubcategoryNames.h"
#include "mainwindow/windows/FrmPickDb.h"
#include "notes/windows/MainWindowNotes.h"
#include "platform/Services.h"
#include "platform/windows/BusyCursor.h"
#include "platform/windows/ProgressBar.h"
#include "platform/windows/ReadingOrderItem.h"
#include "progress/windows/ProgressCommands.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "sessions/StudySelection.h"
#include "startup/ExamFileArgument.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ExamValues.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"
#include "storage/WindowPlacement.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Shows text as a critical message with an OK button only, titled with the application title.
void errorBox(const QString &text) {
    platform::msgBox(text, platform::MsgIcon::Critical, platform::MsgButtons::OK,
                     basGlobals::AppTitle);
}

// The rows of tblGroups; false with *error when the table cannot be read (a column missing).
bool groupRows(ExamTableCursor &groups, QList<SubcategoryRow> *rows, DbError *error) {
    // The list is emptied first, so the caller sees only this read's rows. A table that is not
    // open gives an empty list and counts as success, not as an error.
    rows->clear();
    if (!groups.isOpen())
        return true;
    // Every read passes the same error object, and the loop stops at the first step that sets it.
    // A row is still appended when one of its two values failed, so the list is cleared again
    // below.
    for (groups.moveFirst(error); !error->isSet() && !groups.eof(); groups.moveNext(error)) {
        const qint16 id = DbInt(groups.value(QStringLiteral("GroupID"), error));
        const QString name = DbText(groups.value(QStringLiteral("Name"), error));
        *rows << SubcategoryRow{id, name};
    }
    if (!error->isSet())
        return true;
    // A failed read returns no partial rows.
    rows->clear();
    return false;
}

void subcategoriesFailed(const DbError &error) {
    errorBox(QStringLiteral("Error encountered initializing ") + basGlobals::AppTitle +
             QStringLiteral(" subcategories.") + basGlobals::BlankLine + error.text);
}

} // namespace

// The picker reports its choice by setting CHOSEDB in WindowMessage. WindowMessage is cleared
// first so that a value left by an earlier call cannot count as a choice. When the picker found no
// exam at all, the program ends.
bool fMain::ChangeDb() {
    basGlobals::WindowMessage.clear();
    FrmPickDb dialog(this);
    dialog.exec();
    if (dialog.noExamFound()) {
        endProgram();
        return false;
    }
    // Any non-empty CHOSEDB value counts as chosen. OpenExamFile sets it to TRUE itself.
    return !GetParam(basGlobals::WindowMessage, QStringLiteral("CHOSEDB")).isEmpty();
}

bool fMain::OpenExamFile(const QString &file) {
    // Invalid returns false without asking. Declined falls back to the picker through OpenDB with
    // a mode other than SINGLE.
    const ExamFileOffer offer = OfferExamFile(file);
    switch (offer.choice) {
    case ExamFileChoice::Invalid:
        return false;
    case ExamFileChoice::Declined:
        return OpenDB(QString());
    case ExamFileChoice::Open:
        break;
    }
    // An accepted offer replaces ExamInfo and marks CHOSEDB as the picker would. It then opens
    // with SINGLE, so the picker is skipped.
    basGlobals::ExamInfo = offer.info;
    SetParam(basGlobals::WindowMessage, QStringLiteral("CHOSEDB"), QStringLiteral("TRUE"));
    return OpenDB(QStringLiteral("SINGLE"));
}

void fMain::ReadExamInfo() {
    // The file is read into a copy, so a failed read leaves ExamInfo as it was. The path comes
    // from the current ExamInfo.
    ExamInfoRecord info = basGlobals::ExamInfo;
    if (ReadExamInfoFile(basGlobals::ExamInfo.ExamInfoDbPath, &info))
        basGlobals::ExamInfo = info;
}

bool fMain::OpenDB(const QString &mode) {
    // Only SINGLE skips the picker. An empty string or any other mode runs ChangeDb and stops when
    // nothing was chosen.
    if (mode != QStringLiteral("SINGLE") && !ChangeDb())
        return false;

    // The exam is opened into a local pointer and replaces m_exam only on success, so a failed
    // open never replaces the held exam.
    auto exam = std::make_unique<OpenExam>();
    DbError error;
    if (!exam->open(basGlobals::ExamInfo.ExamInfoDbPath, &error)) {
        errorBox(OpenErrorMessage(error, basGlobals::ExamInfo.ExamInfoDbPath));
        // The settings of this run are kept even though the program ends here.
        if (isVisible())
            close();
        else
            endProgram();
        return false;
    }
    // From here on the notes commands, window title, credits, subcategories, mode panel and menus
    // are all refreshed from the new exam and ExamInfo.
    m_exam = std::move(exam);
    UpdateNotesCommands(this);

    setWindowTitle(basGlobals::AppTitle + QStringLiteral(" - ") +
                   basGlobals::ExamInfo.ExamInfoName);
    // The author link label is hidden when the exam names no author.
    const bool hasAuthor = !basGlobals::ExamInfo.ExamInfoAuthor.isEmpty();
    lblAuthorU->setVisible(hasAuthor);
    m_creditsText = CreditsText(basGlobals::ExamInfo.ExamInfoAuthor,
                                basGlobals::ExamInfo.ExamInfoName, m_commentsAddress);

    // The subcategories are filled before UpdateModePanel, which clears the list's selection in
    // the simulated and adaptive modes.
    FillSubcategories();
    UpdateModePanel();

    BuildExamMenus();

    // A non-positive ADPTPDCNT in the extended exam info disables the adaptive mode button.
    if (GetParamInt(basGlobals::ExamInfo.ExamInfoExtended, QStringLiteral("ADPTPDCNT")) <= 0) {
        // An exam without adaptive settings opens in the study mode, whatever mode was
        // chosen, with its subcategories selected as a fresh list has them.
        OptType[2]->setEnabled(false);
        if (!OptType[0]->isChecked()) {
            OptType[0]->setChecked(true);
            // onModeClicked stores the study mode as DEFTESTSIM and refreshes the panel. The
            // reselection then restores the selection that the earlier UpdateModePanel call may
            // have cleared for the previous mode.
            onModeClicked(0);
            SelectInitialSubcategories();
        }
    } else {
        OptType[2]->setEnabled(true);
    }
    return true;
}

void fMain::FillSubcategories() {
    platform::BusyCursor busy;
    QList<SubcategoryRow> rows;
    DbError error;
    const bool read = groupRows(m_exam->groups(), &rows, &error);
    // The kind is computed even from an empty list when the read failed.
    m_subcategoryKind = ExamSubcategoryKind(rows);
    // The combo box is hidden and emptied every time, so an exam of another kind never keeps the
    // previous exam's groups.
    cboSubGroup->hide();
    cboSubGroup->clear();
    // On a read failure the list is emptied and the initial selection below is skipped.
    if (!read) {
        LBGroups->clear();
        subcategoriesFailed(error);
        return;
    }
    // Kinds 2 and 3 show a group combo box and list only the chosen group's subcategories. Other
    // kinds fill the list with an empty group name.
    if (m_subcategoryKind == 2 || m_subcategoryKind == 3) {
        QStringList names;
        for (const SubcategoryRow &row : rows)
            names << row.name;
        cboSubGroup->addItems(SubcategoryGroups(m_subcategoryKind, names));
        cboSubGroup->show();
        // InitialGroupIndex gets the same group list the combo box was filled with, so the index
        // it returns matches a combo row.
        const int initial = InitialGroupIndex(SubcategoryGroups(m_subcategoryKind, names));
        if (initial >= 0) {
            cboSubGroup->setCurrentIndex(initial);
            ShowSubcategoryGroup(cboSubGroup->itemText(initial));
        }
    } else {
        ShowSubcategoryGroup(QString());
    }
    SelectInitialSubcategories();
}

void fMain::SelectInitialSubcategories() {
    LBGroups->clearSelection();
    if (LBGroups->count() > 0) {
        // setCurrentRow also makes row 0 the current item. Row 1 is then added without clearing,
        // which gives a two-item selection.
        LBGroups->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        if (LBGroups->count() >= 2)
            LBGroups->item(1)->setSelected(true);
    }
}

void fMain::ShowSubcategoryGroup(const QString &group) {
    // tblGroups is read again on every call rather than reusing the rows FillSubcategories read.
    // The list is cleared first, so it stays empty when the read fails.
    platform::BusyCursor busy;
    LBGroups->clear();
    QList<SubcategoryRow> rows;
    DbError error;
    if (!groupRows(m_exam->groups(), &rows, &error)) {
        subcategoriesFailed(error);
        return;
    }
    const QList<SubcategoryItem> items = SubcategoriesOfGroup(m_subcategoryKind, group, rows);
    for (const SubcategoryItem &entry : items) {
        // Each item keeps its GroupID under Qt::UserRole, which SelectedGroupIDs reads back.
        auto *item = new platform::ReadingOrderItem(entry.text);
        item->setData(Qt::UserRole, entry.groupId);
        LBGroups->addItem(item);
    }
    // Only the first row is selected here. FillSubcategories then adds the second through
    // SelectInitialSubcategories.
    if (LBGroups->count() > 0)
        LBGroups->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

void fMain::onGroupChosen(int index) {
    ShowSubcategoryGroup(cboSubGroup->itemText(index));
}

QList<int> fMain::SelectedGroupIDs() const {
    // One id is returned per selected item, in list order. An empty result means nothing is
    // selected, which startStudyOrFlash rejects.
    QList<int> ids;
    for (int i = 0; i < LBGroups->count(); ++i) {
        if (LBGroups->item(i)->isSelected())
            ids << LBGroups->item(i)->data(Qt::UserRole).toInt();
    }
    return ids;
}

int fMain::selectedMode() const {
    // Returns the first checked of the four buttons, and 0 (study) when none is checked.
    for (int i = 0; i < 4; ++i) {
        if (OptType[i]->isChecked())
            return i;
    }
    return 0;
}

void fMain::onModeClicked(int index) {
    // index indexes values directly, so it must be 0 to 3, the range selectedMode returns. For
    // example, index 2 stores ADAPT as DEFTESTSIM.
    static const char *values[] = {"FALSE", "TRUE", "ADAPT", "FLASH"};
    PutSetting(QStringLiteral("DEFTESTSIM"), QString::fromLatin1(values[index]));
    UpdateModePanel();
}

void fMain::UpdateModePanel() {
    // Mode 1 shows the exam's fixed question count, modes 0 and 3 show the stored STUDYNUMQ, and
    // mode 2 hides the count. Modes 1 and 2 clear the selection and disable the list, its label
    // and the count scrollbar.
    const int mode = selectedMode();
    // The count label is shown again because an earlier adaptive mode may have hidden it.
    if (mode != 2)
        LblNumQ->show();
    const bool subcategories = mode == 0 || mode == 3;
    if (mode == 1) {
        LBGroups->clearSelection();
        LblSubCat->setText(QStringLiteral("Subcategories do not apply to the simulated exam."));
        LblNumQ->setText(QString::number(basGlobals::ExamInfo.ExamInfoExamQuestions));
    } else if (subcategories) {
        LblSubCat->clear();
        LblNumQ->setText(GetSetting(QStringLiteral("STUDYNUMQ")));
    } else {
        LblNumQ->hide();
        LBGroups->clearSelection();
        LblSubCat->setText(QStringLiteral("Subcategories do not apply to the adaptive exam."));
    }
    VSNumQ->setEnabled(subcategories);
    LblSubCategory->setEnabled(subcategories);
    LBGroups->setEnabled(subcategories);
}

void fMain::onCountChanged(int value) {
    // The scrollbar runs inverted: 250 minus its value. Value 0 gives 250 questions and value 220
    // gives 30. The count is stored as STUDYNUMQ, which UpdateModePanel shows in the study modes.
    const int count = 250 - value;
    LblNumQ->setText(QString::number(count));
    PutSetting(QStringLiteral("STUDYNUMQ"), QString::number(count));
}

void fMain::onStart() {
    // A user's Start always ends any automatic run. Only onStartReleased turns the automatic run
    // on, and it calls StartAdaptiveTest directly.
    m_automatedAdaptive = false;
    switch (selectedMode()) {
    case 0:
        StartStudySession();
        break;
    case 1:
        StartSimulatedExam();
        break;
    case 3:
        StartFlashCards();
        break;
    // Mode 2, the adaptive exam, takes the default branch.
    default:
        StartAdaptiveTest();
        break;
    }
}

void fMain::StartStudySession() {
    startStudyOrFlash(false);
}

void fMain::StartFlashCards() {
    startStudyOrFlash(true);
}

void fMain::startStudyOrFlash(bool flash) {
    // The steps run in order. The saved-session offer can end the start. At least one subcategory
    // must be selected. The list is then built into QArray, and the question window opens only
    // when QArray's first value is at least 1.
    if (!OfferSavedSession(this))
        return;
    // This is the same inverted count as onCountChanged.
    const int n = 250 - VSNumQ->value();
    if (SelectedGroupIDs().isEmpty()) {
        platform::msgBox(QStringLiteral("Select at least one subcategory to be quizzed on."),
                         platform::MsgIcon::Information, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
        return;
    }
    // The build's result is ignored. Success is judged from QArray[0], which
    // BuildStudyQuestionList resets to 0 first.
    BuildStudyQuestionList(n, QString());
    if (basGlobals::QArray.value(0) >= 1) {
        lblStatus->clear();
        // The repaint lets the cleared status show before the question window opens.
        repaint();
        basGlobals::WindowMessage =
            flash ? QStringLiteral("{SIM=FLASH}") : QStringLiteral("{SIM=FALSE}");
        const bool opened = OpenQuestionWindow(this, flash);
        ShowModePanel(false);
        // The main window hides only when the question window actually opened.
        if (opened)
            hide();
    } else {
        platform::msgBox(QStringLiteral("There were no matches with the subcategories selected."),
                         platform::MsgIcon::Information, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
        ShowModePanel(false);
        lblStatus->clear();
    }
}

bool fMain::BuildStudyQuestionList(int n, const QString &subcategoryText) {
    // QArray starts as the single value 0, so QArray[0] stays 0 unless the build stores questions.
    // The progress bar replaces the mode panel, and restoring the panel is left to the caller.
    basGlobals::QArray = {0};
    pbGauge->setValue(0);
    pbGauge->repaint();
    ShowModePanel(true);
    lblStatus->setText(QStringLiteral("  Searching Database"));
    platform::BusyCursor busy;
    int number = 0;
    QString text;
    // Without an open exam the build counts as no match. StudyIdList combines the selected
    // GroupIDs with subcategoryText, which is empty from Start and the command-line subcategory in
    // single-session mode.
    const StudyBuild result =
        m_exam
            ? BuildStudyList(
                  m_exam->database(), n, StudyIdList(SelectedGroupIDs(), subcategoryText),
                  &basGlobals::QArray,
                  [this](int percent) { platform::setProgress(pbGauge, percent); }, &number, &text)
            : StudyBuild::NoMatch;
    lblStatus->clear();
    if (result == StudyBuild::NoMatch)
        platform::msgBox(QStringLiteral("No matching questions were found,"),
                         platform::MsgIcon::Critical, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
    else if (result == StudyBuild::Failed)
        platform::msgBox(QStringLiteral("Build questions for study session: ") +
                             QString::number(number) + QStringLiteral("   ") + text,
                         platform::MsgIcon::None, platform::MsgButtons::OK,
                         basGlobals::AppTitleShort);
    // Returns true only for Ok; both message cases return false.
    return result == StudyBuild::Ok;
}

void fMain::ShowModePanel(bool hidden) {
    // The mode panel and the progress bar are shown one at a time. Passing true swaps the panel
    // for the bar.
    picMode->setVisible(!hidden);
    pbGauge->setVisible(hidden);
}

void fMain::onStartMenuAboutToShow() {
    const auto rule = [](QAction *action, bool enabled) {
        action->setEnabled(enabled);
    };
    // Each Start menu item follows its mode button's enabled state, so the adaptive item greys out
    // for an exam without adaptive settings. Skills Assessment is always enabled.
    rule(mnuAdaptiveExam, OptType[2]->isEnabled());
    rule(mnuStudySession, OptType[0]->isEnabled());
    rule(mnuSimulatedExam, OptType[1]->isEnabled());
    rule(mnuSkillsAssessment, true);
}

void fMain::onChangeExam() {
    // An empty mode asks for the exam first. A failed open only skips the log line.
    if (OpenDB(QString()))
        LogDebug(QStringLiteral("Open succeeded"));
    // Back in the window, the keyboard starts at the subcategories (or Start where they do
    // not apply), never on a button that a stray Space would press.
    if (LBGroups->isEnabled())
        LBGroups->setFocus();
    else
        CmdStart->setFocus();
}

void fMain::onWebLink() {
    OpenMainWebLink(m_webLink);
}

bool fMain::RunSingleSubcatSession(const QString &kind) {
    // Only STUDY and EXAM are recognised, and both use the command-line subcategory. STUDY builds
    // 30 study questions and EXAM builds a simulated exam (kind 1). Any other kind returns false
    // without building anything.
    if (kind == QStringLiteral("STUDY"))
        return BuildStudyQuestionList(30, basGlobals::CommandLineSubcategory);
    if (kind == QStringLiteral("EXAM"))
        return BuildRandomExam(1, basGlobals::CommandLineSubcategory);
    return false;
}

bool fMain::ShowQuestionWindow() {
    // The window opens in the study style, not as flash cards.
    return OpenQuestionWindow(this, false);
}

namespace {

// A link label is clicked like a button: the left button, released over the label.
bool linkClicked(QObject *watched, QEvent *event) {
    // Only a release counts, and only while the pointer is still inside the label, so dragging off
    // the label cancels the click.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const auto *label = static_cast<QWidget *>(watched);
    return mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint());
}

} // namespace

// The filter acts on link clicks and Start releases, then always passes the event to the base
// filter. None of these events is consumed, so Start still gets its normal click.
bool fMain::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lblWebLink && linkClicked(watched, event))
        onWebLink();
    if (watched == CmdStart && event->type() == QEvent::MouseButtonRelease)
        onStartReleased(event);
    if (watched == lblAuthorU && linkClicked(watched, event))
        platform::msgBox(m_creditsText, platform::MsgIcon::None, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
    return QMainWindow::eventFilter(watched, event);
}
