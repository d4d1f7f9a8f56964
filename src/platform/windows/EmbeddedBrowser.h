#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>
#include <functional>

class QWidget;

namespace platform {

// The embedded web browser. It lives in a plugin (tesmora_websim) that is loaded the first time
// a web simulation question is shown, so the program itself does not carry the browser engine.
// This header is all the program and the plugin share: plain interfaces, no Qt meta-objects.
class EmbeddedBrowser {
public:
    virtual ~EmbeddedBrowser() = default;

    // The browser's widget; it belongs to the parent given at creation, and deleting it ends
    // the browser.
    virtual QWidget *widget() = 0;
    // A script every document of the browser runs when it is created, in its own world, before
    // the document's scripts.
    virtual void addDocumentScript(const QString &name, const QString &source) = 0;
    // flags: 2 no history entry, 4 do not read from the cache, 8 do not write to the cache.
    virtual void navigate(const QUrl &address, int flags) = 0;
    // The address of the loaded document.
    virtual QUrl locationUrl() const = 0;
    // Runs a script in the document's own world; done gets its result. done is not called when
    // the browser goes away first.
    virtual void runJavaScript(const QString &script,
                               std::function<void(const QVariant &result)> done) = 0;
    // Called when a document has finished loading: whether it is the browser's own document
    // (not a frame of it), its address and whether it loaded.
    virtual void setLoadFinishedHandler(
        std::function<void(bool ownDocument, const QUrl &address, bool ok)> handler) = 0;
};

class EmbeddedBrowserFactory {
public:
    virtual ~EmbeddedBrowserFactory() = default;
    // A new browser whose widget is a child of parent.
    virtual EmbeddedBrowser *createBrowser(QWidget *parent) = 0;
};

} // namespace platform

#define TESMORA_EMBEDDED_BROWSER_IID "org.tesmora.EmbeddedBrowserFactory/1.0"
Q_DECLARE_INTERFACE(platform::EmbeddedBrowserFactory, TESMORA_EMBEDDED_BROWSER_IID)
