#include "mainwindow/windows/fMain.h"
#include "platform/windows/EmbeddedBrowser.h"
#include "platform/windows/EmbeddedBrowserPlugin.h"
#include "presentation/WebSimulation.h"
#include "results/windows/FrmResults.h"
#include "runner/QuestionTypes.h"
#include "runner/windows/FrmQMultSim.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "runner/windows/WebSimPane.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include "runner/windows/ClickLabel.h"
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <bit>

using platform::MsgIcon;

namespace {

const QString kTitle = QStringLiteral("Tesmora Test");
const QString kMissing = QStringLiteral(
    "Web simulation questions need the embedded browser component, which is not installed.");

bool shown(const QWidget *widget) {
    return widget && !widget->isHidden();
}

// A script's result, waited for.
QVariant evaluate(platform::EmbeddedBrowser *browser, const QString &script) {
    QVariant result;
    bool done = false;
    browser->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return result;
}

// Whether a picture of widget holds every one of colours somewhere.
bool showsColours(QWidget *widget, const QList<QColor> &colours) {
    const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<QColor> missing = colours;
    for (int y = 0; y < picture.height() && !missing.isEmpty(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            missing.removeIf([&](const QColor &c) { return c.rgb() == (line[x] | 0xff000000); });
    }
    return missing.isEmpty();
}

} // namespace

class TstWebSim : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    fMain *main = nullptr;

    // The browser plugin as the program has it; skips the test when it cannot be had.
    bool requireBrowser() {
#ifndef TESMORA_WEBSIM_BUILT
        return false;
#else
        platform::setEmbeddedBrowserPluginFolder(QStringLiteral(TESMORA_STAGE_DIR));
        QString error;
        return platform::embeddedBrowserFactory(&error) != nullptr;
#endif
    }

    // The networking sample: QID 43 single answer, QID 42 and 45 web simulations, QID 44 fill
    // in the blank.
    FrmQMultSim *start(const QString &sim, const QList<qint32> &qids) {
        main = OpenStagedExam(
            *h, QStringLiteral("networking.rec"),
            {QStringLiteral("websim/subnet_lab.htm"), QStringLiteral("websim/ports_lab.htm")});
        if (!main)
            return nullptr;
        PutSetting(QStringLiteral("Prompt"), QStringLiteral("FALSE"));
        return StartQuestionWindow(main, sim, qids);
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        // The page loads in real time.
        platform::installClock(std::make_unique<platform::SystemClock>());
    }
    void cleanup() {
        DeleteSessionWindows();
        main = nullptr;
        h.reset();
    }

