#pragma once

#include "storage/DebugLog.h"

#include <QStringList>

// Records what LogDebug writes while it lives: debug output is on and goes here instead of a
// window. lines holds each line as logged (time, ":  ", text, CR LF).
class LogRecorder final : public DebugLogSink {
public:
    LogRecorder();
    ~LogRecorder() override;
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;

    void appendLine(const QString &line, bool) override { lines << line; }
    bool logToFile() const override { return false; }

    // The logged texts, without the time in front and the line end.
    QStringList texts() const;
    bool has(const QString &text) const { return texts().contains(text); }
    void clear() { lines.clear(); }

    QStringList lines;
};
