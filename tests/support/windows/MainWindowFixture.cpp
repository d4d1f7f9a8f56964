#include "support/windows/MainWindowFixture.h"

#include "startup/basGlobals.h"

std::unique_ptr<fMain> OpenMainWindow(const QString &path) {
    auto window = std::make_unique<fMain>();
    // A command-line subcategory keeps InitForm from asking for an exam.
    basGlobals::CommandLineSubcategory = QStringLiteral("1");
    window->InitForm();
    basGlobals::CommandLineSubcategory.clear();
    basGlobals::ExamInfo.ExamInfoDbPath = path;
    fMain::ReadExamInfo();
    if (!window->OpenDB(QStringLiteral("SINGLE")))
        return nullptr;
    return window;
}
