/*
 * Tests the adaptive exam: each test builds an exam database from a fixture and starts an
 * `AdaptiveExam` from the "ADPT" keys of the exam's extended information. It then chooses
 * questions per subcategory, scores answers and checks what `NextStep` decides. Every test first
 * calls `openExam`, which opens `db` and a cursor on `tblQuestions`. `start` then creates a fresh
 * `AdaptiveExam` whose log callback appends each line to `logged`, and `choose` fills the slots of
 * `questions` through an `ExamQuestionSource` over that cursor. Random draws come from values the
 * tests queue on the harness, and `h->random->draws` counts how many were taken.
 */
#include "runner/ExamQuestionSource.h"
#include "runner/QuestionTypes.h"
#include "sessions/AdaptiveExam.h"
#include "startup/basGlobals.h"
#include "storage/ExamDatabase.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"

#include <QTest>

namespace {

// Separator for the expected log text: `Start` logs its pool block and its settings block as one
// entry each, with lines joined by CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// One difficulty level: `value` is the difficulty that question priorities are matched against,
// and `points` is what a question at that level is worth.
struct Level {
    int value;
    int points;
};

// The "ADPT..." keys of an exam's extended information.
QString adaptiveKeys(const QList<int> &groups, int start = 2, int maxQuestions = 15,
                     int passingScore = 250,
                     const QList<Level> &levels = {{5, 10}, {7, 20}, {9, 30}}) {
    // Default call `adaptiveKeys({1, 2})` yields
    // "{ADPTSD=2}{ADPTSCCNT=2}{ADPTSCID1=1}{ADPTSCID2=2}{ADPTMAXQ=15}{ADPTNUMMIN=25}{ADPTPASS=250}{ADPTPDCNT=3}{ADPTPT1=5}{ADPTDF1=10}…",
    // and the level pairs continue up to 3.
    QString text = QStringLiteral("{ADPTSD=%1}{ADPTSCCNT=%2}").arg(start).arg(groups.size());
    for (int i = 0; i < groups.size(); ++i)
        text += QStringLiteral("{ADPTSCID%1=%2}").arg(i + 1).arg(groups[i]);
    text += QStringLiteral("{ADPTMAXQ=%1}{ADPTNUMMIN=25}").arg(maxQuestions);
    // A passing score of -1 leaves out the ADPTPASS key entirely; examEnds uses this for its
    // "missing passing score" row.
    if (passingScore != -1)
        text += QStringLiteral("{ADPTPASS=%1}").arg(passingScore);
    text += QStringLiteral("{ADPTPDCNT=%1}").arg(levels.size());
    // Each level's value is written under ADPTPTn and its points under ADPTDFn; the settings log
    // and `levels()` report them back as "Difficulty #n" and "Points #n".
    for (int i = 0; i < levels.size(); ++i)
        text += QStringLiteral("{ADPTPT%1=%2}{ADPTDF%1=%3}")
                    .arg(i + 1)
                    .arg(levels[i].value)
                    .arg(levels[i].points);
    return text;
}

// `priority` becomes the question's difficulty in the pools, and a lower `timesRight` puts it
// earlier in pool order.
FixtureQuestion fillIn(int qid, int group, int priority, int timesRight) {
    // Fill-in questions load without drawing random numbers for an answer order.
    return {.qid = qid,
            .type = 4,
            .groups = {group},
            .timesRight = timesRight,
            .priority = priority,
            .correct = 999};
}

// Levels 5, 7, 9. Subcategory 1, in pool order (fewest TimesRight first): 11 (5), 13 (7),
// 14 (9), 12 (7); the web simulation 15 (7) never enters. Subcategory 2: 21 (5), 22 (7),
// 23 (9), 24 (7), 25 (5). Group 3 holds 31, reachable only at random; group 4 only the web
// simulation.
ExamFixture levelsExam() {
    ExamFixture exam;
    exam.groups = {{1, QStringLiteral("Alpha")},
                   {2, QStringLiteral("Beta")},
                   {3, QStringLiteral("Gamma")},
                   {4, QStringLiteral("Labs")}};
    exam.questions = {fillIn(11, 1, 5, 0),
                      fillIn(12, 1, 7, 3),
                      fillIn(13, 1, 7, 1),
                      fillIn(14, 1, 9, 2),
                      {.qid = 15, .type = 3, .groups = {1, 4}, .priority = 7, .correct = 999},
                      fillIn(21, 2, 5, 0),
                      fillIn(22, 2, 7, 1),
                      fillIn(23, 2, 9, 2),
                      fillIn(24, 2, 7, 3),
                      fillIn(25, 2, 5, 4),
                      fillIn(31, 3, 5, 0)};
    return exam;
}

} // namespace

