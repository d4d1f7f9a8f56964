#pragma once

#include "documents/ExtensionMenus.h"
#include "mainwindow/ExamOpening.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <memory>

class AdaptiveExam;
class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class QKeyEvent;
namespace platform {
class FxImage;
class FxLabel;
class KeyPreview;
} // namespace platform

// The home screen: title banner, the open exam's subcategories, the testing modes with the
// question count and Start, task buttons, Change Exam and Exit, the web and credits links,
// and the menu bar. It owns the open exam.
class fMain : public QMainWindow {
    Q_OBJECT

public:
    explicit fMain(QWidget *parent = nullptr);
    ~fMain() override;

    // Prepares the window; in interactive use it ends by opening an exam. False when no exam
    // was opened and the program ends.
    bool InitForm();
    // Opens an exam: "SINGLE" opens the one named in ExamInfo, anything else asks first.
    // False when no exam was chosen; an exam that cannot be opened ends the program.
    bool OpenDB(const QString &mode);
    // Lets the user choose an exam; true when one was chosen.
    bool ChangeDb();
    // Fills ExamInfo from the database file at ExamInfo's path (single-session mode). Errors
    // are left to the opening that follows.
    static void ReadExamInfo();
    bool RunSingleSubcatSession(const QString &kind);
    // Opens the question window for the list in QArray (single-session mode).
    bool ShowQuestionWindow();
    void DisableLoadTimer();
    // An exam file the program was started with: when the window is prepared, it is offered
    // for the user's exams and opened instead of asking which exam to open.
    void SetStartExamFile(const QString &file) { m_startExamFile = file; }
    // Offers file for the user's exams and opens it as Change Exam does; a declined offer lets
    // the user pick an exam as usual. False when no exam was opened.
    bool OpenExamFile(const QString &file);

    void FillSubcategories();
    // Selects the first subcategory of the list and, when there is one, the second.
    void SelectInitialSubcategories();
    void ShowSubcategoryGroup(const QString &group);
    // Study sessions and flash cards: the Start actions and the list builder.
    void StartStudySession();
    void StartFlashCards();
    bool BuildStudyQuestionList(int n, const QString &subcategoryText);
    // Hides the mode panel (and shows the progress bar) while a list is built.
    void ShowModePanel(bool hidden);
    // Simulated exams and skills assessments: the Start actions and the random list builder
    // (kind 1 simulated exam, 2 skills assessment; groupIds a comma-separated GroupID list or
    // empty for the whole exam).
    void StartSimulatedExam();
    void StartSkillsAssessment();
    bool BuildRandomExam(int kind, const QString &groupIds);
    // The adaptive exam (fMainAdaptive.cpp): reads its settings, builds its pools and opens the
    // question window, which asks the exam for each question.
    void StartAdaptiveTest();
    std::shared_ptr<AdaptiveExam> adaptiveExam() const { return m_adaptive; }
    // An adaptive exam resumed from the progress history, for the question window to take.
    void SetAdaptiveExam(std::shared_ptr<AdaptiveExam> exam) { m_adaptive = std::move(exam); }
    // The automatic adaptive test: on while exams run one after another without a user.
    bool automatedAdaptive() const { return m_automatedAdaptive; }
    void StopAutomatedAdaptive() { m_automatedAdaptive = false; }

    // The mode panel for the selected mode (also run after an exam opens).
    void UpdateModePanel();
    // The GroupIDs of the selected subcategories.
    QList<int> SelectedGroupIDs() const;

    OpenExam *exam() const { return m_exam.get(); }
    int subcategoryKind() const { return m_subcategoryKind; }
    bool isLoading() const { return m_loading; }
    QString creditsText() const { return m_creditsText; }
    QString webLinkTarget() const { return m_webLink; }