    // Without the plugin: one clear message per window, the question stays empty, navigation
    // goes on. (Runs first: once loaded, the plugin stays loaded.)
    void missingBrowser() {
        platform::setEmbeddedBrowserPluginFolder(h->folder());
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {42, 45, 44});
        QVERIFY(w);
        QCOMPARE(h->messages->texts(), QStringList{kMissing});
        QCOMPARE(h->messages->shown.at(0).icon, MsgIcon::Exclamation);
        QCOMPARE(h->messages->shown.at(0).caption, kTitle);
        QVERIFY(!w->wbMain);
        w->CmdNext->click();
        QCOMPARE(w->position(), 2);
        QCOMPARE(h->messages->shown.size(), 1);
        w->CmdNext->click();
        QCOMPARE(w->position(), 3);
        QVERIFY(shown(w->txtAnswer) && shown(w->picWindow));
    }

    // The plugin's browser loads a small local page that sets its own cookie; the host marker
    // arrives, and the page sees it.
    void pageReceivesTheHostMarker() {
        if (!requireBrowser())
            QSKIP("The browser plugin was not built (Qt WebEngineWidgets missing).");
        h->writeFile(QStringLiteral("Tiny.htm"), R"(<html><body><script>
document.cookie = "tiny=1|$$$$; path=/";
setInterval(function () {
  if (/host=lvt\$\$\$\$/.test(document.cookie)) document.title = "host seen";
}, 50);
</script></body></html>)");
        QWidget host;
        host.resize(400, 300);
        QWidget viewport(&host);
        viewport.setGeometry(10, 10, 380, 280);
        host.show();
        // The engine's first start may take longer than the program's wait on a busy machine:
        // start it once with a browser of its own.
        {
            platform::EmbeddedBrowser *first =
                platform::embeddedBrowserFactory()->createBrowser(&host);
            bool loaded = false;
            first->setLoadFinishedHandler([&](bool, const QUrl &, bool ok) { loaded = ok; });
            first->navigate(QUrl::fromLocalFile(h->path(QStringLiteral("Tiny.htm"))), 14);
            QElapsedTimer timer;
            timer.start();
            while (!loaded && timer.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            delete first->widget();
            if (!loaded)
                QSKIP("The browser engine loaded no page within 30 s here (it may not run in "
                      "this environment); nothing of the cookie exchange could be checked.");
        }
        QString error;
        WebSimPane *pane = WebSimPane::create(&host, &viewport, &error);
        QVERIFY2(pane, qPrintable(error));
        QCOMPARE(pane->widget()->geometry(), viewport.geometry());
        pane->widget()->show();

        LogRecorder log;
        const QUrl address = WebSimAddress(ScrambleText(QStringLiteral("%LVTDIR%\\tiny.htm")));
        QCOMPARE(int(pane->loader().Load(address)), int(WebSimLoader::Outcome::CookieSet));
        QCOMPARE(pane->loader().loadStatus(), 2);
        QVERIFY(log.has(QStringLiteral("Cookie initialized - tiny=1|$$$$; host=lvt$$$$")));
        QVERIFY(log.has(QStringLiteral("InitCookie succeeded!")));

        auto *browser = dynamic_cast<platform::EmbeddedBrowser *>(pane->widget());
        QVERIFY(browser);
        QCOMPARE(browser->locationUrl(), QUrl::fromLocalFile(h->path(QStringLiteral("Tiny.htm"))));
        QCOMPARE(evaluate(browser, QStringLiteral("document.cookie")).toString(),
                 QStringLiteral("tiny=1|$$$$; host=lvt$$$$"));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(browser, QStringLiteral("document.title")).toString(),
                                  QStringLiteral("host seen"), 10000);

        // The store outlives the page: a reload still has the page's cookie and the marker.
        QCOMPARE(int(pane->loader().Load(address)), int(WebSimLoader::Outcome::CookieSet));
        QCOMPARE(evaluate(browser, QStringLiteral("document.cookie")).toString(),
                 QStringLiteral("tiny=1|$$$$; host=lvt$$$$"));
    }

    // A web simulation question in the question window: the browser takes the content area,
    // the sample page gets its marker, the next question brings the content area back, and the
    // page never counts as right.
    void webQuestionInTheWindow() {
        if (!requireBrowser())
            QSKIP("The browser plugin was not built (Qt WebEngineWidgets missing).");
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {43, 42, 44});
        QVERIFY(w);
        QVERIFY(shown(w->picWindow) && shown(w->OpAnsw[0]));
        w->OpAnsw[std::size_t(std::countr_zero(quint16(w->question(1).CorrectCode)))]->click();
        w->CmdNext->click();
        QCOMPARE(w->position(), 2);
        QCOMPARE(w->question(2).QTypeID, QType::WebSimulation);
        QVERIFY(w->wbMain);
        QCOMPARE(w->wbMain->objectName(), QStringLiteral("wbMain"));
        // A screen reader hears what it is, not its control name.
        QCOMPARE(w->wbMain->accessibleName(), QStringLiteral("Web simulation"));
        QVERIFY(shown(w->wbMain));
        QVERIFY(!shown(w->picWindow) && !shown(w->picBack) && !shown(w->OpAnsw[0]) &&
                !shown(w->lbl.value(0)) && !shown(w->VScroll1));
        QVERIFY(!shown(w->cmdDisplay) && !w->CmdYourAnswer->isEnabled());
        QCOMPARE(w->TxtQType->text(), QString());
        QVERIFY(w->CmdBack->isEnabled());
        QCOMPARE(w->wbMain->geometry(), w->picWindow->geometry());
        QCOMPARE(h->messages->shown.size(), 0);

        auto *browser = dynamic_cast<platform::EmbeddedBrowser *>(w->wbMain);
        QVERIFY(browser);
        const QString cookies = evaluate(browser, QStringLiteral("document.cookie")).toString();
        // The sample page ends its own cookie with "$$$$" and so gets the long marker.
        QVERIFY2(cookies.startsWith(QStringLiteral("subnetlab=v1|")), qPrintable(cookies));
        QVERIFY2(cookies.endsWith(QStringLiteral("|$$$$; host=lvt$$$$")), qPrintable(cookies));
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(browser, QStringLiteral("getComputedStyle(document.getElementById("
                                             "'hostbanner')).display"))
                .toString(),
            QStringLiteral("block"), 10000);
        // And the page is drawn: its blue heading and the green banner are on screen.
        QTRY_VERIFY_WITH_TIMEOUT(
            showsColours(w->wbMain, {QColor(0x20, 0x50, 0x9f), QColor(0xdf, 0xf2, 0xe1)}), 10000);

        // Resizing keeps the browser over the content area.
        w->resize(w->width() + 80, w->height() + 60);
        QTRY_COMPARE(w->wbMain->geometry(), w->picWindow->geometry());

        w->CmdNext->click();
        QCOMPARE(w->position(), 3);
        QVERIFY(!shown(w->wbMain));
        QVERIFY(shown(w->picWindow) && shown(w->picBack) && shown(w->txtAnswer));
        QCOMPARE(w->TxtQType->text(), QStringLiteral("Type in the answer"));

        // Never right: the page was worked in, the record says 0 against 999.
        const SessionQuestion &web = w->question(2);
        QVERIFY(web.Answered);
        QCOMPARE(web.UserCode, qint16(0));
        QCOMPARE(web.CorrectCode, qint16(999));
        QCOMPARE(w->tally().answeredCount, 2);
        QCOMPARE(w->tally().firstTimeRightCount, 1);

        // And back again: the page shows once more.
        w->CmdBack->click();
        QCOMPARE(w->position(), 2);
        QVERIFY(shown(w->wbMain) && !shown(w->picWindow));
        w->CmdBack->click();
        QVERIFY(!shown(w->wbMain) && shown(w->picWindow) && shown(w->OpAnsw[0]));
    }

    // In an exam's review the web simulation shows no result and offers no correct answer;
    // the results count it wrong.
    void examReviewShowsNoResult() {
        if (!requireBrowser())
            QSKIP("The browser plugin was not built (Qt WebEngineWidgets missing).");
        FrmQMultSim *w = start(QStringLiteral("TRUE"), {43, 42});
        QVERIFY(w);
        w->OpAnsw[std::size_t(std::countr_zero(quint16(w->question(1).CorrectCode)))]->click();
        w->CmdNext->click();
        QVERIFY(shown(w->wbMain));
        QVERIFY(!w->CmdNext->isEnabled());

        h->messages->answers = {platform::MsgAnswer::Yes};
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *results = qobject_cast<FrmResults *>(QApplication::activeModalWidget())) {
                poll.stop();
                seen = true;
                results->Command1->click();
            }
        });
        poll.start();
        w->CmdExit->click();
        QVERIFY(seen);
        QCOMPARE(w->CmdExit->text(), QStringLiteral("E&xit"));
        QVERIFY(basGlobals::WindowMessage.contains(QStringLiteral("{NUMCORRECT=1}")));

        w->ShowQuestion(1);
        QVERIFY(!shown(w->wbMain));
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("RIGHT"));
        w->ShowQuestion(2);
        QVERIFY(shown(w->wbMain));
        QCOMPARE(w->LblCorrect->text(), QString());
        QVERIFY(!w->CmdYourAnswer->isEnabled());
        QCOMPARE(w->question(2).UserCode, qint16(0));
    }
};

int main(int argc, char **argv) {
    // Like the program: nothing is asked for before the application object; the plugin
    // readies the browser engine when it loads.
    QApplication app(argc, argv);
    TstWebSim test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_websim.moc"
