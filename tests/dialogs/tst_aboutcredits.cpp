/*
 * Tests the About box and Options helpers that need no shown window. Each case gets a fresh
 * TestHarness from init, which cleanup drops. The cases check how credit lines are read from
 * "CREDITn" entries and how NextCreditStep cycles the line index, effect and colour and wraps its
 * counter. They also check the About caption and how the option writers and RestoreDefaultOptions
 * change basGlobals::SettingsText.
 */
#include "dialogs/AboutCredits.h"
#include "dialogs/OptionsSettings.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"
#include "support/TestHarness.h"

#include <QTest>

class TstAboutCredits : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    void creditLinesStopAtTheFirstGap() {
        // CREDIT3 is missing, so CREDIT4 is never reached. Without CREDIT1 the list is empty.
        QCOMPARE(CreditLines(QStringLiteral("/CREDIT1=a\\/CREDIT2=b\\/CREDIT4=d\\")),
                 QStringList({"a", "b"}));
        QCOMPARE(CreditLines(QStringLiteral("/CREDIT2=b\\")), QStringList());
    }

    void stepsCycleLinesAndStyles() {
        // Three lines: 1, 2, 3, 1, 2; the first is red with effect 112.
        QList<int> indexes;
        QList<int> effects;
        QList<CreditColour> colours;
        int index = 0;
        int counter = 0;
        // Seven steps over three lines show the index wrapping from 3 back to 1 and the effect
        // list starting over at 112 after six steps.
        for (int i = 0; i < 7; ++i) {
            const CreditStep step = NextCreditStep(index, counter, 3);
            index = step.index;
            counter = step.counter;
            indexes << index;
            effects << step.effect;
            colours << step.colour;
        }
        QCOMPARE(indexes, QList<int>({1, 2, 3, 1, 2, 3, 1}));
        QCOMPARE(effects, QList<int>({112, 113, 85, 100, 49, 50, 112}));
        QCOMPARE(colours.first(), CreditColour::Red);
        QCOMPARE(colours.at(1), CreditColour::Blue);
        // No lines: index 1 (an empty key) while the styles go on; the counter wraps.
        QCOMPARE(NextCreditStep(1, 4, 0).index, 1);
        // The counter goes back to 1 after 32001.
        QCOMPARE(NextCreditStep(1, 32001, 0).counter, 1);
    }

    void caption() {
        QCOMPARE(AboutCaption(QStringLiteral("T 4.0")),
                 QStringLiteral("About T 4.0 (built 01/25/2002 12:23 AM CST)"));
    }

    void optionsRestoreDefaults() {
        WriteCheatKey(true);
        WriteShowResults(false);
        WriteNoEffects(true);
        // The writers append in call order ("Prompt" holds the WriteShowResults value).
        // RestoreDefaultOptions then replaces those three values in place and appends the four
        // font entries.
        QCOMPARE(basGlobals::SettingsText,
                 QStringLiteral("/CHEAT=TRUE\\/Prompt=FALSE\\/NOEFFECTS=Y\\"));
        RestoreDefaultOptions();
        QCOMPARE(basGlobals::SettingsText,
                 QStringLiteral("/CHEAT=FALSE\\/Prompt=TRUE\\/NOEFFECTS=N\\/FontName=MS Sans "
                                "Serif\\/FontSize=8\\/FontItalic=0\\/FontBold=0\\"));
        const RunnerOptions options = ReadRunnerOptions();
        QVERIFY(options.showResults);
        QVERIFY(!options.cheatKey);
        QVERIFY(!options.noEffects);
    }
};

QTEST_GUILESS_MAIN(TstAboutCredits)
#include "tst_aboutcredits.moc"
