#pragma once

#include "platform/MessageBoxService.h"
#include "runner/AutoTestDriver.h"
#include "runner/SessionClock.h"
#include "runner/SessionQuestion.h"
#include "runner/SessionTally.h"
#include "runner/SessionType.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

class AdaptiveExam;
class ClickLabel;
struct SavedSession;
class WebSimPane;
class fMain;
class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
namespace platform {
class FxImage;
class KeyPreview;
} // namespace platform

// The question window: one session of questions handed over by the main window (QArray and
// WindowMessage), shown one at a time, with the clock, the answer controls, feedback and
// finishing. A new window is made for every session and deletes itself when it closes.
//
// The class is split over several files: FrmQMultSim.cpp (controls, load, mode set-up, menus,
// placement), FrmQMultSimNavigation.cpp (showing questions, Next, Back, clock, keys, mouse),
// FrmQMultSimLayout.cpp (question text, answer controls, fonts, scrolling, links),
// FrmQMultSimFeedback.cpp (evaluation, result label and window, correct and user answers,
// explanation, DDE box), FrmQMultSimFinish.cpp (Finish, Quit, closing, history counters),
// FrmQMultSimReview.cpp (review mode, the results hand-over, the review map), and the layouts
// of the typed and picture answers: FrmQMultSimAnswerTypes.cpp (their controls and what the
// layouts share), FrmQMultSimFibEssay.cpp (fill in the blank, essay), FrmQMultSimDragDrop.cpp
// (drag and drop) and FrmQMultSimHotSpot.cpp (hot spot); FrmQMultSimWebSim.cpp shows web
// simulation pages; FrmQMultSimPrint.cpp prints questions as an HTML report.
class FrmQMultSim : public QMainWindow {
    Q_OBJECT

public:
    explicit FrmQMultSim(fMain *mainWindow);
    ~FrmQMultSim() override;

    // Set by the launcher before the window loads (true for flash cards); toggled by the user.
    bool secretcheat = false;
    // Set by the launcher: a simulated-exam session that is a skills assessment.
    bool skillsAssessment = false;

    // Window load. False when the questions could not be loaded: the message has been shown
    // and the program is to end.
    bool FormLoad();
    // Shows the window as its placement says (maximised or not).
    void ShowPlaced();

    // The window's operations.
    void ShowQuestion(int position);
    void SetNumCaption();
    void UpdatePercentButton();
    void EvaluateAnswer();
    void ShowCorrectAnswer();
    void ShowUserAnswer();
    // After ShowCorrectAnswer on a fill-in or essay question: the model answer in the box
    // becomes the typed answer (the automatic test answers this way).
    void takeShownAnswerAsTyped();
    void SetResultLabel(const QString &text);
    void FlashResultLabel();
    int LayoutQuestionText(const QString &storedText);
    void PrepareAnswerControls(int questionType);
    void LayoutChoiceQuestion(int index);
    void MarkChosenLetter(int i);
    void FillFieldsFIBEssay(int index);
    // Web simulation questions (FrmQMultSimWebSim.cpp).
    void FillFieldsWebSim(int index);
    void ShowWebControl(bool show);
    void FillWebControl(int index);
    void LayoutDragDropQuestion(int index);
    void LayoutHotSpotQuestion(int index);
    // Places the three pictures of a drag-and-drop row at y (twips) and moves y below them.
    void ArrangeDragDropRow(int row, int &y);
    void ClearDragDropControls();
    void ArrangeQuestionWindow();
    void ApplyQuestionFonts();
    bool UpdateTimes();
    // Exams: the results hand-over into WindowMessage, then the results window.
    void ReportResults();
    // Writes the question report (all questions or the one at position) and opens it.
    void WriteQuestionReport(bool allQuestions, int position, bool withExtras);
    // A message box; answers 0 when it cannot be shown.
    int MyMsgBox(const QString &message, platform::MsgIcon icon, platform::MsgButtons buttons,
                 const QString &title);

