#pragma once

#include <QString>

namespace platform {

// Reading one key of an INI file with the classic private-profile rules: section and key
// compare without regard to case, the first match counts, the value is trimmed and loses a
// pair of enclosing quotes, a missing file, section or key gives the default, and the result
// is cut to bufferLength - 1 characters.
class PrivateProfile {
public:
    virtual ~PrivateProfile() = default;
    virtual QString getPrivateProfileString(const QString &section, const QString &key,
                                            const QString &defaultValue, const QString &fileName,
                                            int bufferLength = 255) = 0;
};

class IniFileProfile final : public PrivateProfile {
public:
    QString getPrivateProfileString(const QString &section, const QString &key,
                                    const QString &defaultValue, const QString &fileName,
                                    int bufferLength = 255) override;
    // The same rules over text already in memory; shared with the test double.
    static QString lookup(const QString &iniText, const QString &section, const QString &key,
                          const QString &defaultValue, int bufferLength);
};

} // namespace platform
