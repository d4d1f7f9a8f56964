/*
 * Tests the web simulation helpers: the host marker cookie, the script that writes a cookie, how
 * an address is worked out from question text, and WebSimLoader's load loop. The loop runs against
 * FakeBrowser, which plays one scripted PageScript per navigation on the harness clock. Each
 * processEvents call moves the clock on 10 ms. Once a page's completion time is reached, the fake
 * installs that page's location and cookies and calls the loader's DocumentComplete. runScript
 * records every script and answers with the current cookie text, adding the item of any cookie
 * write. The loader has to be set on the fake before Load runs. The last test delivers script
 * answers after the loader is gone.
 */
#include "presentation/WebSimulation.h"
#include "presentation/basCookies.h"
#include "storage/SettingsStore.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QTest>

namespace {

// How the fake browser answers one navigation.
struct PageScript {
    // Counted from the clock at navigate time. At 10 ms a step, 150 completes on the 15th
    // processEvents call.
    qint64 completeAfter = -1; // ms after the navigation; -1: never
    // Matches the address that load() navigates to, so a page completes at the requested address
    // unless a row changes this.
    QString location = QStringLiteral("file:///exam/websim/lab.htm");
    // False stands for a completion event raised by a frame instead of the top-level browser.
    bool fromBrowser = true;
    QString cookies;           // the page's own cookie text
    bool scriptsAnswer = true; // false: the page does not answer scripts
};

// A browser that answers navigations as scripted; its event processing moves the clock on by
// 10 ms a step.
class FakeBrowser final : public WebSimBrowser {
public:
    // Keeps the clock pointer without owning it; the harness clock has to outlive the fake.
    explicit FakeBrowser(ClockDouble *clock)
        : m_clock(clock) {}

    // Must be set before any navigation can complete, because processEvents calls it without a
    // null check.
    WebSimLoader *loader = nullptr;
    QList<PageScript> pages; // one per navigation; the last one repeats
    // Every navigation in order; its size picks the PageScript for the next one.
    QList<QUrl> navigated;
    QList<int> flags;
    QStringList scripts;
    QString cookieText; // the current page's cookie text

    QString locationUrl() const override { return m_location; }
    // Records each script. When the current page does not answer, the callback gets failure and
    // empty text. A cookie write adds the text between [" and "] to cookieText, after "; " unless
    // it was empty, so "lab=1" plus a "host=lvt" write gives "lab=1; host=lvt". Every answering
    // script, a write or a plain read, gets the resulting cookie text back.
    void runScript(const QString &script,
                   std::function<void(bool, const QString &)> done) override {
        scripts << script;
        if (!m_current.scriptsAnswer) {
            done(false, QString());
            return;
        }
        if (script.startsWith(QStringLiteral("document.cookie = "))) {
            // The + 2 steps past the two characters [" that open the array WriteCookieScript
            // writes.
            const qsizetype from = script.indexOf(QLatin1String("[\"")) + 2;
            const QString item = script.mid(from, script.indexOf(QLatin1String("\"]")) - from);
            cookieText += (cookieText.isEmpty() ? QString() : QStringLiteral("; ")) + item;
        }
        done(true, cookieText);
    }
    void navigate(const QUrl &address, int navigateFlags) override {
        navigated << address;
        flags << navigateFlags;
        // The n-th navigation uses page n-1, and the last page covers any extra navigations. With
        // one page and six navigations, all six get it. pages must not be empty, because last() is
        // taken as the fallback.
        m_current = pages.value(navigated.size() - 1, pages.last());
        // An absolute tick, or -1 when the page never completes.
        m_due = m_current.completeAfter < 0 ? -1 : m_clock->ticks + m_current.completeAfter;
    }
    // The clock moves on even when nothing is due, so a loader that waits by calling processEvents
    // always sees time pass.
    void processEvents() override {
        m_clock->advance(10);
        if (m_due >= 0 && m_clock->ticks >= m_due) {
            // Cleared first so that each navigation completes at most once.
            m_due = -1;
            // Location and cookies are switched before DocumentComplete, so whatever the loader
            // reads during the call already sees the new page.
            m_location = m_current.location;
            cookieText = m_current.cookies;
            loader->DocumentComplete(m_current.fromBrowser, m_current.location);
        }
    }

private:
    ClockDouble *m_clock;
    // The page chosen by the latest navigation. Before any navigation it is a default PageScript.
    PageScript m_current;
    qint64 m_due = -1;
    QString m_location;
};

} // namespace

