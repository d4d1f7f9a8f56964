#pragma once

#include "storage/ExamDbError.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <memory>

class QSqlQuery;

// The one place that holds a connection of ExamDatabase; cursors and snapshots share it and
// see when it is closed. Internal to the exam database layer.
struct ExamConnection {
    QString name;
    QSqlDatabase db;
    bool open = false;

    // A statement the cursors run again and again (a seek per question), prepared once per
    // connection and kept, read forward only. The caller binds, runs and finishes it at once:
    // a finished statement holds no lock. Null when it does not prepare (*error says why).
    QSqlQuery *prepared(const QString &sql, QSqlError *error);
    // Lets the kept statements go; the driver is closed next.
    void releaseStatements();

private:
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
};

namespace examdb {

// A Qt SQL error as the layer reports it: busy/locked is Locked, cannot-open FileNotFound,
// anything else SQLite's own code with SQLite's text.
DbError fromSqlError(const QSqlError &sqlError);
void setError(DbError *error, int number, const QString &text);
void setError(DbError *error, const QSqlError &sqlError);
// A name in double quotes, as SQLite reads identifiers.
QString quoteName(const QString &name);

} // namespace examdb
