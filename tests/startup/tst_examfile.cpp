// Starting with an exam file to open: which arguments name one, and how the file joins the
// user's exams.
#include "mainwindow/ExamOpening.h"
#include "startup/ExamFileArgument.h"
#include "startup/basGlobals.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"

#include <QDir>
#include <QFile>
#include <QTest>

using platform::MsgAnswer;
using platform::MsgIcon;

// Registers the enum with the meta-type system so that it can serve as a data column.
Q_DECLARE_METATYPE(ExamFileChoice)

namespace {

// Reads the whole file, or gives an empty array when it cannot be opened, so a missing file
// compares as empty.
QByteArray contentOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts from the standard exam and changes only its name, which the offer message quotes.
ExamFixture namedExam(const QString &name) {
    ExamFixture exam = standardExam();
    exam.info.name = name;
    return exam;
}

} // namespace

class TstExamFile : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // This is a subfolder of the program folder. The *.rec listings below are not recursive, so
    // files here never count as the user's exams.
    QString downloads;

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        basGlobals::AppTitle = QStringLiteral("Tesmora 4.0");
        basGlobals::AppTitleShort = QStringLiteral("Tesmora");
        downloads = h->path(QStringLiteral("elsewhere"));
        QDir().mkpath(downloads);
    }
    void cleanup() { h.reset(); }

    // Only a single argument naming an existing file counts; a folder, a missing file, two
    // arguments or any command-line switch gives an empty result. Each '@' is replaced by the
    // harness folder before the call.
    void argument_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("namesFile");
        QTest::newRow("one existing file") << QStringList{"@/elsewhere/a.rec"} << true;
        QTest::newRow("none") << QStringList() << false;
        QTest::newRow("a folder") << QStringList{"@/elsewhere"} << false;
        QTest::newRow("a missing file") << QStringList{"@/elsewhere/b.rec"} << false;
        QTest::newRow("two files")
            << QStringList{"@/elsewhere/a.rec", "@/elsewhere/a.rec"} << false;
        QTest::newRow("shell launcher") << QStringList{"/L32", "@/elsewhere/a.rec"} << false;
        QTest::newRow("single session") << QStringList{"/STUDY", "/DB:a.rec", "/SUBCAT:1"} << false;
        QTest::newRow("exam switch alone") << QStringList{"/EXAM"} << false;
    }
    void argument() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, namesFile);
        QVERIFY(makeExamDb(downloads + QStringLiteral("/a.rec"), standardExam()));
        for (QString &argument : arguments)
            argument.replace(QLatin1Char('@'), h->folder());
        QCOMPARE(ExamFileArgument(arguments),
                 namesFile ? downloads + QStringLiteral("/a.rec") : QString());
    }

    // A relative name is resolved against the current directory. The directory is restored before
    // comparing, so a failing comparison cannot leave it changed for later tests.
    void relativeArgumentIsMadeAbsolute() {
        QVERIFY(makeExamDb(downloads + QStringLiteral("/a.rec"), standardExam()));
        const QString before = QDir::currentPath();
        QDir::setCurrent(downloads);
        const QString found = ExamFileArgument({QStringLiteral("a.rec")});
        QDir::setCurrent(before);
        QCOMPARE(found, downloads + QStringLiteral("/a.rec"));
    }

    // The first question always asks whether to add the exam. The replace question comes only when
    // a different file with the same name, in any case, already sits in the program folder. An
    // identical copy opens without that question, and a replaced file keeps the existing name, as
    // NET.REC shows.
    void offer_data() {
        QTest::addColumn<QString>("existing");  // a file of the program folder, "" none
        QTest::addColumn<bool>("existingSame"); // it holds the same bytes as the opened file
        QTest::addColumn<QList<MsgAnswer>>("answers");
        QTest::addColumn<ExamFileChoice>("choice");
        QTest::addColumn<QString>("opened"); // the program-folder file opened
        QTest::addColumn<bool>("replaceAsked");

        QTest::newRow("added and opened") << QString() << false << QList{MsgAnswer::Yes}
                                          << ExamFileChoice::Open << "net.rec" << false;
        QTest::newRow("declined") << QString() << false << QList{MsgAnswer::No}
                                  << ExamFileChoice::Declined << QString() << false;
        QTest::newRow("same name, replacing refused")
            << "net.rec" << false << QList{MsgAnswer::Yes, MsgAnswer::No}
            << ExamFileChoice::Declined << QString() << true;
        QTest::newRow("same name in other case, replaced")
            << "NET.REC" << false << QList{MsgAnswer::Yes, MsgAnswer::Yes} << ExamFileChoice::Open
            << "NET.REC" << true;
        QTest::newRow("the same exam already there") << "net.rec" << true << QList{MsgAnswer::Yes}
                                                     << ExamFileChoice::Open << "net.rec" << false;
    }
    void offer() {
        QFETCH(QString, existing);
        QFETCH(bool, existingSame);
        QFETCH(QList<MsgAnswer>, answers);
        QFETCH(ExamFileChoice, choice);
        QFETCH(QString, opened);
        QFETCH(bool, replaceAsked);
        const QString file = downloads + QStringLiteral("/net.rec");
        QVERIFY(makeExamDb(file, namedExam(QStringLiteral("Networking Drill"))));
        const QByteArray offered = contentOf(file);
        QByteArray before;
        if (!existing.isEmpty()) {
            if (existingSame)
                QVERIFY(QFile::copy(file, h->path(existing)));
            else
                QVERIFY(makeExamDb(h->path(existing), namedExam(QStringLiteral("Mine"))));
            before = contentOf(h->path(existing));
        }
        // The answers go in order to the message boxes the offer shows.
        h->messages->answers = answers;

        const ExamFileOffer offer = OfferExamFile(file);

        QCOMPARE(offer.choice, choice);
        QStringList texts{QStringLiteral("Add the exam \"Networking Drill\" to your exams?\r\n\r\n"
                                         "Tesmora copies net.rec into its exam folder, ") +
                          h->folder() + QStringLiteral(", and opens it.")};
        if (replaceAsked)
            texts << QStringLiteral("Your exams already hold a file named ") + existing +
                         QStringLiteral(".\r\n\r\nReplace it with the exam you opened? The "
                                        "history and notes kept in it are lost.");
        QCOMPARE(h->messages->texts(), texts);
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Question);
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("Tesmora 4.0"));
        // The replace question is a warning with button 2 as its default.
        if (replaceAsked) {
            QCOMPARE(h->messages->shown.last().icon, MsgIcon::Exclamation);
            QCOMPARE(h->messages->shown.last().defaultButton, 2);
        }
        const QStringList inFolder =
            QDir(h->folder()).entryList({QStringLiteral("*.rec")}, QDir::Files);
        // When the exam opens, the file in the program folder is a byte-for-byte copy and the only
        // exam there. Otherwise any existing file keeps its bytes.
        if (choice == ExamFileChoice::Open) {
            QCOMPARE(offer.info.ExamInfoDbPath, h->path(opened));
            QCOMPARE(offer.info.ExamInfoName, QStringLiteral("Networking Drill"));
            QCOMPARE(contentOf(h->path(opened)), offered);
            QCOMPARE(inFolder, QStringList{opened});
        } else {
            QCOMPARE(inFolder, existing.isEmpty() ? QStringList() : QStringList{existing});
            if (!existing.isEmpty())
                QCOMPARE(contentOf(h->path(existing)), before);
        }
        // The offered file itself is left unchanged whatever the answers.
        QCOMPARE(contentOf(file), offered);
    }

    // A file already in the program folder opens where it is, with no question.
    void fileInTheProgramFolderOpensWhereItIs() {
        const QString file = h->path(QStringLiteral("net.rec"));
        QVERIFY(makeExamDb(file, namedExam(QStringLiteral("Networking Drill"))));
        const ExamFileOffer offer = OfferExamFile(file);
        QCOMPARE(offer.choice, ExamFileChoice::Open);
        QCOMPARE(offer.info.ExamInfoDbPath, file);
        QCOMPARE(h->messages->texts(), QStringList());
    }

    // Each failure is reported once in a critical box that begins with the path. The full reason
    // is compared only for the text file; for the dropped tables only that beginning is checked.
    void notAnExamIsReportedAndNotCopied_data() {
        QTest::addColumn<QByteArray>("content"); // the file's bytes, or empty for an exam
        QTest::addColumn<QString>("dropTable");  // a table removed from the exam
        QTest::addColumn<QString>("reason");
        QTest::newRow("a text file") << QByteArray("%rec: Book\nTitle: Dune\n") << QString()
                                     << "(26)\r\n\r\nfile is not a database";
        QTest::newRow("no groups table") << QByteArray() << "tblGroups"
                                         << "";
        QTest::newRow("no exam information") << QByteArray() << "Info"
                                             << "";
    }
    void notAnExamIsReportedAndNotCopied() {
        QFETCH(QByteArray, content);
        QFETCH(QString, dropTable);
        QFETCH(QString, reason);
        const QString file = downloads + QStringLiteral("/books.rec");
        if (content.isEmpty()) {
            QVERIFY(makeExamDb(file, standardExam()));
            QCOMPARE(runSql(file, QStringLiteral("DROP TABLE ") + dropTable), QString());
        } else {
            // It is written through the harness so that it lands in the same downloads folder as
            // the other rows.
            h->writeFile(QStringLiteral("elsewhere/books.rec"), content);
        }
        const QByteArray before = contentOf(file);

        const ExamFileOffer offer = OfferExamFile(file);

        QCOMPARE(offer.choice, ExamFileChoice::Invalid);
        QCOMPARE(h->messages->shown.size(), 1);
        const platform::MessageRequest box = h->messages->shown.first();
        QVERIFY2(box.text.startsWith(QStringLiteral("Error opening database ->") + file +
                                     QStringLiteral(" (")),
                 qPrintable(box.text));
        if (!reason.isEmpty())
            QCOMPARE(box.text, QStringLiteral("Error opening database ->") + file +
                                   QStringLiteral(" ") + reason);
        QCOMPARE(box.icon, MsgIcon::Critical);
        QCOMPARE(box.caption, QStringLiteral("Tesmora 4.0"));
        // Nothing is copied into the program folder, and the source file keeps its bytes.
        QCOMPARE(QDir(h->folder()).entryList({QStringLiteral("*.rec")}, QDir::Files),
                 QStringList());
        QCOMPARE(contentOf(file), before);
    }
};

QTEST_GUILESS_MAIN(TstExamFile)
#include "tst_examfile.moc"
