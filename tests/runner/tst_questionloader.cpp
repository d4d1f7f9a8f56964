/*
 * Tests the question loader. LoadOneQuestion copies one row from a QuestionSource into a slot of
 * SessionQuestions. LoadSessionQuestions walks a QID list that starts with a count and loads each
 * QID in turn, reporting progress, message boxes and log lines. FakeSource serves rows from a
 * hash, records every QID it is asked for, and fails every lookup once its error text is set.
 * RecordingProgress writes status and percent calls into one list, so their order can be compared.
 * Each test gets a fresh TestHarness whose message recorder collects boxes instead of showing
 * them, and the app title is set so captions can be checked.
 */
#include "runner/QuestionLoader.h"
#include "runner/QuestionTypes.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QHash>
#include <QTest>

namespace {

// Stands in for the exam database. While failure is non-empty, seek returns nothing for every QID,
// so the loader has to read errorText to tell a database error from a row that is simply missing.
class FakeSource final : public QuestionSource {
public:
    std::optional<QuestionRow> seek(qint32 qid) override {
        // The QID is recorded before any check, so sought also lists failed and missing lookups;
        // the tests compare it to prove which QIDs the loader asked for, and in what order.
        sought << qid;
        if (!failure.isEmpty() || !rows.contains(qid))
            return std::nullopt;
        return rows.value(qid);
    }
    QString errorText() const override { return failure; }

    // Rows are keyed by QID, so adding a second row with the same QID replaces the first.
    void add(const QuestionRow &row) { rows.insert(row.QID, row); }
    QHash<qint32, QuestionRow> rows;
    QList<qint32> sought;
    QString failure;
};

// Status texts get a "status:" prefix and percents are stored as bare numbers, so one list keeps
// the order of both kinds of call.
class RecordingProgress final : public LoadProgress {
public:
    void setStatus(const QString &text) override { steps << QStringLiteral("status:") + text; }
    void setProgress(int percent) override { steps << QString::number(percent); }
    QStringList steps;
};

// Builds a single-answer row with the question and first answer scrambled as stored text, correct
// code 1, and the counters 4 asked and 3 right, which the tests expect to be copied through
// unchanged.
QuestionRow choiceRow(qint32 qid) {
    QuestionRow row;
    row.QID = qid;
    row.QTypeID = QType::SingleAnswer;
    row.Question = ScrambleText(QStringLiteral("Question %1").arg(qid));
    row.Answer = {ScrambleText(QStringLiteral("Only answer")), QString(), QString(), QString(),
                  QString()};
    row.CorrectAnswer = 1;
    row.Explanation = QStringLiteral("Because.");
    row.TimesAsked = 4;
    row.TimesRight = 3;
    return row;
}

// Set as the app title in init; every message box caption is compared against it.
const QString kTitle = QStringLiteral("Tesmora Test");

} // namespace

