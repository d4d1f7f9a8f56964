/*
 * between scales next() into an inclusive range: low 1, high 6 and next() 0.5 give floor(6 * 0.5 +
 * 1) = 4.
 */
#include "platform/RandomSource.h"

#include <cmath>

namespace platform {

int RandomSource::between(int low, int high) {
    const double value = std::floor((double(high) - low + 1) * next() + low);
    return int(value);
}

double SystemRandom::next() {
    return m_generator.generateDouble();
}

// Replaces the generator with a freshly seeded one.
void SystemRandom::randomize() {
    m_generator = QRandomGenerator::securelySeeded();
}

} // namespace platform
