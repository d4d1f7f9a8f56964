// What a user waits for around the main window, offscreen, on synthetic exams:
// - OpenExam: opening an exam of 50 000 questions in 50 subcategories (its Info row, the
//   connection, the columns, the cursors) and filling the subcategory list;
// - SimulatedExam: a simulated exam of 500 questions drawn at random from 5 000, from Start to
//   the first question drawn in the question window (the window's 50 ms load timer is not
//   waited for: its action runs at once), side by side with its database reads alone (the
//   draws and the 500 primary-key reads);
// - HistoricalAnalysis: the history window over 50 subcategories, from opening to the last bar
//   drawn (the 30 ms pauses between the bars' steps are the clock double's and cost nothing
//   here), for exams of 2 000 and 50 000 questions.
#include "BenchSupport.h"

#include "mainwindow/ExamOpening.h"
#include "mainwindow/windows/fMain.h"
#include "results/windows/FrmScore.h"
#include "runner/ExamQuestionSource.h"
#include "runner/windows/FrmQMultSim.h"
#include "sessions/ExamAssembly.h"
#include "startup/basGlobals.h"
#include "support/windows/MainWindowFixture.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace {

// Plain subcategory names, so that the main window lists all of them.
void plainNames(ExamSource &exam) {
    for (ExamSourceGroup &group : exam.groups)
        group.Name = QStringLiteral("Subcategory %1").arg(group.GroupID);
}

QString examOf(int questions) {
    return bench::syntheticExam(QStringLiteral("plain-%1").arg(questions), questions, 50,
                                plainNames);
}

// A simulated exam of 500 questions drawn at random from the whole exam.
QString simulatedExam() {
    return bench::syntheticExam(QStringLiteral("simulated-500"), 5000, 50, [](ExamSource &exam) {
        plainNames(exam);
        exam.info.HEIOU = 500;
        exam.info.ExamDef.reset();
    });
}

// The main window on the exam at path, shown, as after choosing it.
fMain *openMainWindow(TestHarness &h, const QString &path) {
    h.copyStaged(QStringLiteral("error.png"));
    basGlobals::AppTitle = QStringLiteral("Tesmora Bench");
    basGlobals::BlankLine = QStringLiteral("\r\n\r\n");
    basGlobals::ExamInfo.ExamInfoDbPath = path;
    fMain::ReadExamInfo();
    auto *main = new fMain;
    main->DisableLoadTimer();
    if (!main->OpenDB(QStringLiteral("SINGLE"))) {
        delete main;
        return nullptr;
    }
    main->show();
    if (!QTest::qWaitForWindowExposed(main)) {
        delete main;
        return nullptr;
    }
    return main;
}

void OpenExam50k(benchmark::State &state) {
    TestHarness h;
    const QString path = examOf(50000);
    fMain *main = openMainWindow(h, path);
    if (!main) {
        state.SkipWithError("the exam did not open");
        return;
    }
    for (auto _ : state) {
        basGlobals::ExamInfo.ExamInfoDbPath = path;
        fMain::ReadExamInfo();
        if (!main->OpenDB(QStringLiteral("SINGLE")))
            state.SkipWithError("the exam did not open");
        QCoreApplication::sendPostedEvents();
        main->repaint();
    }
    state.counters["subcategories"] = double(main->LBGroups->count());
    DeleteSessionWindows();
}
BENCHMARK(OpenExam50k)->Unit(benchmark::kMillisecond);

void SimulatedExam500(benchmark::State &state) {
    TestHarness h;
    fMain *main = openMainWindow(h, simulatedExam());
    if (!main) {
        state.SkipWithError("the exam did not open");
        return;
    }
    for (auto _ : state) {
        // What Start does with Simulated Exam chosen.
        main->StartSimulatedExam();
        FrmQMultSim *window = VisibleQuestionWindow();
        if (!window) {
            state.SkipWithError(qPrintable(QStringLiteral("no question window: ") +
                                           h.messages->texts().join(QLatin1Char('|'))));
            break;
        }
        window->LoadTimerAction();
        QCoreApplication::sendPostedEvents();
        window->repaint();

        state.PauseTiming();
        if (window->questionCount() != 500)
            state.SkipWithError("not 500 questions");
        delete window;
        main->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    DeleteSessionWindows();
}
BENCHMARK(SimulatedExam500)->Unit(benchmark::kMillisecond);

class NoView final : public ExamAssemblyView {
public:
    void beginSearch() override {}
    void endSearch() override {}
    void setProgress(int) override {}
    void processEvents() override {}
    void pickTestSettings(int *, int *) override {}
};

void SimulatedExam500DatabaseReads(benchmark::State &state) {
    TestHarness h;
    const QString path = simulatedExam();
    ExamInfoRecord info;
    OpenExam exam;
    DbError error;
    if (!ReadExamInfoFile(path, &info, &error) || !exam.open(path, &error)) {
        state.SkipWithError(qPrintable(error.text));
        return;
    }
    basGlobals::ExamInfo = info;
    NoView view;
    for (auto _ : state) {
        if (!AssembleExam(exam.database(), view, kSimulatedExam) ||
            basGlobals::QArray.value(0) != 500) {
            state.SkipWithError("no exam assembled");
            break;
        }
        ExamQuestionSource source(exam.questions());
        for (int i = 1; i <= 500; ++i)
            benchmark::DoNotOptimize(source.seek(basGlobals::QArray.at(i)));
    }
}
BENCHMARK(SimulatedExam500DatabaseReads)->Unit(benchmark::kMillisecond);

void HistoricalAnalysis(benchmark::State &state) {
    TestHarness h;
    fMain *main = openMainWindow(h, examOf(int(state.range(0))));
    if (!main) {
        state.SkipWithError("the exam did not open");
        return;
    }
    for (auto _ : state) {
        FrmScore *window = ShowHistoricalAnalysis(main, main->LBGroups);
        window->tmrLoad->stop();
        window->LoadTimerAction();
        QCoreApplication::sendPostedEvents();
        window->repaint();

        state.PauseTiming();
        if (window->highestRow() != 49)
            state.SkipWithError("not 50 rows");
        delete window;
        state.ResumeTiming();
    }
    DeleteSessionWindows();
}
BENCHMARK(HistoricalAnalysis)->Arg(2000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runAll(argc, argv);
}
