#include "support/windows/MainWindowFixture.h"

#include "runner/windows/FrmQMultSim.h"
#include "startup/basGlobals.h"

#include <QApplication>
#include <QPointer>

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

void DeleteSessionWindows() {
    // Question windows first (they speak to the main window while they close). Deleting a
    // window deletes the windows it owns: hold them by pointers that notice.
    QList<QPointer<QWidget>> questions;
    QList<QPointer<QWidget>> mains;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<FrmQMultSim *>(widget))
            questions << widget;
        else if (qobject_cast<fMain *>(widget))
            mains << widget;
    }
    for (const QPointer<QWidget> &widget : questions + mains)
        delete widget.data();
}
