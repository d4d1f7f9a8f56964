#pragma once

#include <QString>
#include <optional>

namespace platform {

class Environment {
public:
    virtual ~Environment() = default;
    // Where exams, settings, log, reports and content live. The executable's own folder when it
    // holds an exam file or "TESMORA.INI" and can be written (the portable layout); otherwise
    // the user's data folder. Decided once, from the facts below.
    virtual QString programFolder();
    // An environment variable ("TEMP", "TMP"), empty when unset.
    virtual QString variable(const QString &name) = 0;
    // Where the classic "WIN.INI" is looked for.
    virtual QString windowsFolder() = 0;
    // The temporary folder the system gives (TMPDIR, else its default); empty when none.
    virtual QString systemTempFolder();

    // The facts the program folder is chosen by.
    // The folder of the executable.
    virtual QString executableFolder();
    // The user's own data folder for the program (~/.local/share/tesmora).
    virtual QString userDataFolder();
    // Whether the program may write into folder.
    virtual bool canWrite(const QString &folder);

private:
    std::optional<QString> m_programFolder;
};

class SystemEnvironment final : public Environment {
public:
    QString variable(const QString &name) override;
    QString windowsFolder() override;
};

// True when folder holds what makes it a program folder: an exam file or the settings file.
bool holdsProgramFiles(const QString &folder);

// The content an installation brings along, found relative to its executable:
// executableFolder/../share/tesmora.
QString installedContentFolder(const QString &executableFolder);

} // namespace platform
