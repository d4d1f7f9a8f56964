#pragma once

#include <QString>
#include <optional>

namespace platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

// The few registry primitives the program needs. Codes follow the system's error numbers:
// 0 success, 5 access denied, others as they come.
class Registry {
public:
    virtual ~Registry() = default;
    virtual int createKey(RegistryRoot root, const QString &keyPath) = 0;
    // An empty value name writes the key's default value.
    virtual int setString(RegistryRoot root, const QString &keyPath, const QString &valueName,
                          const QString &data) = 0;
    virtual std::optional<QString> readString(RegistryRoot root, const QString &keyPath,
                                              const QString &valueName) = 0;
};

// This platform has no system registry: a small text store of our own stands in for it, one
// file per root. Keys and value names compare without regard to case, as the registry does.
class FileRegistry final : public Registry {
public:
    // machineFile stands in for HKEY_LOCAL_MACHINE, userFile for HKEY_CURRENT_USER.
    FileRegistry(QString machineFile, QString userFile);
    // The standard locations: the system configuration folder for the machine-wide root, the
    // user's configuration folder for the user root.
    static FileRegistry standard();

    int createKey(RegistryRoot root, const QString &keyPath) override;
    int setString(RegistryRoot root, const QString &keyPath, const QString &valueName,
                  const QString &data) override;
    std::optional<QString> readString(RegistryRoot root, const QString &keyPath,
                                      const QString &valueName) override;

private:
    QString fileOf(RegistryRoot root) const;
    QString m_machineFile;
    QString m_userFile;
};

} // namespace platform
