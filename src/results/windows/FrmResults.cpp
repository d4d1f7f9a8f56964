/*
 * Shows an exam's results: it reads the figures from the hand-over text the question window left
 * in basGlobals::WindowMessage, draws the required and achieved scores as bars over a 0 to 1000
 * scale, and shows the verdict in green or red. The subcategory tally runs only when Detail or
 * Report first needs it and is then kept for the window's life. Detail passes the tally's results
 * to the detailed-results window; Report turns them into an HTML file that is written and then
 * opened. The window's position is saved on close and restored on open, but its size never is.
 */
#include "results/windows/FrmResults.h"

#include "documents/windows/HelpKey.h"
#include "mainwindow/ExamOpening.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/BusyCursor.h"
#include "platform/windows/Controls.h"
#include "results/ResultsReport.h"
#include "results/windows/FrmScore.h"
#include "startup/basGlobals.h"
#include "storage/windows/WindowPlacementUi.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <memory>

using platform::twipsToPixels;

using platform::twips;

namespace {

// Key of the saved position, used by EH_WndPosSet when opening and by SaveWindowPlacement when
// closing.
const QString kPlacement = QStringLiteral("frmResults");
// Window size in twips, converted to pixels for the fixed size.
constexpr int kBaseWidth = 7800;
constexpr int kBaseHeight = 3975;

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &geometry) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption,
                    const QRect &geometry) {
    return platform::pushButton(parent, name, caption, geometry, true);
}

// The scale under the two bars: a tick for every tenth of the range, numbered 0 to 1000.
QPixmap scalePicture(const QSize &size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(8, size.height() / 2 - 2));
    painter.setFont(font);
    // w is the last pixel column, so the tick for i = 10 lands on the right edge rather than one
    // pixel past it.
    const int w = size.width() - 1;
    painter.drawLine(0, 0, w, 0);
    // Eleven ticks at tenths of w by integer division; for w = 379 they fall at 0, 37, 75 and so
    // on up to 379. Every fifth tick (0, 500, 1000) is longer and carries its number.
    for (int i = 0; i <= 10; ++i) {
        const int x = std::min(w, i * w / 10);
        painter.drawLine(x, 0, x, i % 5 == 0 ? size.height() / 3 : size.height() / 5);
        if (i % 5 != 0)
            continue;
        const QString text = QString::number(i * 100);
        const int width = painter.fontMetrics().horizontalAdvance(text);
        // Each number is centred on its tick but clamped inside the picture, so "0" starts at the
        // left edge and "1000" ends at the right.
        const int left = std::clamp(x - width / 2, 0, size.width() - width);
        painter.drawText(QRect(left, size.height() / 3, width, size.height() - size.height() / 3),
                         Qt::AlignCenter, text);
    }
    return picture;
}

} // namespace

