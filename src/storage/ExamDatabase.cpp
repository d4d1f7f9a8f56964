/*
 * Opens SQLite exam files through Qt's QSQLITE driver and keeps each connection in a shared
 * ExamConnection, which snapshots and table cursors also point to. close() clears its open flag,
 * so those objects see that the database is gone. open() builds a "file:" URI in "ro" or "rw"
 * mode, so a missing file is never created, and sets a busy timeout. It then runs a probe
 * statement, so a locked file or one that is not a database fails in open() and not at some later
 * call. execute() passes each statement through ExamSql::ToSqliteDialect and drops the kept
 * prepared statements before any statement that may change a table's columns. The examdb helpers
 * turn every QSqlError into a DbError whose number callers compare with DbErrorNumber.
 */
#include "storage/ExamDatabase.h"

#include "storage/ExamConnection.h"
#include "storage/ExamSql.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>

namespace examdb {

// Example: a native code of "517" keeps 517 & 0xFF = 5 and is reported as Locked. The driver's
// text is used only when the database gave none.
DbError fromSqlError(const QSqlError &sqlError) {
    bool numeric = false;
    // Extended codes carry the primary code in their low byte.
    const int native = sqlError.nativeErrorCode().toInt(&numeric) & 0xFF;
    QString text = sqlError.databaseText();
    if (text.isEmpty())
        text = sqlError.driverText();
    // A code that is not a number, or whose low byte is 0, has no SQLite meaning. It becomes
    // General, with the full Qt text as the last fallback when both the database text and the
    // driver text are empty.
    if (!numeric || native == 0)
        return {DbErrorNumber::General, text.isEmpty() ? sqlError.text() : text};
    switch (native) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return {DbErrorNumber::Locked, text};
    case 14: // SQLITE_CANTOPEN
        return {DbErrorNumber::FileNotFound, text};
    default:
        return {native, text};
    }
}

// Both overloads do nothing when error is null, so every caller can pass an optional out-parameter
// straight through.
void setError(DbError *error, int number, const QString &text) {
    if (error)
        *error = {number, text};
}

void setError(DbError *error, const QSqlError &sqlError) {
    if (error)
        *error = fromSqlError(sqlError);
}

