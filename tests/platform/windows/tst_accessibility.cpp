// Every window as a screen reader and a keyboard user meet it: what each visible control is
// called, how readable its caption is, and the title the window shows.
#include "dialogs/windows/FrmOptions.h"
#include "dialogs/windows/frmAbout.h"
#include "documents/windows/fTestLink.h"
#include "exchange/ImportPlan.h"
#include "exchange/windows/FrmImportSummary.h"
#include "mainwindow/windows/FrmPickDb.h"
#include "mainwindow/windows/fMain.h"
#include "notes/windows/frmNotes.h"
#include "notes/windows/frmNotesAction.h"
#include "platform/windows/Accessibility.h"
#include "platform/windows/Contrast.h"
#include "platform/windows/QtServices.h"
#include "presentation/windows/FrmBmp.h"
#include "presentation/windows/fExplanation.h"
#include "progress/windows/FrmProgress.h"
#include "results/windows/FrmPercent.h"
#include "results/windows/FrmQInfo.h"
#include "results/windows/FrmResults.h"
#include "results/windows/FrmScore.h"
#include "runner/ExamResults.h"
#include "runner/ResultPrompt.h"
#include "runner/ReviewMap.h"
#include "runner/windows/ClickLabel.h"
#include "runner/windows/FrmMap.h"
#include "runner/windows/FrmQMultSim.h"
#include "runner/windows/FrmWrong.h"
#include "sessions/windows/FrmPickDiff.h"
#include "startup/basGlobals.h"
#include "startup/windows/EntryPoint.h"
#include "storage/SettingsStore.h"
#include "storage/windows/fDebug.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// Each value picks one window for open() to build and show. windowRows gives every value one row,
// so the naming and contrast checks run on all of them, while the other data-driven tests use only
// some.
enum class Window {
    ExamDialog,
    MainWindow,
    MultipleAnswers,
    SingleAnswer,
    LetterButtons,
    QuestionLink,
    FillInBlank,
    Essay,
    DragAndDrop,
    HotSpot,
    ResultRight,
    ResultWrong,
    Explanation,
    ReviewMap,
    Results,
    HistoricalAnalysis,
    QuestionInformation,
    ScoreDetails,
    Notes,
    NotesAction,
    Options,
    About,
    Debug,
    TestSettings,
    DifficultyChoice,
    Exhibit,
    TestLink,
    Progress,
    ImportSummary,
};

// The roles of the frames and panes that only hold other controls: they need no name.
bool isContainer(QAccessible::Role role) {
    // Any role not listed here falls to false, so a control reporting it must carry a name.
    switch (role) {
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Border:
    case QAccessible::Separator:
    case QAccessible::MenuBar:
    case QAccessible::PageTabList:
    case QAccessible::LayeredPane:
        return true;
    default:
        return false;
    }
}

// Walks the visible part of a window's accessible tree. A control a screen reader lists must
// have a name (a label that shows no text is not listed), and no name may be a control name.
QStringList namingProblems(QWidget *window) {
    // Every object name in the window, the window's own included, goes into one set; an accessible
    // name equal to any of them means a control reads out an identifier instead of words. Children
    // with no object name add nothing to the set.
    QSet<QString> controlNames{window->objectName()};
    for (const QObject *object : window->findChildren<QObject *>()) {
        if (!object->objectName().isEmpty())
            controlNames << object->objectName();
    }
    QStringList problems;
    // Held in a std::function so the lambda can call itself by name; a plain auto lambda could not
    // refer to walk inside its own body.
    const std::function<void(QAccessibleInterface *, const QString &)> walk =
        [&](QAccessibleInterface *parent, const QString &path) {
            for (int i = 0; i < parent->childCount(); ++i) {
                QAccessibleInterface *child = parent->child(i);
                // A missing or invisible child is skipped with everything beneath it, because the
                // continue comes before the recursive call.
                if (!child || child->state().invisible)
                    continue;
                const QObject *object = child->object();
                const QString objectName = object ? object->objectName() : QString();
                // Qt's own parts of a control (the page stack and tab bar of a tab widget, the
                // scroll bars of a scroll area) are the control's: only what they hold counts.
                const QObject *holder = object ? object->parent() : nullptr;
                // Parts are exempt only from the "no name" rule. They are still checked against
                // control names and still walked, so the controls they hold are judged.
                const bool part =
                    objectName.startsWith(QLatin1String("qt_")) ||
                    (holder && holder->objectName().startsWith(QLatin1String("qt_scrollarea_")));
                // The path in each message joins object names from the window down. An unnamed
                // child appears as the numeric value of its role, so the message still points to a
                // place in the tree.
                const QString where =
                    path + QLatin1Char('/') +
                    (objectName.isEmpty() ? QString::number(int(child->role())) : objectName);
                const QString name = child->text(QAccessible::Name);
                // A static text with an empty name is a label showing nothing, such as one holding
                // only a picture; it is left out, as a screen reader leaves it out.
                const bool showsNothing = child->role() == QAccessible::StaticText &&
                                          child->text(QAccessible::Name).isEmpty();
                // The control-name check comes first, so a control is reported once under that
                // heading and never also as nameless.
                if (controlNames.contains(name))
                    problems << where + QStringLiteral(" is called by its control name");
                else if (name.isEmpty() && !part && !isContainer(child->role()) && !showsNothing)
                    problems << where + QStringLiteral(" has no name");
                // Recursion goes on under every visible child, named or not, part or container, so
                // nested controls are checked at any depth.
                walk(child, where);
            }
        };
    // Without an accessible interface there is nothing to walk, so that one problem is the whole
    // result.
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    if (!root)
        return {QStringLiteral("no accessible interface")};
    // The window's own accessible name is its title. An empty one is reported, but the walk still
    // runs.
    if (root->text(QAccessible::Name).isEmpty())
        problems << QStringLiteral("the window has no title");
    walk(root, window->objectName());
    return problems;
}

