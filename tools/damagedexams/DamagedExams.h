#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Damaged copies of good exam files, for testing that the program stands up to them: files cut
// short or with bytes and pages overwritten, missing tables and columns, values of the wrong
// type, NULLs everywhere, absurd numbers, huge texts, exam definitions, difficulty levels and
// adaptive settings that name groups the exam lacks, malformed question rows. The same seed
// gives the same files.

struct DamagedExam {
    QString path;   // the damaged copy
    QString damage; // what was done to it, in a few words
};

struct DamageOptions {
    quint64 seed = 1;
    // Texts of 10 MB go into the copies of the first sample only: they take room and time.
    bool hugeTexts = true;
};

// Writes damaged copies of every sample into folder (which must exist), named
// "<sample>-<number>-<damage>.rec". False with *error when a sample cannot be read or a copy
// cannot be written; what was written so far is in *written.
bool WriteDamagedExams(const QStringList &samples, const QString &folder,
                       const DamageOptions &options, QList<DamagedExam> *written,
                       QString *error = nullptr);