// Registers PageScript with Qt's type system so that a QList of it can be a QTest data column.
Q_DECLARE_METATYPE(PageScript)

class TstWebSimulation : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // The marker is "host=lvt", with "$$$$" added only when the cookie text ends in four dollar
    // signs. Four signs earlier in the text, or only three at the end, add nothing.
    void hostMarker_data() {
        QTest::addColumn<QString>("cookies");
        QTest::addColumn<QString>("marker");
        QTest::newRow("own cookie") << QStringLiteral("lab=1") << QStringLiteral("host=lvt");
        QTest::newRow("ends with $$$$")
            << QStringLiteral("lab=v1|a|$$$$") << QStringLiteral("host=lvt$$$$");
        QTest::newRow("$$$$ not at the end")
            << QStringLiteral("lab=$$$$; b=1") << QStringLiteral("host=lvt");
        QTest::newRow("three $") << QStringLiteral("lab=$$$") << QStringLiteral("host=lvt");
    }
    void hostMarker() {
        QFETCH(QString, cookies);
        QFETCH(QString, marker);
        QCOMPARE(HostMarkerCookie(cookies), marker);
    }

    // The item goes into the page as data.
    void writeScriptQuotesTheItem() {
        QCOMPARE(WriteCookieScript(QStringLiteral("a=\"x\";\\")),
                 QStringLiteral("document.cookie = [\"a=\\\"x\\\";\\\\\"][0]; "
                                "String(document.cookie)"));
    }

    // Rows give the question's address text and the expected URL; "<dir>" stands for the harness
    // folder. %LVTDIR% is accepted in any case, blanks are trimmed and backslashes become slashes.
    // An existing file takes its on-disk spelling, ports_lab.htm, and a missing one keeps its name
    // as written. Empty text gives an empty URL.
    void address_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("expected"); // "<dir>" = the program folder
        QTest::newRow("variable, any case of the file")
            << QStringLiteral("%LVTDIR%\\websim\\Ports_Lab.HTM")
            << QStringLiteral("file://<dir>/websim/ports_lab.htm");
        QTest::newRow("variable in small letters, blanks around")
            << QStringLiteral("  %lvtdir%\\websim\\ports_lab.htm ")
            << QStringLiteral("file://<dir>/websim/ports_lab.htm");
        QTest::newRow("relative to the program folder")
            << QStringLiteral("websim\\ports_lab.htm")
            << QStringLiteral("file://<dir>/websim/ports_lab.htm");
        QTest::newRow("file link") << QStringLiteral("file:///<dir>/websim/ports_lab.htm")
                                   << QStringLiteral("file://<dir>/websim/ports_lab.htm");
        QTest::newRow("web address") << QStringLiteral("https://example.org/lab.htm?a=1")
                                     << QStringLiteral("https://example.org/lab.htm?a=1");
        QTest::newRow("missing file keeps its name")
            << QStringLiteral("%LVTDIR%\\websim\\gone.htm")
            << QStringLiteral("file://<dir>/websim/gone.htm");
        QTest::newRow("empty") << QString() << QString();
    }
    void address() {
        QFETCH(QString, question);
        QFETCH(QString, expected);
        // Written first, so that the case-insensitive lookup in the first rows has a file to find.
        h->writeFile(QStringLiteral("websim/ports_lab.htm"), "<html></html>");
        question.replace(QStringLiteral("/<dir>"), h->folder());
        expected.replace(QStringLiteral("<dir>"), h->folder());
        // WebSimAddress is given the question text as ScrambleText turns it, not the plain text.
        QCOMPARE(WebSimAddress(ScrambleText(question)).toString(), expected);
    }

    // The load-status state machine: attempts, the 5001 ms wait, the events that count.
    void load_data() {
        // The outcome is kept as an int so that the enum needs no metatype registration.
        // cookiesAfter is the fake's cookie text once Load returns, and lastLines is the expected
        // tail of the log.
        QTest::addColumn<QList<PageScript>>("pages");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("navigations");
        QTest::addColumn<QString>("cookiesAfter");
        QTest::addColumn<QStringList>("lastLines");

        const QString ok = QStringLiteral("InitCookie succeeded!");
        const QString retry = QStringLiteral("Retrying DocComplete failed to InitCookie!");
        const QString never = QStringLiteral("Exiting retry loop. Doc_Complete never received.");
        // Builds a page at the default location that answers scripts, varying only the completion
        // time and the page's own cookies.
        const auto page = [](qint64 after, const QString &cookies) {
            PageScript p;
            p.completeAfter = after;
            p.cookies = cookies;
            return p;
        };
        const auto outcome = [](WebSimLoader::Outcome o) {
            return int(o);
        };

        // The page sets its own cookie 150 ms after navigating, so the loader appends the marker
        // on the first attempt.
        QTest::newRow("own cookie: marker at once")
            << QList<PageScript>{page(150, QStringLiteral("lab=1"))}
            << outcome(WebSimLoader::Outcome::CookieSet) << 1 << QStringLiteral("lab=1; host=lvt")
            << QStringList{QStringLiteral("Cookie initialized - lab=1; host=lvt"), ok};
        QTest::newRow("page ends its cookie with $$$$")
            << QList<PageScript>{page(150, QStringLiteral("lab=v1|x|$$$$"))}
            << outcome(WebSimLoader::Outcome::CookieSet) << 1
            << QStringLiteral("lab=v1|x|$$$$; host=lvt$$$$")
            << QStringList{QStringLiteral("Cookie initialized - lab=v1|x|$$$$; host=lvt$$$$"), ok};
        // These two rows sit on either side of the wait: 5000 ms is inside the 5001 ms limit, and
        // 5020 ms is past it, so the completion is never seen.
        QTest::newRow("completes just before the limit")
            << QList<PageScript>{page(5000, QStringLiteral("lab=1"))}
            << outcome(WebSimLoader::Outcome::CookieSet) << 1 << QStringLiteral("lab=1; host=lvt")
            << QStringList{QStringLiteral("Cookie initialized - lab=1; host=lvt"), ok};
        QTest::newRow("completes after the limit: too late")
            << QList<PageScript>{page(5020, QStringLiteral("lab=1"))}
            << outcome(WebSimLoader::Outcome::NeverCompleted) << 1 << QString()
            << QStringList{QStringLiteral("After Navigate"), never};
        // A navigation that never completes is not tried again: one navigation, and no cookie
        // text.
        QTest::newRow("never completes: no second attempt")
            << QList<PageScript>{page(-1, QString())}
            << outcome(WebSimLoader::Outcome::NeverCompleted) << 1 << QString()
            << QStringList{QStringLiteral("After Navigate"), never};
        // A page that completes without its own cookie is navigated again, six times in all,
        // before the loader gives up with NoCookie.
        QTest::newRow("no cookie of its own: six attempts")
            << QList<PageScript>{page(100, QString())} << outcome(WebSimLoader::Outcome::NoCookie)
            << 6 << QString() << QStringList{QStringLiteral("After Navigate"), retry};
        // The second navigation picks the second page, whose cookie is there, so the loader stops
        // after two attempts.
        QTest::newRow("cookie on the second attempt")
            << QList<PageScript>{page(100, QString()), page(100, QStringLiteral("a=b"))}
            << outcome(WebSimLoader::Outcome::CookieSet) << 2 << QStringLiteral("a=b; host=lvt")
            << QStringList{QStringLiteral("Cookie initialized - a=b; host=lvt"), ok};

        PageScript resource = page(100, QStringLiteral("a=b"));
        resource.location = QStringLiteral("res://ieframe.dll/navcancl.htm");
        QTest::newRow("internal resource page is not the page")
            << QList<PageScript>{resource} << outcome(WebSimLoader::Outcome::NeverCompleted) << 1
            << QStringLiteral("a=b")
            << QStringList{QStringLiteral("wbMain_Document Complete - LocationURL is "
                                          "res://ieframe.dll/navcancl.htm"),
                           never};
        // A completion reported by a frame is logged and ignored, so the top-level completion
        // never arrives.
        PageScript frame = page(100, QStringLiteral("a=b"));
        frame.fromBrowser = false;
        QTest::newRow("a frame of the page")
            << QList<PageScript>{frame} << outcome(WebSimLoader::Outcome::NeverCompleted) << 1
            << QStringLiteral("a=b")
            << QStringList{QStringLiteral("wbMain_Document Complete - pDisp is not wbMain - "
                                          "file:///exam/websim/lab.htm"),
                           never};
        // An https location gets no marker, just like the internal resource page.
        PageScript web = page(100, QStringLiteral("a=b"));
        web.location = QStringLiteral("https://example.org/");
        QTest::newRow("a web page gets no marker")
            << QList<PageScript>{web} << outcome(WebSimLoader::Outcome::NeverCompleted) << 1
            << QStringLiteral("a=b")
            << QStringList{QStringLiteral("wbMain_Document Complete - LocationURL is "
                                          "https://example.org/"),
                           never};
        // Scripts fail on this page, which counts as a failed attempt: six navigations and
        // NoCookie, with the page's cookie left untouched.
        PageScript silent = page(100, QStringLiteral("a=b"));
        silent.scriptsAnswer = false;
        QTest::newRow("page does not answer: retried")
            << QList<PageScript>{silent} << outcome(WebSimLoader::Outcome::NoCookie) << 6
            << QStringLiteral("a=b")
            << QStringList{QStringLiteral("Error initializing cookie. The page did not answer."),
                           retry};
    }
    // Wires the loader and the fake to each other. Load returns only when it is finished, driving
    // the fake's clock through processEvents, so every check after it looks at the final state.
    void load() {
        QFETCH(QList<PageScript>, pages);
        QFETCH(int, outcome);
        QFETCH(int, navigations);
        QFETCH(QString, cookiesAfter);
        QFETCH(QStringList, lastLines);
        LogRecorder log;
        FakeBrowser browser(h->clock);
        WebSimLoader loader(browser);
        browser.loader = &loader;
        browser.pages = pages;
        const QUrl address(QStringLiteral("file:///exam/websim/lab.htm"));
        const qint64 start = h->clock->ticks;

        QCOMPARE(int(loader.Load(address)), outcome);
        QCOMPARE(browser.navigated.size(), navigations);
        QCOMPARE(browser.navigated.value(0), address);
        QCOMPARE(browser.flags.value(0), 14);
        QCOMPARE(browser.cookieText, cookiesAfter);
        QVERIFY(!loader.loading());
        // Compares only the last lines of the log; earlier lines depend on how many steps the wait
        // took.
        const QStringList texts = log.texts();
        QCOMPARE(texts.mid(texts.size() - lastLines.size()), lastLines);
        QCOMPARE(texts.count(QStringLiteral("Before Navigate to file:///exam/websim/lab.htm")),
                 navigations);
        // A NeverCompleted load must have waited at least one full wait. Any other outcome ends
        // before a full wait per navigation has passed.
        if (outcome == int(WebSimLoader::Outcome::NeverCompleted))
            QVERIFY(h->clock->ticks - start >= WebSimLoader::kWaitMilliseconds);
        else
            QVERIFY(h->clock->ticks - start < WebSimLoader::kWaitMilliseconds * navigations);
    }

    // An answer of the page that arrives after the loader is gone changes nothing.
    void lateAnswerAfterTheLoaderIsGone() {
        // Keeps each script's callback instead of answering it, so the test decides when an answer
        // arrives.
        struct LateBrowser final : WebSimBrowser {
            std::function<void(bool, const QString &)> pending;
            QString locationUrl() const override { return QStringLiteral("file:///a.htm"); }
            void runScript(const QString &,
                           std::function<void(bool, const QString &)> done) override {
                pending = std::move(done);
            }
            void navigate(const QUrl &, int) override {}
            void processEvents() override {}
        } browser;
        {
            WebSimLoader loader(browser);
            // A completion from the browser at the current location makes the loader start a
            // script, left pending here. The loader is then destroyed at the end of the block.
            loader.DocumentComplete(true, QStringLiteral("file:///a.htm"));
            QVERIFY(browser.pending);
        }
        // The read comes back: the write is asked for, its answer goes nowhere.
        auto read = std::move(browser.pending);
        read(true, QStringLiteral("a=1"));
        QVERIFY(browser.pending);
        browser.pending(true, QStringLiteral("a=1; host=lvt"));
    }
};

// The loader is driven without any widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TstWebSimulation)
#include "tst_websimulation.moc"
