// The study list: the first 250 questions of the chosen subcategories, least often answered
// right first, from an exam of 50 000 questions in 50 subcategories. The program's
// BuildStudyList side by side with the same statement run through SQLite's own C API (the
// library Qt's SQLite driver uses), for 1, 5 and all 50 subcategories chosen.
#include "BenchSupport.h"

#include "sessions/StudySelection.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamSql.h"

#ifdef TESMORA_BENCH_SQLITE3
#include <sqlite3.h>
#endif

namespace {

constexpr int kQuestions = 50000;
constexpr int kGroups = 50;
constexpr int kCount = 250;

// "1,2,...,n"
QString groupIds(int n) {
    QStringList ids;
    for (int g = 1; g <= n; ++g)
        ids << QString::number(g);
    return ids.join(QLatin1Char(','));
}

void StudyList(benchmark::State &state) {
    ExamDatabase db;
    DbError error;
    if (!db.open(bench::syntheticExam(kQuestions, kGroups), ExamOpenMode::Shared, &error)) {
        state.SkipWithError(qPrintable(error.text));
        return;
    }
    const QString idList = QLatin1Char('(') + groupIds(int(state.range(0))) + QLatin1Char(')');
    for (auto _ : state) {
        QList<qint32> qArray;
        int number = 0;
        QString text;
        if (BuildStudyList(db, kCount, idList, &qArray, {}, &number, &text) != StudyBuild::Ok)
            state.SkipWithError(qPrintable(text));
        benchmark::DoNotOptimize(qArray);
    }
}
BENCHMARK(StudyList)->Arg(1)->Arg(5)->Arg(kGroups)->Unit(benchmark::kMillisecond);

#ifdef TESMORA_BENCH_SQLITE3
void StudyListSqliteC(benchmark::State &state) {
    sqlite3 *db = nullptr;
    const QByteArray path = bench::syntheticExam(kQuestions, kGroups).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    const QByteArray sql =
        ExamSql::ToSqliteDialect(ExamSql::StudyQuestions(groupIds(int(state.range(0))))).toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) !=
            SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        QList<qint32> qArray{0};
        while (qArray.size() <= kCount && sqlite3_step(statement) == SQLITE_ROW)
            qArray.append(sqlite3_column_int(statement, 0));
        qArray[0] = qint32(qArray.size() - 1);
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(qArray);
    }
    sqlite3_close(db);
}
BENCHMARK(StudyListSqliteC)->Arg(1)->Arg(5)->Arg(kGroups)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char **argv) {
    // The SQLite driver is a plugin, found through the application object.
    QCoreApplication app(argc, argv);
    return bench::runAll(argc, argv);
}
