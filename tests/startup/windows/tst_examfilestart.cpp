// The main window started with an exam file to open (a double-click on a ".rec" file).
#include "mainwindow/windows/FrmPickDb.h"
#include "mainwindow/windows/fMain.h"
#include "startup/basGlobals.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using platform::MsgAnswer;
using platform::MsgIcon;

class TstExamFileStart : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    // Session windows are deleted while the harness still exists, before it is torn down.
    void cleanup() {
        DeleteSessionWindows();
        h.reset();
    }

    // Declining falls back to the usual exam picker. A file that is not an exam is reported and
    // ends the start, with no picker shown.
    void startWithFile_data() {
        QTest::addColumn<QByteArray>("text"); // the file's bytes; empty: a sample exam
        QTest::addColumn<QList<MsgAnswer>>("answers");
        QTest::addColumn<QString>("opened"); // the exam open afterwards, "" none
        QTest::addColumn<QStringList>("exams");
        QTest::newRow("added and opened")
            << QByteArray() << QList{MsgAnswer::Yes} << "Networking Fundamentals Practice Exam"
            << QStringList{"cloud.rec", "networking.rec"};
        QTest::newRow("declined: the exam list as usual")
            << QByteArray() << QList{MsgAnswer::No} << "Cloud Computing Basics Practice Exam"
            << QStringList{"cloud.rec"};
        QTest::newRow("not an exam") << QByteArray("just text\n") << QList<MsgAnswer>() << QString()
                                     << QStringList{"cloud.rec"};
    }
    void startWithFile() {
        QFETCH(QByteArray, text);
        QFETCH(QList<MsgAnswer>, answers);
        QFETCH(QString, opened);
        QFETCH(QStringList, exams);
        // cloud.rec is already one of the user's exams, so the picker has an exam to open after a
        // decline.
        h->copyStaged(QStringLiteral("cloud.rec"));
        const QString file = text.isEmpty()
                                 ? h->copyStaged(QStringLiteral("networking.rec"),
                                                 QStringLiteral("Downloads/networking.rec"))
                                 : h->writeFile(QStringLiteral("Downloads/networking.rec"), text);
        h->messages->answers = answers;
        bool listShown = false;
        // Watches for the exam picker to open modally. It waits until the OK button is enabled,
        // records that the picker appeared, and confirms the highlighted exam with Return.
        auto poll = WhenModal<FrmPickDb>(this, [&listShown](FrmPickDb *dialog) {
            QTRY_VERIFY(dialog->CmdOK->isEnabled());
            listShown = true;
            QTest::keyClick(dialog->LBSubjects, Qt::Key_Return);
        });

        fMain w;
        w.SetStartExamFile(file);
        // InitForm returns true only when an exam ends up open.
        QCOMPARE(w.InitForm(), !opened.isEmpty());
        // The watcher is deleted once start-up returns, so it cannot act on later dialogs.
        delete poll.data();

        QCOMPARE(listShown, answers == QList{MsgAnswer::No});
        // Accepting copies the downloaded file into the program folder beside cloud.rec; the other
        // outcomes leave only cloud.rec there.
        QCOMPARE(QDir(h->folder()).entryList({QStringLiteral("*.rec")}, QDir::Files), exams);
        if (opened.isEmpty()) {
            QCOMPARE(h->messages->shown.size(), 1);
            QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
            QVERIFY(h->messages->shown.first().text.startsWith(
                QStringLiteral("Error opening database ->") + file));
            QVERIFY(!w.exam());
            return;
        }
        // The window title ends with the name of the open exam.
        QCOMPARE(w.windowTitle(), QStringLiteral("LunavellTesmora 4.0 - ") + opened);
        QCOMPARE(basGlobals::ExamInfo.ExamInfoName, opened);
        // The opened exam's path is in the program folder, not the download folder.
        QCOMPARE(QFileInfo(basGlobals::ExamInfo.ExamInfoDbPath).absolutePath(), h->folder());
        QVERIFY(w.exam());
        QVERIFY(w.LBGroups->count() > 0);
    }
};

QTEST_MAIN(TstExamFileStart)
#include "tst_examfilestart.moc"
