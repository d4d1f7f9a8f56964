/*
 * Brings up the main window and question windows the way the program reaches them, setting the
 * program-wide values those windows read first. Both ways of opening set the exam path and read
 * the exam info before opening the database. StartQuestionWindow hands a QID list over through
 * globals and draws the first question. DeleteSessionWindows removes what tests leave open.
 */
#include "support/windows/MainWindowFixture.h"

#include "runner/windows/FrmQMultSim.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "startup/basGlobals.h"
#include "support/TestHarness.h"

#include <QApplication>
#include <QPointer>

std::unique_ptr<fMain> OpenMainWindow(const QString &path) {
    auto window = std::make_unique<fMain>();
    // A command-line subcategory keeps InitForm from asking for an exam.
    basGlobals::CommandLineSubcategory = QStringLiteral("1");
    window->InitForm();
    // Cleared right after InitForm so that later code sees no subcategory.
    basGlobals::CommandLineSubcategory.clear();
    basGlobals::ExamInfo.ExamInfoDbPath = path;
    fMain::ReadExamInfo();
    if (!window->OpenDB(QStringLiteral("SINGLE")))
        return nullptr;
    return window;
}

fMain *OpenStagedExam(TestHarness &h, const QString &exam, const QStringList &content) {
    h.copyStaged(exam);
    for (const QString &file : QStringList{QStringLiteral("error.png")} + content)
        h.copyStaged(file);
    basGlobals::AppTitle = QStringLiteral("Tesmora Test");
    basGlobals::BlankLine = QStringLiteral("\r\n\r\n");
    basGlobals::ExamInfo.ExamInfoDbPath = h.path(exam);
    fMain::ReadExamInfo();
    auto *main = new fMain;
    main->DisableLoadTimer();
    if (!main->OpenDB(QStringLiteral("SINGLE"))) {
        delete main;
        return nullptr;
    }
    main->show();
    return main;
}

FrmQMultSim *StartQuestionWindow(fMain *main, const QString &sim, const QList<qint32> &qids,
                                 bool secretCheat) {
    // Element 0 holds the count; for example, QIDs {7, 9} become {2, 7, 9}.
    basGlobals::QArray = QList<qint32>{qint32(qids.size())} + qids;
    basGlobals::WindowMessage = QStringLiteral("{SIM=") + sim + QStringLiteral("}");
    if (!OpenQuestionWindow(main, secretCheat))
        return nullptr;
    main->hide();
    // Finds the window by scanning top-level widgets; null when none is visible.
    FrmQMultSim *w = VisibleQuestionWindow();
    if (w)
        w->LoadTimerAction();
    return w;
}

FrmQMultSim *VisibleQuestionWindow() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<FrmQMultSim *>(widget);
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

void DeleteSessionWindows() {
    // Question windows first (they speak to the main window while they close). Deleting a
    // window deletes the windows it owns: hold them by pointers that notice.
    QList<QPointer<QWidget>> questions;
    QList<QPointer<QWidget>> mains;
    // Windows are collected before any is deleted, so the list being scanned never changes during
    // deletion.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<FrmQMultSim *>(widget))
            questions << widget;
        else if (qobject_cast<fMain *>(widget))
            mains << widget;
    }
    // A QPointer turns null once its owner has already deleted the window, and deleting null does
    // nothing.
    for (const QPointer<QWidget> &widget : questions + mains)
        delete widget.data();
}
