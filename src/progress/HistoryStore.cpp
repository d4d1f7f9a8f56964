/*
 * Keeps the progress history in an SQLite file in the given folder, reached through a Qt SQL
 * connection with a name of its own. open connects and inspects the file, then uses it as it is,
 * creates the tables in an empty one, or renames a damaged or newer-format file aside and starts a
 * new one, leaving a message in m_notice. Every write goes through runWrite as one immediate
 * transaction that rolls back on failure. Each public read or write fails with a message until
 * open has succeeded; close and the destructor drop the connection.
 */
#include "progress/HistoryStore.h"

#include "platform/FileNames.h"
#include "platform/Services.h"
#include "progress/HistorySql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <atomic>

namespace {

// SQLite's primary result codes the history tells apart.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
// Corrupt and not-a-database are the only codes that lead inspect to set a file aside.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

struct Table {
    QString name;
    QStringList columns;
};

// The tables and columns inspect demands of a history that has a format number; extra tables or
// columns are allowed.
const QList<Table> &requiredTables() {
    static const QList<Table> tables = {
        {QStringLiteral("attempt_subcategories"),
         {QStringLiteral("attempt_id"), QStringLiteral("group_id"), QStringLiteral("name"),
          QStringLiteral("asked"), QStringLiteral("right_count")}},
        {QStringLiteral("attempts"),
         {QStringLiteral("id"), QStringLiteral("taken_at"), QStringLiteral("exam_file"),
          QStringLiteral("exam_name"), QStringLiteral("mode"), QStringLiteral("asked"),
          QStringLiteral("right_count"), QStringLiteral("score"), QStringLiteral("passing_score"),
          QStringLiteral("passed"), QStringLiteral("seconds_used"),
          QStringLiteral("seconds_allowed")}},
        {QStringLiteral("saved_sessions"),
         {QStringLiteral("exam_file"), QStringLiteral("exam_name"), QStringLiteral("saved_at"),
          QStringLiteral("mode"), QStringLiteral("state")}},
    };
    return tables;
}

// Extended result codes carry the primary code in the low byte: 261 & 0xFF gives 5, busy. A
// missing or non-numeric code gives 0, which matches none of the codes above.
int primaryCode(const QSqlError &error) {
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    return numeric ? code & 0xFF : 0;
}

// Prefers the driver's own message and falls back to Qt's combined text when that is empty.
QString textOf(const QSqlError &error) {
    const QString text = error.databaseText();
    return text.isEmpty() ? error.text() : text;
}

// What the user is told of a failure: a lock held elsewhere in words, anything else in
// SQLite's own.
QString reasonOf(const QSqlError &error) {
    const int code = primaryCode(error);
    if (code == kSqliteBusy || code == kSqliteLocked)
        return QStringLiteral("it is in use by another program");
    return textOf(error);
}

bool fail(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

// Values are bound by position in list order, so each list must follow the column order of its
// statement. Prepare and exec failures are both worded through reasonOf.
bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error) {
    if (!query.prepare(sql))
        return fail(error, reasonOf(query.lastError()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return fail(error, reasonOf(query.lastError()));
    return true;
}

QString utcText(const QDateTime &when) {
    return when.toUTC().toString(Qt::ISODate);
}

// Text that does not parse gives an invalid QDateTime, which readAttempts uses to skip the row.
QDateTime utcFrom(const QVariant &value) {
    QDateTime when = QDateTime::fromString(value.toString(), Qt::ISODate);
    return when.isValid() ? when.toUTC() : QDateTime();
}

// An Int-typed null binds as SQL NULL; reading it back with toInt yields 0.
QVariant scoredOnly(bool scored, int value) {
    return scored ? QVariant(value) : QVariant(QMetaType(QMetaType::Int));
}

// Qt keeps connections in a process-wide registry by name, so each connect gets a fresh one; the
// atomic counter keeps names distinct across threads.
QString nextConnectionName() {
    static std::atomic<quint64> counter{0};
    return QStringLiteral("tesmora-history-%1").arg(++counter);
}

// A URI that opens exactly this file for reading and writing and never makes it.
QString fileUri(const QString &path) {
    // Everything but '/' is percent-encoded, so a space, '?' or '#' in the folder is not read as
    // URI syntax; mode=rw makes SQLite refuse a missing file instead of creating it.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return QStringLiteral("file:%1?mode=rw")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(absolute, QByteArrayLiteral("/"))));
}

} // namespace

// Only stores the folder; nothing touches the disk until open.
HistoryStore::HistoryStore(QString folder)
    : m_folder(std::move(folder)) {}

HistoryStore::~HistoryStore() {
    close();
}

// Reopening starts over: any current connection is closed and the notice cleared, so afterwards
// m_notice speaks only of this open.
bool HistoryStore::open(QString *error) {
    close();
    m_notice.clear();
    m_path = platform::resolvePath(platform::joinPath(m_folder, fileName()));
    if (!connect(error))
        return false;
    QString detail;
    Verdict verdict = inspect(&detail);
    // A damaged or newer file is renamed aside and a new empty file connected in its place. The
    // second inspect is expected to say Empty; any further Damaged or Newer falls through to the
    // failure below rather than looping.
    if (verdict == Verdict::Damaged || verdict == Verdict::Newer) {
        disconnect();
        if (!setAside(verdict, detail, error))
            return false;
        if (!connect(error))
            return false;
        verdict = inspect(&detail);
    }
    switch (verdict) {
    case Verdict::Ready:
        break;
    // Empty means format 0 and no tables, so the tables are made now; a failure leaves no
    // connection behind.
    case Verdict::Empty:
        if (!createTables(error)) {
            disconnect();
            return false;
        }
        break;
    case Verdict::Damaged:
    case Verdict::Newer:
    // Unusable covers failures not tied to the file's content, such as a lock held elsewhere; the
    // file stays where it is and only the reason is returned.
    case Verdict::Unusable:
        disconnect();
        return fail(error, detail);
    }
    // Set only after every step above has passed, so the public calls refuse to run after any
    // failed open.
    m_open = true;
    return true;
}

void HistoryStore::close() {
    m_open = false;
    disconnect();
}

bool HistoryStore::connect(QString *error) {
    if (!QFileInfo::exists(m_path)) {
        // An empty file is an empty database; opening never makes a file by itself.
        QFile file(m_path);
        // NewOnly never overwrites; if creating fails but the file exists by now, it appeared in
        // the meantime and opening goes on.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !QFileInfo::exists(m_path))
            return fail(error, file.errorString());
    }
    m_connection = nextConnectionName();
    // Gives an invalid handle when Qt cannot load the QSQLITE driver.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!m_db.isValid()) {
        disconnect();
        return fail(error, QStringLiteral("The SQLite driver of Qt (QSQLITE) is not installed."));
    }
    // QSQLITE_OPEN_URI is needed for the file: URI with mode=rw to be understood; the busy timeout
    // makes locked statements wait before failing.
    m_db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    m_db.setDatabaseName(fileUri(m_path));
    if (!m_db.open()) {
        // The reason is taken before disconnect, which drops the handle that holds the error.
        const QString reason = reasonOf(m_db.lastError());
        disconnect();
        return fail(error, reason);
    }
    return true;
}

void HistoryStore::disconnect() {
    // Returns at once when no connection is held, so close can run after a failed connect or twice
    // in a row.
    if (m_connection.isEmpty())
        return;
    // The handle is closed and released before removeDatabase, since Qt warns when a connection is
    // removed while a QSqlDatabase still refers to it.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

HistoryStore::Verdict HistoryStore::inspect(QString *detail) {
    QSqlQuery query(m_db);
    // SQLite reads the file at the first statement: a file that is no database fails here.
    const auto failed = [&query, detail] {
        const int code = primaryCode(query.lastError());
        *detail = reasonOf(query.lastError());
        // Only the corrupt and not-a-database codes mean the content is bad; any other failure,
        // busy included, is Unusable and the file is left alone.
        return code == kSqliteCorrupt || code == kSqliteNotADatabase ? Verdict::Damaged
                                                                     : Verdict::Unusable;
    };
    if (!query.exec(HistorySql::kReadFormat) || !query.next())
        return failed();
    const int format = query.value(0).toInt();
    // finish releases the statement before the same query object runs the next one.
    query.finish();
    // A format above kFormat came from a newer program whose tables this code may not understand,
    // so it is set aside instead of used.
    if (format > kFormat) {
        *detail = QStringLiteral("format %1").arg(format);
        return Verdict::Newer;
    }
    if (!query.exec(HistorySql::kQuickCheck))
        return failed();
    const QString check = query.next() ? query.value(0).toString() : QString();
    query.finish();
    // Anything but a single "ok" is damage; the first finding, or a fixed phrase when there is
    // none, becomes the detail.
    if (check != QStringLiteral("ok")) {
        *detail = check.isEmpty() ? QStringLiteral("its pages do not check") : check;
        return Verdict::Damaged;
    }
    if (!query.exec(HistorySql::kTables))
        return failed();
    QStringList tables;
    while (query.next())
        tables << query.value(0).toString();
    query.finish();
    // Format 0 marks a file never set up: with no tables it is a new empty file, with tables it
    // belongs to something else.
    if (format == 0) {
        if (tables.isEmpty())
            return Verdict::Empty;
        *detail = QStringLiteral("it is not a progress history");
        return Verdict::Damaged;
    }
    for (const Table &table : requiredTables()) {
        QString error;
        // Every nonzero format at or below kFormat is checked against the same tables and columns.
        if (!exec(query, HistorySql::kTableColumns, {table.name}, &error)) {
            *detail = error;
            return Verdict::Unusable;
        }
        QStringList columns;
        while (query.next())
            columns << query.value(0).toString();
        query.finish();
        if (columns.isEmpty()) {
            *detail = QStringLiteral("it has no table %1").arg(table.name);
            return Verdict::Damaged;
        }
        for (const QString &column : table.columns) {
            // Column names compare without case, as SQLite treats identifiers.
            if (!columns.contains(column, Qt::CaseInsensitive)) {
                *detail = QStringLiteral("its table %1 has no column %2").arg(table.name, column);
                return Verdict::Damaged;
            }
        }
    }
    return Verdict::Ready;
}

bool HistoryStore::createTables(QString *error) {
    // Tables, index and format number go in one transaction, so a failure leaves the file at
    // format 0 with no tables and the next open tries again.
    return runWrite(
        [this](QString *why) {
            QSqlQuery query(m_db);
            for (const QString &sql :
                 {HistorySql::kCreateAttempts, HistorySql::kCreateAttemptsIndex,
                  HistorySql::kCreateSubcategories, HistorySql::kCreateSessions,
                  HistorySql::kSetFormat.arg(kFormat)}) {
                if (!exec(query, sql, {}, why))
                    return false;
            }
            return true;
        },
        error);
}

// The file is closed first: SQLite then removes its journals itself (a stale one is never
// played into the new history that takes the old name).
bool HistoryStore::setAside(Verdict verdict, const QString &detail, QString *error) {
    // The verdict and a local-time stamp name the kept copy, as in
    // "history-damaged-<stamp>.sqlite"; when that name is taken, -2, -3 and so on are tried until
    // one is free.
    const QString stamp = platform::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString kind =
        verdict == Verdict::Newer ? QStringLiteral("newer") : QStringLiteral("damaged");
    const QString stem = QStringLiteral("history-%1-%2").arg(kind, stamp);
    QString target;
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? stem + QStringLiteral(".sqlite")
                                    : QStringLiteral("%1-%2.sqlite").arg(stem).arg(n);
        target = platform::joinPath(m_folder, name);
        if (!QFileInfo::exists(target))
            break;
    }
    // When the rename fails nothing has moved, and open returns this error with no connection
    // held.
    if (!QFile::rename(m_path, target))
        return fail(
            error,
            QStringLiteral("it could not be renamed to \"%1\"").arg(QFileInfo(target).fileName()));
    const QString name = QFileInfo(target).fileName();
    // The notice names the original file, the reason and the kept copy so the user can find the
    // old history.
    if (verdict == Verdict::Newer) {
        m_notice = QStringLiteral("The progress history \"%1\" was written by a newer version of "
                                  "the program (%2). It has been kept as \"%3\" and a new "
                                  "history has been started.")
                       .arg(fileName(), detail, name);
    } else {
        m_notice = QStringLiteral("The progress history \"%1\" could not be read (%2). It has "
                                  "been kept as \"%3\" and a new history has been started.")
                       .arg(fileName(), detail, name);
    }
    return true;
}

// The work writes its message into its own slot, so the caller sees that message and not anything
// from the rollback.
bool HistoryStore::runWrite(const std::function<bool(QString *)> &work, QString *error) {
    QSqlQuery query(m_db);
    // A failed BEGIN, such as a lock not released within the busy timeout, returns before any work
    // runs.
    if (!exec(query, HistorySql::kBeginWrite, {}, error))
        return false;
    query.finish();
    QString why;
    if (!work(&why)) {
        QSqlQuery rollback(m_db);
        // The rollback's own result is not checked; the caller is told the failure that caused it.
        rollback.exec(HistorySql::kRollback);
        return fail(error, why);
    }
    if (!exec(query, HistorySql::kCommit, {}, error)) {
        // A failed COMMIT leaves the transaction open, so it is rolled back here before reporting.
        QSqlQuery rollback(m_db);
        rollback.exec(HistorySql::kRollback);
        return false;
    }
    return true;
}

// attempt.id is written only after the commit succeeds, so a failed store leaves the caller's
// Attempt unchanged.
bool HistoryStore::addAttempt(Attempt &attempt, QString *error) {
    if (!m_open)
        return fail(error, QStringLiteral("The progress history is not open."));
    qint64 id = 0;
    const bool stored = runWrite(
        [this, &attempt, &id](QString *why) {
            // For unscored modes all five exam columns are stored as NULL.
            const bool scored = IsScoredMode(attempt.mode);
            QSqlQuery query(m_db);
            if (!exec(query, HistorySql::kInsertAttempt,
                      {utcText(attempt.when), attempt.examFile, attempt.examName,
                       AttemptModeCode(attempt.mode), attempt.asked, attempt.right,
                       scoredOnly(scored, attempt.score), scoredOnly(scored, attempt.passingScore),
                       scoredOnly(scored, attempt.passed ? 1 : 0),
                       scoredOnly(scored, attempt.secondsUsed),
                       scoredOnly(scored, attempt.secondsAllowed)},
                      why))
                return false;
            // The new attempts row id, which every subcategory row written next refers to.
            id = query.lastInsertId().toLongLong();
            for (const SubcategoryResult &sub : std::as_const(attempt.subcategories)) {
                if (!exec(query, HistorySql::kInsertSubcategory,
                          {id, sub.groupId, sub.name, sub.asked, sub.right}, why))
                    return false;
            }
            return true;
        },
        error);
    if (stored)
        attempt.id = id;
    return stored;
}

// The list is cleared before anything else, so it never keeps entries from before the call.
bool HistoryStore::readAttempts(const QString &examFile, QList<Attempt> *attempts, QString *error) {
    attempts->clear();
    if (!m_open)
        return fail(error, QStringLiteral("The progress history is not open."));
    QSqlQuery query(m_db);
    // Forward-only, since each row is read once in order.
    query.setForwardOnly(true);
    if (!exec(query, HistorySql::kSelectAttempts, {examFile}, error))
        return false;
    QHash<qint64, qsizetype> byId;
    while (query.next()) {
        const std::optional<AttemptMode> mode = AttemptModeFromCode(query.value(4).toString());
        const QDateTime when = utcFrom(query.value(1));
        // A row with a mode code this program does not know or an unreadable time is skipped, and
        // its subcategory rows then find no entry in byId.
        if (!mode || !when.isValid())
            continue;
        Attempt a;
        a.id = query.value(0).toLongLong();
        a.when = when;
        a.examFile = query.value(2).toString();
        a.examName = query.value(3).toString();
        a.mode = *mode;
        a.asked = query.value(5).toInt();
        a.right = query.value(6).toInt();
        // NULL exam columns of study and flash-card rows read back as 0 and false.
        a.score = query.value(7).toInt();
        a.passingScore = query.value(8).toInt();
        a.passed = query.value(9).toInt() != 0;
        a.secondsUsed = query.value(10).toInt();
        a.secondsAllowed = query.value(11).toInt();
        // Recorded before append, so the index is the position the attempt is about to take.
        byId.insert(a.id, attempts->size());
        attempts->append(a);
    }
    query.finish();
    if (!exec(query, HistorySql::kSelectSubcategories, {examFile}, error))
        return false;
    while (query.next()) {
        // Subcategories are matched to their attempt by id, whatever order the two selects return.
        const auto at = byId.constFind(query.value(0).toLongLong());
        if (at == byId.cend())
            continue;
        (*attempts)[*at].subcategories
            << SubcategoryResult{query.value(1).toInt(), query.value(2).toString(),
                                 query.value(3).toInt(), query.value(4).toInt()};
    }
    return true;
}

// Replaces any session already saved under the same exam file.
bool HistoryStore::putSession(const StoredSession &session, QString *error) {
    if (!m_open)
        return fail(error, QStringLiteral("The progress history is not open."));
    return runWrite(
        [this, &session](QString *why) {
            QSqlQuery query(m_db);
            // The state bytes are stored as text decoded from UTF-8 and turned back into bytes by
            // findSession, so they come back unchanged only when they are valid UTF-8.
            return exec(query, HistorySql::kPutSession,
                        {session.examFile, session.examName, utcText(session.savedAt), session.mode,
                         QString::fromUtf8(session.state)},
                        why);
        },
        error);
}

bool HistoryStore::findSession(const QString &examFile, std::optional<StoredSession> *session,
                               QString *error) {
    // Reset first, so the result is nullopt both on failure and when nothing is saved.
    session->reset();
    if (!m_open)
        return fail(error, QStringLiteral("The progress history is not open."));
    QSqlQuery query(m_db);
    if (!exec(query, HistorySql::kSelectSession, {examFile}, error))
        return false;
    // At most one row can match, since exam_file is the table's primary key.
    if (query.next()) {
        *session = StoredSession{query.value(0).toString(), query.value(1).toString(),
                                 utcFrom(query.value(2)), query.value(3).toString(),
                                 query.value(4).toString().toUtf8()};
    }
    return true;
}

// Deleting when nothing is saved still succeeds; only a failed statement or transaction returns
// false.
bool HistoryStore::discardSession(const QString &examFile, QString *error) {
    if (!m_open)
        return fail(error, QStringLiteral("The progress history is not open."));
    return runWrite(
        [this, &examFile](QString *why) {
            QSqlQuery query(m_db);
            return exec(query, HistorySql::kDeleteSession, {examFile}, why);
        },
        error);
}