    // Save and Resume Later (FrmQMultSimProgress.cpp): the whole session as it stands, and going
    // on with a saved one (called after FormLoad, before the window is shown).
    SavedSession CaptureSession() const;
    void ResumeSession(const SavedSession &saved, const SessionQuestions &records);

    // What the timers do on a tick.
    void LoadTimerAction();
    void ClockTick();
    void ClearCorrectLabelTick();
    void AutoTick();

    // The automatic test (FrmQMultSimAutoTest.cpp): on while the main window runs adaptive
    // exams one after another; stopping it keeps the current exam going for the user.
    bool automaticTestRunning() const;
    void StopAutomaticTest();
    static QString autoTestCaptionSuffix();

    // The notes refresh: a saved note goes into the session (started by the notes window).
    void RefreshNotesTick();

    // Session state.
    SessionType sessionType() const { return m_sessionType; }
    int position() const { return m_position; }
    int questionCount() const { return m_count; }
    const SessionQuestion &question(int position) const { return m_questions[position]; }
    const SessionTally &tally() const { return m_tally; }
    bool answerShown() const { return m_answerShown; }
    bool cfaStyle() const { return m_cfaStyle; }
    // QuestionTextBottom: twips on the content surface just below the question text.
    int questionTextBottom() const { return m_questionTextBottom; }
    // CurrentWebLinks: the web links of the question shown, for the explanation window.
    const QString &currentWebLinks() const { return m_currentWebLinks; }
    const SessionClock &sessionClock() const { return m_clock; }
    // Adaptive exam: the subcategory of the current question and the points so far.
    int adaptiveSubcategory() const { return m_adaptiveSubcategory; }
    qint16 adaptiveScore() const { return m_adaptiveScore; }
    // Drag and drop: the index of the last row shown (-1: none), the top of the first row
    // (twips) and the picture of an empty slot.
    int dragRowCount() const { return m_dragRowCount; }
    int dragFirstTop() const { return m_dragFirstTop; }
    const QString &emptySlotPicture() const { return m_emptySlotPicture; }

    // Controls, by their control names. Arrays hold the elements loaded so far.
    QLabel *lblQNum = nullptr;
    QPushButton *cmdQID = nullptr;
    QPushButton *cmdCurPer = nullptr;
    QPushButton *CmdExplain = nullptr;
    QPushButton *cmdNotes = nullptr;
    QCheckBox *ChkMark = nullptr;
    QPushButton *CmdMap = nullptr;
    QLabel *LblTimer = nullptr;
    QLineEdit *txtDDE = nullptr;

    QFrame *Frame3D1 = nullptr;
    QWidget *picWindow = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QWidget *picBack = nullptr;
    QList<ClickLabel *> lbl;
    QList<platform::FxImage *> pic;
    std::array<QCheckBox *, 5> ChkAnsw{};
    std::array<QRadioButton *, 5> OpAnsw{};
    std::array<QPushButton *, 6> cmdAnsw{};
    std::array<ClickLabel *, 5> lblAnsw{};
    QList<platform::FxImage *> PicAnsw;
    QPlainTextEdit *txtAnswer = nullptr;
    platform::FxImage *PicHotSpot = nullptr;
    QLabel *lblHotSpot = nullptr;
    QList<platform::FxImage *> PicLAns; // drag-and-drop items (automatic drag)
    QList<platform::FxImage *> PicMAns; // their slots (drop targets)
    QList<platform::FxImage *> PicRAns; // the fixed targets

    QLabel *TxtQType = nullptr;
    QLabel *LblCorrect = nullptr;
    QPushButton *CmdReset = nullptr;
    QPushButton *cmdCaseStudy = nullptr;
    QPushButton *cmdDisplay = nullptr;
    QPushButton *CmdBack = nullptr;
    QPushButton *CmdNext = nullptr;
    QPushButton *CmdExit = nullptr;
    QFrame *FrameReview = nullptr;
    QPushButton *CmdYourAnswer = nullptr;
    // The embedded browser, made when the first web simulation question is shown.
    QWidget *wbMain = nullptr;

