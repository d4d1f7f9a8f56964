#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Zip archives made while a test runs, from files it names or from a fixture folder, so that
// packages stay readable text in the repository.
using ZipEntries = QList<QPair<QString, QByteArray>>;

// An archive of the entries, in order, under exactly the names given.
QByteArray zipEntries(const ZipEntries &entries);

// The files below a folder, by their paths relative to it, in name order.
ZipEntries packageEntries(const QString &folder);
