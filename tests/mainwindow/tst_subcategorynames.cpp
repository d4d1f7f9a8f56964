/*
 * Checks the free functions that split a subcategory name into a kind, a group, a second part and
 * a display form, and those that build a group selector and a filtered item list from name rows.
 * Most tests are data-driven: each _data slot declares columns and rows, and the slot of the same
 * name fetches one row at a time and compares the functions against it. A fresh TestHarness is
 * built before each test function and dropped after it, so no test sees another's state.
 */
#include "mainwindow/SubcategoryNames.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QTest>

// Registers QList<SubcategoryItem> with the meta-type system; without it QTest::addColumn and
// QFETCH cannot carry that type in the listOfGroup table.
Q_DECLARE_METATYPE(QList<SubcategoryItem>)

class TstSubcategoryNames : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    // QTest calls init before every test function and before each data row, so each row gets its
    // own harness.
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    void names_data() {
        // The rows pin the rules: a case-sensitive "C - " or "E - " prefix gives kind 2 with that
        // four-character prefix as the group, and a leading '@' with a later second '@' gives kind
        // 3, e.g. "@Book 1@Chapter 2" splits into group "Book 1" and part "Chapter 2". Only the
        // kind-2 prefix is dropped from the display form.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("part2");
        QTest::addColumn<QString>("display");
        QTest::newRow("plain") << "Routing" << 1 << ""
                               << "Routing"
                               << "Routing";
        QTest::newRow("classroom") << "C - Routing" << 2 << "C - "
                                   << "Routing"
                                   << "Routing";
        QTest::newRow("exam") << "E - Switching" << 2 << "E - "
                              << "Switching"
                              << "Switching";
        QTest::newRow("prefix case matters") << "c - Routing" << 1 << ""
                                             << "c - Routing"
                                             << "c - Routing";
        QTest::newRow("named group") << "@Book 1@Chapter 2" << 3 << "Book 1"
                                     << "Chapter 2"
                                     << "@Book 1@Chapter 2";
        // An '@' group after a "C - " prefix is read as kind 3: group "G", part "x", and the
        // display keeps the '@' form without the prefix.
        QTest::newRow("@ wins over C - ") << "C - @G@x" << 3 << "G"
                                          << "x"
                                          << "@G@x";
        // The leading '@' alone makes kind 3, but with no second '@' the group is empty and the
        // part is the whole name; missingSecondAtIsLogged checks that this case also logs.
        QTest::newRow("no second @") << "@Lonely" << 3 << ""
                                     << "@Lonely"
                                     << "@Lonely";
        // Boundary pair: an '@' one character before the end keeps kind 1, two before gives kind
        // 3, and neither has a group because the name does not start with '@'.
        QTest::newRow("@ too near the end") << "ab@c" << 1 << ""
                                            << "ab@c"
                                            << "ab@c";
        QTest::newRow("@ two before end") << "ab@cd" << 3 << ""
                                          << "ab@cd"
                                          << "ab@cd";
        QTest::newRow("empty") << "" << 1 << ""
                               << ""
                               << "";
    }
    void names() {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, group);
        QFETCH(QString, part2);
        QFETCH(QString, display);
        QCOMPARE(GetSubCatType(name), kind);
        QCOMPARE(GetSubGroup(name), group);
        QCOMPARE(GetSubPart2(name), part2);
        QCOMPARE(SubcatDisplayName(name), display);
    }

    void missingSecondAtIsLogged() {
        // LogRecorder collects the texts logged while it lives; exactly one entry is expected, a
        // heading and a reason joined by a blank CRLF line.
        LogRecorder log;
        GetSubGroup(QStringLiteral("@Lonely"));
        QCOMPARE(log.texts(),
                 QStringList({"Error in GetSubGroup\r\n\r\nInvalid procedure call or argument"}));
    }

    void comboWithoutDuplicates() {
        QStringList items;
        AddToComboNoDup(items, QStringLiteral("Book One"));
        AddToComboNoDup(items, QStringLiteral("BOOK ONE"));
        AddToComboNoDup(items, QStringLiteral("Labs"));
        // The second call differs only in letter case, so it is dropped and the first spelling
        // stays; order follows the calls.
        QCOMPARE(items, QStringList({QStringLiteral("Book One"), QStringLiteral("Labs")}));
    }

    void groups_data() {
        // Kind 1 gets no selector and index -1; kind 2 always gets "Classroom" and "Exam" and
        // starts on Exam. Kind 3 lists groups in first-seen order, merging case variants, with
        // ungrouped names gathered under "<Miscellaneous>" where the first such name appears; it
        // starts on the first group containing "book" in any case (here 2), else 0.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<int>("initial");
        QTest::newRow("plain: no selector") << 1 << QStringList{"A", "B"} << QStringList{} << -1;
        QTest::newRow("classroom/exam starts on Exam")
            << 2 << QStringList{"C - A"} << QStringList{"Classroom", "Exam"} << 1;
        QTest::newRow("named: BOOK in any case")
            << 3 << QStringList{"@Labs@x", "plain", "@my book@y", "@LABS@z"}
            << QStringList{"Labs", "<Miscellaneous>", "my book"} << 2;
        QTest::newRow("named: first when none matches")
            << 3 << QStringList{"@Labs@x", "@Extra@y"} << QStringList{"Labs", "Extra"} << 0;
    }
    void groups() {
        QFETCH(int, kind);
        QFETCH(QStringList, names);
        QFETCH(QStringList, groups);
        QFETCH(int, initial);
        QCOMPARE(SubcategoryGroups(kind, names), groups);
        QCOMPARE(InitialGroupIndex(groups), initial);
    }

    void listOfGroup_data() {
        const QList<SubcategoryRow> rows = {
            {1, QStringLiteral("C - Routing")}, {2, QStringLiteral("E - Routing")},
            {3, QStringLiteral("@Book@Ch 1")},  {4, QStringLiteral("@book@Ch 2")},
            {5, QStringLiteral("Plain")},       {6, QStringLiteral("@<All>@Everything")}};
        // Rows are {id, name} and items {shown text, id}. Kind 1 ignores the group and returns
        // full names; kind 2 keeps rows whose prefix matches the chosen group and shows the part
        // after it; kind 3 matches groups in any case.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QList<SubcategoryItem>>("items");
        QTest::newRow("plain lists all")
            << 1 << "" << QList<SubcategoryItem>{{"C - Routing", 1}, {"E - Routing", 2},
                                                 {"@Book@Ch 1", 3},  {"@book@Ch 2", 4},
                                                 {"Plain", 5},       {"@<All>@Everything", 6}};
        QTest::newRow("Exam") << 2 << "Exam" << QList<SubcategoryItem>{{"Routing", 2}};
        QTest::newRow("Classroom") << 2 << "Classroom" << QList<SubcategoryItem>{{"Routing", 1}};
        QTest::newRow("group, any case")
            << 3 << "BOOK" << QList<SubcategoryItem>{{"Ch 1", 3}, {"Ch 2", 4}};
        // Kind-2 names have a group ("C - "), so only the plain name is miscellaneous.
        QTest::newRow("miscellaneous")
            << 3 << "<Miscellaneous>" << QList<SubcategoryItem>{{"Plain", 5}};
        // "<All>" returns every row's second part in row order, including kind-2 names stripped of
        // their prefix and the row whose own group is "<All>".
        QTest::newRow("all") << 3 << "<All>"
                             << QList<SubcategoryItem>{{"Routing", 1}, {"Routing", 2},
                                                       {"Ch 1", 3},    {"Ch 2", 4},
                                                       {"Plain", 5},   {"Everything", 6}};
    }
    void listOfGroup() {
        // The rows are built again here because the data slot supplies only kind, group and
        // expected items.
        const QList<SubcategoryRow> rows = {
            {1, QStringLiteral("C - Routing")}, {2, QStringLiteral("E - Routing")},
            {3, QStringLiteral("@Book@Ch 1")},  {4, QStringLiteral("@book@Ch 2")},
            {5, QStringLiteral("Plain")},       {6, QStringLiteral("@<All>@Everything")}};
        QFETCH(int, kind);
        QFETCH(QString, group);
        QFETCH(QList<SubcategoryItem>, items);
        QCOMPARE(SubcategoriesOfGroup(kind, group, rows), items);
    }

    void examKind() {
        // Two plain names give 1; a plain, an "E - " and an '@' name together give 2, not 3; an
        // empty list falls back to 1.
        QCOMPARE(ExamSubcategoryKind({{1, QStringLiteral("A")}, {2, QStringLiteral("B")}}), 1);
        QCOMPARE(ExamSubcategoryKind({{1, QStringLiteral("A")},
                                      {2, QStringLiteral("E - B")},
                                      {3, QStringLiteral("@g@c")}}),
                 2);
        QCOMPARE(ExamSubcategoryKind({}), 1);
    }
};

// The GUI-less main builds a QCoreApplication, as these functions need no widgets.
QTEST_GUILESS_MAIN(TstSubcategoryNames)
#include "tst_subcategorynames.moc"
