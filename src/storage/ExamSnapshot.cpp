/*
 * Holds a read-only query result on a connection it shares with ExamDatabase. start() refuses any
 * text not beginning with SELECT, runs the dialect-converted SQL, takes the column names once and
 * steps to the first row, so m_position begins at 0, or at -1 for an empty result. A Scrollable
 * result moves by seek over the rows Qt has cached, while a ForwardOnly one steps with next() and
 * runs its stored SQL again to return to the start. Every access checks m_conn->open, so closing
 * the database makes a snapshot behave as closed without touching it.
 */
#include "storage/ExamSnapshot.h"

#include "storage/ExamConnection.h"
#include "storage/ExamSql.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

using examdb::setError;

ExamSnapshot::ExamSnapshot() = default;
ExamSnapshot::~ExamSnapshot() {
    close();
}
ExamSnapshot::ExamSnapshot(ExamSnapshot &&other) noexcept = default;
// The snapshot's own query is finished and dropped before it takes over the other one's.
ExamSnapshot &ExamSnapshot::operator=(ExamSnapshot &&other) noexcept {
    if (this != &other) {
        close();
        m_conn = std::move(other.m_conn);
        m_query = std::move(other.m_query);
        m_sql = std::move(other.m_sql);
        m_access = other.m_access;
        m_columns = std::move(other.m_columns);
        m_position = other.m_position;
    }
    return *this;
}

// close() first, so a failed start leaves the snapshot closed: the members below are set only
// after exec succeeded.
bool ExamSnapshot::start(const std::shared_ptr<ExamConnection> &conn, const QString &sql,
                         SnapshotAccess access, DbError *error) {
    close();
    // A snapshot only reads: anything but a query is refused before it can change the file.
    static const QRegularExpression query(QStringLiteral("^\\s*SELECT\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!query.match(sql).hasMatch()) {
        setError(error, DbErrorNumber::NotSupported,
                 QStringLiteral("Not a query that returns rows: %1").arg(sql));
        return false;
    }
    auto select = std::make_unique<QSqlQuery>(conn->db);
    // Forward-only tells Qt not to cache rows already read, and move() and rowCount() choose their
    // method by the same m_access.
    select->setForwardOnly(access == SnapshotAccess::ForwardOnly);
    const QString dialect = ExamSql::ToSqliteDialect(sql);
    if (!select->exec(dialect)) {
        setError(error, select->lastError());
        return false;
    }
    m_conn = conn;
    m_query = std::move(select);
    // The converted text is kept, so moveFirst and rowCount rerun exactly what ran here.
    m_sql = dialect;
    m_access = access;
    const QSqlRecord record = m_query->record();
    for (int i = 0; i < record.count(); ++i)
        m_columns << record.fieldName(i);
    m_position = -1;
    // An empty result and a failure on the first row both make next() false. lastError tells them
    // apart, and only a failure closes the snapshot.
    if (m_query->next()) {
        m_position = 0;
    } else if (m_query->lastError().isValid()) {
        setError(error, m_query->lastError());
        close();
        return false;
    }
    return true;
}

bool ExamSnapshot::isOpen() const {
    // A snapshot counts as open only while its connection does. ExamDatabase::close() clears that
    // flag for all its snapshots at once.
    return m_query && m_conn && m_conn->open;
}

QStringList ExamSnapshot::columnNames() const {
    return m_columns;
}

bool ExamSnapshot::hasColumn(const QString &column) const {
    return m_columns.contains(column, Qt::CaseInsensitive);
}

bool ExamSnapshot::usable(DbError *error) const {
    if (isOpen())
        return true;
    setError(error, DbErrorNumber::Closed, QStringLiteral("The result is not open."));
    return false;
}

// A closed snapshot also reads as eof, so a loop over !eof() ends when the database closes.
bool ExamSnapshot::eof() const {
    return !isOpen() || m_position < 0;
}

bool ExamSnapshot::moveFirst(DbError *error) {
    if (!usable(error))
        return false;
    if (m_position == 0)
        return true;
    if (m_access == SnapshotAccess::Scrollable) {
        // first() moves back to a cached row without running the query again; an empty result
        // leaves eof true and still succeeds.
        m_position = m_query->first() ? 0 : -1;
        return true;
    }
    // A forward-only result keeps no rows: read it again from the start.
    m_query->finish();
    if (!m_query->exec(m_sql)) {
        setError(error, m_query->lastError());
        m_position = -1;
        return false;
    }
    m_position = m_query->next() ? 0 : -1;
    return true;
}

bool ExamSnapshot::moveNext(DbError *error) {
    return move(1, error);
}

// Example: a Scrollable snapshot on row 3 moved by 2 seeks row 5. If there is no row 5, m_position
// becomes -1 and eof() is true. ForwardOnly steps one row at a time and stops at the first missing
// row.
bool ExamSnapshot::move(int rows, DbError *error) {
    if (!usable(error))
        return false;
    if (rows < 0) {
        setError(error, DbErrorNumber::NotSupported,
                 QStringLiteral("A snapshot is read forward only."));
        return false;
    }
    if (rows == 0)
        return true;
    if (m_position < 0) {
        setError(error, DbErrorNumber::NoCurrentRow, QStringLiteral("No current record."));
        return false;
    }
    if (m_access == SnapshotAccess::Scrollable) {
        m_position = m_query->seek(m_position + rows) ? m_position + rows : -1;
    } else {
        for (int i = 0; i < rows && m_position >= 0; ++i)
            m_position = m_query->next() ? m_position + 1 : -1;
    }
    // Running off the end is success with eof() true; only a driver error on the way is reported.
    if (m_position < 0 && m_query->lastError().isValid()) {
        setError(error, m_query->lastError());
        return false;
    }
    return true;
}

// Example: a Scrollable result of 10 rows on row 3 calls last(), which reaches row 9 and gives a
// count of 10, then seeks back to row 3. At eof, at() is negative, so seeking to count puts it
// past the end again.
int ExamSnapshot::rowCount(DbError *error) {
    if (!usable(error))
        return 0;
    if (m_access == SnapshotAccess::Scrollable) {
        // The rows read on the way stay cached, so the position can be found again.
        const int at = m_query->at();
        const int count = m_query->last() ? m_query->at() + 1 : 0;
        if (at >= 0)
            m_query->seek(at);
        else
            m_query->seek(count); // past the end again
        return count;
    }
    // Trailing semicolons are cut because a subquery cannot end with one. Example: "SELECT QID
    // FROM t;" is counted as "SELECT COUNT(*) FROM (SELECT QID FROM t)" on a separate query, so
    // this snapshot's position stays.
    QString inner = m_sql.trimmed();
    while (inner.endsWith(QLatin1Char(';')))
        inner.chop(1);
    QSqlQuery count(m_conn->db);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(inner)) || !count.next()) {
        setError(error, count.lastError());
        return 0;
    }
    return count.value(0).toInt();
}

