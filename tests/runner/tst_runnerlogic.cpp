/*
 * Tests the question runner's logic that has no window. It covers SessionClock's text and count
 * direction, the key mapping of RunnerKeyPress and RunnerKeyRelease, saving and restoring the
 * question window's placement in a settings parameter string, and the strings passed to and read
 * back from the result window. Most tests are data-driven: each _data method lists rows that the
 * matching test method fetches column by column. SessionClock's time follows the harness clock,
 * which the tests advance by hand to get exact elapsed milliseconds.
 */
#include "runner/QuestionWindowPlacement.h"
#include "runner/ResultPrompt.h"
#include "runner/RunnerKeys.h"
#include "runner/SessionClock.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"
#include "support/TestHarness.h"

#include <QTest>

// These enums must be declared as metatypes to serve as QTest data columns and be read with
// QFETCH.
Q_DECLARE_METATYPE(SessionType)
Q_DECLARE_METATYPE(RunnerKeyAction)

class TstRunnerLogic : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    // A fresh harness gives each test a clock that starts from scratch.
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // The text is hh:mm:ss with the hours not limited to two digits, and negative values read as
    // zero.
    void clockText_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "00:00:00";
        QTest::newRow("one second short of an hour") << 3599 << "00:59:59";
        QTest::newRow("an hour") << 3600 << "01:00:00";
        // 100 * 3600 + 61 = 360061 seconds, which is 100 hours, 1 minute and 1 second, hence
        // "100:01:01".
        QTest::newRow("long study") << 100 * 3600 + 61 << "100:01:01";
        QTest::newRow("below zero reads zero") << -5 << "00:00:00";
    }
    void clockText() {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(SessionClock::text(seconds), text);
    }

    // Counting up always reads "Time used". Counting down, the thresholds are inclusive: 301
    // seconds is "Time left", 300 down to 61 is "running low", and 60 or less, including 0, is
    // "running out".
    void clockDescription_data() {
        QTest::addColumn<bool>("countsUp");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("description");
        QTest::newRow("study") << true << 10 << "Time used";
        QTest::newRow("exam, plenty left") << false << 301 << "Time left";
        QTest::newRow("exam, five minutes")
            << false << 300 << "Time running low: five minutes or less left";
        QTest::newRow("exam, just over a minute")
            << false << 61 << "Time running low: five minutes or less left";
        QTest::newRow("exam, one minute")
            << false << 60 << "Time running out: one minute or less left";
        QTest::newRow("exam, over") << false << 0 << "Time running out: one minute or less left";
    }
    void clockDescription() {
        QFETCH(bool, countsUp);
        QFETCH(int, seconds);
        QFETCH(QString, description);
        QCOMPARE(SessionClock::description(countsUp, seconds), description);
    }

    // Study and Flash count up from the start value. Exam and Adaptive count down from it, unless
    // the start is 0, in which case they count up.
    void clockFollowsThePlatformClock_data() {
        QTest::addColumn<SessionType>("type");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("study counts up") << SessionType::Study << 0 << 3600000 << "01:00:00";
        // 1999 ms shows one second, so part seconds are dropped, not rounded.
        QTest::newRow("flash counts up") << SessionType::Flash << 0 << 1999 << "00:00:01";
        QTest::newRow("exam counts down") << SessionType::Exam << 3600 << 1000 << "00:59:59";
        // A start of 60 seconds with 61 seconds elapsed would be -1; the countdown stops at
        // 00:00:00.
        QTest::newRow("adaptive stops at zero")
            << SessionType::Adaptive << 60 << 61000 << "00:00:00";
        // An exam without a time limit counts the time taken.
        QTest::newRow("exam of 0 minutes counts up")
            << SessionType::Exam << 0 << 61000 << "00:01:01";
        QTest::newRow("adaptive without minutes counts up")
            << SessionType::Adaptive << 0 << 5000 << "00:00:05";
    }
    void clockFollowsThePlatformClock() {
        QFETCH(SessionType, type);
        QFETCH(int, start);
        QFETCH(int, elapsedMs);
        QFETCH(QString, text);
        SessionClock clock;
        clock.start(type, start);
        h->clock->advance(elapsedMs);
        QCOMPARE(clock.text(), text);
        // countsUp must match exactly the rule the rows above exercise.
        QCOMPARE(clock.countsUp(),
                 type == SessionType::Study || type == SessionType::Flash || start == 0);
    }

    // Starting from 600, 10 seconds leave 590. The 90 minutes spent stopped are not counted, and 5
    // more seconds after resume leave 585.
    void stoppedClockHoldsItsValue() {
        SessionClock clock;
        clock.start(SessionType::Exam, 600);
        h->clock->advance(10000);
        clock.stop();
        h->clock->advance(90 * 60000); // the break
        QCOMPARE(clock.seconds(), 590);
        clock.resume();
        h->clock->advance(5000);
        QCOMPARE(clock.seconds(), 585);
    }

    // Each row gives press or release, the key code, the typed text, the question type number, the
    // session, the Cheat and secret flags, the expected action, and an answer index that is
    // checked only when it is 0 or more.
    void keys_data() {
        QTest::addColumn<bool>("release");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<SessionType>("session");
        QTest::addColumn<bool>("cheat");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<RunnerKeyAction>("action");
        QTest::addColumn<int>("answer");
        const SessionType study = SessionType::Study;
        const SessionType exam = SessionType::Exam;
        const SessionType flash = SessionType::Flash;
        using A = RunnerKeyAction;
        // The letter's place counted from A gives the index, so c is 2 and E is 4, in either case.
        // On type 1 the letter toggles a box; on type 2 it chooses an answer.
        QTest::newRow("c toggles box C") << false << int(Qt::Key_C) << "c" << 1 << study << false
                                         << false << A::ToggleAnswer << 2;
        QTest::newRow("E chooses E") << false << int(Qt::Key_E) << "E" << 2 << exam << false
                                     << false << A::ChooseAnswer << 4;
        // F would be a sixth answer, so it maps to nothing.
        QTest::newRow("F is no answer")
            << false << int(Qt::Key_F) << "f" << 1 << study << false << false << A::None << -1;
        // 8 means Next, except on type 4, where None leaves the key to the input box.
        QTest::newRow("8 is Next")
            << false << int(Qt::Key_8) << "8" << 2 << study << false << false << A::Next << -1;
        QTest::newRow("8 in a fill-in goes to the box")
            << false << int(Qt::Key_8) << "8" << 4 << study << false << false << A::None << -1;
        QTest::newRow("space swallowed") << false << int(Qt::Key_Space) << " " << 1 << study
                                         << false << false << A::Swallow << -1;
        // On type 6, "a" places all items in study. In an exam it does so only with Cheat set.
        QTest::newRow("a on drag and drop") << false << int(Qt::Key_A) << "a" << 6 << study << false
                                            << false << A::PlaceAllItems << -1;
        QTest::newRow("A on drag and drop in an exam goes on")
            << false << int(Qt::Key_A) << "A" << 6 << exam << false << false << A::None << -1;
        QTest::newRow("a on drag and drop in an exam with Cheat")
            << false << int(Qt::Key_A) << "a" << 6 << exam << true << false << A::PlaceAllItems
            << -1;
        QTest::newRow("Esc finishes")
            << false << int(Qt::Key_Escape) << "" << 4 << exam << false << false << A::Finish << -1;
        // The release rows cover the show-correct keys F4, X and F9 across types, sessions and
        // flag combinations.
        QTest::newRow("F4 study choice") << true << int(Qt::Key_F4) << "" << 1 << study << false
                                         << false << A::ShowCorrect << -1;
        QTest::newRow("X flash choice")
            << true << int(Qt::Key_X) << "" << 2 << flash << false << false << A::ShowCorrect << -1;
        // In an exam, F9 on a type 1 question does nothing without Cheat.
        QTest::newRow("F9 exam without cheat")
            << true << int(Qt::Key_F9) << "" << 1 << exam << false << false << A::None << -1;
        QTest::newRow("F9 exam with Cheat")
            << true << int(Qt::Key_F9) << "" << 1 << exam << true << false << A::ShowCorrect << -1;
        QTest::newRow("X exam with secret cheat")
            << true << int(Qt::Key_X) << "" << 6 << exam << false << true << A::ShowCorrect << -1;
        // X on type 4 does nothing even with both flags set, while F4 on type 4 in study needs
        // Cheat.
        QTest::newRow("X on a fill-in")
            << true << int(Qt::Key_X) << "" << 4 << study << true << true << A::None << -1;
        QTest::newRow("F4 fill-in study without Cheat")
            << true << int(Qt::Key_F4) << "" << 4 << study << false << false << A::None << -1;
        QTest::newRow("F4 fill-in study with Cheat")
            << true << int(Qt::Key_F4) << "" << 4 << study << true << false << A::ShowCorrect << -1;
        // Type 7 in flash needs the secret flag. Type 3 in an exam is not shown with Cheat alone,
        // while type 5 is shown with both flags.
        QTest::newRow("F4 hot spot flash needs the secret cheat")
            << true << int(Qt::Key_F4) << "" << 7 << flash << false << false << A::None << -1;
        QTest::newRow("F4 hot spot flash with the secret cheat")
            << true << int(Qt::Key_F4) << "" << 7 << flash << false << true << A::ShowCorrect << -1;
        QTest::newRow("F4 essay exam with both")
            << true << int(Qt::Key_F4) << "" << 5 << exam << true << true << A::ShowCorrect << -1;
        QTest::newRow("F4 web simulation exam with Cheat only")
            << true << int(Qt::Key_F4) << "" << 3 << exam << true << false << A::None << -1;
    }
    void keys() {
        QFETCH(bool, release);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(SessionType, session);
        QFETCH(bool, cheat);
        QFETCH(bool, secret);
        QFETCH(RunnerKeyAction, action);
        QFETCH(int, answer);
        // Only key presses take the typed text; releases get the key code and state.
        const RunnerKeyState state{qint16(type), session, cheat, secret};
        const RunnerKey result =
            release ? RunnerKeyRelease(key, state) : RunnerKeyPress(key, text, state);
        QCOMPARE(result.action, action);
        // -1 marks rows where the answer index means nothing and is not compared.
        if (answer >= 0)
            QCOMPARE(result.answer, answer);
    }

    void placementRestored_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QList<int>>("rect");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("nothing stored") << "" << QList<int>{0, 0, 9500, 6300} << false;
        QTest::newRow("stored") << "/FORMX=1500\\/FORMY=900\\/FORMWIDTH=12000\\/FORMHEIGHT=8000\\"
                                << QList<int>{1500, 900, 12000, 8000} << false;
        // A rejected size resets both dimensions to the default and keeps the stored position. In
        // the second row the width of 9000 is dropped together with the height of 4000.
        QTest::newRow("width of 5000 ignored")
            << "/FORMX=1500\\/FORMY=900\\/FORMWIDTH=5000\\/FORMHEIGHT=8000\\"
            << QList<int>{1500, 900, 9500, 6300} << false;
        QTest::newRow("height of 4000 ignored")
            << "/FORMX=1500\\/FORMY=900\\/FORMWIDTH=9000\\/FORMHEIGHT=4000\\"
            << QList<int>{1500, 900, 9500, 6300} << false;
        // A stored FORMX of 0 puts the window in the corner, dropping FORMY 900. FORMSTATE=2 reads
        // as maximized.
        QTest::newRow("position 0 goes to the corner")
            << "/FORMX=0\\/FORMY=900\\/FORMWIDTH=12000\\/FORMHEIGHT=8000\\/FORMSTATE=2\\"
            << QList<int>{0, 0, 12000, 8000} << true;
        // Words read as 0, so FORMX=left puts the window in the corner and FORMSTATE=max does not
        // maximize it.
        QTest::newRow("words count as 0")
            << "/FORMX=left\\/FORMY=900\\/FORMSTATE=max\\" << QList<int>{0, 0, 9500, 6300} << false;
        // 38400 is kept whole, so stored values are not cut to 16 bits.
        QTest::newRow("beyond 16 bits")
            << "/FORMX=38400\\/FORMY=900\\" << QList<int>{38400, 900, 9500, 6300} << false;
    }
    void placementRestored() {
        QFETCH(QString, settings);
        QFETCH(QList<int>, rect);
        QFETCH(bool, maximized);
        const QuestionWindowPlacement p = RestoredQuestionPlacement(settings);
        QCOMPARE((QList<int>{p.left, p.top, p.width, p.height}), rect);
        QCOMPARE(p.maximized, maximized);
    }

    // Minimized leaves the settings untouched. Maximized writes FORMSTATE 2 but keeps the old
    // position (FORMX stays 5). Normal writes all four values and FORMSTATE 0, and restoring reads
    // them back.
    void placementStored() {
        QString settings = QStringLiteral("/FORMX=5\\/FORMSTATE=0\\");
        StoreQuestionPlacement(settings, WindowShowState::Minimized, 1, 2, 3, 4);
        QCOMPARE(settings, QStringLiteral("/FORMX=5\\/FORMSTATE=0\\"));
        StoreQuestionPlacement(settings, WindowShowState::Maximized, 1, 2, 3, 4);
        QCOMPARE(GetSetting(settings, QStringLiteral("FORMSTATE")), QStringLiteral("2"));
        QCOMPARE(GetSetting(settings, QStringLiteral("FORMX")), QStringLiteral("5"));
        StoreQuestionPlacement(settings, WindowShowState::Normal, 150, 300, 9600, 6400);
        const QuestionWindowPlacement back = RestoredQuestionPlacement(settings);
        QCOMPARE((QList<int>{back.left, back.top, back.width, back.height}),
                 (QList<int>{150, 300, 9600, 6400}));
        QCOMPARE(GetSetting(settings, QStringLiteral("FORMSTATE")), QStringLiteral("0"));
    }

    // The prompt must be exactly "TRUE" (lower case fails), the answer must not be on display
    // already, and type 3 never gets the window.
    void resultWindowWanted_data() {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("prompt on") << "TRUE" << false << 1 << true;
        QTest::newRow("prompt missing") << "" << false << 1 << false;
        QTest::newRow("prompt lower case") << "true" << false << 1 << false;
        QTest::newRow("answer on display") << "TRUE" << true << 2 << false;
        QTest::newRow("web simulation") << "TRUE" << false << 3 << false;
    }
    void resultWindowWanted() {
        QFETCH(QString, prompt);
        QFETCH(bool, shown);
        QFETCH(int, type);
        QFETCH(bool, wanted);
        QCOMPARE(ResultWindowWanted(prompt, shown, qint16(type)), wanted);
    }

    // Requests are {Key=value} strings with the explanation trimmed, and IsLast is added only when
    // true. ResultReplyOf reads only the Reply key and gives Other without one. HasExplanation
    // treats a five-character text as none and a six-character text as one.
    void handOvers() {
        QCOMPARE(ResultWindowRequest(false, QStringLiteral("  Because.  "), true),
                 QStringLiteral("{IsRight=N}{Explanation=Because.}{IsLast=Y}"));
        QCOMPARE(ResultWindowRequest(true, QString(), false),
                 QStringLiteral("{IsRight=Y}{Explanation=}"));
        QCOMPARE(ExplanationRequest(QStringLiteral(" Why. ")), QStringLiteral("{DATA=Why.}"));
        QCOMPARE(ResultReplyOf(QStringLiteral("{IsRight=N}{Reply=Show}")), ResultReply::Show);
        QCOMPARE(ResultReplyOf(QStringLiteral("{Reply=GuessAgain}")), ResultReply::GuessAgain);
        QCOMPARE(ResultReplyOf(QStringLiteral("{Reply=Explanation}")), ResultReply::Explanation);
        QCOMPARE(ResultReplyOf(QStringLiteral("{Reply=Next}")), ResultReply::Next);
        QCOMPARE(ResultReplyOf(QStringLiteral("{IsRight=N}")), ResultReply::Other);
        QVERIFY(!HasExplanation(QStringLiteral("12345")));
        QVERIFY(HasExplanation(QStringLiteral("123456")));
    }
};

// Runs without a GUI application, since only plain functions and SessionClock are tested.
QTEST_GUILESS_MAIN(TstRunnerLogic)
#include "tst_runnerlogic.moc"
