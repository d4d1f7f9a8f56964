#pragma once

#include <cmath>

namespace platform {

// Window positions and sizes are given in twips: 15 twips to a pixel at 96 dpi. Qt's
// high-DPI scaling takes it from there.
constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(double twips) {
    return int(twips >= 0 ? twips / kTwipsPerPixel + 0.5 : twips / kTwipsPerPixel - 0.5);
}
constexpr int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

} // namespace platform
