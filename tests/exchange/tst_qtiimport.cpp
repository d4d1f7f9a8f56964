// Reading QTI items (2.1, 2.2, 3.0) and content packages: what each interaction becomes, the
// sections as subcategories, hot-spot region files, the items left out, and the packages and
// files that are refused with their messages.

#include "exchange/ExchangeFormat.h"
#include "exchange/ImportPlan.h"
#include "exchange/ImportWriter.h"
#include "exchange/QtiFormat.h"
#include "support/PictureWorkDouble.h"
#include "support/TestHarness.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace exchange;

namespace {

// Folder holding the unpacked package. The trailing slash lets relative names such as
// "items/hotspot21.xml" be appended directly.
const QString kPackage = QStringLiteral(TESMORA_SOURCE_DIR "/tests/exchange/data/qti/package/");

// Reads one fixture by its path relative to the package folder. A missing file stops the whole run
// through qFatal instead of failing a single test, because every test here depends on these files.
QByteArray fixture(const QString &name) {
    QFile file(kPackage + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Zips every file under the package folder on each call. Each test therefore starts from the same
// archive and can change its own copy.
QByteArray packageZip() {
    return zipEntries(packageEntries(kPackage));
}

// Renders remarks as "number. label: text", one per line. A whole list then compares as one
// string, and a failure shows every line.
QString remarks(const QList<QuestionRemark> &list) {
    QStringList lines;
    for (const QuestionRemark &remark : list)
        lines << QStringLiteral("%1. %2: %3").arg(remark.number).arg(remark.label, remark.text);
    return lines.join(QLatin1Char('\n'));
}

// The message of a read that fails, or "(read)".
QString readMessage(const Source &source) {
    Document document;
    ReadError error;
    // The options argument is left empty in every read here. A successful read returns a marker
    // instead of an empty string, so a row expecting a message fails with a readable value.
    if (readQti(source, &document, &error, {}))
        return QStringLiteral("(read)");
    return error.text();
}

// A whole item around a body and declarations.
QByteArray item(const QString &inside) {
    // Wraps the given markup in a QTI 2.1 item whose title is "Odd one". That is the label every
    // leftOut row expects in its skipped remark. Rows add attributes by replacing "title=".
    return (QStringLiteral("<?xml version=\"1.0\"?>\n<assessmentItem "
                           "xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p1\" identifier=\"x\" "
                           "title=\"Odd one\">\n") +
            inside + QStringLiteral("\n</assessmentItem>\n"))
        .toUtf8();
}

// A valid single-choice item whose right answer is A, with two choices. The leftOut rows each add
// one thing to it, so that the added thing alone decides why the item is left out.
const QString kChoiceBody = QStringLiteral(
    "<responseDeclaration identifier=\"R\" cardinality=\"single\" baseType=\"identifier\">"
    "<correctResponse><value>A</value></correctResponse></responseDeclaration>"
    "<itemBody><p>Pick.</p><choiceInteraction responseIdentifier=\"R\" shuffle=\"true\" "
    "maxChoices=\"1\"><simpleChoice identifier=\"A\">a</simpleChoice>"
    "<simpleChoice identifier=\"B\">b</simpleChoice></choiceInteraction></itemBody>");

} // namespace

class TstQtiImport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    // A fresh harness for each test function gives it its own folder; cleanup drops the harness
    // before the next function runs.
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // Each question of the package: the manifest's order, every interaction and version, the
    // test's sections as subcategories, items outside them under the package's name.
    void package_data() {
        // qid is the question's 1-based position in the plan, type the expected QTypeID, correct
        // the expected CorrectAnswer, and group the expected name of the question's only group.
        QTest::addColumn<int>("qid");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("correct");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("group");
        // In every row the explanation starts with the item's title. In this row the general
        // feedback and then the wrong choice's feedback ("Nucleus: ...") follow, each after a
        // blank line. The answer list is always five strings, padded with empty ones.
        QTest::newRow("2.1 single answer, picture, feedback")
            << 1 << 2 << "Which organelle makes energy?\r\n\\\\\\cell.png\\\\\\\r\nPick one."
            << QStringList{"Nucleus", "Mitochondrion", "Ribosome", "", ""} << 2
            << "Organelles\r\n\r\nMitochondria make ATP.\r\n\r\nNucleus: It holds the DNA."
            << "@Biology@Cells";
        QTest::newRow("3.0 multiple answers")
            << 2 << 1 << "Which numbers are prime?"
            << QStringList{"2", "3", "4", "None of the above", ""} << 3 << "Primes"
            << "@Maths@Maths";
        // A text entry becomes one expression in the first answer slot: here an OR over the two
        // fully scored words, each compared after TRIM. The half-credit word is dropped and
        // reported as a note, checked in packageContentAndRemarks.
        QTest::newRow("2.2 text entry by mapping")
            << 3 << 4 << "Leaves are green because of ______ ."
            << QStringList{"#TRIM($ANSWER$) = \"chlorophyll\" OR TRIM($ANSWER$) = \"chlorophyl\"",
                           "", "", "", ""}
            << 0 << "Green pigment"
            << "@Biology@Plants";
        // An integer response is compared as a number, so the expression checks ISNUMERIC before
        // CDBL converts both sides.
        QTest::newRow("2.1 integer text entry")
            << 4 << 4 << "How much is 7 + 5? ______"
            << QStringList{"#ISNUMERIC($ANSWER$) AND (CDBL($ANSWER$) = CDBL(\"12\"))", "", "", "",
                           ""}
            << 0 << "Sum"
            << "@Maths@Maths";
        // The essay accepts any answer that is not blank, and the rubric lands in the third slot.
        // The item lies outside every section, so its group is the name given to planImport,
        // "package", at both levels.
        QTest::newRow("3.0 essay with a rubric")
            << 5 << 5 << "Explain osmosis."
            << QStringList{"#LEN(TRIM($ANSWER$)) > 0", "", "Water moves through a membrane.", "",
                           ""}
            << 0 << "Osmosis"
            << "@package@package";
        // Match, associate, gap match and order all become type 6. Each answer is an "item;target"
        // pair of tile file names, numbered by the question's id and the pair's position.
        QTest::newRow("2.1 match")
            << 6 << 6 << "Match each country with its capital."
            << QStringList{"q6_item1.png;q6_target1.png", "q6_item2.png;q6_target2.png", "", "", ""}
            << 0 << "Capitals"
            << "@package@package";
        QTest::newRow("2.2 associate")
            << 7 << 6 << "Pair the opposites."
            << QStringList{"q7_item1.png;q7_target1.png", "q7_item2.png;q7_target2.png", "", "", ""}
            << 0 << "Opposites"
            << "@package@package";
        // Each gap in the text becomes "[n]", the same label that is drawn on its target tile.
        QTest::newRow("3.0 gap match")
            << 8 << 6 << "Plants need [1] and [2] ."
            << QStringList{"q8_item1.png;q8_target1.png", "q8_item2.png;q8_target2.png", "", "", ""}
            << 0 << "Photosynthesis"
            << "@Biology@Plants";
        QTest::newRow("2.1 order")
            << 9 << 6 << "Put the phases in order."
            << QStringList{"q9_item1.png;q9_target1.png", "q9_item2.png;q9_target2.png",
                           "q9_item3.png;q9_target3.png", "", ""}
            << 0 << "Mitosis"
            << "@Biology@Cells";
        // The hot-spot answer is the picture, the region file and the right region's name,
        // followed by a trailing semicolon.
        QTest::newRow("2.1 hot spot")
            << 10 << 7 << "Click the nucleus."
            << QStringList{"cell.png;q10_regions.rgn;Nucleus;", "", "", "", ""} << 0
            << "Find the nucleus"
            << "@Biology@Cells";
    }
    void package() {
        QFETCH(int, qid);
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QStringList, answers);
        QFETCH(int, correct);
        QFETCH(QString, explanation);
        QFETCH(QString, group);
        Document document;
        ReadError error;
        // Each row reads and plans the whole package again, so the rows do not depend on one
        // another.
        QVERIFY2(readQti({packageZip(), QStringLiteral("/x/package.zip")}, &document, &error, {}),
                 qPrintable(error.text()));
        PictureWorkDouble pictures;
        const ImportPlan plan = planImport(document, QStringLiteral("package"), pictures);
        // Eleven items are read, but item 11 is skipped. Because it comes last, qid - 1 still
        // indexes the manifest's order.
        QCOMPARE(plan.questions.size(), 10);
        const ExamSourceQuestion &q = plan.questions.at(qid - 1);
        QCOMPARE(q.QTypeID, type);
        QCOMPARE(q.Question, text);
        QCOMPARE(QStringList(q.Answers.begin(), q.Answers.end()), answers);
        QCOMPARE(q.CorrectAnswer, correct);
        QCOMPARE(q.Explanation, explanation);
        QCOMPARE(q.Groups.size(), 1);
        // Group ids in q.Groups are 1-based indexes into plan.groups.
        QCOMPARE(plan.groups.at(q.Groups.first() - 1).Name, group);
    }

