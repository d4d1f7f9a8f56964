/*
 * Starts the program. RunTesmora checks for a display, creates the application and readies the
 * program folder. It then picks one run from the arguments: an exam file opened interactively, the
 * shell launcher, the interactive run or a single session. Errors thrown on this path land in
 * StartupErrorBox, whose caption is fixed because AppTitle may still be empty. SetAppPath runs
 * only after a main window has been initialised.
 */
#include "startup/windows/EntryPoint.h"

#include "documents/Launcher.h"
#include "mainwindow/windows/fMain.h"
#include "platform/Services.h"
#include "platform/VbError.h"
#include "platform/windows/Contrast.h"
#include "platform/windows/QtServices.h"
#include "startup/AppPath.h"
#include "startup/CommandLine.h"
#include "startup/ExamFileArgument.h"
#include "startup/ProgramFolderSetup.h"
#include "startup/basGlobals.h"
#include "storage/VbText.h"
#include "storage/windows/fDebug.h"

#include <QApplication>
#include <cstdio>

namespace {

// Any one non-empty variable counts as a display; with none set, RunTesmora stops before creating
// QApplication.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void errorBox(const QString &text) {
    platform::msgBox(text, platform::MsgIcon::Critical, platform::MsgButtons::OK,
                     basGlobals::AppTitle);
}

} // namespace

void RunShellLauncher(const QString &argumentText) {
    const QString target = ShellLauncherTarget(argumentText);
    if (target.isEmpty())
        return;
    QString errorText;
    qint16 errorNumber = 0;
    // On failure the launcher fills both the error text and the number; a success shows nothing.
    if (!LaunchDoc(target, &errorText, &errorNumber, QStringLiteral("Shell")))
        errorBox(QStringLiteral("Shell Launcher: ") + QString::number(errorNumber) +
                 QStringLiteral(": ") + errorText);
}

namespace {

int runInteractive(QApplication &app, const QString &examFile) {
    auto *main = new fMain;
    main->SetStartExamFile(examFile);
    // A failed InitForm ends the run with exit code 0 and no event loop.
    if (!main->InitForm()) {
        delete main;
        return 0;
    }
    SetAppPath();
    main->show();
    return app.exec();
}

} // namespace

void StartupErrorBox(int number, const QString &source, const QString &description) {
    // The parts are separated by bare carriage returns rather than BlankLine.
    platform::msgBox(QStringLiteral("Error Number:") + QString::number(number) +
                         QStringLiteral("\rError Source:basGlobals:") + source +
                         QStringLiteral("\rError Description:") + description,
                     platform::MsgIcon::Critical, platform::MsgButtons::OK,
                     QStringLiteral("Tesmora"));
}

bool RunCommandLineSession(const QString &upperText) {
    const SingleSessionRequest request = ParseSingleSession(upperText, platform::programFolder());
    if (!request.error.isEmpty()) {
        errorBox(request.error);
        return false;
    }
    basGlobals::ExamInfo.ExamInfoDbPath = request.dbPath;
    basGlobals::CommandLineSubcategory = request.subcategory;
    // The path must be in basGlobals before ReadExamInfo, which takes no argument.
    fMain::ReadExamInfo();

    auto *main = new fMain;
    main->DisableLoadTimer();
    // The result of InitForm is not checked here; OpenDB decides whether the session goes on.
    main->InitForm();
    SetAppPath();
    if (!main->OpenDB(QStringLiteral("SINGLE")))
        return false;
    const bool study = request.kind == SessionKind::Study;
    if (!main->RunSingleSubcatSession(study ? QStringLiteral("STUDY") : QStringLiteral("EXAM")))
        return false;
    // The simulation flag must be in WindowMessage before the question window opens.
    basGlobals::WindowMessage =
        study ? QStringLiteral("{SIM=FALSE}") : QStringLiteral("{SIM=TRUE}");
    return main->ShowQuestionWindow();
}

void ConfigureApplication() {
    QApplication::setApplicationName(QStringLiteral("tesmora2"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.lunavell.Tesmora"));
    QApplication::setPalette(platform::readablePalette(QApplication::palette()));
}

int RunTesmora(int argc, char **argv) {
    if (!hasDisplay()) {
        std::fputs("tesmora2: no display found: start it inside a desktop session "
                   "(DISPLAY or WAYLAND_DISPLAY is not set).\n",
                   stderr);
        return 1;
    }
    // Nothing graphical is asked for before the application object: no shared OpenGL contexts,
    // which would load the OpenGL driver at every start. The browser of web simulation
    // questions readies itself when its plugin loads.
    QApplication app(argc, argv);
    ConfigureApplication();
    platform::installGuiServices();
    setDebugLogSink(&DebugWindowSink::instance());

    // mid(1) drops the program name, leaving only the arguments.
    const QStringList arguments = QApplication::arguments().mid(1);
    const QString argumentText = ArgumentText(arguments);
    try {
        // The folder is prepared before any mode reads it, the shell launcher included.
        PrepareProgramFolder();
        // An exam file to open (a double-click on it) starts the interactive run with it.
        const QString examFile = ExamFileArgument(arguments);
        // An exam file takes precedence over the switches.
        if (!examFile.isEmpty())
            return runInteractive(app, examFile);
        switch (ChooseStartMode(argumentText)) {
        case StartMode::ShellLauncher:
            RunShellLauncher(argumentText);
            return 0;
        case StartMode::Interactive:
            return runInteractive(app, QString());
        case StartMode::SingleSession:
            // ParseSingleSession searches by exact case, hence the upper-cased text; a false
            // result ends with code 1 without starting the event loop.
            if (!RunCommandLineSession(vb::upper(argumentText)))
                return 1;
            return app.exec();
        }
    } catch (const platform::VbError &e) {
        StartupErrorBox(e.number(), e.source(), e.description());
    } catch (const std::exception &e) {
        // Exceptions of other kinds are reported with number -1 and this function as source;
        // either way the run ends with 1.
        StartupErrorBox(-1, QStringLiteral("RunTesmora"), QString::fromUtf8(e.what()));
    }
    return 1;
}
