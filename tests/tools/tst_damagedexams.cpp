// Damaged copies of the sample exams, opened the way the program opens an exam: each one either
// opens and works (every kind of session builds and loads, every question record loads) or is
// refused with the open-error message; nothing crashes, hangs or ends the program. rectool dump
// says in one line what is wrong with each file it cannot use.

#include "DamagedExams.h"
#include "mainwindow/ExamOpening.h"
#include "runner/ExamQuestionSource.h"
#include "runner/QuestionLoader.h"
#include "sessions/AdaptiveExam.h"
#include "sessions/ExamAssembly.h"
#include "sessions/StudySelection.h"
#include "sessions/TestSettings.h"
#include "startup/basGlobals.h"
#include "storage/ExamValues.h"
#include "storage/ParameterString.h"
#include "support/TestHarness.h"

#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The sample exams each damaged copy is derived from.
const QStringList kSamples = {QStringLiteral("cloud.rec"), QStringLiteral("databases.rec"),
                              QStringLiteral("linux.rec"), QStringLiteral("networking.rec"),
                              QStringLiteral("security.rec")};

// The window side of exam assembly: no screen; the test settings dialog takes every level.
class QuietView final : public ExamAssemblyView {
public:
    void beginSearch() override {}
    void endSearch() override {}
    void setProgress(int) override {}
    void processEvents() override {}
    // Answers the settings dialog through DialogMessage: a quantity-only request gets "OK", and
    // any other request gets every level it lists. The default question count and time follow.
    void pickTestSettings(int *questions, int *minutes) override {
        basGlobals::DialogMessage = basGlobals::DialogMessage == kQuantityOnly
                                        ? QStringLiteral("OK")
                                        : PriorityList(DifficultyLevels(basGlobals::DialogMessage));
        *questions = kDefaultQuestions;
        *minutes = kDefaultMinutes;
    }
};

// Accepts either of the two fixed messages, or the general form: "Error opening database ->", the
// exact path, a signed code in parentheses, a blank line, then text starting with a non-space
// character.
bool isOpenErrorMessage(const QString &message, const QString &path) {
    if (message == QStringLiteral("ERROR 32: Database locked") ||
        message == QStringLiteral("ERROR 43: Database file missing"))
        return true;
    // The path is escaped so that dots or brackets in it match literally, and DotMatchesEverything
    // lets the trailing text run over several lines.
    static const QString pattern = QStringLiteral("^Error opening database ->%1 \\(-?[0-9]+\\)"
                                                  "\r\n\r\n\\S.*$");
    return QRegularExpression(pattern.arg(QRegularExpression::escape(path)),
                              QRegularExpression::DotMatchesEverythingOption)
        .match(message)
        .hasMatch();
}

} // namespace

class TstDamagedExams : public QObject {
    Q_OBJECT
    QTemporaryDir m_corpus;
    // Filled once in initTestCase and shared by every data row.
    QList<DamagedExam> m_exams;
    std::unique_ptr<TestHarness> h;

    // Loads a session's list as the question window does.
    void load(OpenExam &exam, QList<qint32> qArray) {
        SessionQuestions questions;
        ExamQuestionSource source(exam.questions());
        bool nothingToAsk = false;
        // If loading fails only because nothing is left to ask, the comparison still runs. Any
        // other failure returns here, and openAndRun's scan of shown messages catches it.
        if (!LoadSessionQuestions(qArray, questions, source, nullptr, &nothingToAsk) &&
            !nothingToAsk)
            return; // the unrecoverable message, which run() looks for
        // Slot 0 of qArray is the count, and each loaded position must hold the QID at the same
        // position.
        for (int p = 1; p <= qArray.value(0); ++p)
            QCOMPARE(questions[p].QID, qArray.value(p));
    }

    void studyAndFlashCards(OpenExam &exam) {
        QList<int> groups;
        ExamTableCursor &cursor = exam.groups();
        for (cursor.moveFirst(); !cursor.eof(); cursor.moveNext())
            groups << DbInt(cursor.value(QStringLiteral("GroupID")));
        QList<qint32> qArray;
        int number = 0;
        QString text;
        // Only a successful build is loaded; any other outcome is an acceptable answer for a
        // damaged file.
        if (BuildStudyList(exam.database(), 250, StudyIdList(groups, QString()), &qArray, {},
                           &number, &text) == StudyBuild::Ok)
            load(exam, qArray);
    }

    void assembledExam(OpenExam &exam, int kind) {
        QuietView view;
        // Cleared first so that no list from an earlier session remains in it.
        basGlobals::QArray.clear();
        if (AssembleExam(exam.database(), view, kind))
            load(exam, basGlobals::QArray);
    }

