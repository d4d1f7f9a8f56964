#pragma once

#include <QString>
#include <functional>

// The automatic test driver: every tick of the question window's driver timer it answers the
// current question, right at a rate drawn once per window or at random, and presses Next; once
// the exam is over it closes the results and leaves the review, so that the main window starts
// the next exam.

// What a tick works through: the question window's buttons and answer controls.
class AutoTestWindow {
public:
    virtual ~AutoTestWindow() = default;
    // Closes every open window whose caption contains "Exam Results".
    virtual void closeResultsWindows() = 0;
    // Finish reads "E&xit".
    virtual bool inReview() const = 0;
    virtual void pressFinish() = 0;
    virtual void pressNext() = 0;
    virtual void showCorrectAnswer() = 0;
    // The question-type hint.
    virtual void setHint(const QString &text) = 0;
    virtual bool answerBoxesVisible() const = 0;
    virtual bool optionsVisible() const = 0;
    virtual bool letterButtonsVisible() const = 0;
    virtual void tickBox(int k) = 0;
    virtual void selectOption(int k) = 0;
    // Also presses Next.
    virtual void clickLetter(int k) = 0;
};

class AutoTestDriver {
public:
    using Logger = std::function<void(const QString &)>;

    // How long the results stay up after the last Next.
    static constexpr qint64 kResultsDelayMs = 5000;

    // Lines go to LogDebug unless a logger is given.
    explicit AutoTestDriver(Logger logger = {});

    // One tick of the driver timer. Draws come from platform::random(), times from the
    // platform clock's tick count.
    void Tick(AutoTestWindow &window);

    // 1 ... 100 once the first tick has drawn it, 0 before.
    int guessRate() const { return m_guessRate; }
    qint64 lastNextTicks() const { return m_lastNext; }

private:
    void answer(AutoTestWindow &window);
    void log(const QString &text) const;

    Logger m_log;
    int m_guessRate = 0;
    qint64 m_lastNext = 0;
};
