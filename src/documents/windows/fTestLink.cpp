/*
 * Builds the Test Link dialog, whose three buttons hand the typed text to LaunchDoc in different
 * forms. TextToLaunch chooses the text for a button's index, and LaunchWith first shows that text
 * in a box, then launches it and reports a failure. ShowTestLinkWindow keeps one dialog through a
 * guarded pointer that turns null once the dialog deletes itself on close.
 */
#include "documents/windows/fTestLink.h"

#include "documents/Launcher.h"
#include "documents/LinkPaths.h"
#include "documents/windows/HelpKey.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/windows/Controls.h"
#include "startup/basGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using platform::twipsToPixels;

namespace {
// Indexed like cmd and TextToLaunch: buttons 0 and 1 pass the text unchanged, and button 2 passes
// it through EH_FixupFileSlash.
const char *const kCaptions[3] = {
    "ShellExecute",
    "ShellExecute with variables (%LVTDIR%) replaced",
    "ShellExecute LVT style(variables replaced and file:// trimmed off)",
};

QPointer<fTestLink> g_open;
} // namespace

fTestLink::fTestLink(QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fTestLink"));
    setWindowTitle(QStringLiteral("Test Link"));
    // Deleting on close is what resets g_open, so the next ShowTestLinkWindow builds a fresh
    // dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    platform::setBackgroundColour(this, QColor(0xC0, 0xC0, 0xC0));
    setAutoFillBackground(true);

    const int left = twipsToPixels(120);
    const int width = twipsToPixels(6735);
    Label1 =
        new QLabel(QStringLiteral("Enter a link in the field and click a button to test:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(left, twipsToPixels(120), width, twipsToPixels(255));

    // Announced by the label in front of it.
    txt = platform::named(new QLineEdit(this), QStringLiteral("txt"));
    txt->setGeometry(left, twipsToPixels(420), width, twipsToPixels(315));
    Label1->setBuddy(txt);

    for (int i = 0; i < 3; ++i) {
        cmd[i] = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
        cmd[i]->setObjectName(QStringLiteral("cmd(%1)").arg(i));
        cmd[i]->setAutoDefault(false);
        // Buttons stand 480 twips apart from 900, so button 2 starts at 1860 and ends at 2235,
        // inside the 2460-twip height set below.
        cmd[i]->setGeometry(left, twipsToPixels(900 + i * 480), width, twipsToPixels(375));
        // i is captured by value, so each button keeps its own index.
        connect(cmd[i], &QPushButton::clicked, this, [this, i] { LaunchWith(i); });
    }
    setFixedSize(twipsToPixels(6975), twipsToPixels(2460));
    HelpKeyFilter::install(this);
}

// For button 2, "C:/docs/a.pdf" becomes "C:\docs\a.pdf" and a "file:" prefix is stripped; web
// addresses and native paths keep their "/".
QString fTestLink::TextToLaunch(int index, const QString &typed) {
    // The launcher replaces the variables itself, so the first two buttons hand it the same.
    return index == 2 ? EH_FixupFileSlash(typed) : typed;
}

void fTestLink::LaunchWith(int index) {
    const QString text = TextToLaunch(index, txt->text());
    // The arrows frame the exact text, so leading or trailing blanks show before the launch.
    platform::msgBox(QStringLiteral("Calling ShellExecute with parameter ") +
                         basGlobals::BlankLine + QStringLiteral("--->") + text +
                         QStringLiteral("<---"),
                     platform::MsgIcon::None, platform::MsgButtons::OK, basGlobals::AppTitle);
    QString errorText;
    qint16 errorNumber = 0;
    if (!LaunchDoc(text, &errorText, &errorNumber, QStringLiteral("Test")))
        platform::msgBox(QStringLiteral("Error linking to document ") + text + QStringLiteral(".") +
                             basGlobals::BlankLine + errorText + QStringLiteral(" (") +
                             QString::number(errorNumber) + QStringLiteral(")"),
                         platform::MsgIcon::None, platform::MsgButtons::OK, basGlobals::AppTitle);
}

void ShowTestLinkWindow(QWidget *parent) {
    if (!g_open)
        g_open = new fTestLink(parent);
    g_open->show();
    g_open->raise();
    g_open->activateWindow();
}
