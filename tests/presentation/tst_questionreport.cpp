/*
 * Checks the HTML question report: one question's entry with its answers, typed answer,
 * explanation and notes; question text markup turned into images and links; web link lists; line
 * break conversion; the whole report text; and the report's file name. makeQuestion builds a
 * question with ID 17 and scrambles its text and answers, so the report code must unscramble them.
 * QuestionReportEntry's result still holds raw line breaks, which FixupHTML turns into <BR> before
 * the comparison.
 */
#include "documents/Launcher.h"
#include "documents/LinkPaths.h"
#include "presentation/QuestionReport.h"
#include "results/ResultsReport.h"
#include "runner/QuestionTypes.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"
#include "support/TestHarness.h"

#include <QDir>
#include <QTest>
#include <QUrl>

namespace {

SessionQuestion makeQuestion(qint16 type, const QString &text, const QStringList &answers = {},
                             qint16 correct = 0) {
    // At most five answers are stored, each scrambled; extra entries in the list are ignored.
    SessionQuestion q;
    q.QID = 17;
    q.QTypeID = type;
    q.Question = ScrambleText(text);
    for (int i = 0; i < answers.size() && i < 5; ++i)
        q.Answers[std::size_t(i)] = ScrambleText(answers[i]);
    q.CorrectCode = correct;
    return q;
}

// Every entry starts like this because the tests number the question 3 and makeQuestion fixes the
// ID at 17.
const QString kHead = QStringLiteral("<B>3</B>.    Question ID #17<BR>  ");

} // namespace

