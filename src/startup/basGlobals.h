#pragma once

#include "startup/ExamInfoRecord.h"

#include <QList>
#include <QString>

// The program-wide values. Nothing else is global; every test starts from reset().
namespace basGlobals {

extern ExamInfoRecord ExamInfo;
// All settings as "/KEY=value\" entries (see storage/SettingsStore.h).
extern QString SettingsText;
// Parameter strings carrying values between windows.
extern QString WindowMessage;
extern QString DialogMessage;
extern QString NotesReply;
// Element 0 = number of questions, elements 1..n = QIDs in asking order.
extern QList<qint32> QArray;
// Caption of message boxes; empty until the main window is prepared.
extern QString AppTitle;
// The short title: the system task title and a few messages.
extern QString AppTitleShort;
// CR LF CR LF, between the parts of a message.
extern QString BlankLine;
extern bool DebugEnabled;
// The value after "/SUBCAT:" in single-session mode; empty in interactive mode.
extern QString CommandLineSubcategory;

void reset();

} // namespace basGlobals
