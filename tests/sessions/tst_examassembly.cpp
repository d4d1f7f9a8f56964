/*
 * Tests how exams are assembled into `basGlobals::QArray`, whose element 0 holds the question
 * count and whose later elements hold the QIDs. Exams are built either section by section from the
 * exam definition or at random over the whole exam, over chosen groups, or over chosen difficulty
 * levels. `AssembleExam` first tries the sections and falls back to a random build of the same
 * kind. `FakeView` stands in for the window: it records search, progress and event calls and
 * answers the test settings dialog from queued replies. `drawFor` computes the random value that
 * lands on a given question, so tests can script exact draws.
 */
#include "sessions/ExamAssembly.h"
#include "startup/basGlobals.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamSql.h"
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"

#include <QTest>

using platform::MsgIcon;

namespace {

// Records what the assembly asked of its window; answers the test settings dialog from a queue.
class FakeView final : public ExamAssemblyView {
public:
    // A queued dialog answer: an empty `message` acts as cancel, and the counts are then ignored.
    struct Reply {
        QString message; // what the dialog leaves in DialogMessage
        int questions = 0;
        int minutes = 0;
    };

    void beginSearch() override { calls << QStringLiteral("begin"); }
    void endSearch() override { calls << QStringLiteral("end"); }
    void setProgress(int percent) override { progress << percent; }
    void processEvents() override { calls << QStringLiteral("events"); }
    // Takes the next queued reply, so each test must queue one per dialog it expects. The text the
    // dialog was given, either difficulty settings or "QDONLY", goes to `inputs`. The reply's
    // message then replaces `DialogMessage`, and the counts are written only when the message is
    // not empty.
    void pickTestSettings(int *questions, int *minutes) override {
        calls << QStringLiteral("dialog");
        inputs << basGlobals::DialogMessage;
        const Reply reply = replies.takeFirst();
        basGlobals::DialogMessage = reply.message;
        if (!reply.message.isEmpty()) {
            *questions = reply.questions;
            *minutes = reply.minutes;
        }
    }

    QStringList calls;
    QList<int> progress;
    QStringList inputs;
    QList<Reply> replies;
};

// Three levels with their groups listed under NUMGROUPn; the third lists 3,4.
const QString kDifficulty =
    QStringLiteral("{NumLevels=3}{TEXT1=Beginner}{NUMGROUP1=1}{TEXT2=Intermediate}{NUMGROUP2=2}"
                   "{TEXT3=Advanced and expert}{NUMGROUP3=3,4}");

// Groups 12 {10, 20, 30}, 7 {5, 15, 20}, 8 {20}, 9 {40 (web simulation), 41}; priorities
// 1 to 4 spread over them.
ExamFixture sectionExam() {
    ExamFixture exam;
    exam.groups = {{12, QStringLiteral("Twelve")},
                   {7, QStringLiteral("Seven")},
                   {8, QStringLiteral("Eight")},
                   {9, QStringLiteral("Labs")}};
    // Question 20 belongs to groups 12, 7 and 8, so it is a row in each group's query and can be
    // drawn twice across sections.
    exam.questions = {
        {.qid = 5, .groups = {7}, .priority = 1},
        {.qid = 10, .groups = {12}, .priority = 1},
        {.qid = 15, .groups = {7}, .priority = 2},
        {.qid = 20, .groups = {12, 7, 8}, .priority = 3},
        {.qid = 30, .groups = {12}, .priority = 4},
        {.qid = 40, .type = 3, .groups = {9}, .priority = 3},
        {.qid = 41, .type = 4, .groups = {9}, .priority = 2},
    };
    return exam;
}

using InfoColumns = QList<QPair<QString, QString>>;

} // namespace

