#pragma once

#include "results/ResultTally.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The HTML results report of a finished exam, written into the folder "Reports" of the program
// folder. Every text that comes from the exam or the user is escaped, so a title or a
// subcategory name with "<" or "&" reads as written and cannot change the page.

struct ResultsReportInput {
    QString appTitle;
    qint16 testType = 4; // 4 simulated exam, anything else adaptive
    qint16 numCorrect = 0;
    qint16 numQuestions = 0;
    qint16 yourScore = 0;
    qint16 requiredScore = 0;
    QString examTitle; // as the results window shows it
    QString verdict;   // "PASS" or "FAIL"
    QList<ResultSubcategory> rows;
};

// Text for the page: HTML special characters as entities, and every character beyond ASCII as
// a numeric reference, so the file reads the same whatever encoding a browser assumes.
QString ReportHtmlText(const QString &text);

// "---" without answers, else right / (right + wrong) x 100 rounded half to even, with "%".
QString ReportPercentage(int right, int wrong);

// The check code at the end of the report: the exam title's letters and digits upper-cased
// and reversed ("X" when it has none), a blank, and a number built from the day, month, hour,
// minute and score.
QString ReportTestId(const QString &examTitle, const QDateTime &when, int score);

// The report's file name (no folder): title + " - Question Report " + M-D-YYYY + two blanks +
// H.mm.ss + ".htm", with \ / : ; ' " < > replaced by ".".
QString ReportFileName(const QString &examTitle, const QDateTime &when);

// The "Reports" folder of the program folder (its existing spelling in any letter case),
// created when missing; creation errors are left to the writing step.
QString ReportsFolder();
// ReportsFolder() + "/" + ReportFileName(...).
QString GetReportFileName(const QString &examTitle, const QDateTime &when);

// The system's short date and time texts.
QString ReportDateText(const QDateTime &when);
QString ReportTimeText(const QDateTime &when);

// The report: one line of HTML, without the line break that ends the file.
QString ResultsReportHtml(const ResultsReportInput &input, const QString &dateText,
                          const QString &timeText, const QString &testId);

// Writes html and a line break to path, replacing any old file only once the new one is
// complete. False with *error (the reason) on failure.
bool WriteReportFile(const QString &path, const QString &html, QString *error = nullptr);
// Opens a written report through the launcher (link class "Reports"). Empty when it opened,
// else the message for the user: "Error launching report: " + path + "." + blank line + the
// launcher's text + " (" + its number + ")".
QString OpenReportFile(const QString &path);
