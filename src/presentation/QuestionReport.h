#pragma once

#include "runner/SessionQuestion.h"

#include <QString>
#include <functional>

// The question report: the questions of a session as simple HTML, one line per question, for
// the user to print from a browser. Texts from the exam and the user are escaped the way the
// results report escapes them (ReportHtmlText): "<", ">", "&", quotes as entities and every
// character beyond ASCII as a numeric reference, so the file reads the same in any encoding
// and exam text cannot add markup or script to the page. Picture and link addresses become
// file URLs into the program folder.

// A question text with markup as HTML: pictures as IMG, links as A, texts as they read, "<BR>"
// between the elements; a picture missing in the program folder shows "error.png".
QString QuestionTextToHTML(const QString &text);

// Line breaks as "<BR>": CR LF, a lone CR and a lone LF each give one "<BR>" (exam texts
// written on this platform end their lines with LF alone).
void FixupHTML(QString &text);

// The question's web links ("WebCount", "WebURL"n, "WebCaption"n) as links, each followed by
// "<BR>". A local file that is missing is looked for in the folder remembered for explanation
// links of the open exam.
QString EH_GetHTMLForWebLinks(const QString &webText);

// The heading that opens the first line: "<HTML><H2>" + title + " Questions and Answers</H2>".
QString QuestionReportHeading(const QString &shortAppTitle);

// The HTML of one reported question, numbered number, before FixupHTML. withExtras adds the
// correct-answer stars, the explanation and the notes.
QString QuestionReportEntry(int number, const SessionQuestion &question, bool withExtras);

// The whole report: the heading and one line per position from first to last, CR LF between
// the lines (no line break after the last). progress(position) is called after each line.
QString QuestionReportText(const SessionQuestions &questions, int first, int last, bool withExtras,
                           const QString &shortAppTitle,
                           const std::function<void(int)> &progress = {});
