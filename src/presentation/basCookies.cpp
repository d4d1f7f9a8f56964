/*
 * Supplies the scripts of the page-cookie layer and InitCookie, which writes the host marker into
 * a loaded page in two asynchronous steps. First it reads the page's cookie text; then, if the
 * page answered and has a cookie, it assigns the marker and reads the text back. Each step's
 * result arrives through runScript's callback. On every path that reaches a callback, done is
 * called exactly once; if the page never answers, done is never called.
 */
#include "presentation/basCookies.h"

#include "storage/DebugLog.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace {

const QString kPageEnd = QStringLiteral("$$$$");

void cookieError(const QString &description) {
    LogDebug(QStringLiteral("Error initializing cookie. ") + description);
}

} // namespace

QString HostMarkerCookie(const QString &cookieText) {
    // Only the suffix matters: "a=1$$$$" gives "host=lvt$$$$", while "a=1" or "" gives "host=lvt".
    return cookieText.endsWith(kPageEnd) ? QStringLiteral("host=lvt$$$$")
                                         : QStringLiteral("host=lvt");
}

QString CookieLayerScript() {
    // Items are [name, value] pairs. An assignment with no "=" gets the empty name and reads back
    // as its value alone. A name already present keeps its place and takes the new value. Stored
    // JSON that fails to parse, or is not an array, starts the store empty.
    return QStringLiteral(R"JS((function () {
  "use strict";
  var KEY = "tesmora.cookies";
  var items = [];
  try {
    var saved = JSON.parse(window.sessionStorage.getItem(KEY) || "[]");
    if (Array.isArray(saved)) items = saved;
  } catch (e) { items = []; }
  function save() {
    try { window.sessionStorage.setItem(KEY, JSON.stringify(items)); } catch (e) {}
  }
  function text() {
    return items.map(function (item) {
      return item[0] === "" ? item[1] : item[0] + "=" + item[1];
    }).join("; ");
  }
  function assign(cookie) {
    var parts = String(cookie).split(";");
    var first = parts[0];
    var eq = first.indexOf("=");
    var name = eq < 0 ? "" : first.substring(0, eq).trim();
    var value = eq < 0 ? first.trim() : first.substring(eq + 1).trim();
    var remove = false;
    for (var i = 1; i < parts.length; i++) {
      var attribute = parts[i].trim();
      var lower = attribute.toLowerCase();
      if (lower.indexOf("max-age=") === 0 && Number(attribute.substring(8)) <= 0) remove = true;
      if (lower.indexOf("expires=") === 0) {
        var when = Date.parse(attribute.substring(8));
        if (!isNaN(when) && when <= Date.now()) remove = true;
      }
    }
    var at = -1;
    for (var j = 0; j < items.length; j++) if (items[j][0] === name) at = j;
    if (remove) {
      if (at >= 0) items.splice(at, 1);
    } else if (at >= 0) {
      items[at][1] = value;
    } else {
      items.push([name, value]);
    }
    save();
  }
  Object.defineProperty(document, "cookie", {
    configurable: true, enumerable: true, get: text, set: assign
  });
})();)JS");
}

QString ReadCookieScript() {
    return QStringLiteral("String(document.cookie)");
}

QString WriteCookieScript(const QString &item) {
    // The item goes in as a JSON string literal: whatever it holds stays data.
    const QString literal = QString::fromUtf8(
        QJsonDocument::fromVariant(QVariantList{item}).toJson(QJsonDocument::Compact));
    // The JSON text is a one-element array such as ["host=lvt"], and [0] takes the string out of
    // it. The trailing String(document.cookie) makes the cookie text after assignment the script's
    // result.
    return QStringLiteral("document.cookie = ") + literal +
           QStringLiteral("[0]; String(document.cookie)");
}

void InitCookie(CookiePage &page, const std::function<void(bool)> &done) {
    // Internal pages fail at once, without running any script.
    if (page.locationUrl().startsWith(QStringLiteral("res"))) {
        done(false);
        return;
    }
    // The callback holds page by reference, so the page object must outlive this read and the
    // write it starts.
    page.runScript(ReadCookieScript(), [&page, done](bool ok, const QString &cookies) {
        if (!ok) {
            cookieError(QStringLiteral("The page did not answer."));
            done(false);
            return;
        }
        // The page must have set a cookie of its own first.
        if (cookies.isEmpty()) {
            // An empty cookie text is not logged as an error, unlike a page that did not answer.
            done(false);
            return;
        }
        // The marker's form follows the text just read, so a page whose cookies end with "$$$$"
        // gets the suffixed marker.
        page.runScript(WriteCookieScript(HostMarkerCookie(cookies)),
                       [done](bool written, const QString &after) {
                           if (!written) {
                               cookieError(QStringLiteral("The page did not answer."));
                               done(false);
                               return;
                           }
                           LogDebug(QStringLiteral("Cookie initialized - ") + after);
                           done(true);
                       });
    });
}
