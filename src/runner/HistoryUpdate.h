#pragma once

#include "runner/HistoryList.h"

class ExamDatabase;
class ExamTableCursor;

// UpdateTimes: raises TimesAsked of every asked-list entry, then TimesRight of every right-list
// entry, by the entry's increment, in list order, through the exam's primary-key cursor.
// - A QID that is not found shows "Error updating record #" + QID and stops (the right list
//   is then not processed).
// - A database error logs "Error in UpdateTimes: " + number + "  " + text, stops, and tells
//   the user that not all of the history could be saved (a full disk, a read-only file).
// Rows written before a stop stay written. The rows go into one transaction, committed when
// the update ends or stops, so a session costs one disk commit instead of one per row; when
// no transaction can be had the rows are stored one by one. Returns true when every entry was
// written.
bool UpdateTimes(ExamDatabase &db, ExamTableCursor &questions, const HistoryList &asked,
                 const HistoryList &right);
