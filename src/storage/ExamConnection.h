#pragma once

#include "storage/ExamDbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// The one place that holds a connection of ExamDatabase; cursors and snapshots share it and
// see when it is closed. Internal to the exam database layer.
struct ExamConnection {
    QString name;
    QSqlDatabase db;
    bool open = false;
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
