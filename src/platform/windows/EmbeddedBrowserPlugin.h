#pragma once

#include <QString>

namespace platform {

class EmbeddedBrowserFactory;

// The file name of the browser plugin, without folder.
QString embeddedBrowserPluginName();

// The browser plugin: loaded from the program's own folder on first use and kept loaded.
// Null when it is not installed or cannot be loaded; *error then says why.
EmbeddedBrowserFactory *embeddedBrowserFactory(QString *error = nullptr);

// The folder the plugin is loaded from (tests point it at the build's program folder).
void setEmbeddedBrowserPluginFolder(const QString &folder);

} // namespace platform
