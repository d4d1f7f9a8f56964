/*
 * Prepares the explanation window's content. Web links are read from the question's parameter
 * text, and links into SG folders whose file is missing are dropped. The explanation text is
 * extracted from a dialog message, picture names are resolved with an error.png fallback, and
 * links are rewritten for the status bar and for messages. ExplanationItems then orders links
 * before elements for display.
 */
#include "presentation/ExplanationContent.h"

#include "documents/LinkPaths.h"
#include "presentation/MarkupText.h"
#include "storage/DebugLog.h"
#include "storage/ParameterString.h"
#include "storage/VbText.h"

#include <QFileInfo>

namespace {

const QString kDataItem = QStringLiteral("{DATA=");

// Messages name local files by their path on this platform.
QString shownLink(const QString &text) {
    return IsLocalFile(text) ? NativePath(text) : text;
}

} // namespace

bool IsNonExistentSGLink(const QString &link) {
    const QString path = EH_FixupFileSlash(WebExpandVariables(link));
    // Only the probe is upper-cased and given backslashes; the file check below uses the expanded
    // path as it is.
    QString probe = vb::upper(path);
    // Native paths keep their "/" separators here; they name an SG folder just the same.
    if (!vb::trimBlanks(probe).startsWith(QStringLiteral("HTTP")))
        probe.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!probe.contains(QStringLiteral("\\SG\\")))
        return false;
    return !SafeFileExists(path);
}

QList<ExplanationWebLink> ExplanationWebLinks(const QString &webText) {
    QList<ExplanationWebLink> links;
    // A count of 0 or less skips the loop, so no links are returned.
    const qint16 count = GetParamInt(webText, QStringLiteral("WebCount"));
    for (int n = 1; n <= count; ++n) {
        const QString number = QString::number(n);
        ExplanationWebLink link{GetParam(webText, QStringLiteral("WebURL") + number),
                                GetParam(webText, QStringLiteral("WebCaption") + number)};
        if (IsNonExistentSGLink(link.url)) {
            LogDebug(QStringLiteral("Not displaying link -  ") + link.caption +
                     QStringLiteral(" because URL (") + link.url +
                     QStringLiteral(") does not exist on drive"));
            continue;
        }
        // Skipped links do not renumber the rest; the keys keep their stored numbers.
        links.append(link);
    }
    return links;
}

QString ExplanationFromDialogMessage(const QString &dialogMessage) {
    // The "{DATA=" marker is found in any letter case.
    const qsizetype start = vb::indexOfNoCase(dialogMessage, kDataItem);
    if (start < 0)
        return QString();
    const qsizetype valueStart = start + kDataItem.size();
    const qsizetype end = dialogMessage.lastIndexOf(QLatin1Char('}'));
    // Without a "}" after the value, the value runs to the end of the message. For example,
    // "x{DATA=a}b}" gives "a}b", while "x{DATA=ab" gives "ab".
    if (end < valueStart)
        return dialogMessage.mid(valueStart);
    return dialogMessage.mid(valueStart, end - valueStart);
}

QString ExplanationPicturePath(const QString &name) {
    const QString path = ProgramFilePath(name);
    // An empty name always gets error.png, even if the program folder's path itself counts as a
    // file.
    if (!name.isEmpty() && QFileInfo(path).isFile())
        return path;
    return ProgramFilePath(QStringLiteral("error.png"));
}

QString LinkStatusText(const QString &tag) {
    // Unlike LinkMessageText, the status text also has its slashes rewritten by EH_FixupFileSlash.
    return shownLink(EH_FixupFileSlash(WebExpandVariables(tag)));
}

QString LinkMessageText(const QString &tag) {
    return shownLink(WebExpandVariables(tag));
}

QList<ExplanationItem> ExplanationItems(const QList<ExplanationWebLink> &links,
                                        const QList<QuestionElement> &elements) {
    QList<ExplanationItem> items;
    for (const ExplanationWebLink &link : links)
        items.append({ExplanationItemKind::Link, DoubleAmpersands(link.caption), link.url, {}});
    for (const QuestionElement &element : elements) {
        if (element.EType == EType::Picture)
            items.append(
                {ExplanationItemKind::Picture, {}, {}, ExplanationPicturePath(element.text)});
        else
            items.append({ExplanationItemKind::Text, DoubleAmpersands(element.text), {}, {}});
    }
    return items;
}