FrmResults::FrmResults(QWidget *owner, OpenExam *exam)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_exam(exam) {
    setObjectName(QStringLiteral("FrmResults"));
    setWindowTitle(QStringLiteral("Exam Results"));
    setModal(true);
    setFont(platform::windowFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    platform::setBackgroundColour(this, QColor(0xC0, 0xC0, 0xC0));
    setAutoFillBackground(true);
    if (owner)
        setWindowIcon(owner->windowIcon());
    buildControls();
    HelpKeyFilter::install(this);

    // The hand-over is copied because basGlobals::WindowMessage is shared: ShowDetailedResults
    // overwrites it, and the tally and figures must keep reading this window's text.
    m_handOver = basGlobals::WindowMessage;
    placeWindow();
    Label2->setText(basGlobals::ExamInfo.ExamInfoName);
    lblStat->clear();
    // The figures come from the copied hand-over, with the exam's passing score supplied alongside
    // it.
    m_figures = ReadResultsFigures(m_handOver, basGlobals::ExamInfo.ExamInfoPassingScore);
    showFigures();
}

void FrmResults::buildControls() {
    Label1[2] = label(this, QStringLiteral("Label1(2)"), QStringLiteral("Exam:"),
                      twips(150, 120, 855, 330));
    Label1[2]->setFont(platform::windowFont(QStringLiteral("Arial"), 12, true));
    Label1[2]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label2 = label(this, QStringLiteral("Label2"), QString(), twips(1080, 120, 6585, 660));
    Label2->setFont(platform::windowFont(QStringLiteral("MS Sans Serif"), 12, true));
    Label2->setWordWrap(true);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    fraMain = platform::named(new QFrame(this), QStringLiteral("fraMain"));
    fraMain->setFrameShape(QFrame::Box);
    fraMain->setFrameShadow(QFrame::Sunken);
    fraMain->setGeometry(twips(120, 720, 7575, 2655));

    Label1[0] = label(fraMain, QStringLiteral("Label1(0)"), QStringLiteral("Required Score"),
                      twips(120, 360, 1395, 255));
    Label1[0]->setFont(platform::windowFont(QStringLiteral("Arial"), 8.25, true));
    Label1[1] = label(fraMain, QStringLiteral("Label1(1)"), QStringLiteral("Your Results"),
                      twips(120, 840, 1395, 255));
    // Bar 0 shows the required score and bar 1 the user's; both run from 0 to 100 and get their
    // values through ResultsGaugeValue.
    for (int i = 0; i < 2; ++i) {
        auto *bar = new QProgressBar(fraMain);
        bar->setObjectName(QStringLiteral("GResult(%1)").arg(i));
        bar->setAccessibleName(i == 0 ? QStringLiteral("Required Score")
                                      : QStringLiteral("Your Results"));
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setGeometry(twips(1560, i == 0 ? 360 : 840, 5655, 255));
        GResult[std::size_t(i)] = bar;
    }
    Image1 = label(fraMain, QStringLiteral("Image1"), QString(), twips(1485, 1320, 5700, 435));
    Image1->setAccessibleName(QStringLiteral("Scale"));
    Image1->setAccessibleDescription(QStringLiteral("0 to 1000"));
    // The scale picture is painted at the label's own size so that it fills the label exactly.
    Image1->setPixmap(scalePicture(Image1->size()));

    Label1[3] = label(fraMain, QStringLiteral("Label1(3)"), QStringLiteral("STATUS:"),
                      twips(120, 1800, 1395, 255));
    LblStatus =
        label(fraMain, QStringLiteral("LblStatus"), QString(), twips(1560, 1800, 1500, 255));
    Label1[4] = label(fraMain, QStringLiteral("Label1(4)"), QStringLiteral("You Scored:"),
                      twips(120, 2160, 1395, 255));
    LblYourScore =
        label(fraMain, QStringLiteral("LblYourScore"), QString(), twips(1560, 2160, 540, 255));
    Label1[5] = label(fraMain, QStringLiteral("Label1(5)"), QStringLiteral("You Needed:"),
                      twips(2160, 2160, 1395, 255));
    LblYouNeeded =
        label(fraMain, QStringLiteral("LblYouNeeded"), QString(), twips(3600, 2160, 720, 255));
    // Shows the tally's progress texts and "Creating Report...", set through setStatusText.
    lblStat = label(fraMain, QStringLiteral("lblStat"), QString(), twips(4440, 1920, 2895, 615));
    lblStat->setWordWrap(true);
    lblStat->setTextFormat(Qt::PlainText);

    Command1 =
        button(this, QStringLiteral("Command1"), QStringLiteral("OK"), twips(120, 3480, 1215, 375));
    cmdDetail = button(this, QStringLiteral("cmdDetail"), QStringLiteral("&Detail"),
                       twips(1560, 3480, 1215, 375));
    CmdPrint = button(this, QStringLiteral("CmdPrint"), QStringLiteral("&Report"),
                      twips(3000, 3480, 1215, 375));
    Command1->setDefault(true);
    // Detail tallies on first use, then hands BuildSimTestResults's text to ShowDetailedResults,
    // which runs the graph window modally over this one.
    connect(cmdDetail, &QPushButton::clicked, this, [this] {
        if (ensureTallied())
            ShowDetailedResults(this, m_tally.BuildSimTestResults());
    });
    connect(Command1, &QPushButton::clicked, this, &FrmResults::accept);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmResults::onReport);
}

