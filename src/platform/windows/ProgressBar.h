#pragma once

class QProgressBar;

namespace platform {

// How often, at most, a progress bar moved by long work is drawn again: 25 times a second.
inline constexpr int kProgressPaintMs = 40;

// Sets the value of a progress bar that long work moves step by step. The value is always set;
// the bar is drawn at once when it starts, ends, or kProgressPaintMs have passed since it was
// last drawn this way, and otherwise with the next paint. (Qt draws a progress bar
// synchronously at every visible change: loading 500 questions changed it 200 times, and
// drawing it took longer than the loading.)
void setProgress(QProgressBar *bar, int value);

} // namespace platform
