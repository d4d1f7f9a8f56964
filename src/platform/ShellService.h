#pragma once

#include <QString>

namespace platform {

class ShellService {
public:
    virtual ~ShellService() = default;
    // Opens a document, folder or address with its associated program. Returns a code above
    // 32 on success, otherwise one of the launcher's failure codes (2 file not found, 3 path
    // not found, 31 no associated program, ...).
    virtual int openTarget(const QString &target, const QString &workingDir) = 0;
    // Starts a program from a command line, split into the program and its arguments without
    // a shell. The program runs in workingDir when one is given, else in the program's current
    // folder. Returns its process id, or 0 with *error set.
    virtual qint64 startProgram(const QString &commandLine, QString *error,
                                const QString &workingDir = QString()) = 0;
};

} // namespace platform
