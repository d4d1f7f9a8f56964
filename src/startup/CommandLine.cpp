/*
 * Joins the run's arguments into one text and reads it by plain substring search: the start mode,
 * the shell launcher's target and the fields of a single-session request.
 */
#include "startup/CommandLine.h"

#include "platform/FileNames.h"
#include "startup/basGlobals.h"
#include "storage/VbText.h"

QString ArgumentText(const QStringList &arguments) {
    return arguments.join(QLatin1Char(' '));
}

StartMode ChooseStartMode(const QString &argumentText) {
    // Tested before upper-casing, so only "/L32" in capitals selects the launcher, and it wins
    // over "/STUDY" or "/EXAM" in the same text.
    if (argumentText.contains(QStringLiteral("/L32")))
        return StartMode::ShellLauncher;
    const QString upper = vb::upper(argumentText);
    if (upper.contains(QStringLiteral("/STUDY")) || upper.contains(QStringLiteral("/EXAM")))
        return StartMode::SingleSession;
    return StartMode::Interactive;
}

QString ShellLauncherTarget(const QString &argumentText) {
    // "/L32 a.doc" (10 characters) gives " a.doc"; "/L32 x" still gives " x", while "/L32 " gives
    // nothing.
    if (argumentText.size() <= 5)
        return QString();
    return argumentText.mid(4);
}

SingleSessionRequest ParseSingleSession(const QString &text, const QString &programFolder) {
    SingleSessionRequest request;
    const QString dbSwitch = QStringLiteral("/DB:");
    const qsizetype db = text.indexOf(dbSwitch);
    // The name ends at the first blank after "/DB:", so a name that runs to the end of the text is
    // an error.
    const qsizetype blank = db < 0 ? -1 : text.indexOf(QLatin1Char(' '), db);
    if (db < 0 || blank < 0) {
        request.error = QStringLiteral("Could not locate DB field: ") + text;
        return request;
    }
    request.dbFile = text.mid(db + dbSwitch.size(), blank - db - dbSwitch.size());
    request.dbPath = platform::resolvePath(platform::joinPath(programFolder, request.dbFile));

    const QString subSwitch = QStringLiteral("/SUBCAT:");
    const qsizetype sub = text.indexOf(subSwitch);
    if (sub < 0) {
        request.error = QStringLiteral("Could not locate subcat field: ") + text;
        return request;
    }
    // Everything after "/SUBCAT:" is taken, including any later switches.
    request.subcategory = text.mid(sub + subSwitch.size());

    // Searches are exact-case, so the text must already be upper-cased; when both words are
    // present, /STUDY wins.
    if (text.contains(QStringLiteral("/STUDY"))) {
        request.kind = SessionKind::Study;
    } else if (text.contains(QStringLiteral("/EXAM"))) {
        request.kind = SessionKind::Exam;
    } else {
        request.error = QStringLiteral("Invalid exam type: Must be /STUDY or /EXAM  ") +
                        basGlobals::BlankLine + QStringLiteral("====>") + text;
    }
    return request;
}