// Tests share one database, cursor, log and question list; `init` and `cleanup` reset them around
// each test.
class TstAdaptiveExam : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    ExamDatabase db;
    // Stays open on the `db` table for the whole test; `cleanup` closes it before the database.
    ExamTableCursor cursor;
    // Every line the exam logs, in order; tests clear it after `start` when only later lines
    // matter.
    QStringList logged;
    std::unique_ptr<AdaptiveExam> exam;
    // Slots filled by `ChooseAdaptiveQuestion`, indexed by the 1-based question number passed to
    // `choose`.
    SessionQuestions questions;

    // Writes the fixture to adaptive.rec and opens it shared. A failed check returns only from
    // this helper, and the calling test still records the failure.
    void openExam(const ExamFixture &fixture) {
        const QString path = h->path(QStringLiteral("adaptive.rec"));
        QString error;
        QVERIFY2(makeExamDb(path, fixture, &error), qPrintable(error));
        DbError dbError;
        QVERIFY2(db.open(path, ExamOpenMode::Shared, &dbError), qPrintable(dbError.text));
        cursor = db.openTable(QStringLiteral("tblQuestions"), &dbError);
        QVERIFY(cursor.isOpen());
    }

    AdaptiveStart start(const QString &keys, QString *reason = nullptr,
                        QList<int> *progress = nullptr) {
        // A new exam on every call discards levels, pools and asked QIDs from any earlier `start`.
        exam = std::make_unique<AdaptiveExam>([this](const QString &line) { logged << line; });
        QString why;
        const AdaptiveStart result = exam->Start(
            keys, db,
            [progress](int percent) {
                if (progress)
                    *progress << percent;
            },
            &why);
        if (reason)
            *reason = why;
        return result;
    }

    // Chooses question q from subcategory `ordinal`; 0 when nothing could be chosen.
    qint32 choose(int q, int ordinal, QString *reason = nullptr) {
        // Loads the chosen question's row through the shared cursor; rows that fail to load are
        // left out by the exam.
        ExamQuestionSource source(cursor);
        QString why;
        if (!exam->ChooseAdaptiveQuestion(q, ordinal, questions, source, db, &why)) {
            if (reason)
                *reason = why;
            return 0;
        }
        // The QID of the slot just filled, so tests can compare choices directly.
        return questions[q].QID;
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        // Fixed blank-line text, so the blank separators inside the logged pool block have a known
        // form.
        basGlobals::BlankLine = QStringLiteral("\r\n\r\n");
        logged.clear();
        questions = SessionQuestions();
    }
    // Closes the cursor before the database it reads, then drops the exam and the harness.
    void cleanup() {
        cursor.close();
        db.close();
        exam.reset();
        h.reset();
    }

    // Checks the settings log, the pool log and the state `Start` leaves behind for the levelsExam
    // fixture.
    void startReadsSettingsAndBuildsPools() {
        openExam(levelsExam());
        QList<int> progress;
        QString reason;
        QCOMPARE(start(adaptiveKeys({1, 2}), &reason, &progress), AdaptiveStart::Ok);
        QCOMPARE(progress, (QList<int>{50, 100}));
        // Each subcategory block lists its QIDs in pool order with their difficulty and ends in
        // two empty lines. The whole pool text ends with one more.
        const QStringList pools{QStringLiteral("Adding QIDS for subcat #1"),
                                QStringLiteral("  QID 11 Difficulty 5"),
                                QStringLiteral("  QID 13 Difficulty 7"),
                                QStringLiteral("  QID 14 Difficulty 9"),
                                QStringLiteral("  QID 12 Difficulty 7"),
                                QString(),
                                QStringLiteral("Adding QIDS for subcat #2"),
                                QStringLiteral("  QID 21 Difficulty 5"),
                                QStringLiteral("  QID 22 Difficulty 7"),
                                QStringLiteral("  QID 23 Difficulty 9"),
                                QStringLiteral("  QID 24 Difficulty 7"),
                                QStringLiteral("  QID 25 Difficulty 5"),
                                QString(),
                                QString()};
        const QStringList settings{QStringLiteral("Starting difficulty index is  =>2"),
                                   QStringLiteral("Number of subcats is 2"),
                                   QStringLiteral("  Subcat #1 is 1"),
                                   QStringLiteral("  Subcat #2 is 2"),
                                   QStringLiteral("Max # of Questions =>15"),
                                   QStringLiteral("Max # of minutes =>25"),
                                   QStringLiteral("Passing score is  =>250"),
                                   QStringLiteral("Number of difficult levels is 3"),
                                   QStringLiteral("  Difficulty #1 = 5  Points #1 = 10"),
                                   QStringLiteral("  Difficulty #2 = 7  Points #2 = 20"),
                                   QStringLiteral("  Difficulty #3 = 9  Points #3 = 30"),
                                   QString()};
        // Exactly two log entries: all pools first, then the settings.
        QCOMPARE(logged, (QStringList{pools.join(kCrLf), settings.join(kCrLf)}));

        QCOMPARE(exam->subcategoryCount(), 2);
        QCOMPARE(exam->subcategory(1).groupId, qint16(1));
        // Every subcategory starts at the ADPTSD index, here 2, which is difficulty 7.
        QCOMPARE(exam->subcategory(2).levelIndex, 2);
        QCOMPARE(exam->subcategory(1).pool,
                 (QList<AdaptivePoolEntry>{{11, 5}, {13, 7}, {14, 9}, {12, 7}}));
        QCOMPARE(exam->levels(), (QList<AdaptiveLevel>{{5, 10}, {7, 20}, {9, 30}}));
        QCOMPARE(exam->questionNumber(), 1);
        QCOMPARE(exam->score(), 0);
        QCOMPARE(exam->maximumQuestions(), 15);
        QCOMPARE(exam->minutes(), 25);
    }

    // Each row is a key set that `Start` rejects, with the result and the reason it must give.
    void startFailures_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<AdaptiveStart>("result");
        QTest::addColumn<QString>("reason");
        const QString ok = adaptiveKeys({1, 2});
        // Without ADPTSCCNT the exam names no subcategories, although the ADPTSCID keys remain.
        QString noCount = ok;
        noCount.remove(QStringLiteral("{ADPTSCCNT=2}"));
        QTest::newRow("no subcategories")
            << noCount << AdaptiveStart::Failed
            << QStringLiteral("The exam names no subcategories for the adaptive exam.");
        QList<int> many;
        for (int i = 0; i < 51; ++i)
            many << 1;
        // The limit is 50 subcategories: 51 copies of group 1 fail before any pool is built.
        QTest::newRow("51 subcategories")
            << adaptiveKeys(many) << AdaptiveStart::Failed
            << QStringLiteral("The exam names more than 50 subcategories for the adaptive exam.");
        // ADPTPDCNT=0 with no level keys.
        QTest::newRow("no levels")
            << adaptiveKeys({1}, 1, 15, 250, {}) << AdaptiveStart::Failed
            << QStringLiteral("The exam has no difficulty levels for the adaptive exam.");
        QList<Level> levels;
        for (int i = 0; i < 51; ++i)
            levels << Level{i, 10};
        QTest::newRow("51 levels")
            << adaptiveKeys({1}, 1, 15, 250, levels) << AdaptiveStart::Failed
            << QStringLiteral("The exam has more than 50 difficulty levels for the adaptive exam.");
        // The starting index is 1-based and must lie from 1 to the level count. With three levels,
        // 0 and 4 both fail and the reason names both numbers.
        QTest::newRow("starting index 0")
            << adaptiveKeys({1, 2}, 0) << AdaptiveStart::Failed
            << QStringLiteral(
                   "The starting difficulty index 0 is not one of the exam's 3 difficulty levels.");
        QTest::newRow("starting index above the levels")
            << adaptiveKeys({1, 2}, 4) << AdaptiveStart::Failed
            << QStringLiteral(
                   "The starting difficulty index 4 is not one of the exam's 3 difficulty levels.");
        QTest::newRow("subcategory without questions")
            << adaptiveKeys({1, 9}) << AdaptiveStart::Failed
            << QStringLiteral("Subcategory ID #9 had no questions assigned.");
        // Group 4 holds only question 15, a type-3 web simulation. Pools never take those, so the
        // subcategory counts as empty.
        QTest::newRow("subcategory of web simulations only")
            << adaptiveKeys({4, 1}) << AdaptiveStart::Failed
            << QStringLiteral("Subcategory ID #4 had no questions assigned.");
        // ADPTMAXQ=40000 gives `Error` rather than `Failed`, and the reason is just "Overflow".
        QTest::newRow("value out of range")
            << adaptiveKeys({1, 2}, 2, 40000) << AdaptiveStart::Error << QStringLiteral("Overflow");
    }
    void startFailures() {
        QFETCH(QString, keys);
        QFETCH(AdaptiveStart, result);
        QFETCH(QString, reason);
        openExam(levelsExam());
        QString why;
        QCOMPARE(start(keys, &why), result);
        QCOMPARE(why, reason);
    }

    // QIDs 1 to 205 get TimesRight 204 down to 0. The pool keeps the 199 with the fewest, which
    // are QIDs 205 down to 7 (205 − 7 + 1 = 199).
    void poolHoldsAtMost199Questions() {
        ExamFixture fixture;
        fixture.groups = {{1, QStringLiteral("Big")}};
        for (int qid = 1; qid <= 205; ++qid)
            fixture.questions << fillIn(qid, 1, 5, 205 - qid);
        openExam(fixture);
        QCOMPARE(start(adaptiveKeys({1}, 1)), AdaptiveStart::Ok);
        const QList<AdaptivePoolEntry> &pool = exam->subcategory(1).pool;
        QCOMPARE(pool.size(), 199);
        // Fewest TimesRight first: the highest QIDs.
        QCOMPARE(pool.first().qid, 205);
        QCOMPARE(pool.last().qid, 7);
    }

    // Five questions from subcategory 1 without any answer moving its level: the level itself,
    // then the levels below, then those above, then a question of the whole exam at random.
    void searchOrder_data() {
        // Each row gives the starting level index, the five QIDs chosen, the points every choice
        // carries, and the full log of the search.
        QTest::addColumn<int>("startLevel");
        QTest::addColumn<QList<qint32>>("qids");
        QTest::addColumn<int>("points");
        QTest::addColumn<QStringList>("log");
        const QString found = QStringLiteral("Found a question at difficulty level ");
        const QString down = QStringLiteral("Decrementing Diff level to %1 to find a QID");
        const QString bottom =
            QStringLiteral("Incrementing (hit bottom) Diff level to %1 to find a QID");
        const QString up = QStringLiteral("Incrementing Diff level to %1 to find a QID");
        const QString lowest = QStringLiteral("Reached lowest diff level!");
        const QString highest = QStringLiteral("Reached highest diff level!");
        const QStringList random{QStringLiteral("Give up. Looking for a random question "),
                                 QStringLiteral("GetRandomUnaskedQuestion returned QID #21")};
        // Start at 7: 13, then 12. Level 7 is then used up, so level 5 gives 11. Level 5 is then
        // empty, and the search hits bottom and climbs to 9 for 14. The fifth choice finds nothing
        // up to the highest level and goes random.
        QTest::newRow("middle level")
            << 2 << QList<qint32>{13, 12, 11, 14, 21} << 20
            << (QStringList{found + "7", found + "7", down.arg(5), found + "5", down.arg(5), lowest,
                            bottom.arg(9), found + "9", down.arg(5), lowest, bottom.arg(9),
                            highest} +
                random);
        // Start at 5: 11, then the search climbs from the bottom to 7 twice (13, 12). Next it
        // climbs through 7 to 9 for 14, and finally it reaches the top and goes random.
        QTest::newRow("lowest level")
            << 1 << QList<qint32>{11, 13, 12, 14, 21} << 10
            << (QStringList{found + "5", lowest, bottom.arg(7), found + "7", lowest, bottom.arg(7),
                            found + "7", lowest, bottom.arg(7), up.arg(9), found + "9", lowest,
                            bottom.arg(7), up.arg(9), highest} +
                random);
        // Start at 9: 14, then down to 7 twice (13, 12), then down through 7 to 5 for 11. After
        // reaching the lowest level it does not climb back up, but logs the highest level and goes
        // random.
        QTest::newRow("highest level")
            << 3 << QList<qint32>{14, 13, 12, 11, 21} << 30
            << (QStringList{found + "9", down.arg(7), found + "7", down.arg(7), found + "7",
                            down.arg(7), down.arg(5), found + "5", down.arg(7), down.arg(5), lowest,
                            highest} +
                random);
    }
    void searchOrder() {
        QFETCH(int, startLevel);
        QFETCH(QList<qint32>, qids);
        QFETCH(int, points);
        QFETCH(QStringList, log);
        openExam(levelsExam());
        QCOMPARE(start(adaptiveKeys({1, 2}, startLevel)), AdaptiveStart::Ok);
        // Drops the two `Start` entries so that only the search lines are compared.
        logged.clear();
        // The random question: 11 and 14 have been asked, 21 has not.
        h->random->values = {0.05, 0.35, 0.45};
        QList<qint32> chosen;
        for (int q = 1; q <= qids.size(); ++q) {
            chosen << choose(q, 1);
            // Points follow the subcategory's own level, not the level where the question was
            // found: 20 at index 2 even for 11 or 14.
            QCOMPARE(questions[q].Points, qint16(points));
        }
        QCOMPARE(chosen, qids);
        QCOMPARE(logged, log);
        QCOMPARE(exam->askedQids(), qids);
        QCOMPARE(h->random->draws, 3);
    }

    // A question taken at random is marked as asked, so no pool offers it again.
    void randomQuestionIsNotAskedAgain() {
        openExam(levelsExam());
        QCOMPARE(start(adaptiveKeys({1, 2})), AdaptiveStart::Ok);
        h->random->values = {0.45};
        for (int q = 1; q <= 5; ++q)
            choose(q, 1);
        QCOMPARE(exam->askedQids().last(), 21);
        // Subcategory 2 at its lowest level would take 21 first.
        exam->subcategory(2).levelIndex = 1;
        QCOMPARE(choose(6, 2), 25);
        QCOMPARE(questions[6].Points, qint16(10));
        // At random again: 11, 21 and 25 are asked; 31 is not in any pool.
        h->random->values = {0.0, 0.45, 0.95};
        exam->subcategory(2).levelIndex = 1;
        // Choices 7 to 9 work through subcategory 2: level 5 is used up, so the search climbs to 7
        // for 22 and 24, then to 9 for 23. Choice 10 finds no pool question left and draws at
        // random.
        QCOMPARE(choose(7, 2), 22);
        QCOMPARE(choose(8, 2), 24);
        QCOMPARE(choose(9, 2), 23);
        QCOMPARE(choose(10, 2), 31);
    }

    // The whole exam is drawn from, however many questions it has; web simulations never.
    void randomQuestionFromALargeExam() {
        ExamFixture fixture;
        fixture.groups = {{1, QStringLiteral("Large")}, {2, QStringLiteral("Labs")}};
        fixture.questions = {fillIn(1, 1, 5, 0)};
        for (int qid = 2; qid <= 600; ++qid)
            fixture.questions << fillIn(qid, 2, 5, 0);
        fixture.questions << FixtureQuestion{
            .qid = 601, .type = 3, .groups = {2}, .priority = 5, .correct = 999};
        openExam(fixture);
        QCOMPARE(start(adaptiveKeys({1}, 1)), AdaptiveStart::Ok);
        QCOMPARE(choose(1, 1), 1);
        // The last of the 600 other questions, then the first: asked already, so the next draw.
        h->random->values = {0.9999, 0.0, 0.5};
        logged.clear();
        QCOMPARE(choose(2, 1), 600);
        QCOMPARE(choose(3, 1), 301);
        // Only the returned QIDs are logged; the rejected draw of QID 1 leaves no such line.
        QCOMPARE(logged.filter(QStringLiteral("GetRandomUnaskedQuestion returned QID #")),
                 (QStringList{"GetRandomUnaskedQuestion returned QID #600",
                              "GetRandomUnaskedQuestion returned QID #301"}));
        QCOMPARE(exam->askedQids(), (QList<qint32>{1, 600, 301}));
    }

    // With the only question asked, the random search gives up after `kRandomTries` draws, and
    // `choose` returns 0 with the exit reason.
    void noQuestionLeft() {
        ExamFixture fixture;
        fixture.groups = {{1, QStringLiteral("Single")}};
        fixture.questions = {fillIn(7, 1, 5, 0)};
        openExam(fixture);
        QCOMPARE(start(adaptiveKeys({1}, 1)), AdaptiveStart::Ok);
        QCOMPARE(choose(1, 1), 7);
        QString reason;
        QCOMPARE(choose(2, 1, &reason), 0);
        QCOMPARE(reason, QStringLiteral("Could not locate an additional question. Exiting."));
        QCOMPARE(h->random->draws, AdaptiveExam::kRandomTries);
    }

    // A question whose row cannot be read is left out with a log line, and another one is
    // asked in its place; when no other is left, the exam ends with the usual reason.
    void questionThatCannotBeLoaded_data() {
        QTest::addColumn<bool>("another");
        QTest::newRow("another question at the level") << true;
        QTest::newRow("nothing else to ask") << false;
    }
    void questionThatCannotBeLoaded() {
        QFETCH(bool, another);
        ExamFixture fixture;
        fixture.groups = {{1, QStringLiteral("Spots")}};
        // A hot spot whose answer lacks the region parts.
        fixture.questions = {{.qid = 8,
                              .type = 7,
                              .groups = {1},
                              .priority = 5,
                              .correct = 0,
                              .answers = {QStringLiteral("picture.png")}}};
        // QID 9 is a fill-in at the same priority 5, so it is the only other question level 5 can
        // offer.
        if (another)
            fixture.questions.append(
                {.qid = 9, .type = 4, .groups = {1}, .timesRight = 3, .priority = 5});
        openExam(fixture);
        QCOMPARE(start(adaptiveKeys({1}, 1)), AdaptiveStart::Ok);
        logged.clear();
        QString reason;
        // The broken hot spot is skipped either way; the result depends only on whether QID 9
        // exists.
        QCOMPARE(choose(1, 1, &reason), another ? 9 : 0);
        QVERIFY(logged.contains(
            QStringLiteral("QID #8 left out: Error loading question from database - The hot spot "
                           "answer of QID #8 does not hold a picture, a region file and a region "
                           "name, each ended by \";\".")));
        if (another) {
            QCOMPARE(exam->askedQids(), QList<qint32>{9});
        } else {
            QCOMPARE(reason, QStringLiteral("Could not locate an additional question. Exiting."));
        }
    }

    // Each row gives the starting level index of subcategory 2, whether the answer is right, the
    // level afterwards, the score and the log. Levels move one index per answer, and they are
    // clamped at 1 and at 3.
    void scoringStep_data() {
        QTest::addColumn<int>("levelBefore");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("levelAfter");
        QTest::addColumn<int>("score");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("right below the top")
            << 2 << true << 3 << 20
            << QStringList{"Adding 20 points to total of 0 for a correct answer.",
                           "Raising diff. level for subcat ordinal #2 to difficulty level 9",
                           "Current score => 20"};
        QTest::newRow("right at the top")
            << 3 << true << 3 << 20
            << QStringList{"Adding 20 points to total of 0 for a correct answer.",
                           "Difficulty level maxed out for subcategory ordinal #2",
                           "Current score => 20"};
        QTest::newRow("wrong above the bottom")
            << 2 << false << 1 << 0
            << QStringList{"Not adding 20 points to total of 0 for a wrong answer.",
                           "Lowering diff. level for subcat ordinal #2 to difficulty level 5",
                           "Current score => 0"};
        QTest::newRow("wrong at the bottom")
            << 1 << false << 1 << 0
            << QStringList{"Not adding 20 points to total of 0 for a wrong answer.",
                           "Difficulty level at lowest level for subcategory ordinal #2",
                           "Current score => 0"};
    }
    // Scores one answer to QID 22 in subcategory 2 without choosing it. The points come from
    // `question.Points`, here 20, not from the level.
    void scoringStep() {
        QFETCH(int, levelBefore);
        QFETCH(bool, right);
        QFETCH(int, levelAfter);
        QFETCH(int, score);
        QFETCH(QStringList, log);
        openExam(levelsExam());
        QCOMPARE(start(adaptiveKeys({1, 2})), AdaptiveStart::Ok);
        logged.clear();
        exam->subcategory(2).levelIndex = levelBefore;
        SessionQuestion question;
        question.QID = 22;
        question.CorrectCode = AnswerCode::TextCorrect;
        // A right answer is one whose user code equals the correct code.
        question.UserCode = right ? AnswerCode::TextCorrect : AnswerCode::TextWrong;
        question.Points = 20;
        SessionTally tally;
        tally.sessionType = SessionType::Adaptive;
        exam->ScoreAnswer(2, question, tally);
        QCOMPARE(exam->subcategory(2).levelIndex, levelAfter);
        // Scoring moves only the subcategory it is given; subcategory 1 keeps its starting index.
        QCOMPARE(exam->subcategory(1).levelIndex, 2);
        QCOMPARE(exam->score(), score);
        QCOMPARE(logged, log);
        // The tally records every answer as asked, and only right answers in its right list.
        QCOMPARE(tally.askedList.qids(), QList<qint32>{22});
        QCOMPARE(tally.rightList.qids(), right ? QList<qint32>{22} : QList<qint32>{});
    }

    // Whole exams on the fixture: each question chosen, answered, scored, then Next's decision.
    void examEnds_data() {
        // Each row gives the keys, the answers in turn, the expected "QID/subcategory/points"
        // trace, how `NextStep` ends the exam, and the final score.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("asked"); // QID/subcategory/points of each question
        QTest::addColumn<AdaptiveNext>("end");
        QTest::addColumn<int>("score");
        // Every level is worth 20, so three right answers make 60, which passes 50 after the
        // third.
        const QList<Level> twenty{{5, 20}, {7, 20}, {9, 20}};
        QTest::newRow("passing score after the third right answer")
            << adaptiveKeys({1, 2}, 2, 10, 50, twenty) << QList<bool>{true, true, true}
            << QStringList{"13/1/20", "22/2/20", "14/1/20"} << AdaptiveNext::PassingScoreReached
            << 60;
        // The fifth question is found a level below its subcategory's and still worth 30.
        QTest::newRow("levels move per subcategory")
            << adaptiveKeys({1, 2}, 2, 10, 75) << QList<bool>{true, false, true, false, true}
            << QStringList{"13/1/20", "22/2/20", "14/1/30", "21/2/10", "12/1/30"}
            << AdaptiveNext::PassingScoreReached << 80;
        // Without ADPTPASS the exam ends after the first answer, even a wrong one scoring 0.
        QTest::newRow("missing passing score ends after the first answer")
            << adaptiveKeys({1, 2}, 2, 10, -1) << QList<bool>{false} << QStringList{"13/1/20"}
            << AdaptiveNext::PassingScoreReached << 0;
        // Wrong answers drop both subcategories to level 5 (11, 21). The exam stops after 4
        // questions because ADPTMAXQ=4.
        QTest::newRow("maximum number of questions")
            << adaptiveKeys({1, 2}, 2, 4, 1000) << QList<bool>{false, false, false, false}
            << QStringList{"13/1/20", "22/2/20", "11/1/10", "21/2/10"}
            << AdaptiveNext::MaximumReached << 0;
        // Subcategories are taken in turn 1, 2, 3, 1. Three right answers at 10 points raise each
        // to index 2, so the fourth question, 13, is worth 20: 10 + 10 + 10 + 20 = 50.
        QTest::newRow("three subcategories in turn")
            << adaptiveKeys({1, 2, 3}, 1, 4, 1000) << QList<bool>{true, true, true, true}
            << QStringList{"11/1/10", "21/2/10", "31/3/10", "13/1/20"}
            << AdaptiveNext::MaximumReached << 50;
    }
    void examEnds() {
        QFETCH(QString, keys);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, asked);
        QFETCH(AdaptiveNext, end);
        QFETCH(int, score);
        openExam(levelsExam());
        QCOMPARE(start(keys), AdaptiveStart::Ok);
        SessionTally tally;
        tally.sessionType = SessionType::Adaptive;
        QStringList trace;
        int ordinal = 1;
        AdaptiveNext next = AdaptiveNext::NextQuestion;
        for (int i = 0; i < answers.size(); ++i) {
            // The question number begins at 1 and moves only through `AdvanceQuestion`.
            const int q = exam->questionNumber();
            QCOMPARE(q, i + 1);
            const qint32 qid = choose(q, ordinal);
            QVERIFY(qid != 0);
            SessionQuestion &question = questions[q];
            trace << QStringLiteral("%1/%2/%3").arg(qid).arg(ordinal).arg(question.Points);
            // A right answer copies the correct code; a wrong one uses `TextWrong`.
            question.UserCode = answers[i] ? question.CorrectCode : AnswerCode::TextWrong;
            exam->ScoreAnswer(ordinal, question, tally);
            next = exam->NextStep();
            // Between answers the exam must ask for more. Only then does it advance the question
            // number and pick the next subcategory ordinal. The last answer's decision is checked
            // after the loop.
            if (i + 1 < answers.size()) {
                QCOMPARE(next, AdaptiveNext::NextQuestion);
                exam->AdvanceQuestion();
                ordinal = exam->NextSubcategory(ordinal);
            }
        }
        QCOMPARE(trace, asked);
        QCOMPARE(next, end);
        QCOMPARE(exam->score(), score);
        QCOMPARE(tally.askedList.qids().size(), answers.size());
    }

    // The setting comes from ADPTMAXQ. Values from 1 to 300 are kept, while 0 and anything above
    // 300 become 300.
    void maximumQuestions_data() {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("maximum");
        QTest::newRow("as set") << 12 << 12;
        QTest::newRow("the most an exam keeps") << 300 << 300;
        QTest::newRow("above it") << 301 << 300;
        QTest::newRow("zero") << 0 << 300;
    }
    void maximumQuestions() {
        QFETCH(int, setting);
        QFETCH(int, maximum);
        openExam(levelsExam());
        QCOMPARE(start(adaptiveKeys({1, 2}, 2, setting)), AdaptiveStart::Ok);
        QCOMPARE(exam->maximumQuestions(), maximum);
    }
};

QTEST_MAIN(TstAdaptiveExam)
#include "tst_adaptiveexam.moc"
