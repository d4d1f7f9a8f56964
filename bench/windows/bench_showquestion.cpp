// Drawing a question: ShowQuestion and the paint of the question window that follows, for every
// question type of every sample exam, offscreen. One benchmark per exam and type; each
// iteration shows the next question of that type in a study session of all of them. A web
// simulation question loads its page and waits for the page's cookie as the window does.
#include "BenchSupport.h"

#include "mainwindow/windows/fMain.h"
#include "platform/Services.h"
#include "platform/windows/EmbeddedBrowserPlugin.h"
#include "runner/windows/FrmQMultSim.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamValues.h"
#include "storage/SettingsStore.h"
#include "support/windows/MainWindowFixture.h"

#include <QApplication>
#include <QTest>

namespace {

const char *const kTypeNames[] = {"",          "multiple", "single",   "websim",
                                  "fillblank", "essay",    "dragdrop", "hotspot"};

// The QIDs of each question type of a staged sample exam.
QMap<int, QList<qint32>> questionsByType(const QString &exam) {
    QMap<int, QList<qint32>> byType;
    ExamDatabase db;
    DbError error;
    if (!db.open(QStringLiteral(TESMORA_STAGE_DIR "/") + exam, ExamOpenMode::ReadOnly, &error))
        qFatal("cannot open %s: %s", qPrintable(exam), qPrintable(error.text));
    ExamSnapshot rows = db.openSnapshot(
        QStringLiteral("SELECT QID, QTypeID FROM tblQuestions ORDER BY QID"), &error);
    for (; !rows.eof(); rows.moveNext())
        byType[DbInt(rows.value(QStringLiteral("QTypeID")))].append(
            DbLong(rows.value(QStringLiteral("QID"))));
    return byType;
}

void showQuestion(benchmark::State &state, const QString &exam, const QList<qint32> &qids,
                  bool web) {
    TestHarness h;
    bench::copyStagedContent(h);
    if (web) {
        // The page loads in real time.
        platform::installClock(std::make_unique<platform::SystemClock>());
        platform::setEmbeddedBrowserPluginFolder(QStringLiteral(TESMORA_STAGE_DIR));
    }
    fMain *main = OpenStagedExam(h, exam);
    if (!main) {
        state.SkipWithError("the exam did not open");
        return;
    }
    PutSetting(QStringLiteral("Prompt"), QStringLiteral("FALSE"));
    FrmQMultSim *window = StartQuestionWindow(main, QStringLiteral("FALSE"), qids);
    if (!window) {
        state.SkipWithError("the question window did not open");
        DeleteSessionWindows();
        return;
    }
    // The first question is on screen and painted: what follows is what every later one costs.
    if (!QTest::qWaitForWindowExposed(window)) {
        state.SkipWithError("the question window was not shown");
        DeleteSessionWindows();
        return;
    }
    window->repaint();
    int shown = 0;
    for (auto _ : state) {
        window->ShowQuestion(1 + (++shown % int(qids.size())));
        QCoreApplication::sendPostedEvents();
        window->repaint();
    }
    DeleteSessionWindows();
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList exams = {QStringLiteral("networking.rec"), QStringLiteral("linux.rec"),
                               QStringLiteral("security.rec"), QStringLiteral("databases.rec"),
                               QStringLiteral("cloud.rec")};
    for (int type = 1; type <= 7; ++type) {
        for (const QString &exam : exams) {
            const QList<qint32> qids = questionsByType(exam).value(type);
            if (qids.isEmpty())
                continue;
            const std::string name = std::string("ShowQuestion/") + kTypeNames[type] + "/" +
                                     exam.chopped(4).toStdString();
            benchmark::RegisterBenchmark(name.c_str(), showQuestion, exam, qids, type == 3)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    return bench::runAll(argc, argv);
}
