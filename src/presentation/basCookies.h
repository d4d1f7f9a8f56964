#pragma once

#include <QString>
#include <functional>

// The page-cookie layer of web simulation pages. The program and a page talk through the
// page's cookies: the page writes a cookie of its own, the program then adds the host marker so
// that the page knows it runs inside the test engine. The embedded browser refuses cookies on
// local (file:) pages, so a script given to every page at document creation defines
// document.cookie over a store of its own; the page and the program both read and write it.

// The host marker for a page whose cookie text is cookieText: "host=lvt$$$$" when the text
// ends with "$$$$", else "host=lvt".
QString HostMarkerCookie(const QString &cookieText);

// The script that gives a page its cookie store (run at document creation, in the page's own
// world). The store holds "name=value" items in the order first set; assigning an item with
// "max-age=0" or an "expires" date in the past removes it; other attributes are ignored. It
// lives in the page's session storage, so it outlasts the page while the browser lives, and
// is never written to disk.
QString CookieLayerScript();
// The script that reads the page's cookie text.
QString ReadCookieScript();
// The script that assigns one item ("name=value") and reads the cookie text back.
QString WriteCookieScript(const QString &item);

// What InitCookie needs of a browser.
class CookiePage {
public:
    virtual ~CookiePage() = default;
    // The address of the loaded document.
    virtual QString locationUrl() const = 0;
    // Runs a script in the page; done gets whether it ran and its result as text. done may be
    // called later, from the event loop, or never when the page goes away first.
    virtual void runScript(const QString &script,
                           std::function<void(bool ok, const QString &result)> done) = 0;
};

// Writes the host marker into the loaded page: false (through done) for the browser's internal
// pages, for a page without a cookie of its own and when the page does not answer.
void InitCookie(CookiePage &page, const std::function<void(bool)> &done);
