/*
 * Turns done of total rows into a capped percent; no rows gives 100.
 */
#include "notes/NotesActionView.h"

#include <algorithm>

int NotesProgressPercent(qint64 done, qint64 total) {
    if (total <= 0)
        return 100;
    return int(std::min<qint64>(100, done * 100 / total));
}