void FrmResults::placeWindow() {
    const QSize base(twipsToPixels(kBaseWidth), twipsToPixels(kBaseHeight));
    resize(base);
    EH_WndPosSet(this, kPlacement);
    // Only the position is restored; the window keeps its own size.
    setFixedSize(base);
    const QScreen *screen = this->screen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    // A window left exactly at its screen's top-left corner is centred; any other restored
    // position stands.
    if (pos() == origin)
        CenterWindow(this);
}

void FrmResults::showFigures() {
    GResult[0]->setValue(ResultsGaugeValue(m_figures.requiredScore));
    GResult[1]->setValue(ResultsGaugeValue(m_figures.yourScore));
    LblYourScore->setText(QString::number(m_figures.yourScore));
    LblYouNeeded->setText(QString::number(m_figures.requiredScore));
    // The colour follows ResultsPassed while the text comes from ResultsVerdict; both get the same
    // two scores, so they agree.
    const bool passed = ResultsPassed(m_figures.yourScore, m_figures.requiredScore);
    LblStatus->setText(ResultsVerdict(m_figures.yourScore, m_figures.requiredScore));
    platform::setTextColour(LblStatus, passed ? QColor(0x00, 0x80, 0x00) : QColor(0xFF, 0, 0));
}

void FrmResults::setStatusText(const QString &text) {
    lblStat->setText(text);
    // repaint rather than update paints the text at once, because the tally and the file writing
    // run without returning to the event loop.
    lblStat->repaint();
}

bool FrmResults::ensureTallied() {
    // Once tallied, the early return lets Detail and Report share one tally.
    if (m_tally.tallied())
        return true;
    // Without an exam nothing is tallied, and Detail and Report then do nothing.
    if (!m_exam)
        return false;
    QList<ResultMessage> messages;
    {
        platform::BusyCursor busy;
        m_tally.Run(
            m_exam->groups(), m_exam->database(), m_handOver,
            [this](const QString &text) { setStatusText(text); }, &messages);
    }
    // The messages gathered during the run are shown only after the busy pointer is gone.
    for (const ResultMessage &message : messages)
        platform::msgBox(message.text, message.icon, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
    // Returns the tally's own state, so a run that did not finish leaves Detail and Report
    // inactive and lets the next click run it again.
    return m_tally.tallied();
}

void FrmResults::onReport() {
    if (ensureTallied())
        WriteResultsReport();
}

void FrmResults::WriteResultsReport() {
    // The time is read once, so the file name, the date and time texts and the test ID all agree.
    const QDateTime now = platform::clock().now();
    const QString title = basGlobals::ExamInfo.ExamInfoName;
    const QString path = GetReportFileName(title, now);
    ResultsReportInput input;
    input.appTitle = basGlobals::AppTitle;
    input.testType = m_figures.testType;
    input.numCorrect = m_figures.numCorrect;
    input.numQuestions = m_figures.numQuestions;
    input.yourScore = m_figures.yourScore;
    input.requiredScore = m_figures.requiredScore;
    // Title and verdict are taken from the labels as shown, so the report repeats the window's own
    // texts.
    input.examTitle = Label2->text();
    input.verdict = LblStatus->text();
    input.rows = m_tally.subcategories();
    const QString html = ResultsReportHtml(input, ReportDateText(now), ReportTimeText(now),
                                           ReportTestId(title, now, m_figures.yourScore));

    // Held in a unique_ptr so the busy pointer can be released before each message box, yet still
    // ends at the function's end.
    auto busy = std::make_unique<platform::BusyCursor>();
    setStatusText(QStringLiteral("Creating Report..."));
    QString error;
    // On a failed write the status is cleared and the pointer released before the message, and
    // nothing is opened.
    if (!WriteReportFile(path, html, &error)) {
        setStatusText(QString());
        busy.reset();
        platform::msgBox(QStringLiteral("Error Printing Results! (") + error + QLatin1Char(')'),
                         platform::MsgIcon::Critical, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
        return;
    }
    // An opening failure shows the launcher's message; the written file stays where it is.
    if (const QString failure = OpenReportFile(path); !failure.isEmpty()) {
        busy.reset();
        platform::msgBox(failure, platform::MsgIcon::None, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
    }
    setStatusText(QString());
}

void FrmResults::done(int result) {
    // OK, Esc and the close button all close through done, so the position is saved on every
    // close.
    SaveWindowPlacement(this, kPlacement);
    QDialog::done(result);
}
