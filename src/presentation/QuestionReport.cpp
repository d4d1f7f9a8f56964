/*
 * Builds the HTML report of session questions. Each entry holds the question number and ID, the
 * question converted from markup, and the lettered answers or the typed answer. With extras it
 * adds the correct-answer marks, the explanation with its web links, and the notes.
 * QuestionReportText puts the heading on the first entry, turns line breaks into <BR> and joins
 * the entries. Text passes through ReportHtmlText, and program files become file URLs.
 */
#include "presentation/QuestionReport.h"

#include "documents/Launcher.h"
#include "documents/LinkPaths.h"
#include "presentation/MarkupText.h"
#include "presentation/QuestionMarkup.h"
#include "results/ResultsReport.h"
#include "runner/QuestionTypes.h"
#include "storage/DebugLog.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"
#include "storage/VbText.h"

#include <QUrl>

namespace {

const QString kBr = QStringLiteral("<BR>");

// A local path as the address a browser opens from the report; other links as they are.
QString linkAddress(const QString &link) {
    // Links that are not local files, such as web addresses, go into the report as written.
    if (!IsLocalFile(link))
        return link;
    return QUrl::fromLocalFile(NativePath(link)).toString(QUrl::FullyEncoded);
}

QString programFileAddress(const QString &name) {
    return QUrl::fromLocalFile(ProgramFilePath(name)).toString(QUrl::FullyEncoded);
}

QString withoutTrailingLineBreaks(QString text) {
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// Bit i of CorrectCode marks answer i: a code of 5 (binary 101) marks A and C.
bool isCorrect(qint16 correctCode, int i) {
    return (correctCode & (1 << i)) != 0;
}

} // namespace

QString QuestionTextToHTML(const QString &text) {
    const QuestionElements elements = ParseQuestionText(text);
    QString html;
    // Every element is followed by a <BR>, and pictures and links add one of their own.
    for (const QuestionElement &element : elements.items) {
        switch (element.EType) {
        case EType::Picture:
            html += QStringLiteral("<IMG SRC=\"") +
                    ReportHtmlText(programFileAddress(element.text)) + QStringLiteral("\">") + kBr;
            break;
        case EType::Text:
            html += ReportHtmlText(element.text);
            break;
        case EType::Link:
            html += QStringLiteral("<A HREF=\"") +
                    ReportHtmlText(programFileAddress(GetLinkPath(element.text))) +
                    QStringLiteral("\">") + ReportHtmlText(GetLinkCaption(element.text)) +
                    QStringLiteral("</A>") + kBr;
            break;
        default:
            html += QStringLiteral("<B>Invalid EType: ") + QString::number(element.EType) +
                    QStringLiteral("</B>");
            break;
        }
        html += kBr;
    }
    // Only the final <BR> is removed, so a picture or link at the end keeps its own break.
    if (html.endsWith(kBr))
        html.chop(kBr.size());
    return html;
}

// CR LF, a lone CR and a lone LF each become one <BR>: "a\r\nb\nc\rd" gives "a<BR>b<BR>c<BR>d".
void FixupHTML(QString &text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += kBr;
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += kBr;
        } else {
            out += c;
        }
    }
    text = out;
}

QString EH_GetHTMLForWebLinks(const QString &webText) {
    QString html;
    // Links are numbered from 1 as WebURL1, WebCaption1 and so on. A count of 0 or less gives an
    // empty string.
    const qint16 count = GetParamInt(webText, QStringLiteral("WebCount"));
    for (int n = 1; n <= count; ++n) {
        const QString number = QString::number(n);
        QString link = EH_FixupFileSlash(
            WebExpandVariables(GetParam(webText, QStringLiteral("WebURL") + number)));
        // Only a local link whose file is missing is looked up again; other links are used as
        // expanded.
        if (IsLocalFile(link) && !FileExists(link)) {
            // The report reads the folder the launcher remembers for explanation links, so a
            // link the user located once is found here too.
            QString folder = GetSetting(LinkRemapKey(QStringLiteral("Explain")));
            MaskBackslashes(folder, false);
            if (!folder.isEmpty()) {
                // The moved path joins the remembered folder and the link's bare file name. It
                // replaces the link only when that file exists.
                const QString moved = folder + QLatin1Char('\\') + GetFileNameOnly(link);
                if (FileExists(moved))
                    link = moved;
            }
        }
        html += QStringLiteral("<a href=\"") + ReportHtmlText(linkAddress(link)) +
                QStringLiteral("\">") +
                ReportHtmlText(GetParam(webText, QStringLiteral("WebCaption") + number)) +
                QStringLiteral("</a>") + kBr;
    }
    return html;
}

