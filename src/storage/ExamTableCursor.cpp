/*
 * Keeps one row of one table in a buffer and reaches every other row with a fresh statement. Each
 * move, seek or edit goes through fetch. Fetch builds a SELECT of the rowid under a fixed alias
 * plus the chosen columns and runs it through the connection's kept prepared statements. It then
 * copies the first row into m_row, moves the rowid into m_rowId and finishes the statement.
 * Changing a row takes edit(), then setValue() on the buffer, then update(), which writes the
 * changed columns back by rowid; any fetch in between drops the edit.
 */
#include "storage/ExamTableCursor.h"

#include "storage/ExamConnection.h"

#include <QSqlQuery>

using examdb::quoteName;
using examdb::setError;

namespace {

const QString kRowIdAlias = QStringLiteral("tesmora_rowid");
const QString kPrimaryKey = QStringLiteral("PrimaryKey");

} // namespace

ExamTableCursor::ExamTableCursor() = default;

// Members start in declaration order, so m_tableColumns copies columns before m_columns moves
// them; with those two declarations swapped, m_tableColumns would start empty.
ExamTableCursor::ExamTableCursor(std::shared_ptr<ExamConnection> conn, QString table,
                                 QStringList columns, QString primaryKey)
    : m_conn(std::move(conn))
    , m_table(std::move(table))
    , m_tableColumns(columns)
    , m_columns(std::move(columns))
    , m_primaryKey(std::move(primaryKey)) {}

ExamTableCursor::~ExamTableCursor() = default;
ExamTableCursor::ExamTableCursor(ExamTableCursor &&other) noexcept = default;
ExamTableCursor &ExamTableCursor::operator=(ExamTableCursor &&other) noexcept = default;

bool ExamTableCursor::isOpen() const {
    return m_conn && m_conn->open;
}

QString ExamTableCursor::table() const {
    return m_table;
}

QStringList ExamTableCursor::columnNames() const {
    return m_columns;
}

// Checks the same list as columnNames, which after a fetch holds only the fields actually read, so
// a table column left out by selectColumns reads as absent.
bool ExamTableCursor::hasColumn(const QString &column) const {
    return m_columns.contains(column, Qt::CaseInsensitive);
}

bool ExamTableCursor::usable(DbError *error) const {
    if (isOpen())
        return true;
    setError(error, DbErrorNumber::Closed, QStringLiteral("The table is not open."));
    return false;
}

bool ExamTableCursor::selectColumns(const QStringList &columns, DbError *error) {
    if (!usable(error))
        return false;
    if (columns.isEmpty()) {
        m_selection = QStringLiteral("*");
        return true;
    }
    // The primary key goes first so that seek and moveNext always find it in the buffer, and a
    // repeat in any letter case is dropped. Example: columns {"qid", "Question"} with key "QID"
    // give "QID", "Question".
    QStringList names;
    if (!m_primaryKey.isEmpty())
        names << m_primaryKey;
    for (const QString &column : columns) {
        // Checked against every column of the table, not the current selection, so a narrowed
        // cursor can widen again; the first unknown column returns before m_selection changes.
        if (!m_tableColumns.contains(column, Qt::CaseInsensitive)) {
            setError(error, DbErrorNumber::UnknownColumn,
                     QStringLiteral("Table '%1' has no column '%2'.").arg(m_table, column));
            return false;
        }
        if (!names.contains(column, Qt::CaseInsensitive))
            names << column;
    }
    QStringList quoted;
    for (const QString &name : std::as_const(names))
        quoted << quoteName(name);
    m_selection = quoted.join(QStringLiteral(", "));
    return true;
}

bool ExamTableCursor::setIndex(const QString &name, DbError *error) {
    if (!usable(error))
        return false;
    if (name.isEmpty()) {
        m_index.clear();
        return true;
    }
    if (name.compare(kPrimaryKey, Qt::CaseInsensitive) != 0 || m_primaryKey.isEmpty()) {
        setError(error, DbErrorNumber::UnknownIndex,
                 QStringLiteral("'%1' isn't an index in table '%2'.").arg(name, m_table));
        return false;
    }
    m_index = kPrimaryKey;
    return true;
}

QString ExamTableCursor::index() const {
    return m_index;
}