    // The rest of the package: tiles with their words, the hot spot's region file scaled to
    // the picture, the item left out and the notes.
    void packageContentAndRemarks() {
        Document document;
        ReadError error;
        // An empty path means the archive is read from its bytes alone.
        QVERIFY2(readQti({packageZip(), QString()}, &document, &error, {}),
                 qPrintable(error.text()));
        PictureWorkDouble pictures;
        const ImportPlan plan = planImport(document, QStringLiteral("package"), pictures);
        QStringList tiles;
        QString regions;
        // Only the tile files and the region file are gathered here; the picture entries of
        // plan.content are not checked.
        for (const ContentFile &file : plan.content) {
            if (file.kind == ContentFile::Kind::ItemTile ||
                file.kind == ContentFile::Kind::TargetTile)
                tiles << file.name + QLatin1Char('=') + file.text;
            if (file.kind == ContentFile::Kind::RegionFile)
                regions = file.name + QLatin1Char('\n') + file.text;
        }
        // Tiles come in question order, each item followed by its target. The gap match's targets
        // carry the "[n]" labels of its text, and the order's targets carry ordinal positions.
        QCOMPARE(tiles, (QStringList{
                            "q6_item1.png=Ottawa", "q6_target1.png=Canada", "q6_item2.png=Paris",
                            "q6_target2.png=France", "q7_item1.png=cold", "q7_target1.png=hot",
                            "q7_item2.png=down", "q7_target2.png=up", "q8_item1.png=light",
                            "q8_target1.png=[1]", "q8_item2.png=water", "q8_target2.png=[2]",
                            "q9_item1.png=Prophase", "q9_target1.png=1st", "q9_item2.png=Metaphase",
                            "q9_target2.png=2nd", "q9_item3.png=Anaphase", "q9_target3.png=3rd"}));
        // The object is 400 x 200, the picture 200 x 100: every coordinate is halved; the
        // circle and the ellipse become polygons.
        const QStringList lines = regions.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("q10_regions.rgn"));
        // Each point of a polygon is written "x,y", so 24 commas on this line mean the circle
        // became a 24-point polygon.
        QVERIFY2(lines.value(1).startsWith(QStringLiteral("poly Nucleus 120,50 119,55 ")),
                 qPrintable(lines.value(1)));
        QCOMPARE(lines.value(1).count(QLatin1Char(',')), 24);
        // A rectangle stays a rectangle; only its coordinates are halved.
        QCOMPARE(lines.value(2), QStringLiteral("rect Wall 0 0 200 10"));
        QCOMPARE(lines.value(3), QStringLiteral("poly Vacuole 150,30 180,30 180,70 150,70"));
        QVERIFY2(lines.value(4).startsWith(QStringLiteral("poly Edge 30,50 ")),
                 qPrintable(lines.value(4)));
        // The number of a skipped item is its position in the package: 11, past the ten planned
        // questions.
        QCOMPARE(remarks(plan.skipped),
                 QStringLiteral("11. Inline: inlineChoiceInteraction is not supported"));
        // Notes do not stop a question: the half-credit entry of question 3 and the unmatched
        // answers of questions 6 and 8 are dropped, and the questions are kept.
        QCOMPARE(remarks(plan.notes),
                 QStringLiteral(
                     "3. Green pigment: Answers with partial credit are not accepted: \"pigment\" "
                     "(50%).\n"
                     "6. Capitals: One answer that belongs to no item is left out.\n"
                     "8. Photosynthesis: One answer that belongs to no item is left out."));
    }

    // A single item file reads its pictures from beside it, like the package does.
    void singleItemFile() {
        // The item is given its real path inside the package folder, so the pictures it references
        // are found beside it, as they are in the archive.
        const QString path = kPackage + QStringLiteral("items/hotspot21.xml");
        const Source source{fixture(QStringLiteral("items/hotspot21.xml")), path};
        // A lone item must be recognised from its content, so guessFormat is checked before the
        // read.
        QCOMPARE(guessFormat(source)->id, QStringLiteral("qti21"));
        Document document;
        ReadError error;
        QVERIFY2(readQti(source, &document, &error, {}), qPrintable(error.text()));
        PictureWorkDouble pictures;
        const ImportPlan plan = planImport(document, QStringLiteral("hotspot21"), pictures);
        QCOMPARE(plan.questions.size(), 1);
        // The region file is numbered q1 here, not q10, because numbering follows the question's
        // position in this plan.
        QCOMPARE(plan.questions.first().Answers[0],
                 QStringLiteral("cell.png;q1_regions.rgn;Nucleus;"));
        // The picture's bytes pass through unchanged, so they equal the fixture file.
        QCOMPARE(plan.content.first().png, fixture(QStringLiteral("images/cell.png")));

        // Written, the picture and the region file are in the content folder.
        const QString exam = h->path(QStringLiteral("Cells.rec"));
        QString problem;
        // Writing puts the pictures and region files in a folder named after the exam plus
        // "_files", beside the exam file.
        QVERIFY2(writeImportedExam(plan, QStringLiteral("Cells"), exam, pictures, {}, &problem),
                 qPrintable(problem));
        QVERIFY(QFile::exists(h->path(QStringLiteral("Cells_files/cell.png"))));
        QVERIFY(QFile::exists(h->path(QStringLiteral("Cells_files/q1_regions.rgn"))));
        ExamSource written;
        QVERIFY2(readExamFile(exam, &written, &problem), qPrintable(problem));
        // Read back, both the picture and the region file in the answer point into that folder,
        // with backslash separators.
        QCOMPARE(written.questions.first().Answers[0],
                 QStringLiteral("Cells_files\\cell.png;Cells_files\\q1_regions.rgn;Nucleus;"));
    }

    // An unpacked package read through its manifest gives what the zip archive gives.
    void unpackedPackage() {
        // The manifest is read by its full path, so the items it names are found in the folder on
        // disk instead of in archive entries.
        const Source manifest{fixture(QStringLiteral("imsmanifest.xml")),
                              kPackage + QStringLiteral("imsmanifest.xml")};
        QCOMPARE(guessFormat(manifest)->id, QStringLiteral("qti21"));
        Document unpacked;
        Document zipped;
        ReadError error;
        QVERIFY2(readQti(manifest, &unpacked, &error, {}), qPrintable(error.text()));
        QVERIFY2(readQti({packageZip(), QString()}, &zipped, &error, {}), qPrintable(error.text()));
        PictureWorkDouble pictures;
        const ImportPlan a = planImport(unpacked, QStringLiteral("package"), pictures);
        // One picture double serves both plans.
        const ImportPlan b = planImport(zipped, QStringLiteral("package"), pictures);
        QCOMPARE(a.questions.size(), 10);
        // The comparison goes index by index, so both reads must yield the questions in the same
        // order.
        for (qsizetype i = 0; i < a.questions.size(); ++i) {
            QCOMPARE(a.questions.at(i).Question, b.questions.at(i).Question);
            QCOMPARE(a.questions.at(i).Answers, b.questions.at(i).Answers);
            QCOMPARE(a.questions.at(i).Groups, b.questions.at(i).Groups);
        }
        // Only the number of content files is compared, not their bytes.
        QCOMPARE(a.content.size(), b.content.size());
    }

    // Items this program cannot carry are left out with the reason.
    void leftOut_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        // The second interaction reuses response R, yet the item still counts as having two
        // interactions.
        QTest::newRow("two interactions")
            << item(QString(kChoiceBody)
                        .replace(
                            QStringLiteral("</itemBody>"),
                            QStringLiteral(
                                "<extendedTextInteraction responseIdentifier=\"R\"/></itemBody>")))
            << "it has 2 interactions; a question here has one";
        QTest::newRow("templates")
            << item(QStringLiteral("<templateDeclaration identifier=\"T\" cardinality=\"single\" "
                                   "baseType=\"integer\"/>") +
                    kChoiceBody)
            << "its values are drawn from templates";
        // The attribute is inserted into the serialized bytes just before the title attribute.
        QTest::newRow("adaptive")
            << item(kChoiceBody).replace("title=", "adaptive=\"true\" title=")
            << "it is adaptive: its scoring changes from one attempt to the next";
        // Any responseProcessing that is not a standard template is refused, even one holding only
        // an empty condition.
        QTest::newRow("own response processing")
            << item(kChoiceBody + QStringLiteral("<responseProcessing><responseCondition/>"
                                                 "</responseProcessing>"))
            << "its scoring is not one of the standard templates match_correct and map_response";
        QTest::newRow("slider") << item(QStringLiteral(
                                       "<itemBody><sliderInteraction responseIdentifier=\"R\" "
                                       "lowerBound=\"0\" upperBound=\"9\"/></itemBody>"))
                                << "sliderInteraction is not supported";
        QTest::newRow("upload") << item(
                                       QStringLiteral("<itemBody><p>Send it.</p><uploadInteraction "
                                                      "responseIdentifier=\"R\"/></itemBody>"))
                                << "uploadInteraction is not supported";
        QTest::newRow("no interaction")
            << item(QStringLiteral("<itemBody><p>Read this.</p></itemBody>"))
            << "it has no interaction";
        // Adding C to F to the two choices gives six, one more than the five answers a question
        // holds.
        QString six = kChoiceBody;
        for (const char *id : {"C", "D", "E", "F"})
            six.replace(QStringLiteral("</choiceInteraction>"),
                        QStringLiteral("<simpleChoice identifier=\"%1\">x</simpleChoice>"
                                       "</choiceInteraction>")
                            .arg(QLatin1String(id)));
        QTest::newRow("six choices")
            << item(six) << "it has 6 answers; a question here has at most 5";
        // Both A and B are correct, so no single right spot exists.
        QTest::newRow("hot spot with two right spots")
            << item(QStringLiteral(
                   "<responseDeclaration identifier=\"R\" cardinality=\"multiple\" "
                   "baseType=\"identifier\"><correctResponse><value>A</value><value>B</value>"
                   "</correctResponse></responseDeclaration><itemBody><hotspotInteraction "
                   "responseIdentifier=\"R\" maxChoices=\"2\"><object data=\"p.png\" "
                   "type=\"image/png\"/><hotspotChoice identifier=\"A\" shape=\"rect\" "
                   "coords=\"0,0,1,1\"/><hotspotChoice identifier=\"B\" shape=\"rect\" "
                   "coords=\"1,1,2,2\"/></hotspotInteraction></itemBody>"))
            << "it has 2 right spots; a hot-spot question here has one";
        // Choice A has matchMax 2 and is paired with both X and Y.
        QTest::newRow("match whose target takes two answers")
            << item(QStringLiteral(
                   "<responseDeclaration identifier=\"R\" cardinality=\"multiple\" "
                   "baseType=\"directedPair\"><correctResponse><value>A X</value><value>A Y"
                   "</value></correctResponse></responseDeclaration><itemBody><matchInteraction "
                   "responseIdentifier=\"R\"><prompt>Match.</prompt><simpleMatchSet>"
                   "<simpleAssociableChoice identifier=\"A\" matchMax=\"2\">a"
                   "</simpleAssociableChoice></simpleMatchSet><simpleMatchSet>"
                   "<simpleAssociableChoice identifier=\"X\" matchMax=\"1\">x"
                   "</simpleAssociableChoice><simpleAssociableChoice identifier=\"Y\" "
                   "matchMax=\"1\">y</simpleAssociableChoice></simpleMatchSet>"
                   "</matchInteraction></itemBody>"))
            << "a belongs to more than one pair; a drag-and-drop row has one answer";
    }
    void leftOut() {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        Document document;
        ReadError error;
        // A left-out item is not a read error: readQti succeeds, and only planImport reports the
        // item.
        QVERIFY2(readQti({data, QString()}, &document, &error, {}), qPrintable(error.text()));
        PictureWorkDouble pictures;
        const ImportPlan plan = planImport(document, QStringLiteral("odd"), pictures);
        QCOMPARE(plan.questions.size(), 0);
        // Each row yields exactly one skipped remark, numbered 1 and labelled with the item's
        // title.
        QCOMPARE(remarks(plan.skipped), QStringLiteral("1. Odd one: ") + reason);
    }

    // Files and packages that cannot be read give one message and no questions.
    void refused_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        const ZipEntries package = packageEntries(kPackage);
        // Copies the package's entries except the one named. A row can then drop a file, or drop
        // one and add a replacement under the same name.
        const auto without = [&package](const QString &name) {
            ZipEntries entries;
            for (const auto &entry : package) {
                if (entry.first != name)
                    entries << entry;
            }
            return entries;
        };
        // The line and column come from the XML parser and point at the mismatched closing tag.
        QTest::newRow("malformed item")
            << QByteArray("<?xml version=\"1.0\"?>\n<assessmentItem xmlns=\"http://www.imsglobal."
                          "org/xsd/imsqti_v2p1\">\n  <itemBody><p>Hi</itemBody>\n")
            << "line 3, column 28: invalid XML: Opening and ending tag mismatch.";
        // With no namespace, the root element's name is shown in its place.
        QTest::newRow("QTI 1.2 item")
            << QByteArray("<questestinterop><item ident=\"1\"/></questestinterop>")
            << "line 1: this QTI version is not supported (namespace \"questestinterop\"); items "
               "of QTI 2.1, 2.2 and 3.0 can be imported";
        QTest::newRow("QTI 2.0 item")
            << QByteArray("<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p0\"/>")
            << "line 1: this QTI version is not supported (namespace "
               "\"http://www.imsglobal.org/xsd/imsqti_v2p0\"); items of QTI 2.1, 2.2 and 3.0 "
               "can be imported";
        // The item is replaced inside an otherwise complete package, so the message starts with
        // the entry's path.
        QTest::newRow("malformed item in a package")
            << zipEntries(without(QStringLiteral("items/gap30.xml")) +
                          ZipEntries{{QStringLiteral("items/gap30.xml"),
                                      QByteArray("<qti-assessment-item>\n<p>&nope;</p>")}})
            << "items/gap30.xml, line 2, column 9: invalid XML: Entity 'nope' not declared.";
        QTest::newRow("no manifest")
            << zipEntries(without(QStringLiteral("imsmanifest.xml")))
            << "The package has no imsmanifest.xml at its top: it is not a QTI content package.";
        // The manifest still names the removed item, so the package is refused as a whole.
        QTest::newRow("manifest names a missing item")
            << zipEntries(without(QStringLiteral("items/order21.xml")))
            << "The manifest names items/order21.xml, which the package does not hold.";
        QTest::newRow("QTI 1.2 package")
            << zipEntries({{QStringLiteral("imsmanifest.xml"),
                            "<manifest><resources><resource identifier=\"a\" "
                            "type=\"imsqti_xmlv1p2\" href=\"a.xml\"/></resources></manifest>"}})
            << "This QTI version is not supported (resource type imsqti_xmlv1p2); packages of "
               "QTI 2.1, 2.2 and 3.0 can be imported.";
        // An entry climbing out with ".." refuses the whole package, like an absolute path in the
        // next row.
        QTest::newRow("entry climbing out")
            << zipEntries(package + ZipEntries{{QStringLiteral("images/../../evil.png"), "x"}})
            << "The package holds a file outside its folder (images/../../evil.png); it is "
               "refused, nothing was imported.";
        QTest::newRow("absolute entry")
            << zipEntries(package + ZipEntries{{QStringLiteral("/tmp/evil.png"), "x"}})
            << "The package holds a file outside its folder (/tmp/evil.png); it is refused, "
               "nothing was imported.";
        // The bytes start with the zip local-header signature but hold no readable archive.
        QTest::newRow("not a zip archive") << QByteArray("PK\x03\x04 this is no archive")
                                           << "The file is not a zip archive that can be read.";
    }
    void refused() {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        // Every refused row is read from bytes alone, with no path.
        QCOMPARE(readMessage({data, QString()}), message);
    }

    // Archives that would unpack past the limits are refused before anything is read.
    void zipBombs() {
        ZipEntries many;
        // i runs from 0 to kQtiMaxEntries inclusive, which makes one entry more than the limit.
        // The expected message therefore relies on the limit being 10000.
        for (int i = 0; i <= kQtiMaxEntries; ++i)
            many << qMakePair(QStringLiteral("f%1").arg(i), QByteArray());
        QCOMPARE(readMessage({zipEntries(many), QString()}),
                 QStringLiteral("The package holds 10001 files, more than 10000; it is refused, "
                                "nothing was imported."));

        // A small archive whose directory says its file unpacks to 300 MiB.
        QByteArray big = zipEntries(packageEntries(kPackage));
        // Finds the first central directory header. It must lie past the local entries, so its
        // offset cannot be 0.
        const qsizetype central = big.indexOf(QByteArray("PK\x01\x02", 4));
        QVERIFY(central > 0);
        // 300 × 1024 × 1024 = 314,572,800 bytes, which exceeds the 209,715,200 bytes of the 200
        // MiB limit in the message.
        const quint32 size = 300u * 1024 * 1024;
        // In the ZIP format, bytes 24 to 27 of a central directory header hold the uncompressed
        // size, little-endian. Writing it low byte first makes the directory claim 300 MiB while
        // the data stay small.
        for (int k = 0; k < 4; ++k)
            big[central + 24 + k] = char((size >> (8 * k)) & 0xff);
        QCOMPARE(readMessage({big, QString()}),
                 QStringLiteral("The package unpacks to more than 200 MiB; it is refused, "
                                "nothing was imported."));
    }
};

// The importer needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstQtiImport)
#include "tst_qtiimport.moc"
