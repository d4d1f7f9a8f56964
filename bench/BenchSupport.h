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
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <map>

namespace bench {

// A synthetic exam (tools/rectool's generator) written once per program run and kept in a
// temporary folder; adjust changes the source before it is written. The same arguments give
// the same file.
inline QString syntheticExam(int questions, int groups,
                             const std::function<void(ExamSource &)> &adjust = {}) {
    static QTemporaryDir dir;
    static std::map<std::pair<int, int>, QString> written;
    const auto key = std::make_pair(questions, groups);
    const auto found = written.find(key);
    if (found != written.end() && !adjust)
        return found->second;
    ExamSource source = synthesizeExam({questions, groups, 1});
    if (adjust)
        adjust(source);
    static int serial = 0;
    const QString path =
        dir.filePath(QStringLiteral("synth-%1-%2-%3.rec").arg(questions).arg(groups).arg(++serial));
    QString error;
    if (!writeExamFile(source, path, &error))
        qFatal("cannot write the exam %s: %s", qPrintable(path), qPrintable(error));
    if (!adjust)
        written[key] = path;
    return path;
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