// Embedded double quotes are doubled, as SQLite requires. Example: a"b becomes "a""b", and
// tblQuestions becomes "tblQuestions".
QString quoteName(const QString &name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace examdb

// Kept statements are keyed by the exact SQL text, so two texts that differ only in spacing are
// prepared and kept separately. The map owns each QSqlQuery. A pointer handed out stays valid only
// until the map is cleared, either below or by releaseStatements().
QSqlQuery *ExamConnection::prepared(const QString &sql, QSqlError *error) {
    if (const auto kept = m_statements.constFind(sql); kept != m_statements.cend())
        return kept->get();
    // Cursors make a handful of distinct statements; this bounds the rare program that makes
    // more.
    constexpr qsizetype kMaxStatements = 64;
    // Once 64 statements are kept, a 65th distinct text clears all 64 before it is prepared, so
    // every pointer returned earlier is released at that moment.
    if (m_statements.size() >= kMaxStatements)
        m_statements.clear();
    auto query = std::make_shared<QSqlQuery>(db);
    query->setForwardOnly(true);
    // A statement that fails to prepare is not kept, so the next call with the same text tries to
    // prepare it again.
    if (!query->prepare(sql)) {
        if (error)
            *error = query->lastError();
        return nullptr;
    }
    m_statements.insert(sql, query);
    return query.get();
}

// Called before the driver closes and before any schema change, because a kept statement remembers
// the columns of its first run.
void ExamConnection::releaseStatements() {
    m_statements.clear();
}

using examdb::setError;

namespace {

// The counter is atomic, so threads opening databases at the same moment still get different Qt
// connection names. The first name ends in 1.
QString nextConnectionName() {
    static std::atomic<quint64> counter{0};
    return QStringLiteral("tesmora-exam-%1").arg(++counter);
}

// A URI that opens exactly this file and never creates it: every byte of the path outside
// the unreserved set is percent-encoded, so "?", "#", "%" and blanks in names stay part of it.
QString fileUri(const QString &path, ExamOpenMode mode) {
    // Example: "/exams/a b?.rec" opened ReadOnly gives "file:/exams/a%20b%3F.rec?mode=ro". Slashes
    // stay as they are because "/" is excluded from encoding.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QByteArray encoded = QUrl::toPercentEncoding(absolute, QByteArrayLiteral("/"));
    // Shared and Exclusive both open "rw". Neither mode asks SQLite to create the file, so a
    // missing file fails to open.
    const char *access = mode == ExamOpenMode::ReadOnly ? "ro" : "rw";
    return QStringLiteral("file:%1?mode=%2")
        .arg(QString::fromLatin1(encoded), QLatin1String(access));
}

// Runs one statement on the given query and leaves the rows in it for the caller to read. On
// failure the error is translated through examdb::setError.
bool run(QSqlQuery &query, const QString &sql, DbError *error) {
    if (query.exec(sql))
        return true;
    setError(error, query.lastError());
    return false;
}

} // namespace

ExamDatabase::ExamDatabase() = default;

// Closing here removes the named Qt connection, so a destroyed object leaves no entry in
// QSqlDatabase's connection list.
ExamDatabase::~ExamDatabase() {
    close();
}

// The moved-from object is left with a null m_conn, so its destructor's close() returns at once
// and cannot close the moved connection.
ExamDatabase::ExamDatabase(ExamDatabase &&other) noexcept
    : m_conn(std::move(other.m_conn))
    , m_path(std::move(other.m_path))
    , m_mode(other.m_mode) {}

// The target's own connection is closed before it takes over the other one, so its lock and its Qt
// connection name are released first.
ExamDatabase &ExamDatabase::operator=(ExamDatabase &&other) noexcept {
    if (this != &other) {
        close();
        m_conn = std::move(other.m_conn);
        m_path = std::move(other.m_path);
        m_mode = other.m_mode;
    }
    return *this;
}

// A failed open leaves the object closed: close() at the start already reset m_conn, and every
// failure path returns before m_conn is set.
bool ExamDatabase::open(const QString &path, ExamOpenMode mode, DbError *error) {
    close();
    if (path.isEmpty()) {
        setError(error, DbErrorNumber::FileNotFound, QStringLiteral("No database file named."));
        return false;
    }
    // Each open gets a new ExamConnection. Snapshots or cursors still holding an older one keep
    // seeing it as closed.
    auto conn = std::make_shared<ExamConnection>();
    conn->name = nextConnectionName();
    conn->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn->name);
    // The handle copy is dropped before removeDatabase, because Qt warns when a connection is
    // removed while a QSqlDatabase copy of it is still alive.
    auto release = [&conn] {
        conn->db.close();
        conn->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(conn->name);
    };
    // addDatabase gives an invalid handle when the QSQLITE plugin cannot be loaded.
    if (!conn->db.isValid()) {
        setError(error, DbErrorNumber::General,
                 QStringLiteral("The SQLite driver of Qt (QSQLITE) is not installed."));
        release();
        return false;
    }
    // QSQLITE_OPEN_URI makes the driver read the "file:...?mode=" name built by fileUri. With
    // kBusyTimeoutMs = 2000, a statement waits up to two seconds for another connection's lock
    // before it fails as Locked.
    QString options =
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    // ReadOnly is set twice, through the URI's mode=ro and through the driver's own read-only
    // flag.
    if (mode == ExamOpenMode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    conn->db.setConnectOptions(options);
    conn->db.setDatabaseName(fileUri(path, mode));
    if (!conn->db.open()) {
        setError(error, conn->db.lastError());
        release();
        return false;
    }

    bool ok = true;
    {
        // The query lives in its own block, so it is destroyed before release() or before the
        // connection is handed to m_conn.
        QSqlQuery query(conn->db);
        // An exclusive connection keeps every lock it takes until it closes; BEGIN EXCLUSIVE
        // takes the strongest at once, so a file in use elsewhere fails here, not later.
        if (mode == ExamOpenMode::Exclusive)
            ok = run(query, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), error);
        // SQLite reads the file only at the first statement: a locked file or one that is not
        // a database shows here.
        ok = ok && run(query, QStringLiteral("SELECT count(*) FROM sqlite_master"), error);
        // Finishing the count statement lets it hold no read lock while BEGIN EXCLUSIVE asks for
        // the strongest lock.
        query.finish();
        // In exclusive locking mode the lock taken by BEGIN EXCLUSIVE stays after COMMIT, so the
        // file stays held until close().
        if (ok && mode == ExamOpenMode::Exclusive) {
            ok = run(query, QStringLiteral("BEGIN EXCLUSIVE"), error);
            ok = ok && run(query, QStringLiteral("COMMIT"), error);
        }
    }
    if (!ok) {
        release();
        return false;
    }
    // open is set only after every probe has succeeded; isOpen() and every cursor that shares conn
    // test this flag.
    conn->open = true;
    m_conn = std::move(conn);
    m_path = path;
    m_mode = mode;
    return true;
}