// The colour a control's caption stands on: its own when it paints its background (a push
// button always does), else that of the nearest control around it that does.
QColor backgroundOf(const QWidget *widget, QPalette::ColorGroup group) {
    // Push buttons are judged against their Button colour, whether or not they fill their
    // background.
    if (qobject_cast<const QPushButton *>(widget))
        return widget->palette().color(group, QPalette::Button);
    // Climbs from the control itself, and the first widget that fills its background, or the
    // top-level window, decides. For a label in a group box in a dialog where neither fills, the
    // dialog's colour for its background role is used.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(group, w->backgroundRole());
    }
    return widget->palette().color(group, QPalette::Window);
}

// Every caption shown with less contrast than it needs: 4.5:1, or 3:1 when disabled.
QStringList contrastProblems(QWidget *window) {
    QStringList problems;
    // findChildren is recursive, so nested controls are included. isVisibleTo skips any control
    // hidden itself or under a hidden parent, judged relative to the window even before it is
    // shown.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window))
            continue;
        QString caption;
        // Labels, check boxes and radio buttons draw their caption in WindowText; only push
        // buttons switch to ButtonText below. Any other widget keeps an empty caption and is
        // skipped.
        QPalette::ColorRole role = QPalette::WindowText;
        if (const auto *label = qobject_cast<QLabel *>(widget)) {
            caption = label->text();
        } else if (const auto *button = qobject_cast<QAbstractButton *>(widget)) {
            caption = button->text();
            if (qobject_cast<QPushButton *>(widget))
                role = QPalette::ButtonText;
        } else if (const auto *frame = qobject_cast<QGroupBox *>(widget)) {
            caption = frame->title();
        }
        // Controls with no caption, or only spaces, such as picture labels, have no text to read
        // and are not judged.
        if (caption.trimmed().isEmpty())
            continue;
        // A disabled control is judged entirely in the Disabled colour group, for text and
        // background alike, and against the lower threshold.
        const QPalette::ColorGroup group =
            widget->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const double needed =
            widget->isEnabled() ? platform::kTextContrast : platform::kDisabledTextContrast;
        const QColor text = widget->palette().color(group, role);
        const QColor background = backgroundOf(widget, group);
        const double ratio = platform::contrastRatio(text, background);
        // The comparison is strict, so a ratio exactly at the threshold passes. A failure reads as
        // object name and caption, then both colours as #rrggbb and the ratio to two decimals,
        // such as "name caption: #rrggbb on #rrggbb = 3.10".
        if (ratio < needed)
            problems << widget->objectName() + QLatin1Char(' ') + caption + QStringLiteral(": ") +
                            text.name() + QStringLiteral(" on ") + background.name() +
                            QStringLiteral(" = ") + QString::number(ratio, 'f', 2);
    }
    return problems;
}

// The controls Tab visits, pressed in the active window from the control that has the focus
// until the first one comes round again.
QStringList tabChain(QWidget *window) {
    // Key presses move the focus only in the active window. The window is raised first, and the
    // walk gives up with a single marker entry if it never becomes active.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return {QStringLiteral("window not active")};
    // When nothing holds the focus yet, one Tab puts it on a control before recording starts.
    if (!QApplication::focusWidget())
        QTest::keyClick(window, Qt::Key_Tab);
    QStringList chain;
    // The cap of 80 presses ends a walk that never returns to its start, for instance when Tab
    // stalls on a later control. The chain then holds 80 entries, with that control repeated.
    for (int i = 0; i < 80; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return chain << QStringLiteral("no focus");
        // Controls without an object name are listed by class name. If the first one is unnamed,
        // the next unnamed control of the same class ends the walk early, because the names match.
        const QString name = focus->objectName().isEmpty()
                                 ? QString::fromLatin1(focus->metaObject()->className())
                                 : focus->objectName();
        // The walk ends when the first name comes round again, so each control appears once, in
        // Tab order, starting from whichever control held the focus.
        if (!chain.isEmpty() && name == chain.first())
            break;
        chain << name;
        // The key goes to the control with the focus, as a real key press would.
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return chain;
}

// Whether an application display name is set: Qt appends it to every window title. Without
// one, the display name follows the application name.
bool displayNameSet() {
    // The current name is saved and put back afterwards, so the probe leaves the application name
    // as it found it.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    // If no display name was set, it follows the new application name and reads "probe"; any other
    // value means one was set explicitly.
    const bool set = QGuiApplication::applicationDisplayName() != QStringLiteral("probe");
    QCoreApplication::setApplicationName(name);
    return set;
}

} // namespace

// Registers Window with the meta-type system, which QTest::addColumn<Window> and QFETCH need to
// store it as row data and read it back.
Q_DECLARE_METATYPE(Window)

