#pragma once

#include "mainwindow/windows/fMain.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class FrmQMultSim;
class TestHarness;

// A prepared main window with the exam at path open, the way the command line opens one
// (no selection dialog). Null when the exam could not be opened.
std::unique_ptr<fMain> OpenMainWindow(const QString &path);

// The main window as after choosing a staged sample exam: the exam, "error.png" and the named
// content files are copied into the harness's program folder, the title is "Tesmora Test" and
// the window is shown. Null when the exam could not be opened. Delete it with
// DeleteSessionWindows.
fMain *OpenStagedExam(TestHarness &h, const QString &exam, const QStringList &content = {});

// The main window's hand-over of a list of QIDs with "{SIM=" + sim + "}": the question window
// is shown, the main window hidden and the first question drawn. Null when it did not open.
FrmQMultSim *StartQuestionWindow(fMain *main, const QString &sim, const QList<qint32> &qids,
                                 bool secretCheat = false);

// The question window on screen, or null.
FrmQMultSim *VisibleQuestionWindow();

// Deletes every question window and main window left open by a test, and with them the windows
// they own.
void DeleteSessionWindows();

// Runs action on the modal window of type T once it is open (once). Delete the timer when the
// window did not come.
template <class T> QPointer<QTimer> WhenModal(QObject *context, std::function<void(T *)> action) {
    auto *poll = new QTimer(context);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window)
            return;
        poll->stop();
        poll->deleteLater();
        action(window);
    });
    poll->start();
    return poll;
}
