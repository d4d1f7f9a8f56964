/*
 * Small helpers for the inline markup of exam texts. They split link content into caption and
 * path, double ampersands for labels, pull a picture name out of an answer text, and resolve file
 * names against the program folder. The two link functions write entry and exit lines to the debug
 * log.
 */
#include "presentation/MarkupText.h"

#include "platform/FileNames.h"
#include "platform/Services.h"
#include "presentation/QuestionMarkup.h"
#include "storage/DebugLog.h"

namespace {

const QString kLinkError = QStringLiteral("Error!");

} // namespace

QString GetLinkCaption(const QString &linkText) {
    LogDebug(QStringLiteral("Entering GetLinkCaption"));
    const qsizetype semicolon = linkText.indexOf(QLatin1Char(';'));
    // Only the first ";" splits the content: "Intro;a;b" gives the caption "Intro" and the path
    // "a;b".
    const QString caption = semicolon < 0 ? kLinkError : linkText.left(semicolon);
    LogDebug(QStringLiteral("Exiting GetLinkCaption"));
    return caption;
}

QString GetLinkPath(const QString &linkText) {
    LogDebug(QStringLiteral("Entering GetLinkPath"));
    const qsizetype semicolon = linkText.indexOf(QLatin1Char(';'));
    const QString path = semicolon < 0 ? kLinkError : linkText.mid(semicolon + 1);
    LogDebug(QStringLiteral("Exiting GetLinkPath"));
    return path;
}

QString DoubleAmpersands(const QString &text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return doubled;
}

AnswerPicture ExtractAnswerPicture(const QString &text, QString &rest) {
    AnswerPicture picture;
    const qsizetype first = text.indexOf(kPictureDelimiter, 0, Qt::CaseInsensitive);
    if (first < 0)
        return picture;
    const qsizetype second = text.indexOf(kPictureDelimiter, first + 1, Qt::CaseInsensitive);
    // Four or more backslashes in a row make the second delimiter overlap the first: no name
    // sits between them, so there is no picture to take out.
    if (second < first + 3)
        return picture;
    picture.found = true;
    // The name lies between the two delimiters. In "x\\\pic.png\\\y", first is 1 and second is 11,
    // so the name is mid(4, 7) = "pic.png".
    picture.name = text.mid(first + 3, second - first - 3);
    // rest is edited on its own, apart from text. Every delimiter is removed, then every
    // occurrence of the name in any letter case, so the same word elsewhere in the answer goes
    // too.
    rest.remove(kPictureDelimiter);
    rest.remove(picture.name, Qt::CaseInsensitive);
    return picture;
}

QString ProgramFilePath(const QString &name) {
    QString relative = name;
    // Backslashes become "/" before joining, so names written with Windows separators resolve on
    // every platform.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return platform::resolvePath(platform::joinPath(platform::programFolder(), relative));
}
