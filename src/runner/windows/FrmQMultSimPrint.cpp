// Printing questions: the File menu writes an HTML report of the questions and opens it in the
// browser, where the user prints.
#include "runner/windows/FrmQMultSim.h"

#include "platform/Services.h"
#include "platform/windows/BusyCursor.h"
#include "presentation/QuestionReport.h"
#include "results/ResultsReport.h"
#include "startup/basGlobals.h"

#include <QAction>
#include <QDir>
#include <QLabel>

#include <memory>

// Yes includes correct answers, notes and explanations. Any other answer prints the questions
// alone, either all of them or only the current position.
void FrmQMultSim::onPrintQuestions(bool allQuestions) {
    const platform::MsgAnswer answer = platform::msgBox(
        QStringLiteral("Do you want to print the question(s) with correct answers marked, notes "
                       "and explanations?"),
        platform::MsgIcon::Question, platform::MsgButtons::YesNo, basGlobals::AppTitle);
    WriteQuestionReport(allQuestions, m_position, answer == platform::MsgAnswer::Yes);
}

// The report file is named from the exam name and the current time. The busy cursor is held in a
// unique_ptr so it can be dropped before each message box. Print All stays hidden and the timer
// label reads "Creating..." until both are restored on every path.
void FrmQMultSim::WriteQuestionReport(bool allQuestions, int position, bool withExtras) {
    const QString path =
        GetReportFileName(basGlobals::ExamInfo.ExamInfoName, platform::clock().now());
    auto busy = std::make_unique<platform::BusyCursor>();
    MnuPrintAll->setVisible(false);
    const QString timerCaption = LblTimer->text();
    LblTimer->setText(QStringLiteral("Creating..."));
    const QString numberCaption = lblQNum->text();

    // All questions means 1 to m_count. Otherwise first and last are both the given position, so
    // one question is printed.
    const int first = allQuestions ? 1 : position;
    const int last = allQuestions ? m_count : position;
    // The callback puts each question's number on lblQNum and repaints it at once, showing
    // progress while the report is built. The saved caption is put back afterwards.
    const QString html = QuestionReportText(m_questions, first, last, withExtras,
                                            basGlobals::AppTitleShort, [this](int i) {
                                                lblQNum->setText(QString::number(i));
                                                lblQNum->repaint();
                                            });
    lblQNum->setText(numberCaption);

    QString error;
    // If writing fails, the timer caption and Print All are restored, the error is shown, and the
    // report is not opened.
    if (!WriteReportFile(path, html, &error)) {
        LblTimer->setText(timerCaption);
        busy.reset();
        platform::msgBox(QStringLiteral("Error creating report.\r\n") + error,
                         platform::MsgIcon::Information, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
        MnuPrintAll->setVisible(true);
        return;
    }
    // A non-empty result is a failure message. It is shown, and the cleanup still runs after it.
    if (const QString failure = OpenReportFile(path); !failure.isEmpty()) {
        busy.reset();
        platform::msgBox(failure, platform::MsgIcon::None, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
    }
    busy.reset();
    MnuPrintAll->setVisible(true);
    LblTimer->setText(timerCaption);
}
