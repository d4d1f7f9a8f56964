/*
 * Runs the whole import of a question file from the main window. It lets the user pick a file,
 * refuses unreadable, oversized or empty ones, guesses the format and reads the file behind a
 * progress bar. It then plans the import under a busy cursor, shows the summary, writes the exam
 * behind a second progress bar and opens it as the current exam. A failing step shows its own
 * message and stops, while a cancelled read or write, or a cancelled file or summary dialog, stops
 * without one. One TilePainter serves both the plan and the write.
 */
#include "exchange/windows/ImportQuestions.h"

#include "exchange/ExchangeFormat.h"
#include "exchange/ImportPlan.h"
#include "exchange/ImportWriter.h"
#include "exchange/pictures/TilePainter.h"
#include "exchange/windows/FrmImportSummary.h"
#include "mainwindow/ExamOpening.h"
#include "mainwindow/windows/fMain.h"
#include "platform/Services.h"
#include "platform/windows/BusyCursor.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>

namespace {

// Files larger than this are no question files; reading them whole would only cost memory.
constexpr qint64 kLargestFile = 256 * 1024 * 1024;

void errorBox(const QString &text) {
    platform::msgBox(text, platform::MsgIcon::Critical, platform::MsgButtons::OK,
                     basGlobals::AppTitle);
}

// A progress bar for long reads and writes; it shows itself only when the work takes a while.
class ProgressWindow {
public:
    // The range 0 to 1000 lets any count be scaled onto the bar. The dialog appears only after 400
    // ms, and with auto close and reset off it stays up until the object leaves its scope.
    ProgressWindow(QWidget *parent, const QString &label)
        : m_dialog(label, QStringLiteral("Cancel"), 0, 1000, parent) {
        m_dialog.setObjectName(QStringLiteral("FrmImportProgress"));
        m_dialog.setWindowTitle(QStringLiteral("Import Questions"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(400);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
    }
    exchange::Progress callback() {
        // Maps done of total onto 0..1000, so 3 of 8 gives 375 and a zero total shows 0. Returning
        // false tells the work to stop once Cancel has been pressed.
        return [this](qint64 done, qint64 total) {
            const int value =
                total > 0 ? int(qBound(qint64(0), done * 1000 / total, qint64(1000))) : 0;
            // Drawing costs more than a step of the work: only a visible change is shown.
            if (value != m_dialog.value())
                m_dialog.setValue(value);
            return !m_dialog.wasCanceled();
        };
    }
    bool cancelled() const { return m_dialog.wasCanceled(); }

private:
    QProgressDialog m_dialog;
};

// Joins the titles of the readable formats as "A, B or C" for the message about an unknown file.
QString formatTitles() {
    QStringList titles;
    for (const exchange::Format &format : exchange::formats()) {
        if (format.read)
            titles << format.title;
    }
    const QString last = titles.takeLast();
    return titles.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace

void ImportQuestions(fMain *main) {
    platform::FileOpenRequest request;
    request.title = QStringLiteral("Import Questions");
    request.filter = exchange::importFileFilter();
    request.filterIndex = 1;
    request.initialDir = QDir::homePath();
    const std::optional<QString> chosen = platform::fileDialog().getOpenFileName(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = *chosen;
    const QString fileName = QFileInfo(path).fileName();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errorBox(QStringLiteral("Cannot read %1: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > kLargestFile) {
        errorBox(QStringLiteral("%1 is too large for a question file.").arg(fileName));
        return;
    }
    const QByteArray data = file.readAll();
    file.close();
    // A file holding only whitespace also counts as empty.
    if (data.trimmed().isEmpty()) {
        platform::msgBox(QStringLiteral("The file %1 is empty.").arg(fileName),
                         platform::MsgIcon::Exclamation, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
        return;
    }
    const exchange::Source source{data, path};
    const exchange::Format *format = exchange::guessFormat(source);
    if (!format) {
        errorBox(
            QStringLiteral("The file %1 is not a %2 question file.").arg(fileName, formatTitles()));
        return;
    }

    exchange::Document document;
    exchange::ReadError readError;
    bool read = false;
    {
        // The block closes the progress window before any message box appears.
        ProgressWindow progress(main, QStringLiteral("Reading %1...").arg(fileName));
        read = format->read(source, &document, &readError, progress.callback());
    }
    if (!read) {
        // A cancelled read ends without a message.
        if (!readError.cancelled)
            errorBox(QStringLiteral("The file %1 cannot be imported as %2.")
                         .arg(fileName, format->title) +
                     basGlobals::BlankLine + readError.text());
        return;
    }

    const exchange::TilePainter painter;
    exchange::ImportPlan plan;
    {
        platform::BusyCursor busy;
        // The default exam name comes from the file name without its last suffix, so "exam.v2.xml"
        // gives "exam.v2".
        plan = exchange::planImport(document, QFileInfo(path).completeBaseName(), painter);
    }
    if (plan.questions.isEmpty()) {
        QString text;
        if (plan.questionsInFile == 0) {
            text = QStringLiteral("The file %1 holds no questions.").arg(fileName);
        } else {
            QStringList reasons;
            // At most the first 10 reasons are listed, which keeps the box short.
            for (const exchange::QuestionRemark &remark : std::as_const(plan.skipped).mid(0, 10))
                reasons << QStringLiteral("%1. %2: %3")
                               .arg(remark.number)
                               .arg(remark.label, remark.text);
            text = QStringLiteral("None of the %1 questions in %2 can be imported:")
                       .arg(plan.questionsInFile)
                       .arg(fileName) +
                   basGlobals::BlankLine + reasons.join(QStringLiteral("\r\n"));
        }
        platform::msgBox(text, platform::MsgIcon::Exclamation, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
        return;
    }

    FrmImportSummary summary(plan, path, main);
    if (summary.exec() != QDialog::Accepted)
        return;
    const QString examName = summary.examName();
    const QString examPath = summary.examPath();

    QString error;
    bool written = false;
    bool cancelled = false;
    {
        ProgressWindow progress(
            main, QStringLiteral("Writing %1...").arg(QFileInfo(examPath).fileName()));
        platform::BusyCursor busy;
        written = exchange::writeImportedExam(plan, examName, examPath, painter,
                                              progress.callback(), &error);
        // Cancellation is read inside the block, before the dialog is destroyed. A write that
        // finished even though Cancel was pressed still counts as written and goes on.
        cancelled = progress.cancelled();
    }
    if (!written && cancelled)
        return;
    if (!written) {
        errorBox(QStringLiteral("The exam %1 could not be written.").arg(examName) +
                 basGlobals::BlankLine + error);
        return;
    }
    LogDebug(QStringLiteral("Imported ") + QDir::toNativeSeparators(path) + QStringLiteral(" as ") +
             QDir::toNativeSeparators(examPath));

    // Opened the way "Change Exam" opens the exam chosen in the selection dialog.
    ExamInfoRecord info = basGlobals::ExamInfo;
    DbError dbError;
    // A copy of the global record is filled. The global is replaced only after the file reads, so
    // a failure leaves the current exam's information unchanged.
    if (!ReadExamInfoFile(examPath, &info, &dbError)) {
        errorBox(OpenErrorMessage(dbError, examPath));
        return;
    }
    basGlobals::ExamInfo = info;
    if (main->OpenDB(QStringLiteral("SINGLE")))
        LogDebug(QStringLiteral("Open succeeded"));
}
