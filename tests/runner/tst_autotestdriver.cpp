/*
 * Drives AutoTestDriver against a FakeWindow that records each button press and answer pick, using
 * the harness's queued random fractions and settable clock. The first tick draws the guess rate.
 * Each tick then draws r and either shows the correct answer or picks a random control of
 * whichever kind is visible, logging the choice through the callback given to the driver. The
 * tests check the order of window calls, the hint, the logged lines, and the wait of more than
 * five seconds after an exam-ending Next before results are closed and Finish is pressed.
 */
#include "runner/AutoTestDriver.h"
#include "support/TestHarness.h"

#include <QTest>

namespace {

// Records what the driver did to the question window.
class FakeWindow final : public AutoTestWindow {
public:
    void closeResultsWindows() override { calls << QStringLiteral("close results"); }
    bool inReview() const override { return review; }
    void pressFinish() override { calls << QStringLiteral("Finish"); }
    void pressNext() override {
        calls << QStringLiteral("Next");
        if (nextEndsExam)
            review = true;
    }
    void showCorrectAnswer() override { calls << QStringLiteral("correct answer"); }
    void setHint(const QString &text) override { hint = text; }
    bool answerBoxesVisible() const override { return shown == QStringLiteral("boxes"); }
    bool optionsVisible() const override { return shown == QStringLiteral("options"); }
    bool letterButtonsVisible() const override { return shown == QStringLiteral("letters"); }
    void tickBox(int k) override { calls << QStringLiteral("box %1").arg(k); }
    void selectOption(int k) override { calls << QStringLiteral("option %1").arg(k); }
    void clickLetter(int k) override { calls << QStringLiteral("letter %1").arg(k); }

    QStringList calls;
    QString hint;
    // Options are visible by default; "boxes" or "letters" switch to that control, and any other
    // value hides all of them.
    QString shown = QStringLiteral("options");
    bool review = false;
    // When set, pressing Next puts the window into review, the way the last question of an exam
    // would.
    bool nextEndsExam = false;
};

// Each choice is logged wrapped in CR LF pairs.
const QString kCorrect = QStringLiteral("\r\nAuto test driver: Choosing correct answer\r\n");
const QString kRandom = QStringLiteral("\r\nAuto test driver: Choosing random answer\r\n");

} // namespace

