#pragma once

#include "storage/ExamDbError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSqlQuery;
struct ExamConnection;

enum class SnapshotAccess { Scrollable, ForwardOnly };

// A read-only query result (ExamDatabase::openSnapshot), read forward, values by column name.
// It is positioned on the first row when opened; eof() is true once past the last row (at
// once for an empty result).
//
//   for (; !s.eof(); s.moveNext()) qids << DbLong(s.value("QID"));
//
// While rows are being read the file holds a shared lock: close a snapshot when done.
class ExamSnapshot {
public:
    ExamSnapshot();
    ~ExamSnapshot();
    ExamSnapshot(ExamSnapshot &&other) noexcept;
    ExamSnapshot &operator=(ExamSnapshot &&other) noexcept;
    ExamSnapshot(const ExamSnapshot &) = delete;
    ExamSnapshot &operator=(const ExamSnapshot &) = delete;

    bool isOpen() const;
    QStringList columnNames() const;
    bool hasColumn(const QString &column) const;

    bool eof() const;
    bool moveFirst(DbError *error = nullptr);
    bool moveNext(DbError *error = nullptr);
    // Moves forward by rows (0 stays); moving past the end leaves eof() true.
    bool move(int rows, DbError *error = nullptr);
    // The number of rows of the whole result; the position does not change.
    int rowCount(DbError *error = nullptr);

    // Null for an unknown column (UnknownColumn) or at eof (NoCurrentRow).
    QVariant value(const QString &column, DbError *error = nullptr) const;
    QVariant value(int column) const;

    void close();

private:
    friend class ExamDatabase;
    bool start(const std::shared_ptr<ExamConnection> &conn, const QString &sql,
               SnapshotAccess access, DbError *error);
    bool usable(DbError *error) const;

    std::shared_ptr<ExamConnection> m_conn;
    std::unique_ptr<QSqlQuery> m_query;
    QString m_sql;
    SnapshotAccess m_access = SnapshotAccess::Scrollable;
    QStringList m_columns;
    int m_position = -1; // row index of the current row, -1 at eof
};