    // Controls, by their control names.
    QWidget *picTitle = nullptr;
    platform::FxLabel *lblTitle = nullptr;
    platform::FxLabel *lblPresents = nullptr;
    QLabel *lblTM = nullptr;
    platform::FxImage *picLogo = nullptr;
    QLabel *lblWebLink = nullptr;
    QLabel *lblAuthorU = nullptr;
    QLabel *LblPhoneNumber = nullptr;
    QLabel *lblCopyright = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *pbGauge = nullptr;
    QLabel *LblSubCat = nullptr;
    QWidget *picCategories = nullptr;
    QLabel *LblSubCategory = nullptr;
    QComboBox *cboSubGroup = nullptr;
    QListWidget *LBGroups = nullptr;
    QWidget *picMode = nullptr;
    QRadioButton *OptType[4] = {};
    QLabel *LblNumQ = nullptr;
    QScrollBar *VSNumQ = nullptr;
    QPushButton *CmdStart = nullptr;
    QWidget *picTasks = nullptr;
    QPushButton *cmdOptions = nullptr;
    QPushButton *CmdReset = nullptr;
    QPushButton *CmdHistory = nullptr;
    QPushButton *cmdExportNotes = nullptr;
    QWidget *picBottomMain = nullptr;
    QPushButton *CmdChSub = nullptr;
    QPushButton *Command4 = nullptr;
    platform::FxImage *picPNG = nullptr;
    QTimer *tmrLoad = nullptr;

    // Menus and their items.
    QMenu *mnuFile = nullptr;
    QMenu *mnuStart = nullptr;
    QMenu *mnuHistory = nullptr;
    QMenu *mnuView = nullptr;
    QMenu *mnuLabs = nullptr;
    QMenu *mnuSims = nullptr;
    QMenu *mnuMenu3 = nullptr;
    QMenu *mnuMenu4 = nullptr;
    QMenu *mnuInstall = nullptr;
    QMenu *mnuSkillCheck = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuChangeExam = nullptr;
    QAction *mnuImportQuestions = nullptr;
    QAction *mnuExportNotes = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuStudySession = nullptr;
    QAction *mnuSimulatedExam = nullptr;
    QAction *mnuAdaptiveExam = nullptr;
    QAction *mnuSkillsAssessment = nullptr;
    QAction *mnuHistoricalAnalysis = nullptr;
    QAction *mnuClearHistory = nullptr;
    QAction *mnuProgress = nullptr; // the Progress window (progress/windows)
    QAction *mnuOptions = nullptr;
    QAction *mnuViewSeparator = nullptr;
    QList<QAction *> mnuViewDocs;
    QAction *mnuSkillCheckStart = nullptr;
    QAction *mnuContents = nullptr;
    QAction *mnuAbout = nullptr;

    // Selected testing mode: 0 study, 1 simulated exam, 2 adaptive, 3 flash cards.
    int selectedMode() const;

    // The loading-timer action: opens the first exam; on failure the program ends.
    void LoadingTimerAction();

    // Extension menus (fMainExtensionMenus.cpp): the four configurable menus, the Install
    // menu, the text-file documents of the View menu and the Skill Check menu.
    void SetLabMenus();
    void SetSimMenus();
    void SetMenus3();
    void SetMenus4();
    void SetTextMenus();
    void LoadExtDocMenus();
    void SetSkillCheckMenu();
    // What an opened exam brings: the four menus, their titles and the Install menu.
    void BuildExamMenus();
    const ExtensionMenuSet &extensionMenus() const { return m_extensionMenus; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void onModeClicked(int index);
    void onCountChanged(int value);
    void onStart();
    void onStartMenuAboutToShow();
    void onViewMenuAboutToShow();
    void onGroupChosen(int index);
    void onChangeExam();
    void startStudyOrFlash(bool flash);
    void startExam(int kind);
    void onExit();
    void onStartReleased(QEvent *event);
    void scheduleAutomatedAdaptive();
    void onWebLink();
    bool onKey(QKeyEvent *event);
    void applyTitles();
    void placeWindow();
    void endProgram();
    void connectExtensionMenus();
    void buildConfigurable(ConfigurableMenu which);
    void mirrorMenu(QMenu *menu, const ExtensionMenu &state, const QString &entryName,
                    void (fMain::*choose)(int));
    QMenu *configurableMenu(ConfigurableMenu which) const;
    void onLabEntry(int i);
    void onSimEntry(int i);
    void onMenu3Entry(int i);
    void onMenu4Entry(int i);
    void onInstallEntry(int i);

    std::unique_ptr<OpenExam> m_exam;
    platform::KeyPreview *m_keys = nullptr;
    bool m_loading = false;
    QString m_startExamFile;
    bool m_automatedAdaptive = false;
    bool m_automatedRestartPending = false;
    std::shared_ptr<AdaptiveExam> m_adaptive;
    bool m_unloading = false;
    int m_subcategoryKind = 1;
    int m_studyCount = 30;
    QString m_creditsText;
    QString m_webLink;
    QString m_commentsAddress;
    ExtensionMenuSet m_extensionMenus;
};
