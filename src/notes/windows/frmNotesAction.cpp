/*
 * Builds the fixed-size choice between exporting and deleting all notes, and hands the choice back
 * through DialogMessage. The buttons set the choice and mark the close as their own with
 * m_byButton. closeEvent clears the choice for any other close. For anything but Cancel it
 * validates the editor path, keeping the dialog open if the check fails and storing the path
 * otherwise.
 */
#include "notes/windows/frmNotesAction.h"

#include "documents/windows/HelpKey.h"
#include "notes/NotesEditor.h"
#include "platform/Twips.h"
#include "platform/windows/Controls.h"
#include "startup/basGlobals.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using platform::twipsToPixels;

using platform::twips;

namespace {

const QString kExport = QStringLiteral("Export");
const QString kDeleteAll = QStringLiteral("DeleteAll");
const QString kCancel = QStringLiteral("Cancel");

} // namespace

frmNotesAction::frmNotesAction(QWidget *mainWindow)
    : QDialog(mainWindow) {
    setObjectName(QStringLiteral("frmNotesAction"));
    setWindowTitle(QStringLiteral("Notes"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    if (mainWindow)
        setWindowIcon(mainWindow->windowIcon());
    platform::setBackgroundColour(this, QColor(0xC0, 0xC0, 0xC0));
    setAutoFillBackground(true);

    Opt[0] = new QRadioButton(QStringLiteral("&Export all Notes to:"), this);
    Opt[0]->setObjectName(QStringLiteral("Opt(0)"));
    Opt[0]->setGeometry(twips(240, 280, 2220, 255));
    Opt[1] = new QRadioButton(QStringLiteral("&Delete all Notes"), this);
    Opt[1]->setObjectName(QStringLiteral("Opt(1)"));
    Opt[1]->setGeometry(twips(240, 720, 2220, 255));
    // Export is the starting choice.
    Opt[0]->setChecked(true);
    Label1 = new QLabel(QStringLiteral("Full path to text editor"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(2520, 120, 2535, 225));
    // Announced by the label in front of it.
    txtEditor = platform::named(new QLineEdit(this), QStringLiteral("txtEditor"));
    txtEditor->setGeometry(twips(2520, 360, 2535, 285));
    Label1->setBuddy(txtEditor);
    // The editor's path belongs to the first choice, on the same line: Tab reads it there.
    setTabOrder(Opt[0], txtEditor);
    setTabOrder(txtEditor, Opt[1]);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(240, 1320, 1095, 375));
    // With auto-default off, focus on OK does not take the default role from Cancel.
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twips(1560, 1320, 1095, 375));
    // Enter presses Cancel, wherever the focus is but on OK.
    cmdCancel->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmNotesAction::onOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNotesAction::onCancel);

    setFixedSize(twipsToPixels(5145), twipsToPixels(1830));
    txtEditor->setText(EditorFieldText());
    HelpKeyFilter::install(this);
}

void frmNotesAction::reject() {
    onCancel();
}

void frmNotesAction::onOK() {
    // The final branch leaves DialogMessage empty when neither option is checked.
    if (Opt[0]->isChecked())
        basGlobals::DialogMessage = kExport;
    else if (Opt[1]->isChecked())
        basGlobals::DialogMessage = kDeleteAll;
    else
        basGlobals::DialogMessage.clear();
    // Set just before closing so that closeEvent can tell this close from the close box.
    m_byButton = true;
    close();
}

void frmNotesAction::onCancel() {
    basGlobals::DialogMessage = kCancel;
    m_byButton = true;
    close();
}

void frmNotesAction::closeEvent(QCloseEvent *event) {
    // The close box chooses nothing, even after an OK whose editor check kept the dialog open.
    if (!m_byButton)
        basGlobals::DialogMessage.clear();
    // Reset at once, so a close that a failed check kept open counts as the close box if the user
    // then closes from the title bar.
    m_byButton = false;
    // An empty choice is not kCancel, so closing with the close box still checks and stores the
    // editor path.
    if (basGlobals::DialogMessage != kCancel) {
        if (!ValidateEditor(txtEditor->text())) {
            // Ignoring the event keeps the dialog open, and DialogMessage still holds the choice.
            event->ignore();
            return;
        }
        StoreEditorSetting(txtEditor->text());
    }
    event->accept();
}
