#pragma once

#include <QString>

// Diagnostic lines. With basGlobals::DebugEnabled off, LogDebug does nothing at all; with it
// on, lines go to the debug window and, when its "Log to file" box is ticked, to tesmora.log.

// Where logged lines are shown. The gui installs the debug window's sink; without one (tools,
// logic tests) the "DEBUGLOG" setting alone decides whether lines reach the file.
class DebugLogSink {
public:
    virtual ~DebugLogSink() = default;
    // line ends with CR LF; refreshNow asks for an immediate repaint (about one call in seven).
    virtual void appendLine(const QString &line, bool refreshNow) = 0;
    virtual bool logToFile() const = 0;
};
void setDebugLogSink(DebugLogSink *sink);
DebugLogSink *debugLogSink();

void LogDebug(const QString &text);
// Appends "hh:mm:ss: " + line to the log file. Never fails visibly.
void AppendLogFile(const QString &line);
// Program folder + "/tesmora.log" (an existing file of that name in any case).
QString LogFilePath();
// The time of day as the system formats times, as logged lines begin.
QString SystemTimeText();

// The debug text box keeps at most about 15000 characters: past that, the last 10000 stay.
QString TrimDebugText(const QString &text);