class TstExamAssembly : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    ExamDatabase db;
    QString path;
    FakeView view;

    void openExam(const ExamFixture &exam) {
        path = h->path(QStringLiteral("exam.rec"));
        QString error;
        QVERIFY2(makeExamDb(path, exam, &error), qPrintable(error));
        QVERIFY(db.open(path, ExamOpenMode::Shared));
    }

    // The draw that lands on qid in the rows of sql, as the database returns them.
    double drawFor(const QString &sql, qint32 qid) {
        const QStringList rows = queryColumn(path, ExamSql::ToSqliteDialect(sql));
        const qsizetype at = rows.indexOf(QString::number(qid));
        if (at < 0)
            qFatal("QID %d is not a row of %s", qid, qPrintable(sql));
        return (double(at) + 0.5) / double(rows.size());
    }
    double sectionDraw(int groupId, qint32 qid) {
        return drawFor(ExamSql::SectionQuestions(QString::number(groupId)), qid);
    }
    double wholeDraw(qint32 qid) { return drawFor(ExamSql::ExamQuestionsAll(), qid); }

    // Turns on debug logging both in the global flag and in the DEBUGLOG setting; `log` reads the
    // file written in the harness directory.
    void logToFile() {
        basGlobals::DebugEnabled = true;
        PutSetting(QStringLiteral("DEBUGLOG"), QStringLiteral("Y"));
    }
    QString log() const { return QString::fromUtf8(h->readFile(QStringLiteral("tesmora.log"))); }

    // Skips element 0, which is the count, and collects only the QIDs.
    static QSet<qint32> setOf(const QList<qint32> &qArray) {
        return QSet<qint32>(qArray.cbegin() + 1, qArray.cend());
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        view = FakeView();
        basGlobals::AppTitle = QStringLiteral("Title");
        // Defaults of 3 questions and 60 minutes; cancelled dialog tests check that these stay
        // unchanged.
        basGlobals::ExamInfo.ExamInfoExamQuestions = 3;
        basGlobals::ExamInfo.ExamInfoExamMinutes = 60;
    }
    void cleanup() {
        db.close();
        h.reset();
    }

    // Each row is a "count,GroupID" section text, whether it parses, both outputs, and any log
    // text expected. Surrounding blanks are trimmed. Failures leave both outputs at 0, and some
    // log an error code.
    void sectionDetails_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("groupId");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain") << "3,12" << true << 3 << 12 << "";
        QTest::newRow("blanks") << " 3 , 12 " << true << 3 << 12 << "";
        QTest::newRow("large GroupID") << "1,40000" << true << 1 << 40000 << "";
        // A missing comma or empty text fails without logging, unlike a bad number.
        QTest::newRow("no comma") << "3;12" << false << 0 << 0 << "";
        QTest::newRow("empty") << "" << false << 0 << 0 << "";
        QTest::newRow("count not a number")
            << "x,12" << false << 0 << 0 << "Error in GetEBDetails. 13";
        QTest::newRow("GroupID with a clause")
            << "3,12 OR 1=1" << false << 0 << 0 << "Error in GetEBDetails. 13";
        QTest::newRow("count too large")
            << "40000,12" << false << 0 << 0 << "Error in GetEBDetails. 6";
    }
    void sectionDetails() {
        QFETCH(QString, section);
        QFETCH(bool, ok);
        QFETCH(int, count);
        QFETCH(int, groupId);
        QFETCH(QString, logged);
        logToFile();
        int c = 0;
        qint32 g = 0;
        QCOMPARE(GetEBDetails(section, &c, &g), ok);
        QCOMPARE(c, count);
        QCOMPARE(g, groupId);
        if (!logged.isEmpty())
            QVERIFY2(log().contains(logged), qPrintable(log()));
    }

    // Section 1 wants 3 from group 12: 30, 10, a repeat of 30, then 20. Section 2 wants 2 from
    // group 7: 20, already taken, then 15 and 5. Each section is sorted on its own, giving {5, 10,
    // 20, 30, 5, 15}, with seven draws and 2 repeats.
    void sectionsInOrderSortedWithoutRepeats() {
        openExam(sectionExam());
        basGlobals::ExamInfo.ExamInfoExamDef =
            QStringLiteral("{SectionCount=2}{Section1=3,12}{Section2=2,7}");
        // Section 1 draws 30, 10, 30 again, 20; section 2 draws 20 (taken in section 1), 15, 5.
        h->random->values = {sectionDraw(12, 30), sectionDraw(12, 10), sectionDraw(12, 30),
                             sectionDraw(12, 20), sectionDraw(7, 20),  sectionDraw(7, 15),
                             sectionDraw(7, 5)};
        logToFile();
        QVERIFY(BuildExamDefArray(db, view));
        QCOMPARE(basGlobals::QArray, QList<qint32>({5, 10, 20, 30, 5, 15}));
        QCOMPARE(h->random->draws, 7);
        // Progress restarts for each section: thirds for section 1, halves for section 2.
        QCOMPARE(view.progress, QList<int>({33, 67, 100, 50, 100}));
        QCOMPARE(view.calls, QStringList({"begin", "end"}));
        QVERIFY(h->messages->shown.isEmpty());

        const QString text = log();
        for (const QString &line :
             {QStringLiteral("QArray unsorted"), QStringLiteral("  Array index # 1-->30"),
              QStringLiteral("  Array index # 2-->10"), QStringLiteral("QArray sorted"),
              QStringLiteral("  Array index # 1-->10"), QStringLiteral("End of QArray"),
              QStringLiteral("Added 3 for category # 12"),
              QStringLiteral("Added 2 for category # 7"),
              QStringLiteral("This many dupes were hit 2"), QStringLiteral("Final array"),
              QStringLiteral("Index #5 -->15"), QStringLiteral("End Final Array"),
              ExamSql::SectionQuestions(QStringLiteral("7"))})
            QVERIFY2(text.contains(line), qPrintable(line));
    }

    // A section over group 9 takes web simulation 40, while a random build over the same exam
    // skips it.
    void webSimulationOnlyThroughSections() {
        openExam(sectionExam());
        basGlobals::ExamInfo.ExamInfoExamDef = QStringLiteral("{SectionCount=1}{Section1=2,9}");
        QVERIFY(BuildExamDefArray(db, view));
        QCOMPARE(basGlobals::QArray, QList<qint32>({2, 40, 41}));

        // A random exam over the same file never holds question 40; with more asked than
        // there are, it holds every other question once.
        basGlobals::ExamInfo.ExamInfoExamQuestions = 40;
        QVERIFY(BuildRandomExam(db, view, kSimulatedExam));
        QCOMPARE(basGlobals::QArray.at(0), 6);
        QCOMPARE(setOf(basGlobals::QArray), QSet<qint32>({5, 10, 15, 20, 30, 41}));
        QVERIFY(h->random->draws < 1000); // done once every question is in, not after 4000 repeats
    }

    // Each row gives a section definition that runs out of questions, the message shown and the
    // draws taken. Row 1 needs one draw for section 1, then group 7, which holds 3, cannot give 4
    // and fails without drawing.
    void sectionRunsShort_data() {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("draws");
        QTest::newRow("fewer questions than asked")
            << "{SectionCount=2}{Section1=1,12}{Section2=4,7}"
            << "Could not find enough questions in category 7. Selecting questions at random." << 1;
        // Group 8 holds only question 20, which section 1 has already taken: three questions
        // and 8000 repeats in all.
        QTest::newRow("8000 repeated draws")
            << "{SectionCount=2}{Section1=3,12}{Section2=1,8}"
            << "Could not find enough questions in category 8. Selecting questions at random."
            << 8003;
    }
    void sectionRunsShort() {
        QFETCH(QString, definition);
        QFETCH(QString, message);
        QFETCH(int, draws);
        openExam(sectionExam());
        basGlobals::ExamInfo.ExamInfoExamDef = definition;
        // A failed section build resets `QArray` to just a zero count and shows the message with a
        // critical icon and the app title as caption.
        QVERIFY(!BuildExamDefArray(db, view));
        QCOMPARE(basGlobals::QArray, QList<qint32>{0});
        QCOMPARE(h->messages->texts(), QStringList{message});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("Title"));
        QCOMPARE(h->random->draws, draws);
        QCOMPARE(view.calls, QStringList({"begin", "end"}));

        // The start falls back to a random exam of the same kind.
        h->messages->shown.clear();
        view.calls.clear();
        // `AssembleExam` tries the sections again, so the same message appears once more. It then
        // builds a random exam of 3, as the extra events, begin and end calls show.
        QVERIFY(AssembleExam(db, view, kSimulatedExam));
        QCOMPARE(h->messages->texts(), QStringList{message});
        QCOMPARE(basGlobals::QArray.at(0), 3);
        QVERIFY(!setOf(basGlobals::QArray).contains(40));
        QCOMPARE(view.calls, QStringList({"begin", "end", "events", "begin", "end"}));
    }

    // Each row gives a definition that is broken or has no sections, and the log text
    // `BuildExamDefArray` must write. No message box is shown.
    void malformedDefinition_data() {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("logged");
        QTest::newRow("section without comma") << "{SectionCount=2}{Section1=1,12}{Section2=2;7}"
                                               << "Error getting Exam Definition.\r\n2;7";
        QTest::newRow("section missing") << "{SectionCount=2}{Section1=1,12}"
                                         << "Error getting Exam Definition.\r\n";
        QTest::newRow("GroupID not a number") << "{SectionCount=1}{Section1=1,7 OR 1=1}"
                                              << "Error getting Exam Definition.\r\n1,7 OR 1=1";
        QTest::newRow("no sections") << "{SectionCount=0}{Section1=1,12}"
                                     << "Error in BEDA. {SectionCount=0}{Section1=1,12}";
        QTest::newRow("section count not a number") << "{SectionCount=two}"
                                                    << "Error in BEDA. {SectionCount=two}";
        QTest::newRow("no definition") << ""
                                       << "Error in BEDA. ";
    }
    void malformedDefinition() {
        QFETCH(QString, definition);
        QFETCH(QString, logged);
        openExam(sectionExam());
        basGlobals::ExamInfo.ExamInfoExamDef = definition;
        logToFile();
        QVERIFY(!BuildExamDefArray(db, view));
        QCOMPARE(basGlobals::QArray, QList<qint32>{0});
        QVERIFY(h->messages->shown.isEmpty());
        QVERIFY2(log().contains(logged), qPrintable(log()));

        // Without sections (or with a broken one) the start draws at random, silently.
        QVERIFY(AssembleExam(db, view, kSimulatedExam));
        QVERIFY(h->messages->shown.isEmpty());
        QCOMPARE(basGlobals::QArray.at(0), 3);
    }

    // With a section count of 0 `AssembleExam` never attempts sections: there is no BEDA error and
    // no begin/end pair before the random build.
    void noSectionsSkipsTheDefinition() {
        openExam(sectionExam());
        basGlobals::ExamInfo.ExamInfoExamDef = QStringLiteral("{SectionCount=0}");
        logToFile();
        QVERIFY(AssembleExam(db, view, kSimulatedExam));
        QVERIFY(!log().contains(QStringLiteral("Error in BEDA.")));
        QCOMPARE(view.calls, QStringList({"events", "begin", "end"}));
    }

    // Draws 30, 5, 30 again, then 41. A random exam keeps draw order without sorting, and counts
    // the repeat once. Six questions qualify, since 40 is a web simulation.
    void randomDrawOrderAndRepeats() {
        openExam(sectionExam());
        logToFile();
        h->random->values = {wholeDraw(30), wholeDraw(5), wholeDraw(30), wholeDraw(41)};
        QVERIFY(BuildRandomExam(db, view, kSimulatedExam));
        QCOMPARE(basGlobals::QArray, QList<qint32>({3, 30, 5, 41}));
        QCOMPARE(view.progress, QList<int>({33, 67, 100}));
        QCOMPARE(view.calls, QStringList({"events", "begin", "end"}));
        QVERIFY(log().contains(QStringLiteral("Total Number of Questions = 6")));
        QVERIFY(log().contains(QStringLiteral("This many dupes were hit 1")));
        QVERIFY(h->messages->shown.isEmpty());
    }

    // Each row gives a group list and the pool its draws must come from; group 9 adds only 41
    // because 40 is a web simulation.
    void subcategoryRestriction_data() {
        QTest::addColumn<QString>("groupIds");
        QTest::addColumn<QList<qint32>>("pool");
        QTest::newRow("two groups") << "7,9" << QList<qint32>{5, 15, 20, 41};
        QTest::newRow("blanks as the command line gives them")
            << " 12 " << QList<qint32>{10, 20, 30};
    }
    void subcategoryRestriction() {
        QFETCH(QString, groupIds);
        QFETCH(QList<qint32>, pool);
        openExam(sectionExam());
        basGlobals::ExamInfo.ExamInfoExamQuestions = 3;
        QVERIFY(BuildRandomExam(db, view, kSimulatedExam, groupIds));
        QCOMPARE(basGlobals::QArray.at(0), 3);
        const QSet<qint32> drawn = setOf(basGlobals::QArray);
        QCOMPARE(drawn.size(), 3);
        QVERIFY(QSet<qint32>(pool.cbegin(), pool.cend()).contains(drawn));
    }

    // Group 8 adds only question 20, so 40 questions cannot be found among 10, 20 and 30. Drawing
    // stops after 4000 repeats, and the exam keeps the 3 it has.
    void shortPoolStopsAfterRepeats() {
        // Question 20 is a row for each of groups 12, 7 and 8: five rows, three questions.
        openExam(sectionExam());
        basGlobals::ExamInfo.ExamInfoExamQuestions = 40;
        logToFile();
        QVERIFY(BuildRandomExam(db, view, kSimulatedExam, QStringLiteral("12,8")));
        QCOMPARE(basGlobals::QArray.at(0), 3);
        QCOMPARE(setOf(basGlobals::QArray), QSet<qint32>({10, 20, 30}));
        QVERIFY(log().contains(QStringLiteral("Total Number of Questions = 4")));
        QVERIFY(log().contains(QStringLiteral("This many dupes were hit 4000")));
    }

    // Each row gives a group list that matches nothing and the question count asked. Removing 20
    // and 41 leaves group 8 empty and group 9 with only web simulation 40. Lists that are not
    // plain comma-separated numbers match nothing, and so does an exam asking for 0.
    void noMatch_data() {
        QTest::addColumn<QString>("groupIds");
        QTest::addColumn<int>("asked");
        QTest::newRow("no such group") << "99" << 3;
        QTest::newRow("only web simulations") << "9,8,40" << 3;
        QTest::newRow("mode switch after the list") << "3 /EXAM" << 3;
        QTest::newRow("clause") << "1) OR (1=1" << 3;
        QTest::newRow("blank") << " " << 3;
        QTest::newRow("exam that asks for nothing") << "" << 0;
    }
    void noMatch() {
        QFETCH(QString, groupIds);
        QFETCH(int, asked);
        ExamFixture exam = sectionExam();
        exam.questions.removeIf([](const FixtureQuestion &q) { return q.qid == 20; });
        exam.questions.removeIf([](const FixtureQuestion &q) { return q.qid == 41; });
        openExam(exam);
        basGlobals::ExamInfo.ExamInfoExamQuestions = qint16(asked);
        // A stale array, to show that the failure overwrites it with a zero count.
        basGlobals::QArray = {2, 10, 30};
        QVERIFY(!BuildRandomExam(db, view, kSimulatedExam, groupIds));
        QCOMPARE(h->messages->texts(), QStringList{"No matching questions were found,"});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
        QCOMPARE(basGlobals::QArray, QList<qint32>{0});
        QCOMPARE(h->random->draws, 0);
        QCOMPARE(view.calls, QStringList({"events", "begin", "end"}));
    }

    // On a closed database `BuildRandomExam` shows one plain OK box with the code in its text,
    // while `BuildExamDefArray` only writes log lines.
    void databaseErrors() {
        openExam(sectionExam());
        logToFile();
        db.close();
        QVERIFY(!BuildRandomExam(db, view, kSimulatedExam));
        QCOMPARE(h->messages->shown.size(), 1);
        const platform::MessageRequest box = h->messages->shown.first();
        QVERIFY2(box.text.startsWith(QStringLiteral("Build Simulated Exam: 3420  ")),
                 qPrintable(box.text));
        QCOMPARE(box.icon, MsgIcon::None);
        QCOMPARE(box.buttons, platform::MsgButtons::OK);

        h->messages->shown.clear();
        basGlobals::ExamInfo.ExamInfoExamDef = QStringLiteral("{SectionCount=1}{Section1=1,12}");
        QVERIFY(!BuildExamDefArray(db, view));
        QVERIFY(h->messages->shown.isEmpty());
        QVERIFY(log().contains(QStringLiteral("Error in BuildExamDefArray. 3420")));
        QVERIFY(log().contains(QStringLiteral("ERROR EH_BuildExamDefArray")));
    }

    // Each row gives the optional info columns and whether the difficulty settings are usable.
    // They need at least two levels, each with both TEXTn and NUMGROUPn. Keys match in any case.
    void difficultySettings_data() {
        QTest::addColumn<InfoColumns>("info");
        QTest::addColumn<bool>("usable");
        using Info = InfoColumns;
        const QString column = QStringLiteral("Difficulty");
        QTest::newRow("three levels") << Info{{column, kDifficulty}} << true;
        QTest::newRow("keys in any case")
            << Info{{column, "{numlevels=2}{text1=A}{numgroup1=1}{Text2=B}{NumGroup2=2}"}} << true;
        QTest::newRow("one level")
            << Info{{column, "{NumLevels=1}{TEXT1=A}{NUMGROUP1=1}"}} << false;
        QTest::newRow("a level without its group")
            << Info{{column, "{NumLevels=2}{TEXT1=A}{NUMGROUP1=1}{TEXT2=B}"}} << false;
        QTest::newRow("count not a number") << Info{{column, "{NumLevels=x}"}} << false;
        QTest::newRow("empty") << Info{{column, ""}} << false;
        QTest::newRow("no column") << Info{} << false;
    }
    void difficultySettings() {
        QFETCH(InfoColumns, info);
        QFETCH(bool, usable);
        ExamFixture exam = sectionExam();
        exam.info.optional = info;
        openExam(exam);
        basGlobals::DialogMessage = QStringLiteral("before");
        // Success copies the column text into `DialogMessage`; failure leaves it alone.
        QCOMPARE(ReadDifficultySettings(db), usable);
        QCOMPARE(basGlobals::DialogMessage,
                 usable ? info.first().second : QStringLiteral("before"));
    }

    // The dialog gets the difficulty text, and its "(3,4)" reply limits draws to priorities 3 and
    // 4. The counts it returns become the exam's questions and minutes.
    void skillsAssessmentByLevel() {
        ExamFixture exam = sectionExam();
        exam.info.optional = {{QStringLiteral("Difficulty"), kDifficulty}};
        openExam(exam);
        view.replies = {{QStringLiteral("(3,4)"), 2, 25}};
        QVERIFY(BuildRandomExam(db, view, kSkillsAssessment));
        QCOMPARE(view.inputs, QStringList{kDifficulty});
        QCOMPARE(view.calls, QStringList({"dialog", "events", "begin", "end"}));
        // Priority 3 or 4 and no web simulation: questions 20 and 30 only.
        QCOMPARE(basGlobals::QArray.at(0), 2);
        QCOMPARE(setOf(basGlobals::QArray), QSet<qint32>({20, 30}));
        QCOMPARE(basGlobals::ExamInfo.ExamInfoExamQuestions, 2);
        QCOMPARE(basGlobals::ExamInfo.ExamInfoExamMinutes, 25);
    }

    // Without a Difficulty column the dialog is given "QDONLY" and only sets counts; web
    // simulations stay out.
    void skillsAssessmentQuantityOnly() {
        openExam(sectionExam());
        view.replies = {{QStringLiteral("OK"), 4, 10}};
        QVERIFY(BuildRandomExam(db, view, kSkillsAssessment));
        QCOMPARE(view.inputs, QStringList{"QDONLY"});
        QCOMPARE(basGlobals::QArray.at(0), 4);
        QVERIFY(!setOf(basGlobals::QArray).contains(40));
        QCOMPARE(basGlobals::ExamInfo.ExamInfoExamQuestions, 4);
        QCOMPARE(basGlobals::ExamInfo.ExamInfoExamMinutes, 10);
    }

    // Each row says whether the exam has difficulty levels, the dialog reply, and the messages
    // expected. An empty reply cancels with no message, while a reply whose levels match nothing
    // shows the no-match message. Either way nothing is drawn.
    void skillsAssessmentReplies_data() {
        QTest::addColumn<bool>("levels");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("cancelled, levels") << true << "" << QStringList{};
        QTest::newRow("cancelled, quantity only") << false << "" << QStringList{};
        QTest::newRow("level list with a clause")
            << true << "(3) OR (1=1)" << QStringList{"No matching questions were found,"};
        QTest::newRow("levels nobody has")
            << true << "(7,8)" << QStringList{"No matching questions were found,"};
    }
    void skillsAssessmentReplies() {
        QFETCH(bool, levels);
        QFETCH(QString, reply);
        QFETCH(QStringList, messages);
        ExamFixture exam = sectionExam();
        if (levels)
            exam.info.optional = {{QStringLiteral("Difficulty"), kDifficulty}};
        openExam(exam);
        view.replies = {{reply, 9, 99}};
        QVERIFY(!AssembleExam(db, view, kSkillsAssessment));
        QCOMPARE(h->messages->texts(), messages);
        QCOMPARE(basGlobals::QArray, QList<qint32>{0});
        QCOMPARE(h->random->draws, 0);
        // On cancel the dialog is the only call and the question and minute counts keep their
        // defaults.
        if (reply.isEmpty()) {
            QCOMPARE(view.calls, QStringList{"dialog"});
            QCOMPARE(basGlobals::ExamInfo.ExamInfoExamQuestions, 3);
            QCOMPARE(basGlobals::ExamInfo.ExamInfoExamMinutes, 60);
        }
    }

    // Asking 9 from group 12, which holds 3, fails with the section message. The skills dialog
    // then runs in quantity-only mode and builds 2 questions.
    void skillsAssessmentAfterSectionsFail() {
        openExam(sectionExam());
        basGlobals::ExamInfo.ExamInfoExamDef = QStringLiteral("{SectionCount=1}{Section1=9,12}");
        view.replies = {{QStringLiteral("OK"), 2, 15}};
        QVERIFY(AssembleExam(db, view, kSkillsAssessment));
        QCOMPARE(h->messages->texts(),
                 QStringList{"Could not find enough questions in category 12. Selecting "
                             "questions at random."});
        QCOMPARE(view.inputs, QStringList{"QDONLY"});
        QCOMPARE(basGlobals::QArray.at(0), 2);
    }

    // Kind 5 shows "Invalid test type", yet the call still returns true with 3 questions and no
    // dialog.
    void invalidKind() {
        openExam(sectionExam());
        QVERIFY(BuildRandomExam(db, view, 5));
        QCOMPARE(h->messages->texts(), QStringList{"Invalid test type"});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
        QCOMPARE(basGlobals::QArray.at(0), 3);
        QVERIFY(view.inputs.isEmpty());
    }

    void skillsPrompt() {
        QCOMPARE(
            SkillsAssessmentPrompt(20, 30),
            QStringLiteral("To begin the Skills Assessment session of 20 questions in 30 minutes, "
                           "click OK."));
    }
};

QTEST_GUILESS_MAIN(TstExamAssembly)
#include "tst_examassembly.moc"
