/*
 * Checks the saved-session text format and its restore rules without opening any window. A
 * five-question skills assessment and an adaptive variant are built by hand, written with
 * SavedSessionText and read back with ReadSavedSession, and texts damaged at one key are checked
 * for the exact refusal reason. RestoreSessionQuestions and RestoreAdaptive are then run against
 * an in-memory question source, to see which changes to the exam a save survives and which make it
 * DoesNotFit or ReadError. The prompt texts built from a save are checked last. Each test gets a
 * fresh TestHarness from init and rebuilds its fixtures by calling the helpers, so the tests share
 * no state.
 */
#include "progress/SavedSession.h"
#include "runner/QuestionLoader.h"
#include "runner/QuestionTypes.h"
#include "storage/SettingsStore.h"
#include "support/TestHarness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTest>

namespace {

// Rows by QID, as the exam's cursor would give them; error, when set, is a failing database.
class RowsDouble final : public QuestionSource {
public:
    // Returns nothing both when error is set and when the QID is absent. The restore code tells
    // the two apart through errorText: a set error gives ReadError, and a missing row gives
    // DoesNotFit.
    std::optional<QuestionRow> seek(qint32 qid) override {
        if (!error.isEmpty() || !rows.contains(qid))
            return std::nullopt;
        return rows.value(qid);
    }
    QString errorText() const override { return error; }
    // Keyed by QID. Tests delete or edit entries after the session was built from them, which
    // makes the exam differ from the save.
    QMap<qint32, QuestionRow> rows;
    QString error;
};

// Question and answer texts go through ScrambleText, and the tests read them back with
// UnscrambleText before comparing.
QuestionRow row(qint32 qid, qint32 type, const QStringList &answers, qint32 correct) {
    QuestionRow r;
    r.QID = qid;
    r.QTypeID = type;
    r.Question = ScrambleText(QStringLiteral("Question %1").arg(qid));
    r.Explanation = QStringLiteral("Because.");
    // All five answer slots are filled. answers.value(k) gives an empty string past the end of the
    // list, so a three-answer row ends with two scrambled empty slots.
    for (int k = 0; k < 5; ++k)
        r.Answer[std::size_t(k)] = ScrambleText(answers.value(k));
    r.CorrectAnswer = correct;
    // The counters are fixed at 4 and 1 so that the restore test can edit them on the exam side
    // and see which values the records take.
    r.TimesAsked = 4;
    r.TimesRight = 1;
    return r;
}

// One question of each kind the exams mix: multiple answers, single answer, fill in the blank,
// drag and drop, hot spot.
QMap<qint32, QuestionRow> examRows() {
    // A QMap iterates in key order, so examSession puts QIDs 11 to 15 at indexes 0 to 4. That is
    // why the fit messages call QID 13 "question 3".
    QMap<qint32, QuestionRow> rows;
    rows[11] = row(11, QType::MultipleAnswers, {"Alpha", "Beta", "Gamma", "Delta"}, 0b0101);
    rows[12] = row(12, QType::SingleAnswer, {"Red", "Green", "Blue"}, 0b010);
    // The fill-in-blank row keeps a text in its third slot, which the "model" change in
    // savesThatNoLongerFitTheExam edits.
    rows[13] = row(13, QType::FillInBlank, {"ANSWER LIKE \"*ROUTE*\"", "", "a route"}, 0);
    // The "pair" change edits the second slot here, from "HTTPS;443" to "HTTPS;8443".
    rows[14] = row(14, QType::DragAndDrop, {"SSH;22", "HTTPS;443", "DNS;53"}, 0);
    rows[15] = row(15, QType::HotSpot, {"net.png;net.txt;ROUTER;"}, 0);
    return rows;
}

// The session as the question window would hold it: each record loaded with its shuffle, then
// answered, marked and placed.
SavedSession examSession(const QMap<qint32, QuestionRow> &rows) {
    SavedSession s;
    s.mode = AttemptMode::SkillsAssessment;
    s.examFile = QStringLiteral("cloud.rec");
    s.examName = QStringLiteral("Cloud");
    // savedAt is given in local time and stored as UTC. The prompt texts in whatTheUserIsAsked
    // show it to the minute, with the seconds dropped.
    s.savedAt = QDateTime(QDate(2026, 1, 15), QTime(13, 23, 45)).toUTC();
    // FillSessionQuestion prepares each record from its row, including the answer order. A row
    // that fails to load stops the whole run with qFatal, since every later check relies on all
    // five records.
    for (qint32 qid : rows.keys()) {
        SessionQuestion q;
        if (!FillSessionQuestion(q, rows.value(qid)))
            qFatal("fixture row %d does not load", qid);
        s.questions << q;
    }
    // Each kind of answer gets a non-default value so the round trip covers it: ticks on QID 11, a
    // mark on 12, typed text with its verdict on 13, placed items with empty slots between them on
    // 14, and a chosen hot spot on 15.
    s.questions[0].UserCode = 0b0011;
    s.questions[0].Answered = true;
    s.questions[1].Marked = true;
    s.questions[2].Answers[1] = QStringLiteral("the default route");
    s.questions[2].UserCode = AnswerCode::TextCorrect;
    s.questions[2].Answered = true;
    s.questions[3].PlacedItems = {QStringLiteral("DNS"), QString(), QStringLiteral("SSH"), {}, {}};
    s.questions[4].HotSpotChosen = QStringLiteral("SWITCH");
    // count and total are both 5 here; only the adaptive variant makes total larger than count.
    s.count = int(s.questions.size());
    s.total = s.count;
    // position counts from 1, so 4 is QID 14, which ResumeQuestionText shows as "question 4 of 5".
    s.position = 4;
    // 2530 seconds is 42 min 10 s, which the prompts show as 00:42:10.
    s.secondsLeft = 2530;
    s.secondsAllowed = 3600;
    s.breakTaken = true;
    // askedList and rightList hold QIDs. The round-trip test covers them only through the text
    // comparison.
    s.askedList = {11, 13};
    s.rightList = {13};
    return s;
}

// The adaptive settings in the exam's own text form. RestoreAdaptive parses a string like this and
// refuses the save when the result differs from the saved settings.
const QString kExtended = QStringLiteral(
    "{ADPTSD=1}{ADPTSCCNT=2}{ADPTSCID1=4}{ADPTSCID2=9}{ADPTMAXQ=20}{ADPTNUMMIN=30}{ADPTPASS=50}"
    "{ADPTPDCNT=2}{ADPTPT1=1}{ADPTDF1=10}{ADPTPT2=2}{ADPTDF2=20}");

SavedAdaptive adaptivePart() {
    SavedAdaptive a;
    QString error;
    // A string that does not parse stops the run, because every adaptive test needs these
    // settings.
    if (!ReadAdaptiveSettings(kExtended, &a.settings, nullptr, &error))
        qFatal("fixture settings");
    // The leading values 4 and 9 match ADPTSCID1 and ADPTSCID2 above, and the next value is the
    // level index. QIDs 99 and 98 exist in no exam row, so adaptiveSettingsMustBeTheExamsOwn can
    // watch RestoreAdaptive drop them.
    a.subcategories = {{4, 2, {{11, 1}, {12, 2}, {99, 1}}}, {9, 1, {{13, 1}, {98, 2}}}};
    a.asked = {11, 13, 12};
    a.questionNumber = 3;
    a.score = 30;
    a.ordinal = 1;
    return a;
}

SavedSession adaptiveSession() {
    const QMap<qint32, QuestionRow> rows = examRows();
    // Starts from the skills-assessment fixture and keeps three records, reordered to QIDs 11, 13,
    // 12 to match the asked list of the adaptive part.
    SavedSession s = examSession(rows);
    s.mode = AttemptMode::AdaptiveExam;
    s.questions = {s.questions[0], s.questions[2], s.questions[1]};
    // Only the adaptive session sets Points, so the round trip checks Points there.
    s.questions[0].Points = 20;
    s.count = 3;
    // total 20 against count 3: ResumeQuestionText uses total, giving "question 3 of 20".
    s.total = 20;
    s.position = 3;
    s.adaptive = adaptivePart();
    return s;
}

} // namespace

