#pragma once

#include "presentation/QuestionMarkup.h"

#include <QList>
#include <QString>

// What the explanation window shows: first the question's web links, then the explanation's
// texts and pictures, in that order.

// One web link of a question's Web text.
struct ExplanationWebLink {
    QString url;     // "WebURL"n as stored
    QString caption; // "WebCaption"n

    bool operator==(const ExplanationWebLink &) const = default;
};

// The links of a Web text ("WebCount", then "WebURL"n and "WebCaption"n, keys in any letter
// case). A missing or non-numeric count gives none. A link into an "SG" folder whose file is
// missing is left out, with a line in the debug log.
QList<ExplanationWebLink> ExplanationWebLinks(const QString &webText);

// True only for a link that, expanded, lies in a folder named "SG" (any case) and names no
// existing file. Web addresses and other links are always shown.
bool IsNonExistentSGLink(const QString &link);

// The explanation handed over in DialogMessage under "DATA". The request holds that one item,
// so the value runs to the message's last "}": an explanation may itself contain "}".
QString ExplanationFromDialogMessage(const QString &dialogMessage);

// The file shown for a picture named by the explanation: the program folder's file (found
// without regard to letter case), or the program folder's "error.png" when it is missing.
QString ExplanationPicturePath(const QString &name);

// The text the status bar shows while the mouse is over a link: the link expanded and
// rewritten as the launcher does, a local file as this platform's path.
QString LinkStatusText(const QString &tag);
// The link as a failure message names it: expanded, a local file as this platform's path.
QString LinkMessageText(const QString &tag);

enum class ExplanationItemKind { Link, Text, Picture };

// One element of the window, in display order.
struct ExplanationItem {
    ExplanationItemKind kind = ExplanationItemKind::Text;
    QString caption; // links and texts: the label caption, ampersands doubled
    QString tag;     // links: the link as stored; texts: empty
    QString picture; // pictures: the file to show (ExplanationPicturePath)

    bool operator==(const ExplanationItem &) const = default;
};

// The web links first, then the explanation's elements.
QList<ExplanationItem> ExplanationItems(const QList<ExplanationWebLink> &links,
                                        const QList<QuestionElement> &elements);
