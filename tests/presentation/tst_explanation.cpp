/*
 * Tests the explanation window's non-visual parts: web links read from a string of {key=value}
 * entries, the explanation taken from a dialog message, and the explanation split into link, text
 * and picture items. It also covers link texts for the status bar and message, and the layout
 * arithmetic for width, stacking, screen fitting, scrolling and stored placement. init writes
 * SG/here.htm, cld_scaling.png and error.png into the harness folder so that existence checks have
 * files to find. "<dir>" in table cells stands for that folder. Problems are observed as
 * LogRecorder lines and as messages the harness records.
 */
#include "platform/FileNames.h"
#include "presentation/ExplanationContent.h"
#include "presentation/ExplanationGeometry.h"
#include "runner/ResultPrompt.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QDir>
#include <QTest>

namespace {

// Links as "caption|url", so that tables stay readable.
QStringList describeLinks(const QList<ExplanationWebLink> &links) {
    QStringList result;
    for (const ExplanationWebLink &link : links)
        result << link.caption + QLatin1Char('|') + link.url;
    return result;
}

} // namespace

class TstExplanation : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

    // "<dir>" in a table stands for the program folder.
    QString inFolder(QString text) const {
        // Replaces every "<dir>", so the same rows hold wherever the harness puts its folder.
        return text.replace(QStringLiteral("<dir>"), h->folder());
    }

    // Items as "L:caption|tag", "T:caption", "P:file name as found on disk".
    QStringList describe(const QList<ExplanationItem> &items) const {
        QStringList result;
        for (const ExplanationItem &item : items) {
            switch (item.kind) {
            case ExplanationItemKind::Link:
                result << QStringLiteral("L:") + item.caption + QLatin1Char('|') + item.tag;
                break;
            case ExplanationItemKind::Text:
                result << QStringLiteral("T:") + item.caption;
                break;
            case ExplanationItemKind::Picture:
                // Paths are made relative to the harness folder, so rows name the file exactly as
                // it was found on disk, letter case included.
                result << QStringLiteral("P:") + QDir(h->folder()).relativeFilePath(item.picture);
                break;
            }
        }
        return result;
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        basGlobals::AppTitle = QStringLiteral("Tesmora Test");
        // This is the only page that exists in an SG folder, so links to it are kept and other SG
        // links are dropped.
        h->writeFile(QStringLiteral("SG/here.htm"), "<html></html>");
        h->writeFile(QStringLiteral("cld_scaling.png"), "png");
        // error.png is the picture shown in place of a missing one.
        h->writeFile(QStringLiteral("error.png"), "png");
    }
    void cleanup() { h.reset(); }

    void webLinks_data() {
        QTest::addColumn<QString>("web");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("empty") << "" << QStringList() << QStringList();
        // Without a WebCount that is a number, no link is read, even when URL and caption keys are
        // there.
        QTest::newRow("no count") << "{WebURL1=https://a.example}{WebCaption1=A}" << QStringList()
                                  << QStringList();
        QTest::newRow("count not a number")
            << "{WebCount=two}{WebURL1=https://a.example}{WebCaption1=A}" << QStringList()
            << QStringList();
        QTest::newRow("two links, keys in any letter case")
            << R"({webcount=2}{WEBURL1=https://a.example/x}{webcaption1=A & B})"
               R"({WebURL2=%LVTDIR%\docs\ref.htm}{WebCaption2=Reference})"
            << QStringList{"A & B|https://a.example/x", R"(Reference|%LVTDIR%\docs\ref.htm)"}
            << QStringList();
        // The count decides how many links are returned, so a second link with no keys has an
        // empty caption and an empty URL, described as "|".
        QTest::newRow("count beyond the last link: the rest are empty")
            << "{WebCount=2}{WebURL1=https://a.example}{WebCaption1=A}"
            << QStringList{"A|https://a.example", "|"} << QStringList();
        // Only links into an SG folder are checked on disk, in any letter case. A missing one is
        // left out and logged. A web address containing /SG/ and a file named SGuide.htm outside
        // an SG folder are kept unchecked.
        QTest::newRow("missing file of an SG folder is left out")
            << R"({WebCount=4}{WebURL1=%LVTDIR%\SG\missing.htm}{WebCaption1=Gone})"
               R"({WebURL2=%lvtdir%\sg\HERE.htm}{WebCaption2=Here})"
               R"({WebURL3=https://a.example/SG/page.htm}{WebCaption3=Web})"
               R"({WebURL4=%LVTDIR%\docs\SGuide.htm}{WebCaption4=Not an SG folder})"
            << QStringList{R"(Here|%lvtdir%\sg\HERE.htm)", "Web|https://a.example/SG/page.htm",
                           R"(Not an SG folder|%LVTDIR%\docs\SGuide.htm)"}
            << QStringList{R"(Not displaying link -  Gone because URL (%LVTDIR%\SG\missing.htm) )"
                           "does not exist on drive"};
        QTest::newRow("native and file: paths into SG folders")
            << "{WebCount=3}{WebURL1=<dir>/SG/missing.htm}{WebCaption1=Native}"
               "{WebURL2=file:///C:/SG/x.htm}{WebCaption2=File}"
               "{WebURL3=file://<dir>/SG/here.htm}{WebCaption3=Native here}"
            << QStringList{"Native here|file://<dir>/SG/here.htm"}
            << QStringList{"Not displaying link -  Native because URL (<dir>/SG/missing.htm) does "
                           "not exist on drive",
                           "Not displaying link -  File because URL (file:///C:/SG/x.htm) does "
                           "not exist on drive"};
    }
    void webLinks() {
        QFETCH(QString, web);
        QFETCH(QStringList, links);
        QFETCH(QStringList, logged);
        LogRecorder sink;
        const QStringList found = describeLinks(ExplanationWebLinks(inFolder(web)));
        basGlobals::DebugEnabled = false;
        for (QString &link : links)
            link = inFolder(link);
        QCOMPARE(found, links);
        QStringList notShown;
        // Only "Not displaying" lines are compared, so any other logging during the call does not
        // affect the test.
        for (const QString &line : sink.texts()) {
            if (line.startsWith(QStringLiteral("Not displaying")))
                notShown << line;
        }
        for (QString &line : logged)
            line = inFolder(line);
        QCOMPARE(notShown, logged);
    }

    void explanationFromDialogMessage_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explanation");
        // ExplanationRequest wraps the text as a dialog message, and the explanation is read back
        // trimmed.
        QTest::newRow("request, trimmed")
            << ExplanationRequest(QStringLiteral("  Because.  ")) << "Because.";
        // Braces inside the explanation must not end it. Without a closing brace the rest of the
        // message is taken, and without a DATA key, in any case, the result is empty.
        QTest::newRow("closing braces inside the explanation")
            << ExplanationRequest(QStringLiteral("awk '{print $1}' prints {the} first field"))
            << "awk '{print $1}' prints {the} first field";
        QTest::newRow("key in another letter case") << "{data=Lower}"
                                                    << "Lower";
        QTest::newRow("no closing brace") << "{DATA=Open"
                                          << "Open";
        QTest::newRow("no DATA") << "{Reply=Explanation}"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void explanationFromDialogMessage() {
        QFETCH(QString, message);
        QFETCH(QString, explanation);
        QCOMPARE(ExplanationFromDialogMessage(message), explanation);
    }

    void items_data() {
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("text only") << ""
                                   << "Plain text." << QStringList{"T:Plain text."};
        // Links always come first. In the text, each three-backslash mark switches between text
        // and a picture name, so Before, cld_scaling.png and After alternate.
        QTest::newRow("links first, then texts and pictures in order")
            << R"({WebCount=1}{WebURL1=%LVTDIR%\docs\a.htm}{WebCaption1=Sheet})"
            << R"(Before\\\cld_scaling.png\\\After)"
            << QStringList{R"(L:Sheet|%LVTDIR%\docs\a.htm)", "T:Before", "P:cld_scaling.png",
                           "T:After"};
        QTest::newRow("picture name in another letter case")
            << ""
            << R"(\\\CLD_Scaling.PNG\\\)" << QStringList{"P:cld_scaling.png"};
        // A missing picture, or one in a missing folder, is shown as error.png without any
        // message. items checks that no message was shown.
        QTest::newRow("missing picture shows error.png")
            << ""
            << R"(Text\\\nothere.png\\\)" << QStringList{"T:Text", "P:error.png"};
        QTest::newRow("picture in a missing folder shows error.png")
            << ""
            << R"(\\\pics\gone.png\\\)" << QStringList{"P:error.png"};
        // Every & in captions and texts is doubled, so the labels show it literally instead of
        // marking a keyboard shortcut.
        QTest::newRow("ampersands doubled for the labels")
            << "{WebCount=1}{WebURL1=https://a.example}{WebCaption1=Q&A}"
            << "Rock && roll & more"
            << QStringList{"L:Q&&A|https://a.example", "T:Rock &&&& roll && more"};
        QTest::newRow("a link tag stays text") << ""
                                               << R"(See \\*Doc;docs\a.htm\\* here)"
                                               << QStringList{R"(T:See \\*Doc;docs\a.htm\\* here)"};
        // Six backslashes are two marks with an empty picture name between them, which produces no
        // item.
        QTest::newRow("six backslashes are nothing") << ""
                                                     << R"(A\\\\\\B)" << QStringList{"T:A", "T:B"};
    }
    void items() {
        QFETCH(QString, web);
        QFETCH(QString, explanation);
        QFETCH(QStringList, items);
        const QList<ExplanationItem> found =
            ExplanationItems(ExplanationWebLinks(web), ParseExplanationText(explanation));
        QCOMPARE(describe(found), items);
        QVERIFY(h->messages->shown.isEmpty());
    }

    // A mark that is never closed turns the whole text into one text item, and "Error in
    // explanation." is shown once.
    void unclosedPictureTag() {
        const QString text = QStringLiteral(R"(Start\\\broken.png and the rest)");
        const QList<ExplanationItem> found = ExplanationItems({}, ParseExplanationText(text));
        QCOMPARE(describe(found), QStringList{QStringLiteral("T:") + text});
        QCOMPARE(h->messages->texts(), QStringList{"Error in explanation."});
    }

    void linkTexts_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        // Web addresses pass through unchanged. %LVTDIR% becomes the program folder, with slashes
        // instead of backslashes. For a file: link the status text drops the scheme and drive,
        // while the message keeps the URL. An empty tag gives empty texts.
        QTest::newRow("web address unchanged") << "https://a.example/x/y.htm"
                                               << "https://a.example/x/y.htm"
                                               << "https://a.example/x/y.htm";
        QTest::newRow("program folder document") << R"(%LVTDIR%\docs\Ref.htm)"
                                                 << "<dir>/docs/Ref.htm"
                                                 << "<dir>/docs/Ref.htm";
        QTest::newRow("file: link") << "file:///C:/docs/a.pdf"
                                    << "/docs/a.pdf"
                                    << "file:///C:/docs/a.pdf";
        QTest::newRow("text label") << ""
                                    << ""
                                    << "";
    }
    void linkTexts() {
        QFETCH(QString, tag);
        QFETCH(QString, status);
        QFETCH(QString, message);
        QCOMPARE(LinkStatusText(tag), inFolder(status));
        QCOMPARE(LinkMessageText(tag), inFolder(message));
    }

    void pictureWidthPass_data() {
        QTest::addColumn<QList<int>>("pictures");
        QTest::addColumn<int>("width");
        // With no picture the base width 8865 stays. In these rows, a picture plus 300 that
        // exceeds the current width less 1000 sets the width to picture + 300. 7565 + 300 = 7865
        // is not above 8865 - 1000, so 8865 stays. 8000 gives 8300, narrower than the base. After
        // 9300, the picture 7000 + 300 is not above 8300, so the width stays 9300.
        QTest::newRow("no picture: the base width") << QList<int>{} << 8865;
        QTest::newRow("narrow picture") << QList<int>{3000} << 8865;
        QTest::newRow("just not wider than the width less 1000") << QList<int>{7565} << 8865;
        QTest::newRow("wide picture sets the width") << QList<int>{8000} << 8300;
        QTest::newRow("the widest so far counts") << QList<int>{9000, 7000} << 9300;
        QTest::newRow("a later, wider one") << QList<int>{7600, 9000} << 9300;
    }
    void pictureWidthPass() {
        QFETCH(QList<int>, pictures);
        QFETCH(int, width);
        QCOMPARE(PictureWidthPass(ExplanationLayout::Width, pictures), width);
    }

    void widenToContent_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("widest");
        QTest::addColumn<int>("width");
        // The result is the larger of the window width and the widest content + 1000. 8000 + 1000
        // = 9000 beats 8300, while 7866 + 1000 = 8866 beats 8865 by one.
        QTest::newRow("wide picture after the pass") << 8300 << 8000 << 9000;
        QTest::newRow("narrow content") << 8865 << 7865 << 8865;
        QTest::newRow("one twip more") << 8865 << 7866 << 8866;
    }
    void widenToContent() {
        QFETCH(int, window);
        QFETCH(int, widest);
        QFETCH(int, width);
        QCOMPARE(WidenToContent(window, widest), width);
    }

    void stack_data() {
        QTest::addColumn<QList<int>>("heights");
        QTest::addColumn<QList<int>>("tops");
        QTest::addColumn<int>("contentBottom");
        QTest::addColumn<int>("surfaceHeight");
        // The first top is 120, and each next top is the previous top + height + 120: 120 + 195 +
        // 120 = 435, then 435 + 600 + 120 = 1155. contentBottom is 1155 + 390 = 1545, and the
        // surface is 250 more.
        QTest::newRow("nothing") << QList<int>{} << QList<int>{} << 0 << 250;
        QTest::newRow("one label") << QList<int>{195} << QList<int>{120} << 315 << 565;
        QTest::newRow("label, picture, label")
            << QList<int>{195, 600, 390} << QList<int>{120, 435, 1155} << 1545 << 1795;
    }
    void stack() {
        QFETCH(QList<int>, heights);
        QFETCH(QList<int>, tops);
        QFETCH(int, contentBottom);
        QFETCH(int, surfaceHeight);
        const ExplanationStack stack = StackExplanation(heights);
        QCOMPARE(stack.tops, tops);
        QCOMPARE(stack.contentBottom, contentBottom);
        QCOMPARE(stack.surfaceHeight, surfaceHeight);
    }

    void fitHeight_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("contentBottom");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("fitTop");
        QTest::addColumn<int>("fitHeight");
        // Screen 9000 twips high.
        QTest::newRow("fits where it is") << 600 << 2000 << 0 << 600 << 3500;
        QTest::newRow("reaches the bottom exactly") << 5500 << 2000 << 0 << 5500 << 3500;
        QTest::newRow("moves up") << 6000 << 2000 << 300 << 5200 << 3500;
        QTest::newRow("moves up to exactly 0: the screen's height")
            << 100 << 7500 << 0 << 0 << 9000;
        QTest::newRow("taller than the screen") << 600 << 20000 << 300 << 0 << 8700;
    }
    void fitHeight() {
        QFETCH(int, top);
        QFETCH(int, contentBottom);
        QFETCH(int, frame);
        QFETCH(int, fitTop);
        QFETCH(int, fitHeight);
        const HeightFit fit = FitHeightToScreen(top, contentBottom, 9000, frame);
        QCOMPARE(fit.top, fitTop);
        QCOMPARE(fit.height, fitHeight);
    }

    void fitLeft_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("fitLeft");
        // Screen 12000 twips wide.
        QTest::newRow("on the screen") << 1500 << 9000 << 1500;
        QTest::newRow("right edge reached exactly") << 3000 << 9000 << 3000;
        QTest::newRow("past the right edge") << 6000 << 9000 << 3000;
        QTest::newRow("wider than the screen") << 6000 << 13000 << 0;
    }
    void fitLeft() {
        QFETCH(int, left);
        QFETCH(int, width);
        QFETCH(int, fitLeft);
        QCOMPARE(FitLeftToScreen(left, width, 12000), fitLeft);
    }

    void arrangement() {
        // From 8865 and 3515: viewport 3515 - 1200 = 2315, close button 100 below it, scroll bar
        // height viewport + 75, scroll bar at 8865 - 420, surface 8865 - 300 and labels 8865 -
        // 1000. tall and wide need values above 1400 and 3500.
        ExplanationArrangement a = ArrangeExplanation(8865, 3515);
        QVERIFY(a.tall && a.wide);
        QCOMPARE(a.viewportHeight, 2315);
        QCOMPARE(a.closeTop, 2415);
        QCOMPARE(a.scrollHeight, 2390);
        QCOMPARE(a.scrollLeft, 8445);
        QCOMPARE(a.surfaceWidth, 8565);
        QCOMPARE(a.labelWidth, 7865);
        QCOMPARE(a.closeLeft,
                 8445 + ExplanationLayout::ScrollWidth - ExplanationLayout::CloseWidth);

        a = ArrangeExplanation(3500, 1400);
        QVERIFY(!a.tall && !a.wide);
        a = ArrangeExplanation(3501, 1401);
        QVERIFY(a.tall && a.wide);
        QCOMPARE(a.viewportHeight, 201);
        QCOMPARE(a.labelWidth, 2501);
    }

    void scrolling_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("surfaceTop");
        // Surface 5000 twips high in a viewport of 3000.
        QTest::newRow("top") << 0 << 0;
        QTest::newRow("half way") << 50 << -1000;
        QTest::newRow("small step") << 5 << -100;
        QTest::newRow("bottom") << 100 << -2000;
    }
    void scrolling() {
        QFETCH(int, value);
        QFETCH(int, surfaceTop);
        QCOMPARE(SurfaceTop(value, 5000, 3000), surfaceTop);
        QVERIFY(ScrollBarWanted(3001, 3000));
        QVERIFY(!ScrollBarWanted(3000, 3000));
    }

    void restoredPosition_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        // Settings are "/KEY=value\" entries with keys in any letter case. A position is restored
        // only when EXPX and EXPY are both numbers above 0, and a stored size alone gives (0, 0).
        QTest::newRow("saved") << R"(/EXPX=600\/EXPY=450\)" << 600 << 450;
        QTest::newRow("keys in another letter case") << R"(/expx=600\/expy=450\)" << 600 << 450;
        QTest::newRow("no settings") << "" << 0 << 0;
        QTest::newRow("left 0") << R"(/EXPX=0\/EXPY=450\)" << 0 << 0;
        QTest::newRow("top below 0") << R"(/EXPX=600\/EXPY=-15\)" << 0 << 0;
        QTest::newRow("not a number") << R"(/EXPX=left\/EXPY=450\)" << 0 << 0;
        QTest::newRow("size alone is not read") << R"(/EXPWIDTH=9000\/EXPHEIGHT=5000\)" << 0 << 0;
    }
    void restoredPosition() {
        QFETCH(QString, settings);
        QFETCH(int, left);
        QFETCH(int, top);
        const ExplanationPosition position = RestoredExplanationPosition(settings);
        QCOMPARE(position.left, left);
        QCOMPARE(position.top, top);
    }

    void storedPlacement_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("settings");
        const QString before = QStringLiteral(R"(/EXPX=15\/EXPSTATE=0\)");
        // In normal state, EXPX is replaced where it stands, EXPSTATE stays 0, and EXPY, EXPWIDTH
        // and EXPHEIGHT are appended in that order. Maximised changes only EXPSTATE to 2.
        // Minimised leaves the text as it was.
        QTest::newRow("normal")
            << int(WindowShowState::Normal)
            << R"(/EXPX=600\/EXPSTATE=0\/EXPY=450\/EXPWIDTH=9000\/EXPHEIGHT=4005\)";
        QTest::newRow("maximised: only the state")
            << int(WindowShowState::Maximized) << R"(/EXPX=15\/EXPSTATE=2\)";
        QTest::newRow("minimised: nothing") << int(WindowShowState::Minimized) << before;
    }
    void storedPlacement() {
        QFETCH(int, state);
        QFETCH(QString, settings);
        QString text = QStringLiteral(R"(/EXPX=15\/EXPSTATE=0\)");
        StoreExplanationPlacement(text, WindowShowState(state), 600, 450, 9000, 4005);
        QCOMPARE(text, settings);
    }
};

QTEST_GUILESS_MAIN(TstExplanation)
#include "tst_explanation.moc"
