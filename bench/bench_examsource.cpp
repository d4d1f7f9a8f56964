// Speed of the exam-file conversions that rectool runs: synthesizing, validating, writing,
// reading and the JSON round trip, for exams of 1 000 to 50 000 questions.

#include "ExamSynth.h"
#include "storage/ExamSource.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Each call synthesizes a fresh exam with range(0) questions in 40 groups.
ExamSource exam(benchmark::State &state) {
    return synthesizeExam({int(state.range(0)), 40, 1});
}

// Every iteration builds a whole exam. Setting items to questions per iteration makes the reported
// rate questions per second.
void Synthesize(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(exam(state));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Validate(benchmark::State &state) {
    // The source is built once, outside the timed loop, so only validation is measured.
    const ExamSource source = exam(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(validateExamSource(source));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void WriteFile(benchmark::State &state) {
    const ExamSource source = exam(state);
    // Every iteration overwrites the same file, and the folder is removed when the function
    // returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.rec"));
    for (auto _ : state) {
        if (!writeExamFile(source, path))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReadFile(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.rec"));
    // The file is written once, untimed, and its result is not checked; a write failure shows up
    // later as "read failed".
    writeExamFile(exam(state), path);
    for (auto _ : state) {
        // A fresh ExamSource each iteration keeps one read from adding to the previous one.
        ExamSource read;
        if (!readExamFile(path, &read))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void JsonRoundTrip(benchmark::State &state) {
    // The JSON is produced once; each iteration parses it and serializes the result again.
    const QByteArray json = examSourceToJson(exam(state));
    for (auto _ : state) {
        ExamSource parsed;
        if (!parseExamSource(json, &parsed))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(examSourceToJson(parsed));
    }
    // Throughput is counted in bytes of the original JSON, not in questions.
    state.SetBytesProcessed(state.iterations() * json.size());
}

} // namespace

// Each Arg is the question count read back through state.range(0).
BENCHMARK(Synthesize)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(Validate)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteFile)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFile)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(JsonRoundTrip)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // The SQLite driver is a plugin, found through the application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
