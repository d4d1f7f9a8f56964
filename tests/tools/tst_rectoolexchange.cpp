// rectool import and export, run as the user runs them: exam files with drawn tiles, messages
// and exit codes, and import, export, import giving the same exam.

#include "storage/ExamSource.h"
#include "support/TestHarness.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

// The tool runs as a separate process from the build's stage folder; kData ends in a slash so a
// fixture's relative path can be appended to it directly.
const QString kRectool = QStringLiteral(TESMORA_STAGE_DIR "/rectool");
const QString kData = QStringLiteral(TESMORA_SOURCE_DIR "/tests/exchange/data/");

// Result of one rectool run; exitCode stays -1 when the process could not start, did not finish in
// time or did not exit normally, so it never matches the 0, 1 or 2 the tests expect.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run rectool(const QStringList &args) {
    QProcess process;
    // No display is needed, whatever the environment says.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(kRectool, args);
    Run run;
    // Waits at most 180000 ms, three minutes; on failure err carries Qt's reason, which the tests'
    // QCOMPARE on err then prints.
    if (!process.waitForStarted() || !process.waitForFinished(180000)) {
        run.err = QStringLiteral("rectool did not run: ") + process.errorString();
        return run;
    }
    // A crash gives no usable exit code, so it is mapped to -1 as well.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both streams are read only after the process has ended and are decoded as UTF-8, so messages
    // with non-ASCII text compare exactly.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Width and height of a PNG file, from its header.
QSize pngSize(const QByteArray &png) {
    // Anything shorter than the signature plus the IHDR width and height, or not starting with the
    // PNG signature, gives an invalid QSize, which never equals an expected size.
    if (png.size() < 24 || !png.startsWith("\x89PNG"))
        return {};
    // Reads a big-endian 32-bit number at byte offset at, the way PNG stores them.
    auto number = [&png](int at) {
        return int((uchar(png[at]) << 24) | (uchar(png[at + 1]) << 16) | (uchar(png[at + 2]) << 8) |
                   uchar(png[at + 3]));
    };
    // The 8-byte signature is followed by the IHDR chunk's 4-byte length and 4-byte type, so the
    // width sits at offset 16 and the height at 20.
    return QSize(number(16), number(20));
}

// Turns each question into one text row of type, text, answers joined with '|', correct answer,
// explanation and group names, joined with " # ", so two exams compare by content and not by their
// keys.
QStringList questionsOf(const ExamSource &exam) {
    QStringList rows;
    for (const ExamSourceQuestion &q : exam.questions) {
        QString groups;
        // Group ids are taken as 1-based positions in exam.groups: id 2 gives groups[1]; several
        // names are run together with no separator.
        for (int id : q.Groups)
            groups += exam.groups.at(id - 1).Name;
        rows << QStringList{QString::number(q.QTypeID),
                            q.Question,
                            QStringList(q.Answers.begin(), q.Answers.end()).join(QLatin1Char('|')),
                            QString::number(q.CorrectAnswer),
                            q.Explanation,
                            groups}
                    .join(QStringLiteral(" # "));
    }
    return rows;
}

} // namespace

