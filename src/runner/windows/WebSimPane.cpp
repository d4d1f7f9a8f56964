#include "runner/windows/WebSimPane.h"

#include "platform/windows/EmbeddedBrowser.h"
#include "platform/windows/EmbeddedBrowserPlugin.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

WebSimPane *WebSimPane::create(QWidget *area, const QWidget *viewport, QString *error) {
    platform::EmbeddedBrowserFactory *factory = platform::embeddedBrowserFactory(error);
    if (!factory)
        return nullptr;
    platform::EmbeddedBrowser *browser = factory->createBrowser(area);
    if (!browser) {
        if (error)
            *error = QStringLiteral("The browser plugin made no browser.");
        return nullptr;
    }
    return new WebSimPane(area, viewport, browser);
}

WebSimPane::WebSimPane(QWidget *area, const QWidget *viewport, platform::EmbeddedBrowser *browser)
    : QObject(area)
    , m_widget(browser->widget())
    , m_browser(browser)
    , m_viewport(viewport) {
    m_widget->setObjectName(QStringLiteral("wbMain"));
    m_widget->setAccessibleName(QStringLiteral("Web simulation"));
    m_widget->hide();
    m_browser->addDocumentScript(QStringLiteral("basCookies"), CookieLayerScript());
    m_browser->setLoadFinishedHandler([this](bool own, const QUrl &address, bool) {
        m_loader.DocumentComplete(own, address.toString());
    });
    area->installEventFilter(this);
    place();
}

WebSimPane::~WebSimPane() {
    // The browser's widget may be gone already (deleted with the window); otherwise it stops
    // calling back here.
    if (m_widget)
        m_browser->setLoadFinishedHandler({});
}

QWidget *WebSimPane::widget() const {
    return m_widget;
}

QString WebSimPane::locationUrl() const {
    return m_widget ? m_browser->locationUrl().toString() : QString();
}

void WebSimPane::runScript(const QString &script,
                           std::function<void(bool ok, const QString &result)> done) {
    if (!m_widget)
        return;
    QPointer<WebSimPane> self(this);
    m_browser->runJavaScript(script, [self, done = std::move(done)](const QVariant &result) {
        if (!self)
            return;
        const bool ok = result.typeId() == QMetaType::QString;
        done(ok, ok ? result.toString() : QString());
    });
}

void WebSimPane::navigate(const QUrl &address, int flags) {
    if (m_widget)
        m_browser->navigate(address, flags);
}

void WebSimPane::processEvents() {
    // Wakes the wait when no event comes, so that the tick count is looked at again.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(20);
    // Input waits until the page is there: a click meanwhile could leave the question or close
    // the window underneath the wait.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                    QEventLoop::ExcludeUserInputEvents);
}

bool WebSimPane::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize) {
        // The viewport gets its new size after its frame.
        QMetaObject::invokeMethod(this, &WebSimPane::place, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void WebSimPane::place() {
    if (!m_widget)
        return;
    m_widget->setGeometry(m_viewport->geometry());
    // The window's arrangement may have raised the scroll bar over it.
    if (!m_widget->isHidden())
        m_widget->raise();
}
