// Importing a GIFT file of 10 000 questions of every kind (one in seven a matching question with
// four pairs, so 8 000 drawn tiles): reading, mapping onto the exam's question types, and the
// whole import with the exam file and its content folder written. The progress counter shows
// how often a progress bar would be moved.
//
// Google Benchmark comes from Debian's libbenchmark-dev:
//     apt-get install libbenchmark-dev
//     cmake -S . -B build && cmake --build build -j2 --target bench_giftimport
//     build/bench/bench_giftimport

#include "exchange/GiftFormat.h"
#include "exchange/ImportPlan.h"
#include "exchange/ImportWriter.h"
#include "exchange/pictures/TilePainter.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kQuestions = 10000;

QByteArray giftFile() {
    static const QByteArray file = [] {
        QString text;
        for (int i = 1; i <= kQuestions; ++i) {
            if (i % 100 == 1)
                text += QStringLiteral("$CATEGORY: $course$/top/Unit %1/Part %2\n\n")
                            .arg(i / 1000 + 1)
                            .arg(i / 100 % 10 + 1);
            text += QStringLiteral("::Question %1::").arg(i);
            switch (i % 7) {
            case 0:
                text += QStringLiteral("Which is right for case %1?{\n\t=Right answer #Yes\n"
                                       "\t~Wrong one #No\n\t~Another wrong one\n\t~A fourth\n"
                                       "\t####Because it is.\n}")
                            .arg(i);
                break;
            case 1:
                text += QStringLiteral("Pick the two right ones for %1.{~%50%First ~%50%Second "
                                       "~%-100%Third #Not this}")
                            .arg(i);
                break;
            case 2:
                text += QStringLiteral("Statement %1 is true.{T#Look again.#Right.}").arg(i);
                break;
            case 3:
                text +=
                    QStringLiteral("Name the thing of %1.{=thing =the thing#Also =*thingy}").arg(i);
                break;
            case 4:
                text += QStringLiteral("How much is %1 plus one?{#%2:0.5}").arg(i).arg(i + 1);
                break;
            case 5:
                text += QStringLiteral("[html]Explain <b>topic %1</b> in a few words.{####A model "
                                       "answer.}")
                            .arg(i);
                break;
            case 6:
                text += QStringLiteral("Match the pairs of set %1.{\n\t=Country %1 -> Capital "
                                       "%1\n\t=Port %1 -> Service %1\n\t=Term %1 -> Meaning "
                                       "of the term %1\n\t=Left %1 -> Right %1\n}")
                            .arg(i);
                break;
            }
            text += QStringLiteral("\n\n");
        }
        return text.toUtf8();
    }();
    return file;
}

exchange::Document read(qint64 *progressCalls) {
    exchange::Document document;
    exchange::ReadError error;
    exchange::readGift(giftFile(), &document, &error, [progressCalls](qint64, qint64) {
        ++*progressCalls;
        return true;
    });
    return document;
}

void ReadGift(benchmark::State &state) {
    qint64 calls = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(read(&calls));
    state.SetItemsProcessed(state.iterations() * kQuestions);
    state.counters["progress"] = double(calls) / double(state.iterations());
}
BENCHMARK(ReadGift)->Unit(benchmark::kMillisecond);

void PlanImport(benchmark::State &state) {
    qint64 calls = 0;
    const exchange::Document document = read(&calls);
    const exchange::TilePainter painter;
    for (auto _ : state)
        benchmark::DoNotOptimize(exchange::planImport(document, QStringLiteral("bench"), painter));
    state.SetItemsProcessed(state.iterations() * kQuestions);
}
BENCHMARK(PlanImport)->Unit(benchmark::kMillisecond);

// One item and one target tile, the words differing each time as they do in a file.
void DrawTiles(benchmark::State &state) {
    const exchange::TilePainter painter;
    int i = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(
            painter.drawTile(exchange::TileKind::Item, QStringLiteral("Capital %1").arg(i)));
        benchmark::DoNotOptimize(painter.drawTile(exchange::TileKind::Target,
                                                  QStringLiteral("Meaning of the term %1").arg(i)));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(DrawTiles)->Unit(benchmark::kMicrosecond);

// What the import command does after the file is chosen: read, map, write the exam and draw
// its tiles.
void WholeImport(benchmark::State &state) {
    const exchange::TilePainter painter;
    QTemporaryDir dir;
    qint64 calls = 0;
    for (auto _ : state) {
        const exchange::ImportPlan plan =
            exchange::planImport(read(&calls), QStringLiteral("bench"), painter);
        QString error;
        if (!exchange::writeImportedExam(
                plan, QStringLiteral("Benchmark"), dir.filePath(QStringLiteral("bench.rec")),
                painter,
                [&calls](qint64, qint64) {
                    ++calls;
                    return true;
                },
                &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.SetItemsProcessed(state.iterations() * kQuestions);
    state.counters["progress"] = double(calls) / double(state.iterations());
}
BENCHMARK(WholeImport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    // The tiles need fonts, which need the screen libraries' application object; no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
