#pragma once

#include <QMainWindow>

// The home screen: title, subcategories, testing modes, task buttons and menus.
class fMain : public QMainWindow {
    Q_OBJECT

public:
    explicit fMain(QWidget *parent = nullptr);
    ~fMain() override;

    // Prepares the window; in interactive use it ends by opening an exam. False when no exam
    // could be opened and the program should end.
    bool InitForm();
    // Opens an exam: "SINGLE" opens the one named in ExamInfo, anything else asks first.
    bool OpenDB(const QString &mode);
    // Fills ExamInfo from the database file at ExamInfo's path (single-session mode).
    static void ReadExamInfo();
    bool RunSingleSubcatSession(const QString &kind);
    // Opens the question window for the list in QArray (single-session mode).
    bool ShowQuestionWindow();
    void DisableLoadTimer();
};
