#pragma once

#include "platform/windows/EmbeddedBrowser.h"

#include <QObject>
#include <QWebEngineView>

class QWebEnginePage;
class QWebEngineProfile;

// The embedded browser on Qt WebEngine. Each browser has a profile of its own that keeps
// nothing on disk: no cookies, cache or storage outlive it.
class WebEngineBrowser final : public QWebEngineView, public platform::EmbeddedBrowser {
    Q_OBJECT

public:
    explicit WebEngineBrowser(QWidget *parent);
    ~WebEngineBrowser() override;

    QWidget *widget() override { return this; }
    void addDocumentScript(const QString &name, const QString &source) override;
    void navigate(const QUrl &address, int flags) override;
    QUrl locationUrl() const override;
    void runJavaScript(const QString &script,
                       std::function<void(const QVariant &result)> done) override;
    void setLoadFinishedHandler(
        std::function<void(bool ownDocument, const QUrl &address, bool ok)> handler) override;

private:
    void onLoadFinished(bool ok);

    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    std::function<void(bool, const QUrl &, bool)> m_loadFinished;
    bool m_clearHistory = false;
};

// The plugin's entry: makes browsers.
class WebEngineBrowserFactory final : public QObject, public platform::EmbeddedBrowserFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TESMORA_EMBEDDED_BROWSER_IID)
    Q_INTERFACES(platform::EmbeddedBrowserFactory)

public:
    // Readies the engine in a program that made no OpenGL context at start.
    WebEngineBrowserFactory();
    platform::EmbeddedBrowser *createBrowser(QWidget *parent) override;
};
