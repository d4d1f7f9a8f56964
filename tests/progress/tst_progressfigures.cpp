/*
 * Tests the progress calculations on attempts built from short codes instead of full records.
 * These are percentage rounding, the readiness sentence from recent simulated exams, the weakest
 * subcategories, chart points and trends, table cell texts, the CSV export, and the CSV file
 * writer. attempt() decodes a code into one Attempt, and attempts() turns a list of codes into
 * attempts on consecutive days, so list order is also time order. The readiness and
 * weakest-subcategory results depend on that order, because only the latest attempts count.
 */
#include "progress/AttemptsCsv.h"
#include "progress/ProgressFigures.h"
#include "support/TestHarness.h"

#include <QFile>
#include <QTest>

namespace {

// A compact fixture: "E700/650" is a simulated exam scoring 700 against 650, "K" a skills
// assessment, "A" an adaptive exam, "S" a study session; subcategories as "id:name:asked:right".
Attempt attempt(const QString &code, const QStringList &subcategories = {}, int day = 1) {
    // For example, "E700/650" gives mode SimulatedExam, score 700, passing score 650 and passed
    // true. A bare "S" has no figures, so score and passing score are 0 and passed is true. "F"
    // maps to FlashCards although the comment above omits it. Every attempt has 20 asked and 15
    // right, and each subcategory string must have four colon-separated parts, since parts are
    // read with at().
    Attempt a;
    a.when = QDateTime(QDate(2026, 1, day), QTime(10, 0), Qt::UTC);
    a.examFile = QStringLiteral("cloud.rec");
    a.examName = QStringLiteral("Cloud");
    const QChar kind = code.at(0);
    a.mode = kind == QLatin1Char('E')   ? AttemptMode::SimulatedExam
             : kind == QLatin1Char('K') ? AttemptMode::SkillsAssessment
             : kind == QLatin1Char('A') ? AttemptMode::AdaptiveExam
             : kind == QLatin1Char('F') ? AttemptMode::FlashCards
                                        : AttemptMode::StudySession;
    const QStringList figures = code.mid(1).split(QLatin1Char('/'));
    a.score = figures.value(0).toInt();
    a.passingScore = figures.value(1).toInt();
    a.passed = a.score >= a.passingScore;
    a.asked = 20;
    a.right = 15;
    for (const QString &sub : subcategories) {
        const QStringList parts = sub.split(QLatin1Char(':'));
        a.subcategories << SubcategoryResult{parts.at(0).toInt(), parts.at(1), parts.at(2).toInt(),
                                             parts.at(3).toInt()};
    }
    return a;
}

// Days start at 1 and rise by one per code, so later codes are always newer.
QList<Attempt> attempts(const QStringList &codes) {
    QList<Attempt> list;
    int day = 1;
    for (const QString &code : codes)
        list << attempt(code, {}, day++);
    return list;
}

} // namespace

class TstProgressFigures : public QObject {
    Q_OBJECT

private slots:
    // 2/3 is 66.67 and rounds to 67, 1/8 is 12.5 and rounds up to 13, and 0 asked gives 0 rather
    // than a division by zero.
    void sharesRoundHalvesUp_data() {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("percent");
        QTest::newRow("two of three") << 2 << 3 << 67;
        QTest::newRow("one of eight (12.5)") << 1 << 8 << 13;
        QTest::newRow("none asked") << 0 << 0 << 0;
        QTest::newRow("all") << 7 << 7 << 100;
    }
    void sharesRoundHalvesUp() {
        QFETCH(int, right);
        QFETCH(int, asked);
        QFETCH(int, percent);
        QCOMPARE(SharePercent(right, asked), percent);
    }

