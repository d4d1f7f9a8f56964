#pragma once

#include "storage/ExamDbError.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct ExamConnection;

// An updatable cursor over one table (ExamDatabase::openTable). It holds one row at a time:
// every move and seek is one indexed SELECT, so a cursor over 50 000 questions costs no more
// than one over ten, and no statement stays open between calls (another connection can take
// the file exclusively while cursors exist).
//
//   setIndex("PrimaryKey")  the table's primary key (QID of tblQuestions, GroupID of tblGroups)
//   seek("=", key)          the row whose key equals key; noMatch() tells whether none did
//   moveFirst / moveNext    in index order, or in table order without an index
//   eof()                   true whenever there is no current row
//   value(column)           a column of the current row, by name (any letter case)
//   edit / setValue / update   change the current row; update stores it at once
//
// A value read is the row as it was when the cursor reached it; edit() reads the row afresh.
// Moving or seeking during an edit drops the edit.
class ExamTableCursor {
public:
    ExamTableCursor();
    ~ExamTableCursor();
    ExamTableCursor(ExamTableCursor &&other) noexcept;
    ExamTableCursor &operator=(ExamTableCursor &&other) noexcept;
    ExamTableCursor(const ExamTableCursor &) = delete;
    ExamTableCursor &operator=(const ExamTableCursor &) = delete;

    bool isOpen() const;
    QString table() const;
    QStringList columnNames() const;
    bool hasColumn(const QString &column) const;

    // Reads only these columns (and the primary key) of every row from now on; an empty list
    // reads all of them again. A walk that adds up two counters of many questions need not
    // read their texts. An unknown column is UnknownColumn and changes nothing. Takes effect
    // with the next move, seek or edit.
    bool selectColumns(const QStringList &columns, DbError *error = nullptr);

    // Only "PrimaryKey" is known (tables with a one-column primary key); an empty name
    // returns to table order.
    bool setIndex(const QString &name, DbError *error = nullptr);
    QString index() const;
    // Comparison "=" only; needs the index. False only for a database error.
    bool seek(const QString &comparison, const QVariant &key, DbError *error = nullptr);
    // Whether the last seek found no row.
    bool noMatch() const;

    bool moveFirst(DbError *error = nullptr);
    bool moveNext(DbError *error = nullptr);
    bool eof() const;
    // The number of rows in the table (one COUNT query).
    qint64 rowCount(DbError *error = nullptr) const;

    // Null for an unknown column (UnknownColumn) or without a current row (NoCurrentRow).
    QVariant value(const QString &column, DbError *error = nullptr) const;

    bool edit(DbError *error = nullptr);
    bool setValue(const QString &column, const QVariant &value, DbError *error = nullptr);
    // Stores the changed columns of the row being edited, one UPDATE, and ends the edit.
    bool update(DbError *error = nullptr);
    void cancelUpdate();
    bool isEditing() const;

    void close();

private:
    friend class ExamDatabase;
    ExamTableCursor(std::shared_ptr<ExamConnection> conn, QString table, QStringList columns,
                    QString primaryKey);
    bool fetch(const QString &where, const QVariantList &values, DbError *error);
    bool usable(DbError *error) const;
    int columnIndex(const QString &column) const;

    std::shared_ptr<ExamConnection> m_conn;
    QString m_table;
    QStringList m_tableColumns; // every column of the table, as opened
    QStringList m_columns;
    QString m_primaryKey;
    QString m_selection = QStringLiteral("*"); // the columns the SELECT of each step reads
    QString m_index;
    QSqlRecord m_row;
    qint64 m_rowId = 0;
    bool m_hasRow = false;
    bool m_noMatch = false;
    bool m_editing = false;
    QList<int> m_changed;
};