class TstAccessibility : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // The main window of the exam the current test opened, or null. openExam and the MainWindow
    // case set it, cleanup nulls it, and it is never added to opened.
    fMain *main = nullptr;
    // Windows shown through keep, plus the history and exhibit windows added by hand; cleanup
    // deletes them. A QPointer turns null when its window is deleted elsewhere, and deleting null
    // does nothing, so no window is deleted twice.
    QList<QPointer<QWidget>> opened;

    // Lists the picture and region files of the staged directory by name and hands them, with the
    // exam file, to OpenStagedExam. Failure shows as a null main window.
    bool openExam(const QString &exam) {
        const QStringList content =
            QDir(QStringLiteral(TESMORA_STAGE_DIR)).entryList({"*.png", "*.rgn"});
        main = OpenStagedExam(*h, exam, content);
        return main != nullptr;
    }

    // Shows the window and records it for cleanup. It returns the same pointer, so a case can
    // return keep(new ...) in one step.
    QWidget *keep(QWidget *window) {
        window->show();
        opened << window;
        return window;
    }

    // Opens the exam, networking.rec unless another is named, then starts a question window for
    // the given question ids. The rows named "exam" pass "TRUE", and the study session in
    // changesAreReadAndAnnounced passes "FALSE". Null means the exam did not open or
    // StartQuestionWindow gave no window.
    FrmQMultSim *question(const QString &sim, const QList<qint32> &qids,
                          const QString &exam = QStringLiteral("networking.rec")) {
        if (!openExam(exam))
            return nullptr;
        return StartQuestionWindow(main, sim, qids);
    }

    // The window of the row, on screen.
    QWidget *open(Window which) {
        // Each case builds one window, shows it and returns it, or returns null when a step it
        // needs fails. The main, question and notes windows are not put in opened; the notes
        // window is a child of its question window.
        switch (which) {
        case Window::ExamDialog: {
            // Two exams are staged so the subject list has entries. The wait holds until the list
            // fills and returns null after qWaitFor's default five seconds; the dialog stays in
            // opened either way.
            h->copyStaged(QStringLiteral("networking.rec"));
            h->copyStaged(QStringLiteral("linux.rec"));
            auto *dialog = new FrmPickDb(nullptr);
            keep(dialog);
            if (!QTest::qWaitFor([dialog] { return dialog->LBSubjects->count() > 0; }))
                return nullptr;
            return dialog;
        }
        case Window::MainWindow: {
            // Prepared as at start-up, with an exam that offers no adaptive exam.
            h->copyStaged(QStringLiteral("linux.rec"));
            // release() hands ownership from the returned unique_ptr to the raw main pointer. The
            // window is shown only when opening succeeded, and null is returned otherwise.
            main = OpenMainWindow(h->path(QStringLiteral("linux.rec"))).release();
            if (main)
                main->show();
            return main;
        }
        case Window::MultipleAnswers:
            // Each question row starts a session of two questions, so its counter reads "of 2";
            // only the ids, the flag string and for one row the exam differ between rows.
            return question(QStringLiteral("FALSE"), {3, 1});
        case Window::SingleAnswer:
            return question(QStringLiteral("TRUE"), {1, 3});
        case Window::LetterButtons:
            return question(QStringLiteral("TRUE"), {1, 2}, QStringLiteral("databases.rec"));
        case Window::QuestionLink:
            return question(QStringLiteral("FALSE"), {11, 1});
        case Window::FillInBlank:
            return question(QStringLiteral("FALSE"), {9, 1});
        case Window::Essay:
            return question(QStringLiteral("FALSE"), {7, 1});
        case Window::DragAndDrop:
            return question(QStringLiteral("FALSE"), {4, 1});
        case Window::HotSpot:
            return question(QStringLiteral("TRUE"), {27, 1});
        case Window::ResultRight:
        case Window::ResultWrong:
            // Both result rows share this code: the comparison makes the request right for
            // ResultRight and wrong for ResultWrong. It is stored in the global DialogMessage
            // before the window is created.
            basGlobals::DialogMessage = ResultWindowRequest(which == Window::ResultRight,
                                                            QStringLiteral("Because."), false);
            return keep(new FrmWrong(nullptr, QPoint(300, 300), {}));
        case Window::Explanation: {
            // Question 1 explains with a picture and web links.
            FrmQMultSim *w = question(QStringLiteral("FALSE"), {1, 3});
            if (!w)
                return nullptr;
            // The request is built from question 1 of the running session, and the window gets
            // that question window's web links, so it holds the same content the question would
            // open.
            basGlobals::DialogMessage = ExplanationRequest(w->question(1).Explanation);
            auto *explanation = new fExplanation(nullptr, w->currentWebLinks());
            keep(explanation);
            explanation->LoadTimerAction();
            return explanation;
        }
        case Window::ReviewMap: {
            auto *map = new FrmMap(nullptr);
            // Twelve questions: indices 0, 3, 6 and 9 are marked and incomplete, and the other
            // eight are right. The fields are set before Init, and the review map row of
            // tabFollowsReadingOrder expects lblNum(0) to lblNum(11) in its chain.
            map->iNumQuestions = 12;
            for (int i = 0; i < 12; ++i)
                map->questionStatus
                    << (i % 3 == 0 ? MapStatus::Marked | MapStatus::Incomplete : MapStatus::Right);
            map->reviewMode = true;
            map->Init();
            return keep(map);
        }
        case Window::Results:
            if (!openExam(QStringLiteral("networking.rec")))
                return nullptr;
            // The fields describe two questions with one right. They are set in the global
            // WindowMessage before FrmResults is built from the open exam.
            basGlobals::WindowMessage =
                QStringLiteral("{TYPE=4}{NUMQ=2}{NUMCORRECT=1}{PERCENTSCORE=500}");
            return keep(new FrmResults(nullptr, main->exam()));
        case Window::HistoricalAnalysis: {
            if (!openExam(QStringLiteral("security.rec")))
                return nullptr;
            // The history window is recorded without keep. The wait holds until pbMain has more
            // than one entry and the second LblGraph label shows text, so the checks run on a
            // filled window; it returns null on timeout.
            FrmScore *history = ShowHistoricalAnalysis(nullptr, main->LBGroups);
            opened << history;
            if (!QTest::qWaitFor([history] {
                    return history->pbMain.size() > 1 && !history->LblGraph.at(1)->text().isEmpty();
                }))
                return nullptr;
            return history;
        }
        case Window::QuestionInformation: {
            auto *info = new FrmQInfo(nullptr);
            // The labels get sample values because both checks pass over empty captions:
            // contrastProblems skips them, and namingProblems leaves out static text with no name.
            info->LblBeenAsked->setText(QStringLiteral("3"));
            info->LblGotRight->setText(QStringLiteral("1"));
            info->LblQQ->setText(QStringLiteral("33"));
            return keep(info);
        }
        case Window::ScoreDetails: {
            auto *score = new FrmPercent(nullptr);
            // Filled for the same reason: these labels are judged only when they show text.
            score->LblNumCorrect->setText(QStringLiteral("2"));
            score->LblNumAsked->setText(QStringLiteral("3"));
            return keep(score);
        }
        case Window::Notes: {
            FrmQMultSim *w = question(QStringLiteral("FALSE"), {5, 1});
            if (!w)
                return nullptr;
            // The notes window is looked for among the question window's children after the click,
            // so deleting the question window deletes it too. Null means the click produced none.
            w->cmdNotes->click();
            const QList<frmNotes *> notes = w->findChildren<frmNotes *>();
            return notes.isEmpty() ? nullptr : notes.first();
        }
        case Window::NotesAction:
            return keep(new frmNotesAction(nullptr));
        case Window::Options:
            return keep(new FrmOptions(nullptr));
        case Window::About: {
            // The picture and both credit settings exist before frmAbout is built. Each Tick call
            // then advances one step, three in all.
            h->copyStaged(QStringLiteral("a16.png"));
            PutSetting(QStringLiteral("CREDIT1"), QStringLiteral("Questions by the exam team"));
            PutSetting(QStringLiteral("CREDIT2"), QStringLiteral("Pictures by the art team"));
            auto *about = new frmAbout(nullptr);
            keep(about);
            // The picture, a red credit line, then a blue one.
            for (int i = 0; i < 3; ++i)
                about->Tick();
            return about;
        }
        case Window::Debug:
            return keep(new fDebug(nullptr));
        case Window::TestSettings:
            // Both FrmPickDiff rows build the window with the same arguments. Only the global
            // DialogMessage set first makes one the test settings and the other a difficulty
            // choice of two levels, Beginner on group 1 and Advanced on groups 2 and 3.
            basGlobals::DialogMessage = QStringLiteral("QDONLY");
            return keep(new FrmPickDiff(nullptr, 7, 8));
        case Window::DifficultyChoice:
            basGlobals::DialogMessage =
                QStringLiteral("{NumLevels=2}{TEXT1=Beginner}{NUMGROUP1=1}{TEXT2=Advanced}"
                               "{NUMGROUP2=2,3}");
            return keep(new FrmPickDiff(nullptr, 7, 8));
        case Window::Exhibit: {
            FrmQMultSim *w = question(QStringLiteral("FALSE"), {30, 1});
            if (!w)
                return nullptr;
            w->cmdDisplay->click();
            // The exhibit is looked for among all top-level widgets. The first visible FrmBmp is
            // recorded and returned; if none is visible, the result is null.
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *exhibit = qobject_cast<FrmBmp *>(widget);
                    exhibit && exhibit->isVisible()) {
                    opened << exhibit;
                    return exhibit;
                }
            }
            return nullptr;
        }
        case Window::TestLink:
            return keep(new fTestLink(nullptr));
        case Window::Progress: {
            // Two exams and a study session: every tab, chart and column has something to show.
            QList<Attempt> attempts;
            // Three attempts. The middle one (i = 1) is a study session with 7 of 10 right and no
            // score. The others are simulated exams: 600 with 6 right, failing against 700, and
            // 800 with 8 right, passing, each with one Routing subcategory of 5 with 3 or 5 right.
            for (int i = 0; i < 3; ++i) {
                Attempt a;
                a.when = QDateTime(QDate(2026, 1, 2 + i), QTime(9, 30), Qt::UTC);
                a.examFile = QStringLiteral("networking.rec");
                a.mode = i == 1 ? AttemptMode::StudySession : AttemptMode::SimulatedExam;
                a.asked = 10;
                a.right = 6 + i;
                if (i != 1) {
                    a.score = 600 + 100 * i;
                    a.passingScore = 700;
                    a.passed = a.score >= 700;
                    a.secondsUsed = 600;
                    a.secondsAllowed = 900;
                    a.subcategories = {{1, QStringLiteral("Routing"), 5, 3 + i}};
                }
                attempts << a;
            }
            return keep(new FrmProgress(nullptr, h->path(QStringLiteral("networking.rec")),
                                        QStringLiteral("Networking"), attempts));
        }
        case Window::ImportSummary: {
            exchange::ImportPlan plan;
            // Two questions are kept, with type ids 2 and 6, out of three in the file. The third
            // is listed as skipped with its reason, so the plan holds both kept and skipped
            // questions.
            plan.questions.resize(2);
            plan.questions[0].QTypeID = 2;
            plan.questions[1].QTypeID = 6;
            plan.questionsInFile = 3;
            plan.defaultExamName = QStringLiteral("Biology");
            plan.skipped << exchange::QuestionRemark{3, QStringLiteral("Cloze"),
                                                     QStringLiteral("its type is not supported")};
            return keep(new FrmImportSummary(plan, h->path(QStringLiteral("cells.xml")), nullptr));
        }
        }
        // Reached only if which holds a value outside the enum, since every case returns.
        return nullptr;
    }

    // The shared row set for the naming and contrast tests: one row per Window value, in enum
    // order.
    void windowRows() {
        QTest::addColumn<Window>("window");
        QTest::newRow("exam selection") << Window::ExamDialog;
        QTest::newRow("main window") << Window::MainWindow;
        QTest::newRow("multiple answers") << Window::MultipleAnswers;
        QTest::newRow("single answer, exam") << Window::SingleAnswer;
        QTest::newRow("single answer, letter buttons") << Window::LetterButtons;
        QTest::newRow("question with a link") << Window::QuestionLink;
        QTest::newRow("fill in the blank") << Window::FillInBlank;
        QTest::newRow("essay") << Window::Essay;
        QTest::newRow("drag and drop") << Window::DragAndDrop;
        QTest::newRow("hot spot, exam") << Window::HotSpot;
        QTest::newRow("result, right") << Window::ResultRight;
        QTest::newRow("result, wrong") << Window::ResultWrong;
        QTest::newRow("explanation") << Window::Explanation;
        QTest::newRow("review map") << Window::ReviewMap;
        QTest::newRow("exam results") << Window::Results;
        QTest::newRow("historical analysis") << Window::HistoricalAnalysis;
        QTest::newRow("question information") << Window::QuestionInformation;
        QTest::newRow("score details") << Window::ScoreDetails;
        QTest::newRow("notes") << Window::Notes;
        QTest::newRow("notes export") << Window::NotesAction;
        QTest::newRow("options") << Window::Options;
        QTest::newRow("about") << Window::About;
        QTest::newRow("debug") << Window::Debug;
        QTest::newRow("test settings") << Window::TestSettings;
        QTest::newRow("difficulty choice") << Window::DifficultyChoice;
        QTest::newRow("exhibit") << Window::Exhibit;
        QTest::newRow("test link") << Window::TestLink;
        QTest::newRow("progress") << Window::Progress;
        QTest::newRow("import summary") << Window::ImportSummary;
    }

