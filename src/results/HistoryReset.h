#pragma once

#include "storage/ExamDbError.h"

#include <QString>

// Sets TimesAsked and TimesRight of every question of the exam file at path back to 0
// (statement 13). It runs on a connection of its own that holds the file exclusively, as one
// transaction: either every counter is reset or none is. A file in use elsewhere fails as
// DbErrorNumber::Locked.
bool ResetHistoryCounters(const QString &path, DbError *error = nullptr);

// What the user is told.
QString ClearHistoryQuestion(const QString &examName);
QString ClearHistoryDone(const QString &appTitle);
QString ClearHistoryFailed(const DbError &error);
