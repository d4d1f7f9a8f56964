/*
 * Keeps registry keys in one JSON file per root. Each call reads the whole file, changes the
 * object in memory and writes it back whole, so nothing is held between calls beyond the two file
 * paths. Keys are stored under their upper-cased path, with the path as first given kept in
 * "name". Value names match without regard to case, and an empty value name is stored as "@".
 */
#include "platform/Registry.h"

#include "platform/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace platform {

namespace {

// The codes the calls return on failure; success is 0.
constexpr int kAccessDenied = 5;
constexpr int kWriteFault = 29;

// The store is a JSON object: key path (upper-cased) -> { "name": ..., "values": {...} }.
QJsonObject readStore(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A missing, unreadable or malformed file gives an empty object. Reads then find nothing, and
    // a write starts a fresh store that replaces the file.
    return QJsonDocument::fromJson(f.readAll()).object();
}

int writeStore(const QString &file, const QJsonObject &store) {
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        return kAccessDenied;
    return writeFileWhole(file, QJsonDocument(store).toJson()) ? 0 : kWriteFault;
}

bool canWrite(const QString &file) {
    const QFileInfo info(file);
    if (info.exists())
        return info.isWritable();
    QString dir = info.absolutePath();
    // For a file not there yet, climbs to the nearest existing ancestor folder, because writeStore
    // creates the folders below it.
    while (!QFileInfo::exists(dir))
        dir = QFileInfo(dir).absolutePath();
    return QFileInfo(dir).isWritable();
}

} // namespace

FileRegistry::FileRegistry(QString machineFile, QString userFile)
    : m_machineFile(std::move(machineFile))
    , m_userFile(std::move(userFile)) {}

FileRegistry FileRegistry::standard() {
    const QStringList system =
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const QString machineDir = system.size() > 1 ? system.last() : QStringLiteral("/etc/xdg");
    const QString userDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return FileRegistry(machineDir + QStringLiteral("/tesmora/registry.json"),
                        userDir + QStringLiteral("/tesmora/registry.json"));
}

QString FileRegistry::fileOf(RegistryRoot root) const {
    return root == RegistryRoot::LocalMachine ? m_machineFile : m_userFile;
}

int FileRegistry::createKey(RegistryRoot root, const QString &keyPath) {
    const QString file = fileOf(root);
    if (!canWrite(file))
        return kAccessDenied;
    QJsonObject store = readStore(file);
    const QString id = keyPath.toUpper();
    // An existing key is left as it is and counts as success, whatever case the path is given in.
    if (store.contains(id))
        return 0;
    store.insert(id, QJsonObject{{QStringLiteral("name"), keyPath},
                                 {QStringLiteral("values"), QJsonObject()}});
    return writeStore(file, store);
}

int FileRegistry::setString(RegistryRoot root, const QString &keyPath, const QString &valueName,
                            const QString &data) {
    const QString file = fileOf(root);
    if (!canWrite(file))
        return kAccessDenied;
    QJsonObject store = readStore(file);
    const QString id = keyPath.toUpper();
    QJsonObject key = store.value(id).toObject();
    // A key that is created here keeps the spelling of this call's path.
    if (key.isEmpty())
        key.insert(QStringLiteral("name"), keyPath);
    QJsonObject values = key.value(QStringLiteral("values")).toObject();
    const QString name = valueName.isEmpty() ? QStringLiteral("@") : valueName;
    // Removing any spelling that differs only in case first keeps one entry per name: writing
    // "Path" over an existing "PATH" replaces it and stores the new spelling.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            values.erase(it);
            break;
        }
    }
    values.insert(name, data);
    key.insert(QStringLiteral("values"), values);
    store.insert(id, key);
    return writeStore(file, store);
}

std::optional<QString> FileRegistry::readString(RegistryRoot root, const QString &keyPath,
                                                const QString &valueName) {
    const QJsonObject values = readStore(fileOf(root))
                                   .value(keyPath.toUpper())
                                   .toObject()
                                   .value(QStringLiteral("values"))
                                   .toObject();
    const QString name = valueName.isEmpty() ? QStringLiteral("@") : valueName;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    }
    // A missing file, key or value gives no value, which is told apart from an empty string.
    return std::nullopt;
}

} // namespace platform
