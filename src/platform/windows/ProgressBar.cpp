#include "platform/windows/ProgressBar.h"

#include "platform/Services.h"

#include <QProgressBar>
#include <QVariant>

namespace platform {

namespace {

const char *const kLastPaint = "tesmoraProgressPainted";

} // namespace

void setProgress(QProgressBar *bar, int value) {
    if (!bar)
        return;
    const qint64 now = clock().tickCount();
    const QVariant last = bar->property(kLastPaint);
    const bool due = !last.isValid() || now - last.toLongLong() >= kProgressPaintMs ||
                     now < last.toLongLong() || value <= bar->minimum() || value >= bar->maximum();
    if (due) {
        bar->setValue(value);
        bar->setProperty(kLastPaint, now);
        return;
    }
    // Updates switched off keep setValue from drawing; switching them on again asks for a
    // paint from the event loop.
    const bool updates = bar->updatesEnabled();
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(updates);
}

} // namespace platform
