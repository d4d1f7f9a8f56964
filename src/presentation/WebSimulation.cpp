/*
 * Builds the address of a web simulation page and drives its load. Load navigates, then pumps
 * browser events until DocumentComplete changes the load status or the wait runs out, and retries
 * while the page loads without taking the marker. DocumentComplete skips internal pages, frames
 * and non-file locations, then asks InitCookie to write the host marker; InitCookie's answer sets
 * the status to 2 or 1. The status field is shared by both methods: Load resets it before each
 * navigation and reads it after each wait.
 */
#include "presentation/WebSimulation.h"

#include "documents/LinkPaths.h"
#include "platform/Services.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"

namespace {

// The colon must sit past index 1, so "C:\page.htm" (colon at 1) counts as a drive path. A "file:"
// link is also kept out here, so it goes through the local path handling.
bool isWebAddress(const QString &text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // "C:" is a drive; a scheme has two letters or more.
    return colon > 1 && !text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive) &&
           QUrl(text).isValid() && !QUrl(text).scheme().isEmpty();
}

} // namespace

QUrl WebSimAddress(const QString &storedQuestion) {
    // An empty question, or one that expands to nothing, gives an empty QUrl.
    const QString expanded = WebExpandVariables(UnscrambleText(storedQuestion).trimmed());
    if (expanded.isEmpty())
        return {};
    if (isWebAddress(expanded))
        return QUrl(expanded);
    const QString local = EH_FixupFileSlash(expanded);
    return QUrl::fromLocalFile(NativePath(local));
}

WebSimLoader::WebSimLoader(WebSimBrowser &browser)
    : m_browser(browser) {}

WebSimLoader::Outcome WebSimLoader::Load(const QUrl &address) {
    m_loading = true;
    m_status = 0;
    // NoCookie stands only when every attempt ends with status 1, since status 2 and a timeout
    // both leave the loop.
    Outcome outcome = Outcome::NoCookie;
    const QString shown = address.toString();
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        // The status is reset before each navigation, so a result left over from the previous
        // attempt cannot end this attempt's wait.
        m_status = 0;
        LogDebug(QStringLiteral("Before Navigate to ") + shown);
        m_browser.navigate(address, WebNavigate::WebSimulation);
        LogDebug(QStringLiteral("After Navigate"));
        const qint64 start = platform::clock().tickCount();
        while (m_status == 0 && platform::clock().tickCount() - start < kWaitMilliseconds)
            m_browser.processEvents();
        if (m_status == 2) {
            LogDebug(QStringLiteral("InitCookie succeeded!"));
            outcome = Outcome::CookieSet;
            break;
        }
        if (m_status == 0) {
            LogDebug(QStringLiteral("Exiting retry loop. Doc_Complete never received."));
            outcome = Outcome::NeverCompleted;
            break;
        }
        // Status 1 means the page loaded without taking the marker, so the loop navigates again.
        LogDebug(QStringLiteral("Retrying DocComplete failed to InitCookie!"));
    }
    m_loading = false;
    return outcome;
}

void WebSimLoader::DocumentComplete(bool fromBrowser, const QString &address) {
    const QString location = m_browser.locationUrl();
    // Locations starting with "res" are the browser's internal pages; they are logged and never
    // given a cookie.
    if (location.startsWith(QStringLiteral("res"))) {
        LogDebug(QStringLiteral("wbMain_Document Complete - LocationURL is ") + location);
        return;
    }
    if (!fromBrowser) {
        LogDebug(QStringLiteral("wbMain_Document Complete - pDisp is not wbMain - ") + address);
        return;
    }
    if (!location.startsWith(QStringLiteral("file"))) {
        LogDebug(QStringLiteral("wbMain_Document Complete - LocationURL is ") + location);
        return;
    }
    // runScript may answer after the loader is gone. The weak pointer expires with m_alive, so a
    // late answer does not write into a destroyed object.
    const std::weak_ptr<int> alive = m_alive;
    InitCookie(m_browser, [this, alive](bool initialized) {
        if (!alive.expired())
            m_status = initialized ? 2 : 1;
    });
}
