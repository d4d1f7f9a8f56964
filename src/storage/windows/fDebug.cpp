/*
 * Implements the Debug window that shows logged lines, and the sink that feeds LogDebug into it.
 * DebugWindowSink creates the window on the first line, placed under the top-level widget named
 * "fMain", and holds it in a QPointer that becomes null once the window deletes itself on close.
 * The window keeps its text with CR LF breaks in m_text and shows a copy with plain breaks. Its
 * check box mirrors "DEBUGLOG". Every close clears basGlobals::DebugEnabled, but only a close by
 * the user also writes "SHOWDEBUG"=N.
 */
#include "storage/windows/fDebug.h"

#include "documents/windows/HelpKey.h"
#include "platform/Twips.h"
#include "platform/windows/Controls.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QScrollBar>

using platform::twipsToPixels;

namespace {
QWidget *findMainWindow() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->objectName() == QStringLiteral("fMain"))
            return w;
    }
    return nullptr;
}
} // namespace

fDebug::fDebug(QWidget *anchor) {
    setObjectName(QStringLiteral("fDebug"));
    setWindowTitle(QStringLiteral("Debug"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(twipsToPixels(6375), twipsToPixels(4470));

    chkLog = new QCheckBox(QStringLiteral("&Log to file: ") + LogFilePath(), this);
    chkLog->setObjectName(QStringLiteral("chkLog"));
    chkLog->move(twipsToPixels(120), twipsToPixels(60));
    chkLog->adjustSize();
    // Only an exact "Y" ticks the box; a missing setting reads as off.
    chkLog->setChecked(GetSetting(QStringLiteral("DEBUGLOG")) == QStringLiteral("Y"));
    // Connected after the first setChecked, so opening the window never rewrites "DEBUGLOG".
    connect(chkLog, &QCheckBox::toggled, this, &fDebug::onLogToggled);

    txtDebug = platform::named(new QPlainTextEdit(this), QStringLiteral("txtDebug"),
                               QStringLiteral("Debug log"));
    txtDebug->setReadOnly(true);
    txtDebug->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDebug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDebug->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text box is 360 twips narrower and 760 twips shorter than the window, the same margins
    // resizeEvent keeps.
    txtDebug->setGeometry(twipsToPixels(120), twipsToPixels(360), twipsToPixels(6375 - 360),
                          twipsToPixels(4470 - 760));

    HelpKeyFilter::install(this);

    if (anchor) {
        setWindowIcon(anchor->windowIcon());
        placeUnder(anchor);
    }
}

void fDebug::placeUnder(QWidget *anchor) {
    const QRect frame = anchor->frameGeometry();
    int top = frame.bottom() + 1;
    const QScreen *screen = anchor->screen() ? anchor->screen() : QApplication::primaryScreen();
    // When the row below the anchor's frame is past the screen bottom, the window moves up by 1000
    // twips instead.
    if (screen && top > screen->geometry().bottom())
        top -= twipsToPixels(1000);
    move(frame.left(), top);
}

void fDebug::appendText(const QString &text, bool refreshNow) {
    // The whole text is rebuilt and set on every append. The shown copy turns CR LF into LF and
    // drops one final break, so the box does not end in an empty line.
    m_text = TrimDebugText(m_text + text);
    QString shown = m_text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    txtDebug->setPlainText(shown);
    // Keep the newest line in view.
    txtDebug->moveCursor(QTextCursor::End);
    txtDebug->verticalScrollBar()->setValue(txtDebug->verticalScrollBar()->maximum());
    // repaint paints at once rather than waiting for the event loop to run.
    if (refreshNow)
        txtDebug->repaint();
}

bool fDebug::logToFile() const {
    return chkLog->isChecked();
}

void fDebug::onLogToggled(bool checked) {
    PutSetting(QStringLiteral("DEBUGLOG"), checked ? QStringLiteral("Y") : QStringLiteral("N"));
}

// The flag has to be set before close(), because closeEvent reads it to decide whether to write
// "SHOWDEBUG".
void fDebug::closeByProgram() {
    m_closingByProgram = true;
    close();
}

void fDebug::closeEvent(QCloseEvent *event) {
    basGlobals::DebugEnabled = false;
    if (!m_closingByProgram)
        PutSetting(QStringLiteral("SHOWDEBUG"), QStringLiteral("N"));
    event->accept();
}

void fDebug::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (!txtDebug)
        return;
    // Below 1000 twips in either direction the text box keeps that dimension, so subtracting the
    // margin never leaves it negative or tiny.
    const int limit = twipsToPixels(1000);
    if (height() > limit)
        txtDebug->resize(txtDebug->width(), height() - twipsToPixels(760));
    if (width() > limit)
        txtDebug->resize(width() - twipsToPixels(360), txtDebug->height());
}

void DebugWindowSink::appendLine(const QString &line, bool refreshNow) {
    // After the window deletes itself on close, the QPointer reads null and the next line opens a
    // fresh window.
    if (!m_window) {
        m_window = new fDebug(findMainWindow());
        m_window->show();
    }
    m_window->appendText(line, refreshNow);
}

bool DebugWindowSink::logToFile() const {
    // With no window open nothing is copied to the file, whatever "DEBUGLOG" holds.
    return m_window && m_window->logToFile();
}

void DebugWindowSink::closeWindow() {
    if (m_window)
        m_window->closeByProgram();
}

DebugWindowSink &DebugWindowSink::instance() {
    // Built on the first call and kept until the program ends.
    static DebugWindowSink sink;
    return sink;
}