// Reads the first row that where (with its bound values) finds into the row buffer and
// finishes the statement at once, so no lock outlives the call. The statement is prepared once
// per connection and kept.
bool ExamTableCursor::fetch(const QString &where, const QVariantList &values, DbError *error) {
    // Edit state and the current row are dropped before anything runs, so every move, seek or edit
    // ends a pending edit, and a failed fetch leaves eof() true.
    m_editing = false;
    m_changed.clear();
    m_hasRow = false;
    // where is spliced as text and may carry ORDER BY and LIMIT; only the entries of values are
    // bound, by position.
    const QString sql = QStringLiteral("SELECT rowid AS %1, %2 FROM %3 %4")
                            .arg(kRowIdAlias, m_selection, quoteName(m_table), where);
    QSqlError prepareError;
    QSqlQuery *query = m_conn->prepared(sql, &prepareError);
    if (!query) {
        setError(error, prepareError);
        return false;
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        query->bindValue(int(i), values.at(i));
    if (!query->exec()) {
        setError(error, query->lastError());
        query->finish();
        return false;
    }
    // Field 0 is the rowid alias; once it is removed the buffer's fields are exactly the
    // selection, and m_columns is rebuilt from them. When no row is found, m_columns keeps its
    // last list.
    if (query->next()) {
        m_row = query->record();
        m_rowId = m_row.value(0).toLongLong();
        m_row.remove(0);
        m_hasRow = true;
        m_columns.clear();
        for (int i = 0; i < m_row.count(); ++i)
            m_columns << m_row.fieldName(i);
    } else if (query->lastError().isValid()) {
        setError(error, query->lastError());
        query->finish();
        return false;
    }
    query->finish();
    return true;
}

bool ExamTableCursor::seek(const QString &comparison, const QVariant &key, DbError *error) {
    if (!usable(error))
        return false;
    // Blanks around the sign are accepted; any other comparison is NotSupported.
    if (comparison.trimmed() != QLatin1String("=")) {
        setError(error, DbErrorNumber::NotSupported,
                 QStringLiteral("Seek supports only \"=\", not \"%1\".").arg(comparison));
        return false;
    }
    if (m_index.isEmpty()) {
        setError(error, DbErrorNumber::UnknownIndex,
                 QStringLiteral("Seek needs an index on table '%1'.").arg(m_table));
        return false;
    }
    // Set before the fetch so that a failed fetch also reports no match; afterwards it follows
    // whether a row came back.
    m_noMatch = true;
    if (!fetch(QStringLiteral("WHERE %1 = ? LIMIT 1").arg(quoteName(m_primaryKey)), {key}, error))
        return false;
    m_noMatch = !m_hasRow;
    return true;
}

bool ExamTableCursor::noMatch() const {
    return m_noMatch;
}

bool ExamTableCursor::moveFirst(DbError *error) {
    if (!usable(error))
        return false;
    const QString order = m_index.isEmpty() ? QStringLiteral("rowid") : quoteName(m_primaryKey);
    return fetch(QStringLiteral("ORDER BY %1 LIMIT 1").arg(order), {}, error);
}

bool ExamTableCursor::moveNext(DbError *error) {
    if (!usable(error))
        return false;
    if (!m_hasRow) {
        setError(error, DbErrorNumber::NoCurrentRow, QStringLiteral("No current record."));
        return false;
    }
    // The next row is the one with the smallest rowid (or key) above the current one, so rows
    // changed elsewhere between calls are met or skipped. At the last row nothing is found, eof()
    // becomes true and the call still returns true.
    if (m_index.isEmpty())
        return fetch(QStringLiteral("WHERE rowid > ? ORDER BY rowid LIMIT 1"), {m_rowId}, error);
    const QString key = quoteName(m_primaryKey);
    return fetch(QStringLiteral("WHERE %1 > ? ORDER BY %1 LIMIT 1").arg(key),
                 {m_row.value(m_primaryKey)}, error);
}

bool ExamTableCursor::eof() const {
    return !m_hasRow;
}

// Counts the whole table with a one-off statement, whatever the position; an error and an empty
// table both give 0, so only *error tells them apart.
qint64 ExamTableCursor::rowCount(DbError *error) const {
    if (!usable(error))
        return 0;
    QSqlQuery query(m_conn->db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteName(m_table))) ||
        !query.next()) {
        setError(error, query.lastError());
        return 0;
    }
    return query.value(0).toLongLong();
}

int ExamTableCursor::columnIndex(const QString &column) const {
    return m_row.indexOf(column);
}

