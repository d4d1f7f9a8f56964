#pragma once

#include "progress/Attempt.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// A session left to be resumed later, as the history keeps it. The state is the text of a
// SavedSession; the other fields name the session without reading it.
struct StoredSession {
    QString examFile;
    QString examName;
    QDateTime savedAt; // UTC
    QString mode;      // an AttemptModeCode
    QByteArray state;
    bool operator==(const StoredSession &) const = default;
};

// The user's progress history: "history.sqlite" in the program folder, an SQLite database of
// its own (never an exam file). It holds every recorded attempt with its subcategories, and one
// saved session per exam.
//
//   HistoryStore store(platform::programFolder());
//   QString error;
//   if (!store.open(&error)) ...;              // tell error; nothing was changed
//   if (!store.setAsideNotice().isEmpty()) ... // tell it, once
//   store.addAttempt(attempt, &error);
//
// A store is opened for one piece of work and closed again, so two copies of the program can
// share the file; a lock held by the other one is waited for kBusyTimeoutMs. Every write is one
// transaction.
class HistoryStore {
public:
    static constexpr int kFormat = 1;
    static constexpr int kBusyTimeoutMs = 2000;
    static QString fileName() { return QStringLiteral("history.sqlite"); }

    explicit HistoryStore(QString folder);
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    // Opens the history, making it when missing. A file that cannot serve as the history (not
    // a database, damaged, another program's database, or written in a newer format) is renamed
    // out of the way, a new history is begun, and setAsideNotice()
    // says so. False with *error when the history cannot be used now (held by another program,
    // a folder that cannot be written, ...); then nothing has been changed.
    bool open(QString *error);
    void close();
    bool isOpen() const { return m_open; }
    QString path() const { return m_path; }
    // Empty unless open() has just set a file aside.
    const QString &setAsideNotice() const { return m_notice; }

    // Stores attempt and its subcategories in one transaction; attempt.id is set.
    bool addAttempt(Attempt &attempt, QString *error);
    // The attempts of an exam, oldest first, each with its subcategories. Rows the program
    // cannot read (a mode it does not know) are left out.
    bool readAttempts(const QString &examFile, QList<Attempt> *attempts, QString *error);

    // Keeps session as the exam's saved session, replacing any earlier one.
    bool putSession(const StoredSession &session, QString *error);
    // The exam's saved session, or nothing in *session when there is none.
    bool findSession(const QString &examFile, std::optional<StoredSession> *session,
                     QString *error);
    bool discardSession(const QString &examFile, QString *error);

private:
    enum class Verdict { Ready, Empty, Damaged, Newer, Unusable };
    bool connect(QString *error);
    void disconnect();
    Verdict inspect(QString *detail);
    bool createTables(QString *error);
    bool setAside(Verdict verdict, const QString &detail, QString *error);
    bool runWrite(const std::function<bool(QString *)> &work, QString *error);

    QString m_folder;
    QString m_path;
    QString m_connection;
    QSqlDatabase m_db;
    bool m_open = false;
    QString m_notice;
};
