#include "mainwindow/windows/fMain.h"

fMain::fMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fMain"));
}

fMain::~fMain() = default;

bool fMain::InitForm() { return false; }

bool fMain::OpenDB(const QString &) { return false; }

void fMain::ReadExamInfo() {}

bool fMain::RunSingleSubcatSession(const QString &) { return false; }

bool fMain::ShowQuestionWindow() { return false; }

void fMain::DisableLoadTimer() {}
