/*
 * Builds and runs the non-modal notes window of one question. OpenNotesWindow writes the request
 * into DialogMessage, and the constructor reads QID and note back from it. On a save, SaveNote
 * stores the text through ::SaveNote and writes the stored value to NotesReply. It then starts the
 * question window's TmrRefreshNotes timer so that window applies the note. m_shownText is the
 * baseline for noteChanged, m_closeMark tells closeEvent whether to ask about changes, and
 * limitLength with m_lastLength caps the length.
 */
#include "notes/windows/frmNotes.h"

#include "documents/windows/HelpKey.h"
#include "notes/NotesHandOver.h"
#include "notes/QuestionNotes.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/Controls.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/windows/WindowPlacementUi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using platform::pixelsToTwips;
using platform::twipsToPixels;

using platform::twips;

namespace {

const QString kPlacement = QStringLiteral("frmNotes");
const QString kCancelMark = QStringLiteral("CANCEL");
const QString kTimerName = QStringLiteral("TmrRefreshNotes");
constexpr int kBaseWidth = 4545;
constexpr int kBaseHeight = 4185;
// The resizing rules count the whole window, borders and title bar included.
constexpr int kBorderTwips = 120;
constexpr int kTitleTwips = 400;

QPushButton *button(QWidget *parent, const QString &name, const QString &caption,
                    const QRect &geometry) {
    return platform::pushButton(parent, name, caption, geometry, false);
}

} // namespace

frmNotes::frmNotes(QWidget *questionWindow, ExamDatabase &db)
    : QDialog(questionWindow)
    , m_db(&db) {
    setObjectName(QStringLiteral("frmNotes"));
    // The window deletes itself on closing, so the pointer OpenNotesWindow returns is good only
    // until then.
    setAttribute(Qt::WA_DeleteOnClose);
    // Sizable, without a maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    platform::setBackgroundColour(this, QColor(0xC0, 0xC0, 0xC0));
    setAutoFillBackground(true);
    if (questionWindow)
        setWindowIcon(questionWindow->windowIcon());

    txtNotes = platform::named(new QPlainTextEdit(this), QStringLiteral("txtNotes"),
                               QStringLiteral("Note"));
    txtNotes->setGeometry(twips(120, 120, 4215, 3495));
    // Tab moves the focus on to the buttons instead of typing a tab into the note.
    txtNotes->setTabChangesFocus(true);
    cmdOK =
        button(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"), twips(120, 3720, 855, 375));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                       twips(1200, 3720, 855, 375));
    cmdHelp = button(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"),
                     twips(2280, 3720, 855, 375));
    connect(cmdOK, &QPushButton::clicked, this, &frmNotes::onOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNotes::onCancel);
    connect(cmdHelp, &QPushButton::clicked, this, &frmNotes::onHelp);

    resize(twipsToPixels(kBaseWidth), twipsToPixels(kBaseHeight));
    EH_WndPosSet(this, kPlacement);

    // DialogMessage must already hold the request when the window is built; OpenNotesWindow sets
    // it just before.
    const NotesHandOver request = ReadNotesRequest(basGlobals::DialogMessage);
    m_qid = request.qid;
    setWindowTitle(basGlobals::AppTitle + QStringLiteral(" Notes (Question ID #") + m_qid +
                   QStringLiteral(")"));
    txtNotes->setPlainText(NoteForEditing(request.note));
    // The baseline is read from the box rather than from request.note, so it matches the box's own
    // form of the text and an untouched note does not count as changed.
    m_shownText = txtNotes->toPlainText();
    m_lastLength = m_shownText.size();
    // Connected after the text is loaded, and m_lastLength already holds its length, so a long
    // stored note is kept whole.
    connect(txtNotes, &QPlainTextEdit::textChanged, this, &frmNotes::limitLength);
    arrange();
    HelpKeyFilter::install(this);
}

bool frmNotes::noteChanged() const {
    return txtNotes->toPlainText() != m_shownText;
}

bool frmNotes::SaveNote() {
    // An unchanged text writes nothing and returns false, so OK on an untouched note neither
    // stores nor refreshes.
    if (!noteChanged())
        return false;
    QString stored;
    DbError error;
    // The qualified ::SaveNote is the free storing function; the bare name here would call this
    // member.
    switch (::SaveNote(*m_db, m_qid, NoteForStoring(txtNotes->toPlainText()), &stored, &error)) {
    case NoteSaveResult::NoRow:
        platform::msgBox(QStringLiteral("Error updating Note for question ID #") + m_qid,
                         platform::MsgIcon::None, platform::MsgButtons::OK, basGlobals::AppTitle);
        return false;
    case NoteSaveResult::Failed:
        LogDebug(QStringLiteral("Error in SaveNote: ") + QString::number(error.number) +
                 QStringLiteral(" ") + error.text);
        return false;
    case NoteSaveResult::Saved:
        break;
    }
    // The stored value, not the box text, goes into NotesReply, so the session gets exactly what
    // the table holds.
    PutNotesReply(basGlobals::NotesReply, m_qid, stored);
    // The question window is this window's parent, and the timer is looked up there.
    StartNotesRefresh(parentWidget());
    // The saved text becomes the new baseline, so closing after a save does not ask again.
    m_shownText = txtNotes->toPlainText();
    return true;
}

void frmNotes::reject() {
    onCancel();
}

void frmNotes::onOK() {
    SaveNote();
    // Set after saving so that closeEvent skips the save question, even when the save failed.
    m_closeMark = kCancelMark;
    close();
}

void frmNotes::onCancel() {
    m_closeMark = kCancelMark;
    close();
}

void frmNotes::onHelp() {
    platform::msgBox(
        QStringLiteral("You can use the Notes feature to store your own comments about this "
                       "question.") +
            QStringLiteral("\r\n\r\n") +
            QStringLiteral("You can view your comments in later sessions, or use the 'Notes' "
                           "menu item") +
            QStringLiteral("\r\n") +
            QStringLiteral("on the main window to export all comments for this subject to "
                           "Notepad."),
        platform::MsgIcon::Information, platform::MsgButtons::OK, basGlobals::AppTitle);
}

void frmNotes::closeEvent(QCloseEvent *event) {
    // Only a close not started by OK, Cancel or Esc, such as the title-bar box, asks about
    // changes.
    if (m_closeMark != kCancelMark && noteChanged()) {
        const platform::MsgAnswer answer = platform::msgBox(
            QStringLiteral("Do you want to save your Notes changes for question #") + m_qid +
                QStringLiteral("?"),
            platform::MsgIcon::Question, platform::MsgButtons::YesNo, basGlobals::AppTitle);
        if (answer == platform::MsgAnswer::Yes)
            SaveNote();
    }
    // The placement is saved on every close, whatever the answer.
    SaveWindowPlacement(this, kPlacement);
    event->accept();
}

void frmNotes::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    arrange();
}

