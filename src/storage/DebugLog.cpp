/*
 * Writes debug lines while DebugEnabled is set: each line gets a locale time stamp and goes to the
 * installed sink, if any, and to tesmora.log in the program folder when the sink or the DEBUGLOG
 * setting asks for it.
 */
#include "storage/DebugLog.h"

#include "platform/FileNames.h"
#include "platform/Services.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace {
DebugLogSink *g_sink = nullptr;
}

void setDebugLogSink(DebugLogSink *sink) {
    g_sink = sink;
}

DebugLogSink *debugLogSink() {
    return g_sink;
}

QString SystemTimeText() {
    // The locale's long time form, without the time zone.
    static const QString format = [] {
        QString f = QLocale::system().timeFormat(QLocale::LongFormat);
        // Removes the time-zone letters with their blanks, so "h:mm:ss AP t" becomes "h:mm:ss AP";
        // the lambda runs once, at the first call.
        f.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
        return f.trimmed();
    }();
    return QLocale::system().toString(platform::clock().timeOfDay(), format);
}

void LogDebug(const QString &text) {
    if (!basGlobals::DebugEnabled)
        return;
    const QString line = SystemTimeText() + QStringLiteral(":  ") + text;
    bool toFile = false;
    if (g_sink) {
        // The sink is asked to refresh only when the random draw gives 2.
        const bool refresh = platform::random().between(1, 7) == 2;
        g_sink->appendLine(line + QStringLiteral("\r\n"), refresh);
        toFile = g_sink->logToFile();
    } else {
        // Without a sink, the DEBUGLOG setting "Y" alone decides.
        toFile = GetSetting(QStringLiteral("DEBUGLOG")) == QStringLiteral("Y");
    }
    if (toFile)
        AppendLogFile(line);
}

QString LogFilePath() {
    return platform::resolvePath(
        platform::joinPath(platform::programFolder(), QStringLiteral("tesmora.log")));
}

void AppendLogFile(const QString &line) {
    QFile file(LogFilePath());
    // A file that cannot be opened drops the line silently.
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    const QString stamp = platform::clock().timeOfDay().toString(QStringLiteral("HH:mm:ss"));
    file.write((stamp + QStringLiteral(": ") + line + QLatin1Char('\n')).toUtf8());
}

QString TrimDebugText(const QString &text) {
    // A 20000-character text keeps its last 10000 characters; texts of 15000 or fewer are returned
    // whole.
    if (text.size() > 15000)
        return text.right(10000);
    return text;
}
