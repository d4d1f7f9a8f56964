// The question window's controls, loading, mode set-up, menus and placement.
#include "runner/windows/FrmQMultSim.h"

#include "dialogs/QuestionFontChoice.h"
#include "documents/windows/HelpKey.h"
#include "mainwindow/windows/fMain.h"
#include "notes/windows/QuestionWindowNotes.h"
#include "notes/windows/frmNotes.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/Controls.h"
#include "platform/windows/FxImage.h"
#include "platform/windows/KeyPreview.h"
#include "platform/windows/ProgressBar.h"
#include "platform/windows/WindowFrame.h"
#include "presentation/windows/FrmBmp.h"
#include "results/windows/FrmPercent.h"
#include "results/windows/FrmQInfo.h"
#include "runner/ExamQuestionSource.h"
#include "runner/QuestionLoader.h"
#include "runner/QuestionWindowPlacement.h"
#include "runner/windows/ClickLabel.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"
#include "storage/windows/WindowPlacementUi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

using platform::pixelsToTwips;
using platform::twipsToPixels;

using platform::menuItem;
using platform::named;
using platform::twips;

namespace {

// Every control font in the window uses this one family; only the size and the bold flag change
// from control to control.
const QString kWindowFont = QStringLiteral("MS Sans Serif");

// Builds a font from kWindowFont through platform::windowFont. For example, fontOf(9.75, true)
// gives the bold question-type caption and fontOf(8.25, false) gives the window's default font.
QFont fontOf(double size, bool bold) {
    return platform::windowFont(kWindowFont, size, bold);
}

// Every push button in this file is made through this wrapper, so all of them pass the same final
// argument (true) to platform::pushButton.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption,
                    const QRect &geometry) {
    return platform::pushButton(parent, name, caption, geometry, true);
}

// Gives the caption of answer i, counted from 0. For example, 0 gives "A." and 4 gives "E.".
QString letter(int i) {
    return QString(QChar(u'A' + i)) + QLatin1Char('.');
}

// The loader reports its progress on the main window's status line and progress bar.
class MainWindowProgress final : public LoadProgress {
public:
    // Keeps the main window as a QPointer, so a main window deleted while questions load turns
    // both reports into no-ops instead of dangling calls.
    explicit MainWindowProgress(fMain *main)
        : m_main(main) {}
    void setStatus(const QString &text) override {
        if (m_main)
            m_main->lblStatus->setText(text);
    }
    void setProgress(int percent) override {
        if (m_main)
            platform::setProgress(m_main->pbGauge, percent);
    }

private:
    // Becomes null by itself when the fMain object is destroyed, which is what the two checks
    // above rely on.
    QPointer<fMain> m_main;
};

} // namespace

// The window has no parent, so it is a top-level window. Controls are built before menus, and the
// key preview comes after both, so its handler never sees a half-built window.
FrmQMultSim::FrmQMultSim(fMain *mainWindow)
    : QMainWindow(nullptr)
    , m_main(mainWindow) {
    setObjectName(QStringLiteral("FrmQMultSim"));
    // The window deletes itself when it closes, so nothing may use it after closeEvent has
    // accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(fontOf(8.25, false));
    buildControls();
    buildMenus();
    // Keys reach onKey before the focused control gets them; the bool it returns decides whether
    // the key is taken.
    m_keys = new platform::KeyPreview(this, [this](QKeyEvent *event) { return onKey(event); });
    HelpKeyFilter::install(this);
    // focusChanged is sent for every window in the application. Passing this as the context drops
    // the connection when the window is deleted, and scrollIntoView gets the newly focused widget,
    // which may be null.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { scrollIntoView(now); });
}

// The topic is stopped only when FormLoad managed to start serving it.
FrmQMultSim::~FrmQMultSim() {
    if (m_servingTopic)
        platform::questionTopic().stop();
}