// A column left out by selectColumns is not in the buffer and reports UnknownColumn, just like a
// name the table lacks.
QVariant ExamTableCursor::value(const QString &column, DbError *error) const {
    if (!usable(error))
        return QVariant();
    if (!m_hasRow) {
        setError(error, DbErrorNumber::NoCurrentRow, QStringLiteral("No current record."));
        return QVariant();
    }
    const int i = columnIndex(column);
    if (i < 0) {
        setError(error, DbErrorNumber::UnknownColumn,
                 QStringLiteral("Table '%1' has no column '%2'.").arg(m_table, column));
        return QVariant();
    }
    return m_row.value(i);
}

bool ExamTableCursor::edit(DbError *error) {
    if (!usable(error))
        return false;
    if (!m_hasRow) {
        setError(error, DbErrorNumber::NoCurrentRow, QStringLiteral("No current record."));
        return false;
    }
    // The row is read afresh by rowid so the edit starts from the stored values; fetch clears
    // m_editing, so the flag is set only after it.
    if (!fetch(QStringLiteral("WHERE rowid = ?"), {m_rowId}, error))
        return false;
    if (!m_hasRow) {
        setError(error, DbErrorNumber::NoCurrentRow,
                 QStringLiteral("The record was deleted by another user."));
        return false;
    }
    m_editing = true;
    return true;
}

bool ExamTableCursor::setValue(const QString &column, const QVariant &value, DbError *error) {
    if (!usable(error))
        return false;
    if (!m_editing) {
        setError(error, DbErrorNumber::NotEditing, QStringLiteral("The record is not in edit."));
        return false;
    }
    const int i = columnIndex(column);
    if (i < 0) {
        setError(error, DbErrorNumber::UnknownColumn,
                 QStringLiteral("Table '%1' has no column '%2'.").arg(m_table, column));
        return false;
    }
    m_row.setValue(i, value);
    // Each column is listed once, in the order first set, and update binds in that order. Example:
    // setting A, B, then A again gives SET A = ?, B = ? with A's last value.
    if (!m_changed.contains(i))
        m_changed << i;
    return true;
}

bool ExamTableCursor::update(DbError *error) {
    if (!usable(error))
        return false;
    if (!m_editing) {
        setError(error, DbErrorNumber::NotEditing, QStringLiteral("The record is not in edit."));
        return false;
    }
    if (m_changed.isEmpty()) {
        m_editing = false;
        return true;
    }
    QStringList assignments;
    for (int i : std::as_const(m_changed))
        assignments << quoteName(m_row.fieldName(i)) + QStringLiteral(" = ?");
    QSqlError prepareError;
    QSqlQuery *query =
        m_conn->prepared(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                             .arg(quoteName(m_table), assignments.join(QStringLiteral(", "))),
                         &prepareError);
    if (!query) {
        setError(error, prepareError);
        return false;
    }
    int position = 0;
    for (int i : std::as_const(m_changed))
        query->bindValue(position++, m_row.value(i));
    query->bindValue(position, m_rowId);
    // Result, count and error are captured first so that finish can release the statement on every
    // path.
    const bool stored = query->exec();
    const int changed = query->numRowsAffected();
    const QSqlError failure = query->lastError();
    query->finish();
    if (!stored) {
        setError(error, failure);
        return false;
    }
    // A count other than one means the rowid is gone; the edit stays open then, as it does after a
    // database error.
    if (changed != 1) {
        setError(error, DbErrorNumber::NoCurrentRow,
                 QStringLiteral("The record was deleted by another user."));
        return false;
    }
    m_editing = false;
    m_changed.clear();
    return true;
}

// Discards the buffered values by reading the row again; an error from that read is dropped, and a
// vanished row leaves no current row.
void ExamTableCursor::cancelUpdate() {
    if (!m_editing)
        return;
    m_editing = false;
    m_changed.clear();
    if (isOpen())
        fetch(QStringLiteral("WHERE rowid = ?"), {m_rowId}, nullptr);
}

bool ExamTableCursor::isEditing() const {
    return m_editing;
}

// Only this cursor's share of the connection is released; the table name, selection and index
// stay, but every later call fails with Closed.
void ExamTableCursor::close() {
    m_conn.reset();
    m_hasRow = false;
    m_editing = false;
    m_changed.clear();
    m_row.clear();
}
