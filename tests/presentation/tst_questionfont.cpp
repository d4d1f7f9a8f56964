/*
 * Checks how caption text with ampersands becomes what a label shows, how the question font is
 * read back from a settings string, and how choosing a font stores the choice. The settings string
 * is made of "/Key=Value\" segments, and QuestionFontFromSettings yields no font unless both a
 * name and a size are present. ChooseQuestionFont talks to the harness's font dialog, which
 * answers from a queue and records each request, and it writes the four font settings that
 * GetSetting reads back.
 */
#include "dialogs/QuestionFontChoice.h"
#include "presentation/LabelCaption.h"
#include "presentation/MarkupText.h"
#include "presentation/QuestionFont.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"
#include "support/TestHarness.h"

#include <QTest>

class TstQuestionFont : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    void labelCaptionText_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Routers"
                               << "Routers";
        // A doubled ampersand shows as one, a single one marks an access key and disappears, and a
        // lone trailing one is dropped; four in a row become two.
        QTest::newRow("doubled") << "R&&D"
                                 << "R&D";
        QTest::newRow("access key") << "&Case Study"
                                    << "Case Study";
        QTest::newRow("four") << "a&&&&b"
                              << "a&&b";
        QTest::newRow("trailing") << "end&"
                                  << "end";
    }
    void labelCaptionText() {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QCOMPARE(LabelCaptionText(caption), shown);
    }

    // What a question text shows is what the exam says, ampersands included.
    void doubledTextShowsAsWritten() {
        const QString text = QStringLiteral("Q&A: P&&L");
        // DoubleAmpersands undoes what LabelCaptionText removes, so text with single and doubled
        // ampersands comes back unchanged.
        QCOMPARE(LabelCaptionText(DoubleAmpersands(text)), text);
    }

    void fontFromSettings_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("no name") << "/FontSize=12\\" << false << "" << 0 << false << false;
        QTest::newRow("written by the dialog")
            << "/FontName=Arial\\/FontSize=10.5\\/FontBold=True\\/FontItalic=False\\" << true
            << "Arial" << 10 << true << false;
        QTest::newRow("defaults") << "/FontName=MS Sans Serif\\/FontSize=8\\/FontBold=0\\"
                                     "/FontItalic=0\\"
                                  << true << "MS Sans Serif" << 8 << false << false;
        // Bold accepts -1 as true, but "yes" is not read as true for italic.
        QTest::newRow("numbers and words") << "/FontName=Arial\\/FontSize=16\\/FontBold=-1\\"
                                              "/FontItalic=yes\\"
                                           << true << "Arial" << 16 << true << false;
        // A name without a size yields no font, just as a size without a name does.
        QTest::newRow("no size") << "/FontName=Arial\\" << false << "" << 0 << false << false;
    }
    void fontFromSettings() {
        QFETCH(QString, settings);
        QFETCH(bool, present);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        const std::optional<QuestionFont> font = QuestionFontFromSettings(settings);
        QCOMPARE(bool(font), present);
        if (!font)
            return;
        QCOMPARE(font->name, name);
        QCOMPARE(font->size, size);
        QCOMPARE(font->bold, bold);
        QCOMPARE(font->italic, italic);
    }

    void chooseQuestionFontWritesTheChoice() {
        // The dialog returns the queued answer on the first call. The choice is stored as four
        // settings, with the size as digits and the flags as True or False.
        h->fontDialog->answers << platform::FontChoice{QStringLiteral("Arial"), 10, true, false};
        QVERIFY(ChooseQuestionFont());
        QCOMPARE(GetSetting(QStringLiteral("FontName")), QStringLiteral("Arial"));
        QCOMPARE(GetSetting(QStringLiteral("FontSize")), QStringLiteral("10"));
        QCOMPARE(GetSetting(QStringLiteral("FontBold")), QStringLiteral("True"));
        QCOMPARE(GetSetting(QStringLiteral("FontItalic")), QStringLiteral("False"));
        // The next dialog opens with it; cancelling changes nothing.
        QVERIFY(!ChooseQuestionFont());
        // The second dialog opens with the stored choice; with no answer left in the queue the
        // call returns false.
        QCOMPARE(h->fontDialog->requests.last(),
                 (platform::FontChoice{QStringLiteral("Arial"), 10, true, false}));
        QCOMPARE(GetSetting(QStringLiteral("FontName")), QStringLiteral("Arial"));
    }
};

QTEST_GUILESS_MAIN(TstQuestionFont)
#include "tst_questionfont.moc"