// Geometry is given in twips through twips(). The top row comes first, then the content area, then
// the bottom row, the review frame and the timers, and the answer-type controls come last, once
// picBack exists.
void FrmQMultSim::buildControls() {
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setAutoFillBackground(true);
    // This filter is what lets eventFilter rearrange the window on client resizes and react to
    // mouse releases on the client.
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    lblQNum = named(new QLabel(m_client), QStringLiteral("lblQNum"));
    lblQNum->setGeometry(twips(120, 120, 1500, 255));
    cmdQID = button(m_client, QStringLiteral("cmdQID"), QStringLiteral("Q&ID"),
                    twips(1740, 60, 1095, 345));
    // The button starts with no caption, so the accessible description is the only text a screen
    // reader has for it at this point.
    cmdCurPer = button(m_client, QStringLiteral("cmdCurPer"), QString(), twips(2955, 60, 735, 345));
    cmdCurPer->setAccessibleDescription(QStringLiteral("Right the first time so far"));
    CmdExplain = button(m_client, QStringLiteral("CmdExplain"), QStringLiteral("&Explain"),
                        twips(3810, 60, 975, 345));
    cmdNotes = button(m_client, QStringLiteral("cmdNotes"), QStringLiteral("&Notes"),
                      twips(4905, 60, 975, 345));
    ChkMark = named(new QCheckBox(QStringLiteral("&Mark"), m_client), QStringLiteral("ChkMark"));
    ChkMark->setGeometry(twips(6000, 90, 900, 285));
    CmdMap = button(m_client, QStringLiteral("CmdMap"), QStringLiteral("&Review"),
                    twips(6960, 60, 975, 345));
    LblTimer = named(new QLabel(QStringLiteral("00:00:00"), m_client), QStringLiteral("LblTimer"));
    LblTimer->setGeometry(twips(8550, 120, 900, 255));
    txtDDE = named(new QLineEdit(m_client), QStringLiteral("txtDDE"),
                   QStringLiteral("Question topic text"));
    // The box stays hidden. It is filled by the question-topic callback set up in FormLoad, and
    // each change goes on to onDdeText.
    txtDDE->hide();

    buildContentArea(m_client);

    TxtQType = named(new QLabel(m_client), QStringLiteral("TxtQType"));
    TxtQType->setFont(fontOf(9.75, true));
    TxtQType->setWordWrap(true);
    TxtQType->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LblCorrect = named(new QLabel(m_client), QStringLiteral("LblCorrect"));
    LblCorrect->setFont(fontOf(13.5, true));
    // Only the size of the bottom buttons is fixed here, and they all start at the client's
    // origin. placeResultRow is rerun whenever one of the three buttons filtered below is shown or
    // hidden.
    const QSize small(twipsToPixels(960), twipsToPixels(375));
    const QRect bottom(QPoint(0, 0), small);
    CmdReset = button(m_client, QStringLiteral("CmdReset"), QStringLiteral("&Reset All"), bottom);
    cmdCaseStudy =
        button(m_client, QStringLiteral("cmdCaseStudy"), QStringLiteral("&Case Study"), bottom);
    cmdDisplay = button(m_client, QStringLiteral("cmdDisplay"), QStringLiteral("&Display"), bottom);
    CmdBack = button(m_client, QStringLiteral("CmdBack"), QStringLiteral("&Back"), bottom);
    CmdNext = button(m_client, QStringLiteral("CmdNext"), QStringLiteral("&Next"), bottom);
    CmdExit = button(m_client, QStringLiteral("CmdExit"), QStringLiteral("&Finish "), bottom);

    FrameReview = named(new QFrame(m_client), QStringLiteral("FrameReview"));
    FrameReview->setFrameShape(QFrame::StyledPanel);
    FrameReview->resize(twipsToPixels(1780), twipsToPixels(720));
    auto *see = new QLabel(QStringLiteral("Click here to see"), FrameReview);
    see->setGeometry(twips(60, 30, 1660, 255));
    CmdYourAnswer = button(FrameReview, QStringLiteral("CmdYourAnswer"),
                           QStringLiteral("Correct &Answer"), twips(60, 300, 1660, 375));

    // These three are filtered so that their ShowToParent and HideToParent events reach
    // eventFilter, which then lays out the result row again.
    for (QWidget *w : {static_cast<QWidget *>(CmdReset), static_cast<QWidget *>(cmdCaseStudy),
                       static_cast<QWidget *>(cmdDisplay)})
        w->installEventFilter(this);
    // Hidden until a question or a mode asks for them.
    for (QWidget *w : {static_cast<QWidget *>(CmdMap), static_cast<QWidget *>(cmdNotes),
                       static_cast<QWidget *>(CmdExplain), static_cast<QWidget *>(LblCorrect),
                       static_cast<QWidget *>(CmdReset), static_cast<QWidget *>(cmdCaseStudy),
                       static_cast<QWidget *>(cmdDisplay), static_cast<QWidget *>(FrameReview)})
        w->hide();
    // The guard stops current() from indexing a record that does not exist. In an adaptive exam,
    // for example, FormLoad loads no question records up front.
    connect(cmdQID, &QPushButton::clicked, this, [this] {
        if (SessionQuestions::isPosition(m_position))
            ShowQuestionInfo(this, current().TimesAsked, current().TimesRight);
    });
    // The score details get the tally's first-time-right and answered counts as they stand at the
    // moment of the click.
    connect(cmdCurPer, &QPushButton::clicked, this,
            [this] { ShowScoreDetails(this, m_tally.firstTimeRightCount, m_tally.answeredCount); });

    connect(CmdNext, &QPushButton::clicked, this, &FrmQMultSim::onNext);
    connect(CmdBack, &QPushButton::clicked, this, &FrmQMultSim::onBack);
    connect(CmdExit, &QPushButton::clicked, this, &FrmQMultSim::onFinish);
    connect(CmdMap, &QPushButton::clicked, this, &FrmQMultSim::onMap);
    connect(CmdYourAnswer, &QPushButton::clicked, this, &FrmQMultSim::onYourAnswer);
    connect(CmdExplain, &QPushButton::clicked, this, &FrmQMultSim::onExplain);
    // Notes need a live main window (m_main may have become null), an open exam and a valid
    // position, because the notes are kept in the exam's database under the question's QID.
    connect(cmdNotes, &QPushButton::clicked, this, [this] {
        if (m_main && m_main->exam() && SessionQuestions::isPosition(m_position))
            OpenNotesWindow(this, m_main->exam()->database(), current().QID, current().Notes);
    });
    // m_caseStudyLink is null when the question text has no link, and the value is read at click
    // time, not when the connection is made.
    connect(cmdCaseStudy, &QPushButton::clicked, this, [this] { followLink(m_caseStudyLink); });
    connect(cmdDisplay, &QPushButton::clicked, this, [this] {
        if (SessionQuestions::isPosition(m_position))
            DisplayExhibit(this, cmdDisplay->text(), current().Bitmap, txtDDE,
                           m_main ? m_main->windowIcon() : windowIcon());
    });
    // QCheckBox::clicked fires only on user clicks, so a setChecked call made while a question is
    // shown does not write Marked back into the record.
    connect(ChkMark, &QCheckBox::clicked, this, [this](bool checked) {
        if (SessionQuestions::isPosition(m_position))
            current().Marked = checked;
    });
    // Every change to the hidden topic box, including those made by the topic callback, goes
    // through onDdeText.
    connect(txtDDE, &QLineEdit::textChanged, this, &FrmQMultSim::onDdeText);

    // FormLoad starts this one-shot timer as its last step, so the first question loads from the
    // event loop after FormLoad has returned and the window can be shown.
    tmrLoad = named(new QTimer(this), QStringLiteral("tmrLoad"));
    tmrLoad->setInterval(50);
    tmrLoad->setSingleShot(true);
    connect(tmrLoad, &QTimer::timeout, this, &FrmQMultSim::LoadTimerAction);
    // This timer repeats, unlike the load timer, and FormLoad starts it once the session clock has
    // been started.
    tmrClock = named(new QTimer(this), QStringLiteral("tmrClock"));
    tmrClock->setInterval(965);
    connect(tmrClock, &QTimer::timeout, this, &FrmQMultSim::ClockTick);
    // A one-shot timer: each start gives ClearCorrectLabelTick a single tick 4 seconds later.
    tmrClearCorrectLabel = named(new QTimer(this), QStringLiteral("tmrClearCorrectLabel"));
    tmrClearCorrectLabel->setInterval(4000);
    tmrClearCorrectLabel->setSingleShot(true);
    connect(tmrClearCorrectLabel, &QTimer::timeout, this, &FrmQMultSim::ClearCorrectLabelTick);
    // The interval of this timer is set in FormLoad; it is not started here.
    tmrAuto = named(new QTimer(this), QStringLiteral("tmrAuto"));
    connect(tmrAuto, &QTimer::timeout, this, &FrmQMultSim::AutoTick);
    // A one-shot timer; RefreshNotesTick stops it again anyway before refreshing.
    TmrRefreshNotes = named(new QTimer(this), QStringLiteral("TmrRefreshNotes"));
    TmrRefreshNotes->setInterval(50);
    TmrRefreshNotes->setSingleShot(true);
    connect(TmrRefreshNotes, &QTimer::timeout, this, &FrmQMultSim::RefreshNotesTick);

    buildAnswerTypeControls();
}