// The order matters. Clearing open first makes every shared snapshot or cursor report Closed. The
// kept statements go before the driver closes, and the handle copy is dropped before
// removeDatabase.
void ExamDatabase::close() {
    if (!m_conn)
        return;
    m_conn->open = false;
    m_conn->releaseStatements();
    // Closing the driver finishes statements that cursors or snapshots may still hold.
    m_conn->db.close();
    m_conn->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_conn->name);
    m_conn.reset();
    // m_mode is left as it was. Only m_path shows that the database is closed, together with
    // isOpen().
    m_path.clear();
}

bool ExamDatabase::isOpen() const {
    return m_conn && m_conn->open;
}

QString ExamDatabase::path() const {
    return m_path;
}

ExamOpenMode ExamDatabase::mode() const {
    return m_mode;
}

QStringList ExamDatabase::columnNames(const QString &table, DbError *error) const {
    if (!isOpen()) {
        setError(error, DbErrorNumber::Closed, QStringLiteral("The database is not open."));
        return {};
    }
    QSqlQuery query(m_conn->db);
    if (!run(query, QStringLiteral("PRAGMA table_info(%1)").arg(examdb::quoteName(table)), error))
        return {};
    QStringList names;
    while (query.next())
        names << query.value(1).toString();
    if (names.isEmpty())
        setError(error, DbErrorNumber::UnknownTable,
                 QStringLiteral("There is no table named '%1'.").arg(table));
    return names;
}

// No error pointer is passed, so a closed database or an unknown table simply reads as false.
bool ExamDatabase::hasColumn(const QString &table, const QString &column) const {
    return columnNames(table).contains(column, Qt::CaseInsensitive);
}

// Memo and Text both become TEXT. The change goes through execute(), whose ALTER check releases
// the kept statements so cursors pick up the new column.
bool ExamDatabase::appendColumn(const QString &table, const QString &column, ExamColumnType type,
                                DbError *error) {
    if (column.trimmed().isEmpty()) {
        setError(error, DbErrorNumber::UnknownColumn, QStringLiteral("A column needs a name."));
        return false;
    }
    // columnNames() has already set *error to Closed or UnknownTable when it returns empty.
    if (columnNames(table, error).isEmpty())
        return false;
    const QLatin1String sqlType(type == ExamColumnType::Integer ? "INTEGER" : "TEXT");
    return execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                       .arg(examdb::quoteName(table), examdb::quoteName(column), sqlType),
                   error);
}

bool ExamDatabase::execute(const QString &sql, DbError *error, int *rowsAffected) {
    return execute(sql, QVariantList(), error, rowsAffected);
}