    // In the third row the simulated exams are 100, 700, 760 and 775. Only the last three count,
    // (700 + 760 + 775) / 3 = 745, which is 45 above 700; the S, K and A rows in between are
    // ignored.
    void readinessInPlainWords_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("text");
        QTest::newRow("no simulated exam yet")
            << QStringList{"S", "K900/700", "A60/50"}
            << "Take a simulated exam to see whether you are ready: it is scored like the real "
               "exam, against its passing score.";
        QTest::newRow("one exam below") << QStringList{"E650/700"}
                                        << "Your last simulated exam scored 650, 50 below the "
                                           "passing score of 700.";
        // Only the last three simulated exams count; skills, adaptive and study rows between
        // them do not.
        QTest::newRow("the last three exams above")
            << QStringList{"E100/700",  "E700/700", "S",     "E760/700",
                           "K1000/700", "E775/700", "A90/50"}
            << "Your last 3 simulated exams averaged 745, 45 above the passing score of 700.";
        // (699 + 700) / 2 = 699.5 rounds half up to 700, which is worded as exactly the passing
        // score.
        QTest::newRow("average rounds half up to the passing score")
            << QStringList{"E699/700", "E700/700"}
            << "Your last 2 simulated exams averaged 700, exactly the passing score of 700.";
        // The average of 800 is compared with 850, the passing score of the newest exam, not with
        // the 700 of the older one.
        QTest::newRow("the latest exam's passing score")
            << QStringList{"E800/700", "E800/850"}
            << "Your last 2 simulated exams averaged 800, 50 below the passing score of 850.";
    }
    void readinessInPlainWords() {
        QFETCH(QStringList, codes);
        QFETCH(QString, text);
        QCOMPARE(ReadinessText(ComputeReadiness(attempts(codes))), text);
    }

    // The weakest subcategories add up the last three exams of any kind, newest names first.
    void weakestSubcategories() {
        // The last three exams are the E on day 2, the A on day 4 and the K on day 5. The study
        // session is skipped and the day-1 K is one too many. Merged by id: Storage 4:1 + 2:1 = 6
        // asked, 2 right; Routing 4:3 + 4:1 = 8 asked, 4 right, named after the newest attempt;
        // Security 6:3 + 2:1 = 8 asked, 4 right. Databases at 100% and Web with none asked do not
        // appear.
        const QList<Attempt> list = {
            attempt(QStringLiteral("K900/700"), {"1:Routing:10:0"}, 1), // too old to count
            attempt(QStringLiteral("E500/700"), {"1:Routing:4:3", "2:Storage:4:1"}, 2),
            attempt(QStringLiteral("S"), {}, 3),
            attempt(QStringLiteral("A60/50"), {"2:Storage:2:1", "3:Security:6:3"}, 4),
            attempt(QStringLiteral("K600/700"),
                    {"1:Routing (new):4:1", "3:Security:2:1", "4:Databases:5:5", "5:Web:0:0"}, 5),
        };
        const Readiness r = ComputeReadiness(list);
        QCOMPARE(r.examsForSubcategories, 3);
        // Storage 2/6 = 33%, Routing 4/8 = 50%, Security 4/8 = 50% (same share and count: by
        // name), Databases 100% left out.
        QCOMPARE(r.weakest,
                 (QList<SubcategoryShare>{
                     {2, "Storage", 6, 2}, {1, "Routing (new)", 8, 4}, {3, "Security", 8, 4}}));
        // The sentence's score comes from the last simulated exam only (500 against 700), while
        // the subcategory part covers all three exams.
        QCOMPARE(ReadinessText(r),
                 QStringLiteral("Your last simulated exam scored 500, 200 below the passing score "
                                "of 700. Weakest subcategories in your last 3 exams: Storage (33% "
                                "right), Routing (new) (50% right), Security (50% right)."));
    }

    // Scored attempts are numbered together as E = 1, A = 2 and K = 3, and the study session gets
    // no number. The false call keeps the simulated exam and skills assessment, and true keeps the
    // adaptive one, each with its own number.
    void chartPointsShareOneNumbering() {
        const QList<Attempt> list = {
            attempt(QStringLiteral("E600/700"), {"1:Routing:4:1"}, 1),
            attempt(QStringLiteral("S"), {}, 2),
            attempt(QStringLiteral("A40/50"), {"1:Routing:2:2", "2:Storage:3:1"}, 3),
            attempt(QStringLiteral("K800/700"), {"2:Storage:0:0"}, 4),
        };
        QCOMPARE(ScorePoints(list, false),
                 (QList<ScorePoint>{{1, AttemptMode::SimulatedExam, 600, 700},
                                    {3, AttemptMode::SkillsAssessment, 800, 700}}));
        QCOMPARE(ScorePoints(list, true),
                 (QList<ScorePoint>{{2, AttemptMode::AdaptiveExam, 40, 50}}));
        // Routing: exam 1 gives 1/4 = 25% and exam 2 gives 2/2 = 100%. Storage: exam 2 gives 1/3 =
        // 33%, and its 0-asked entry in exam 3 adds no point.
        const QList<SubcategoryTrend> trends = SubcategoryTrends(list);
        QCOMPARE(trends, (QList<SubcategoryTrend>{{1, "Routing", {{1, 25}, {2, 100}}},
                                                  {2, "Storage", {{2, 33}}}}));
        QCOMPARE(ScoreSummary(ScorePoints(list, false), false),
                 QStringLiteral("Scores by exam: 1: 600, 3: 800. Passing score: 700."));
        QCOMPARE(TrendSummary(trends.first()),
                 QStringLiteral("Percent right by exam: 1: 25%, 2: 100%."));
    }

    // 750 of 3600 seconds is 12.5 of 60 minutes, and 1200 of 1200 gives whole minutes without a
    // decimal. A zero allowance gives no time text, and a study session gives neither result nor
    // time even when seconds are set.
    void tableTexts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("used");
        QTest::addColumn<int>("allowed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("time");
        QTest::newRow("passed, part of a minute") << "E700/700" << 750 << 3600 << "Passed"
                                                  << "12.5 of 60 min";
        QTest::newRow("failed, whole minutes") << "A10/50" << 1200 << 1200 << "Failed"
                                               << "20 of 20 min";
        QTest::newRow("untimed") << "E0/700" << 0 << 0 << "Failed"
                                 << "";
        QTest::newRow("study session") << "S" << 500 << 600 << ""
                                       << "";
    }
    void tableTexts() {
        QFETCH(QString, code);
        QFETCH(int, used);
        QFETCH(int, allowed);
        QFETCH(QString, result);
        QFETCH(QString, time);
        Attempt a = attempt(code);
        a.secondsUsed = used;
        a.secondsAllowed = allowed;
        QCOMPARE(ResultText(a), result);
        QCOMPARE(TimeText(a), time);
    }

    // The subcategory columns follow the header's sorted order, not the input order. The two
    // Storage ids get their id in brackets, and names starting with = or - are prefixed with an
    // apostrophe. Values holding a comma, quote or newline are quoted with inner quotes doubled,
    // 1530 seconds is shown as 25.5 minutes, and the study row leaves every score and subcategory
    // cell empty.
    void csvOfTheAttempts() {
        Attempt exam =
            attempt(QStringLiteral("E750/700"),
                    {"2:Storage:4:3", "1:Routing:6:2", "7:=SUM(A1):1:1", "8:Storage:2:2"}, 1);
        exam.examName = QStringLiteral("Cloud, \"Basics\"");
        exam.secondsUsed = 1530;
        exam.secondsAllowed = 3600;
        Attempt study = attempt(QStringLiteral("S"), {}, 2);
        study.examName = QStringLiteral("-Cloud\nnew");
        study.asked = 12;
        study.right = 7;
        // Dates are written in local time, so the expected text converts the UTC times the same
        // way.
        const QString local1 =
            exam.when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString local2 =
            study.when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString expected =
            QStringLiteral("Date,Exam file,Exam,Mode,Questions,Right,Score,Passing score,Result,"
                           "Minutes used,Minutes allowed,'=SUM(A1): asked,'=SUM(A1): right,"
                           "Routing: asked,Routing: right,Storage (2): asked,Storage (2): right,"
                           "Storage (8): asked,Storage (8): right\r\n") +
            local1 +
            QStringLiteral(",cloud.rec,\"Cloud, \"\"Basics\"\"\",Simulated exam,20,15,750,700,"
                           "Passed,25.5,60,1,1,6,2,4,3,2,2\r\n") +
            local2 +
            QStringLiteral(",cloud.rec,\"'-Cloud\nnew\",Study session,12,7,,,,,,,,,,,,,\r\n");
        QCOMPARE(AttemptsCsv({exam, study}), expected);
    }

    // The file is written through a temporary file: a failure leaves an existing file whole.
    void csvFileIsReplacedWholeOrNotAtAll() {
        TestHarness h;
        const QList<Attempt> list = {attempt(QStringLiteral("E700/700"))};
        const QString path = h.writeFile(QStringLiteral("out.csv"), "previous");
        QString error;
        QVERIFY2(WriteAttemptsCsv(path, list, &error), qPrintable(error));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), AttemptsCsv(list));

        // Writing into a folder that does not exist fails with a message and does not create the
        // folder.
        QVERIFY(!WriteAttemptsCsv(h.path(QStringLiteral("missing/out.csv")), list, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(h.path(QStringLiteral("missing"))));
        // The suggested name swaps the .rec extension for " progress.csv".
        QCOMPARE(SuggestedCsvName(QStringLiteral("cloud.rec")),
                 QStringLiteral("cloud progress.csv"));
    }
};

QTEST_GUILESS_MAIN(TstProgressFigures)
#include "tst_progressfigures.moc"