QVariant ExamSnapshot::value(const QString &column, DbError *error) const {
    if (!usable(error))
        return QVariant();
    if (m_position < 0) {
        setError(error, DbErrorNumber::NoCurrentRow, QStringLiteral("No current record."));
        return QVariant();
    }
    // The names were taken once at the start: record() would copy the whole row each time.
    qsizetype i = 0;
    // Names are compared without regard to case, and the first match wins when the result has two
    // columns of the same name.
    while (i < m_columns.size() && m_columns.at(i).compare(column, Qt::CaseInsensitive) != 0)
        ++i;
    if (i == m_columns.size())
        i = -1;
    if (i < 0) {
        setError(error, DbErrorNumber::UnknownColumn,
                 QStringLiteral("The result has no column '%1'.").arg(column));
        return QVariant();
    }
    return m_query->value(int(i));
}

// No error is reported here: a closed snapshot or eof gives a null QVariant.
QVariant ExamSnapshot::value(int column) const {
    if (!isOpen() || m_position < 0)
        return QVariant();
    return m_query->value(column);
}

// The query is finished only while the connection is still open. After ExamDatabase::close() the
// driver has already finished it. m_sql and m_access are left alone because start() sets both
// again.
void ExamSnapshot::close() {
    if (m_query && m_conn && m_conn->open)
        m_query->finish();
    m_query.reset();
    m_conn.reset();
    m_columns.clear();
    m_position = -1;
}
