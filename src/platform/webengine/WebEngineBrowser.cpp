#include "platform/webengine/WebEngineBrowser.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQuickWindow>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

WebEngineBrowser::WebEngineBrowser(QWidget *parent)
    : QWebEngineView(parent) {
    // A profile without a storage name is off the record.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_page = new QWebEnginePage(m_profile, this);
    setPage(m_page);
    connect(m_page, &QWebEnginePage::loadFinished, this, &WebEngineBrowser::onLoadFinished);
}

WebEngineBrowser::~WebEngineBrowser() {
    // The page must go before its profile.
    setPage(nullptr);
    delete m_page;
    m_page = nullptr;
}

void WebEngineBrowser::addDocumentScript(const QString &name, const QString &source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    m_page->scripts().insert(script);
}

void WebEngineBrowser::navigate(const QUrl &address, int flags) {
    if (flags & (4 | 8))
        m_profile->clearHttpCache();
    m_clearHistory = (flags & 2) != 0;
    m_page->load(address);
}

QUrl WebEngineBrowser::locationUrl() const {
    return m_page->url();
}

void WebEngineBrowser::runJavaScript(const QString &script,
                                     std::function<void(const QVariant &result)> done) {
    QPointer<WebEngineBrowser> self(this);
    m_page->runJavaScript(script, QWebEngineScript::MainWorld,
                          [self, done = std::move(done)](const QVariant &result) {
                              if (self && done)
                                  done(result);
                          });
}

void WebEngineBrowser::setLoadFinishedHandler(
    std::function<void(bool ownDocument, const QUrl &address, bool ok)> handler) {
    m_loadFinished = std::move(handler);
}

void WebEngineBrowser::onLoadFinished(bool ok) {
    if (m_clearHistory)
        m_page->history()->clear();
    // The engine reports the loads of the browser's own document only; frames load inside it.
    if (m_loadFinished)
        m_loadFinished(true, m_page->url(), ok);
}

namespace {

QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

// At its start the engine reports its graphics set-up under "qt.webenginecontext", reading the
// program's shared OpenGL context without checking that there is one (Qt WebEngine 6.4). The
// program makes none, so the report stays off, whatever the logging rules say.
void withoutContextReport(QLoggingCategory *category) {
    if (g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0)
        category->setEnabled(QtInfoMsg, false);
}

} // namespace

WebEngineBrowserFactory::WebEngineBrowserFactory() {
    // The program starts without OpenGL: a shared context asked for at start would load the
    // OpenGL driver for every user. Without one the engine draws its pages in software, and so
    // does the view that shows them, so no OpenGL context is made for the question window.
    g_previousFilter = QLoggingCategory::installFilter(&withoutContextReport);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
#ifdef Q_OS_UNIX
    // The engine refuses to start its sandbox for the super-user.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

platform::EmbeddedBrowser *WebEngineBrowserFactory::createBrowser(QWidget *parent) {
    return new WebEngineBrowser(parent);
}
