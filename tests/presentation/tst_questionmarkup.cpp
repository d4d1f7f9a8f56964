/*
 * Checks the markup of question and explanation texts, in which three backslashes delimit a
 * picture name and two backslashes plus an asterisk delimit a link written as caption;path.
 * ParseQuestionText splits a text into elements by calling GetNextTag step by step from a 1-based
 * position, and it replaces a missing picture with error.png. ParseExplanationText leaves links as
 * plain text and reports an unclosed picture in a message box. The helpers for link parts,
 * ampersands, answer pictures and file paths are checked on their own, and the log test fixes the
 * order of the entry and exit lines.
 */
#include "presentation/MarkupText.h"
#include "presentation/QuestionMarkup.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QTest>

namespace {

// Elements as "P:name", "T:text", "L:caption;path", so that tables stay readable.
QStringList describe(const QList<QuestionElement> &elements) {
    QStringList result;
    for (const QuestionElement &element : elements) {
        // A type other than picture, text or link is printed as its number, so an unexpected
        // element still shows in a failed comparison.
        const QString kind = element.EType == EType::Picture ? QStringLiteral("P")
                             : element.EType == EType::Text  ? QStringLiteral("T")
                             : element.EType == EType::Link  ? QStringLiteral("L")
                                                             : QString::number(element.EType);
        result << kind + QLatin1Char(':') + element.text;
    }
    return result;
}

} // namespace

