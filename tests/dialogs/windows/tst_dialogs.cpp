/*
 * Widget tests of the Options and About dialogs under TestHarness. init sets the application
 * titles so that captions are fixed. The Options cases check that each box reads and writes its
 * setting on every click, that Enter and Esc leave the settings untouched, that Restore Defaults
 * does not close the dialog, and that a font choice writes four entries only when one is returned.
 * The About cases call Tick directly instead of waiting on the timer, and check captions,
 * intervals, the log line, colour contrast and the clicks that close the box.
 */
#include "dialogs/windows/FrmOptions.h"
#include "dialogs/windows/frmAbout.h"
#include "platform/windows/Contrast.h"
#include "platform/windows/FxImage.h"
#include "platform/windows/FxLabel.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

class TstDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        basGlobals::AppTitle = QStringLiteral("Trainer 4.0");
        basGlobals::AppTitleShort = QStringLiteral("Trainer");
    }
    void cleanup() { h.reset(); }

    // The caption of the results box depends on ExamInfoCfaStyle.
    void optionsCaptionsAndBoxes_data() {
        QTest::addColumn<bool>("cfa");
        QTest::addColumn<QString>("results");
        QTest::newRow("plain exam") << false << "Show Results After Wrong Answers?";
        QTest::newRow("CFA-style exam") << true << "Show Results After Each Question?";
    }
    void optionsCaptionsAndBoxes() {
        QFETCH(bool, cfa);
        QFETCH(QString, results);
        basGlobals::ExamInfo.ExamInfoCfaStyle = cfa;
        // The settings are written before the dialog is built, because the checks that follow show
        // the boxes already holding them.
        PutSetting(QStringLiteral("CHEAT"), QStringLiteral("TRUE"));
        PutSetting(QStringLiteral("NOEFFECTS"), QStringLiteral("Y"));
        FrmOptions dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Trainer 4.0 Options"));
        QCOMPARE(dialog.TabMain->tabText(0), QStringLiteral("General"));
        QCOMPARE(dialog.chkShowResults->text(), results);
        QVERIFY(dialog.chkEnableCheat->isChecked());
        QVERIFY(!dialog.chkShowResults->isChecked()); // "Prompt" missing reads as off
        // A ticked chkUseEffects goes with NOEFFECTS=Y here, and clicking it writes "N".
        QVERIFY(dialog.chkUseEffects->isChecked());
        dialog.chkEnableCheat->click();
        dialog.chkShowResults->click();
        dialog.chkUseEffects->click();
        // Each click writes its setting at once, with no OK press needed.
        QCOMPARE(GetSetting(QStringLiteral("CHEAT")), QStringLiteral("FALSE"));
        QCOMPARE(GetSetting(QStringLiteral("Prompt")), QStringLiteral("TRUE"));
        QCOMPARE(GetSetting(QStringLiteral("NOEFFECTS")), QStringLiteral("N"));
    }

    // Enter (OK) and Esc close the dialog and keep every setting; only a press of "Restore
    // Defaults" restores them.
    void enterAndEscCloseWithoutChanges_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void enterAndEscCloseWithoutChanges() {
        QFETCH(int, key);
        PutSetting(QStringLiteral("CHEAT"), QStringLiteral("TRUE"));
        PutSetting(QStringLiteral("FontBold"), QStringLiteral("True"));
        PutSetting(QStringLiteral("FontName"), QStringLiteral("DejaVu Sans"));
        // The snapshot covers the whole settings text, so any entry the dialog added or changed
        // would fail the comparison.
        const QString before = basGlobals::SettingsText;
        FrmOptions dialog;
        dialog.show();
        // Waits until the window is exposed, so the key press reaches a shown dialog.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key(key));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(basGlobals::SettingsText, before);
    }

    void restoreDefaultsWhenPressed() {
        PutSetting(QStringLiteral("CHEAT"), QStringLiteral("TRUE"));
        PutSetting(QStringLiteral("FontBold"), QStringLiteral("True"));
        FrmOptions dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.cmdDefault->click();
        // Restore Defaults keeps the dialog open and updates the three boxes and the font entries
        // straight away. OK then closes it.
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.chkEnableCheat->isChecked());
        QVERIFY(dialog.chkShowResults->isChecked());
        QVERIFY(!dialog.chkUseEffects->isChecked());
        QCOMPARE(GetSetting(QStringLiteral("FontBold")), QStringLiteral("0"));
        QCOMPARE(GetSetting(QStringLiteral("FontName")), QStringLiteral("MS Sans Serif"));
        dialog.CmdOK->click();
        QVERIFY(!dialog.isVisible());
    }

    void fontChoice() {
        FrmOptions dialog;
        // The fake font dialog answers the first request with this choice. The second click finds
        // no answer queued, which counts as cancelled.
        h->fontDialog->answers << platform::FontChoice{QStringLiteral("DejaVu Sans"), 10, true,
                                                       false};
        dialog.cmdFont->click();
        QCOMPARE(h->fontDialog->titles, QStringList({"Trainer Font Selection"}));
        QCOMPARE(GetSetting(QStringLiteral("FontName")), QStringLiteral("DejaVu Sans"));
        QCOMPARE(GetSetting(QStringLiteral("FontSize")), QStringLiteral("10"));
        QCOMPARE(GetSetting(QStringLiteral("FontBold")), QStringLiteral("True"));
        QCOMPARE(GetSetting(QStringLiteral("FontItalic")), QStringLiteral("False"));
        const QString before = basGlobals::SettingsText;
        dialog.cmdFont->click(); // cancelled
        QCOMPARE(basGlobals::SettingsText, before);
        // The second request starts from the font just chosen.
        QCOMPARE(h->fontDialog->requests.last(),
                 (platform::FontChoice{QStringLiteral("DejaVu Sans"), 10, true, false}));
    }

    void aboutCreditsCycle() {
        PutSetting(QStringLiteral("CREDIT1"), QStringLiteral("Written by A"));
        PutSetting(QStringLiteral("CREDIT2"), QStringLiteral("Tested by B"));
        PutSetting(QStringLiteral("CREDIT3"), QStringLiteral("Thanks to C"));
        h->copyStaged(QStringLiteral("a16.png"));
        frmAbout about;
        about.show();
        QCOMPARE(about.windowTitle(),
                 QStringLiteral("About Trainer 4.0 (built 01/25/2002 12:23 AM CST)"));
        QCOMPARE(about.width(), 354);
        // The first Tick shows the picture and leaves the credits empty at 1500 ms. Later ticks
        // show lines and change the interval to 3500 ms.
        about.Tick(); // the picture
        QVERIFY(about.picPNG->hasPicture());
        QCOMPARE(about.tmrCredits->interval(), 1500);
        QVERIFY(about.fxlblCredits->caption().isEmpty());
        QStringList shown;
        // The recorder is created after the picture tick, so its first text is the log line of the
        // first credit step: counter 1, effect 112.
        LogRecorder log;
        for (int i = 0; i < 4; ++i) {
            about.Tick();
            shown << about.fxlblCredits->caption();
        }
        // Three lines shown over four ticks; the fourth starts over at the first line.
        QCOMPARE(shown,
                 QStringList({"Written by A", "Tested by B", "Thanks to C", "Written by A"}));
        QCOMPARE(about.tmrCredits->interval(), 3500);
        QCOMPARE(
            log.texts().first(),
            QStringLiteral("Following image is -->Counter is 1   effect is 112   Delay was 30"));
        // Blue, as light as the black needs to read it.
        const QColor blue = about.fxlblCredits->palette().color(QPalette::WindowText);
        QCOMPARE(blue.hue(), QColor(0, 0, 255).hue());
        QVERIFY(platform::contrastRatio(blue, Qt::black) >= platform::kTextContrast);
        QCOMPARE(about.fxlblCredits->effect(), 0);
    }

    void aboutWithoutEffects() {
        PutSetting(QStringLiteral("NOEFFECTS"), QStringLiteral("Y"));
        PutSetting(QStringLiteral("CREDIT1"), QStringLiteral("Only line"));
        frmAbout about;
        about.show();
        // Two ticks: the first shows the picture, the second the only credit line.
        about.Tick();
        about.Tick();
        QCOMPARE(about.fxlblCredits->caption(), QStringLiteral("Only line"));
        QCOMPARE(about.fxlblCredits->text(), QStringLiteral("Only line")); // no transition
        QVERIFY(!about.fxlblCredits->isPlaying());
    }

    void aboutClosesOnClicks_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("picture") << "picPNG";
        QTest::newRow("credits") << "fxlblCredits";
        QTest::newRow("OK") << "cmdOK";
    }
    void aboutClosesOnClicks() {
        QFETCH(QString, target);
        frmAbout about;
        // exec() blocks, so the click is queued with a zero timer to run inside the dialog's own
        // event loop.
        QTimer::singleShot(0, &about, [&] {
            QTest::mouseClick(about.findChild<QWidget *>(target), Qt::LeftButton);
        });
        about.exec();
        QVERIFY(!about.isVisible());
        // Closing through any of the three targets also stops the credits timer.
        QVERIFY(!about.tmrCredits->isActive());
    }
};

QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