class TstSavedSession : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    // A fresh harness per test; cleanup destroys it, so nothing written by one test reaches the
    // next.
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    void everyPartComesBackFromItsText_data() {
        QTest::addColumn<bool>("adaptive");
        QTest::newRow("skills assessment") << false;
        QTest::newRow("adaptive exam") << true;
    }
    void everyPartComesBackFromItsText() {
        QFETCH(bool, adaptive);
        const SavedSession s = adaptive ? adaptiveSession() : examSession(examRows());
        const QByteArray text = SavedSessionText(s);
        QString error;
        const std::optional<SavedSession> read = ReadSavedSession(text, &error);
        QVERIFY2(read.has_value(), qPrintable(error));
        // Writing the read session again must give the same bytes. That alone would pass for a
        // field that both writer and reader skip, so the loop below also compares the fields one
        // by one against the session that was written.
        QCOMPARE(SavedSessionText(*read), text);
        QCOMPARE(read->questions.size(), s.questions.size());
        for (qsizetype i = 0; i < s.questions.size(); ++i) {
            const SessionQuestion &a = s.questions.at(i);
            const SessionQuestion &b = read->questions.at(i);
            QCOMPARE(b.Answers, a.Answers);
            QCOMPARE(b.DragItems, a.DragItems);
            QCOMPARE(b.PlacedItems, a.PlacedItems);
            QCOMPARE(b.CorrectCode, a.CorrectCode);
            QCOMPARE(b.UserCode, a.UserCode);
            QCOMPARE(b.Marked, a.Marked);
            QCOMPARE(b.HotSpotChosen, a.HotSpotChosen);
            QCOMPARE(b.Points, a.Points);
        }
        // The adaptive part must be present exactly for the adaptive row. The skills-assessment
        // row shows that reading invents no empty adaptive part.
        QCOMPARE(read->adaptive.has_value(), adaptive);
        if (adaptive) {
            QCOMPARE(read->adaptive->settings, s.adaptive->settings);
            QCOMPARE(read->adaptive->subcategories, s.adaptive->subcategories);
            QCOMPARE(read->adaptive->asked, s.adaptive->asked);
            QCOMPARE(read->adaptive->score, s.adaptive->score);
        }
    }

    void damagedTextsAreRefused_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("json"); // the value put under key; "" removes it
        QTest::addColumn<QString>("error");
        // With an empty key the test reads a cut-off text instead of the fixture.
        QTest::newRow("not JSON") << ""
                                  << ""
                                  << "it is not readable";
        QTest::newRow("a newer format") << "format"
                                        << "2"
                                        << "it was saved by a newer version of the program";
        QTest::newRow("a study session") << "mode"
                                         << "\"study\""
                                         << "its mode is not an exam";
        // count 0 and count 4 give different reasons: 0 is refused as a value, while 4 is a valid
        // value that disagrees with the five questions stored.
        QTest::newRow("no questions") << "count"
                                      << "0"
                                      << "its value \"count\" is missing or wrong";
        QTest::newRow("fewer questions than saved") << "count"
                                                    << "4"
                                                    << "it holds 5 questions instead of 4";
        // With five questions stored, 6 lies past the end; the fixture's 4 is accepted.
        QTest::newRow("position past the end") << "position"
                                               << "6"
                                               << "its value \"position\" is missing or wrong";
        QTest::newRow("negative time") << "secondsLeft"
                                       << "-5"
                                       << "its value \"secondsLeft\" is missing or wrong";
        QTest::newRow("a question list that is not one")
            << "questions"
            << "{}"
            << "its value \"questions\" is missing or wrong";
        QTest::newRow("a lost value") << "breakTaken"
                                      << ""
                                      << "its value \"breakTaken\" is missing or wrong";
        // The fixture is a skills assessment, so any "adaptive" object is refused, even an empty
        // one.
        QTest::newRow("an adaptive part without an adaptive exam")
            << "adaptive"
            << "{}"
            << "its adaptive exam part does not match its mode";
    }
    void damagedTextsAreRefused() {
        QFETCH(QString, key);
        QFETCH(QString, json);
        QFETCH(QString, error);
        QByteArray text = "{\"format\": 1, broken";
        if (!key.isEmpty()) {
            // Otherwise the valid fixture text is parsed, changed at one key and written out
            // again, so each row breaks exactly one value.
            QJsonObject root =
                QJsonDocument::fromJson(SavedSessionText(examSession(examRows()))).object();
            if (json.isEmpty())
                root.remove(key);
            else
                root.insert(key,
                            QJsonDocument::fromJson("[" + json.toUtf8() + "]").array().first());
            text = QJsonDocument(root).toJson();
        }
        QString why;
        QVERIFY(!ReadSavedSession(text, &why).has_value());
        // The reason must match word for word, because the main window quotes it inside its
        // cannot-resume message.
        QCOMPARE(why, error);
    }

    // The exam is read again; what the user did and the order the answers were shown in come
    // from the save, what the exam says now (texts, counters) from the exam.
    void restoreKeepsTheOrderAndTheAnswers() {
        RowsDouble source;
        source.rows = examRows();
        const SavedSession s = examSession(source.rows);
        // The question text and TimesAsked are edited after the save was built. Neither edit stops
        // the resume, unlike the edits in savesThatNoLongerFitTheExam.
        source.rows[12].Question = ScrambleText(QStringLiteral("Question 12, reworded"));
        source.rows[12].TimesAsked = 9;
        // Other draws than at the start, so that a fresh load would order the answers otherwise.
        h->random->values = {0.9, 0.1, 0.5, 0.3, 0.7, 0.2, 0.8, 0.4, 0.6};
        SessionQuestions records;
        QString reason;
        QCOMPARE(RestoreSessionQuestions(s, source, records, &reason), SessionFit::Fits);
        // records is indexed from 1 by position, while the saved questions are indexed from 0.
        for (int p = 1; p <= s.count; ++p) {
            const SessionQuestion &saved = s.questions.at(p - 1);
            const SessionQuestion &now = records[p];
            QCOMPARE(now.QID, saved.QID);
            QCOMPARE(now.QTypeID, saved.QTypeID);
            // The Answers stay equal even though the random draws are different, which shows the
            // saved answer order is used rather than a new shuffle.
            QCOMPARE(now.Answers, saved.Answers);
            QCOMPARE(now.CorrectCode, saved.CorrectCode);
            QCOMPARE(now.DragItems, saved.DragItems);
            QCOMPARE(now.PlacedItems, saved.PlacedItems);
            QCOMPARE(now.HotSpotChosen, saved.HotSpotChosen);
            QCOMPARE(now.UserCode, saved.UserCode);
            QCOMPARE(now.Answered, saved.Answered);
            QCOMPARE(now.Marked, saved.Marked);
        }
        // records[2] is QID 12. Its text and counters come from the edited exam row, and its
        // explanation is unchanged.
        QCOMPARE(UnscrambleText(records[2].Question), QStringLiteral("Question 12, reworded"));
        QCOMPARE(records[2].TimesAsked, 9);
        QCOMPARE(records[2].Explanation, QStringLiteral("Because."));
    }

    void savesThatNoLongerFitTheExam_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("fit");
        QTest::addColumn<QString>("reason");
        // Reasons name the position counted from 1 and the QID; QID 13 sits at position 3.
        QTest::newRow("a deleted question") << "delete 13" << int(SessionFit::DoesNotFit)
                                            << "question 3 (QID 13) is no longer in the exam";
        QTest::newRow("an answer reworded")
            << "answer 11" << int(SessionFit::DoesNotFit) << "question 1 (QID 11) has been changed";
        QTest::newRow("another right answer") << "correct 12" << int(SessionFit::DoesNotFit)
                                              << "question 2 (QID 12) has been changed";
        QTest::newRow("another type")
            << "type 15" << int(SessionFit::DoesNotFit) << "question 5 (QID 15) has been changed";
        QTest::newRow("another pair")
            << "pair 14" << int(SessionFit::DoesNotFit) << "question 4 (QID 14) has been changed";
        QTest::newRow("another model answer")
            << "model 13" << int(SessionFit::DoesNotFit) << "question 3 (QID 13) has been changed";
        // The source's errorText comes back as the reason, with ReadError rather than DoesNotFit.
        QTest::newRow("the exam cannot be read")
            << "fail" << int(SessionFit::ReadError) << "disk I/O error";
    }
    void savesThatNoLongerFitTheExam() {
        QFETCH(QString, change);
        QFETCH(int, fit);
        QFETCH(QString, reason);
        RowsDouble source;
        source.rows = examRows();
        const SavedSession s = examSession(source.rows);
        // change holds a verb and a QID. "fail" has no second word, so qid is 0 there and is not
        // used.
        const qint32 qid = change.section(QLatin1Char(' '), 1).toInt();
        const QString what = change.section(QLatin1Char(' '), 0, 0);
        if (what == QStringLiteral("delete"))
            source.rows.remove(qid);
        else if (what == QStringLiteral("answer"))
            source.rows[qid].Answer[2] = ScrambleText(QStringLiteral("Gamma ray"));
        else if (what == QStringLiteral("correct"))
            source.rows[qid].CorrectAnswer = 0b100;
        else if (what == QStringLiteral("type"))
            source.rows[qid].QTypeID = QType::SingleAnswer;
        else if (what == QStringLiteral("pair"))
            source.rows[qid].Answer[1] = ScrambleText(QStringLiteral("HTTPS;8443"));
        else if (what == QStringLiteral("model"))
            source.rows[qid].Answer[2] = ScrambleText(QStringLiteral("the route"));
        else
            source.error = QStringLiteral("disk I/O error");
        SessionQuestions records;
        QString why;
        QCOMPARE(int(RestoreSessionQuestions(s, source, records, &why)), fit);
        QCOMPARE(why, reason);
    }

    void adaptiveSettingsMustBeTheExamsOwn() {
        SavedAdaptive a = adaptivePart();
        QString reason;
        // The QID list passed in is what the exam holds now: 11, 12 and 13.
        QCOMPARE(RestoreAdaptive(a, kExtended, {11, 12, 13}, &reason), SessionFit::Fits);
        // Questions the exam no longer has could never be asked: they leave the pools.
        QCOMPARE(a.subcategories.at(0).pool, (QList<AdaptivePoolEntry>{{11, 1}, {12, 2}}));
        QCOMPARE(a.subcategories.at(1).pool, (QList<AdaptivePoolEntry>{{13, 1}}));
        // The level index survives the pool filtering unchanged.
        QCOMPARE(a.subcategories.at(0).levelIndex, 2);

        SavedAdaptive changed = adaptivePart();
        QString extended = kExtended;
        // One changed setting in the exam's text is enough to refuse the save.
        extended.replace(QStringLiteral("{ADPTPASS=50}"), QStringLiteral("{ADPTPASS=60}"));
        QCOMPARE(RestoreAdaptive(changed, extended, {11, 12, 13}, &reason), SessionFit::DoesNotFit);
        QCOMPARE(reason, QStringLiteral("the exam's adaptive exam settings have changed"));
    }

    void whatTheUserIsAsked() {
        SavedSession s = examSession(examRows());
        // position 4, count 5 and 2530 seconds give "question 4 of 5 with 00:42:10 left".
        QCOMPARE(ResumeQuestionText(s),
                 QStringLiteral("You left a skills assessment of this exam on 2026-01-15 13:23 "
                                "at question 4 of 5 with 00:42:10 left. Resume it?"));
        QCOMPARE(DiscardQuestionText(s),
                 QStringLiteral("Discard the skills assessment you left on 2026-01-15 13:23? It "
                                "cannot be resumed afterwards."));
        const SavedSession adaptive = adaptiveSession();
        // The article follows the mode ("an adaptive exam"), and "3 of 20" comes from position and
        // total.
        QCOMPARE(ResumeQuestionText(adaptive),
                 QStringLiteral("You left an adaptive exam of this exam on 2026-01-15 13:23 at "
                                "question 3 of 20 with 00:42:10 left. Resume it?"));
        // StoredSessionOf gives the stored form, whose mode is a string. With an unknown mode and
        // no time, the text falls back to "The exam you left" and leaves the time out.
        StoredSession stored = StoredSessionOf(s);
        QCOMPARE(CannotResumeText(stored, QStringLiteral("question 3 (QID 13) is no longer in "
                                                         "the exam")),
                 QStringLiteral("The skills assessment you left on 2026-01-15 13:23 cannot be "
                                "resumed: question 3 (QID 13) is no longer in the exam. It has "
                                "been discarded."));
        stored.mode = QStringLiteral("???");
        stored.savedAt = QDateTime();
        QCOMPARE(CannotResumeText(stored, QStringLiteral("it could not be read")),
                 QStringLiteral("The exam you left cannot be resumed: it could not be read. It "
                                "has been discarded."));
    }
};

// The tests open no windows, so the test main runs without a GUI application.
QTEST_GUILESS_MAIN(TstSavedSession)
#include "tst_savedsession.moc"
