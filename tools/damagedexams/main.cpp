// damagedexams: writes damaged copies of exam files, for testing the program against them.

#include "DamagedExams.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// Parses an optional leading --seed S, takes the next word as the output folder and the rest as
// sample exams, creates the folder with any missing parents, and hands everything to
// WriteDamagedExams. Exit codes are 2 for bad usage, 1 when the folder cannot be made or writing
// fails, and 0 otherwise.
int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    DamageOptions options;
    // --seed is recognised only as the first word; anywhere else it counts as a folder or sample
    // name.
    if (args.size() >= 2 && args.first() == QStringLiteral("--seed")) {
        bool ok = false;
        options.seed = args.at(1).toULongLong(&ok);
        if (!ok) {
            std::fputs("damagedexams: --seed needs a whole number\n", stderr);
            return 2;
        }
        args = args.mid(2);
    }
    if (args.size() < 2) {
        std::fputs("usage: damagedexams [--seed S] OUT_FOLDER EXAM.rec...\n"
                   "  writes some hundred damaged copies of the exams into OUT_FOLDER and lists\n"
                   "  them, one per line: the file, a tab, what was done to it\n",
                   stderr);
        return 2;
    }
    const QString folder = args.takeFirst();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "damagedexams: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    QList<DamagedExam> written;
    QString error;
    const bool ok = WriteDamagedExams(args, folder, options, &written, &error);
    // This runs even after a failure, so the copies written before the error are still listed on
    // stdout.
    for (const DamagedExam &exam : written)
        std::printf("%s\t%s\n", qPrintable(exam.path), qPrintable(exam.damage));
    if (!ok) {
        std::fprintf(stderr, "damagedexams: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