    QMenu *MnuFile = nullptr;
    QAction *MnuPrintOne = nullptr;
    QAction *MnuPrintAll = nullptr;
    QAction *MnuQuit = nullptr;
    QAction *MnuSaveForLater = nullptr; // exams before review only
    QMenu *MnuView = nullptr;
    QAction *MnuRefresh = nullptr;
    QMenu *MnuOptions = nullptr;
    QAction *MnuShowResults = nullptr;
    QAction *MnuNoResults = nullptr;
    QAction *MnuResultsSeparator = nullptr;
    QAction *MnuChangeFont = nullptr;

    QTimer *tmrLoad = nullptr;
    QTimer *tmrClock = nullptr;
    QTimer *tmrClearCorrectLabel = nullptr;
    QTimer *tmrAuto = nullptr;
    QTimer *TmrRefreshNotes = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Construction (FrmQMultSim.cpp).
    void buildControls();
    void buildContentArea(QWidget *client);
    void buildMenus();
    // Returns the clock's start value in seconds.
    qint32 setUpMode();
    void setBackgrounds(const QColor &colour);
    void restorePlacement();
    void savePlacement();
    void onOptionsMenuAboutToShow();
    void onChangeFont();
    void onRefresh();

    // Navigation (FrmQMultSimNavigation.cpp).
    void onNext();
    void onBack();
    void advance();
    void halfExamBreak();
    void showUnbuiltQuestionType();
    bool onKey(QKeyEvent *event);
    void chooseAnswerByKey(int answer, bool toggle);
    void toggleSecretCheat();

    // Layout (FrmQMultSimLayout.cpp).
    ClickLabel *questionLabel(int index);
    // Scrolls the content so that a control reached with the keyboard is in view.
    void scrollIntoView(QWidget *widget);
    // Tells a screen reader which question is shown now.
    void announceQuestion();
    // Tab follows the reading order: the buttons at the top, the question's links and answer
    // controls as they stand, the scroll bar, then the buttons at the bottom. The controls of
    // a question come and go, so the order is taken afresh at every Tab.
    QList<QWidget *> tabOrder() const;
    platform::FxImage *questionPicture(int index);
    platform::FxImage *answerPicture(int index);
    void parkPicture(platform::FxImage *picture);
    void setQuestionDependentButtons(const SessionQuestion &question);
    void restoreChoices(qint16 code, qint16 questionType);
    void clearChoices();
    void applyFontTo(QWidget *widget) const;
    void onScroll(int value);
    void onOptionClicked(int i);
    void onCheckClicked(int i);
    void onAnswerLabelClicked(int i);
    void onLetterClicked(int i);
    void followLink(const ClickLabel *label);
    int viewportWidthTwips() const;
    int viewportHeightTwips() const;
    bool largeQuestionFont() const;

    // Feedback (FrmQMultSimFeedback.cpp).
    // Shows the result window when it is wanted and acts on its reply; true when the session
    // moves on to the next question.
    bool askResultWindow(const SessionQuestion &question);
    void revealAnswerLabel(int i, int *y);
    void restoreLetterButton();
    void showModelAnswer(const QString &model);
    void placeResultRow();
    QString correctRegionCaption(const SessionQuestion &question) const;
    void restoreTypedAnswer();
    bool typingStarts(QObject *watched, QEvent *event) const;
    void onYourAnswer();
    void onExplain();
    void onDdeText(const QString &text);

    // Typed and picture answers (FrmQMultSimAnswerTypes.cpp, FrmQMultSimFibEssay.cpp,
    // FrmQMultSimDragDrop.cpp, FrmQMultSimHotSpot.cpp).
    void buildAnswerTypeControls();
    void couldNotLocateQuestion();
    void showReviewResult(bool right);
    void endAnswerLayout(const SessionQuestion &question, int index, int surfaceHeight);
    bool showProgramPicture(platform::FxImage *picture, const QString &name);
    platform::FxImage *dragDropPicture(int column, int row);
    void loadDragDropRow(int row, bool shown);
    void onSlotDropped(int row, platform::FxImage *source);
    void onSlotCleared(int row);
    void onResetAll();
    // What items, slots and targets are called and what each slot holds, for a screen reader.
    void nameDragDropRows();
    // The arrow keys on an item or a slot; true when the key was taken.
    bool dragDropKey(QObject *watched, QKeyEvent *event);
    void showCorrectDragDrop();
    void showUserDragDrop();
    void loadHotSpotPicture(const SessionQuestion &question);
    void onRegionClicked(const QString &name);

