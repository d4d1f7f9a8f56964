#pragma once

#include <QString>

namespace platform {

class EmbeddedBrowserFactory;

// The file name of the browser plugin, without folder.
QString embeddedBrowserPluginName();

// Where the plugin is for a program in executableFolder: beside it (a build or a portable
// folder), else in the installation's library folder (bin/../lib/<multiarch>/tesmora). The
// path beside the program when it is in neither.
QString findEmbeddedBrowserPlugin(const QString &executableFolder);

// The browser plugin: loaded from where findEmbeddedBrowserPlugin finds it on first use and kept
// loaded.
// Null when it is not installed or cannot be loaded; *error then says why.
EmbeddedBrowserFactory *embeddedBrowserFactory(QString *error = nullptr);

// The folder the plugin is loaded from (tests point it at the build's program folder).
void setEmbeddedBrowserPluginFolder(const QString &folder);

} // namespace platform