// Every call prepares a new statement, because only the cursors use the kept statements. values
// are bound in order to the positional "?" marks.
bool ExamDatabase::execute(const QString &sql, const QVariantList &values, DbError *error,
                           int *rowsAffected) {
    if (!isOpen()) {
        setError(error, DbErrorNumber::Closed, QStringLiteral("The database is not open."));
        return false;
    }
    if (sql.trimmed().isEmpty()) {
        setError(error, DbErrorNumber::General, QStringLiteral("There is no statement to run."));
        return false;
    }
    // Kept statements remember the columns of their first run: a statement that may change a
    // table's columns (or take such a change back) lets them go.
    static const QRegularExpression schemaChange(
        QStringLiteral("^\\s*(ALTER|CREATE|DROP|ROLLBACK)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Example: "  alter table tblQuestions ..." matches, while "UPDATE ..." does not. ROLLBACK
    // matches because it can undo an ALTER made earlier in the transaction.
    if (schemaChange.match(sql).hasMatch())
        m_conn->releaseStatements();
    QSqlQuery query(m_conn->db);
    if (!query.prepare(ExamSql::ToSqliteDialect(sql))) {
        setError(error, query.lastError());
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        setError(error, query.lastError());
        return false;
    }
    // rowsAffected is written only when the statement succeeded.
    if (rowsAffected)
        *rowsAffected = query.numRowsAffected();
    return true;
}

// A closed database yields a default snapshot, which reads as closed and at eof. Otherwise the
// snapshot shares m_conn, so a later close() here makes it closed too.
ExamSnapshot ExamDatabase::openSnapshot(const QString &sql, DbError *error,
                                        SnapshotAccess access) const {
    ExamSnapshot snapshot;
    if (!isOpen()) {
        setError(error, DbErrorNumber::Closed, QStringLiteral("The database is not open."));
        return snapshot;
    }
    snapshot.start(m_conn, sql, access, error);
    return snapshot;
}

// Column 5 of table_info is the column's position in the primary key, where 0 means it is not part
// of the key. Only a key of exactly one column is passed to the cursor; no key or a composite key
// passes an empty name.
ExamTableCursor ExamDatabase::openTable(const QString &table, DbError *error) const {
    if (!isOpen()) {
        setError(error, DbErrorNumber::Closed, QStringLiteral("The database is not open."));
        return ExamTableCursor();
    }
    QSqlQuery query(m_conn->db);
    if (!run(query, QStringLiteral("PRAGMA table_info(%1)").arg(examdb::quoteName(table)), error))
        return ExamTableCursor();
    QStringList columns;
    QStringList keys;
    while (query.next()) {
        columns << query.value(1).toString();
        if (query.value(5).toInt() > 0)
            keys << query.value(1).toString();
    }
    query.finish();
    if (columns.isEmpty()) {
        setError(error, DbErrorNumber::UnknownTable,
                 QStringLiteral("There is no table named '%1'.").arg(table));
        return ExamTableCursor();
    }
    ExamTableCursor cursor(m_conn, table, columns, keys.size() == 1 ? keys.first() : QString());
    // A cursor that cannot reach its first row is not returned half open; the caller gets a
    // default cursor and the error moveFirst set.
    if (!cursor.moveFirst(error))
        return ExamTableCursor();
    return cursor;
}

// Example: "select * from tblQuestions;" opens tblQuestions. "SELECT * FROM tblQuestions WHERE QID
// = 1" and a quoted name do not match \w+ and are NotSupported. The match is made on the
// dialect-converted text.
ExamTableCursor ExamDatabase::openUpdatable(const QString &sql, DbError *error) const {
    static const QRegularExpression wholeTable(
        QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+(\\w+)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = wholeTable.match(ExamSql::ToSqliteDialect(sql));
    if (!match.hasMatch()) {
        setError(error, DbErrorNumber::NotSupported,
                 QStringLiteral("Only a whole table can be opened for changes: %1").arg(sql));
        return ExamTableCursor();
    }
    return openTable(match.captured(1), error);
}

// All three go through execute(). A ROLLBACK therefore also matches the schema-change check and
// releases the kept statements.
bool ExamDatabase::transaction(DbError *error) {
    return execute(QStringLiteral("BEGIN"), error);
}

bool ExamDatabase::commit(DbError *error) {
    return execute(QStringLiteral("COMMIT"), error);
}

bool ExamDatabase::rollback(DbError *error) {
    return execute(QStringLiteral("ROLLBACK"), error);
}