    // Printing questions (FrmQMultSimPrint.cpp).
    void onPrintQuestions(bool allQuestions);

    // The browser pane; null (after one message) when the browser is not installed.
    WebSimPane *webSimPane();

    // Finishing (FrmQMultSimFinish.cpp).
    void onFinish();
    void onQuit();
    void closeByProgram();
    void handBack();

    // Review mode and the review map (FrmQMultSimReview.cpp).
    // Ends an exam's answering: the clock stops, the results show, the answers can be browsed.
    // Next, having just evaluated the question, enters without evaluating it again.
    void enterReview(bool evaluateCurrent);
    void onMap();

    // The progress history (FrmQMultSimProgress.cpp): the File menu of exams before review,
    // saving the session for later, and the attempt each finished session leaves.
    void prepareProgress(qint32 secondsAllowed);
    void endSaveForLater();
    void onSaveForLater();
    void recordExamAttempt();
    void recordPracticeAttempt();

    // The adaptive exam (FrmQMultSimAdaptive.cpp): choosing each question, the scoring step,
    // and Next before review.
    bool ChooseAdaptiveQuestion(int questionNumber, QString *reason);
    bool loadFirstAdaptiveQuestion();
    void adaptiveScoringStep();
    void adaptiveNext();
    void exitAdaptiveExam(const QString &reason);
    // The last question the adaptive exam asks.
    int adaptiveMaximum() const;

    SessionQuestion &current() { return m_questions[m_position]; }
    bool inReview() const;

    QPointer<fMain> m_main;
    QWidget *m_client = nullptr;
    QButtonGroup *m_options = nullptr;
    platform::KeyPreview *m_keys = nullptr;

    SessionType m_sessionType = SessionType::Study;
    SessionQuestions m_questions;
    SessionTally m_tally;
    SessionClock m_clock;
    int m_count = 0;
    int m_position = 1;
    bool m_breakTaken = false;
    bool m_cfaStyle = false;
    bool m_answerShown = false;
    // A fill-in or essay box shows the model answer (read-only); the typed text waits in the
    // record's Answers[1].
    bool m_modelAnswerShown = false;
    bool m_startMaximized = false;
    bool m_closingByProgram = false;
    bool m_closed = false;
    bool m_servingTopic = false;
    QPoint m_anchor;
    // The adaptive exam's points so far; its scoring step raises them.
    qint16 m_adaptiveScore = 0;
    std::shared_ptr<AdaptiveExam> m_adaptive;
    int m_adaptiveSubcategory = 1;
    // Set while an evaluation only keeps the answer (Change Font): the question is scored once,
    // by Next or by the end of the exam.
    bool m_holdAdaptiveStep = false;
    AutoTestDriver m_autoDriver;
    // The progress history: a session resumed from it, the clock's start value, and whether the
    // session's attempt has been recorded.
    bool m_resumed = false;
    qint32 m_secondsAllowed = 0;
    bool m_attemptRecorded = false;

    int m_questionTextBottom = 0;
    // The question text's first link, which "Case Study" follows; null without one.
    ClickLabel *m_caseStudyLink = nullptr;
    QString m_currentWebLinks;
    bool m_layoutInProgress = false;
    int m_answerPictureCount = 0;
    bool m_answerPicturesLoaded = false;

    int m_dragRowCount = -1;
    int m_dragFirstTop = 0;
    QString m_emptySlotPicture;

    WebSimPane *m_webSim = nullptr;
    bool m_webSimMissing = false;
    bool m_webShown = false;
    // The content controls the browser covers, with their visibility before it was shown.
    QList<QPair<QPointer<QWidget>, bool>> m_coveredByWeb;
};
