/*
 * Drives the test-settings dialog through its two modes, which are chosen by the text placed in
 * basGlobals::DialogMessage before construction: "QDONLY" asks only for a question count and
 * minutes, and a level description such as kDifficulty also offers difficulty levels. The dialog
 * reads that global when it is built and writes its answer back into the same global, so each test
 * sets it first and inspects it after a button, key or close. Quantity choices are kept in the
 * PDIFNUM and PDIFMIN settings. Each test gets a fresh TestHarness, so settings, message boxes and
 * shell calls start empty.
 */
#include "platform/Twips.h"
#include "sessions/windows/FrmPickDiff.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"
#include "support/TestHarness.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using platform::MsgIcon;
using platform::twipsToPixels;

namespace {

// Three levels, each naming the groups it covers. Level three spans groups 3 and 4, so the group
// numbers in replies run from 1 to 4 although only three rows are listed.
const QString kDifficulty =
    QStringLiteral("{NumLevels=3}{TEXT1=Beginner}{NUMGROUP1=1}{TEXT2=Intermediate}{NUMGROUP2=2}"
                   "{TEXT3=Advanced and expert}{NUMGROUP3=3,4}");

// Collects item texts in row order, either all of them or only the selected ones, so that a
// selection can be compared as a plain list.
QStringList lines(const QListWidget *list, bool selectedOnly) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        if (!selectedOnly || list->item(i)->isSelected())
            texts << list->item(i)->text();
    }
    return texts;
}

} // namespace

class TstTestSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    // A new harness for every test keeps stored settings and recorded messages from leaking
    // between tests, and AppTitle is reset so each test starts from the same global state.
    void init() {
        h = std::make_unique<TestHarness>();
        basGlobals::AppTitle = QStringLiteral("Title");
    }
    void cleanup() { h.reset(); }

    void quantityOnly() {
        basGlobals::DialogMessage = QStringLiteral("QDONLY");
        // The two extra arguments are the chosen question and minute counts until OK replaces
        // them; leavingWithoutOK shows them surviving as 7 and 8.
        FrmPickDiff dialog(nullptr, 7, 8);
        QVERIFY(dialog.quantityOnly());
        // In quantity-only mode the constructor clears the message, so a close without OK answers
        // with an empty string.
        QVERIFY(basGlobals::DialogMessage.isEmpty());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Test Settings"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(dialog.font().bold());
        QCOMPARE(dialog.fraQD->title(), QStringLiteral("Quantity and Duration"));
        QVERIFY(dialog.fra->isHidden());
        // The lists hold 1 to 250 questions and 1 to 300 minutes, and each item's text is its row
        // plus one.
        QCOMPARE(dialog.cboNumber->count(), 250);
        QCOMPARE(dialog.cboNumber->itemText(0), QStringLiteral("1"));
        QCOMPARE(dialog.cboMinutes->count(), 300);
        QCOMPARE(dialog.cboMinutes->itemText(299), QStringLiteral("300"));
        QCOMPARE(dialog.CmdOK->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.CmdCancel->text(), QStringLiteral("Cancel"));
        QVERIFY(dialog.CmdOK->isDefault());
        // The buttons move up under the quantity frame and the window shrinks around them.
        QCOMPARE(dialog.CmdOK->y(), twipsToPixels(120 + 735 + 200));
        QCOMPARE(dialog.height(), twipsToPixels(120 + 735 + 200 + 375 + 400));

        dialog.cboNumber->setCurrentText(QStringLiteral("45"));
        dialog.cboMinutes->setCurrentText(QStringLiteral("90"));
        // OK both accepts and stores the choices: the reply becomes "OK" and the two settings hold
        // the selected texts.
        dialog.CmdOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(basGlobals::DialogMessage, QStringLiteral("OK"));
        QCOMPARE(dialog.chosenQuestions(), 45);
        QCOMPARE(dialog.chosenMinutes(), 90);
        QCOMPARE(GetSetting(QStringLiteral("PDIFNUM")), QStringLiteral("45"));
        QCOMPARE(GetSetting(QStringLiteral("PDIFMIN")), QStringLiteral("90"));
    }

    // Each row stores raw setting text and gives the combo texts expected afterwards. A value
    // outside 1 to 250 or 1 to 300, or one that is not a number, falls back to 20 questions and 30
    // minutes; for example, minutes "0" shows 30 while number "3" is kept.
    void storedChoices_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("shownNumber");
        QTest::addColumn<QString>("shownMinutes");
        QTest::newRow("stored") << "45"
                                << "90"
                                << "45"
                                << "90";
        QTest::newRow("largest") << "250"
                                 << "300"
                                 << "250"
                                 << "300";
        QTest::newRow("beyond the lists") << "400"
                                          << "301"
                                          << "20"
                                          << "30";
        QTest::newRow("not numbers") << "many"
                                     << ""
                                     << "20"
                                     << "30";
        QTest::newRow("one of each") << "3"
                                     << "0"
                                     << "3"
                                     << "30";
    }
    void storedChoices() {
        QFETCH(QString, number);
        QFETCH(QString, minutes);
        QFETCH(QString, shownNumber);
        QFETCH(QString, shownMinutes);
        // The settings are written before the dialog is built, because only then can its
        // construction read them.
        PutSetting(QStringLiteral("PDIFNUM"), number);
        PutSetting(QStringLiteral("PDIFMIN"), minutes);
        basGlobals::DialogMessage = QStringLiteral("QDONLY");
        FrmPickDiff dialog;
        QCOMPARE(dialog.cboNumber->currentText(), shownNumber);
        QCOMPARE(dialog.cboMinutes->currentText(), shownMinutes);
    }

    void levelsOffered() {
        // With a level description the dialog also shows the level frame. It starts on random
        // difficulties, with the list disabled and its first row selected.
        basGlobals::DialogMessage = kDifficulty;
        FrmPickDiff dialog;
        QVERIFY(!dialog.quantityOnly());
        // Closed without a button, the dialog answers with every level.
        QCOMPARE(basGlobals::DialogMessage, QStringLiteral("(1,2,3,4,5)"));
        QVERIFY(!dialog.fra->isHidden());
        QCOMPARE(dialog.fra->title(), QStringLiteral("Select difficulty level"));
        QCOMPARE(dialog.opLevel[0]->text(), QStringLiteral("&Random difficulties"));
        QCOMPARE(dialog.opLevel[1]->text(), QStringLiteral("&These difficulty levels"));
        QCOMPARE(dialog.opLevel[1]->objectName(), QStringLiteral("opLevel(1)"));
        QVERIFY(dialog.opLevel[0]->isChecked());
        QCOMPARE(
            dialog.LBDiff->toolTip(),
            QStringLiteral("Choose one or more difficulty levels by holding the Control key down"));
        QCOMPARE(dialog.LBDiff->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(lines(dialog.LBDiff, false),
                 QStringList({"Beginner", "Intermediate", "Advanced and expert"}));
        QCOMPARE(lines(dialog.LBDiff, true), QStringList{"Beginner"});
        QVERIFY(!dialog.LBDiff->isEnabled());
        // Here the buttons sit below the level frame, lower than in quantity-only mode.
        QCOMPARE(dialog.CmdOK->y(), twipsToPixels(975 + 2415 + 200));
    }

    // Replies list the groups of the chosen rows, not the levels: rows 0 and 2 map to group 1 and
    // groups 3 and 4, giving "(1,3,4)". Random difficulty answers with every group of every level.
    void levelReplies_data() {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("backToRandom");
        QTest::addColumn<QString>("reply");
        QTest::newRow("random difficulties") << false << QList<int>{} << false << "(1,2,3,4)";
        QTest::newRow("third level only") << true << QList<int>{2} << false << "(3,4)";
        QTest::newRow("first and third") << true << QList<int>{0, 2} << false << "(1,3,4)";
        QTest::newRow("chosen, then random again") << true << QList<int>{1} << true << "(1,2,3,4)";
    }
    void levelReplies() {
        QFETCH(bool, choose);
        QFETCH(QList<int>, rows);
        QFETCH(bool, backToRandom);
        QFETCH(QString, reply);
        basGlobals::DialogMessage = kDifficulty;
        FrmPickDiff dialog(nullptr, 7, 8);
        // Switching to chosen levels enables the list with Beginner preselected. Clearing it first
        // makes the selection exactly the rows of the data row.
        if (choose) {
            dialog.opLevel[1]->click();
            QVERIFY(dialog.LBDiff->isEnabled());
            QCOMPARE(lines(dialog.LBDiff, true), QStringList{"Beginner"});
            dialog.LBDiff->clearSelection();
            for (int row : rows)
                dialog.LBDiff->item(row)->setSelected(true);
        }
        // Going back to random disables the list and clears its selection, so an earlier choice
        // cannot reach the reply.
        if (backToRandom) {
            dialog.opLevel[0]->click();
            QVERIFY(!dialog.LBDiff->isEnabled());
            QVERIFY(lines(dialog.LBDiff, true).isEmpty());
        }
        dialog.CmdOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(basGlobals::DialogMessage, reply);
        // In level mode OK takes the combo values, which start at 20 and 30 when nothing is
        // stored, and these replace the constructor's 7 and 8.
        QCOMPARE(dialog.chosenQuestions(), 20);
        QCOMPARE(dialog.chosenMinutes(), 30);
        QVERIFY(h->messages->shown.isEmpty());
    }

    // Pressing OK with chosen levels but nothing selected shows a warning and leaves the dialog
    // open, with the reply and the chosen count untouched. Once a row is selected, the next OK
    // closes the dialog with only that level's group.
    void noLevelChosenKeepsTheDialogOpen() {
        basGlobals::DialogMessage = kDifficulty;
        FrmPickDiff dialog(nullptr, 7, 8);
        dialog.show();
        dialog.opLevel[1]->click();
        dialog.LBDiff->clearSelection();
        dialog.CmdOK->click();
        QCOMPARE(h->messages->texts(),
                 QStringList{"Please choose at least one level of difficulty."});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Exclamation);
        QVERIFY(dialog.isVisible());
        // The reply is still the all-levels text set at construction, because the refused OK
        // writes nothing.
        QCOMPARE(basGlobals::DialogMessage, QStringLiteral("(1,2,3,4,5)"));
        QCOMPARE(dialog.chosenQuestions(), 7);

        dialog.LBDiff->item(1)->setSelected(true);
        dialog.CmdOK->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(basGlobals::DialogMessage, QStringLiteral("(2)"));
    }

    // Cancel and Escape always reply with an empty string. A plain close leaves whatever the
    // constructor put in the global: every group in level mode and an empty string in
    // quantity-only mode.
    void leavingWithoutOK_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reply");
        QTest::newRow("Cancel, levels") << kDifficulty << "cancel"
                                        << "";
        QTest::newRow("Cancel, quantity only") << "QDONLY"
                                               << "cancel"
                                               << "";
        QTest::newRow("Esc") << kDifficulty << "escape"
                             << "";
        QTest::newRow("closed, levels") << kDifficulty << "close"
                                        << "(1,2,3,4,5)";
        QTest::newRow("closed, quantity only") << "QDONLY"
                                               << "close"
                                               << "";
    }
    void leavingWithoutOK() {
        QFETCH(QString, input);
        QFETCH(QString, how);
        QFETCH(QString, reply);
        basGlobals::DialogMessage = input;
        FrmPickDiff dialog(nullptr, 7, 8);
        dialog.show();
        // Waiting until the window is exposed lets the Escape key reach a visible dialog.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Changing the count before leaving shows that only OK stores it: the chosen values stay 7
        // and 8, and PDIFNUM stays unset.
        dialog.cboNumber->setCurrentText(QStringLiteral("99"));
        if (how == QStringLiteral("cancel"))
            dialog.CmdCancel->click();
        else if (how == QStringLiteral("escape"))
            QTest::keyClick(dialog.cboNumber, Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(basGlobals::DialogMessage, reply);
        QCOMPARE(dialog.chosenQuestions(), 7);
        QCOMPARE(dialog.chosenMinutes(), 8);
        QVERIFY(GetSetting(QStringLiteral("PDIFNUM")).isEmpty());
    }

    void enterChoosesOK() {
        basGlobals::DialogMessage = QStringLiteral("QDONLY");
        FrmPickDiff dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Return in the minutes combo reaches the default OK button, so the reply becomes "OK".
        QTest::keyClick(dialog.cboMinutes, Qt::Key_Return);
        QCOMPARE(basGlobals::DialogMessage, QStringLiteral("OK"));
    }

    // Releasing F1 over the level list opens the help file written into the harness folder through
    // the harness shell, which records the path.
    void f1OpensHelp() {
        const QString help = h->writeFile(QStringLiteral("help.htm"), "<html/>");
        basGlobals::DialogMessage = kDifficulty;
        FrmPickDiff dialog;
        QTest::keyRelease(dialog.LBDiff, Qt::Key_F1);
        QCOMPARE(h->shell->opened, QStringList{help});
    }
};

// The dialog's widgets need a full application object, so the GUI test main is used.
QTEST_MAIN(TstTestSettings)
#include "tst_testsettings.moc"
