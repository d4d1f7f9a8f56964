/*
 * Drives the question window's Display button for question 2 of a staged sample exam and checks
 * the picture window it opens. The checks cover its size and layout in twips, a single instance
 * that a second click restores, and its position saved under PNGX and PNGY. They also cover
 * closing by key, a picture taller than the screen, missing or unreadable picture files, and a
 * simulator reference that starts an external command instead. Each test gets a fresh harness in
 * init(). cleanup() deletes every visible picture window and the session windows before dropping
 * the harness, so no window outlives its test. Picture files and settings must be staged before
 * start() opens the session.
 */
#include "mainwindow/windows/fMain.h"
#include "platform/Twips.h"
#include "platform/windows/FxImage.h"
#include "presentation/windows/FrmBmp.h"
#include "runner/windows/FrmQMultSim.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"
#include "storage/windows/WindowPlacementUi.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using platform::MsgIcon;
using platform::pixelsToTwips;

namespace {

// Lists visible FrmBmp top-level windows only, so a picture window that has been hidden is not
// counted even before it is deleted.
QList<FrmBmp *> graphicWindows() {
    QList<FrmBmp *> found;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (auto *graphic = qobject_cast<FrmBmp *>(widget); graphic && graphic->isVisible())
            found << graphic;
    }
    return found;
}

} // namespace

