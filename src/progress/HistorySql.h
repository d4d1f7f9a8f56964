/*
 * Holds the SQL text of the progress history as shared string constants. These cover table and
 * index creation, format and integrity checks, transaction control, and the inserts, selects and
 * deletes for attempts and saved sessions. HistoryStore runs them and binds values to the "?"
 * placeholders in the order each statement lists its columns.
 */
#pragma once

#include <QString>

// Every statement the progress history runs, in one place. Values always go in as bound
// parameters ("?").
namespace HistorySql {

// The tables of format 1, made in one transaction with the format number.
inline const QString kCreateAttempts = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS attempts ("
    "id INTEGER PRIMARY KEY, taken_at TEXT NOT NULL, exam_file TEXT NOT NULL, "
    "exam_name TEXT NOT NULL, mode TEXT NOT NULL, asked INTEGER NOT NULL, "
    "right_count INTEGER NOT NULL, score INTEGER, passing_score INTEGER, passed INTEGER, "
    "seconds_used INTEGER, seconds_allowed INTEGER)");
// Fits the attempts select: exam_file compared without case, then taken_at as the order.
inline const QString kCreateAttemptsIndex = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS attempts_by_exam ON attempts (exam_file COLLATE NOCASE, "
    "taken_at)");
// One row per subcategory of an attempt; the two-part key lets each group appear at most once per
// attempt, so an insert with a repeated group fails.
inline const QString kCreateSubcategories = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS attempt_subcategories ("
    "attempt_id INTEGER NOT NULL REFERENCES attempts (id), group_id INTEGER NOT NULL, "
    "name TEXT NOT NULL, asked INTEGER NOT NULL, right_count INTEGER NOT NULL, "
    "PRIMARY KEY (attempt_id, group_id))");
// Keyed by exam file without regard to case, so each exam keeps at most one saved session.
inline const QString kCreateSessions =
    QStringLiteral("CREATE TABLE IF NOT EXISTS saved_sessions ("
                   "exam_file TEXT PRIMARY KEY COLLATE NOCASE, exam_name TEXT NOT NULL, "
                   "saved_at TEXT NOT NULL, mode TEXT NOT NULL, state TEXT NOT NULL)");
// PRAGMA takes no parameters; the number is the program's own constant.
inline const QString kSetFormat = QStringLiteral("PRAGMA user_version = %1");

// user_version is 0 in a file that has never had it set, which the store reads as not yet set up.
inline const QString kReadFormat = QStringLiteral("PRAGMA user_version");
// Returns the single row "ok" when the file's pages check, otherwise rows describing what is
// wrong.
inline const QString kQuickCheck = QStringLiteral("PRAGMA quick_check");
inline const QString kTables =
    QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
// Returns no rows for a table that does not exist, instead of an error.
inline const QString kTableColumns = QStringLiteral("SELECT name FROM pragma_table_info(?)");

// IMMEDIATE takes the write lock at BEGIN, so a lock held elsewhere is met there under the busy
// timeout rather than partway through the writes.
inline const QString kBeginWrite = QStringLiteral("BEGIN IMMEDIATE");
inline const QString kCommit = QStringLiteral("COMMIT");
inline const QString kRollback = QStringLiteral("ROLLBACK");

inline const QString kInsertAttempt = QStringLiteral(
    "INSERT INTO attempts (taken_at, exam_file, exam_name, mode, asked, right_count, score, "
    "passing_score, passed, seconds_used, seconds_allowed) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
inline const QString kInsertSubcategory = QStringLiteral(
    "INSERT INTO attempt_subcategories (attempt_id, group_id, name, asked, right_count) "
    "VALUES (?, ?, ?, ?, ?)");
// Time order with id breaking ties; taken_at is always written as UTC ISO text, so text order is
// time order.
inline const QString kSelectAttempts = QStringLiteral(
    "SELECT id, taken_at, exam_file, exam_name, mode, asked, right_count, score, passing_score, "
    "passed, seconds_used, seconds_allowed FROM attempts WHERE exam_file = ? COLLATE NOCASE "
    "ORDER BY taken_at, id");
// Ordering by rowid gives each attempt's subcategories back in the order they were stored.
inline const QString kSelectSubcategories =
    QStringLiteral("SELECT s.attempt_id, s.group_id, s.name, s.asked, s.right_count "
                   "FROM attempt_subcategories s JOIN attempts a ON a.id = s.attempt_id "
                   "WHERE a.exam_file = ? COLLATE NOCASE ORDER BY s.attempt_id, s.rowid");

// REPLACE removes the existing row for the same exam file, so saving again overwrites the earlier
// session.
inline const QString kPutSession = QStringLiteral(
    "INSERT OR REPLACE INTO saved_sessions (exam_file, exam_name, saved_at, mode, state) "
    "VALUES (?, ?, ?, ?, ?)");
// The column's NOCASE collation applies to this comparison, as it does to the delete below.
inline const QString kSelectSession = QStringLiteral(
    "SELECT exam_file, exam_name, saved_at, mode, state FROM saved_sessions WHERE exam_file = ?");
inline const QString kDeleteSession =
    QStringLiteral("DELETE FROM saved_sessions WHERE exam_file = ?");

} // namespace HistorySql
