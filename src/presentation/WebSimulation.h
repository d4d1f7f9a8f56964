#pragma once

#include "presentation/basCookies.h"

#include <QString>
#include <QUrl>
#include <memory>

// Web simulation questions: a local page shipped with the exam, shown in the embedded browser.
// The program loads the page and waits, letting the window handle its events, until the page
// has received the host marker cookie (basCookies).

// The navigation flags: no history entry, do not read from and do not write to the cache.
namespace WebNavigate {
constexpr int NoHistory = 2;
constexpr int NoReadFromCache = 4;
constexpr int NoWriteToCache = 8;
constexpr int WebSimulation = NoHistory | NoReadFromCache | NoWriteToCache; // 14
} // namespace WebNavigate

// The page's address: the stored Question text unscrambled and its program-folder variable
// expanded. A local path (a drive path, a network path, a native path or a "file:" link) becomes
// a file URL of the real file, found without regard to letter case; a relative path is taken
// from the program folder; other addresses are used as written.
QUrl WebSimAddress(const QString &storedQuestion);

// The browser as the load needs it.
class WebSimBrowser : public CookiePage {
public:
    virtual void navigate(const QUrl &address, int flags) = 0;
    // Lets the window handle its events for a moment: the load-complete event and the page's
    // answers come in here.
    virtual void processEvents() = 0;
};

// The load of one web simulation page and its state: 0 waiting, 1 loaded but the host cookie
// was not set, 2 host cookie set.
class WebSimLoader {
public:
    static constexpr int kAttempts = 6;
    static constexpr qint64 kWaitMilliseconds = 5001;

    enum class Outcome {
        CookieSet,      // the page has its host marker
        NeverCompleted, // no load-complete within the wait; no further attempt
        NoCookie,       // every attempt loaded a page that took no host marker
    };

    explicit WebSimLoader(WebSimBrowser &browser);

    // FillWebControl's load and wait: up to six attempts, each ended by a change of the load
    // status or by 5001 milliseconds on the tick count without one.
    Outcome Load(const QUrl &address);

    // The browser's load-complete event: fromBrowser is false for a frame of the page.
    void DocumentComplete(bool fromBrowser, const QString &address);

    int loadStatus() const { return m_status; }
    bool loading() const { return m_loading; }

private:
    WebSimBrowser &m_browser;
    int m_status = 0;
    bool m_loading = false;
    // Answers of the page that arrive after the loader is gone are dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
