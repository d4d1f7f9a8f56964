/*
 * Drives the question window one timer tick at a time. The first tick draws a guess rate from 1 to
 * 100. Each tick then closes the results windows once more than five seconds have passed since the
 * last Next. In review it presses Finish after that same delay; otherwise it presses Next and
 * answers the new question. Each step is wrapped, so a thrown std::exception skips only that step.
 * m_lastNext links the Next press to the results delay.
 */
#include "runner/AutoTestDriver.h"

#include "platform/Services.h"
#include "storage/DebugLog.h"

#include <cmath>
#include <exception>

namespace {

// Int(scale * Rnd): a whole number from 0 to scale - 1.
int draw(int scale) {
    // With scale 100 and a draw of 0.437, floor(43.7) gives 43.
    return int(std::floor(scale * platform::random().next()));
}

// A step that fails leaves the tick going on.
template <class Step> void ignoringErrors(Step step) {
    try {
        step();
    } catch (const std::exception &) {
    }
}

} // namespace

AutoTestDriver::AutoTestDriver(Logger logger)
    : m_log(std::move(logger)) {}

void AutoTestDriver::log(const QString &text) const {
    if (m_log)
        m_log(text);
    else
        LogDebug(text);
}

void AutoTestDriver::Tick(AutoTestWindow &window) {
    // 0 means not drawn yet. If randomize() throws before the assignment, the next tick tries
    // again.
    if (m_guessRate == 0) {
        ignoringErrors([this] {
            platform::random().randomize();
            m_guessRate = draw(100) + 1;
            log(QStringLiteral("Simulation will guess right ") + QString::number(m_guessRate) +
                QStringLiteral("% of the time."));
        });
    }
    const auto resultsDue = [this] {
        // m_lastNext starts at 0, so before the first Next the delay counts from tick count 0.
        return platform::clock().tickCount() - m_lastNext > kResultsDelayMs;
    };
    ignoringErrors([&] {
        if (resultsDue())
            window.closeResultsWindows();
    });
    bool review = false;
    ignoringErrors([&] { review = window.inReview(); });
    if (review) {
        ignoringErrors([&] {
            if (resultsDue())
                window.pressFinish();
        });
        // In review no Next is pressed and nothing is answered.
        return;
    }
    ignoringErrors([&] {
        window.pressNext();
        m_lastNext = platform::clock().tickCount();
        platform::random().randomize();
    });
    // The Next just pressed may have ended the exam, so review is checked again before answering.
    ignoringErrors([&] { review = window.inReview(); });
    if (review)
        return;
    ignoringErrors([&] { answer(window); });
}

void AutoTestDriver::answer(AutoTestWindow &window) {
    const int r = draw(100) + 1;
    // r runs from 1 to 100. With a rate of 30, r from 1 to 29 picks the right answer: 29 draws in
    // 100.
    if (m_guessRate > r) {
        log(QStringLiteral("\r\nAuto test driver: Choosing correct answer\r\n"));
        window.showCorrectAnswer();
        window.setHint(QStringLiteral("Auto RIGHT"));
        return;
    }
    log(QStringLiteral("\r\nAuto test driver: Choosing random answer\r\n"));
    window.setHint(QStringLiteral("Auto: RANDOM"));
    // k is 0 to 3. Tick boxes are tried first, then options, then letter buttons.
    const int k = draw(4);
    if (window.answerBoxesVisible())
        window.tickBox(k);
    else if (window.optionsVisible())
        window.selectOption(k);
    else if (window.letterButtonsVisible())
        window.clickLetter(k);
    else
        log(QStringLiteral("Serious error!"));
}
