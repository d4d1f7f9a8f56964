/*
 * Builds, saves and opens the HTML question report of a finished exam. ResultsReportHtml assembles
 * a summary table, a per-subcategory table, the verdict and the test ID, passing every piece of
 * text through ReportHtmlText. The helpers here supply the date and time text, the test ID and the
 * file name. GetReportFileName places the file in a Reports folder under the program folder and
 * creates that folder when needed. WriteReportFile saves the page and OpenReportFile then launches
 * it.
 */
#include "results/ResultsReport.h"

#include "documents/Launcher.h"
#include "mainwindow/SubcategoryNames.h"
#include "platform/FileNames.h"
#include "platform/Services.h"
#include "platform/TextFiles.h"
#include "startup/basGlobals.h"
#include "storage/VbNumber.h"

#include <QDir>
#include <QLocale>

namespace {

const QString kTableStart =
    QStringLiteral("<TABLE BORDER=1 WIDTH=100% CELLSPACING=0 CELLPADDING=2><TR><TH colspan=4>");

QString centred(const QString &text) {
    return QStringLiteral("<TD ALIGN=CENTER>") + text + QStringLiteral("</TD>");
}

QString number(int value) {
    return QString::number(value);
}

} // namespace

QString ReportHtmlText(const QString &text) {
    QString out;
    out.reserve(text.size());
    // toUcs4 yields whole code points, so a character outside the basic plane becomes one numeric
    // reference instead of two for its surrogate halves.
    for (const uint code : text.toUcs4()) {
        switch (code) {
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            // Only ASCII is copied as it is. Anything else becomes a decimal reference, so 'é'
            // gives "&#233;" and the page reads the same in any encoding.
            if (code < 0x80)
                out += QChar(char16_t(code));
            else
                out += QStringLiteral("&#") + QString::number(code) + QLatin1Char(';');
            break;
        }
    }
    return out;
}

QString ReportPercentage(int right, int wrong) {
    // A subcategory with no answers shows "---" instead of dividing by zero.
    if (right + wrong == 0)
        return QStringLiteral("---");
    // The share is a double here: 1 of 3 gives 33.33..., which vb::roundHalfEven turns into a
    // whole number.
    const double share = double(right) / double(right + wrong) * 100.0;
    return QString::number(qint64(vb::roundHalfEven(share))) + QLatin1Char('%');
}

QString ReportTestId(const QString &examTitle, const QDateTime &when, int score) {
    QString letters;
    // Letters and digits are prepended, so they come out upper-cased in reverse order: "Net+ 2"
    // gives "2TEN". A title with none of them gives "X".
    for (const QChar c : examTitle) {
        if (c.isLetterOrNumber())
            letters.prepend(c.toUpper());
    }
    if (letters.isEmpty())
        letters = QStringLiteral("X");
    const QDate date = when.date();
    const QTime time = when.time();
    // Day, month, hour and minute are packed into one number, which is multiplied by 1001 before
    // the score is added. Day 2, month 1 at 0:00 gives 63 * 24 * 60 = 90720, and a score of 850
    // then gives 90810870.
    const qint64 moment =
        ((qint64(date.day()) * 31 + date.month()) * 24 + time.hour()) * 60 + time.minute();
    return letters + QLatin1Char(' ') + QString::number(moment * 1001 + score);
}

QString ReportFileName(const QString &examTitle, const QDateTime &when) {
    const QDate date = when.date();
    const QTime time = when.time();
    // Month, day and hour are not padded while year, minute and second are, so a time of 9:05:03
    // reads "9.05.03".
    QString name =
        examTitle + QStringLiteral(" - Question Report ") + number(date.month()) +
        QLatin1Char('-') + number(date.day()) + QLatin1Char('-') +
        QString::number(date.year()).rightJustified(4, QLatin1Char('0')) + QStringLiteral("  ") +
        number(time.hour()) + QLatin1Char('.') +
        QString::number(time.minute()).rightJustified(2, QLatin1Char('0')) + QLatin1Char('.') +
        QString::number(time.second()).rightJustified(2, QLatin1Char('0')) + QStringLiteral(".htm");
    // Each separator, colon, semicolon, quote or angle bracket, and any NUL, is turned into '.',
    // so a title like "A/B" gives "A.B".
    static const QString unsafe = QStringLiteral("\\/:;'\"<>");
    for (QChar &c : name) {
        if (unsafe.contains(c) || c.unicode() == 0)
            c = QLatin1Char('.');
    }
    return name;
}