    void adaptiveExam(OpenExam &exam) {
        const QString extended = basGlobals::ExamInfo.ExamInfoExtended;
        // Skipped unless the extended info gives a positive ADPTPDCNT.
        if (GetParamInt(extended, QStringLiteral("ADPTPDCNT")) <= 0)
            return;
        AdaptiveExam adaptive([](const QString &) {});
        QString reason;
        if (adaptive.Start(extended, exam.database(), {}, &reason) != AdaptiveStart::Ok)
            return;
        SessionQuestions questions;
        SessionTally tally;
        ExamQuestionSource source(exam.questions());
        int ordinal = 1;
        // Walks the adaptive session one question at a time. It stops at the first question it
        // cannot choose, or at any step other than a next question; the loop has no other exit.
        for (int q = 1;; q = adaptive.AdvanceQuestion()) {
            if (!adaptive.ChooseAdaptiveQuestion(q, ordinal, questions, source, exam.database(),
                                                 &reason))
                return;
            adaptive.ScoreAnswer(ordinal, questions[q], tally);
            if (adaptive.NextStep() != AdaptiveNext::NextQuestion)
                return;
            ordinal = adaptive.NextSubcategory(ordinal);
        }
    }

    void everyQuestionRecord(OpenExam &exam) {
        ExamSnapshot rows =
            exam.database().openSnapshot(QStringLiteral("SELECT QID FROM tblQuestions"));
        SessionQuestions questions;
        ExamQuestionSource source(exam.questions());
        // Reads at most 1000 records, so a table claiming a huge row count cannot stall the test.
        // Nothing is read when the snapshot did not open.
        for (int n = 0; rows.isOpen() && !rows.eof() && n < 1000; rows.moveNext(), ++n)
            LoadOneQuestion(DbLong(rows.value(QStringLiteral("QID"))), 1, questions, source);
    }

private slots:
    void initTestCase() {
        // The copied samples live only as long as this harness's temporary folder, so the damaged
        // copies must be written to m_corpus before it ends.
        TestHarness staging;
        QStringList samples;
        for (const QString &sample : kSamples)
            samples << staging.copyStaged(sample);
        QString error;
        QVERIFY2(WriteDamagedExams(samples, m_corpus.path(), DamageOptions(), &m_exams, &error),
                 qPrintable(error));
        // A lower bound on the corpus size, so a generator that writes too few files fails here.
        QVERIFY(m_exams.size() >= 300);
    }
    void init() {
        h = std::make_unique<TestHarness>();
        basGlobals::AppTitle = QStringLiteral("Tesmora Test");
        basGlobals::BlankLine = QStringLiteral("\r\n\r\n");
    }
    void cleanup() { h.reset(); }

    void openAndRun_data() {
        QTest::addColumn<QString>("path");
        for (const DamagedExam &exam : std::as_const(m_exams))
            QTest::newRow(qPrintable(QFileInfo(exam.path).fileName())) << exam.path;
    }
    void openAndRun() {
        QFETCH(QString, path);
        ExamInfoRecord info;
        basGlobals::ExamInfo.ExamInfoDbPath = path;
        // The info is taken over only when the file can be read; otherwise the values reset by the
        // harness stay.
        if (ReadExamInfoFile(path, &info))
            basGlobals::ExamInfo = info;
        OpenExam exam;
        DbError error;
        // A refused file passes only if it is refused with a recognised open-error message.
        if (!exam.open(path, &error)) {
            const QString message = OpenErrorMessage(error, path);
            QVERIFY2(isOpenErrorMessage(message, path), qPrintable(message));
            return;
        }
        studyAndFlashCards(exam);
        assembledExam(exam, kSimulatedExam);
        assembledExam(exam, kSkillsAssessment);
        adaptiveExam(exam);
        everyQuestionRecord(exam);
        // Shown messages are checked at the end, because every step above returns quietly on
        // failure.
        for (const QString &text : h->messages->texts())
            QVERIFY2(!text.startsWith(QStringLiteral("An unrecoverable internal error")),
                     qPrintable(text));
    }

    // rectool dump writes the source of a file it can use, and says in one line why it cannot
    // use the others.
    void dumpSaysWhatIsWrong_data() { openAndRun_data(); }
    void dumpSaysWhatIsWrong() {
        QFETCH(QString, path);
        QProcess rectool;
        rectool.start(QStringLiteral(TESMORA_STAGE_DIR "/rectool"), {QStringLiteral("dump"), path});
        // The two-minute limit makes a hang fail the row instead of blocking the run.
        QVERIFY(rectool.waitForFinished(120000));
        QCOMPARE(rectool.exitStatus(), QProcess::NormalExit);
        const QByteArray out = rectool.readAllStandardOutput();
        const QStringList lines = QString::fromUtf8(rectool.readAllStandardError())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Exit code 0 must come with valid JSON on standard output.
        if (rectool.exitCode() == 0) {
            QJsonParseError parse;
            QJsonDocument::fromJson(out, &parse);
            QCOMPARE(parse.error, QJsonParseError::NoError);
            return;
        }
        // Any other result must be exit code 1, with the last error line reading "rectool: <path>:
        // reason".
        QCOMPARE(rectool.exitCode(), 1);
        QVERIFY(!lines.isEmpty());
        const QString last = lines.last();
        // The prefix is path + 11 characters long, so size > path + 12 demands a reason of at
        // least two characters.
        QVERIFY2(last.startsWith(QStringLiteral("rectool: ") + path + QStringLiteral(": ")) &&
                     last.size() > path.size() + 12,
                 qPrintable(last));
    }
};

QTEST_GUILESS_MAIN(TstDamagedExams)
#include "tst_damagedexams.moc"
