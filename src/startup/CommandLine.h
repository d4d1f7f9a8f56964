#pragma once

#include <QString>
#include <QStringList>

// Reading the argument text: everything after the program's name, as one text.

enum class StartMode { ShellLauncher, Interactive, SingleSession };

// The argument text of a run: the arguments joined by blanks.
QString ArgumentText(const QStringList &arguments);

// "/L32" (exact case) selects the shell launcher; "/STUDY" or "/EXAM" in any case a single
// session; anything else the interactive run.
StartMode ChooseStartMode(const QString &argumentText);

// The shell launcher's target: the text from its 5th character on (the blank before the target
// included), or empty when the text is 5 characters or shorter and nothing is to be done.
QString ShellLauncherTarget(const QString &argumentText);

enum class SessionKind { Study, Exam };

struct SingleSessionRequest {
    QString error;       // one of the three argument errors, empty when the text parsed
    QString dbFile;      // the name after "/DB:"
    QString dbPath;      // the file in the program folder, found without regard to case
    QString subcategory; // everything after "/SUBCAT:"
    SessionKind kind = SessionKind::Study;
};

// Parses the upper-cased argument text of a single-session run.
SingleSessionRequest ParseSingleSession(const QString &upperText, const QString &programFolder);
