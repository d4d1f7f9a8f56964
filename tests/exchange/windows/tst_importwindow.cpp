// The main window's "Import Questions...": file dialog, summary, the exam written into the
// program folder with its drawn tiles and opened; bad files told in one message box.

#include "exchange/ExchangeFormat.h"
#include "exchange/pictures/TilePainter.h"
#include "exchange/windows/FrmImportSummary.h"
#include "mainwindow/windows/fMain.h"
#include "startup/basGlobals.h"
#include "storage/ExamSource.h"
#include "support/TestHarness.h"
#include "support/ZipFixture.h"
#include "support/windows/MainWindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Folder of the importer's sample files, shared with other exchange tests.
const QString kData = QStringLiteral(TESMORA_SOURCE_DIR "/tests/exchange/data/");

// Texts of a list widget, top to bottom.
QStringList items(const QListWidget *list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Every entry, hidden ones included, sorted by name. A before/after comparison then catches any
// file written or removed.
QStringList folderEntries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TstImportWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    std::unique_ptr<fMain> w;

    // Chooses file in the file dialog and runs the command; onSummary handles the summary
    // dialog when it comes (and must close it).
    void runImport(const QString &file, std::function<void(FrmImportSummary *)> onSummary = {}) {
        // The dialog double hands out queued answers in order, so the file is queued before the
        // command asks for one.
        h->fileDialog->answers << file;
        QPointer<QTimer> poll;
        // A watcher is armed only when a callback is given. A test that passes none expects no
        // summary dialog.
        if (onSummary)
            poll = WhenModal<FrmImportSummary>(w.get(), onSummary);
        w->mnuImportQuestions->trigger();
        // QPointer becomes null if the timer has already been deleted, and deleting null does
        // nothing, so this covers both cases.
        delete poll.data();
    }

    // Copies a sample into "downloads/" under the harness folder and returns the path writeFile
    // gives. Import results are checked in the harness folder's top level.
    QString copyFixture(const QString &name) {
        QFile file(kData + name);
        file.open(QIODevice::ReadOnly);
        return h->writeFile(QStringLiteral("downloads/") + name, file.readAll());
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        // Each test starts with cloud.rec staged and open in the main window.
        w = OpenMainWindow(h->copyStaged(QStringLiteral("cloud.rec")));
        QVERIFY(w);
    }
    void cleanup() {
        w.reset();
        h.reset();
    }

    // One command after "Change Exam"; the rest of the menu as before.
    void menuCommand() {
        QStringList texts;
        for (QAction *action : w->mnuFile->actions())
            texts << action->text();
        // Empty texts are the menu's separators.
        QCOMPARE(texts, QStringList({"&Change Exam", "&Import Questions...", "", "&Export Notes",
                                     "", "E&xit"}));
        QCOMPARE(w->mnuImportQuestions->objectName(), QStringLiteral("mnuImportQuestions"));
    }

    void importsAndOpens() {
        const QString source = copyFixture(QStringLiteral("mapping.xml"));
        QStringList shown;
        runImport(source, [&](FrmImportSummary *summary) {
            shown << summary->windowTitle() << summary->txtExamName->text()
                  << summary->lblCounts->text() << summary->lblFile->text()
                  << items(summary->LBSkipped).first() << items(summary->LBNotes).first();
            // Ctrl+A selects the suggested name, so the typed text replaces it. The file label
            // follows the name: "Cell Biology" gives Cell_Biology.rec, with the space turned into
            // an underscore.
            QTest::keyClick(summary->txtExamName, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(summary->txtExamName, QStringLiteral("Cell Biology"));
            shown << summary->lblFile->text();
            summary->CmdOK->click();
        });
        // The suggested name is "Biology". The counts are listed by question type, and the first
        // skipped item and first note are shown as remarks.
        QCOMPARE(shown, QStringList({
                            "Import Questions",
                            "Biology",
                            "Multiple answers: 1\nSingle answer: 3\nFill in the blank: 2\nEssay: "
                            "1\nDrag and drop: 1",
                            QDir::toNativeSeparators(h->path(QStringLiteral("Biology.rec"))),
                            "8. Cloze: cloze questions (answers embedded in the text) are not "
                            "supported",
                            "2. Which are cells: This program gives no partial credit: the answer "
                            "counts as right only when exactly the answers with a positive weight "
                            "are chosen.",
                            QDir::toNativeSeparators(h->path(QStringLiteral("Cell_Biology.rec"))),
                        }));
        // One file request, with the command's title and the filter from importFileFilter.
        QCOMPARE(h->fileDialog->requests.size(), 1);
        QCOMPARE(h->fileDialog->requests.first().title, QStringLiteral("Import Questions"));
        QCOMPARE(h->fileDialog->requests.first().filter, exchange::importFileFilter());
        QCOMPARE(h->messages->texts(), QStringList());

        // The exam is open, as "Change Exam" opens one.
        QCOMPARE(basGlobals::ExamInfo.ExamInfoName, QStringLiteral("Cell Biology"));
        // cleanPath lets the stored path compare with the harness path, whose separators and form
        // may differ.
        QCOMPARE(QDir::cleanPath(basGlobals::ExamInfo.ExamInfoDbPath),
                 h->path(QStringLiteral("Cell_Biology.rec")));
        QCOMPARE(w->windowTitle(), QStringLiteral("LunavellTesmora 4.0 - Cell Biology"));
        // The group box shows "Biology", the first of the imported groups.
        QCOMPARE(w->cboSubGroup->currentText(), QStringLiteral("Biology"));
        QStringList groups;
        for (int i = 0; i < w->LBGroups->count(); ++i)
            groups << w->LBGroups->item(i)->text();
        QCOMPARE(groups, QStringList({"Biology", "Cells"}));

        // Drawn tiles in the sample tiles' sizes that keep their words, the picture as PNG.
        const exchange::TilePainter painter;
        const QString files = h->path(QStringLiteral("Cell_Biology_files/"));
        // Item tiles are 120 × 40 and target tiles 240 × 40, while an imported picture keeps its
        // own size, 4 × 3.
        QCOMPARE(QImage(files + QStringLiteral("q7_item1.png")).size(), QSize(120, 40));
        QCOMPARE(QImage(files + QStringLiteral("q7_target2.png")).size(), QSize(240, 40));
        QCOMPARE(QImage(files + QStringLiteral("cell_one.png")).size(), QSize(4, 3));
        // tileText reads back the word drawn on a tile; for a plain picture it gives nullopt.
        QCOMPARE(painter.tileText(h->readFile(QStringLiteral("Cell_Biology_files/q7_item1.png"))),
                 std::optional<QString>(QStringLiteral("Energy")));
        QCOMPARE(painter.tileText(h->readFile(QStringLiteral("Cell_Biology_files/q7_target2.png"))),
                 std::optional<QString>(QStringLiteral("Ribosome")));
        QCOMPARE(painter.tileText(h->readFile(QStringLiteral("Cell_Biology_files/cell_one.png"))),
                 std::nullopt);
        // Screen readers name a tile by its title, as they do the sample tiles.
        QCOMPARE(QImage(files + QStringLiteral("q7_item1.png")).text(QStringLiteral("Title")),
                 QStringLiteral("Energy"));
        // The PNG "Title" text chunk carries the tile's word.
        QCOMPARE(QImage(files + QStringLiteral("q7_target2.png")).text(QStringLiteral("Title")),
                 QStringLiteral("Ribosome"));
    }

    void cancelledChoiceChangesNothing() {
        const QStringList before = folderEntries(h->folder());
        OpenExam *exam = w->exam();
        // nullopt stands for a cancelled file dialog.
        h->fileDialog->answers << std::nullopt;
        w->mnuImportQuestions->trigger();
        QCOMPARE(h->messages->shown.size(), 0);
        // Cancelling writes nothing and keeps the same open exam object.
        QCOMPARE(folderEntries(h->folder()), before);
        QCOMPARE(w->exam(), exam);
    }

    // One message box, nothing written, the open exam kept.
    void badFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("message");
        // The icon is stored as int so it fits a data column.
        QTest::newRow("malformed")
            << "bad.gift" << QByteArray("::Q::Text {=a ~b\n") << int(MsgIcon::Critical)
            << "The file bad.gift cannot be imported as GIFT.\r\n\r\nline 1, column 11: expected "
               "\"}\" to close the answers that start here (a blank line ends a question)";
        // A file holding only whitespace counts as empty, and it gets an Exclamation icon rather
        // than Critical.
        QTest::newRow("empty") << "empty.gift" << QByteArray(" \n") << int(MsgIcon::Exclamation)
                               << "The file empty.gift is empty.";
        QTest::newRow("not a question file")
            << "notes.txt" << QByteArray("Dear colleague,\nmy notes.\n") << int(MsgIcon::Critical)
            << "The file notes.txt is not a GIFT, Aiken, Moodle XML or IMS QTI question file.";
        // The QTI reader's own refusal is appended after the format line and a blank line.
        QTest::newRow("QTI package with an entry outside it")
            << "bank.zip"
            << zipEntries({{QStringLiteral("imsmanifest.xml"), "<manifest/>"},
                           {QStringLiteral("../../evil.png"), "x"}})
            << int(MsgIcon::Critical)
            << "The file bank.zip cannot be imported as IMS QTI.\r\n\r\nThe package holds a file "
               "outside its folder (../../evil.png); it is refused, nothing was imported.";
        QTest::newRow("no questions")
            << "cats.gift" << QByteArray("$CATEGORY: A\n") << int(MsgIcon::Exclamation)
            << "The file cats.gift holds no questions.";
        // The only question has six answers, so nothing is left to import and no summary opens.
        QTest::newRow("nothing importable")
            << "only.gift" << QByteArray("::Six::Pick one.{=a ~b ~c ~d ~e ~f}\n")
            << int(MsgIcon::Exclamation)
            << "None of the 1 questions in only.gift can be imported:\r\n\r\n1. Six: it has 6 "
               "answers; a question here has at most 5";
    }
    void badFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, icon);
        QFETCH(QString, message);
        const QString file = h->writeFile(QStringLiteral("downloads/") + name, content);
        const QStringList before = folderEntries(h->folder());
        OpenExam *exam = w->exam();
        bool summary = false;
        // The summary must never appear. If it did, reject closes it so runImport returns and the
        // test fails on the flag instead of hanging.
        runImport(file, [&summary](FrmImportSummary *dialog) {
            summary = true;
            dialog->reject();
        });
        QVERIFY(!summary);
        QCOMPARE(h->messages->texts(), QStringList{message});
        QCOMPARE(int(h->messages->shown.first().icon), icon);
        // Every message box uses the program's name as its caption.
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("LunavellTesmora 4.0"));
        QCOMPARE(folderEntries(h->folder()), before);
        QCOMPARE(w->exam(), exam);
    }

    // An exam of the same name is replaced only when the user says so.
    void existingExam() {
        // The existing file is upper case. Its name matches the suggested name "mapping" only when
        // case is ignored.
        const QString existing =
            h->copyStaged(QStringLiteral("cloud.rec"), QStringLiteral("MAPPING.REC"));
        const QByteArray old = h->readFile(QStringLiteral("MAPPING.REC"));
        const QString source = copyFixture(QStringLiteral("mapping.gift"));
        QString file;
        bool stillOpen = false;
        // The replace question is answered No.
        h->messages->answers << MsgAnswer::No;
        runImport(source, [&](FrmImportSummary *summary) {
            file = summary->lblFile->text();
            summary->CmdOK->click();
            // After No, OK leaves the dialog open, so Cancel must close it.
            stillOpen = summary->isVisible();
            summary->CmdCancel->click();
        });
        QCOMPARE(file, QDir::toNativeSeparators(existing) +
                           QStringLiteral(" (replaces the exam of that name)"));
        QVERIFY(stillOpen);
        QCOMPARE(h->messages->shown.size(), 1);
        const platform::MessageRequest &asked = h->messages->shown.first();
        QCOMPARE(asked.text, QStringLiteral("The exam file MAPPING.REC already exists.\r\n\r\nDo "
                                            "you want to replace it?"));
        QCOMPARE(asked.icon, MsgIcon::Question);
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        QCOMPARE(asked.defaultButton, 2);
        // Refusing to replace leaves the old file's bytes untouched.
        QCOMPARE(h->readFile(QStringLiteral("MAPPING.REC")), old);

        // On the second run the same question is answered Yes.
        h->messages->answers << MsgAnswer::Yes;
        runImport(source, [](FrmImportSummary *summary) { summary->CmdOK->click(); });
        ExamSource exam;
        QVERIFY(readExamFile(existing, &exam));
        QCOMPARE(exam.questions.size(), 13);
        // The existing file is overwritten under its own name; no second, lower-case exam file is
        // created.
        QVERIFY(!QFile::exists(h->path(QStringLiteral("mapping.rec"))));
        QCOMPARE(basGlobals::ExamInfo.ExamInfoName, QStringLiteral("mapping"));
    }

    void nameTooShort() {
        const QString source = copyFixture(QStringLiteral("mapping.txt"));
        bool stillOpen = false;
        runImport(source, [&](FrmImportSummary *summary) {
            // The surrounding spaces do not count: " ab " has four characters but is refused as
            // having fewer than three.
            summary->txtExamName->setText(QStringLiteral(" ab "));
            summary->CmdOK->click();
            stillOpen = summary->isVisible();
            summary->CmdCancel->click();
        });
        QVERIFY(stillOpen);
        QCOMPARE(h->messages->texts(),
                 QStringList{QStringLiteral("The exam name needs at least 3 characters.")});
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Exclamation);
        // A refused name writes no exam file.
        QVERIFY(!QFile::exists(h->path(QStringLiteral("ab.rec"))));
    }
};

QTEST_MAIN(TstImportWindow)
#include "tst_importwindow.moc"
