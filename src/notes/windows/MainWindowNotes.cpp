/*
 * Wires the main window's Notes button and Export Notes menu item to the export and delete
 * actions. MainWindowNotesView lets those actions drive the main window's gauge, status label,
 * mode panel and wait pointer. The button runs frmNotesAction modally and reads the choice back
 * from DialogMessage. The menu item exports straight away.
 */
#include "notes/windows/MainWindowNotes.h"

#include "mainwindow/windows/fMain.h"
#include "notes/NotesActionView.h"
#include "notes/NotesDeletion.h"
#include "notes/NotesExport.h"
#include "notes/windows/frmNotesAction.h"
#include "platform/windows/ProgressBar.h"
#include "startup/basGlobals.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The gauge, status line, mode panel and pointer of the main window.
class MainWindowNotesView final : public NotesActionView {
public:
    explicit MainWindowNotesView(fMain *window)
        : m_window(window) {}
    // Restores the pointer if endAction was never reached, so an action that stops early does not
    // leave the wait cursor set.
    ~MainWindowNotesView() override {
        if (m_busy)
            QApplication::restoreOverrideCursor();
    }

    void beginAction(const QString &status) override {
        m_window->pbGauge->setValue(0);
        // Repainting draws the emptied gauge at once, before the action starts its work.
        m_window->pbGauge->repaint();
        m_window->ShowModePanel(true);
        m_window->lblStatus->setText(status);
        // m_busy pushes the override cursor at most once, since Qt stacks override cursors and
        // each set needs its own restore.
        if (!m_busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        m_busy = true;
    }
    void setProgress(int percent) override { platform::setProgress(m_window->pbGauge, percent); }
    void processEvents(int times) override {
        for (int i = 0; i < times; ++i)
            QCoreApplication::processEvents();
    }
    void endAction() override {
        if (m_busy)
            QApplication::restoreOverrideCursor();
        m_busy = false;
        m_window->lblStatus->clear();
        m_window->ShowModePanel(false);
    }

private:
    fMain *m_window;
    bool m_busy = false;
};

} // namespace

void ConnectNotesCommands(fMain *window) {
    QObject::connect(window->cmdExportNotes, &QPushButton::clicked, window,
                     [window] { NotesButtonClick(window); });
    QObject::connect(window->mnuExportNotes, &QAction::triggered, window,
                     [window] { ExportNotesCommand(window); });
    UpdateNotesCommands(window);
}

void UpdateNotesCommands(fMain *window) {
    // With no exam open, or an exam without notes, both commands are disabled.
    const bool offered = window->exam() && window->exam()->notesAvailable();
    window->cmdExportNotes->setEnabled(offered);
    window->mnuExportNotes->setEnabled(offered);
}

void NotesButtonClick(fMain *window) {
    // Cleared before the dialog so that a value left from an earlier use is not taken as a choice.
    basGlobals::DialogMessage.clear();
    {
        // The inner scope destroys the dialog before any action runs.
        frmNotesAction dialog(window);
        dialog.exec();
    }
    // Gives pending events, such as the repaint where the dialog was, 200 passes before a possibly
    // long action starts.
    for (int i = 0; i < 200; ++i)
        QCoreApplication::processEvents();
    // The exam is fetched after the dialog closes, so the check uses whatever is open by then.
    OpenExam *exam = window->exam();
    if (exam && basGlobals::DialogMessage == QStringLiteral("Export")) {
        MainWindowNotesView view(window);
        ExportNotes(exam->database(), view);
    } else if (exam && basGlobals::DialogMessage == QStringLiteral("DeleteAll")) {
        MainWindowNotesView view(window);
        DeleteAllNotes(exam->database(), view);
    }
    // Cleared afterwards so the choice does not linger in the shared global.
    basGlobals::DialogMessage.clear();
}

void ExportNotesCommand(fMain *window) {
    if (OpenExam *exam = window->exam()) {
        MainWindowNotesView view(window);
        ExportNotes(exam->database(), view);
    }
}
