// Finish, Quit, the close box, the history counters and handing the program back.
#include "runner/windows/FrmQMultSim.h"

#include "mainwindow/windows/fMain.h"
#include "platform/Services.h"
#include "runner/HistoryUpdate.h"
#include "runner/windows/FrmMap.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/windows/WindowPlacementUi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

namespace {

bool confirmed(const QString &question) {
    return platform::msgBox(question, platform::MsgIcon::Question, platform::MsgButtons::YesNo,
                            basGlobals::AppTitle) == platform::MsgAnswer::Yes;
}

} // namespace

void FrmQMultSim::onFinish() {
    CloseAuxWindows();
    switch (m_sessionType) {
    case SessionType::Study:
        if (!confirmed(QStringLiteral("Are you sure you want to end your study session?")))
            return;
        break;
    case SessionType::Flash:
        if (!confirmed(QStringLiteral("Are you sure you want to end your Flash Card session?")))
            return;
        break;
    case SessionType::Exam:
        if (!inReview()) {
            // With the clock at zero the exam is over and nothing is asked.
            if (tmrClock->isActive() &&
                !confirmed(QStringLiteral("Are you sure you want to end your test?")))
                return;
            enterReview(true);
            return;
        }
        if (!confirmed(QStringLiteral("Are you sure you want to end your Review?")))
            return;
        LblTimer->hide();
        break;
    case SessionType::Adaptive: {
        const auto refused = [this](const QString &question) {
            return MyMsgBox(question, platform::MsgIcon::Question, platform::MsgButtons::YesNo,
                            basGlobals::AppTitle) == int(platform::MsgAnswer::No);
        };
        if (!inReview()) {
            if (tmrClock->isActive() &&
                refused(QStringLiteral("Are you sure you want to end your adaptive exam?")))
                return;
            enterReview(true);
            return;
        }
        if (refused(QStringLiteral("Are you sure you want to exit your adaptive exam review?")))
            return;
        LblTimer->hide();
        break;
    }
    }
    CloseAuxWindows();
    UpdateTimes();
    closeByProgram();
}

void FrmQMultSim::onQuit() {
    UpdateTimes();
    closeByProgram();
}

void FrmQMultSim::closeByProgram() {
    m_closingByProgram = true;
    close();
}

bool FrmQMultSim::UpdateTimes() {
    recordPracticeAttempt();
    OpenExam *exam = m_main ? m_main->exam() : nullptr;
    if (!exam)
        return false;
    return ::UpdateTimes(exam->database(), exam->questions(), m_tally.askedList, m_tally.rightList);
}

void FrmQMultSim::closeEvent(QCloseEvent *event) {
    if (m_closed) {
        event->accept();
        return;
    }
    if (!m_closingByProgram) {
        if (!confirmed(QStringLiteral("Are you sure you want to exit?"))) {
            event->ignore();
            return;
        }
        CloseAuxWindows();
    }
    m_closed = true;
    tmrLoad->stop();
    tmrClock->stop();
    tmrClearCorrectLabel->stop();
    tmrAuto->stop();
    CloseAuxWindows();
    // A review map kept for reuse goes with its window, saving its place.
    if (auto *map = findChild<FrmMap *>(QString(), Qt::FindDirectChildrenOnly))
        map->Unload();
    savePlacement();
    if (m_servingTopic)
        platform::questionTopic().stop();
    m_servingTopic = false;
    event->accept();
    // Shown before this window goes, so the program always has a window open.
    handBack();
}

void FrmQMultSim::handBack() {
    if (basGlobals::CommandLineSubcategory.isEmpty()) {
        if (m_main)
            m_main->show();
        return;
    }
    // A session started from the command line is the whole run: the main window, never shown,
    // closes too, which saves the settings and ends the program.
    if (m_main)
        m_main->close();
    else
        QApplication::quit();
}
