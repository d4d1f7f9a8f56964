#pragma once

#include <QString>

namespace platform {

class Environment {
public:
    virtual ~Environment() = default;
    // The folder of the executable: exams, settings, log, reports and content live there.
    virtual QString programFolder() = 0;
    // An environment variable ("TEMP", "TMP"), empty when unset.
    virtual QString variable(const QString &name) = 0;
    // Where the classic "WIN.INI" is looked for.
    virtual QString windowsFolder() = 0;
    // The temporary folder the system gives (TMPDIR, else its default); empty when none.
    virtual QString systemTempFolder() = 0;
};

class SystemEnvironment final : public Environment {
public:
    QString programFolder() override;
    QString variable(const QString &name) override;
    QString windowsFolder() override;
    QString systemTempFolder() override;
};

} // namespace platform
