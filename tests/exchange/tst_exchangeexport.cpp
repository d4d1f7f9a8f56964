// Writing imported exams and exporting exams: import, export and import again gives the same
// questions; what the formats cannot carry is listed; a failed write leaves nothing behind.

#include "exchange/ExchangeFormat.h"
#include "exchange/ExchangeText.h"
#include "exchange/ExportPlan.h"
#include "exchange/GiftFormat.h"
#include "exchange/ImportPlan.h"
#include "exchange/ImportWriter.h"
#include "support/PictureWorkDouble.h"
#include "support/TestHarness.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace exchange;

namespace {

// Folder of the exchange fixtures in the source tree; planOf names files and package folders
// relative to it.
const QString kData = QStringLiteral(TESMORA_SOURCE_DIR "/tests/exchange/data/");
// The marker placed on both sides of a picture file name inside question text, as in kPicture +
// "p.png" + kPicture.
const QString kPicture = QStringLiteral("\\\\\\");

// Reads bytes with the given format, with no file path and no progress callback. A read error ends
// the whole test run through qFatal instead of failing one case, so this is used only on data that
// every case expects to parse.
Document read(const Format &format, const QByteArray &data) {
    Document document;
    ReadError error;
    if (!format.read({data, QString()}, &document, &error, {}))
        qFatal("cannot read: %s", qPrintable(error.text()));
    return document;
}

// A fixture file, or a fixture folder as a zip archive (a QTI content package).
ImportPlan planOf(const QString &name, const PictureWork &pictures) {
    // A folder's entries are zipped in memory, so the format guess sees the same bytes a real
    // package would give; the full path goes along with the data so the guess can also use the
    // name.
    QByteArray data;
    if (QFileInfo(kData + name).isDir()) {
        data = zipEntries(packageEntries(kData + name));
    } else {
        QFile file(kData + name);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing fixture %s", qPrintable(name));
        data = file.readAll();
    }
    // The plan takes the fixture's base name: "mapping.gift" gives "mapping", and "qti/package"
    // gives "package".
    return planImport(read(*guessFormat({data, kData + name}), data),
                      QFileInfo(name).completeBaseName(), pictures);
}

// A question as the comparison sees it.
QString describe(const ExamSource &exam, const ExamSourceQuestion &q) {
    // Group IDs are turned back into names by searching exam.groups. The same question therefore
    // compares equal after an import that numbered its groups differently, and an ID with no group
    // adds no name.
    QStringList groups;
    for (int id : q.Groups) {
        for (const ExamSourceGroup &group : exam.groups) {
            if (group.GroupID == id)
                groups << group.Name;
        }
    }
    // Fields are joined with " # ", answers with "|" and group names with ","; a change to any one
    // field makes the two strings differ.
    return QStringList{QString::number(q.QID),
                       QString::number(q.QTypeID),
                       q.Question,
                       QStringList(q.Answers.begin(), q.Answers.end()).join(QLatin1Char('|')),
                       QString::number(q.CorrectAnswer),
                       q.Explanation,
                       groups.join(QLatin1Char(','))}
        .join(QStringLiteral(" # "));
}

// Every file and folder below folder, hidden ones included, with the files' contents.
QStringList tree(const QString &folder) {
    QStringList entries;
    // Hidden entries are included, so a stray hidden file left by a write also shows up in the
    // comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString entry = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isFile()) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            // A file is listed as its relative path, "=" and a hash of its bytes, so changed
            // contents change the entry; folders are listed by path alone.
            entry += QLatin1Char('=') + QString::number(qHash(file.readAll()));
        }
        entries << entry;
    }
    // Sorting removes any dependence on the iterator's order, so two listings of the same tree
    // compare equal.
    entries.sort();
    return entries;
}

} // namespace