// The databases sample exam: question 2 refers to the exhibit "db_tables".
class TstGraphicWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    fMain *main = nullptr;

    // A study session of question 2 (whose exhibit reference is set first when given).
    FrmQMultSim *start(const QString &reference = QString()) {
        // A failed staging returns null, which every test catches with QVERIFY on the returned
        // window.
        main = OpenStagedExam(*h, QStringLiteral("databases.rec"));
        if (!main)
            return nullptr;
        // Gives the main window a distinct icon so the picture window's icon can be matched to it
        // by cache key.
        main->setWindowIcon(QIcon(QPixmap(16, 16)));
        const QString exam = h->path(QStringLiteral("databases.rec"));
        // With no reference, question 2 keeps the exam's own db_tables exhibit; otherwise its
        // Bitmap column is overwritten with the reference passed through ScrambleText.
        if (!reference.isEmpty()) {
            const QString error =
                runSql(exam, QStringLiteral("UPDATE tblQuestions SET Bitmap = '") +
                                 ScrambleText(reference) + QStringLiteral("' WHERE QID = 2"));
            // A failed update aborts the run, since the tests that follow would otherwise check
            // the wrong exhibit.
            if (!error.isEmpty())
                qFatal("fixture: %s", qPrintable(error));
        }
        return StartQuestionWindow(main, QStringLiteral("FALSE"), {2});
    }

    // The file is saved as DB_Tables.png, which differs in case from the db_tables reference and
    // from the path named in the missing-picture message.
    void writePicture(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(h->path(QStringLiteral("DB_Tables.png"))));
    }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    // Picture windows are deleted directly, then the session windows; main is only reset to null
    // before the harness goes.
    void cleanup() {
        const QList<FrmBmp *> open = graphicWindows();
        for (FrmBmp *graphic : open)
            delete graphic;
        DeleteSessionWindows();
        main = nullptr;
        h.reset();
    }

    void displayOpensOneGraphicWindow() {
        writePicture(300, 200);
        FrmQMultSim *w = start();
        QVERIFY(w);
        QVERIFY(!w->cmdDisplay->isHidden());
        QVERIFY(w->cmdDisplay->isEnabled());
        QCOMPARE(w->cmdDisplay->text(), QStringLiteral("Display"));

        // One click opens exactly one window and leaves the reference in basGlobals::WindowMessage
        // wrapped as {BMP=db_tables}.
        QTest::mouseClick(w->cmdDisplay, Qt::LeftButton);
        QCOMPARE(graphicWindows().size(), 1);
        FrmBmp *graphic = graphicWindows().first();
        QCOMPARE(basGlobals::WindowMessage, QStringLiteral("{BMP=db_tables}"));
        QCOMPARE(graphic->windowTitle(), QStringLiteral("Display Graphic"));
        QCOMPARE(graphic->picPNG->pictureSize(), QSize(300, 200));
        QCOMPARE(graphic->picPNG->size(), QSize(300, 200));
        QCOMPARE(graphic->windowIcon().cacheKey(), main->windowIcon().cacheKey());
        // Picture height + 1000 twips, width + 250 twips.
        QCOMPARE(graphic->size(),
                 QSize(300 + platform::twipsToPixels(250), 200 + platform::twipsToPixels(1000)));
        // The button row sits 800 twips above the window's bottom edge.
        QCOMPARE(graphic->CmdQuestion->y(), graphic->height() - platform::twipsToPixels(800));
        QVERIFY(graphic->CmdQuestion->isDefault());
        QCOMPARE(h->messages->shown.size(), 0);

        // A second click brings the same window forward, restored.
        graphic->showMinimized();
        QTest::mouseClick(w->cmdDisplay, Qt::LeftButton);
        QCOMPARE(graphicWindows(), QList<FrmBmp *>{graphic});
        QVERIFY(!graphic->isMinimized());

        // Moving on closes it and keeps its place.
        graphic->move(graphic->screen()->geometry().topLeft() + QPoint(40, 30));
        CloseAuxWindows();
        // Deferred deletions are flushed so the closed window is gone before the list is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(graphicWindows().isEmpty());
        QCOMPARE(GetSetting(QStringLiteral("PNGX")), QString::number(pixelsToTwips(40)));
        QCOMPARE(GetSetting(QStringLiteral("PNGY")), QString::number(pixelsToTwips(30)));
    }

    void graphicWindowKeys() {
        writePicture(300, 200);
        // The stored 1500 and 750 twips must land at 100 and 50 pixels from the screen's origin, a
        // ratio of 15 twips per pixel.
        PutSetting(QStringLiteral("PNGX"), QStringLiteral("1500"));
        PutSetting(QStringLiteral("PNGY"), QStringLiteral("750"));
        FrmQMultSim *w = start();
        QVERIFY(w);
        w->cmdDisplay->click();
        FrmBmp *graphic = graphicWindows().value(0);
        QVERIFY(graphic);
        const QPoint origin = graphic->screen()->geometry().topLeft();
        QCOMPARE(graphic->pos() - origin, QPoint(100, 50));

        // Question brings the question window back and leaves the picture open.
        graphic->CmdQuestion->click();
        QVERIFY(w->isVisible());
        QCOMPARE(graphicWindows().size(), 1);
        // Esc closes it like the Close button.
        QTest::keyClick(graphic, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(graphicWindows().isEmpty());
        QCOMPARE(GetSetting(QStringLiteral("PNGX")), QStringLiteral("1500"));
    }

    // The window is made exactly as tall as the picture, here screenHeight + 10. The picture area
    // then loses 1000 twips, so the Close button still ends inside the window.
    void pictureTallerThanTheScreen() {
        const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
        writePicture(400, screenHeight + 10);
        FrmQMultSim *w = start();
        QVERIFY(w);
        w->cmdDisplay->click();
        FrmBmp *graphic = graphicWindows().value(0);
        QVERIFY(graphic);
        QCOMPARE(graphic->height(), screenHeight + 10);
        // The picture gives way to the buttons.
        QCOMPARE(graphic->picPNG->height(), screenHeight + 10 - platform::twipsToPixels(1000));
        QVERIFY(graphic->CmdClose->geometry().bottom() < graphic->height());
    }

    // No picture is written, so the warning names the lower-case db_tables.png path, uses the
    // exclamation icon and the program's caption, and no window opens.
    void missingPictureWarns() {
        FrmQMultSim *w = start();
        QVERIFY(w);
        w->cmdDisplay->click();
        QVERIFY(graphicWindows().isEmpty());
        QCOMPARE(h->messages->texts(),
                 QStringList{QStringLiteral("Error occurred loading graphic ") +
                             h->path(QStringLiteral("db_tables.png")) +
                             QStringLiteral("\r\n\r\nFile may not be installed.")});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Exclamation);
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("Tesmora Test"));
    }

    // A file that exists but is not an image gives exactly one warning with the same opening words
    // and no window.
    void unreadablePictureWarns() {
        h->writeFile(QStringLiteral("db_tables.png"), "not a picture");
        FrmQMultSim *w = start();
        QVERIFY(w);
        w->cmdDisplay->click();
        QVERIFY(graphicWindows().isEmpty());
        QCOMPARE(h->messages->shown.size(), 1);
        QVERIFY(h->messages->texts().first().startsWith(
            QStringLiteral("Error occurred loading graphic ")));
    }

    // The win.ini profile gives the simulator command line under [SIMR] SIMRExe. The sim_router
    // reference turns the button into Simulator, and a click copies the reference into txtDDE and
    // starts the command with each part quoted separately.
    void simulatorReference() {
        h->writeFile(QStringLiteral("windows/win.ini"), "[SIMR]\nSIMRExe=simr -q\n");
        platform::installProfile(std::make_unique<platform::IniFileProfile>());
        FrmQMultSim *w = start(QStringLiteral("sim_router"));
        QVERIFY(w);
        QVERIFY(!w->cmdDisplay->isHidden());
        QCOMPARE(w->cmdDisplay->text(), QStringLiteral("Simulator"));
        QTest::mouseClick(w->cmdDisplay, Qt::LeftButton);
        QCOMPARE(w->txtDDE->text(), QStringLiteral("sim_router"));
        QCOMPARE(h->shell->started, QStringList{QStringLiteral("\"simr\" \"-q\"")});
        QVERIFY(graphicWindows().isEmpty());
        QCOMPARE(h->messages->shown.size(), 0);
    }
};

QTEST_MAIN(TstGraphicWindow)
#include "tst_graphicwindow.moc"
