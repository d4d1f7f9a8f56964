#pragma once

#include "storage/ExamDbError.h"
#include "storage/ExamSnapshot.h"
#include "storage/ExamTableCursor.h"

#include <QString>
#include <QStringList>
#include <memory>

// One connection to an exam database file (.rec, SQLite through Qt's QSQLITE driver).
//
//   ExamDatabase db;
//   DbError err;
//   if (!db.open(path, ExamOpenMode::Shared, &err))   // err.number: DbErrorNumber::Locked,
//       ...;                                          // ::FileNotFound, or SQLite's own code
//   ExamTableCursor q = db.openTable("tblQuestions", &err);
//   q.setIndex("PrimaryKey"); q.seek("=", qid);
//   if (!q.noMatch()) { q.edit(); q.setValue("TimesAsked", n); q.update(&err); }
//   ExamSnapshot s = db.openSnapshot(ExamSql::StudyQuestions(ids, &why), &err);
//   for (; !s.eof(); s.moveNext()) use(DbLong(s.value("QID")));
//   db.execute(ExamSql::kClearHistory, &err);
//
// Opening never creates a missing file. Exclusive mode takes SQLite's exclusive lock at once
// and keeps it until close: it fails as Locked while another connection reads, writes or holds
// the file exclusively, but an idle shared connection (the current exam with its cursors)
// does not stand in its way. A lock held elsewhere is waited for kBusyTimeoutMs at most.
// Every SQL text passes ExamSql::ToSqliteDialect just before it runs. Cursors and snapshots
// keep working only while their database is open; close them before closing the database
// (closing finishes whatever is still reading).
enum class ExamOpenMode {
    Shared,    // shared and writable: the current exam
    ReadOnly,  // shared and read-only: reading Info of a file
    Exclusive, // exclusive and writable: clearing the history
};

// Column types for appendColumn; Memo is long text (TEXT in SQLite, as is Text).
enum class ExamColumnType { Integer, Text, Memo };

struct ExamConnection;

class ExamDatabase {
public:
    // How long a statement waits for a lock held by another connection before failing.
    static constexpr int kBusyTimeoutMs = 2000;

    ExamDatabase();
    ~ExamDatabase();
    ExamDatabase(ExamDatabase &&other) noexcept;
    ExamDatabase &operator=(ExamDatabase &&other) noexcept;
    ExamDatabase(const ExamDatabase &) = delete;
    ExamDatabase &operator=(const ExamDatabase &) = delete;

    // Opens path (a native file path). An open database is closed first.
    bool open(const QString &path, ExamOpenMode mode, DbError *error = nullptr);
    // Releases the connection (and with it any lock). Harmless when not open.
    void close();
    bool isOpen() const;
    QString path() const;
    ExamOpenMode mode() const;

    // The columns of a table in table order; an unknown table is UnknownTable.
    QStringList columnNames(const QString &table, DbError *error = nullptr) const;
    // Whether table has a column of that name (without regard to case, as SQLite matches).
    bool hasColumn(const QString &table, const QString &column) const;
    bool appendColumn(const QString &table, const QString &column, ExamColumnType type,
                      DbError *error = nullptr);

    // Runs a statement that returns no rows; *rowsAffected gets the rows it changed.
    bool execute(const QString &sql, DbError *error = nullptr, int *rowsAffected = nullptr);
    // Runs a statement with positional "?" parameters bound in order (free text goes here).
    bool execute(const QString &sql, const QVariantList &values, DbError *error = nullptr,
                 int *rowsAffected = nullptr);

    // A read-only result of a SELECT (anything else is NotSupported and never runs).
    // Scrollable keeps the rows read so far, so moveFirst and move are cheap (random draws);
    // ForwardOnly keeps none and reruns the query for moveFirst (one pass over large rows,
    // such as the notes export).
    ExamSnapshot openSnapshot(const QString &sql, DbError *error = nullptr,
                              SnapshotAccess access = SnapshotAccess::Scrollable) const;
    // An updatable cursor over a table, on its first row, no index set.
    ExamTableCursor openTable(const QString &table, DbError *error = nullptr) const;
    // An updatable result: only whole-table statements ("SELECT * FROM table") can be
    // updated; the cursor walks the table and stores one row at a time. Other statements are
    // NotSupported.
    ExamTableCursor openUpdatable(const QString &sql, DbError *error = nullptr) const;

    // One transaction on this connection.
    bool transaction(DbError *error = nullptr);
    bool commit(DbError *error = nullptr);
    bool rollback(DbError *error = nullptr);

private:
    std::shared_ptr<ExamConnection> m_conn;
    QString m_path;
    ExamOpenMode m_mode = ExamOpenMode::Shared;
};