class TstRectoolExchange : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    // Each test function gets a new TestHarness, whose folder all the paths below come from, and
    // drops it afterwards, so no file carries over between tests.
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    void importWritesTheExam() {
        const QString out = h->path(QStringLiteral("bio.rec"));
        const Run run = rectool({QStringLiteral("import"), kData + QStringLiteral("mapping.xml"),
                                 QStringLiteral("--name"), QStringLiteral("Cells and more"), out});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // The summary must start with exactly this text; on a mismatch the whole output is shown
        // through qPrintable.
        QVERIFY2(run.out.startsWith(
                     QStringLiteral("Imported 8 of 12 questions (Moodle XML) into ") + out +
                     QStringLiteral(" as \"Cells and more\":\n  Multiple "
                                    "answers: 1\n  Single answer: 3\n")),
                 qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("Pictures: 6 in bio_files\nLeft out:\n  8. Cloze: "
                                                "cloze questions (answers embedded in the text) "
                                                "are not supported\n")));
        ExamSource exam;
        QString error;
        QVERIFY2(readExamFile(out, &exam, &error), qPrintable(error));
        QCOMPARE(exam.info.SubjectName, std::optional<QString>(QStringLiteral("Cells and more")));
        QCOMPARE(exam.questions.size(), 8);
        // The seventh question's first answer names two pictures written for it, joined with ';',
        // with backslashes as separators and relative to the exam's bio_files folder.
        QCOMPARE(exam.questions.at(6).Answers[0],
                 QStringLiteral("bio_files\\q7_item1.png;bio_files\\q7_target1.png"));
        // Only the PNG header is checked: the drawn tiles must be 120 by 40 and 240 by 40 pixels,
        // and cell_one.png 4 by 3.
        QCOMPARE(pngSize(h->readFile(QStringLiteral("bio_files/q7_item1.png"))), QSize(120, 40));
        QCOMPARE(pngSize(h->readFile(QStringLiteral("bio_files/q7_target1.png"))), QSize(240, 40));
        QCOMPARE(pngSize(h->readFile(QStringLiteral("bio_files/cell_one.png"))), QSize(4, 3));
    }

    // Import, export, import: the same exam, drag-and-drop words read back from the tiles.
    void exportRoundTrip_data() {
        // fixture is a path under kData; format is the value given to --format and also the
        // exported file's extension.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("format");
        QTest::newRow("GIFT as GIFT") << "mapping.gift"
                                      << "gift";
        QTest::newRow("GIFT as Moodle XML") << "mapping.gift"
                                            << "moodlexml";
        QTest::newRow("Moodle XML as Moodle XML") << "mapping.xml"
                                                  << "moodlexml";
        QTest::newRow("Aiken as GIFT") << "mapping.txt"
                                       << "gift";
        // A directory fixture, which exportRoundTrip zips before importing.
        QTest::newRow("QTI package as QTI") << "qti/package"
                                            << "qti21";
    }
    void exportRoundTrip() {
        QFETCH(QString, fixture);
        QFETCH(QString, format);
        const QString first = h->path(QStringLiteral("first.rec"));
        QString input = kData + fixture;
        // rectool imports a file, so a directory fixture is first packed into in/first.zip inside
        // the harness folder.
        if (QFileInfo(input).isDir())
            input = h->writeFile(QStringLiteral("in/first.zip"), zipEntries(packageEntries(input)));
        QCOMPARE(rectool({QStringLiteral("import"), input, first}).exitCode, 0);
        // The export goes to a file such as exported.gift or exported.qti21.
        const QString exported = h->path(QStringLiteral("exported.") + format);
        const Run run = rectool(
            {QStringLiteral("export"), QStringLiteral("--format"), format, first, exported});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(QStringLiteral("Exported ")), qPrintable(run.out));
        // The second import names its subcategory of questions without one after its own file;
        // the exported file carries the first one's.
        const QString second = h->path(QStringLiteral("second/first.rec"));
        // The second output folder is made before rectool writes into it.
        QDir().mkpath(h->path(QStringLiteral("second")));
        QCOMPARE(rectool({QStringLiteral("import"), exported, second}).exitCode, 0);
        ExamSource a;
        ExamSource b;
        // Both exams are read back with the library's own reader, so the comparison does not rest
        // on rectool's report text.
        QVERIFY(readExamFile(first, &a));
        QVERIFY(readExamFile(second, &b));
        // Matching questions come back only when their words were read from the drawn tiles.
        QCOMPARE(questionsOf(b), questionsOf(a));
    }

    // One message, exit status 1, nothing written.
    void failures_data() {
        // content becomes the input file, options go between it and the output path, and %1 in
        // error is replaced by the input's path.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("error");
        QTest::newRow("malformed") << QByteArray("::Q::Text {=a ~b\n") << QStringList{}
                                   << "rectool: %1: line 1, column 11: expected \"}\" to close the "
                                      "answers that start here (a blank line ends a question)\n";
        QTest::newRow("unknown content") << QByteArray("Hello\n") << QStringList{}
                                         << "rectool: %1: the format cannot be told from the "
                                            "content; give --format gift|aiken|moodlexml|qti21\n";
        QTest::newRow("no questions")
            << QByteArray("// nothing\n") << QStringList{"--format", "gift"}
            << "rectool: %1: the file holds no questions\n";
        // Six answers to one question, one more than the five allowed, leave nothing to import.
        QTest::newRow("nothing importable")
            << QByteArray("Q?\nA. 1\nB. 2\nC. 3\nD. 4\nE. 5\nF. 6\nANSWER: A\n") << QStringList{}
            << "rectool: %1: none of its 1 questions can be imported\nLeft out:\n  1. Q?: it has "
               "6 answers; a question here has at most 5\n";
    }
    void failures() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, options);
        QFETCH(QString, error);
        const QString source = h->writeFile(QStringLiteral("in/questions.txt"), content);
        // The listing, hidden entries included, is taken after the input is written, so any
        // output, pictures folder or leftover file rectool writes makes the two lists differ.
        const QStringList before = QDir(h->folder()).entryList(QDir::AllEntries | QDir::Hidden);
        const Run run = rectool(QStringList{QStringLiteral("import"), source} + options +
                                QStringList{h->path(QStringLiteral("out.rec"))});
        QCOMPARE(run.exitCode, 1);
        // The whole of stderr must match, trailing newline included, and stdout must stay empty.
        QCOMPARE(run.err, error.arg(source));
        QCOMPARE(run.out, QString());
        QCOMPARE(QDir(h->folder()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }

    void usage_data() {
        // Each row gives the arguments and the first line rectool must print to stderr.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("first");
        QTest::newRow("unknown format")
            << QStringList{"import", "x.gift", "--format", "qti", "o.rec"}
            << "rectool: --format: \"qti\" is not one of "
               "gift|aiken|moodlexml|qti21";
        QTest::newRow("short name") << QStringList{"import", "x.gift", "--name", " ab", "o.rec"}
                                    << "rectool: --name: an exam name needs at least 3 characters";
        QTest::newRow("no output")
            << QStringList{"import", "x.gift"} << "rectool: import needs FILE and OUT.rec";
        QTest::newRow("export without format")
            << QStringList{"export", "a.rec", "b.gift"}
            << "rectool: export needs --format gift|moodlexml|qti21";
        QTest::newRow("export to a format only read")
            << QStringList{"export", "--format", "aiken", "a.rec", "b.txt"}
            << "rectool: --format: \"aiken\" is not one of gift|moodlexml|qti21";
        QTest::newRow("unknown option") << QStringList{"export", "--fmt", "gift", "a", "b"}
                                        << "rectool: unexpected argument \"--fmt\"";
    }
    void usage() {
        QFETCH(QStringList, args);
        QFETCH(QString, first);
        const Run run = rectool(args);
        // Argument errors end with status 2, unlike failed imports, which end with 1.
        QCOMPARE(run.exitCode, 2);
        // Only the first line is compared; the usage text that follows must contain the import
        // synopsis.
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), first);
        QVERIFY(run.err.contains(QStringLiteral("usage: rectool import FILE [--format "
                                                "gift|aiken|moodlexml|qti21] [--name \"Exam "
                                                "name\"] OUT.rec\n")));
    }

    // Only QTI carries hot spots.
    void exportLeavesOut_data() {
        // hotSpots tells whether the format can carry hot-spot questions.
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("hotSpots");
        QTest::newRow("GIFT") << "gift" << false;
        QTest::newRow("QTI") << "qti21" << true;
    }
    void exportLeavesOut() {
        QFETCH(QString, format);
        QFETCH(bool, hotSpots);
        // networking.rec, from the stage folder, must hold questions of both left-out kinds for
        // these messages to appear; only the report is checked, not the written file.
        const Run run = rectool({QStringLiteral("export"), QStringLiteral("--format"), format,
                                 QStringLiteral(TESMORA_STAGE_DIR "/networking.rec"),
                                 h->path(QStringLiteral("n.out"))});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("Left out (QID):\n")), qPrintable(run.out));
        QVERIFY(
            run.out.contains(QStringLiteral(": web simulation questions cannot be exported\n")));
        // The hot-spot message appears only when the format cannot carry them, here GIFT.
        QCOMPARE(run.out.contains(QStringLiteral(": hot-spot questions cannot be exported\n")),
                 !hotSpots);
    }
};

// Runs the tests without a GUI application object; the moc include supplies the code behind
// Q_OBJECT.
QTEST_GUILESS_MAIN(TstRectoolExchange)
#include "tst_rectoolexchange.moc"