class TstQuestionMarkup : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        // These files let picture lookups succeed: test.png at the top and Fig1.PNG under Pics, in
        // a letter case that lookups must match regardless.
        h->writeFile(QStringLiteral("test.png"), "png");
        h->writeFile(QStringLiteral("Pics/Fig1.PNG"), "png");
        // The title becomes the caption of message boxes, as parseExplanationText checks.
        basGlobals::AppTitle = QStringLiteral("Tesmora Test");
    }
    void cleanup() { h.reset(); }

    void parseQuestionText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("elements");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("no delimiters")
            << "Which & why?\r\nPick one." << QStringList{"T:Which & why?\r\nPick one."};
        // Each pair of three-backslash delimiters encloses a picture name, and the runs between
        // them become text elements.
        QTest::newRow("example of the markup")
            << R"(This is my explain\\\test.png\\\and more etxt\\\test.png\\\end of story)"
            << QStringList{"T:This is my explain", "P:test.png", "T:and more etxt", "P:test.png",
                           "T:end of story"};
        QTest::newRow("starts with a picture")
            << R"(\\\test.png\\\after)" << QStringList{"P:test.png", "T:after"};
        // A link's element text keeps the caption and path joined by the semicolon, and no empty
        // text element follows the closing tag.
        QTest::newRow("ends with a tag, no empty text after")
            << R"(before\\*Guide;docs\guide.pdf\\*)"
            << QStringList{"T:before", R"(L:Guide;docs\guide.pdf)"};
        // Six backslashes form an empty picture tag: it yields no element but still ends the text
        // before it.
        QTest::newRow("six backslashes split the text")
            << R"(left\\\\\\right)" << QStringList{"T:left", "T:right"};
        QTest::newRow("empty link tag") << R"(a\\*\\*b)" << QStringList{"T:a", "T:b"};
        // Once a link opens, everything up to its closing delimiter is link text, picture
        // delimiters included.
        QTest::newRow("picture inside a link belongs to the link")
            << R"(\\*See \\\test.png\\\;doc.htm\\*)"
            << QStringList{R"(L:See \\\test.png\\\;doc.htm)"};
        // The picture name runs to the next three backslashes and so contains the link delimiter;
        // no such file exists, so the element becomes error.png.
        QTest::newRow("link delimiter inside a picture tag")
            << R"(\\\a\\*b.png\\\)" << QStringList{"P:error.png"};
        // An unclosed picture ends parsing: everything from its delimiter on becomes one text
        // element, and no message box appears.
        QTest::newRow("unclosed picture: the rest is text")
            << R"(Look: \\\test.png and more)"
            << QStringList{"T:Look: ", R"(T:\\\test.png and more)"};
        // After the picture's closing delimiter the next characters open a link that never closes,
        // so the rest is text.
        QTest::newRow("unclosed link after a picture")
            << R"(\\\test.png\\\\\*Guide;g.pdf)"
            << QStringList{"P:test.png", R"(T:\\*Guide;g.pdf)"};
        // A text ends at whichever delimiter comes first, link or picture.
        QTest::newRow("nearer delimiter ends the text")
            << R"(x\\*L;p\\*y\\\test.png\\\)" << QStringList{"T:x", "L:L;p", "T:y", "P:test.png"};
        QTest::newRow("missing picture") << R"(\\\nothere.png\\\)" << QStringList{"P:error.png"};
        // The lookup ignores case and accepts backslash separators, but the element keeps the name
        // as written.
        QTest::newRow("picture name in another case")
            << R"(\\\TEST.PNG\\\)" << QStringList{"P:TEST.PNG"};
        QTest::newRow("picture in a subfolder, Windows separator")
            << R"(\\\pics\fig1.png\\\)" << QStringList{R"(P:pics\fig1.png)"};

        const QString picture = QStringLiteral(R"(\\\test.png\\\)");
        QStringList hundred{"T:x"};
        for (int i = 0; i < 99; ++i)
            hundred << "P:test.png";
        // Parsing stops at 100 elements: the "x" plus 99 of the 120 pictures.
        QTest::newRow("more than 100 elements: the first 100")
            << QStringLiteral("x") + picture.repeated(120) << hundred;
        // The limit counts parsing steps, not kept elements: 100 empty tags use every step and the
        // tail is lost, while 99 leave one step for it.
        QTest::newRow("empty tags count as steps")
            << QStringLiteral(R"(\\\\\\)").repeated(100) + QStringLiteral("tail") << QStringList();
        QTest::newRow("99 empty tags leave room for one")
            << QStringLiteral(R"(\\\\\\)").repeated(99) + QStringLiteral("tail")
            << QStringList{"T:tail"};
    }
    void parseQuestionText() {
        QFETCH(QString, text);
        QFETCH(QStringList, elements);
        const QuestionElements parsed = ParseQuestionText(text);
        QCOMPARE(describe(parsed.items), elements);
        // count() must agree with the number of items, as a qint16.
        QCOMPARE(parsed.count(), qint16(elements.size()));
        QVERIFY(h->messages->shown.isEmpty());
    }

    void getNextTag_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("eType");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("elementText");
        // Positions are 1-based and end is inclusive: in this text the backslashes sit at 3 to 5
        // and 7 to 9, x at 6, and c and d at 10 and 11.
        const char *text = R"(ab\\\x\\\cd)";
        QTest::newRow("text up to a tag") << text << 1 << 2 << 2 << "ab";
        // Starting at 3 finds a picture, type 1, whose element text is x; it ends on the last
        // backslash of the closing delimiter, at 9.
        QTest::newRow("picture ends on its last backslash") << text << 3 << 1 << 9 << "x";
        QTest::newRow("text to the end") << text << 10 << 2 << 11 << "cd";
        // An empty link tag is type 4 and ends at 6, the asterisk of its closing delimiter.
        QTest::newRow("empty tag") << R"(\\*\\*z)" << 1 << 4 << 6 << "";
        // Without a closing delimiter the tag is returned as text, type 2, running to the last
        // character with the delimiter included.
        QTest::newRow("unclosed runs to the end") << R"(a\\*b)" << 2 << 2 << 5 << R"(\\*b)";
    }
    void getNextTag() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, eType);
        QFETCH(int, end);
        QFETCH(QString, elementText);
        const NextTag tag = GetNextTag(start, text);
        QVERIFY(tag.ok);
        QCOMPARE(tag.eType, eType);
        QCOMPARE(tag.end, qsizetype(end));
        QCOMPARE(tag.elementText, elementText);
    }

    void tokenizerLogs() {
        LogRecorder sink;
        ParseQuestionText(QStringLiteral(R"(a\\\b)"));
        GetLinkCaption(QStringLiteral("c;p"));
        GetLinkPath(QStringLiteral("c;p"));
        // The first GetNextTag call reads "a". The second finds no closing picture delimiter and
        // logs the error between its entry and exit lines.
        QCOMPARE(
            sink.texts(),
            QStringList({"Entering GetNextTag", "Exiting GetNextTag", "Entering GetNextTag",
                         R"(Error finding ending tag! (\\\) Rest of question will be )"
                         "rendered as text.",
                         "Exiting GetNextTag", "Entering GetLinkCaption", "Exiting GetLinkCaption",
                         "Entering GetLinkPath", "Exiting GetLinkPath"}));
    }

    void links_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << R"(Guide;docs\guide.pdf)"
                               << "Guide"
                               << R"(docs\guide.pdf)";
        // Only the first semicolon separates the parts; later ones belong to the path.
        QTest::newRow("splits at the first semicolon") << "a;b;c"
                                                       << "a"
                                                       << "b;c";
        // Without a semicolon both the caption and the path come back as "Error!".
        QTest::newRow("no semicolon") << "Guide"
                                      << "Error!"
                                      << "Error!";
        QTest::newRow("empty caption") << ";p.htm"
                                       << ""
                                       << "p.htm";
        QTest::newRow("empty path") << "Cap;"
                                    << "Cap"
                                    << "";
    }
    void links() {
        QFETCH(QString, link);
        QFETCH(QString, caption);
        QFETCH(QString, path);
        QCOMPARE(GetLinkCaption(link), caption);
        QCOMPARE(GetLinkPath(link), path);
    }

    void doubleAmpersands_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("single") << "R&D"
                                << "R&&D";
        // Every ampersand is doubled, so a pair becomes four.
        QTest::newRow("pair") << "a && b"
                              << "a &&&& b";
        QTest::newRow("none") << "plain text"
                              << "plain text";
        QTest::newRow("empty") << ""
                               << "";
    }
    void doubleAmpersands() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(DoubleAmpersands(text), shown);
    }

    void extractAnswerPicture_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rest");
        // The first picture's tag and name are removed, as is every other occurrence of that name
        // in any letter case, while the blanks around them stay.
        QTest::newRow("picture and a mention in another case")
            << R"(See \\\Fig1.png\\\ and FIG1.PNG here)" << true << "Fig1.png"
            << "See  and  here";
        // Only a.png is returned. Every delimiter is removed, so the second picture's name stays
        // behind as plain text.
        QTest::newRow("first of two pictures; every delimiter goes")
            << R"(\\\a.png\\\x\\\b.png\\\)" << true << "a.png"
            << "xb.png";
        QTest::newRow("no picture") << "Plain answer" << false << ""
                                    << "Plain answer";
        // A single delimiter is not a picture, so found is false and the text is left as it was.
        QTest::newRow("one delimiter only") << R"(Half \\\open.png)" << false << ""
                                            << R"(Half \\\open.png)";
        QTest::newRow("six backslashes hold no name") << R"(a\\\\\\b)" << false << ""
                                                      << R"(a\\\\\\b)";
    }
    void extractAnswerPicture() {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(QString, name);
        QFETCH(QString, rest);
        QString remaining = text;
        const AnswerPicture picture = ExtractAnswerPicture(text, remaining);
        QCOMPARE(picture.found, found);
        QCOMPARE(picture.name, name);
        QCOMPARE(remaining, rest);
    }

    void parseExplanationText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<bool>("errorShown");
        QTest::newRow("empty") << "" << QStringList() << false;
        QTest::newRow("text, picture, text")
            << R"(Intro\\\pic.png\\\Outro)" << QStringList{"T:Intro", "P:pic.png", "T:Outro"}
            << false;
        // Explanations do not parse links, so the link markup stays inside the text element.
        QTest::newRow("a link stays visible as text")
            << R"(See \\*Guide;g.pdf\\* now)" << QStringList{R"(T:See \\*Guide;g.pdf\\* now)"}
            << false;
        QTest::newRow("ends with a picture") << R"(\\\p.png\\\)" << QStringList{"P:p.png"} << false;
        QTest::newRow("empty tag is skipped")
            << R"(a\\\\\\b)" << QStringList{"T:a", "T:b"} << false;
        // Unlike question text, a missing picture keeps its own name instead of becoming
        // error.png.
        QTest::newRow("missing picture keeps its name")
            << R"(\\\gone.png\\\)" << QStringList{"P:gone.png"} << false;
        // An unclosed picture turns the whole explanation, not only the rest of it, into one text
        // element and shows a message box.
        QTest::newRow("unclosed picture: the whole explanation")
            << R"(One\\\two.png three)" << QStringList{R"(T:One\\\two.png three)"} << true;
    }
    void parseExplanationText() {
        QFETCH(QString, text);
        QFETCH(QStringList, elements);
        QFETCH(bool, errorShown);
        QCOMPARE(describe(ParseExplanationText(text)), elements);
        if (!errorShown) {
            QVERIFY(h->messages->shown.isEmpty());
            return;
        }
        QCOMPARE(h->messages->shown.size(), 1);
        const platform::MessageRequest &box = h->messages->shown.first();
        QCOMPARE(box.text, QStringLiteral("Error in explanation."));
        QCOMPARE(box.icon, platform::MsgIcon::Information);
        QCOMPARE(box.buttons, platform::MsgButtons::OK);
        QCOMPARE(box.caption, QStringLiteral("Tesmora Test"));
    }

    void programFilePath() {
        // A name matches an existing file regardless of letter case and with backslash separators,
        // and the result is that file's real path; a name with no match is joined to the folder as
        // given.
        QCOMPARE(ProgramFilePath(QStringLiteral(R"(PICS\fig1.png)")),
                 h->path(QStringLiteral("Pics/Fig1.PNG")));
        QCOMPARE(ProgramFilePath(QStringLiteral("none.png")), h->path(QStringLiteral("none.png")));
    }
};

QTEST_GUILESS_MAIN(TstQuestionMarkup)
#include "tst_questionmarkup.moc"