class TstAutoTestDriver : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // Collects every line the driver logs; init clears it before each test.
    QStringList logged;

    AutoTestDriver driver() {
        // The driver's log lines go through this callback into logged.
        return AutoTestDriver([this](const QString &line) { logged << line; });
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        logged.clear();
    }
    void cleanup() { h.reset(); }

    // Draws: the guess rate (first tick only), r, then the random answer k.
    void answerChoice_data() {
        QTest::addColumn<double>("rateDraw");
        QTest::addColumn<double>("answerDraw");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("hint");
        // 0.495 gives a guess rate of 50, just as 0.999 gives 100 and 0.0 gives 1. Then 0.485
        // gives r = 49, which is below the rate, so the correct answer is shown.
        QTest::newRow("rate 50, r 49") << 0.495 << 0.485 << "options" << 50
                                       << QStringList{"Next", "correct answer"} << "Auto RIGHT";
        QTest::newRow("rate 50, r 50: random option 2")
            << 0.495 << 0.495 << "options" << 50 << QStringList{"Next", "option 2"}
            << "Auto: RANDOM";
        // With rate 1 and r = 1, r is not below the rate, so the answer is random, and the queued
        // 0.6 picks control 2.
        QTest::newRow("random box 2")
            << 0.0 << 0.0 << "boxes" << 1 << QStringList{"Next", "box 2"} << "Auto: RANDOM";
        QTest::newRow("random letter 2")
            << 0.0 << 0.0 << "letters" << 1 << QStringList{"Next", "letter 2"} << "Auto: RANDOM";
        // With no control visible, the random branch has nothing to click and logs "Serious
        // error!".
        QTest::newRow("nothing to answer with")
            << 0.0 << 0.0 << "none" << 1 << QStringList{"Next"} << "Auto: RANDOM";
        QTest::newRow("nothing to answer with, correct answer")
            << 0.999 << 0.5 << "none" << 100 << QStringList{"Next", "correct answer"}
            << "Auto RIGHT";
    }
    void answerChoice() {
        QFETCH(double, rateDraw);
        QFETCH(double, answerDraw);
        QFETCH(QString, shown);
        QFETCH(int, rate);
        QFETCH(QStringList, calls);
        QFETCH(QString, hint);
        h->random->values = {rateDraw, answerDraw, 0.6};
        FakeWindow window;
        window.shown = shown;
        AutoTestDriver d = driver();
        // The rate is 0 until the first tick draws it.
        QCOMPARE(d.guessRate(), 0);
        d.Tick(window);
        QCOMPARE(d.guessRate(), rate);
        // Every tick more than five seconds after the last Next looks for results to close:
        // the first one comes before any Next.
        calls.prepend(QStringLiteral("close results"));
        QCOMPARE(window.calls, calls);
        QCOMPARE(window.hint, hint);
        const QString first =
            QStringLiteral("Simulation will guess right %1% of the time.").arg(rate);
        QStringList log{first, hint == QStringLiteral("Auto RIGHT") ? kCorrect : kRandom};
        if (shown == QStringLiteral("none") && hint != QStringLiteral("Auto RIGHT"))
            log << QStringLiteral("Serious error!");
        QCOMPARE(logged, log);
        // Pressing Next records the clock's current ticks.
        QCOMPARE(d.lastNextTicks(), h->clock->ticks);
    }

    void rateDecidesHowOftenTheAnswerIsRight_data() {
        QTest::addColumn<double>("rateDraw");
        QTest::addColumn<int>("right");
        QTest::newRow("rate 1") << 0.0 << 0;
        QTest::newRow("rate 100") << 0.999 << 99;
    }
    void rateDecidesHowOftenTheAnswerIsRight() {
        QFETCH(double, rateDraw);
        QFETCH(int, right);
        // Every r from 1 to 100 once; a random answer draws its box too.
        const int rate = rateDraw < 0.5 ? 1 : 100;
        h->random->values = {rateDraw};
        for (int r = 1; r <= 100; ++r) {
            h->random->values << (r - 0.5) / 100.0;
            // A random answer takes one extra draw. With rate 1 every r is random, so none is
            // right; with rate 100 only r = 100 is random, so 99 are right.
            if (rate <= r)
                h->random->values << 0.0;
        }
        FakeWindow window;
        AutoTestDriver d = driver();
        for (int i = 0; i < 100; ++i)
            d.Tick(window);
        QCOMPARE(window.calls.count(QStringLiteral("correct answer")), right);
        QCOMPARE(window.calls.count(QStringLiteral("Next")), 100);
        QVERIFY(h->random->values.isEmpty());
    }

    void finishedExamLeavesAfterFiveSeconds() {
        h->random->values = {0.5, 0.5, 0.5};
        FakeWindow window;
        AutoTestDriver d = driver();
        d.Tick(window);
        window.calls.clear();
        logged.clear();
        // The Next that ends the exam: nothing is answered after it.
        window.nextEndsExam = true;
        // 600 ticks is well under five seconds, so this tick does not look for results windows.
        h->clock->advance(600);
        d.Tick(window);
        QCOMPARE(window.calls, QStringList{"Next"});
        QVERIFY(logged.isEmpty());
        const qint64 lastNext = h->clock->ticks;
        QCOMPARE(d.lastNextTicks(), lastNext);
        // The results stay up for five seconds.
        window.calls.clear();
        // Exactly 5000 ticks after the last Next is not yet more than five seconds.
        h->clock->advance(5000);
        d.Tick(window);
        QVERIFY(window.calls.isEmpty());
        // The first tick after that closes them and leaves the review.
        h->clock->advance(1);
        d.Tick(window);
        QCOMPARE(window.calls, (QStringList{"close results", "Finish"}));
        // Leaving the review does not count as a Next.
        QCOMPARE(d.lastNextTicks(), lastNext);
    }
};

QTEST_MAIN(TstAutoTestDriver)
#include "tst_autotestdriver.moc"
