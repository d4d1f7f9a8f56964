/*
 * Finds and loads the embedded browser plugin. The file is looked up in the folder given to
 * setEmbeddedBrowserPluginFolder when one is set. Otherwise it is looked for beside the executable
 * and then in the installed plugin library folder. embeddedBrowserFactory loads it with a single
 * QPluginLoader and caches the factory, so later calls return it without touching the disk.
 */
#include "platform/windows/EmbeddedBrowserPlugin.h"

#include "platform/windows/EmbeddedBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace platform {

namespace {

// Function-local static holding the folder; empty means search the default places.
QString &pluginFolder() {
    static QString folder;
    return folder;
}

} // namespace

QString embeddedBrowserPluginName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("tesmora_websim.dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("tesmora_websim.dylib");
#else
    return QStringLiteral("tesmora_websim.so");
#endif
}

QString findEmbeddedBrowserPlugin(const QString &executableFolder) {
    const QString beside = QDir(executableFolder).filePath(embeddedBrowserPluginName());
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed = QDir::cleanPath(executableFolder + QStringLiteral("/../") +
                                              QStringLiteral(TESMORA_PLUGIN_LIBDIR) +
                                              QLatin1Char('/') + embeddedBrowserPluginName());
    // When neither file exists, the path beside the executable is returned, so the error message
    // names that place.
    return QFileInfo::exists(installed) ? installed : beside;
}

EmbeddedBrowserFactory *embeddedBrowserFactory(QString *error) {
    static QPluginLoader *loader = nullptr;
    static EmbeddedBrowserFactory *factory = nullptr;
    // Only success is cached. After a failure, factory stays null and the next call tries again,
    // reusing the same loader with the current path.
    if (factory)
        return factory;
    const QString path = pluginFolder().isEmpty()
                             ? findEmbeddedBrowserPlugin(QCoreApplication::applicationDirPath())
                             : QDir(pluginFolder()).filePath(embeddedBrowserPluginName());
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("No browser plugin at ") + QDir::toNativeSeparators(path);
        return nullptr;
    }
    if (!loader)
        loader = new QPluginLoader(path);
    else
        loader->setFileName(path);
    QObject *instance = loader->instance();
    // qobject_cast gives null when the plugin's root object lacks the factory interface. Checking
    // instance tells that case apart from a failed load.
    factory = qobject_cast<EmbeddedBrowserFactory *>(instance);
    if (!factory && error)
        *error = instance ? QStringLiteral("The browser plugin is of another kind: ") + path
                          : loader->errorString();
    return factory;
}

void setEmbeddedBrowserPluginFolder(const QString &folder) {
    pluginFolder() = folder;
}

} // namespace platform
