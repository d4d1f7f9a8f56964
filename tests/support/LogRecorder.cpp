/*
 * Keeps the debug log lines written while it lives and strips them back to their message text.
 */
#include "support/LogRecorder.h"

#include "startup/basGlobals.h"

LogRecorder::LogRecorder() {
    setDebugLogSink(this);
    basGlobals::DebugEnabled = true;
}

LogRecorder::~LogRecorder() {
    // It unhooks only if it is still the sink, so a newer sink installed since is left in place.
    if (debugLogSink() == this)
        setDebugLogSink(nullptr);
}

QStringList LogRecorder::texts() const {
    QStringList result;
    for (const QString &line : lines)
        result << line.mid(line.indexOf(QStringLiteral(":  ")) + 3).chopped(2);
    return result;
}
