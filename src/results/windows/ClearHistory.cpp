/*
 * Asks for confirmation, resets the open exam's history counters through ResetHistoryCounters
 * under a busy pointer, then logs the outcome and reports it in a message box titled with the
 * program title.
 */
#include "results/windows/ClearHistory.h"

#include "platform/Services.h"
#include "platform/windows/BusyCursor.h"
#include "results/HistoryReset.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"

bool ClearHistory() {
    using platform::MsgButtons;
    using platform::MsgIcon;
    // Any answer but Yes returns false before the database is touched.
    if (platform::msgBox(ClearHistoryQuestion(basGlobals::ExamInfo.ExamInfoName), MsgIcon::Question,
                         MsgButtons::YesNo, basGlobals::AppTitle) != platform::MsgAnswer::Yes)
        return false;
    DbError error;
    bool reset = false;
    {
        // The busy pointer lives in its own block, so it is gone before either message box
        // appears.
        platform::BusyCursor busy;
        reset = ResetHistoryCounters(basGlobals::ExamInfo.ExamInfoDbPath, &error);
    }
    if (!reset) {
        LogDebug(QStringLiteral("Error updating history: ") + QString::number(error.number) +
                 QStringLiteral("  ") + error.text);
        platform::msgBox(ClearHistoryFailed(error), MsgIcon::Critical, MsgButtons::OK,
                         basGlobals::AppTitle);
        return false;
    }
    LogDebug(QStringLiteral("All TimesRight and TimesAsked counters have been reset."));
    platform::msgBox(ClearHistoryDone(basGlobals::AppTitle), MsgIcon::Information, MsgButtons::OK,
                     basGlobals::AppTitle);
    return true;
}
