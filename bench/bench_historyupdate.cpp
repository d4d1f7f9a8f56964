// Writing the history counters at the end of a session: UpdateTimes for a session of 250
// questions (250 asked, 150 right) on an exam of 5 000, against storing the same rows one
// autocommit at a time.
#include "runner/HistoryUpdate.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamValues.h"
#include "support/ExamFixture.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The fixture holds QIDs 1 to 5 000, each in group 1 with every other field left at its default.
constexpr int kQuestions = 5000;
constexpr int kSession = 250;
constexpr int kRight = 150;

QString examPath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("history.rec"));
        ExamFixture exam;
        exam.groups = {{1, QStringLiteral("Group")}};
        for (int q = 1; q <= kQuestions; ++q)
            exam.questions.append(FixtureQuestion{.qid = q, .groups = {1}});
        QString error;
        if (!makeExamDb(p, exam, &error))
            qFatal("fixture: %s", qPrintable(error));
        return p;
    }();
    return path;
}

// The lists are built once, so each timed call applies the same 250 and 150 increments, and the
// counters keep rising across iterations.
void updateTimesOneTransaction(benchmark::State &state) {
    ExamDatabase db;
    db.open(examPath(), ExamOpenMode::Shared);
    ExamTableCursor questions = db.openTable(QStringLiteral("tblQuestions"));
    HistoryList asked;
    HistoryList right;
    for (int i = 0; i < kSession; ++i) {
        // Precedence makes this 1 + ((i * 17) % 5000). For i up to 249, i * 17 is at most 4 233,
        // so the QIDs are 1, 18, 35 … 4 234, all distinct. The right list holds the first 150 of
        // them.
        asked.add(1 + i * 17 % kQuestions);
        if (i < kRight)
            right.add(1 + i * 17 % kQuestions);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(UpdateTimes(db, questions, asked, right));
}
BENCHMARK(updateTimesOneTransaction)->Unit(benchmark::kMillisecond);

void rowByRowAutocommit(benchmark::State &state) {
    ExamDatabase db;
    db.open(examPath(), ExamOpenMode::Shared);
    ExamTableCursor questions = db.openTable(QStringLiteral("tblQuestions"));
    questions.setIndex(QStringLiteral("PrimaryKey"));
    for (auto _ : state) {
        // 400 row writes per iteration. Indexes 0 to 249 raise TimesAsked, and 250 to 399 raise
        // TimesRight on the same QIDs as the first 150; for example, i = 250 maps to 0 and so to
        // QID 1.
        for (int i = 0; i < kSession + kRight; ++i) {
            const QString column =
                i < kSession ? QStringLiteral("TimesAsked") : QStringLiteral("TimesRight");
            questions.seek(QStringLiteral("="), 1 + (i % kSession) * 17 % kQuestions);
            questions.edit();
            questions.setValue(column, DbLong(questions.value(column)) + 1);
            questions.update();
        }
    }
}
BENCHMARK(rowByRowAutocommit)->Unit(benchmark::kMillisecond);

} // namespace

// The macro supplies main, which creates no Qt application object.
BENCHMARK_MAIN();
