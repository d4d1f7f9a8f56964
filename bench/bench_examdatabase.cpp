// The exam database layer on an exam of 50 000 questions: primary-key seeks (question loading,
// counters, notes), the study selection read as a snapshot, random draws from a snapshot, and
// the notes-column step.
#include "storage/ExamDatabase.h"
#include "storage/ExamNotes.h"
#include "storage/ExamSql.h"
#include "storage/ExamValues.h"
#include "support/ExamFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The fixture's QIDs run from 1 to kQuestions, and the seeks draw from exactly that range.
constexpr int kQuestions = 50000;
constexpr int kGroups = 50;

// The fixture file is built once per program run, on the first call, by the static lambda; later
// calls return the same path. Each benchmark calls this before its timed loop, so building the
// fixture is never timed. The temporary folder lasts until the program exits.
QString examPath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("large.rec"));
        ExamFixture exam;
        for (int g = 1; g <= kGroups; ++g)
            exam.groups.append({g, QStringLiteral("C - Group %1").arg(g)});
        exam.questions.reserve(kQuestions);
        for (int q = 1; q <= kQuestions; ++q) {
            FixtureQuestion question;
            question.qid = q;
            // Question types cycle through 1 to 7.
            question.type = 1 + q % 7;
            // The two groups coincide when q is a multiple of 25. For example, q = 25 gives 26 and
            // 1 + 175 % 50 = 26, so that question keeps a single group.
            question.groups = {1 + q % kGroups, 1 + (q * 7) % kGroups};
            if (question.groups[0] == question.groups[1])
                question.groups.removeLast();
            // TimesRight is spread over 0 to 10, so the rows do not all share one counter value.
            question.timesRight = q % 11;
            // For q = 1 the text is the 16-character "Question text 1 " repeated 20 times, which
            // is 320 characters.
            question.question = QStringLiteral("Question text %1 ").arg(q).repeated(20);
            question.answers = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
            exam.questions.append(question);
        }
        QString error;
        // A failed build aborts the program, so no benchmark runs on a partial fixture.
        if (!makeExamDb(p, exam, &error))
            qFatal("fixture: %s", qPrintable(error));
        return p;
    }();
    return path;
}

void seekQuestion(benchmark::State &state) {
    ExamDatabase db;
    db.open(examPath(), ExamOpenMode::Shared);
    ExamTableCursor q = db.openTable(QStringLiteral("tblQuestions"));
    q.setIndex(QStringLiteral("PrimaryKey"));
    // A fixed seed makes every run seek the same sequence of QIDs.
    QRandomGenerator random(1);
    for (auto _ : state) {
        // bounded's upper bound is exclusive, so this draws 1 to 50 000, which is every existing
        // QID.
        q.seek(QStringLiteral("="), random.bounded(1, kQuestions + 1));
        benchmark::DoNotOptimize(DbScrambledText(q.value(QStringLiteral("Question"))));
    }
}
BENCHMARK(seekQuestion);

void seekAndRaiseCounter(benchmark::State &state) {
    ExamDatabase db;
    db.open(examPath(), ExamOpenMode::Shared);
    ExamTableCursor q = db.openTable(QStringLiteral("tblQuestions"));
    q.setIndex(QStringLiteral("PrimaryKey"));
    QRandomGenerator random(2);
    for (auto _ : state) {
        // The cursor returns to the first row before each seek, so that move is part of the timed
        // cost.
        q.moveFirst();
        q.seek(QStringLiteral("="), random.bounded(1, kQuestions + 1));
        q.edit();
        q.setValue(QStringLiteral("TimesAsked"), DbInt(q.value(QStringLiteral("TimesAsked"))) + 1);
        q.update();
    }
}
BENCHMARK(seekAndRaiseCounter);

void studySelection(benchmark::State &state) {
    ExamDatabase db;
    db.open(examPath(), ExamOpenMode::ReadOnly);
    // The statement is built once, for groups 1 to 5, so only opening the snapshot and reading it
    // are timed.
    const QString sql = ExamSql::StudyQuestions(QStringLiteral("1,2,3,4,5"));
    for (auto _ : state) {
        ExamSnapshot s = db.openSnapshot(sql);
        int n = 0;
        // The loop stops after 30 rows, or earlier if the snapshot has fewer.
        for (; !s.eof() && n < 30; s.moveNext(), ++n)
            benchmark::DoNotOptimize(DbLong(s.value(QStringLiteral("QID"))));
    }
}
BENCHMARK(studySelection)->Unit(benchmark::kMillisecond);

// A random exam: count the rows, then 60 draws of "first row, move forward n rows".
void randomDraws(benchmark::State &state) {
    // Arg 1 selects a scrollable snapshot and Arg 0 a forward-only one, so both kinds are
    // measured.
    const auto access = state.range(0) ? SnapshotAccess::Scrollable : SnapshotAccess::ForwardOnly;
    ExamDatabase db;
    db.open(examPath(), ExamOpenMode::ReadOnly);
    QRandomGenerator random(3);
    for (auto _ : state) {
        ExamSnapshot s = db.openSnapshot(ExamSql::ExamQuestionsAll(), nullptr, access);
        const int rows = s.rowCount();
        for (int draw = 0; draw < 60; ++draw) {
            s.moveFirst();
            // bounded(rows) gives 0 to rows - 1, so moving forward from the first row stays inside
            // the snapshot.
            s.move(random.bounded(rows));
            benchmark::DoNotOptimize(DbLong(s.value(QStringLiteral("QID"))));
        }
    }
}
BENCHMARK(randomDraws)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void notesColumn(benchmark::State &state) {
    const QString copy = examPath() + QStringLiteral(".copy");
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy does not overwrite an existing file, so the old copy is removed first. Each
        // timed call therefore sees a fresh copy of the fixture, and the copying itself is paused
        // out of the timing.
        QFile::remove(copy);
        QFile::copy(examPath(), copy);
        ExamDatabase db;
        db.open(copy, ExamOpenMode::Shared);
        state.ResumeTiming();
        EnsureNotesColumn(db);
    }
}
// Three iterations only, because each one copies the whole 50 000-question file.
BENCHMARK(notesColumn)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    // The application object exists before any benchmark runs and lasts until main returns.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