class TstQuestionReport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

    QString fileUrl(const QString &name) const {
        // Expected links are fully encoded file URLs, so a blank in a file name appears as %20.
        return QUrl::fromLocalFile(h->path(name)).toString(QUrl::FullyEncoded);
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        // The exam database path points inside the harness folder.
        basGlobals::ExamInfo.ExamInfoDbPath = h->path(QStringLiteral("net.rec"));
    }
    void cleanup() { h.reset(); }

    // One question's entry: what the answers, the explanation and the notes contribute.
    void entry_data() {
        QTest::addColumn<qint16>("type");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<qint16>("correct");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("withExtras");
        QTest::addColumn<QString>("expected"); // after the question text

        const QStringList abc{QStringLiteral("Router"), QStringLiteral("  ab "),
                              QStringLiteral("Switch"), QStringLiteral("x"),
                              QStringLiteral("Hub & <b>")};
        // CorrectCode is read as bits, 1 for A, 2 for B and 4 for C, so code 4 stars C. "  ab "
        // and "x" are left out while E keeps its letter, and & and < are escaped.
        QTest::newRow("short answers left out, stars with extras")
            << QType::SingleAnswer << abc << qint16(4) << QString() << QString() << QString()
            << true
            << QStringLiteral("A .  Router<BR><BR>C*.  Switch<BR><BR>E .  Hub &amp; "
                              "&lt;b&gt;<BR><BR>");
        QTest::newRow("no stars without extras")
            << QType::MultipleAnswers << abc << qint16(5) << QString() << QString() << QString()
            << false
            << QStringLiteral("A .  Router<BR><BR>C .  Switch<BR><BR>E .  Hub &amp; "
                              "&lt;b&gt;<BR><BR>");
        // Trailing breaks of the explanation are dropped before its closing "<BR><BR>", and code 3
        // stars both A and B.
        QTest::newRow("explanation and notes with extras")
            << QType::MultipleAnswers << QStringList{QStringLiteral("One"), QStringLiteral("Two")}
            << qint16(3) << QString() << QStringLiteral("Because.\r\nReally.\r\n\r\n")
            << QStringLiteral("my note\r\nline 2") << true
            << QStringLiteral("A*.  One<BR><BR>B*.  Two<BR><BR><I>Explanation:</I><BR>Because.<BR>"
                              "Really.<BR><BR><I>Notes:</I><BR>my note<BR>line 2<BR><BR>");
        // Without extras neither the explanation nor the notes appear.
        QTest::newRow("No leaves out explanation and notes")
            << QType::MultipleAnswers << QStringList{QStringLiteral("One")} << qint16(1)
            << QString() << QStringLiteral("Because.") << QStringLiteral("my note") << false
            << QStringLiteral("A .  One<BR><BR>");
        // An explanation of "!" and a note of one blank both count as absent.
        QTest::newRow("explanation ! is none, blank note is none")
            << QType::SingleAnswer << QStringList{QStringLiteral("One")} << qint16(1) << QString()
            << QStringLiteral("!") << QStringLiteral(" ") << true
            << QStringLiteral("A*.  One<BR><BR>");
        // A typed answer is trimmed and shown even without extras, but its explanation is not.
        QTest::newRow("typed answer stays without extras")
            << QType::FillInBlank << QStringList() << qint16(999) << QStringLiteral("  ospf  ")
            << QStringLiteral("OSPF is a link-state protocol.") << QString() << false
            << QStringLiteral("<I>Your answer:</I><BR><BR>ospf<BR><BR>");
        QTest::newRow("essay with extras and LF line ends")
            << QType::Essay << QStringList() << qint16(999) << QStringLiteral("a\nb")
            << QStringLiteral("Model:\nfirst\n") << QString() << true
            << QStringLiteral("<I>Your answer:</I><BR><BR>a<BR>b<BR><BR><I>Explanation:</I><BR>"
                              "Model:<BR>first<BR><BR>");
        // A web simulation adds nothing after the question text.
        QTest::newRow("web simulation: question only")
            << QType::WebSimulation << QStringList() << qint16(999) << QString() << QString()
            << QString() << true << QString();
    }
    void entry() {
        QFETCH(qint16, type);
        QFETCH(QStringList, answers);
        QFETCH(qint16, correct);
        QFETCH(QString, typed);
        QFETCH(QString, explanation);
        QFETCH(QString, notes);
        QFETCH(bool, withExtras);
        QFETCH(QString, expected);
        SessionQuestion q = makeQuestion(type, QStringLiteral("Which?"), answers, correct);
        if (type == QType::FillInBlank || type == QType::Essay)
            q.Answers[1] = typed;
        q.Explanation = explanation;
        q.Notes = notes;
        QString line = QuestionReportEntry(3, q, withExtras);
        // FixupHTML turns the raw line breaks of the explanation and notes into <BR>.
        FixupHTML(line);
        QCOMPARE(line, kHead + QStringLiteral("Which?<BR><BR>") + expected);
    }

    // Pictures and links of a question text point into the program folder; a missing picture
    // shows error.png; text is escaped.
    void questionTextToHtml() {
        h->writeFile(QStringLiteral("Pics/Fig 1.png"), "png");
        // Each backslash pair in the literal is one backslash, so the text holds three-backslash
        // picture tags and a link delimited by two backslashes and an asterisk.
        const QString html = QuestionTextToHTML(
            QStringLiteral("See <this>\\\\\\pics\\fig 1.png\\\\\\and \\\\*Guide;docs\\g.pdf\\\\*"
                           "\\\\\\gone.png\\\\\\"));
        // Pictures and links are framed by <BR>. The link path resolves under the program folder
        // although no such file was written, and the missing picture points at error.png.
        QCOMPARE(html, QStringLiteral("See &lt;this&gt;<BR><IMG SRC=\"") +
                           fileUrl("Pics/Fig 1.png") +
                           QStringLiteral("\"><BR><BR>and <BR><A HREF=\"") +
                           fileUrl(QStringLiteral("docs/g.pdf")) +
                           QStringLiteral("\">Guide</A><BR><BR><IMG SRC=\"") +
                           fileUrl(QStringLiteral("error.png")) + QStringLiteral("\"><BR>"));
        QVERIFY(html.contains(QStringLiteral("Fig%201.png")));
        QCOMPARE(QuestionTextToHTML(QString()), QString());
    }

    void fixupHtml_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a<BR>b");
        QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("a<BR>b");
        QTest::newRow("lone LF") << QStringLiteral("a\nb") << QStringLiteral("a<BR>b");
        QTest::newRow("blank line") << QStringLiteral("a\r\n\r\nb") << QStringLiteral("a<BR><BR>b");
        QTest::newRow("none") << QStringLiteral("a b") << QStringLiteral("a b");
    }
    void fixupHtml() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        FixupHTML(text);
        QCOMPARE(text, expected);
    }

    // Web links: addresses as they are, local files as file URLs, a missing file found in the
    // folder remembered for explanation links.
    void webLinks() {
        h->writeFile(QStringLiteral("docs/ports.htm"), "x");
        h->writeFile(QStringLiteral("moved/gone.htm"), "x");
        QString masked = h->path(QStringLiteral("moved"));
        // The moved folder is stored, masked, under the Explain remap key, and the lookup for
        // gone.htm finds it there.
        MaskBackslashes(masked, true);
        PutSetting(LinkRemapKey(QStringLiteral("Explain")), masked);
        // %LVTDIR% in a URL stands for the program folder, and a URL without it is used as
        // written.
        const QString web = QStringLiteral(
            "{WebCount=3}{WebURL1=https://example.org/a?b=1&c=2}{WebCaption1=RFC \"1\"}"
            "{WebURL2=%LVTDIR%\\docs\\ports.htm}{WebCaption2=Ports}"
            "{WebURL3=%LVTDIR%\\docs\\gone.htm}{WebCaption3=Gone}");
        // An ampersand in the URL and quotes in the caption are escaped; gone.htm, absent from
        // docs, is taken from the remembered folder.
        QCOMPARE(EH_GetHTMLForWebLinks(web),
                 QStringLiteral("<a href=\"https://example.org/a?b=1&amp;c=2\">RFC "
                                "&quot;1&quot;</a><BR><a href=\"") +
                     fileUrl(QStringLiteral("docs/ports.htm")) +
                     QStringLiteral("\">Ports</a><BR><a href=\"") +
                     fileUrl(QStringLiteral("moved/gone.htm")) + QStringLiteral("\">Gone</a><BR>"));
        // A count that is not a number, or no text at all, yields no links.
        QCOMPARE(EH_GetHTMLForWebLinks(QStringLiteral("{WebCount=x}")), QString());
        QCOMPARE(EH_GetHTMLForWebLinks(QString()), QString());
    }

    // An explanation with web links: the links come first, one "<BR>" before the text.
    void explanationWithLinks() {
        SessionQuestion q = makeQuestion(QType::SingleAnswer, QStringLiteral("Q"));
        q.Explanation = QStringLiteral("Text");
        q.Web = QStringLiteral("{WebCount=1}{WebURL1=http://a}{WebCaption1=A}");
        // The web links come before the explanation text, with one <BR> between them.
        QVERIFY(QuestionReportEntry(1, q, true)
                    .endsWith(QStringLiteral("<I>Explanation:</I><BR><a href=\"http://a\">A</a>"
                                             "<BR>Text<BR><BR>")));
    }

    // The whole report: the heading opens the first line, one line per question.
    void fiftyQuestionsFiftyLines() {
        SessionQuestions questions;
        for (int i = 1; i <= 50; ++i)
            questions[i] =
                makeQuestion(QType::SingleAnswer,
                             QStringLiteral("Line one\r\nline two of ") + QString::number(i),
                             {QStringLiteral("Yes"), QStringLiteral("No!")}, 1);
        QList<int> progress;
        // Questions are joined by CRLF and their own CRLFs become <BR>, so splitting gives exactly
        // 50 lines. The title is escaped in the heading, which appears only once.
        const QString text = QuestionReportText(questions, 1, 50, true, QStringLiteral("Tes<m>"),
                                                [&](int i) { progress << i; });
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 50);
        QVERIFY(lines[0].startsWith(
            QStringLiteral("<HTML><H2>Tes&lt;m&gt; Questions and Answers</H2><B>1</B>.")));
        QVERIFY(lines[49].startsWith(QStringLiteral("<B>50</B>.    Question ID #17<BR>  Line "
                                                    "one<BR>line two of 50")));
        QCOMPARE(text.count(QStringLiteral("<HTML>")), 1);
        QCOMPARE(progress.size(), 50);
        QCOMPARE(progress.last(), 50);

        // One question: only its line, numbered by its position, with the heading.
        const QString one = QuestionReportText(questions, 7, 7, false, QStringLiteral("T"));
        QVERIFY(!one.contains(QLatin1Char('\n')));
        QVERIFY(one.startsWith(QStringLiteral("<HTML><H2>T Questions and Answers</H2><B>7</B>.")));
    }

    // The report's file name: the example of a report started at 9:05:07 on 3 April 2002.
    void fileName() {
        const QDateTime when(QDate(2002, 4, 3), QTime(9, 5, 7));
        // The colon and slash of the title become dots. Month, day and year carry no leading
        // zeros, and the hour is unpadded after two blanks while minutes and seconds have two
        // digits.
        const QString path = GetReportFileName(QStringLiteral("Net: A/B"), when);
        QCOMPARE(path, h->path(QStringLiteral("Reports/Net. A.B - Question Report 4-3-2002  "
                                              "9.05.07.htm")));
        // Getting the name also creates the Reports folder.
        QVERIFY(QDir(h->path(QStringLiteral("Reports"))).exists());
    }
};

QTEST_GUILESS_MAIN(TstQuestionReport)
#include "tst_questionreport.moc"