class TstExchangeExport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    // Each case gets a fresh harness with its own temporary folder.
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // Import, write, export, import again: the same questions, content files and tiles.
    void roundTrip_data() {
        // file is the fixture to import, format the id of the writer to export with, changed the
        // 1-based QIDs expected to differ after the trip, and writerNotes the exact notes the
        // writer must report.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QList<int>>("changed");
        QTest::addColumn<QStringList>("writerNotes");
        // The GIFT and Aiken fixtures go through both GIFT and Moodle XML; the QTI 2.1 and Moodle
        // XML rows are added one by one below.
        for (const QString &format : {QStringLiteral("gift"), QStringLiteral("moodlexml")}) {
            QTest::addRow("GIFT through %s", qPrintable(format))
                << "mapping.gift" << format << QList<int>{} << QStringList{};
            QTest::addRow("Aiken through %s", qPrintable(format))
                << "mapping.txt" << format << QList<int>{} << QStringList{};
        }
        QTest::newRow("Aiken through qti21") << "mapping.txt"
                                             << "qti21" << QList<int>{} << QStringList{};
        QTest::newRow("QTI package through qti21") << "qti/package"
                                                   << "qti21" << QList<int>{} << QStringList{};
        QTest::newRow("Moodle XML through moodlexml")
            << "mapping.xml"
            << "moodlexml" << QList<int>{} << QStringList{};
        // Through GIFT, questions 1 and 8 lose their pictures and question 6, an essay, loses its
        // general feedback; the three notes name these questions in that order.
        QTest::newRow("Moodle XML through gift: no pictures, one feedback for an essay")
            << "mapping.xml"
            << "gift" << QList<int>{1, 6, 8}
            << QStringList{"Organelle: its pictures are not written (GIFT carries no pictures).",
                           "Describe mitosis.: its general feedback is not written: GIFT has room "
                           "for the model answer only.",
                           "Pictures: its pictures are not written (GIFT carries no pictures)."};
    }
    void roundTrip() {
        QFETCH(QString, file);
        QFETCH(QString, format);
        QFETCH(QList<int>, changed);
        QFETCH(QStringList, writerNotes);
        PictureWorkDouble pictures;
        // The same picture double serves the first import, the export and the second import.
        const ImportPlan first = planOf(file, pictures);
        const QString examPath = h->path(QStringLiteral("first.rec"));
        QString error;
        QVERIFY2(
            writeImportedExam(first, QStringLiteral("Round trip"), examPath, pictures, {}, &error),
            qPrintable(error));
        ExamSource written;
        QVERIFY2(readExamFile(examPath, &written, &error), qPrintable(error));
        // expected is built from the first plan, not from the file read back, so the comparison
        // covers the write, the read, the export and the second import together. Its folder
        // "first_files" matches the exam file first.rec.
        const ExamSource expected =
            buildExamSource(first, QStringLiteral("Round trip"), QStringLiteral("first_files"));

        const Format &writer = *findFormat(format);
        // The exam read back from disk is what gets exported, not the plan, so only what the exam
        // file kept can go out; the writer's hotSpots setting is passed on.
        const ExportPlan exported = planExport(written, h->folder(), pictures, writer.hotSpots);
        // No fixture here holds a question the export must skip or remark on.
        QCOMPARE(exported.skipped, QList<QuestionRemark>());
        QCOMPARE(exported.notes, QList<QuestionRemark>());
        QStringList notes;
        const QByteArray bytes = writer.write(exported.document, &notes);
        QCOMPARE(notes, writerNotes);
        // The written bytes must be recognised as the writer's own format from their content
        // alone, without a file name.
        QCOMPARE(guessFormat({bytes, QString()}), &writer);
        // Named "first", the second import makes the same content names as the first plan, so the
        // tile paths in the answers compare equal.
        const ImportPlan second =
            planImport(read(writer, bytes), QStringLiteral("first"), pictures);
        QCOMPARE(second.skipped, QList<QuestionRemark>());
        const ExamSource again =
            buildExamSource(second, QStringLiteral("Round trip"), QStringLiteral("first_files"));

        QCOMPARE(again.questions.size(), expected.questions.size());
        // Questions are matched by position; i + 1 is the QID that the changed list names.
        for (qsizetype i = 0; i < expected.questions.size(); ++i) {
            const QString before = describe(expected, expected.questions.at(i));
            const QString after = describe(again, again.questions.at(i));
            if (changed.contains(int(i + 1)))
                QVERIFY2(before != after, qPrintable(before));
            else
                QCOMPARE(after, before);
        }
        // Content files are compared only when no question changed, since a dropped picture
        // removes its file. Each file is compared by name, text and a hash of its PNG, in order.
        if (changed.isEmpty()) {
            QStringList a;
            QStringList b;
            for (const ContentFile &c : first.content)
                a << c.name + QLatin1Char('=') + c.text + QString::number(qHash(c.png));
            for (const ContentFile &c : second.content)
                b << c.name + QLatin1Char('=') + c.text + QString::number(qHash(c.png));
            QCOMPARE(b, a);
        }
    }

    // The GIFT a document becomes: escapes, weights, feedback, categories, each kind once.
    void giftText() {
        Document document;
        Question choice;
        choice.kind = QuestionKind::Choice;
        choice.name = QStringLiteral("N:1");
        choice.text = QStringLiteral("What is {x}?\r\nSay = or ~.");
        choice.generalFeedback = QStringLiteral("See #3.");
        choice.category = {QStringLiteral("Top"), QStringLiteral("A/B")};
        // Each choice gives its text, its weight in percent and its feedback.
        choice.choices = {{QStringLiteral("a\\b"), 100, QStringLiteral("yes")},
                          {QStringLiteral("[c]"), 0, QString()}};
        // The copy keeps the text and category of choice, so one $CATEGORY line covers both
        // questions.
        Question several = choice;
        several.name = QStringLiteral("Several");
        several.generalFeedback.clear();
        several.multipleSelect = true;
        // With multipleSelect set, every answer is written with "~" and its weight, the negative
        // weight included.
        several.choices = {{QStringLiteral("x"), 50, QString()},
                           {QStringLiteral("y"), 50, QString()},
                           {QStringLiteral("z"), -100, QStringLiteral("no")}};
        Question trueFalse;
        trueFalse.kind = QuestionKind::TrueFalse;
        trueFalse.name = QStringLiteral("TF");
        trueFalse.text = QStringLiteral("Water is dry.");
        // The answer weighted 100 makes this FALSE; the other answer's feedback is written first
        // and the right answer's second.
        trueFalse.choices = {{QStringLiteral("True"), 0, QStringLiteral("Wet.")},
                             {QStringLiteral("False"), 100, QStringLiteral("Right.")}};
        Question number;
        number.kind = QuestionKind::Numerical;
        number.name = QStringLiteral("Num");
        number.text = QStringLiteral("Pi?");
        NumberRange pi;
        pi.low = 3.13;
        pi.high = 3.15;
        pi.feedback = QStringLiteral("Close enough");
        NumberRange exact;
        exact.low = exact.high = 3;
        // A range is written as low..high with its feedback and an exact number as "=3"; the
        // leading "#" opens the numbers only once.
        number.numbers = {pi, exact};
        Question essay;
        essay.kind = QuestionKind::Essay;
        essay.name = QStringLiteral("Essay");
        essay.text = QStringLiteral("Why?");
        essay.generalFeedback = QStringLiteral("Because.");
        Question matching;
        matching.kind = QuestionKind::Matching;
        matching.name = QStringLiteral("Match");
        // The picture in the text is dropped from the GIFT and reported in the notes.
        matching.text = QStringLiteral("Match ") + kPicture + "p.png" + kPicture;
        matching.pairs = {{QStringLiteral("Canada"), QStringLiteral("Ottawa")},
                          {QStringLiteral("Italy"), QStringLiteral("Rome")}};
        // With no name, the question is written without a "::name::" header.
        Question shortAnswer;
        shortAnswer.kind = QuestionKind::ShortAnswer;
        shortAnswer.text = QStringLiteral("Star?");
        // In the GIFT the backslash is doubled and the star needs no escape; reading it back gives
        // "a\*b" unchanged.
        shortAnswer.choices = {{QStringLiteral("a\\*b"), 100, QString()},
                               {QStringLiteral("c*"), 100, QStringLiteral("ok")}};
        document.questions = {choice, several, trueFalse, number, essay, matching, shortAnswer};
        QStringList notes;
        const QString gift = QString::fromUtf8(writeGift(document, &notes));
        // The category "A/B" becomes "A//B" under "$course$/top/", and questions with no category
        // follow a bare "$course$/top". "[plain]" marks the text format, and an answer that starts
        // with "[" gets its own marker so it reads back as "[c]". The line break is written as
        // "\n". The colon in the name and the braces, "=", "~" and "#" of the text are escaped,
        // and general feedback follows "####".
        QCOMPARE(gift, QStringLiteral(
                           "$CATEGORY: $course$/top/Top/A//B\n\n"
                           "::N\\:1::[plain]What is \\{x\\}?\\nSay \\= or \\~.{\n"
                           "\t=a\\\\b #yes\n\t~[plain][c]\n\t####See \\#3.\n}\n\n"
                           "::Several::[plain]What is \\{x\\}?\\nSay \\= or \\~.{\n"
                           "\t~%50%x\n\t~%50%y\n\t~%-100%z #no\n}\n\n"
                           "$CATEGORY: $course$/top\n\n"
                           "::TF::[plain]Water is dry.{\n\tFALSE#Wet.#Right.\n}\n\n"
                           "::Num::[plain]Pi?{\n\t#=3.13..3.15 #Close enough\n\t=3\n}\n\n"
                           "::Essay::[plain]Why?{\n\t####Because.\n}\n\n"
                           "::Match::[plain]Match {\n\t=Canada -> Ottawa\n\t=Italy -> Rome\n}\n\n"
                           "[plain]Star?{\n\t=a\\\\*b\n\t=c* #ok\n}\n\n"));
        QCOMPARE(notes, QStringList{"Match: its pictures are not written (GIFT carries no "
                                    "pictures)."});
        // And it reads back as written.
        Document back;
        ReadError error;
        QVERIFY2(readGift(gift.toUtf8(), &back, &error, {}), qPrintable(error.text()));
        // These checks confirm that reading undoes each escape: the name, the text with its line
        // break, the category with its slash, and the backslashes of the answers.
        QCOMPARE(back.questions.size(), 7);
        QCOMPARE(back.questions.at(0).name, QStringLiteral("N:1"));
        QCOMPARE(back.questions.at(0).text, choice.text);
        QCOMPARE(back.questions.at(0).category, choice.category);
        QCOMPARE(back.questions.at(0).choices.at(0).text, QStringLiteral("a\\b"));
        QCOMPARE(back.questions.at(0).choices.at(1).text, QStringLiteral("[c]"));
        QCOMPARE(back.questions.at(6).choices.at(0).text, QStringLiteral("a\\*b"));
    }

    // Moodle XML keeps pictures as files inside the text that shows them.
    void moodleXmlPictures() {
        PictureWorkDouble pictures;
        Document document;
        Question q;
        q.kind = QuestionKind::Essay;
        q.name = QStringLiteral("P");
        // The picture's file name contains a blank.
        q.text = QStringLiteral("Look: ") + kPicture + QStringLiteral("my fig.png") + kPicture;
        document.questions << q;
        document.pictures << Picture{QStringLiteral("my fig.png"), QByteArray("data")};
        QStringList notes;
        const QString xml =
            QString::fromUtf8(findFormat(QStringLiteral("moodlexml"))->write(document, &notes));
        // In the text, the blank is written as %20 inside the @@PLUGINFILE@@ link, while the file
        // element keeps the plain name and carries base64 data.
        QVERIFY(xml.contains(QStringLiteral(
            "<![CDATA[Look: <img src=\"@@PLUGINFILE@@/my%20fig.png\" alt=\"\">]]>")));
        QVERIFY(xml.contains(QStringLiteral(
            "<file name=\"my fig.png\" path=\"/\" encoding=\"base64\">ZGF0YQ==</file>")));
        // Read back, the picture's name has an underscore in place of the blank, in the text
        // marker too, and its bytes survive.
        const Document back = read(*findFormat(QStringLiteral("moodlexml")), xml.toUtf8());
        QCOMPARE(back.questions.first().text,
                 QStringLiteral("Look: ") + kPicture + "my_fig.png" + kPicture);
        QCOMPARE(back.pictures.first().data, QByteArray("data"));
    }

    // What an export cannot carry is listed with the reason; the rest goes out.
    void exportLeavesOut() {
        // plain.png holds bytes that are no tile of an import, and pics/bmp.bmp is the only
        // picture question 5 can reach; gone.png is never written.
        h->writeFile(QStringLiteral("plain.png"), QByteArray("not a tile"));
        h->writeFile(QStringLiteral("pics/bmp.bmp"), QByteArray("BMP data"));
        ExamSource exam;
        exam.info.Name = QStringLiteral("Mixed");
        // Group 2 shows a category path, since "@Book@Ch 1 / Section 2" becomes Book, Ch 1,
        // Section 2; group 1 holds only questions that end up skipped.
        exam.groups = {{1, QStringLiteral("E - Routing")},
                       {2, QStringLiteral("@Book@Ch 1 / Section 2")}};
        // Builds a question with the given QID and type and the text "Q<qid>", placed in group 1
        // unless other groups are given.
        auto question = [&](int qid, int type, QList<int> groups = {1}) {
            ExamSourceQuestion q;
            q.QID = qid;
            q.QTypeID = type;
            q.Question = QStringLiteral("Q%1").arg(qid);
            q.Groups = groups;
            return q;
        };
        ExamSourceQuestion web = question(1, 3);
        ExamSourceQuestion fill = question(2, 4);
        fill.Answers[0] = QStringLiteral("#KEYWORD(dns)");
        ExamSourceQuestion drag = question(3, 6);
        drag.Answers[0] = QStringLiteral("plain.png;plain.png");
        ExamSourceQuestion hot = question(4, 7);
        hot.Answers[0] = QStringLiteral("a.png;a.rgn;X;");
        ExamSourceQuestion choice = question(5, 2, {2});
        choice.Question = QStringLiteral("See ") + kPicture + "pics\\bmp.bmp" + kPicture +
                          kPicture + "gone.png" + kPicture;
        // Five answer slots with only the first two filled; correct answer 2 is False.
        choice.Answers = {QStringLiteral("True"), QStringLiteral("False"), {}, {}, {}};
        choice.CorrectAnswer = 2;
        // This question has no group, so the exported question has no category.
        ExamSourceQuestion plain = question(6, 4, {});
        plain.Answers[0] = QStringLiteral("dns server");
        exam.questions = {web, fill, drag, hot, choice, plain};

        PictureWorkDouble pictures;
        const ExportPlan plan = planExport(exam, h->folder(), pictures);
        // The skips come in QID order: types 3 and 7 are skipped by kind, the type 4 question
        // because no answer list can express its KEYWORD pattern, and the type 6 question because
        // plain.png carries no tile words.
        QCOMPARE(plan.skipped,
                 (QList<QuestionRemark>{
                     {1, "Q1", "web simulation questions cannot be exported"},
                     {2, "Q2",
                      "its answer pattern is an expression that a list of answers cannot "
                      "express"},
                     {3, "Q3", "its pictures carry no words (only the tiles of an import do)"},
                     {4, "Q4", "hot-spot questions cannot be exported"}}));
        // The unreadable picture is left out of question 5 with a note labelled "See", while the
        // question itself still goes out.
        QCOMPARE(plan.notes,
                 (QList<QuestionRemark>{
                     {5, "See", "The picture gone.png cannot be read and is left out."}}));
        QCOMPARE(plan.document.questions.size(), 2);
        const Question &tf = plan.document.questions.at(0);
        QCOMPARE(tf.kind, QuestionKind::TrueFalse);
        QCOMPARE(tf.category, (QStringList{"Book", "Ch 1", "Section 2"}));
        // The BMP loses its folder and is renamed to a PNG; its data is the PNG signature followed
        // by the file's bytes, as the picture double converts it.
        QCOMPARE(tf.text, QStringLiteral("See ") + kPicture + "bmp.png" + kPicture);
        QCOMPARE(plan.document.pictures.first().data, kPngSignature + "BMP data");
        const Question &sa = plan.document.questions.at(1);
        QCOMPARE(sa.kind, QuestionKind::ShortAnswer);
        // The plain pattern answer becomes the single short answer, and the question's text "Q6"
        // becomes its name.
        QCOMPARE(sa.choices.first().text, QStringLiteral("dns server"));
        QCOMPARE(sa.category, QStringList());
        QCOMPARE(sa.name, QStringLiteral("Q6"));
    }

    // Every sample exam: what goes out reads back in full.
    void sampleExams_data() {
        QTest::addColumn<QString>("exam");
        for (const char *name : {"networking", "linux", "security", "databases", "cloud"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void sampleExams() {
        QFETCH(QString, exam);
        ExamSource source;
        QString error;
        // TESMORA_STAGE_DIR holds the sample exams as .rec files and is also the base folder for
        // their pictures.
        QVERIFY2(readExamFile(QStringLiteral(TESMORA_STAGE_DIR "/") + exam + QStringLiteral(".rec"),
                              &source, &error),
                 qPrintable(error));
        PictureWorkDouble pictures;
        const ExportPlan plan = planExport(source, QStringLiteral(TESMORA_STAGE_DIR), pictures);
        QVERIFY(!plan.document.questions.isEmpty());
        QCOMPARE(plan.notes, QList<QuestionRemark>());
        // A skipped question may be of any type except 1, 2 or 5, which are the multiple-answer,
        // single-answer and essay types of the import tests.
        for (const QuestionRemark &skipped : plan.skipped) {
            for (const ExamSourceQuestion &q : source.questions) {
                if (q.QID == skipped.number)
                    QVERIFY2(q.QTypeID != 1 && q.QTypeID != 2 && q.QTypeID != 5,
                             qPrintable(skipped.text));
            }
        }
        for (const QString &format : {QStringLiteral("gift"), QStringLiteral("moodlexml")}) {
            const Format &writer = *findFormat(format);
            QStringList notes;
            // Each sample is written out and read back using the same picture double, and the
            // re-import must skip nothing.
            const Document back = read(writer, writer.write(plan.document, &notes));
            const ImportPlan again = planImport(back, exam, pictures);
            QCOMPARE(again.skipped, QList<QuestionRemark>());
            // GIFT leaves out the questions that are nothing without their pictures.
            QCOMPARE(again.questions.size(), plan.document.questions.size() -
                                                 notes.filter(QStringLiteral("left out:")).size());
        }
    }

    // Worked cases: in "Biology 101: Cells" the ": " run becomes one underscore;
    // "../../etc/passwd" loses its leading dots and slashes; "Ünïcode" loses the leading Ü and
    // turns ï into an underscore; "***" leaves nothing, so the stem falls back to "Imported"; the
    // long name is cut after 24 characters.
    void fileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stem");
        QTest::newRow("blanks and punctuation") << "Biology 101: Cells"
                                                << "Biology_101_Cells";
        QTest::newRow("no folders") << "../../etc/passwd"
                                    << "etc_passwd";
        QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Ünïcode") << "n_code";
        QTest::newRow("nothing usable") << "***"
                                        << "Imported";
        QTest::newRow("cut to 24 characters") << "An exam with a rather long name indeed"
                                              << "An_exam_with_a_rather_lo";
    }
    void fileNames() {
        // The folder name is the base name of the .rec file with blanks turned into underscores
        // and "_files" added.
        QCOMPARE(contentFolderName(QStringLiteral("/x/My exam.rec")),
                 QStringLiteral("My_exam_files"));
        QFETCH(QString, name);
        QFETCH(QString, stem);
        QCOMPARE(examFileStem(name), stem);
        // Every stem gives a folder name of the stem plus "_files".
        QCOMPARE(contentFolderName(QStringLiteral("/x/") + stem + QStringLiteral(".rec")),
                 stem + QStringLiteral("_files"));
    }

    // A name from a file sets no flags; the display name stays as written.
    void examInfo() {
        PictureWorkDouble pictures;
        const ImportPlan plan = planOf(QStringLiteral("mapping.gift"), pictures);
        // The given name has blanks around it and braces inside.
        const ExamSource exam =
            buildExamSource(plan, QStringLiteral(" Quiz {CFA=Y} "), QStringLiteral("Quiz_files"));
        // Name loses both the braces and the outer blanks, while SubjectName keeps the braces and
        // loses only the blanks.
        QCOMPARE(exam.info.Name, QStringLiteral("Quiz CFA=Y"));
        QCOMPARE(exam.info.SubjectName, std::optional<QString>(QStringLiteral("Quiz {CFA=Y}")));
        QCOMPARE(exam.info.HEIOU, 13);
        QCOMPARE(exam.info.PassingScore, 700);
        // The tile names of question 12 are prefixed with the content folder and a backslash.
        QCOMPARE(exam.questions.at(11).Answers[0],
                 QStringLiteral("Quiz_files\\q12_item1.png;Quiz_files\\q12_target1.png"));
    }

    // Writing replaces an exam and its content folder whole.
    void writeReplaces() {
        PictureWorkDouble pictures;
        const ImportPlan plan = planOf(QStringLiteral("mapping.gift"), pictures);
        // An old exam, and an old content folder whose name differs only in letter case, are in
        // place before the write.
        h->writeFile(QStringLiteral("Quiz.rec"), QByteArray("old exam"));
        h->writeFile(QStringLiteral("QUIZ_FILES/stale.png"), QByteArray("old picture"));
        QString error;
        QVERIFY2(writeImportedExam(plan, QStringLiteral("Quiz"),
                                   h->path(QStringLiteral("Quiz.rec")), pictures, {}, &error),
                 qPrintable(error));
        QStringList names;
        for (const QString &entry : tree(h->folder()))
            names << entry.section(QLatin1Char('='), 0, 0);
        // Only the new exam and the six tiles of question 12 remain beside the harness's temp
        // folder; stale.png and QUIZ_FILES are gone.
        QCOMPARE(names, (QStringList{"Quiz.rec", "Quiz_files", "Quiz_files/q12_item1.png",
                                     "Quiz_files/q12_item2.png", "Quiz_files/q12_item3.png",
                                     "Quiz_files/q12_target1.png", "Quiz_files/q12_target2.png",
                                     "Quiz_files/q12_target3.png", "temp"}));
        // This tile holds what the picture double writes for the target tile of Italy.
        QCOMPARE(h->readFile(QStringLiteral("Quiz_files/q12_target2.png")),
                 QByteArray("TILE target:Italy"));
        ExamSource exam;
        QVERIFY(readExamFile(h->path(QStringLiteral("Quiz.rec")), &exam, &error));
        // The exam file now holds the imported questions instead of "old exam".
        QCOMPARE(exam.questions.size(), 13);
    }

    // A cancelled or failed write leaves the folder exactly as it was.
    void failedWriteLeavesNothing_data() {
        // cancel chooses whether the progress callback stops the write; error is the expected
        // message, with %1 standing for the exam path.
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("error");
        QTest::newRow("cancelled") << true << "The import was cancelled.";
        QTest::newRow("exam cannot be put in place") << false << "Cannot write %1.";
    }
    void failedWriteLeavesNothing() {
        QFETCH(bool, cancel);
        QFETCH(QString, error);
        PictureWorkDouble pictures;
        const ImportPlan plan = planOf(QStringLiteral("mapping.gift"), pictures);
        // An older content file exists in both rows and must survive untouched.
        h->writeFile(QStringLiteral("Quiz_files/old.png"), QByteArray("old picture"));
        // A folder where the exam should go makes the last step fail.
        if (!cancel)
            QDir().mkpath(h->path(QStringLiteral("Quiz.rec/inside")));
        else
            h->writeFile(QStringLiteral("Quiz.rec"), QByteArray("old exam"));
        const QStringList before = tree(h->folder());
        QString problem;
        int steps = 0;
        // When cancelling, the first call returns true (steps becomes 1) and the second returns
        // false (steps becomes 2), so the write stops after it has begun; otherwise the callback
        // never asks to stop.
        const Progress progress = [&](qint64, qint64) {
            return !cancel || ++steps < 2;
        };
        QVERIFY(!writeImportedExam(plan, QStringLiteral("Quiz"),
                                   h->path(QStringLiteral("Quiz.rec")), pictures, progress,
                                   &problem));
        // The path in the message uses native separators.
        if (error.contains(QStringLiteral("%1")))
            error = error.arg(QDir::toNativeSeparators(h->path(QStringLiteral("Quiz.rec"))));
        QCOMPARE(problem, error);
        // Comparing the whole tree, contents included, shows that no partial exam, tile or
        // temporary file remains and that the old files are unchanged.
        QCOMPARE(tree(h->folder()), before);
    }
};

QTEST_GUILESS_MAIN(TstExchangeExport)
#include "tst_exchangeexport.moc"