QString QuestionReportHeading(const QString &shortAppTitle) {
    return QStringLiteral("<HTML><H2>") + ReportHtmlText(shortAppTitle) +
           QStringLiteral(" Questions and Answers</H2>");
}

QString QuestionReportEntry(int number, const SessionQuestion &question, bool withExtras) {
    QString html =
        QStringLiteral("<B>") + QString::number(number) + QStringLiteral("</B>.    Question ID #") +
        QString::number(question.QID) + QStringLiteral("<BR>  ") +
        QuestionTextToHTML(UnscrambleText(question.Question)) + QStringLiteral("<BR><BR>");

    switch (question.QTypeID) {
    case QType::MultipleAnswers:
    case QType::SingleAnswer:
        for (int i = 0; i < 5; ++i) {
            const QString answer = UnscrambleText(question.Answers[std::size_t(i)]);
            // Slots with two or fewer non-blank characters are left out. Letters still follow the
            // slot index, so a skipped B leaves A and C.
            if (vb::trimBlanks(answer).size() <= 2)
                continue;
            html += QChar(u'A' + i);
            html += withExtras && isCorrect(question.CorrectCode, i) ? QLatin1Char('*')
                                                                     : QLatin1Char(' ');
            html += QStringLiteral(".  ") + ReportHtmlText(answer) + QStringLiteral("<BR><BR>");
        }
        break;
    case QType::FillInBlank:
    case QType::Essay:
        html += QStringLiteral("<I>Your answer:</I><BR>") + kBr +
                ReportHtmlText(vb::trimBlanks(question.Answers[1])) + QStringLiteral("<BR><BR>");
        break;
    default:
        break;
    }

    if (withExtras) {
        const QString explanation =
            QuestionTextToHTML(withoutTrailingLineBreaks(question.Explanation));
        const QString trimmed = vb::trimBlanks(explanation);
        // An explanation that is blank or only "!" is left out, and its web links with it.
        if (!trimmed.isEmpty() && trimmed != QStringLiteral("!")) {
            html += QStringLiteral("<I>Explanation:</I><BR>") + EH_GetHTMLForWebLinks(question.Web);
            if (!html.endsWith(kBr))
                html += kBr;
            html += explanation + QStringLiteral("<BR><BR>");
        }
        // Notes are left out when empty or a single blank.
        if (!question.Notes.isEmpty() && question.Notes != QStringLiteral(" "))
            html += QStringLiteral("<I>Notes:</I><BR>") + ReportHtmlText(question.Notes) +
                    QStringLiteral("<BR><BR>");
    }
    return html;
}

QString QuestionReportText(const SessionQuestions &questions, int first, int last, bool withExtras,
                           const QString &shortAppTitle, const std::function<void(int)> &progress) {
    QStringList lines;
    // The loop stops at last or at the first position SessionQuestions does not accept.
    for (int i = first; i <= last && SessionQuestions::isPosition(i); ++i) {
        QString line = QuestionReportEntry(i, questions[i], withExtras);
        // The heading goes in front of the first entry only, before FixupHTML runs over that
        // entry.
        if (lines.isEmpty())
            line.prepend(QuestionReportHeading(shortAppTitle));
        FixupHTML(line);
        lines << line;
        // progress gets each question's position after its entry is added.
        if (progress)
            progress(i);
    }
    // FixupHTML has already turned breaks inside entries into <BR>, so the CR LF joins are the
    // only line breaks left.
    return lines.join(QStringLiteral("\r\n"));
}
