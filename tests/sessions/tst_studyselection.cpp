/*
 * Tests for building study question lists from group ID text. Each test gets a fresh harness and
 * an exam database made from the standard fixture, opened in shared mode; cleanup closes that
 * database before releasing the harness. The tests cover how StudyIdList forms the parenthesised
 * ID text, and the list and progress values BuildStudyList reports. They also check that unusable
 * ID text yields NoMatch with the list reset to {0}, and that a closed database yields Failed with
 * an error number and text.
 */
#include "sessions/StudySelection.h"
#include "storage/ExamDatabase.h"
#include "support/ExamFixture.h"
#include "support/TestHarness.h"

#include <QTest>

class TstStudySelection : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // Opened in init and closed in cleanup, so every test works on its own freshly written exam
    // file.
    ExamDatabase db;

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        const QString path = h->path(QStringLiteral("exam.rec"));
        QVERIFY(makeExamDb(path, standardExam()));
        // The file must be fully written by makeExamDb before it is opened.
        QVERIFY(db.open(path, ExamOpenMode::Shared));
    }
    void cleanup() {
        // The database is closed before the harness that supplied its path is released.
        db.close();
        h.reset();
    }

    void idList() {
        // With empty text the numbers are joined without blanks; non-empty text is wrapped as
        // given, blanks kept.
        QCOMPARE(StudyIdList({3, 7}, QString()), QStringLiteral("(3,7)"));
        QCOMPARE(StudyIdList({3, 7}, QStringLiteral("1, 2")), QStringLiteral("(1, 2)"));
    }

    void build_data() {
        QTest::addColumn<QString>("ids");
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<qint32>>("qArray");
        QTest::addColumn<QList<int>>("progress");
        // Group 1 and 2 share questions 2 and 5; question 3 is a web simulation.
        QTest::newRow("two groups, weakest first")
            << "(1,2)" << 30 << QList<qint32>{4, 4, 1, 2, 5} << QList<int>{3, 7, 10, 13};
        // The first element of every expected list is the count drawn, followed by the question
        // IDs. Progress is the percentage of N done after each question, so N = 1 reports only
        // 100.
        QTest::newRow("N = 1") << "(1,2)" << 1 << QList<qint32>{1, 4} << QList<int>{100};
        // Three of three: progress runs 1/3, 2/3 and 3/3, rounded to 33, 67 and 100. Question 3 is
        // absent here and from every other expected list.
        QTest::newRow("N of the pool")
            << "(1)" << 3 << QList<qint32>{3, 1, 2, 5} << QList<int>{33, 67, 100};
        // Blanks around the IDs and commas must not change the result; groups 2 and 3 give 2, 5
        // and 6 after 4.
        QTest::newRow("command-line text with blanks")
            << "( 2 , 3 )" << 30 << QList<qint32>{4, 4, 2, 5, 6} << QList<int>{3, 7, 10, 13};
    }
    void build() {
        QFETCH(QString, ids);
        QFETCH(int, n);
        QFETCH(QList<qint32>, qArray);
        QFETCH(QList<int>, progress);
        QList<qint32> result;
        QList<int> seen;
        int number = 0;
        QString text;
        // N = 30 but the pool runs out after four questions, so progress stops at 4/30, which
        // rounds to 13.
        QCOMPARE(BuildStudyList(
                     db, n, ids, &result, [&](int p) { seen << p; }, &number, &text),
                 StudyBuild::Ok);
        QCOMPARE(result, qArray);
        QCOMPARE(seen, progress);
    }

    void noMatch_data() {
        QTest::addColumn<QString>("ids");
        QTest::newRow("no such group") << "(99)";
        // Trailing text after the IDs, or an added SQL clause, must give NoMatch instead of
        // widening the selection.
        QTest::newRow("switch after the list") << "(3 /STUDY)";
        QTest::newRow("injection") << "(1) OR (1=1)";
        QTest::newRow("empty") << "()";
    }
    void noMatch() {
        QFETCH(QString, ids);
        // Pre-filled with other values to show that NoMatch replaces the whole list with {0}.
        QList<qint32> result{7, 7};
        int number = 0;
        QString text;
        QCOMPARE(BuildStudyList(db, 30, ids, &result, {}, &number, &text), StudyBuild::NoMatch);
        QCOMPARE(result, QList<qint32>{0});
    }

    void databaseErrorIsReported() {
        // Closing the database first forces the build to fail.
        db.close();
        QList<qint32> result;
        int number = 0;
        QString text;
        QCOMPARE(BuildStudyList(db, 30, QStringLiteral("(1)"), &result, {}, &number, &text),
                 StudyBuild::Failed);
        QVERIFY(number != 0);
        QVERIFY(!text.isEmpty());
    }
};

// No widgets are needed, so the GUI-less test main is enough.
QTEST_GUILESS_MAIN(TstStudySelection)
#include "tst_studyselection.moc"
