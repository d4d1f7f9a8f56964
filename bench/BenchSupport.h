#pragma once

// What the benchmark programs share: the application object they run in, the exams they open
// and the copy of the program folder they run against. Header only: each bench_*.cpp is a
// program of its own.

#include "support/ExamFixture.h"
#include "support/TestHarness.h"

#include "ExamSynth.h"
#include "storage/ExamSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

// A synthetic exam (tools/rectool's generator) written once per program run under name and
// kept in a temporary folder; adjust changes the source before it is written.
inline QString syntheticExam(const QString &name, int questions, int groups,
                             const std::function<void(ExamSource &)> &adjust = {}) {
    static QTemporaryDir dir;
    static QMap<QString, QString> written;
    if (written.contains(name))
        return written.value(name);
    ExamSource source = synthesizeExam({questions, groups, 1});
    if (adjust)
        adjust(source);
    const QString path = dir.filePath(name + QStringLiteral(".rec"));
    QString error;
    if (!writeExamFile(source, path, &error))
        qFatal("cannot write the exam %s: %s", qPrintable(path), qPrintable(error));
    written.insert(name, path);
    return path;
}

// The synthetic exam of rectool's "synth" with these sizes.
inline QString syntheticExam(int questions, int groups) {
    return syntheticExam(QStringLiteral("synth-%1-%2").arg(questions).arg(groups), questions,
                         groups);
}

// Copies every staged file of the build's program folder (exams, pictures, pages) into the
// harness's program folder, except the programs and plugins themselves.
inline void copyStagedContent(const TestHarness &h) {
    const QDir stage(QStringLiteral(TESMORA_STAGE_DIR));
    QDirIterator it(stage.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (file.isExecutable() || file.suffix() == QLatin1String("so"))
            continue;
        h.copyStaged(stage.relativeFilePath(file.filePath()));
    }
}

// Runs the registered benchmarks in an application object made by the caller.
inline int runAll(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