private slots:
    // ConfigureApplication runs once, before any test function.
    void initTestCase() { ConfigureApplication(); }
    // Qt Test calls init before every test function and every data row, so each row gets a fresh
    // harness.
    void init() { h = std::make_unique<TestHarness>(); }
    // Runs after every row. Windows in opened are deleted first, then session windows; main is
    // only forgotten here, and the harness is dropped last, after every window is gone.
    void cleanup() {
        for (const QPointer<QWidget> &window : std::as_const(opened))
            delete window.data();
        opened.clear();
        DeleteSessionWindows();
        main = nullptr;
        h.reset();
    }

    // Tab goes through each window in reading order (compared from the first control
    // expected, as Tab runs round).
    void tabFollowsReadingOrder_data() {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("exam selection")
            << Window::ExamDialog << QStringList{"LBSubjects", "CmdOK", "CmdCancel"};
        QTest::newRow("main window")
            << Window::MainWindow
            << QStringList{"cboSubGroup",    "LBGroups",   "OptType(0)", "VSNumQ",
                           "CmdStart",       "cmdOptions", "CmdReset",   "CmdHistory",
                           "cmdExportNotes", "CmdChSub",   "Command4",   "lblWebLink"};
        QTest::newRow("multiple answers")
            << Window::MultipleAnswers
            << QStringList{"cmdQID",     "CmdExplain", "cmdNotes",   "ChkAnsw(0)", "ChkAnsw(1)",
                           "ChkAnsw(2)", "ChkAnsw(3)", "ChkAnsw(4)", "CmdNext",    "CmdExit"};
        QTest::newRow("single answer, exam")
            << Window::SingleAnswer
            << QStringList{"ChkMark", "CmdMap", "OpAnsw(0)", "CmdNext", "CmdExit"};
        QTest::newRow("question with a link")
            << Window::QuestionLink
            << QStringList{"cmdQID",    "CmdExplain",   "cmdNotes", "lbl(1)",
                           "OpAnsw(0)", "cmdCaseStudy", "CmdNext",  "CmdExit"};
        QTest::newRow("drag and drop")
            << Window::DragAndDrop
            << QStringList{"cmdQID",     "CmdExplain", "cmdNotes",   "PicLAns(0)", "PicMAns(0)",
                           "PicLAns(1)", "PicMAns(1)", "PicLAns(2)", "PicMAns(2)", "PicLAns(3)",
                           "PicMAns(3)", "CmdReset",   "CmdNext",    "CmdExit"};
        QTest::newRow("result, wrong")
            << Window::ResultWrong
            << QStringList{"cmdGuessAgain", "cmdShowAnswer", "cmdNextQuestion", "cmdExplanation",
                           "chkDontShow"};
        QStringList map;
        for (int i = 0; i < 12; ++i)
            map << QStringLiteral("lblNum(%1)").arg(i);
        QTest::newRow("review map")
            << Window::ReviewMap << map + QStringList{"chkIncorrectOnly", "CmdOK"};
        QTest::newRow("notes export")
            << Window::NotesAction << QStringList{"Opt(0)", "txtEditor", "cmdOK", "cmdCancel"};
        QTest::newRow("difficulty choice")
            << Window::DifficultyChoice
            << QStringList{"cboNumber", "cboMinutes", "opLevel(0)", "CmdOK", "CmdCancel"};
    }
    void tabFollowsReadingOrder() {
        QFETCH(Window, window);
        QFETCH(QStringList, order);
        QWidget *shown = open(window);
        QVERIFY(shown);
        QStringList chain = tabChain(shown);
        // Tab runs round, so the chain may start anywhere; it is rotated to begin at the first
        // expected control. For example, CmdOK, CmdCancel, LBSubjects gives first = 2 and becomes
        // LBSubjects, CmdOK, CmdCancel. If that control is absent, the whole chain is printed.
        const qsizetype first = chain.indexOf(order.first());
        QVERIFY2(first >= 0, qPrintable(chain.join(u", ")));
        chain = chain.mid(first) + chain.mid(0, first);
        // Joined strings are compared, so a failure prints both orders in full. An extra or
        // missing control fails, as well as a wrong order.
        QCOMPARE(chain.join(u", "), order.join(u", "));
    }

    // A link is followed from the keyboard exactly as a click follows it: Tab reaches it and
    // Enter or Space opens the same target.
    void linksOpenFromTheKeyboard_data() {
        // where picks the window: 0 the main window, 1 the question window, 2 an explanation built
        // in the test. key is the key that must open the link.
        QTest::addColumn<int>("where");
        QTest::addColumn<int>("key");
        QTest::newRow("main window's web link, Enter") << 0 << int(Qt::Key_Return);
        // A choice question takes no Space at all (it never clicks there): Enter does.
        QTest::newRow("question text link, Enter") << 1 << int(Qt::Key_Return);
        QTest::newRow("explanation's web link, Space") << 2 << int(Qt::Key_Space);
    }
    void linksOpenFromTheKeyboard() {
        QFETCH(int, where);
        QFETCH(int, key);
        QWidget *window = nullptr;
        QLabel *link = nullptr;
        if (where == 0) {
            window = open(Window::MainWindow);
            link = window ? qobject_cast<fMain *>(window)->lblWebLink : nullptr;
        } else if (where == 1) {
            window = open(Window::QuestionLink);
            // QList::value gives null for an index out of range, so a window without that label
            // fails the check below instead of crashing; value(0) on labelsInUse works the same
            // way.
            link = window ? qobject_cast<FrmQMultSim *>(window)->lbl.value(1) : nullptr;
        } else {
            basGlobals::DialogMessage = ExplanationRequest(QStringLiteral("Some explanation."));
            // Built with a single web link, so labelsInUse holds exactly one label.
            auto *explanation =
                new fExplanation(nullptr, QStringLiteral("{WebCount=1}{WebURL1=https://a.example/x}"
                                                         "{WebCaption1=Web}"));
            window = keep(explanation);
            explanation->LoadTimerAction();
            link = explanation->labelsInUse().value(0);
        }
        QVERIFY(window && link);
        // What the click does: open the target, or tell why it could not.
        h->shell->opened.clear();
        h->messages->shown.clear();
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
        const QStringList byMouse = h->shell->opened + h->messages->texts();
        // An empty list would mean the click did nothing, and the keyboard comparison below would
        // then prove nothing.
        QVERIFY(!byMouse.isEmpty());
        h->shell->opened.clear();
        h->messages->shown.clear();
        // The click gave the link no focus: a mouse user sees no keyboard frame.
        QVERIFY(!link->hasFocus());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Up to 40 Tab presses, each sent to the focused control, or to the window when nothing
        // has focus, until the link is reached.
        for (int i = 0; i < 40 && QApplication::focusWidget() != link; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                            Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), link);
        QTest::keyClick(link, Qt::Key(key));
        // The key must give the same targets and the same messages, in the same order, as the
        // click.
        QCOMPARE(h->shell->opened + h->messages->texts(), byMouse);
    }

    // A screen reader reads the question counter, the clock and the result label as they
    // read now, and is told when the question, the result and the time left change.
    void changesAreReadAndAnnounced() {
        // Records the object name and event of every change the program reports through the
        // watcher. The previous watcher is kept and put back at the end.
        QList<QPair<QString, QAccessible::Event>> told;
        const platform::AccessibleChangeWatcher previous = platform::setAccessibleChangeWatcher(
            [&told](QObject *source, QAccessible::Event change) {
                told << qMakePair(source->objectName(), change);
            });
        // Reads the name through the accessible interface, so the test sees what a screen reader
        // gets rather than the label's text.
        const auto nameOf = [](QWidget *control) {
            return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
        };
        FrmQMultSim *w = question(QStringLiteral("FALSE"), {1, 3});
        QVERIFY(w);
        QCOMPARE(nameOf(w->lblQNum), QStringLiteral("1 of 2"));
        // Events from opening the window are dropped, so only those caused by the Next click
        // count.
        told.clear();
        w->CmdNext->click(); // nothing ticked: wrong
        QCOMPARE(nameOf(w->lblQNum), QStringLiteral("2 of 2"));
        QCOMPARE(nameOf(w->LblCorrect), QStringLiteral("WRONG"));
        // The first question label must read as exactly the text it shows.
        QCOMPARE(nameOf(w->lbl.first()), w->lbl.first()->text());
        QVERIFY(told.contains(qMakePair(QStringLiteral("LblCorrect"), QAccessible::NameChanged)));
        QVERIFY(told.contains(qMakePair(QStringLiteral("lbl(0)"), QAccessible::NameChanged)));
        // The clock of a study session counts the time used and never warns.
        h->clock->advance(61000);
        w->ClockTick();
        QCOMPARE(nameOf(w->LblTimer), QStringLiteral("00:01:01"));
        QCOMPARE(QAccessible::queryAccessibleInterface(w->LblTimer)->text(QAccessible::Description),
                 QStringLiteral("Time used"));
        platform::setAccessibleChangeWatcher(previous);
    }

    void clockWarnsWhenTimeRunsLow_data() {
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("told");
        // The rows sit on both sides of five minutes. 301 seconds gives no warning and no event,
        // and 300 gives the five-minute warning, so the limit is inclusive; 60 gives the
        // one-minute warning.
        QTest::newRow("plenty left") << 301 << "00:05:01"
                                     << "Time left" << false;
        QTest::newRow("five minutes left") << 300 << "00:05:00"
                                           << "Time running low: five minutes or less left" << true;
        QTest::newRow("one minute left") << 60 << "00:01:00"
                                         << "Time running out: one minute or less left" << true;
    }
    void clockWarnsWhenTimeRunsLow() {
        QFETCH(int, secondsLeft);
        QFETCH(QString, clock);
        QFETCH(QString, description);
        QFETCH(bool, told);
        FrmQMultSim *w = question(QStringLiteral("TRUE"), {1, 3});
        QVERIFY(w);
        QList<QObject *> changed;
        const platform::AccessibleChangeWatcher previous = platform::setAccessibleChangeWatcher(
            [&changed](QObject *source, QAccessible::Event change) {
                if (change == QAccessible::DescriptionChanged)
                    changed << source;
            });
        // The clock is moved to leave exactly secondsLeft: for a 30-minute exam and 300 seconds,
        // (1800 - 300) * 1000 = 1500000 ms. The qint64 cast keeps the product in 64 bits.
        const int minutes = basGlobals::ExamInfo.ExamInfoExamMinutes;
        h->clock->advance((qint64(minutes) * 60 - secondsLeft) * 1000);
        w->ClockTick();
        // The watcher is put back before any QCOMPARE below can return early.
        platform::setAccessibleChangeWatcher(previous);
        QAccessibleInterface *timer = QAccessible::queryAccessibleInterface(w->LblTimer);
        QCOMPARE(timer->text(QAccessible::Name), clock);
        QCOMPARE(timer->text(QAccessible::Description), description);
        // Only description changes are collected, and the plenty-left row expects none for the
        // clock.
        QCOMPARE(changed.contains(w->LblTimer), told);
    }

    // The count's scroll bar counts up as the questions get more: it is read as the count.
    void questionCountIsReadAsTheCount() {
        QWidget *shown = open(Window::MainWindow);
        QVERIFY(shown);
        auto *main = qobject_cast<fMain *>(shown);
        // The scroll bar's value interface must report the count itself: 30 at start, within 1 to
        // 250.
        QAccessibleInterface *count = QAccessible::queryAccessibleInterface(main->VSNumQ);
        QVERIFY(count->valueInterface());
        QCOMPARE(count->text(QAccessible::Name), QStringLiteral("Number of questions"));
        QCOMPARE(count->valueInterface()->currentValue().toInt(), 30);
        QCOMPARE(count->valueInterface()->minimumValue().toInt(), 1);
        QCOMPARE(count->valueInterface()->maximumValue().toInt(), 250);
        // Up raises the value by one step, 30 to 31, and LblNumQ follows. A value set through the
        // accessible interface, as a screen reader could set it, updates the label too.
        QTest::keyClick(main->VSNumQ, Qt::Key_Up);
        QCOMPARE(count->valueInterface()->currentValue().toInt(), 31);
        QCOMPARE(main->LblNumQ->text(), QStringLiteral("31"));
        count->valueInterface()->setCurrentValue(12);
        QCOMPARE(main->LblNumQ->text(), QStringLiteral("12"));
    }

    // A window opens with the focus on the first control of its reading order (the banner's
    // links of the main window come last).
    void windowsOpenOnTheirFirstControl_data() {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("control");
        QTest::newRow("exam selection") << Window::ExamDialog << "LBSubjects";
        QTest::newRow("main window") << Window::MainWindow << "LBGroups";
        QTest::newRow("import summary") << Window::ImportSummary << "txtExamName";
    }
    void windowsOpenOnTheirFirstControl() {
        QFETCH(Window, window);
        QFETCH(QString, control);
        QWidget *shown = open(window);
        QVERIFY(shown);
        // Focus is given out only in the active window, so the window is raised and waited for
        // before the focus is read.
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), control);
    }

    // The review map opens on its first number and says what it shows.
    void reviewMapOpensOnItsFirstNumber() {
        QWidget *shown = open(Window::ReviewMap);
        QVERIFY(shown);
        auto *map = qobject_cast<FrmMap *>(shown);
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        // Focus starts on the first number, and the window's accessible description equals
        // MapSummary over the same statuses.
        QCOMPARE(QApplication::focusWidget(), map->lblNum.first());
        QCOMPARE(QAccessible::queryAccessibleInterface(map)->text(QAccessible::Description),
                 MapSummary(map->questionStatus, true));
        // Tab moves to the second label, index 1. Space chooses it, and the chosen question is 2,
        // counted from one.
        QTest::keyClick(map->lblNum.first(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), map->lblNum.at(1));
        QTest::keyClick(map->lblNum.at(1), Qt::Key_Space);
        QCOMPARE(map->chosenQuestion(), std::optional<int>(2));
    }

    // Titles read exactly as the windows set them: the desktop names the program through its
    // desktop entry, and no display name is appended to any title.
    void titlesAreTheirOwn_data() {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("title");
        QTest::newRow("exam selection") << Window::ExamDialog << "Select Exam";
        QTest::newRow("main window")
            << Window::MainWindow << "LunavellTesmora 4.0 - Linux Administration Practice Exam";
        QTest::newRow("question window")
            << Window::MultipleAnswers << "Networking Fundamentals Practice Exam: Tesmora Test";
        QTest::newRow("result") << Window::ResultWrong << "Results";
        QTest::newRow("review map") << Window::ReviewMap << "Review";
        QTest::newRow("historical analysis") << Window::HistoricalAnalysis << "Historical Analysis";
        QTest::newRow("test settings") << Window::TestSettings << "Test Settings";
        QTest::newRow("import summary") << Window::ImportSummary << "Import Questions";
    }
    void titlesAreTheirOwn() {
        QFETCH(Window, window);
        QFETCH(QString, title);
        QWidget *shown = open(window);
        QVERIFY(shown);
        // The title is read through the accessible interface, as a screen reader reads it.
        QCOMPARE(QAccessible::queryAccessibleInterface(shown)->text(QAccessible::Name), title);
        // With no display name set, Qt appends nothing, so the name above is the window's own
        // title alone; the desktop file name must be the one the application sets.
        QVERIFY(!displayNameSet());
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("example.lunavell.Tesmora"));
    }

    // A message box reads its caption as its title and its text as the message; its icon is
    // called by what it means.
    void messageBoxReadsItsCaption() {
        QString title;
        QString text;
        QString icon;
        // The zero-delay timer fires on a later pass of the event loop, which a modal box runs
        // while it is open. It reads the active box as a screen reader would, then presses OK so
        // ask returns. With no message box active, nothing is read.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
            text = box->text();
            // The icon label is found by Qt's own object name for it; if it is absent, icon stays
            // empty and the comparison below fails.
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label")))
                icon = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            box->button(QMessageBox::Ok)->click();
        });
        platform::QtMessageBox real;
        platform::MessageRequest request;
        request.text = QStringLiteral("Test Over!");
        // An exclamation icon must be read as "Warning".
        request.icon = platform::MsgIcon::Exclamation;
        request.buttons = platform::MsgButtons::OK;
        request.caption = QStringLiteral("LunavellTesmora 4.0");
        QCOMPARE(real.ask(request), platform::MsgAnswer::OK);
        QCOMPARE(title, QStringLiteral("LunavellTesmora 4.0"));
        QCOMPARE(text, QStringLiteral("Test Over!"));
        QCOMPARE(icon, QStringLiteral("Warning"));
        QVERIFY(!displayNameSet());
    }

    // Runs on every row of windowRows, one per window.
    void everyControlHasAHumanName_data() { windowRows(); }
    void everyControlHasAHumanName() {
        QFETCH(Window, window);
        QWidget *shown = open(window);
        QVERIFY(shown);
        // A failure lists one problem per line, each with its path in the accessible tree.
        const QStringList problems = namingProblems(shown);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void everyCaptionIsReadable_data() { windowRows(); }
    // Runs on every row of windowRows; a failure lists one caption per line with its colours and
    // ratio.
    void everyCaptionIsReadable() {
        QFETCH(Window, window);
        QWidget *shown = open(window);
        QVERIFY(shown);
        const QStringList problems = contrastProblems(shown);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs each private slot as a
// test. The moc include that follows is needed because the Q_OBJECT class is declared in this
// file.
QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