// Frame3D1 holds the viewport picWindow and its scroll bar. picBack, the surface that carries the
// question and answer controls, is a child of picWindow, so picWindow clips it.
void FrmQMultSim::buildContentArea(QWidget *client) {
    Frame3D1 = named(new QFrame(client), QStringLiteral("Frame3D1"));
    Frame3D1->setFrameShape(QFrame::StyledPanel);
    Frame3D1->setFrameShadow(QFrame::Sunken);
    Frame3D1->setGeometry(twips(120, 480, 9255, 5775));
    picWindow = named(new QWidget(Frame3D1), QStringLiteral("picWindow"));
    picWindow->setGeometry(twips(120, 240, 8895, 3855));
    picWindow->installEventFilter(this);
    VScroll1 = named(new QScrollBar(Qt::Vertical, Frame3D1), QStringLiteral("VScroll1"),
                     QStringLiteral("Scroll question"));
    // The keyboard scrolls a long question too.
    VScroll1->setFocusPolicy(Qt::TabFocus);
    // The scroll bar works on a fixed scale of 0 to 100 with steps of 5 and pages of 20; onScroll
    // turns its value into a position of the content.
    VScroll1->setRange(0, 100);
    VScroll1->setSingleStep(5);
    VScroll1->setPageStep(20);
    VScroll1->hide();
    connect(VScroll1, &QScrollBar::valueChanged, this, &FrmQMultSim::onScroll);
    picBack = named(new QWidget(picWindow), QStringLiteral("picBack"));
    picBack->setAutoFillBackground(true);
    picBack->setGeometry(twips(0, 0, 8620, 3855));

    // These calls make element 0 of the question labels and pictures before any question is laid
    // out; the picture starts hidden.
    questionLabel(0);
    questionPicture(0)->hide();

    // A QButtonGroup is exclusive by default, so at most one of the five radio buttons is checked.
    // Their ids 0 to 4 match the answer index.
    m_options = new QButtonGroup(this);
    // Each of the five answers gets a check box (several answers), a radio button (one answer), a
    // letter button and a text label. All start hidden, and the question's layout decides which of
    // them appear.
    for (int i = 0; i < 5; ++i) {
        // A letter alone says little: the answer's own text is its description.
        const QString spoken = QStringLiteral("Answer ") + QChar(u'A' + i);
        ChkAnsw[std::size_t(i)] =
            named(new QCheckBox(letter(i), picBack), QStringLiteral("ChkAnsw(%1)").arg(i), spoken);
        OpAnsw[std::size_t(i)] = named(new QRadioButton(letter(i), picBack),
                                       QStringLiteral("OpAnsw(%1)").arg(i), spoken);
        m_options->addButton(OpAnsw[std::size_t(i)], i);
        cmdAnsw[std::size_t(i)] =
            button(picBack, QStringLiteral("cmdAnsw(%1)").arg(i), letter(i), twips(0, 0, 375, 300));
        cmdAnsw[std::size_t(i)]->setAccessibleName(spoken);
        auto *answer = named(new ClickLabel(picBack), QStringLiteral("lblAnsw(%1)").arg(i));
        answer->setWordWrap(true);
        answer->setTextFormat(Qt::PlainText);
        // The text starts at the top of its label, level with its button, also when the
        // label is taller than its text after the window has grown wider.
        answer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        answer->setFont(fontOf(8.25, false));
        lblAnsw[std::size_t(i)] = answer;
        for (QWidget *w :
             {static_cast<QWidget *>(ChkAnsw[std::size_t(i)]),
              static_cast<QWidget *>(OpAnsw[std::size_t(i)]),
              static_cast<QWidget *>(cmdAnsw[std::size_t(i)]), static_cast<QWidget *>(answer)})
            w->hide();
        // Each lambda captures i by value, so every handler knows which answer it belongs to.
        connect(OpAnsw[std::size_t(i)], &QRadioButton::clicked, this,
                [this, i] { onOptionClicked(i); });
        connect(ChkAnsw[std::size_t(i)], &QCheckBox::clicked, this,
                [this, i] { onCheckClicked(i); });
        connect(answer, &ClickLabel::clicked, this, [this, i] { onAnswerLabelClicked(i); });
        connect(cmdAnsw[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { onLetterClicked(i); });
    }
    // The pressed letter: drawn over the chosen letter button.
    QPushButton *pressed =
        button(picBack, QStringLiteral("cmdAnsw(5)"), QString(), twips(0, 0, 375, 300));
    pressed->setCheckable(true);
    pressed->setChecked(true);
    pressed->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    pressed->hide();
    cmdAnsw[5] = pressed;
    // A click must not make it look released.
    connect(pressed, &QPushButton::clicked, this, [this] {
        // A click on a checkable button unchecks it, so the check is put back at once before the
        // click is passed on as letter 5.
        cmdAnsw[5]->setChecked(true);
        onLetterClicked(5);
    });

    // As with the question picture, element 0 of the answer pictures is made now and starts
    // hidden.
    answerPicture(0)->hide();
    txtAnswer =
        named(new QPlainTextEdit(picBack), QStringLiteral("txtAnswer"), QStringLiteral("Answer"));
    txtAnswer->hide();
    // Both the editor and its viewport are filtered: mouse presses land on the viewport and key
    // presses on the editor, and typingStarts tells the two apart.
    txtAnswer->installEventFilter(this);
    txtAnswer->viewport()->installEventFilter(this);
    PicHotSpot = named(new platform::FxImage(picBack), QStringLiteral("PicHotSpot"),
                       QStringLiteral("Hot-spot picture"));
    PicHotSpot->hide();
    lblHotSpot = named(new QLabel(picBack), QStringLiteral("lblHotSpot"));
    lblHotSpot->hide();
}

// Save and Resume Later starts hidden, since the header keeps it for exams that are not yet in
// review.
void FrmQMultSim::buildMenus() {
    QMenuBar *bar = menuBar();
    MnuFile = named(bar->addMenu(QStringLiteral("&File")), QStringLiteral("MnuFile"));
    MnuSaveForLater = menuItem(MnuFile, QStringLiteral("MnuSaveForLater"),
                               QStringLiteral("Save and &Resume Later"));
    MnuSaveForLater->setVisible(false);
    connect(MnuSaveForLater, &QAction::triggered, this, &FrmQMultSim::onSaveForLater);
    // The three File items use the Ctrl+O, Ctrl+P and Ctrl+Q shortcuts, and the two print items
    // share one handler that differs only in its all-questions flag.
    MnuPrintOne =
        menuItem(MnuFile, QStringLiteral("MnuPrintOne"), QStringLiteral("Print &One Question"),
                 QKeySequence(Qt::CTRL | Qt::Key_O));
    MnuPrintAll =
        menuItem(MnuFile, QStringLiteral("MnuPrintAll"), QStringLiteral("Print &All Questions"),
                 QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(MnuPrintOne, &QAction::triggered, this, [this] { onPrintQuestions(false); });
    connect(MnuPrintAll, &QAction::triggered, this, [this] { onPrintQuestions(true); });
    MnuQuit = menuItem(MnuFile, QStringLiteral("MnuQuit"), QStringLiteral("&Quit"),
                       QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(MnuQuit, &QAction::triggered, this, &FrmQMultSim::onQuit);

    MnuView = named(bar->addMenu(QStringLiteral("&View")), QStringLiteral("MnuView"));
    MnuRefresh = menuItem(MnuView, QStringLiteral("MnuRefresh"), QStringLiteral("&Refresh"),
                          QKeySequence(Qt::Key_F5));
    connect(MnuRefresh, &QAction::triggered, this, &FrmQMultSim::onRefresh);

    MnuOptions = named(bar->addMenu(QStringLiteral("&Options")), QStringLiteral("MnuOptions"));
    MnuShowResults = menuItem(MnuOptions, QStringLiteral("MnuShowResults"),
                              QStringLiteral("&Show Results for Each Question"));
    MnuNoResults = menuItem(MnuOptions, QStringLiteral("MnuNoResults"),
                            QStringLiteral("&Don't Show Results for Each Question"));
    MnuShowResults->setCheckable(true);
    MnuNoResults->setCheckable(true);
    // The separator is kept as a member so that setUpMode can hide it together with the two result
    // items.
    MnuResultsSeparator = MnuOptions->addSeparator();
    MnuResultsSeparator->setObjectName(QStringLiteral("MnuResultsSeparator"));
    MnuChangeFont =
        menuItem(MnuOptions, QStringLiteral("MnuChangeFont"), QStringLiteral("&Change Font"));
    // The checks are read from the "Prompt" setting each time the menu opens, so they follow
    // changes made anywhere else.
    connect(MnuOptions, &QMenu::aboutToShow, this, &FrmQMultSim::onOptionsMenuAboutToShow);
    // The values are written as the exact strings "TRUE" and "FALSE"; onOptionsMenuAboutToShow
    // treats anything other than "TRUE" as off.
    connect(MnuShowResults, &QAction::triggered, this,
            [] { PutSetting(QStringLiteral("Prompt"), QStringLiteral("TRUE")); });
    connect(MnuNoResults, &QAction::triggered, this,
            [] { PutSetting(QStringLiteral("Prompt"), QStringLiteral("FALSE")); });
    connect(MnuChangeFont, &QAction::triggered, this, &FrmQMultSim::onChangeFont);
}

// The order matters. The tally is reset, the session type is read from the SIM parameter,
// setUpMode gives the clock's seconds, then the progress history, placement, layout and title are
// set, and then the questions are loaded. A false return happens before the clock, the timers or
// the topic are started.
bool FrmQMultSim::FormLoad() {
    m_tally = SessionTally();
    m_breakTaken = false;
    basGlobals::NotesReply.clear();
    // The SIM parameter of WindowMessage picks the session type, and the tally keeps the same
    // type.
    m_sessionType = SessionTypeFromSim(GetParam(basGlobals::WindowMessage, QStringLiteral("SIM")));
    m_tally.sessionType = m_sessionType;
    const qint32 seconds = setUpMode();
    prepareProgress(seconds);
    // Only the interval is set here; the automatic-test timer is started elsewhere.
    tmrAuto->setInterval(600);
    restorePlacement();
    ArrangeQuestionWindow();
    // For example, "<exam name>: <app title>", followed by the automatic-test suffix while that
    // test runs.
    setWindowTitle(basGlobals::ExamInfo.ExamInfoName + QStringLiteral(": ") + basGlobals::AppTitle +
                   (automaticTestRunning() ? autoTestCaptionSuffix() : QString()));
    cmdCurPer->hide();

    if (m_sessionType != SessionType::Adaptive) {
        OpenExam *exam = m_main ? m_main->exam() : nullptr;
        if (!exam)
            return false;
        // Element 0 of QArray is taken as the question count; value() gives 0 on an empty list
        // instead of failing.
        m_count = basGlobals::QArray.value(0);
        ExamQuestionSource source(exam->questions());
        // The progress object lives on the stack and only for the duration of
        // LoadSessionQuestions.
        MainWindowProgress progress(m_main);
        if (!LoadSessionQuestions(basGlobals::QArray, m_questions, source, &progress))
            return false;
        SetNumCaption();
        m_tally.answeredCount = 0;
        m_tally.firstTimeRightCount = 0;
        // Positions count from 1, so the first question is m_questions[1].
        m_position = 1;
    } else {
        // The main window has just started the exam; its questions come one at a time.
        m_adaptive = m_main ? m_main->adaptiveExam() : nullptr;
        // An adaptive session without an adaptive exam from the main window cannot start, so the
        // load fails.
        if (!m_adaptive)
            return false;
    }
    // The CFA style flag is read before the fonts are applied.
    m_cfaStyle = basGlobals::ExamInfo.ExamInfoCfaStyle;
    ApplyQuestionFonts();

    // Study and flash sessions start the clock with 0 seconds, because setUpMode returns 0 for
    // them.
    m_clock.start(m_sessionType, seconds);
    LblTimer->setText(m_clock.text());
    platform::setSpokenDescription(LblTimer, m_clock.description());
    tmrClock->start();
    QString topicError;
    // Serving the topic is optional: a failure is only logged, and m_servingTopic tells the
    // destructor whether there is anything to stop.
    m_servingTopic = platform::questionTopic().serve(
        platform::kQuestionTopicName, [this](const QString &text) { txtDDE->setText(text); },
        &topicError);
    if (!m_servingTopic)
        LogDebug(QStringLiteral("Question topic: ") + topicError);
    // The last step: the first question is loaded by the load timer's tick.
    tmrLoad->start();
    return true;
}

// m_startMaximized comes from restorePlacement, which FormLoad calls, so this must run after
// FormLoad.
void FrmQMultSim::ShowPlaced() {
    if (m_startMaximized)
        showMaximized();
    else
        show();
}

// Exam and adaptive sessions return early with their time limit; study and flash sessions fall
// through to the grey, result-prompting set-up and return 0. For example, 90 exam minutes return
// 5400 seconds.
qint32 FrmQMultSim::setUpMode() {
    if (m_main)
        setWindowIcon(m_main->windowIcon());
    SetResultLabel(QString());
    cmdCurPer->hide();
    cmdNotes->setToolTip(
        QStringLiteral("If Notes have been taken for this question, this button text will be "
                       "bold. Click ") +
        QStringLiteral("the button to take Notes on this question."));

    const auto showResultItems = [this](bool shown) {
        MnuShowResults->setVisible(shown);
        MnuNoResults->setVisible(shown);
        MnuResultsSeparator->setVisible(shown);
    };
    switch (m_sessionType) {
    case SessionType::Exam:
        // The File menu starts hidden for exams; prepareProgress, which runs right after this in
        // FormLoad, handles the File menu of exams.
        MnuFile->menuAction()->setVisible(false);
        CmdMap->show();
        cmdQID->hide();
        showResultItems(false);
        setBackgrounds(Qt::white);
        return basGlobals::ExamInfo.ExamInfoExamMinutes * 60;
    case SessionType::Adaptive: {
        MnuFile->menuAction()->setVisible(false);
        CmdMap->hide();
        cmdQID->hide();
        // An adaptive exam never goes back, so Back is disabled for the whole session.
        CmdBack->setEnabled(false);
        lblQNum->show();
        showResultItems(false);
        setBackgrounds(Qt::white);
        const qint16 minutes =
            GetParamInt(basGlobals::ExamInfo.ExamInfoExtended, QStringLiteral("ADPTNUMMIN"));
        // A negative ADPTNUMMIN is clamped to 0. For example, -5 gives 0 seconds and 120 gives
        // 7200.
        return std::max<qint32>(minutes, 0) * 60;
    }
    // Both study and flash sessions share the set-up below the switch.
    case SessionType::Study:
    case SessionType::Flash:
        break;
    }
    setBackgrounds(QColor(0xC0, 0xC0, 0xC0));
    showResultItems(true);
    MnuShowResults->setText(QStringLiteral("&Show Results After Each Question"));
    MnuNoResults->setText(QStringLiteral("&Don't Show Results After Each Question"));
    // This sets the two checks now, before the menu is ever opened.
    onOptionsMenuAboutToShow();
    LblCorrect->show();
    ChkMark->hide();
    // The Notes button shows only when the main window, an open exam and that exam's notes are all
    // there.
    cmdNotes->setVisible(m_main && m_main->exam() && m_main->exam()->notesAvailable());
    return 0;
}

// The client, the viewport and the content surface get the same colour, and auto-fill makes each
// one paint it.
void FrmQMultSim::setBackgrounds(const QColor &colour) {
    for (QWidget *w : {m_client, picWindow, picBack}) {
        platform::setBackgroundColour(w, colour);
        w->setAutoFillBackground(true);
    }
}

// The placement is stored in twips relative to the top-left corner of the screen; without a screen
// the origin is (0, 0).
void FrmQMultSim::restorePlacement() {
    const QuestionWindowPlacement placement = RestoredQuestionPlacement(basGlobals::SettingsText);
    const QScreen *screen = this->screen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    resize(twipsToPixels(placement.width), twipsToPixels(placement.height));
    platform::moveFrameTo(
        this, origin + QPoint(twipsToPixels(placement.left), twipsToPixels(placement.top)));
    // The maximised state is only remembered here; ShowPlaced applies it.
    m_startMaximized = placement.maximized;
}

// This is the inverse of restorePlacement: the window's position relative to its screen, and its
// size, are converted back into twips. Minimised is tested before maximised, so a maximised window
// that is minimised is saved as minimised.
void FrmQMultSim::savePlacement() {
    WindowShowState state = WindowShowState::Normal;
    if (isMinimized())
        state = WindowShowState::Minimized;
    else if (isMaximized())
        state = WindowShowState::Maximized;
    const QScreen *screen = this->screen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    StoreQuestionPlacement(basGlobals::SettingsText, state, pixelsToTwips(x() - origin.x()),
                           pixelsToTwips(y() - origin.y()), pixelsToTwips(width()),
                           pixelsToTwips(height()));
}

// A "Prompt" setting of exactly "TRUE" checks the show item; any other value checks the don't-show
// item.
void FrmQMultSim::onOptionsMenuAboutToShow() {
    const bool prompt = GetSetting(QStringLiteral("Prompt")) == QStringLiteral("TRUE");
    MnuShowResults->setChecked(prompt);
    MnuNoResults->setChecked(!prompt);
}

// The answer on screen is evaluated before ShowQuestion lays the question out again with the new
// font, so the answer is kept. m_holdAdaptiveStep stops this evaluation from counting as the
// adaptive scoring step.
void FrmQMultSim::onChangeFont() {
    ChooseQuestionFont();
    ApplyQuestionFonts();
    CloseAuxWindows();
    m_holdAdaptiveStep = true;
    EvaluateAnswer();
    m_holdAdaptiveStep = false;
    ShowQuestion(m_position);
}

// The timer is stopped before the refresh, and nothing is refreshed without an open exam.
void FrmQMultSim::RefreshNotesTick() {
    TmrRefreshNotes->stop();
    if (OpenExam *exam = m_main ? m_main->exam() : nullptr)
        RefreshQuestionNotes(exam->database(), m_questions, m_count, m_position, cmdNotes);
}

// Hiding the content frame and showing it again forces it and its children to repaint.
void FrmQMultSim::onRefresh() {
    Frame3D1->hide();
    Frame3D1->show();
}

// A mouse press on the viewport counts as starting to type. A key counts when no Ctrl, Alt or Meta
// modifier is held and it types a printable character or is Return, Enter or Backspace. For
// example, "a" and Shift+A count, while Ctrl+C and the arrow keys (which have no text) do not.
bool FrmQMultSim::typingStarts(QObject *watched, QEvent *event) const {
    if (watched == txtAnswer->viewport())
        return event->type() == QEvent::MouseButtonPress;
    if (watched != txtAnswer || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
           !text.isEmpty() &&
           (text.at(0).isPrint() || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Backspace);
}

// Returning false lets the three bottom buttons still get their show and hide events after the
// result row has been placed again.
bool FrmQMultSim::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == CmdReset || watched == cmdCaseStudy || watched == cmdDisplay) &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        placeResultRow();
        return false;
    }
    // The client's resize is used instead of the window's own, because the client has its final
    // size only by the time this event arrives.
    if (watched == m_client && event->type() == QEvent::Resize) {
        // The client area has its new size here; the window's own resize comes earlier.
        if (!isMinimized())
            ArrangeQuestionWindow();
    } else if (watched == m_client && event->type() == QEvent::MouseButtonRelease) {
        // Also a click on the timer label, which passes its mouse on to the window.
        if (automaticTestRunning())
            StopAutomaticTest();
        // Any mouse release on the client stops the automatic test. A left-button release with
        // both Shift and Ctrl held, within 200 pixels of the client's top-left corner on both
        // axes, toggles the cheat flag.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & both) == both &&
            at.x() < 200 && at.y() < 200)
            toggleSecretCheat();
    } else if (m_modelAnswerShown && !inReview() && typingStarts(watched, event)) {
        // Clicking or typing into a box that shows the model answer brings the user's own
        // text back to work on.
        restoreTypedAnswer();
    } else if (watched == picWindow && event->type() == QEvent::Wheel && VScroll1->isVisible()) {
        QCoreApplication::sendEvent(VScroll1, event);
        return true;
    } else if (event->type() == QEvent::KeyPress &&
               dragDropKey(watched, static_cast<QKeyEvent *>(event))) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
