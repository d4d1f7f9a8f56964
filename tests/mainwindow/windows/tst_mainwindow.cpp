/*
 * Exercises the main window and the exam picker end to end, from listing exams and start-up
 * through open failures, layout, modes, subcategory lists, links and start messages. Exams are
 * either built from an ExamFixture with makeExamDb or copied from staged files; settings come from
 * a scrambled TESMORA.INI written before InitForm and are read back with GetSetting. Because the
 * picker is modal, whenPickDbReady must be armed before the call that opens it, and its timer then
 * answers the dialog from inside that call. A fresh harness per test, with every top-level widget
 * closed afterwards, keeps tests apart.
 */
#include "mainwindow/windows/FrmPickDb.h"
#include "mainwindow/windows/fMain.h"
#include "platform/Twips.h"
#include "platform/windows/FxLabel.h"
#include "startup/basGlobals.h"
#include "storage/ExamDatabase.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using platform::MsgIcon;

namespace {

// Every item text in row order.
QStringList listTexts(const QListWidget *list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Selected texts in row order, not in the order they were selected.
QStringList selectedTexts(const QListWidget *list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            texts << list->item(i)->text();
    }
    return texts;
}

// Runs action on the exam selection dialog once it has filled its list.
void whenPickDbReady(std::function<void(FrmPickDb *)> action) {
    // The timer has no parent and deletes itself once it has fired; it polls every 20 ms because
    // the picker runs modally and blocks the caller until closed.
    auto *poll = new QTimer;
    poll->setInterval(20);
    // The timer as context ties the connection's life to the timer, and the copied action stays
    // alive after this function returns.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto *dialog = qobject_cast<FrmPickDb *>(QApplication::activeModalWidget());
        // The dialog counts as ready once its filled list enabled OK or it found no exam; until
        // then the poll waits.
        if (!dialog || !(dialog->CmdOK->isEnabled() || dialog->noExamFound()))
            return;
        // Stopping before action runs keeps the timer from firing again inside any nested event
        // loop that action starts; deleteLater defers deletion because this runs within the
        // timer's own signal.
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}

// One group per name, GroupIDs counted from 1 in list order, and one question per group with the
// same id, so names.at(id - 1) recovers a group's source name. The optional pairs become optional
// exam fields such as SubjectName or Author.
ExamFixture namedExam(const QString &name, const QStringList &groupNames,
                      const QList<QPair<QString, QString>> &optional = {}) {
    ExamFixture exam;
    exam.info.name = name;
    exam.info.optional = optional;
    int id = 0;
    for (const QString &group : groupNames) {
        ++id;
        exam.groups << FixtureGroup{id, group};
        exam.questions << FixtureQuestion{.qid = id, .groups = {id}};
    }
    return exam;
}

} // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

    // The exam is written inside the harness directory; a failure stops the whole run through
    // qFatal.
    QString makeExam(const QString &file, const ExamFixture &exam) {
        const QString path = h->path(file);
        QString error;
        if (!makeExamDb(path, exam, &error))
            qFatal("fixture: %s", qPrintable(error));
        return path;
    }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    // Closing every top-level widget removes dialogs or windows a failed test left open before the
    // harness goes away.
    void cleanup() {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        h.reset();
    }

    // Two exams share a name, one file has an upper-case extension, one exam carries a
    // SubjectName, one .rec file is not a database and one file is not a .rec at all.
    void pickDbListsSortsAndSkips() {
        makeExam(QStringLiteral("b.rec"), namedExam(QStringLiteral("Zeta Exam"), {"A"}));
        makeExam(QStringLiteral("g.rec"), namedExam(QStringLiteral("apple Linux Exam"), {"A"}));
        makeExam(QStringLiteral("h.rec"), namedExam(QStringLiteral("Module 10"), {"A"}));
        makeExam(QStringLiteral("i.rec"), namedExam(QStringLiteral("Module 2"), {"A"}));
        const QString same1 =
            makeExam(QStringLiteral("c.rec"), namedExam(QStringLiteral("Alpha Exam"), {"A"}));
        const QString same2 =
            makeExam(QStringLiteral("D.REC"), namedExam(QStringLiteral("Alpha Exam"), {"A"}));
        makeExam(QStringLiteral("e.rec"), namedExam(QStringLiteral("AB"), {"A"}));
        // The SubjectName field replaces the listed name, so "Plain Name" appears as "Mid
        // Subject".
        makeExam(QStringLiteral("f.rec"),
                 namedExam(QStringLiteral("Plain Name"), {"A"},
                           {{QStringLiteral("SubjectName"), QStringLiteral("Mid Subject")}}));
        // A .rec file of 4096 'x' bytes is reported once, with caption "Database Error", and left
        // out of the list.
        const QString damaged = h->writeFile(QStringLiteral("a.rec"), QByteArray(4096, 'x'));
        h->writeFile(QStringLiteral("notes.txt"), "not an exam");
        basGlobals::AppTitleShort = QStringLiteral("Short");

        FrmPickDb dialog;
        dialog.FillList();
        // In reading order: letter case aside, numbers by value.
        QCOMPARE(listTexts(dialog.LBSubjects),
                 QStringList({"Alpha Exam", "Alpha Exam", "apple Linux Exam", "Mid Subject",
                              "Module 2", "Module 10", "Zeta Exam"}));
        // The first sorted row starts current, so OK is enabled without a click.
        QCOMPARE(dialog.LBSubjects->currentRow(), 0);
        QVERIFY(dialog.CmdOK->isEnabled());
        QCOMPARE(h->messages->shown.size(), 1);
        QCOMPARE(h->messages->shown.first().text,
                 QStringLiteral("Error reading Short database. (26) ") + damaged);
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("Database Error"));
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);

        // Each of the two same-named exams keeps its own file.
        QStringList paths;
        // Each OK click records the chosen row's file in ExamInfoDbPath; the same-named rows are
        // compared as a set because their names do not fix their order.
        for (int row : {0, 1}) {
            dialog.LBSubjects->setCurrentRow(row);
            dialog.CmdOK->click();
            paths << basGlobals::ExamInfo.ExamInfoDbPath;
        }
        QCOMPARE(QSet<QString>(paths.begin(), paths.end()), QSet<QString>({same1, same2}));
        // The choice is also reported through the window message as CHOSEDB=TRUE.
        QCOMPARE(GetParam(basGlobals::WindowMessage, QStringLiteral("CHOSEDB")),
                 QStringLiteral("TRUE"));
    }

    void pickDbNothingSelected() {
        makeExam(QStringLiteral("a.rec"), namedExam(QStringLiteral("Alpha Exam"), {"A"}));
        basGlobals::AppTitle = QStringLiteral("Title");
        FrmPickDb dialog;
        dialog.FillList();
        // With no row selected, OK shows an exclamation message and leaves the window message
        // empty, so no choice is reported.
        dialog.LBSubjects->clearSelection();
        dialog.CmdOK->click();
        QCOMPARE(h->messages->texts(), QStringList({"No subject selected!"}));
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Exclamation);
        QVERIFY(basGlobals::WindowMessage.isEmpty());
    }

    void startupWithoutExamsEnds() {
        fMain w;
        // The empty action only lets the poll find the dialog and stop; with no exam present
        // InitForm returns false after one message.
        whenPickDbReady([](FrmPickDb *) {});
        QVERIFY(!w.InitForm());
        QCOMPARE(h->messages->shown.size(), 1);
        QVERIFY(h->messages->shown.first().text.startsWith(
            QStringLiteral("Error - No questions databases found.\r\nMake sure the program startup "
                           "directory is in the LunavellTesmora directory.\r\n")));
    }

    void startupPicksWithEnterAndOpens() {
        h->copyStaged(QStringLiteral("networking.rec"));
        h->copyStaged(QStringLiteral("cloud.rec"));
        fMain w;
        // Return on the list acts as OK on the current row, the first after sorting.
        whenPickDbReady(
            [](FrmPickDb *dialog) { QTest::keyClick(dialog->LBSubjects, Qt::Key_Return); });
        QVERIFY(w.InitForm());
        QVERIFY(!w.isLoading());
        QCOMPARE(basGlobals::ExamInfo.ExamInfoName,
                 QStringLiteral("Cloud Computing Basics Practice Exam"));
        // The window title joins the application title and the exam name with " - ", while the
        // title label shows the application title alone.
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("LunavellTesmora 4.0 - Cloud Computing Basics Practice Exam"));
        QCOMPARE(w.lblTitle->caption(), QStringLiteral("LunavellTesmora 4.0"));
        QVERIFY(w.exam());
    }

    void changeExamCancelKeepsTheExam() {
        const QString cloud = h->copyStaged(QStringLiteral("cloud.rec"));
        h->copyStaged(QStringLiteral("networking.rec"));
        auto w = OpenMainWindow(cloud);
        QVERIFY(w);
        // The pointer is kept to prove Cancel leaves the very same open exam in place, not a
        // reopened one.
        OpenExam *before = w->exam();
        const QString title = w->windowTitle();
        basGlobals::DebugEnabled = true;
        whenPickDbReady([](FrmPickDb *dialog) { dialog->CmdCancel->click(); });
        w->CmdChSub->click();
        QCOMPARE(w->exam(), before);
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(basGlobals::ExamInfo.ExamInfoDbPath, cloud);

        whenPickDbReady([](FrmPickDb *dialog) {
            dialog->LBSubjects->setCurrentRow(1); // Networking sorts after Cloud
            dialog->CmdOK->click();
        });
        w->CmdChSub->click();
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("LunavellTesmora 4.0 - Networking Fundamentals Practice Exam"));
        // The staged networking exam uses the classroom/exam naming kind.
        QCOMPARE(w->subcategoryKind(), 2);
    }

    // Each kind string names a setup in openErrors: missing, locked, junk, or otherwise an SQL
    // statement run on a freshly built exam; %1 in the message stands for the exam path.
    void openErrors_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "ERROR 43: Database file missing";
        QTest::newRow("locked") << "locked"
                                << "ERROR 32: Database locked";
        QTest::newRow("not a database")
            << "junk"
            << "Error opening database ->%1 (26)\r\n\r\nfile is not a database";
        // A damaged exam is refused when it opens, not when a session starts.
        QTest::newRow("column renamed")
            << "ALTER TABLE tblQuestions RENAME COLUMN QTypeID TO QType"
            << "Error opening database ->%1 (3265)\r\n\r\nThe table tblQuestions has no "
               "column QTypeID.";
        QTest::newRow("table missing")
            << "DROP TABLE tblMM_QuestionID2GroupID"
            << "Error opening database ->%1 (3078)\r\n\r\nThe exam has no table "
               "tblMM_QuestionID2GroupID.";
    }
    void openErrors() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QString path = h->path(QStringLiteral("exam.rec"));
        // holder is declared before the window, so its exclusive lock stays held until after the
        // window is gone.
        ExamDatabase holder;
        if (kind == QStringLiteral("locked")) {
            makeExam(QStringLiteral("exam.rec"), namedExam(QStringLiteral("Held"), {"A"}));
            QVERIFY(holder.open(path, ExamOpenMode::Exclusive));
        } else if (kind == QStringLiteral("junk")) {
            h->writeFile(QStringLiteral("exam.rec"), QByteArray(4096, 'j'));
        } else if (kind != QStringLiteral("missing")) {
            makeExam(QStringLiteral("exam.rec"), namedExam(QStringLiteral("Damaged"), {"A"}));
            QCOMPARE(runSql(path, kind), QString());
        }
        fMain w;
        // As elsewhere, the set subcategory lets InitForm run without the picker, so OpenDB goes
        // straight to the prepared path.
        basGlobals::CommandLineSubcategory = QStringLiteral("1");
        w.InitForm();
        basGlobals::ExamInfo.ExamInfoDbPath = path;
        QVERIFY(!w.OpenDB(QStringLiteral("SINGLE")));
        QCOMPARE(h->messages->shown.size(), 1);
        QCOMPARE(h->messages->shown.first().text, message.arg(path));
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
        // The caption is the application's full title, and no exam stays open after the failure.
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("LunavellTesmora 4.0"));
        QVERIFY(!w.exam());
    }

    void captionsAndMenus() {
        auto w = OpenMainWindow(h->copyStaged(QStringLiteral("cloud.rec")));
        QCOMPARE(w->CmdStart->text(), QStringLiteral("&Start"));
        QCOMPARE(w->CmdChSub->text(), QStringLiteral("&Change Exam"));
        QCOMPARE(w->Command4->text(), QStringLiteral("E&xit"));
        // OptType indices are 0 study, 1 simulated, 2 adaptive and 3 flash cards.
        QCOMPARE(w->OptType[2]->text(), QStringLiteral("Adapti&ve Exam"));
        QCOMPARE(w->OptType[0]->text(), QStringLiteral("St&udy Session"));
        QCOMPARE(w->OptType[1]->text(), QStringLiteral("Si&mulated Exam"));
        QCOMPARE(w->OptType[3]->text(), QStringLiteral("&Flash Cards"));
        QStringList menus;
        for (QAction *a : w->menuBar()->actions())
            menus << a->text();
        // Every menu title is in the bar from the start, hidden or not; Menu3 and Menu4 keep these
        // captions until settings name them.
        QCOMPARE(menus,
                 QStringList({"&File", "S&tart", "H&istory", "&View", "&Labs", "S&imulations",
                              "Menu&3", "Menu&4", "&Install", "S&kill Check", "&Help"}));
        QCOMPARE(w->mnuExit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
        QCOMPARE(w->mnuOptions->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(w->mnuAbout->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
        QVERIFY(!w->mnuMenu3->menuAction()->isVisible());
        QCOMPARE(w->lblWebLink->text(), SettingDefaults::WebCaption);
    }

    void modeButtons_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QList<bool>>("visible"); // study, simulated, adaptive, flash
        QTest::addColumn<bool>("start");
        QTest::addColumn<int>("selected");
        // Each of STUD, SIMU, ADPT or FLAS set to FALSE hides one mode button, and with all hidden
        // Start is disabled; DEFTESTSIM=FLASH selects flash cards (3).
        QTest::newRow("all shown") << "" << QList<bool>{true, true, true, true} << true << 0;
        QTest::newRow("study hidden")
            << "/STUD=FALSE\\" << QList<bool>{false, true, true, true} << true << 0;
        QTest::newRow("all hidden") << "/STUD=FALSE\\/SIMU=FALSE\\/ADPT=FALSE\\/FLAS=FALSE\\"
                                    << QList<bool>{false, false, false, false} << false << 0;
        QTest::newRow("flash by default")
            << "/DEFTESTSIM=FLASH\\" << QList<bool>{true, true, true, true} << true << 3;
    }
    void modeButtons() {
        QFETCH(QString, settings);
        QFETCH(QList<bool>, visible);
        QFETCH(bool, start);
        QFETCH(int, selected);
        // The file is written before the window exists, so InitForm reads these settings.
        h->writeFile(QStringLiteral("TESMORA.INI"), ScrambleText(settings).toUtf8());
        fMain w;
        basGlobals::CommandLineSubcategory = QStringLiteral("1");
        w.InitForm();
        // isHidden is used because the window is never shown, where isVisible would be false for
        // every button.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(!w.OptType[i]->isHidden(), visible.at(i));
        QCOMPARE(w.CmdStart->isEnabled(), start);
        QCOMPARE(w.selectedMode(), selected);
    }

    void titleSize_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("taken");
        // The rows bracket the accepted sizes: 9 and 35.5 are used, 8, 8.25 and 36 are not, and a
        // word is ignored.
        QTest::newRow("8") << "8" << false;
        QTest::newRow("8.25") << "8.25" << false;
        QTest::newRow("9") << "9" << true;
        QTest::newRow("35.5") << "35.5" << true;
        QTest::newRow("36") << "36" << false;
        QTest::newRow("word") << "big" << false;
    }
    void titleSize() {
        QFETCH(QString, size);
        QFETCH(bool, taken);
        h->writeFile(
            QStringLiteral("TESMORA.INI"),
            ScrambleText(QStringLiteral("/APP_TITLE=My Trainer\\/TITLE_SIZE=") + size + "\\")
                .toUtf8());
        fMain w;
        // Read before InitForm, this is the label's font before any setting applies.
        const double baseSize = w.lblTitle->font().pointSizeF();
        basGlobals::CommandLineSubcategory = QStringLiteral("1");
        w.InitForm();
        QCOMPARE(basGlobals::AppTitle, QStringLiteral("My Trainer"));
        QCOMPARE(basGlobals::AppTitleShort, QStringLiteral("My Trainer"));
        // With no exam open the window title is the application title alone.
        QCOMPARE(w.windowTitle(), QStringLiteral("My Trainer"));
        QCOMPARE(w.lblTitle->font().pointSizeF(), taken ? size.toDouble() : baseSize);
    }

    void position_data() {
        const QRect screen = QApplication::primaryScreen()->geometry();
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QPoint>("expected");
        // Stored places are twips at 15 per pixel here: 1500 and 750 give (100, 50). An x of 0
        // resets both axes to the corner despite a valid y.
        QTest::newRow("inside") << "/MAINX=1500\\/MAINY=750\\" << QPoint(100, 50);
        QTest::newRow("x zero") << "/MAINX=0\\/MAINY=750\\" << QPoint(0, 0);
        // screen.width() * 15 + 15 puts x one pixel past the right edge, and width * 15 - 150
        // leaves only 10 pixels of window on screen; both fall back to (0, 0).
        QTest::newRow("beyond right edge")
            << QStringLiteral("/MAINX=%1\\/MAINY=750\\").arg(screen.width() * 15 + 15)
            << QPoint(0, 0);
        QTest::newRow("missing") << "" << QPoint(0, 0);
        QTest::newRow("title bar off the right edge")
            << QStringLiteral("/MAINX=%1\\/MAINY=750\\").arg(screen.width() * 15 - 150)
            << QPoint(0, 0);
    }
    // Positions are the frame's: the title bar starts at the stored place, or at the screen's
    // top-left corner, never above the screen.
    void position() {
        QFETCH(QString, settings);
        QFETCH(QPoint, expected);
        h->writeFile(QStringLiteral("TESMORA.INI"), ScrambleText(settings).toUtf8());
        {
            fMain w;
            basGlobals::CommandLineSubcategory = QStringLiteral("1");
            w.InitForm();
            QCOMPARE(w.pos(), expected);
            // Once shown, the frame's top-left, title bar included, must sit where pos() did.
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(w.frameGeometry().topLeft(), expected);
        }
        // A window that exists on the screen before it is placed, its frame not yet known.
        fMain w;
        // winId creates the native window now, before InitForm moves it.
        w.winId();
        basGlobals::CommandLineSubcategory = QStringLiteral("1");
        w.InitForm();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.frameGeometry().topLeft(), expected);
    }

    // The window keeps one fixed size that holds the menu bar and the whole client area.
    void fixedSizeHoldsMenuBarAndClientArea() {
        auto w = OpenMainWindow(h->copyStaged(QStringLiteral("cloud.rec")));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Equal minimum and maximum sizes fix the window, and the size hint must fit within that
        // height.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(w->size(), w->maximumSize());
        QVERIFY(w->minimumSizeHint().height() <= w->maximumHeight());
        QCOMPARE(w->height(), w->menuBar()->height() + w->centralWidget()->height());
        // The client area is 9240 by 6000 twips converted to pixels.
        QCOMPARE(w->centralWidget()->size(),
                 QSize(platform::twipsToPixels(9240), platform::twipsToPixels(6000)));
    }

    void namingKinds_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("selector");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("selected");
        // Plain names are sorted case-insensitively with numbers by value, and the first two rows
        // start selected.
        QTest::newRow("plain") << QStringList{"Routing", "Addressing", "Cabling"} << QStringList{}
                               << "" << QStringList{"Addressing", "Cabling", "Routing"}
                               << QStringList{"Addressing", "Cabling"};
        QTest::newRow("reading order")
            << QStringList{"Module 10", "Routing", "module 2", "Module 1"} << QStringList{} << ""
            << QStringList{"Module 1", "module 2", "Module 10", "Routing"}
            << QStringList{"Module 1", "module 2"};
        // Kind 2 starts on "Exam" and lists only the "E - " names, sorted, without prefix.
        QTest::newRow("classroom/exam")
            << QStringList{"C - Module 1", "E - Final B", "E - Final A"}
            << QStringList{"Classroom", "Exam"} << "Exam" << QStringList{"Final A", "Final B"}
            << QStringList{"Final A", "Final B"};
        // "@Labs" and "@LABS" merge, "Loose" goes to "<Miscellaneous>", and "Study Book" is
        // current because it contains "book"; one item means one selected.
        QTest::newRow("named groups")
            << QStringList{"@Labs@Lab 1", "@Study Book@Ch 2", "Loose", "@LABS@Lab 2"}
            << QStringList{"Labs", "Study Book", "<Miscellaneous>"} << "Study Book"
            << QStringList{"Ch 2"} << QStringList{"Ch 2"};
    }
    void namingKinds() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, selector);
        QFETCH(QString, current);
        QFETCH(QStringList, list);
        QFETCH(QStringList, selected);
        auto w = OpenMainWindow(
            makeExam(QStringLiteral("kinds.rec"), namedExam(QStringLiteral("Kinds"), names)));
        QStringList items;
        for (int i = 0; i < w->cboSubGroup->count(); ++i)
            items << w->cboSubGroup->itemText(i);
        QCOMPARE(items, selector);
        // The selector is shown only when the naming kind yields groups.
        QCOMPARE(!w->cboSubGroup->isHidden(), !selector.isEmpty());
        if (!selector.isEmpty())
            QCOMPARE(w->cboSubGroup->currentText(), current);
        QCOMPARE(listTexts(w->LBGroups), list);
        QCOMPARE(selectedTexts(w->LBGroups), selected);
        // Item data carries the GroupID of the row.
        for (int i = 0; i < w->LBGroups->count(); ++i) {
            // Since namedExam numbers groups from 1 in list order, the id points back at the
            // source name, which must end with the shown text, e.g. id 2 in "named groups" is
            // "@Study Book@Ch 2" shown as "Ch 2".
            const int id = w->LBGroups->item(i)->data(Qt::UserRole).toInt();
            QVERIFY(names.at(id - 1).endsWith(w->LBGroups->item(i)->text()));
        }
    }

    void groupSelectorAndClick() {
        auto w = OpenMainWindow(
            makeExam(QStringLiteral("kinds.rec"),
                     namedExam(QStringLiteral("Kinds"), {"C - Module 1", "E - Final"})));
        w->cboSubGroup->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // test emits it to make the window refill the list for index 0, "Classroom".
        emit w->cboSubGroup->activated(0);
        QCOMPARE(listTexts(w->LBGroups), QStringList({"Module 1"}));
        // A mouse click at the item's centre sets the subcategory label to its text.
        QTest::mouseClick(w->LBGroups->viewport(), Qt::LeftButton, {},
                          w->LBGroups->visualItemRect(w->LBGroups->item(0)).center());
        QCOMPARE(w->LblSubCat->text(), QStringLiteral("Module 1"));
    }

    void credits_data() {
        QTest::addColumn<QString>("author");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        const QString send =
            QStringLiteral("Send comments or corrections to ") + SettingDefaults::CommentsAddress;
        // The comments line always ends the text. An empty author hides the Credits label; the
        // heading turns plural when the name contains "and", as in "Alexander"; a three-character
        // name shows the label but adds no heading.
        QTest::newRow("none") << "" << false << send;
        QTest::newRow("two authors")
            << "Ann Lee and Bo Ray" << true
            << "Lead authors for Credits: \r\n\r\nAnn Lee and Bo Ray\r\n\r\n" + send;
        QTest::newRow("one author")
            << "Ann Lee" << true << "Lead author for Credits: \r\n\r\nAnn Lee\r\n\r\n" + send;
        QTest::newRow("and inside a name")
            << "Alexander" << true << "Lead authors for Credits: \r\n\r\nAlexander\r\n\r\n" + send;
        QTest::newRow("three characters") << "Bob" << true << send;
    }
    void credits() {
        QFETCH(QString, author);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QList<QPair<QString, QString>> optional;
        // The Author field is added only when non-empty, so the "none" row has no such field at
        // all.
        if (!author.isEmpty())
            optional << qMakePair(QStringLiteral("Author"), author);
        auto w = OpenMainWindow(makeExam(QStringLiteral("c.rec"),
                                         namedExam(QStringLiteral("Credits"), {"A"}, optional)));
        QCOMPARE(!w->lblAuthorU->isHidden(), shown);
        QCOMPARE(w->creditsText(), text);
        QCOMPARE(w->lblAuthorU->text(), QStringLiteral("Credits"));
        // Clicking the label shows the same text in a message without an icon.
        QTest::mouseClick(w->lblAuthorU, Qt::LeftButton);
        QCOMPARE(h->messages->texts(), QStringList({text}));
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::None);
    }

    void adaptiveAvailability() {
        auto plain = OpenMainWindow(
            makeExam(QStringLiteral("p.rec"), namedExam(QStringLiteral("Plain"), {"A"})));
        // namedExam exams have no adaptive settings, so the adaptive button is disabled and study
        // is checked; the staged security exam enables it.
        QVERIFY(!plain->OptType[2]->isEnabled());
        QVERIFY(plain->OptType[0]->isChecked());
        // The first window is destroyed before the second opens.
        plain.reset();
        auto adaptive = OpenMainWindow(h->copyStaged(QStringLiteral("security.rec")));
        QVERIFY(adaptive->OptType[2]->isEnabled());
    }

    void modePanel() {
        auto w = OpenMainWindow(h->copyStaged(QStringLiteral("cloud.rec")));
        // The simulated exam saves DEFTESTSIM=TRUE, disables and clears the subcategory list and
        // shows the exam's fixed question count.
        w->OptType[1]->click();
        QCOMPARE(GetSetting(QStringLiteral("DEFTESTSIM")), QStringLiteral("TRUE"));
        QCOMPARE(w->LblSubCat->text(),
                 QStringLiteral("Subcategories do not apply to the simulated exam."));
        QCOMPARE(w->LblNumQ->text(), QString::number(basGlobals::ExamInfo.ExamInfoExamQuestions));
        QVERIFY(!w->LBGroups->isEnabled());
        QVERIFY(w->LBGroups->selectedItems().isEmpty());
        w->OptType[3]->click();
        QCOMPARE(GetSetting(QStringLiteral("DEFTESTSIM")), QStringLiteral("FLASH"));
        QCOMPARE(w->LblSubCat->text(), QString());
        QVERIFY(w->LBGroups->isEnabled());
        // Back in flash cards the study count returns: slider value 220 gives 250 - 220 = 30.
        QCOMPARE(w->LblNumQ->text(), QStringLiteral("30"));
    }

    void questionCount() {
        auto w = OpenMainWindow(h->copyStaged(QStringLiteral("cloud.rec")));
        // The label shows 250 minus the slider value, so the slider runs upside down: 220 shows
        // 30.
        QCOMPARE(w->VSNumQ->value(), 220);
        // A single step up lowers the value to 219, showing 31, and the count is saved as
        // STUDYNUMQ.
        w->VSNumQ->triggerAction(QAbstractSlider::SliderSingleStepSub); // the up arrow
        QCOMPARE(w->LblNumQ->text(), QStringLiteral("31"));
        QCOMPARE(GetSetting(QStringLiteral("STUDYNUMQ")), QStringLiteral("31"));
        // A page step adds 10: 219 becomes 229, showing 21.
        w->VSNumQ->triggerAction(QAbstractSlider::SliderPageStepAdd); // the track below
        QCOMPARE(w->LblNumQ->text(), QStringLiteral("21"));
        // The ends map to 1 and 250 questions.
        w->VSNumQ->setValue(249);
        QCOMPARE(w->LblNumQ->text(), QStringLiteral("1"));
        w->VSNumQ->setValue(0);
        QCOMPARE(w->LblNumQ->text(), QStringLiteral("250"));
    }

    void settingsWrittenOnUnloadAndReadBack() {
        {
            auto w = OpenMainWindow(h->copyStaged(QStringLiteral("cloud.rec")));
            w->show();
            w->move(300, 150);
            // 250 - 42 makes the shown count 42.
            w->VSNumQ->setValue(250 - 42);
            w->OptType[3]->click();
            // A stray .ldb file is removed when the window unloads, while the -journal file is
            // left alone.
            h->writeFile(QStringLiteral("old.ldb"), "lock");
            h->writeFile(QStringLiteral("cloud.rec-journal"), "journal");
            // Escape closes the window, which writes its settings; the block end then destroys it.
            QTest::keyClick(w.get(), Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        }
        QVERIFY(!QFile::exists(h->path(QStringLiteral("old.ldb"))));
        QVERIFY(QFile::exists(h->path(QStringLiteral("cloud.rec-journal"))));
        // Clearing the in-memory settings makes the next window read back what the first one
        // stored.
        basGlobals::SettingsText.clear();
        fMain next;
        basGlobals::CommandLineSubcategory = QStringLiteral("1");
        next.InitForm();
        QCOMPARE(next.LblNumQ->text(), QStringLiteral("42"));
        QCOMPARE(next.selectedMode(), 3);
        // Count, mode and position all come back as saved.
        QCOMPARE(next.pos(), QPoint(300, 150));
    }

    // Closed before its list is filled, the dialog leaves the normal pointer behind.
    void pickDbRestoresThePointerOnEveryWayOut_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("close box") << "close";
    }
    // The dialog sets the busy pointer while its list fills; each way out must restore it, and a
    // pending fill timer must not set it again afterwards.
    void pickDbRestoresThePointerOnEveryWayOut() {
        QFETCH(QString, way);
        makeExam(QStringLiteral("a.rec"), namedExam(QStringLiteral("Alpha Exam"), {"A"}));
        {
            FrmPickDb dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QVERIFY(QApplication::overrideCursor());
            if (way == QStringLiteral("Esc"))
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else if (way == QStringLiteral("Cancel"))
                dialog.CmdCancel->click();
            else
                dialog.close();
            QVERIFY(!dialog.isVisible());
            QVERIFY(!QApplication::overrideCursor());
        }
        QTest::qWait(400); // past the fill timer
        QVERIFY(!QApplication::overrideCursor());
    }

    void pickDbOpensCentredOnTheScreen() {
        makeExam(QStringLiteral("a.rec"), namedExam(QStringLiteral("Alpha Exam"), {"A"}));
        // Even with a hidden main window as parent, the dialog centres on the screen's available
        // area, within 20 pixels.
        fMain main; // hidden, as at start-up
        FrmPickDb dialog(&main);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint centre = dialog.screen()->availableGeometry().center();
        const QPoint offset = dialog.frameGeometry().center() - centre;
        QVERIFY2(offset.manhattanLength() <= 20,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    // Information columns or subcategory columns missing: the user is told, nothing blank is
    // listed.
    void damagedTablesAreReported() {
        const QString noFigures =
            makeExam(QStringLiteral("a.rec"), namedExam(QStringLiteral("No Figures"), {"A"}));
        // Dropping an Info column makes the picker report that exam and list only the sound one.
        QCOMPARE(runSql(noFigures, QStringLiteral("ALTER TABLE Info DROP COLUMN HEIOU")),
                 QString());
        makeExam(QStringLiteral("b.rec"), namedExam(QStringLiteral("Fine Exam"), {"A"}));
        basGlobals::AppTitleShort = QStringLiteral("Short");
        {
            FrmPickDb dialog;
            dialog.FillList();
            QCOMPARE(listTexts(dialog.LBSubjects), QStringList({"Fine Exam"}));
            QCOMPARE(
                h->messages->texts(),
                QStringList({QStringLiteral("Error reading Short database. (3265) ") + noFigures}));
        }

        // Messages are cleared so the next check sees only the open error.
        h->messages->shown.clear();
        const QString noNames =
            makeExam(QStringLiteral("c.rec"), namedExam(QStringLiteral("No Names"), {"A", "B"}));
        // Renaming tblGroups.Name makes OpenMainWindow return null after one critical message
        // naming the missing column.
        QCOMPARE(
            runSql(noNames, QStringLiteral("ALTER TABLE tblGroups RENAME COLUMN Name TO Title")),
            QString());
        // A subcategory table without its names is refused when the exam opens, before any
        // list is filled.
        auto w = OpenMainWindow(noNames);
        QVERIFY(!w);
        QCOMPARE(h->messages->texts(),
                 QStringList({QStringLiteral("Error opening database ->") + noNames +
                              QStringLiteral(" (3265)\r\n\r\nThe table tblGroups has no column "
                                             "Name.")}));
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
    }

    // An exam without adaptive settings opens in the study mode whatever mode was chosen, with
    // the first two subcategories selected as a fresh list has them.
    void openingResetsTheModeToStudy_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("mode");
        QTest::newRow("simulated exam") << "cloud.rec" << 1;
        QTest::newRow("flash cards") << "cloud.rec" << 3;
        // Each row leaves a different non-study mode checked in the first exam before the plain
        // one is opened.
        QTest::newRow("adaptive exam") << "security.rec" << 2;
    }
    void openingResetsTheModeToStudy() {
        QFETCH(QString, first);
        QFETCH(int, mode);
        auto w = OpenMainWindow(h->copyStaged(first));
        QVERIFY(w);
        w->OptType[mode]->click();
        QVERIFY(w->OptType[mode]->isChecked());
        // The plain exam is opened into the same window by pointing ExamInfoDbPath at it,
        // re-reading the exam information and calling OpenDB.
        basGlobals::ExamInfo.ExamInfoDbPath = makeExam(
            QStringLiteral("plain.rec"), namedExam(QStringLiteral("Plain"), {"B", "C", "A"}));
        fMain::ReadExamInfo();
        QVERIFY(w->OpenDB(QStringLiteral("SINGLE")));
        QVERIFY(w->OptType[0]->isChecked());
        QCOMPARE(w->selectedMode(), 0);
        QCOMPARE(GetSetting(QStringLiteral("DEFTESTSIM")), QStringLiteral("FALSE"));
        QVERIFY(w->LBGroups->isEnabled());
        // Groups B, C, A sort to A, B, C, and the first two start selected.
        QCOMPARE(selectedTexts(w->LBGroups), QStringList({"A", "B"}));
        QCOMPARE(w->LblSubCat->text(), QString());
        QVERIFY(!w->OptType[2]->isEnabled());
    }

    // The web link and the credits link answer a left click released over them only.
    void linksFollowLeftClicksOnly_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("releasedInside");
        QTest::addColumn<bool>("followed");
        // The button is stored as an int and cast back to Qt::MouseButton below.
        QTest::newRow("web link, left click") << "web" << int(Qt::LeftButton) << true << true;
        QTest::newRow("web link, right click") << "web" << int(Qt::RightButton) << true << false;
        QTest::newRow("web link, dragged off") << "web" << int(Qt::LeftButton) << false << false;
        QTest::newRow("credits, left click") << "credits" << int(Qt::LeftButton) << true << true;
        QTest::newRow("credits, right click") << "credits" << int(Qt::RightButton) << true << false;
        QTest::newRow("credits, dragged off") << "credits" << int(Qt::LeftButton) << false << false;
    }
    void linksFollowLeftClicksOnly() {
        QFETCH(QString, link);
        QFETCH(int, button);
        QFETCH(bool, releasedInside);
        QFETCH(bool, followed);
        auto w = OpenMainWindow(h->copyStaged(QStringLiteral("networking.rec")));
        QVERIFY(w);
        w->show();
        QLabel *label = link == QStringLiteral("web") ? w->lblWebLink : w->lblAuthorU;
        QVERIFY(label->isVisible());
        const auto mouseButton = Qt::MouseButton(button);
        // Press at the centre, then release at the centre or 30 pixels beyond the bottom-right
        // corner.
        QTest::mousePress(label, mouseButton, {}, label->rect().center());
        QTest::mouseRelease(label, mouseButton, {},
                            releasedInside ? label->rect().center()
                                           : QPoint(label->width() + 30, label->height() + 30));
        // A followed web link shows as a file opened by the shell; followed credits show as a
        // message.
        const bool done = link == QStringLiteral("web") ? !h->shell->opened.isEmpty()
                                                        : !h->messages->shown.isEmpty();
        QCOMPARE(done, followed);
    }

    // Back from "Change Exam" the keyboard starts at the subcategories, not on a button.
    void focusAfterChangeExam_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("changed") << false;
    }
    void focusAfterChangeExam() {
        QFETCH(bool, cancel);
        auto w = OpenMainWindow(h->copyStaged(QStringLiteral("cloud.rec")));
        h->copyStaged(QStringLiteral("networking.rec"));
        QVERIFY(w);
        w->show();
        // Focus sits on Change Exam before the dialog opens; after either exit it must move to the
        // list.
        w->CmdChSub->setFocus();
        whenPickDbReady([cancel](FrmPickDb *dialog) {
            if (cancel)
                dialog->CmdCancel->click();
            else
                dialog->CmdOK->click();
        });
        w->CmdChSub->click();
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->LBGroups));
    }

    void debugToggle() {
        auto w = OpenMainWindow(h->copyStaged(QStringLiteral("cloud.rec")));
        w->show();
        // Ctrl+Shift+D flips the debug flag and saves it as SHOWDEBUG, Y when on and N when off.
        QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(basGlobals::DebugEnabled);
        QCOMPARE(GetSetting(QStringLiteral("SHOWDEBUG")), QStringLiteral("Y"));
        QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!basGlobals::DebugEnabled);
        QCOMPARE(GetSetting(QStringLiteral("SHOWDEBUG")), QStringLiteral("N"));
    }

    void studyStartMessages() {
        auto w = OpenMainWindow(makeExam(QStringLiteral("s.rec"), [] {
            ExamFixture exam = namedExam(QStringLiteral("Study"), {"Only web", "Two"});
            // Only the first group's question becomes type 3, leaving "Only web" with nothing to
            // study.
            exam.questions[0].type = 3; // web simulations are never studied
            return exam;
        }()));
        basGlobals::AppTitle = QStringLiteral("T");
        w->LBGroups->clearSelection();
        // With nothing selected, Start stops at one message.
        w->CmdStart->click();
        QCOMPARE(h->messages->texts(),
                 QStringList({"Select at least one subcategory to be quizzed on."}));
        h->messages->shown.clear();
        w->LBGroups->clearSelection();
        w->LBGroups->item(0)->setSelected(true); // "Only web"
        // With only "Only web" selected no question matches, giving a critical message and then an
        // information message.
        w->CmdStart->click();
        QCOMPARE(h->messages->texts(),
                 QStringList({"No matching questions were found,",
                              "There were no matches with the subcategories selected."}));
        QCOMPARE(h->messages->shown.at(0).icon, MsgIcon::Critical);
        QCOMPARE(h->messages->shown.at(1).icon, MsgIcon::Information);
        // The mode panel stays shown after the failed start; isVisibleTo works although the window
        // itself is never shown.
        QVERIFY(w->picMode->isVisibleTo(w.get()));
    }
};

// QTEST_MAIN builds a QApplication for these widget tests.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