class TstQuestionLoader : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    // A new harness per test keeps recorded messages and the clock from earlier tests out of the
    // next one. The global title is set again each time because globals outlive the harness.
    void init() {
        h = std::make_unique<TestHarness>();
        basGlobals::AppTitle = kTitle;
    }
    void cleanup() { h.reset(); }

    // QID 12 is loaded into position 3 over a slot that still holds an earlier attempt. The
    // content comes from the row, the per-attempt state (Answered, UserCode, Marked, PlacedItems)
    // is reset, and Points is left as it was.
    void loadOneQuestionFillsTheRecord() {
        QuestionRow row = choiceRow(12);
        row.HasNotes = true;
        row.Notes = QStringLiteral("my note");
        row.HasWeb = true;
        // Web is stored scrambled but expected plain in the record, while Question and Bitmap keep
        // their scrambled form.
        row.Web = ScrambleText(QStringLiteral("{WebCount=1}"));
        row.HasBitmap = true;
        row.Bitmap = ScrambleText(QStringLiteral("fig1"));
        FakeSource source;
        source.add(row);

        SessionQuestions questions;
        // The reference is taken before loading and checked afterwards, which shows that the
        // loader fills the existing slot in place.
        SessionQuestion &question = questions[3];
        question.Points = 5; // set by the adaptive exam, kept
        question.Answered = true;
        question.UserCode = 4;
        question.Marked = true;
        question.PlacedItems[0] = QStringLiteral("OLD.PNG");

        QString message;
        // On success the message out-parameter stays empty and no box is shown: the caller gets
        // nothing to report.
        QVERIFY(LoadOneQuestion(12, 3, questions, source, &message));
        QCOMPARE(message, QString());
        QCOMPARE(source.sought, QList<qint32>{12});
        QCOMPARE(question.QID, 12);
        QCOMPARE(question.Question, row.Question); // still scrambled
        QCOMPARE(question.Explanation, QStringLiteral("Because."));
        QCOMPARE(question.QTypeID, QType::SingleAnswer);
        QCOMPARE(question.Answers[0], row.Answer[0]);
        // CorrectAnswer 1 from the row arrives as CorrectCode qint16(1).
        QCOMPARE(question.CorrectCode, qint16(1));
        QCOMPARE(question.Notes, QStringLiteral("my note"));
        QCOMPARE(question.Web, QStringLiteral("{WebCount=1}"));
        QCOMPARE(question.Bitmap, row.Bitmap);
        QCOMPARE(question.TimesAsked, 4);
        QCOMPARE(question.TimesRight, 3);
        QCOMPARE(question.Answered, false);
        QCOMPARE(question.UserCode, qint16(0));
        QCOMPARE(question.Marked, false);
        QCOMPARE(question.PlacedItems[0], QString());
        QCOMPARE(question.Points, qint16(5));
        QVERIFY(h->messages->shown.isEmpty());
    }

    // The Has flags are left unset here, so the text put in Notes, Web and Bitmap is ignored and
    // the record gets empty strings.
    void optionalColumnsMissing() {
        QuestionRow row = choiceRow(1);
        row.Notes = QStringLiteral("not a column");
        row.Web = QStringLiteral("not a column");
        row.Bitmap = QStringLiteral("not a column");
        FakeSource source;
        source.add(row);
        SessionQuestions questions;
        // The message pointer is optional; this call passes none.
        QVERIFY(LoadOneQuestion(1, 1, questions, source));
        QCOMPARE(questions[1].Notes, QString());
        QCOMPARE(questions[1].Web, QString());
        QCOMPARE(questions[1].Bitmap, QString());
    }

    // Each row gives a QID, a target position, the source's failure text, the expected message and
    // the expected damaged flag. Only the malformed hot spot sets the flag, marking a row that
    // another question can replace.
    void loadOneQuestionFails_data() {
        QTest::addColumn<qint32>("qid");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("damaged"); // another question can be asked instead
        QTest::newRow("no match") << 42 << 1 << ""
                                  << "Could not load QID #42" << false;
        QTest::newRow("database error")
            << 1 << 1 << "disk I/O error"
            << "Error loading question from database - disk I/O error" << false;
        // The hot spot answer set up below is "a.png;b.rgn": two parts and a single ";", so it
        // fails the three-part format named in the message.
        QTest::newRow("malformed hot spot")
            << 2 << 1 << ""
            << "Error loading question from database - The hot spot answer of QID #2 does not "
               "hold a picture, a region file and a region name, each ended by \";\"."
            << true;
        // Position 501 lies outside SessionQuestions (isPosition rejects it) and is reported as
        // "Subscript out of range", even though QID 1 exists.
        QTest::newRow("no position 501")
            << 1 << 501 << ""
            << "Error loading question from database - Subscript out of range" << false;
    }
    void loadOneQuestionFails() {
        QFETCH(qint32, qid);
        QFETCH(int, position);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QFETCH(bool, damaged);
        FakeSource source;
        source.add(choiceRow(1));
        QuestionRow hotSpot = choiceRow(2);
        hotSpot.QTypeID = QType::HotSpot;
        hotSpot.Answer[0] = ScrambleText(QStringLiteral("a.png;b.rgn"));
        source.add(hotSpot);
        source.failure = failure;

        SessionQuestions questions;
        QString reported;
        // The flag starts at the opposite of the expected value, so the comparison proves the
        // loader writes it in each case rather than leaving it untouched.
        bool damagedRow = !damaged;
        QVERIFY(!LoadOneQuestion(qid, position, questions, source, &reported, &damagedRow));
        QCOMPARE(reported, message);
        QCOMPARE(damagedRow, damaged);
        // Failures come back only through the out-parameters; LoadOneQuestion itself never opens a
        // box.
        QVERIFY(h->messages->shown.isEmpty()); // the adaptive exam shows the reason itself
    }

    // The first entry of qArray, 3, is the count, followed by three QIDs. The missing QID 99 gets
    // one exclamation box and loading goes on. Its slot keeps the QID but has the question and
    // type cleared, including the text left over from before.
    void loadSessionQuestionsGoesOnAfterAMissingQid() {
        FakeSource source;
        source.add(choiceRow(10));
        source.add(choiceRow(11));
        SessionQuestions questions;
        questions[2].Question = QStringLiteral("left over");
        RecordingProgress progress;

        QList<qint32> qArray{3, 10, 99, 11};
        QVERIFY(LoadSessionQuestions(qArray, questions, source, &progress));
        // No row was damaged here, so the list comes back unchanged; damagedRowsAreLeftOut shows
        // the case where it shrinks.
        QCOMPARE(qArray, (QList<qint32>{3, 10, 99, 11}));
        // The count 3 is never looked up, only the QIDs after it.
        QCOMPARE(source.sought, (QList<qint32>{10, 99, 11}));
        QCOMPARE(h->messages->texts(), QStringList{"No match for 99"});
        const platform::MessageRequest &box = h->messages->shown.first();
        QCOMPARE(box.icon, platform::MsgIcon::Exclamation);
        QCOMPARE(box.buttons, platform::MsgButtons::OK);
        QCOMPARE(box.caption, kTitle);

        QCOMPARE(questions[1].QID, 10);
        QCOMPARE(UnscrambleText(questions[1].Question), QStringLiteral("Question 10"));
        QCOMPARE(questions[2].QID, 99);
        QCOMPARE(questions[2].Question, QString());
        QCOMPARE(questions[2].QTypeID, qint16(0));
        QCOMPARE(questions[3].QID, 11);
        // One percent step per question out of 3: 1/3 gives 33, 2/3 gives 67, 3/3 gives 100.
        // Afterwards the status is cleared and the bar is reset to 0.
        QCOMPARE(progress.steps,
                 (QStringList{"status:   Loading Questions", "33", "67", "100", "status:", "0"}));
    }

    void fiveHundredQuestionsLoad() {
        FakeSource source;
        // The count 500 comes first, then QIDs 1001 to 1500, so position p holds QID 1000 + p and
        // the last slot holds 1500.
        QList<qint32> qArray{500};
        for (qint32 qid = 1; qid <= 500; ++qid) {
            source.add(choiceRow(qid + 1000));
            qArray << qid + 1000;
        }
        SessionQuestions questions;
        QVERIFY(LoadSessionQuestions(qArray, questions, source));
        QCOMPARE(questions[500].QID, 1500);
        QVERIFY(h->messages->shown.isEmpty());
        // Positions run from 1 to 500 only.
        QVERIFY(!SessionQuestions::isPosition(501));
        QVERIFY(!SessionQuestions::isPosition(0));
    }

    // Three cases that stop the whole load: a count of 501, which overflows the positions; a count
    // of 3 with only two QIDs after it; and a database error, whose text becomes the reason in the
    // box.
    void loadSessionQuestionsUnrecoverable_data() {
        QTest::addColumn<QList<qint32>>("qArray");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        // tooMany holds the count 501 followed by 501 copies of QID 1.
        QList<qint32> tooMany{501};
        for (int i = 0; i < 501; ++i)
            tooMany << 1;
        QTest::newRow("a 501st question") << tooMany << ""
                                          << "Subscript out of range";
        QTest::newRow("fewer QIDs than counted") << QList<qint32>{3, 1, 1} << ""
                                                 << "Subscript out of range";
        QTest::newRow("database error") << QList<qint32>{1, 1} << "disk I/O error"
                                        << "disk I/O error";
    }
    // Unrecoverable failures show one Information box, with the reason in parentheses and a line
    // asking to restart the program under the app title.
    void loadSessionQuestionsUnrecoverable() {
        QFETCH(QList<qint32>, qArray);
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        FakeSource source;
        source.add(choiceRow(1));
        // The drag and drop row QID 6 has no item;target pair, yet it never shows up in a reason:
        // such rows are skipped rather than treated as fatal.
        QuestionRow dragDrop = choiceRow(6);
        dragDrop.QTypeID = QType::DragAndDrop;
        source.add(dragDrop);
        source.failure = failure;

        SessionQuestions questions;
        QVERIFY(!LoadSessionQuestions(qArray, questions, source));
        QCOMPARE(h->messages->texts(),
                 QStringList{"An unrecoverable internal error has occurred. (" + reason +
                             ")\r\n\r\nPlease restart Tesmora Test."});
        QCOMPARE(h->messages->shown.first().icon, platform::MsgIcon::Information);
        QCOMPARE(h->messages->shown.first().caption, kTitle);
    }

    // A count of 0 and an empty list both succeed without a single seek.
    void emptySessionLoadsNothing() {
        FakeSource source;
        SessionQuestions questions;
        QList<qint32> none{0};
        QVERIFY(LoadSessionQuestions(none, questions, source));
        QList<qint32> empty;
        QVERIFY(LoadSessionQuestions(empty, questions, source));
        QVERIFY(source.sought.isEmpty());
    }

    // When every question of a session is damaged the user is told, and the caller goes on
    // without the session instead of ending the program.
    void nothingLeftToAsk() {
        FakeSource source;
        QuestionRow dragDrop = choiceRow(6);
        dragDrop.QTypeID = QType::DragAndDrop;
        source.add(dragDrop);
        QuestionRow unknown = choiceRow(7);
        // Type 99 is not a known question type, so the row is left out and logged the same way as
        // a damaged row.
        unknown.QTypeID = 99;
        source.add(unknown);
        LogRecorder log;
        QList<qint32> qArray{2, 6, 7};
        SessionQuestions questions;
        bool nothingToAsk = false;
        // No progress object is passed. The last out-flag tells the caller that nothing can be
        // asked, which separates this false result from an unrecoverable one.
        QVERIFY(!LoadSessionQuestions(qArray, questions, source, nullptr, &nothingToAsk));
        QVERIFY(nothingToAsk);
        // With every QID left out, the list is rewritten to a bare count of 0.
        QCOMPARE(qArray, QList<qint32>{0});
        QCOMPARE(h->messages->texts(),
                 QStringList{"None of the questions of this session can be read from the exam "
                             "file."});
        QCOMPARE(h->messages->shown.first().icon, platform::MsgIcon::Information);
        QVERIFY(log.has(QStringLiteral("LoadSessionQuestions: QID 7 left out: QID #7 has the "
                                       "unknown question type 99.")));
    }

    // A row of a damaged exam costs its own question only: the session goes on without it,
    // the log says which and why, and the list of QIDs follows.
    void damagedRowsAreLeftOut() {
        FakeSource source;
        source.add(choiceRow(1));
        source.add(choiceRow(10));
        QuestionRow dragDrop = choiceRow(6);
        dragDrop.QTypeID = QType::DragAndDrop;
        source.add(dragDrop);
        QuestionRow hotSpot = choiceRow(2);
        hotSpot.QTypeID = QType::HotSpot;
        hotSpot.Answer[0] = ScrambleText(QStringLiteral("a.png;b.rgn"));
        source.add(hotSpot);
        LogRecorder log;

        // The count is 4 and the QIDs are 6, 1, 2 and 10. QID 6 (drag and drop without a pair) and
        // QID 2 (malformed hot spot) are dropped. The list shrinks to count 2 with 1 and 10 in
        // their original order, and positions 1 and 2 are filled from it.
        QList<qint32> qArray{4, 6, 1, 2, 10};
        SessionQuestions questions;
        QVERIFY(LoadSessionQuestions(qArray, questions, source));
        QCOMPARE(qArray, (QList<qint32>{2, 1, 10}));
        QCOMPARE(questions[1].QID, 1);
        QCOMPARE(questions[2].QID, 10);
        QVERIFY(h->messages->shown.isEmpty());
        // One log line per dropped row, in the order of the list; no box is shown for them.
        QCOMPARE(log.texts(),
                 (QStringList{"LoadSessionQuestions: QID 6 left out: The drag and drop question "
                              "QID #6 has no item;target pair.",
                              "LoadSessionQuestions: QID 2 left out: The hot spot answer of QID "
                              "#2 does not hold a picture, a region file and a region name, each "
                              "ended by \";\"."}));
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstQuestionLoader)
#include "tst_questionloader.moc"