QString ReportsFolder() {
    const QString folder = platform::resolvePath(
        platform::joinPath(platform::programFolder(), QStringLiteral("Reports")));
    // mkpath also creates any missing parent folders.
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    return folder;
}

QString GetReportFileName(const QString &examTitle, const QDateTime &when) {
    return platform::joinPath(ReportsFolder(), ReportFileName(examTitle, when));
}

QString ReportDateText(const QDateTime &when) {
    return QLocale::system().toString(when.date(), QLocale::ShortFormat);
}

QString ReportTimeText(const QDateTime &when) {
    return QLocale::system().toString(when.time(), QLocale::ShortFormat);
}

QString ResultsReportHtml(const ResultsReportInput &input, const QString &dateText,
                          const QString &timeText, const QString &testId) {
    // Only test type 4 is titled as a simulated exam; every other type is titled adaptive.
    QString html = QStringLiteral("<HTML><H2>") + ReportHtmlText(input.appTitle) +
                   (input.testType == 4 ? QStringLiteral(" Simulated Exam Results")
                                        : QStringLiteral(" Adaptive Exam Results")) +
                   QStringLiteral("</H2>");
    html += kTableStart + QStringLiteral("Test Taken on: ") + ReportHtmlText(dateText) +
            QStringLiteral("  ") + ReportHtmlText(timeText) + QStringLiteral("</TH></TR>");
    html += QStringLiteral("<TR> <TH WIDTH=0%>Questions Correct</TH> <TH WIDTH=30%>Questions "
                           "Total</TH> <TH WIDTH=15%>Final Score</TH> <TH WIDTH=15%>Required "
                           "Score</TH></TR>");
    // Numbers need no escaping and go in directly; every piece of text taken from input goes
    // through ReportHtmlText.
    html += QStringLiteral("<TR>") + centred(number(input.numCorrect)) +
            centred(number(input.numQuestions)) + centred(number(input.yourScore)) +
            centred(number(input.requiredScore)) + QStringLiteral("</TR></TABLE>");
    html += QStringLiteral("<BR><BR>");
    html += kTableStart + QStringLiteral("Exam: ") + ReportHtmlText(input.examTitle) +
            QStringLiteral("</TH></TR>");
    html +=
        QStringLiteral("<TR> <TH WIDTH=0%>Subcategory</TH> <TH WIDTH=15%>Number Correct</TH> "
                       "<TH WIDTH=15%>Number Incorrect</TH> <TH WIDTH=15%>Percentage</TH></TR>");
    for (const ResultSubcategory &row : input.rows) {
        html += QStringLiteral("<TR><TD>") + ReportHtmlText(SubcatDisplayName(row.Name)) +
                QStringLiteral("</TD>") + centred(number(row.Right)) + centred(number(row.Wrong)) +
                centred(ReportPercentage(row.Right, row.Wrong)) + QStringLiteral("</TR>");
    }
    html += QStringLiteral("</TABLE><BR><BR>");
    html += QStringLiteral("<B>STATUS:</B> ") + ReportHtmlText(input.verdict) +
            QStringLiteral("<BR><BR>");
    html += QStringLiteral("<B>Test ID:</B> ") + ReportHtmlText(testId) + QStringLiteral("<BR>");
    return html;
}

bool WriteReportFile(const QString &path, const QString &html, QString *error) {
    // A closing CRLF is appended, and the whole text is written as UTF-8.
    return platform::writeFileWhole(path, (html + QStringLiteral("\r\n")).toUtf8(), error);
}

QString OpenReportFile(const QString &path) {
    QString error;
    qint16 number = 0;
    // An empty return means the launch succeeded; otherwise the message carries LaunchDoc's error
    // text and number.
    if (LaunchDoc(path, &error, &number, QStringLiteral("Reports")))
        return QString();
    return QStringLiteral("Error launching report: ") + QDir::toNativeSeparators(path) +
           QLatin1Char('.') + basGlobals::BlankLine + error + QStringLiteral(" (") +
           QString::number(number) + QLatin1Char(')');
}
