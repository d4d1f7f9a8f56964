/*
 * Tests the rectool command-line program as a separate process, through its build, dump and synth
 * commands and its usage errors. Each test runs the program with rectool(), then checks its exit
 * code, its standard error and the SQLite exam file it writes, read back through ExamDb. Bad
 * sources are made by editing a small base exam in JSON, or by splicing raw JSON text into one. A
 * fresh TestHarness before every test provides the file paths, and the test is expected to leave
 * its folder holding only the files that the checks name.
 */
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace {

// Both paths are joined at compile time from build macros, so the tests run the staged rectool
// binary and read the data files from the source tree.
const QString kRectool = QStringLiteral(TESMORA_STAGE_DIR "/rectool");
const QString kData = QStringLiteral(TESMORA_SOURCE_DIR "/tests/tools/data/");

// Outcome of one rectool run, with the exit code left at -1 when the program did not start, timed
// out or crashed.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Starts the program with the given arguments and waits at most 180 seconds for it to finish;
// standard output stays raw bytes because dump output is compared byte for byte.
Run rectool(const QStringList &args) {
    QProcess process;
    process.start(kRectool, args);
    Run run;
    // On a start failure or a timeout, only the error text is filled, so callers comparing the
    // exit code with 0, 1 or 2 fail and print that text.
    if (!process.waitForStarted() || !process.waitForFinished(180000)) {
        run.err = QStringLiteral("rectool did not run: ") + process.errorString();
        return run;
    }
    // A crash gives -1 rather than the meaningless exit code of an abnormal exit.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A read-only connection to an exam file for the length of a test step.
class ExamDb {
public:
    // Each instance registers a connection under its own name, so two exam files can be open at
    // once, as roundTrip does with ExamDb a and b.
    explicit ExamDb(const QString &path)
        : m_name(QStringLiteral("tst_rectool_%1").arg(++s_count)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // Read-only, so the checks can never alter a file that a later rectool run reads again.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
    }
    // Closes the connection and then unregisters its name. Any QSqlQuery on this connection must
    // be gone by now, which is why such a query is declared after its ExamDb in the same scope.
    ~ExamDb() {
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Looks the connection up by name on each call instead of keeping a handle, so the
    // destructor's removeDatabase finds no copy held by this object.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }

    // Column names in table order, taken from the table's record; the tests compare them as whole
    // lists or by slices from position 13 on.
    QStringList columns(const QString &table) const {
        QStringList names;
        const QSqlRecord record = db().record(table);
        for (int i = 0; i < record.count(); ++i)
            names << record.fieldName(i);
        return names;
    }
    // Every row as text with the storage class of each value, sorted.
    QStringList rows(const QString &table) const {
        // The table name goes straight into the SQL; only the constant names in kTables are
        // passed.
        QSqlQuery query(db());
        if (!query.exec(QStringLiteral("SELECT * FROM ") + table))
            qFatal("cannot read %s", qPrintable(table));
        QStringList rows;
        while (query.next()) {
            QStringList values;
            // Each value becomes "typeName:text", or NULL, so a value stored as a number and the
            // same value stored as text give different strings and a round trip cannot change
            // storage classes unnoticed.
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant v = query.value(i);
                values << (v.isNull() ? QStringLiteral("NULL")
                                      : QString::fromLatin1(v.typeName()) + QLatin1Char(':') +
                                            v.toString());
            }
            // Values are joined with '|'; row order from SELECT is not fixed, so the list is
            // sorted before it is returned.
            rows << values.join(QLatin1Char('|'));
        }
        rows.sort();
        return rows;
    }
    // First column of the first row of any query; a failing query or an empty result stops the
    // whole test run with qFatal instead of failing one check.
    QVariant value(const QString &sql) const {
        QSqlQuery query(db());
        if (!query.exec(sql) || !query.next())
            qFatal("query failed: %s", qPrintable(sql));
        return query.value(0);
    }

private:
    // Never reset, so connection names stay unique across every test function and data row in the
    // process.
    static inline int s_count = 0;
    QString m_name;
};

// Four tables, compared one by one in roundTrip for columns and rows.
const QStringList kTables = {QStringLiteral("tblQuestions"), QStringLiteral("tblGroups"),
                             QStringLiteral("tblMM_QuestionID2GroupID"), QStringLiteral("Info")};

// One valid question of type 2: CorrectAnswer is a bit mask over Answer0 to Answer4, so 1 (bit 0)
// marks Answer0 alone, and Groups links it to GroupID 3 of baseExam.
QJsonObject baseQuestion() {
    return QJsonObject{{QStringLiteral("QID"), 1},
                       {QStringLiteral("QTypeID"), 2},
                       {QStringLiteral("Question"), QStringLiteral("Yes?")},
                       {QStringLiteral("Answer0"), QStringLiteral("Yes")},
                       {QStringLiteral("Answer1"), QStringLiteral("No")},
                       {QStringLiteral("CorrectAnswer"), 1},
                       {QStringLiteral("Explanation"), QStringLiteral("")},
                       {QStringLiteral("Priority"), 1},
                       {QStringLiteral("Groups"), QJsonArray{3}}};
}

// The smallest source that builds: one group with GroupID 3 and the one question from
// baseQuestion. Each bad-input row changes a single thing in it.
QJsonObject baseExam() {
    return QJsonObject{
        {QStringLiteral("format"), QStringLiteral("tesmora-exam/1")},
        {QStringLiteral("info"), QJsonObject{{QStringLiteral("Name"), QStringLiteral("Bad")},
                                             {QStringLiteral("PassingScore"), 700},
                                             {QStringLiteral("HEIOU"), 1},
                                             {QStringLiteral("EMITTSEST"), 1}}},
        {QStringLiteral("groups"),
         QJsonArray{QJsonObject{{QStringLiteral("GroupID"), 3},
                                {QStringLiteral("Name"), QStringLiteral("G")}}}},
        {QStringLiteral("questions"), QJsonArray{baseQuestion()}}};
}

QByteArray toJson(const QJsonObject &exam) {
    return QJsonDocument(exam).toJson();
}

// The base exam with its first question changed.
QByteArray withQuestion(const std::function<void(QJsonObject &)> &change) {
    // The question is rebuilt from baseQuestion and then replaces the question list, so the
    // changed question is the only one and reports as questions[0] with QID 1 unless the change
    // alters its QID.
    QJsonObject exam = baseExam();
    QJsonObject q = baseQuestion();
    change(q);
    exam[QStringLiteral("questions")] = QJsonArray{q};
    return toJson(exam);
}

// For changes outside the question, such as info, groups, format or questionColumns.
QByteArray withExam(const std::function<void(QJsonObject &)> &change) {
    QJsonObject exam = baseExam();
    change(exam);
    return toJson(exam);
}

// A source whose text "@@@" is replaced by raw JSON text, for escapes the writer never makes.
QByteArray withRawText(const QByteArray &source, const QByteArray &raw) {
    QByteArray json = source;
    // replace() changes every "@@@"; the base exam holds none, so only the field that a change set
    // to "@@@" receives the raw text.
    return json.replace("@@@", raw);
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file read
// the same.
QByteArray readAll(const QString &path) {
    QFile file(path);
    // The file closes when QFile goes out of scope.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TstRectool : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init and cleanup around every test function and every data row, so each gets a
    // new TestHarness and the previous one is destroyed first.
    void init() { m_harness = std::make_unique<TestHarness>(); }
    void cleanup() { m_harness.reset(); }

    // Two sources from the data folder, plus an empty source that makes roundTrip produce the
    // first file with synth instead of build.
    void roundTrip_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("every type and optional column") << kData + QStringLiteral("full.json");
        QTest::newRow("no optional columns") << kData + QStringLiteral("minimal.json");
        // An empty path selects synth with 150 questions and 6 groups.
        QTest::newRow("synthetic") << QString();
    }
    // build, dump, build again: the same rows, columns and counters in both files.
    void roundTrip() {
        // Build or synth writes first.rec; its dump is saved as dumped.json; that is built into
        // second.rec. The two files are then compared.
        QFETCH(QString, source);
        const QString first = m_harness->path(QStringLiteral("first.rec"));
        const QString second = m_harness->path(QStringLiteral("second.rec"));
        const QString dumped = m_harness->path(QStringLiteral("dumped.json"));

        // Only an empty source takes the synth branch; every other row builds from its JSON file.
        const Run made = source.isEmpty()
                             ? rectool({QStringLiteral("synth"), QStringLiteral("--questions"),
                                        QStringLiteral("150"), QStringLiteral("--groups"),
                                        QStringLiteral("6"), first})
                             : rectool({QStringLiteral("build"), source, first});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        const Run dump = rectool({QStringLiteral("dump"), first});
        QVERIFY2(dump.exitCode == 0, qPrintable(dump.err));
        // A dump of a file rectool itself wrote must produce no warnings; dumpOfAForeignFile shows
        // that warnings go to standard error.
        QVERIFY(dump.err.isEmpty());
        m_harness->writeFile(QStringLiteral("dumped.json"), dump.out);
        const Run rebuilt = rectool({QStringLiteral("build"), dumped, second});
        QVERIFY2(rebuilt.exitCode == 0, qPrintable(rebuilt.err));

        // Both connections stay open for the loop below, which relies on ExamDb's distinct
        // connection names.
        const ExamDb a(first);
        const ExamDb b(second);
        for (const QString &table : kTables) {
            QCOMPARE(b.columns(table), a.columns(table));
            QCOMPARE(b.rows(table), a.rows(table));
        }
        // Dumping the rebuilt file must give back the same bytes, so the dump layout is fixed for
        // a given exam.
        QCOMPARE(rectool({QStringLiteral("dump"), second}).out, dump.out);
    }

    // What the file holds for the full example: scrambled and plain columns, column order,
    // defaults, counters and texts beyond ASCII.
    void storedForm() {
        // Builds the full example once and then checks the stored values of single questions by
        // their QID.
        const QString rec = m_harness->path(QStringLiteral("full.rec"));
        const Run run =
            rectool({QStringLiteral("build"), kData + QStringLiteral("full.json"), rec});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const ExamDb db(rec);

        // The first 13 columns are the fixed question columns; the optional ones follow in the
        // order Notes, Web, Bitmap.
        QCOMPARE(db.columns(QStringLiteral("tblQuestions")).mid(13),
                 QStringList(
                     {QStringLiteral("Notes"), QStringLiteral("Web"), QStringLiteral("Bitmap")}));
        // Nine Info columns for the full example; the foreign file in dumpOfAForeignFile has only
        // four.
        QCOMPARE(db.columns(QStringLiteral("Info")).size(), 9);

        const QString plain = QStringLiteral("Which port does DNS use? «ünïcödé» 🙂");
        // The question text is stored scrambled, must differ from the plain text, must match
        // ScrambleText and must come back with UnscrambleText, including the non-ASCII characters
        // and the emoji beyond the Basic Multilingual Plane.
        const QString stored =
            db.value(QStringLiteral("SELECT Question FROM tblQuestions WHERE QID = 11")).toString();
        QVERIFY(stored != plain);
        QCOMPARE(stored, ScrambleText(plain));
        QCOMPARE(UnscrambleText(stored), plain);
        QCOMPARE(
            db.value(QStringLiteral("SELECT Answer0 FROM tblQuestions WHERE QID = 16")).toString(),
            ScrambleText(QStringLiteral("router.png;router.rgn;Console;")));
        QCOMPARE(
            db.value(QStringLiteral("SELECT Bitmap FROM tblQuestions WHERE QID = 10")).toString(),
            ScrambleText(QStringLiteral("exhibits\\fig1")));
        // Explanation is stored as plain text, unlike Question, Answer0, Bitmap and ExamDef.
        QCOMPARE(db.value(QStringLiteral("SELECT Explanation FROM tblQuestions WHERE QID = 13"))
                     .toString(),
                 QStringLiteral("DNS."));
        // ExamDef is scrambled as well; the check unscrambles it rather than comparing the raw
        // column.
        QCOMPARE(UnscrambleText(db.value(QStringLiteral("SELECT ExamDef FROM Info")).toString()),
                 QStringLiteral("{SectionCount=2}{Section1=2,1}{Section2=1,2}"));
        QCOMPARE(db.value(QStringLiteral("SELECT Author FROM Info")).toString(),
                 QStringLiteral("Ada Example and Bo Sample"));
        // A question without a note, and one with an empty note, both store one blank.
        QCOMPARE(
            db.value(QStringLiteral("SELECT Notes FROM tblQuestions WHERE QID = 11")).toString(),
            QStringLiteral(" "));
        QCOMPARE(
            db.value(QStringLiteral("SELECT Notes FROM tblQuestions WHERE QID = 16")).toString(),
            QStringLiteral(" "));
        // An empty Answer4 is stored as an empty text, not as NULL, which typeof() tells apart.
        QCOMPARE(db.value(QStringLiteral("SELECT typeof(Answer4) FROM tblQuestions WHERE QID = 11"))
                     .toString(),
                 QStringLiteral("text"));
        // Both counters are read in one query by joining them with '/', so one comparison covers
        // both values.
        QCOMPARE(
            db.value(QStringLiteral(
                         "SELECT TimesAsked || '/' || TimesRight FROM tblQuestions WHERE QID = 10"))
                .toString(),
            QStringLiteral("4/3"));
        // Eight rows in the link table for the seven questions of the full example.
        QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM tblMM_QuestionID2GroupID")).toInt(),
                 8);

        // The dump gives the plain texts back.
        const QJsonObject dumped =
            QJsonDocument::fromJson(rectool({QStringLiteral("dump"), rec}).out).object();
        // Questions come out in an order where questions[1] is QID 11, whose plain text was
        // checked above.
        const QJsonArray questions = dumped[QStringLiteral("questions")].toArray();
        QCOMPARE(questions.size(), 7);
        QCOMPARE(questions[1].toObject()[QStringLiteral("Question")].toString(), plain);
        // The first question checks that carriage return, line feed and runs of backslashes
        // survive a build and a dump unchanged.
        QCOMPARE(questions[0].toObject()[QStringLiteral("Question")].toString(),
                 QStringLiteral(
                     "Mark the link-state protocols.\r\nSee \\\\\\topology.png\\\\\\ first."));
    }

    // Each row holds a source and a fragment that must appear in the error message; most fragments
    // are prefixes, so the rest of each message is free to change.
    void badInput_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("place");

        // The third line holds "  \"info\": {," and the stray comma is its twelfth character, so
        // line and column both count from 1.
        QTest::newRow("invalid JSON")
            << QByteArray("{\n  \"format\": \"tesmora-exam/1\",\n  \"info\": {,\n")
            << QStringLiteral("line 3, column 12: invalid JSON");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("line 1, column 1");
        QTest::newRow("text before the object, on several lines")
            << QByteArray("oupID\": 3 }\n{\n}\n")
            << QStringLiteral("line 1, column 1: invalid JSON");
        // Valid JSON that is not an object is rejected as well.
        QTest::newRow("not an object") << QByteArray("[1, 2]") << QStringLiteral("one JSON object");
        // Only the "format: " prefix is checked, so the wording after it may change.
        QTest::newRow("wrong format") << withExam([](QJsonObject &e) {
            e[QStringLiteral("format")] = QStringLiteral("tesmora-exam/9");
        }) << QStringLiteral("format: ");
        QTest::newRow("missing info")
            << withExam([](QJsonObject &e) { e.remove(QStringLiteral("info")); })
            << QStringLiteral("info: missing");
        // 40000 is rejected for HEIOU, so that field has an upper limit below it.
        QTest::newRow("info number out of range") << withExam([](QJsonObject &e) {
            QJsonObject info = e[QStringLiteral("info")].toObject();
            info[QStringLiteral("HEIOU")] = 40000;
            e[QStringLiteral("info")] = info;
        }) << QStringLiteral("info.HEIOU: 40000 is out of range");
        // The path names the array index and the field, and the QID in parentheses once the
        // question's QID is known.
        QTest::newRow("missing required field")
            << withQuestion([](QJsonObject &q) { q.remove(QStringLiteral("Explanation")); })
            << QStringLiteral("questions[0].Explanation (QID 1): missing");
        // Without a QID there is nothing to put in parentheses, so the message gives the index
        // alone.
        QTest::newRow("missing QID")
            << withQuestion([](QJsonObject &q) { q.remove(QStringLiteral("QID")); })
            << QStringLiteral("questions[0].QID: missing");
        // A number written as text is rejected; the type check does not convert.
        QTest::newRow("wrong type")
            << withQuestion(
                   [](QJsonObject &q) { q[QStringLiteral("Priority")] = QStringLiteral("1"); })
            << QStringLiteral(
                   "questions[0].Priority (QID 1): expected a whole number, found a text");
        // 1.5 is a JSON number but not a whole one, so it is rejected.
        QTest::newRow("fraction") << withQuestion([](QJsonObject &q) {
            q[QStringLiteral("CorrectAnswer")] = 1.5;
        }) << QStringLiteral("questions[0].CorrectAnswer (QID 1): expected a whole number");
        // A misspelled field name is reported rather than ignored.
        QTest::newRow("unknown field") << withQuestion([](QJsonObject &q) {
            q[QStringLiteral("Anwser1")] = QStringLiteral("x");
        }) << QStringLiteral("questions[0].Anwser1 (QID 1): unknown field");
        // Two identical questions: the second is the one reported, with the index of the first in
        // parentheses.
        QTest::newRow("duplicate QID") << withExam([](QJsonObject &e) {
            QJsonObject other = baseQuestion();
            e[QStringLiteral("questions")] = QJsonArray{baseQuestion(), other};
        }) << QStringLiteral("questions[1].QID (QID 1): QID 1 is used twice (also questions[0])");
        // A second group reusing GroupID 3 is reported at groups[1].
        QTest::newRow("duplicate GroupID") << withExam([](QJsonObject &e) {
            const QJsonObject g{{QStringLiteral("GroupID"), 3},
                                {QStringLiteral("Name"), QStringLiteral("Again")}};
            QJsonArray groups = e[QStringLiteral("groups")].toArray();
            groups.append(g);
            e[QStringLiteral("groups")] = groups;
        }) << QStringLiteral("groups[1].GroupID: GroupID 3 is used twice");
        // Groups [3, 4]: the bad link is at index 1, because only GroupID 3 exists.
        QTest::newRow("missing group") << withQuestion([](QJsonObject &q) {
            q[QStringLiteral("Groups")] = QJsonArray{3, 4};
        }) << QStringLiteral("questions[0].Groups[1] (QID 1): GroupID 4 is not in groups");
        // 4 is bit 2, which marks Answer2; the base question has only Answer0 and Answer1.
        QTest::newRow("single answer names an empty answer")
            << withQuestion([](QJsonObject &q) { q[QStringLiteral("CorrectAnswer")] = 4; })
            << QStringLiteral("questions[0].CorrectAnswer (QID 1): 4 marks Answer2 as correct, but "
                              "Answer2 is empty");
        // QTypeID 1 allows several correct answers; 5 marks Answer0 and Answer2, and Answer2 holds
        // only blanks, which counts as empty.
        QTest::newRow("multiple answers name a blank answer") << withQuestion([](QJsonObject &q) {
            q[QStringLiteral("QTypeID")] = 1;
            q[QStringLiteral("Answer2")] = QStringLiteral("  ");
            q[QStringLiteral("CorrectAnswer")] = 5;
        }) << QStringLiteral("questions[0].CorrectAnswer (QID 1): 5 marks Answer2");
        // 32 is bit 5, one past Answer4, so it names Answer5.
        QTest::newRow("bit beyond Answer4")
            << withQuestion([](QJsonObject &q) { q[QStringLiteral("CorrectAnswer")] = 32; })
            << QStringLiteral("questions[0].CorrectAnswer (QID 1): 32 marks Answer5");
        // 3 marks Answer0 and Answer1, but type 2 takes a single correct answer.
        QTest::newRow("single answer with two correct")
            << withQuestion([](QJsonObject &q) { q[QStringLiteral("CorrectAnswer")] = 3; })
            << QStringLiteral("questions[0].CorrectAnswer (QID 1): 3 marks more than one answer");
        // A mask of 0 marks nothing, which is an error for type 2.
        QTest::newRow("no correct answer")
            << withQuestion([](QJsonObject &q) { q[QStringLiteral("CorrectAnswer")] = 0; })
            << QStringLiteral("questions[0].CorrectAnswer (QID 1): 0 marks no answer");
        // Answers must be filled from Answer0 onward without gaps; here Answer1 is empty while
        // Answer2 is not.
        QTest::newRow("gap in the answers") << withQuestion([](QJsonObject &q) {
            q[QStringLiteral("Answer1")] = QStringLiteral("");
            q[QStringLiteral("Answer2")] = QStringLiteral("No");
        }) << QStringLiteral("questions[0].Answer2 (QID 1): Answer1 is empty but Answer2 is not");
        // 8 is rejected; synthesizedExam finds the types 1 to 7.
        QTest::newRow("unknown type")
            << withQuestion([](QJsonObject &q) { q[QStringLiteral("QTypeID")] = 8; })
            << QStringLiteral("questions[0].QTypeID (QID 1): unknown question type 8");
        // An optional field is only accepted when questionColumns lists it; the base exam lists
        // none.
        QTest::newRow("optional field without its column") << withQuestion([](QJsonObject &q) {
            q[QStringLiteral("Web")] = QStringLiteral("{WebCount=0}");
        }) << QStringLiteral("questions[0].Web (QID 1): Web is not listed in questionColumns");
        // questionColumns takes only the optional column names, so "Memo" is rejected.
        QTest::newRow("unknown optional column") << withExam([](QJsonObject &e) {
            e[QStringLiteral("questionColumns")] = QJsonArray{QStringLiteral("Memo")};
        }) << QStringLiteral("questionColumns[0]: \"Memo\" is not an optional column");
        // Type 4 with a leading '#' makes Answer0 a pattern. The second "KEYWORD(" starts at
        // position 19 counted from 1, and its parenthesis is never closed.
        QTest::newRow("unclosed keyword") << withQuestion([](QJsonObject &q) {
            q[QStringLiteral("QTypeID")] = 4;
            q[QStringLiteral("Answer0")] = QStringLiteral("#KEYWORD(dns) AND KEYWORD(wins");
        }) << QStringLiteral("questions[0].Answer0 (QID 1): KEYWORD( at position 19");
        // Type 6 needs Answer0 in ITEM;TARGET form; "Yes" has no ';'.
        QTest::newRow("drag and drop without a pair") << withQuestion([](QJsonObject &q) {
            q[QStringLiteral("QTypeID")] = 6;
            q[QStringLiteral("CorrectAnswer")] = 0;
        }) << QStringLiteral("questions[0].Answer0 (QID 1): expected ITEM;TARGET");
        // With a valid pair, the CorrectAnswer of 1 is rejected because type 6 questions must keep
        // 0.
        QTest::newRow("drag and drop scored") << withQuestion([](QJsonObject &q) {
            q[QStringLiteral("QTypeID")] = 6;
            q[QStringLiteral("Answer0")] = QStringLiteral("a.png;b.png");
            q[QStringLiteral("Answer1")] = QStringLiteral("");
        }) << QStringLiteral("questions[0].CorrectAnswer (QID 1): 1: a drag-and-drop question");
        // A target of 51 characters is rejected.
        QTest::newRow("drag and drop target too long") << withQuestion([](QJsonObject &q) {
            q[QStringLiteral("QTypeID")] = 6;
            q[QStringLiteral("CorrectAnswer")] = 0;
            q[QStringLiteral("Answer0")] = QStringLiteral("a.png;") + QString(51, QLatin1Char('t'));
            q[QStringLiteral("Answer1")] = QStringLiteral("");
        }) << QStringLiteral("questions[0].Answer0 (QID 1): the target is 51 characters long");
        // Type 7 needs three ';'-terminated parts; this Answer0 leaves the region part empty.
        QTest::newRow("hot spot without region") << withQuestion([](QJsonObject &q) {
            q[QStringLiteral("QTypeID")] = 7;
            q[QStringLiteral("CorrectAnswer")] = 0;
            q[QStringLiteral("Answer0")] = QStringLiteral("router.png;router.rgn;");
        }) << QStringLiteral("questions[0].Answer0 (QID 1): expected PICTURE;REGIONFILE;REGION;");
        // A region name with a space is rejected, and the message quotes it without the blanks
        // around it.
        QTest::newRow("hot spot region of two words") << withQuestion([](QJsonObject &q) {
            q[QStringLiteral("QTypeID")] = 7;
            q[QStringLiteral("CorrectAnswer")] = 0;
            q[QStringLiteral("Answer0")] = QStringLiteral("router.png;router.rgn; File server ;");
        }) << QStringLiteral("questions[0].Answer0 (QID 1): the region name \"File server\"");
        // U+0005 sits at position 2 of "a\x05b", counted from 1, and is refused because the
        // Question column is scrambled.
        QTest::newRow("text that cannot be scrambled") << withQuestion([](QJsonObject &q) {
            q[QStringLiteral("Question")] = QStringLiteral("a") + QChar(5) + QStringLiteral("b");
        }) << QStringLiteral("questions[0].Question (QID 1): character U+0005 at position 2");
        // Half a surrogate pair is no text in any column, scrambled or not.
        const QByteArray half = "A\\ud800B";
        QTest::newRow("half a surrogate pair in an explanation")
            << withRawText(withQuestion([](QJsonObject &q) {
                               q[QStringLiteral("Explanation")] = QStringLiteral("@@@");
                           }),
                           half)
            << QStringLiteral("questions[0].Explanation (QID 1): position 2 holds half of a "
                              "surrogate pair");
        // A lone low surrogate as the whole group name is at position 1.
        QTest::newRow("half a surrogate pair in a group name")
            << withRawText(withExam([](QJsonObject &e) {
                               e[QStringLiteral("groups")] = QJsonArray{
                                   QJsonObject{{QStringLiteral("GroupID"), 3},
                                               {QStringLiteral("Name"), QStringLiteral("@@@")}}};
                           }),
                           "\\udc00")
            << QStringLiteral("groups[0].Name: position 1 holds half of a surrogate pair");
        // Author is a plain column, so surrogate checking covers columns that are not scrambled as
        // well.
        QTest::newRow("half a surrogate pair in the author")
            << withRawText(withExam([](QJsonObject &e) {
                               QJsonObject info = e[QStringLiteral("info")].toObject();
                               info[QStringLiteral("Author")] = QStringLiteral("@@@");
                               e[QStringLiteral("info")] = info;
                           }),
                           half)
            << QStringLiteral("info.Author: position 2 holds half of a surrogate pair");
        // Notes is listed in questionColumns, so the note is accepted as a field and only its text
        // is rejected.
        QTest::newRow("half a surrogate pair in a note")
            << withRawText(withExam([](QJsonObject &e) {
                               e[QStringLiteral("questionColumns")] =
                                   QJsonArray{QStringLiteral("Notes")};
                               QJsonObject q = baseQuestion();
                               q[QStringLiteral("Notes")] = QStringLiteral("@@@");
                               e[QStringLiteral("questions")] = QJsonArray{q};
                           }),
                           half)
            << QStringLiteral("questions[0].Notes (QID 1): position 2 holds half");
        // Answer patterns that no typed answer could ever match.
        const auto pattern = [](const QString &text) {
            // Each pattern row is the base question turned into type 4 with the given Answer0.
            return withQuestion([text](QJsonObject &q) {
                q[QStringLiteral("QTypeID")] = 4;
                q[QStringLiteral("Answer0")] = text;
            });
        };
        // Only the shared prefix is fixed; each row adds the start of the checker's own message.
        const QString never =
            QStringLiteral("questions[0].Answer0 (QID 1): the pattern can never match: ");
        // The messages show the pattern after translation: KEYWORD(A"B) becomes an Instr test, and
        // character 22 of that text, counted from 1, is the last quote, which opens a text that is
        // never closed.
        QTest::newRow("pattern: quote inside a keyword")
            << pattern(QStringLiteral("#KEYWORD(A\"B)"))
            << never + QStringLiteral("Unterminated string constant at character 22 of "
                                      "(Instr(\"ANSWER\", \"A\"B\") > 0)");
        // $ANSWER$ becomes the quoted text "ANSWER"; the translation is 11 characters long, so
        // character 12 is the end where the right side is missing.
        QTest::newRow("pattern: comparison without its right side")
            << pattern(QStringLiteral("#$ANSWER$ = "))
            << never + QStringLiteral("Syntax error at character 12 of \"ANSWER\" = ");
        QTest::newRow("pattern: unknown function")
            << pattern(QStringLiteral("#FOO($ANSWER$)"))
            << never + QStringLiteral("Type mismatch: 'FOO'");
        QTest::newRow("pattern: a text where a flag belongs")
            << pattern(QStringLiteral("#$ANSWER$ AND TRUE"))
            << never + QStringLiteral("Type mismatch at character");
        // Type 5 patterns are checked too; the number is too large for NOT and is reported as an
        // overflow.
        QTest::newRow("pattern: essay, number too large for NOT")
            << withQuestion([](QJsonObject &q) {
                   q[QStringLiteral("QTypeID")] = 5;
                   q[QStringLiteral("Answer0")] = QStringLiteral("#NOT 99999999999 OR KEYWORD(x)");
               })
            << never + QStringLiteral("Overflow at character");
    }
    // One clear message naming the place, a failing status, and no output file: an existing
    // one stays exactly as it was.
    void badInput() {
        // Each data row writes its source into work/ and builds into work/out.rec in the same
        // folder.
        QFETCH(QByteArray, source);
        QFETCH(QString, place);
        const QString json = m_harness->writeFile(QStringLiteral("work/bad.json"), source);
        const QString out = m_harness->path(QStringLiteral("work/out.rec"));
        QDir work(m_harness->path(QStringLiteral("work")));

        Run run = rectool({QStringLiteral("build"), json, out});
        // Exit code 1 for a bad source; usage errors give 2.
        QCOMPARE(run.exitCode, 1);
        // The message starts with "rectool: " and the source path, so the file at fault is named.
        QVERIFY2(run.err.startsWith(QStringLiteral("rectool: ") + json + QStringLiteral(": ")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(place), qPrintable(run.err));
        // Exactly one newline: the whole message fits on one line and nothing else is written to
        // standard error.
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        // Hidden files are listed too, so a temporary file left in the folder would fail this
        // check.
        QCOMPARE(work.entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("bad.json")});

        // A valid output now exists, and the same bad source must leave it byte for byte as it
        // was.
        const Run good =
            rectool({QStringLiteral("build"), kData + QStringLiteral("minimal.json"), out});
        QCOMPARE(good.exitCode, 0);
        const QByteArray before = readAll(out);
        run = rectool({QStringLiteral("build"), json, out});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(readAll(out), before);
        QCOMPARE(work.entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("bad.json"), QStringLiteral("out.rec")}));
    }

    // A second build over an existing file replaces its contents, and nothing from the full
    // example remains.
    void buildReplacesAnExistingExam() {
        const QString out = m_harness->path(QStringLiteral("exam.rec"));
        QCOMPARE(
            rectool({QStringLiteral("build"), kData + QStringLiteral("full.json"), out}).exitCode,
            0);
        // Building minimal.json over full.rec must give its name and its single question.
        QCOMPARE(rectool({QStringLiteral("build"), kData + QStringLiteral("minimal.json"), out})
                     .exitCode,
                 0);
        const ExamDb db(out);
        QCOMPARE(db.value(QStringLiteral("SELECT Name FROM Info")).toString(),
                 QStringLiteral("Minimal"));
        QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM tblQuestions")).toInt(), 1);
        // filter() matches ".tmp" anywhere in a name, so no temporary file of any such name may be
        // left behind.
        QCOMPARE(QDir(m_harness->folder())
                     .entryList(QDir::Files | QDir::Hidden)
                     .filter(QStringLiteral(".tmp")),
                 QStringList());
    }

    // Each row gives an output path inside the harness folder and the reason that must follow it
    // in the message.
    void buildCannotWrite_data() {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder")
            << QStringLiteral("missing/exam.rec") << QStringLiteral("the folder does not exist");
        QTest::newRow("output is a folder")
            << QStringLiteral("folder.rec") << QStringLiteral("is a folder");
    }
    void buildCannotWrite() {
        QFETCH(QString, out);
        QFETCH(QString, reason);
        // folder.rec is made as a directory for every row, so the second row can aim the output at
        // it.
        QDir(m_harness->folder()).mkdir(QStringLiteral("folder.rec"));
        const QString path = m_harness->path(out);
        const Run run =
            rectool({QStringLiteral("build"), kData + QStringLiteral("minimal.json"), path});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(path + QStringLiteral(": ") + reason), qPrintable(run.err));
        // Afterwards the folder may hold only folder.rec and temp: the failed build made no
        // "missing" folder and left no file.
        QCOMPARE(QDir(m_harness->folder())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("folder.rec"), QStringLiteral("temp")}));
    }

    // An empty content means no file is written, so the dump meets a path that does not exist.
    void dumpFailures_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << QByteArray() << QStringLiteral("no such file");
        QTest::newRow("not a database")
            << QByteArray("just text\n") << QStringLiteral("not a database");
    }
    // A failed dump exits with 1, writes nothing to standard output, and names the path and the
    // reason.
    void dumpFailures() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QString path = m_harness->path(QStringLiteral("exam.rec"));
        // Only non-empty content is written; the missing-file row leaves exam.rec absent.
        if (!content.isEmpty())
            m_harness->writeFile(QStringLiteral("exam.rec"), content);
        const Run run = rectool({QStringLiteral("dump"), path});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(path + QStringLiteral(": ")) && run.err.contains(reason),
                 qPrintable(run.err));
    }

    // An exam the program cannot use is still dumped, so that it can be mended, but the dump
    // fails and says why.
    void dumpOfAnInvalidExam_data() {
        // Each row is one SQL change to a built minimal exam, and the reason the dump must give
        // for it.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown type") << "UPDATE tblQuestions SET QTypeID = 99"
                                      << "questions[0].QTypeID (QID 1): unknown question type 99";
        // A NULL type is read as 0 and reported as unknown question type 0.
        QTest::newRow("type left empty") << "UPDATE tblQuestions SET QTypeID = NULL"
                                         << "questions[0].QTypeID (QID 1): unknown question type 0";
        QTest::newRow("correct answer beyond the answers")
            << "UPDATE tblQuestions SET CorrectAnswer = 99999"
            << "questions[0].CorrectAnswer (QID 1): 99999 is out of range";
        QTest::newRow("negative counter") << "UPDATE tblQuestions SET TimesAsked = -3"
                                          << "questions[0].TimesAsked (QID 1): -3 is out of range";
        // The expected index 1 puts the new link after the one already present for question 1.
        QTest::newRow("link to a missing group")
            << "INSERT INTO tblMM_QuestionID2GroupID VALUES (1, 77)"
            << "questions[0].Groups[1] (QID 1): GroupID 77 is not in groups";
    }
    // The exam is built, altered directly with SQL, then dumped: exit code 1, yet standard output
    // must still be valid JSON.
    void dumpOfAnInvalidExam() {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        const QString path = m_harness->path(QStringLiteral("exam.rec"));
        QCOMPARE(rectool({QStringLiteral("build"), kData + QStringLiteral("minimal.json"), path})
                     .exitCode,
                 0);
        // The change must leave runSql's result empty; on failure the statement is printed.
        QVERIFY2(runSql(path, change).isEmpty(), qPrintable(change));
        const Run dump = rectool({QStringLiteral("dump"), path});
        QCOMPARE(dump.exitCode, 1);
        // Only the last line of standard error is checked, so earlier lines of the dump may carry
        // other messages.
        const QString last = dump.err.trimmed().split(QLatin1Char('\n')).last();
        QVERIFY2(last.startsWith(QStringLiteral("rectool: ") + path +
                                 QStringLiteral(": not a valid exam: ") + reason),
                 qPrintable(dump.err));
        // Parsing must succeed, so the invalid exam is still written out as JSON.
        QJsonParseError error;
        QJsonDocument::fromJson(dump.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }

    // A file from elsewhere: no optional columns, an extra column, two Info rows, a link to a
    // question that is not there. The dump keeps what a source can hold, says what it left
    // out, and builds again.
    void dumpOfAForeignFile() {
        const QString path = m_harness->path(QStringLiteral("foreign.rec"));
        {
            // Written through a separate connection with write access, inside its own scope so the
            // database and query handles are gone before removeDatabase.
            const QString name = QStringLiteral("foreign");
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // 13 question columns plus Extra and no optional ones, an Info table with 4 columns
            // and 2 rows, and a link for QID 6, which has no question.
            const QStringList statements = {
                QStringLiteral("CREATE TABLE tblQuestions (QID INTEGER PRIMARY KEY, Question TEXT, "
                               "Answer0 TEXT, Answer1 TEXT, "
                               "Answer2 TEXT, Answer3 TEXT, Answer4 TEXT, CorrectAnswer INTEGER, "
                               "Explanation TEXT, "
                               "QTypeID INTEGER, Priority INTEGER, TimesAsked INTEGER, TimesRight "
                               "INTEGER, Extra TEXT)"),
                QStringLiteral("CREATE TABLE tblGroups (GroupID INTEGER PRIMARY KEY, Name TEXT)"),
                QStringLiteral(
                    "CREATE TABLE tblMM_QuestionID2GroupID (QID INTEGER, GroupID INTEGER)"),
                QStringLiteral("CREATE TABLE Info (Name TEXT, PassingScore INTEGER, HEIOU INTEGER, "
                               "EMITTSEST INTEGER)"),
                QStringLiteral("INSERT INTO Info VALUES ('First', 700, 10, 20)"),
                QStringLiteral("INSERT INTO Info VALUES ('Second', 1, 1, 1)"),
                QStringLiteral("INSERT INTO tblGroups VALUES (1, 'G')"),
                QStringLiteral("INSERT INTO tblQuestions VALUES (5, '%s', 'Fsx', 'St', NULL, NULL, "
                               "NULL, 1, NULL, 2, 1, 2, 1, 'x')"),
                QStringLiteral("INSERT INTO tblMM_QuestionID2GroupID VALUES (5, 1)"),
                QStringLiteral("INSERT INTO tblMM_QuestionID2GroupID VALUES (6, 1)")};
            for (const QString &sql : statements)
                QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
            // finish() releases the query's statement before the connection closes.
            q.finish();
            db.close();
        }
        // Called after the inner scope has ended, when no QSqlDatabase or QSqlQuery holds the
        // connection any more.
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));

        // Exit code 0 despite the oddities; each is reported on standard error instead.
        const Run dump = rectool({QStringLiteral("dump"), path});
        QVERIFY2(dump.exitCode == 0, qPrintable(dump.err));
        QVERIFY2(dump.err.contains(QStringLiteral("tblQuestions.Extra")), qPrintable(dump.err));
        // One of the two Info rows is used and the other is reported as a further row.
        QVERIFY2(dump.err.contains(QStringLiteral("Info has 1 further rows")),
                 qPrintable(dump.err));
        // The link to QID 6 is dropped and counted in the warning.
        QVERIFY2(dump.err.contains(QStringLiteral("1 links")), qPrintable(dump.err));
        const QJsonObject exam = QJsonDocument::fromJson(dump.out).object();
        QCOMPARE(exam[QStringLiteral("info")].toObject()[QStringLiteral("Name")].toString(),
                 QStringLiteral("First"));
        // With no optional columns in the file, the dump lists none.
        QCOMPARE(exam[QStringLiteral("questionColumns")].toArray().size(), 0);
        const QJsonObject q = exam[QStringLiteral("questions")].toArray().first().toObject();
        // The foreign file holds already-scrambled texts, so the dump gives their unscrambled
        // forms.
        QCOMPARE(q[QStringLiteral("Question")].toString(),
                 QStringLiteral(" n")); // "%s" unscrambled
        QCOMPARE(q[QStringLiteral("Answer0")].toString(), QStringLiteral("Ans"));
        // The NULL in Answer2 comes out as an empty text.
        QCOMPARE(q[QStringLiteral("Answer2")].toString(), QStringLiteral(""));
        // Only the link to the existing question remains, pointing at group 1.
        QCOMPARE(q[QStringLiteral("Groups")].toArray(), QJsonArray{1});

        // The repaired dump must build again without errors.
        const QString json = m_harness->writeFile(QStringLiteral("foreign.json"), dump.out);
        const Run build = rectool(
            {QStringLiteral("build"), json, m_harness->path(QStringLiteral("rebuilt.rec"))});
        QVERIFY2(build.exitCode == 0, qPrintable(build.err));
    }

    // Each row is an argument list that must be rejected before any work is done.
    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("unknown command") << QStringList{QStringLiteral("convert")};
        QTest::newRow("build without output")
            << QStringList{QStringLiteral("build"), QStringLiteral("a.json")};
        QTest::newRow("dump with two files") << QStringList{
            QStringLiteral("dump"), QStringLiteral("a.rec"), QStringLiteral("b.rec")};
        QTest::newRow("synth without groups")
            << QStringList{QStringLiteral("synth"), QStringLiteral("--questions"),
                           QStringLiteral("5"), QStringLiteral("x.rec")};
        QTest::newRow("synth with a bad number") << QStringList{
            QStringLiteral("synth"),    QStringLiteral("--questions"), QStringLiteral("many"),
            QStringLiteral("--groups"), QStringLiteral("2"),           QStringLiteral("x.rec")};
        // Zero questions is a usage error, not an empty exam.
        QTest::newRow("synth with zero questions") << QStringList{
            QStringLiteral("synth"),    QStringLiteral("--questions"), QStringLiteral("0"),
            QStringLiteral("--groups"), QStringLiteral("2"),           QStringLiteral("x.rec")};
        QTest::newRow("synth option without value")
            << QStringList{QStringLiteral("synth"), QStringLiteral("--seed")};
        QTest::newRow("synth with two outputs") << QStringList{
            QStringLiteral("synth"),    QStringLiteral("--questions"), QStringLiteral("5"),
            QStringLiteral("--groups"), QStringLiteral("2"),           QStringLiteral("x.rec"),
            QStringLiteral("y.rec")};
    }
    // Exit code 2 and the usage text on standard error.
    void usage() {
        QFETCH(QStringList, args);
        QStringList inFolder;
        // Arguments ending in ".rec" are moved into the harness folder, so the x.rec check below
        // looks where the program would write.
        for (const QString &arg : args)
            inFolder << (arg.endsWith(QStringLiteral(".rec")) ? m_harness->path(arg) : arg);
        const Run run = rectool(inFolder);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("usage: rectool build SOURCE.json OUT.rec")),
                 qPrintable(run.err));
        // No output file appears for a rejected command line.
        QVERIFY(!QFile::exists(m_harness->path(QStringLiteral("x.rec"))));
    }

    // Every type in its answer format, every optional column, links to one to three existing
    // groups, and the same file again for the same seed.
    void synthesizedExam() {
        // Runs synth with seed 42, checks the file, then checks that the same seed reproduces the
        // same dump and another seed changes it.
        const QString path = m_harness->path(QStringLiteral("synth.rec"));
        const QStringList args = {QStringLiteral("synth"), QStringLiteral("--questions"),
                                  QStringLiteral("300"),   QStringLiteral("--groups"),
                                  QStringLiteral("7"),     QStringLiteral("--seed"),
                                  QStringLiteral("42"),    path};
        const Run run = rectool(args);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        {
            // Scoped so the connection and the query below are gone before synth rewrites the same
            // file.
            const ExamDb db(path);
            QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM tblQuestions")).toInt(), 300);
            QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM tblGroups")).toInt(), 7);
            // DISTINCT types, sorted and joined, must be exactly 1 to 7, so every question type
            // appears.
            QCOMPARE(db.value(QStringLiteral("SELECT group_concat(t) FROM (SELECT DISTINCT QTypeID "
                                             "AS t FROM tblQuestions ORDER BY t)"))
                         .toString(),
                     QStringLiteral("1,2,3,4,5,6,7"));
            QCOMPARE(db.columns(QStringLiteral("tblQuestions")).mid(13),
                     QStringList({QStringLiteral("Notes"), QStringLiteral("Web"),
                                  QStringLiteral("Bitmap")}));
            QCOMPARE(db.columns(QStringLiteral("Info")).size(), 9);
            // Counts the QIDs that have between 1 and 3 links; 300 of them means each of the 300
            // questions has a link count in that range.
            QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM (SELECT QID, count(*) AS n FROM "
                                             "tblMM_QuestionID2GroupID "
                                             "GROUP BY QID HAVING n BETWEEN 1 AND 3)"))
                         .toInt(),
                     300);
            QCOMPARE(
                db.value(QStringLiteral(
                             "SELECT count(*) FROM tblMM_QuestionID2GroupID WHERE GroupID NOT IN "
                             "(SELECT GroupID FROM tblGroups)"))
                    .toInt(),
                0);
            // Types 6 and 7 must keep CorrectAnswer at 0, which the build check also demands.
            QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM tblQuestions WHERE QTypeID IN "
                                             "(6, 7) AND CorrectAnswer <> 0"))
                         .toInt(),
                     0);
            QVERIFY(db.value(QStringLiteral("SELECT count(*) FROM tblQuestions WHERE Web <> ''"))
                        .toInt() > 0);
            QVERIFY(db.value(QStringLiteral("SELECT count(*) FROM tblQuestions WHERE Bitmap <> ''"))
                        .toInt() > 0);

            // Answer formats, read as the program reads them.
            QSqlQuery q(db.db());
            // The query is declared after db, so it is destroyed first and ExamDb's destructor
            // sees no open query.
            QVERIFY(q.exec(QStringLiteral("SELECT QTypeID, CorrectAnswer, Answer0, Answer1, "
                                          "Answer2, Answer3, Answer4 FROM tblQuestions")));
            // Answers are unscrambled before the checks, since those columns are stored scrambled.
            while (q.next()) {
                const int type = q.value(0).toInt();
                const int correct = q.value(1).toInt();
                QStringList answers;
                for (int k = 0; k < 5; ++k)
                    answers << UnscrambleText(q.value(2 + k).toString());
                // Types 1 and 2 take a mask from 1 to 31 over the five answers, and every set bit
                // must mark a non-blank answer.
                if (type == 1 || type == 2) {
                    QVERIFY(correct > 0 && correct < 32);
                    for (int k = 0; k < 5; ++k)
                        QVERIFY(!(correct & (1 << k)) || !answers[k].trimmed().isEmpty());
                    // correct & (correct - 1) clears the lowest set bit, so type 2 must have one
                    // bit only: 4 & 3 is 0 and passes, 5 & 4 is 4 and fails.
                    QVERIFY(type == 1 || (correct & (correct - 1)) == 0);
                } else if (type == 6) {
                    // Drag-and-drop questions hold ITEM;TARGET pairs in Answer0 and Answer1.
                    QVERIFY(answers[0].contains(QLatin1Char(';')) &&
                            answers[1].contains(QLatin1Char(';')));
                } else if (type == 7) {
                    // Hot-spot answers hold exactly three ';', one after each of picture, region
                    // file and region.
                    QCOMPARE(answers[0].count(QLatin1Char(';')), 3);
                } else if (type == 4 || type == 5) {
                    // Pattern and essay questions need an Answer0 to match against.
                    QVERIFY(!answers[0].isEmpty());
                }
            }
        }
        // The dump is taken after the ExamDb scope has closed its connection.
        const QByteArray first = rectool({QStringLiteral("dump"), path}).out;
        QVERIFY(!first.isEmpty());
        // Running the same arguments again over the same path must reproduce the same exam,
        // compared by its dump.
        QCOMPARE(rectool(args).exitCode, 0);
        QCOMPARE(rectool({QStringLiteral("dump"), path}).out, first);
        QStringList otherSeed = args;
        // Index 6 holds the seed value, the argument after --seed.
        otherSeed[6] = QStringLiteral("43");
        QCOMPARE(rectool(otherSeed).exitCode, 0);
        QVERIFY(rectool({QStringLiteral("dump"), path}).out != first);
    }

    // 50000 questions and 60 groups must finish within rectool()'s 180-second limit and give a
    // consistent database.
    void synthesizedLargeExam() {
        const QString path = m_harness->path(QStringLiteral("large.rec"));
        const Run run = rectool({QStringLiteral("synth"), QStringLiteral("--questions"),
                                 QStringLiteral("50000"), QStringLiteral("--groups"),
                                 QStringLiteral("60"), path});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const ExamDb db(path);
        QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM tblQuestions")).toInt(), 50000);
        // A count and a maximum QID of 50000 each.
        QCOMPARE(db.value(QStringLiteral("SELECT max(QID) FROM tblQuestions")).toInt(), 50000);
        QCOMPARE(
            db.value(QStringLiteral("SELECT count(DISTINCT QTypeID) FROM tblQuestions")).toInt(),
            7);
        // Every one of the 50000 QIDs appears in the link table.
        QCOMPARE(
            db.value(QStringLiteral("SELECT count(DISTINCT QID) FROM tblMM_QuestionID2GroupID"))
                .toInt(),
            50000);
        // SQLite's integrity check answers "ok" for a sound database file.
        QCOMPARE(db.value(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
    }

private:
    // Created in init and reset in cleanup, so it is valid only inside a test function.
    std::unique_ptr<TestHarness> m_harness;
};

// Runs the tests with a QCoreApplication and no GUI; the moc include below is needed because
// TstRectool is declared with Q_OBJECT in this .cpp file.
QTEST_GUILESS_MAIN(TstRectool)
#include "tst_rectool.moc"
