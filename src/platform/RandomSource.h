#pragma once

#include <QRandomGenerator>

namespace platform {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number in [0, 1), like the classic Rnd.
    virtual double next() = 0;
    // Seeds from the time of day; called where the program "randomizes".
    virtual void randomize() {}
    // A whole number from low to high inclusive: Int((high - low + 1) * next() + low).
    int between(int low, int high);
};

class SystemRandom final : public RandomSource {
public:
    double next() override;
    void randomize() override;

private:
    QRandomGenerator m_generator{QRandomGenerator::securelySeeded()};
};

} // namespace platform
