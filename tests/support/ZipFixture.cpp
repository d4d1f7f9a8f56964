/*
 * Builds zip archives in memory with QuaZip, either from named entries or from every file under a
 * folder. Any failure ends the test run.
 */
#include "support/ZipFixture.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <algorithm>

QByteArray zipEntries(const ZipEntries &entries) {
    QByteArray out;
    QBuffer buffer(&out);
    QuaZip archive(&buffer);
    // Entry names are stored as UTF-8, so non-ASCII names are written as given.
    archive.setUtf8Enabled(true);
    if (!archive.open(QuaZip::mdCreate))
        qFatal("cannot create a zip archive");
    for (const auto &[name, data] : entries) {
        QuaZipFile file(&archive);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) ||
            file.write(data) != data.size())
            qFatal("cannot add %s to a zip archive", qPrintable(name));
        file.close();
    }
    archive.close();
    return out;
}

ZipEntries packageEntries(const QString &folder) {
    QStringList paths;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    // Sorting makes the entry order independent of the order in which the directory is walked.
    std::sort(paths.begin(), paths.end());
    ZipEntries entries;
    for (const QString &path : std::as_const(paths)) {
        QFile file(QDir(folder).filePath(path));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        // Entry names are relative paths, e.g. "sub/a.txt" for a file in a subfolder of the given
        // folder.
        entries << qMakePair(path, file.readAll());
    }
    return entries;
}