void frmNotes::arrange() {
    // At the base size the window counts as 4665 by 4585 twips. That gives a box 4585 − 1200 =
    // 3385 high and 4665 − 400 = 4265 wide, with the buttons at 3785.
    const int width = pixelsToTwips(this->width()) + kBorderTwips;
    const int height = pixelsToTwips(this->height()) + kTitleTwips;
    // Below the thresholds the layout is left alone, so a very small window keeps its last sizes
    // instead of shrinking the box to nothing.
    if (height > 2600) {
        txtNotes->resize(txtNotes->width(), twipsToPixels(height - 1200));
        for (QPushButton *b : {cmdOK, cmdCancel, cmdHelp})
            b->move(b->x(), twipsToPixels(height - 800));
    }
    if (width > 2000)
        txtNotes->resize(twipsToPixels(width - 400), txtNotes->height());
}

// The box takes no more than kMaxNoteLength characters: what was typed or pasted past the
// limit is taken out again. A longer note stored elsewhere is shown whole and may shrink.
void frmNotes::limitLength() {
    const QString text = txtNotes->toPlainText();
    // The allowance is the larger of the limit and the length before this change, so a note
    // already past the limit may stay that long but never grow. Example: a 60050-character note
    // with one character typed gives 60051, and one character is taken out.
    const qsizetype allowed = std::max<qsizetype>(kMaxNoteLength, m_lastLength);
    if (text.size() > allowed) {
        QTextCursor cursor = txtNotes->textCursor();
        // The excess is cut from just before the cursor, where typed or pasted text ends. For a
        // 10-character paste that runs 4 past the allowance, the last 4 pasted are removed.
        const qsizetype excess = text.size() - allowed;
        const int end = cursor.position();
        const int start = int(std::max<qsizetype>(0, end - excess));
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // Blocking signals keeps the removal from re-entering limitLength through textChanged.
        const QSignalBlocker quiet(txtNotes);
        cursor.removeSelectedText();
        txtNotes->setTextCursor(cursor);
    }
    // Updated after any trim, so a note that shrank lowers the allowance for later edits.
    m_lastLength = txtNotes->toPlainText().size();
}

frmNotes *OpenNotesWindow(QWidget *questionWindow, ExamDatabase &db, qint32 qid,
                          const QString &note) {
    // Without a parent no existing window is looked for, and a new one always opens.
    if (questionWindow) {
        if (auto *open =
                questionWindow->findChild<frmNotes *>(QString(), Qt::FindDirectChildrenOnly);
            open && open->isVisible()) {
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    // Written just before construction, since the constructor reads the request from
    // DialogMessage.
    PutNotesRequest(basGlobals::DialogMessage, qid, note);
    auto *window = new frmNotes(questionWindow, db);
    window->show();
    return window;
}

void StartNotesRefresh(QWidget *questionWindow) {
    QTimer *timer =
        questionWindow ? questionWindow->findChild<QTimer *>(kTimerName, Qt::FindDirectChildrenOnly)
                       : nullptr;
    if (timer)
        timer->start();
    else
        LogDebug(QStringLiteral("No running question window to refresh the Notes of"));
}
