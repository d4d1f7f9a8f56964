/*
 * Splits marked-up texts into picture, text and link elements. GetNextTag takes one step from a
 * 1-based position and reports where it stopped; ParseQuestionText repeats it up to the capacity
 * and replaces pictures whose files are missing. ParseExplanationText is a separate scanner that
 * knows only picture delimiters. On an unclosed picture it shows a message box and gives back the
 * whole explanation as one text element.
 */
#include "presentation/QuestionMarkup.h"

#include "platform/Services.h"
#include "presentation/MarkupText.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"

#include <QFileInfo>

namespace {

const QString kMissingPicture = QStringLiteral("error.png");

bool pictureExists(const QString &name) {
    return QFileInfo(ProgramFilePath(name)).isFile();
}

} // namespace

NextTag GetNextTag(qsizetype start, const QString &text) {
    LogDebug(QStringLiteral("Entering GetNextTag"));
    NextTag tag;
    // start counts from 1, so start 1 means index 0. A start of 0 or less is also clamped to 0.
    const qsizetype from = std::max<qsizetype>(start - 1, 0); // 0-based
    const qsizetype picture = text.indexOf(kPictureDelimiter, from);
    const qsizetype link = text.indexOf(kLinkDelimiter, from);

    // A tag opens only when a delimiter sits exactly at from. The two delimiters differ in their
    // third character, so at most one of them can match there.
    if (picture == from || link == from) {
        const QString &delimiter = picture == from ? kPictureDelimiter : kLinkDelimiter;
        // The closing delimiter must be of the same kind and is searched for after the opening
        // one. For "\\\a.png\\\" from 0, close is 8, the text is "a.png" and end is 11.
        const qsizetype close = text.indexOf(delimiter, from + 3);
        // An unclosed tag turns the rest of the text, opening delimiter included, into a single
        // text element.
        if (close < 0) {
            LogDebug(QStringLiteral("Error finding ending tag! (") + delimiter +
                     QStringLiteral(") Rest of question will be rendered as text."));
            tag.eType = EType::Text;
            tag.elementText = text.mid(from);
            tag.end = text.size();
        } else {
            // Two delimiters back to back (six backslashes, or two link delimiters) give an empty
            // tag with no text.
            if (close == from + 3) {
                tag.eType = EType::EmptyTag;
            } else {
                tag.eType = picture == from ? EType::Picture : EType::Link;
                tag.elementText = text.mid(from + 3, close - from - 3);
            }
            tag.end = close + 3; // 1-based position of the closing delimiter's last character
        }
    } else {
        tag.eType = EType::Text;
        qsizetype next = -1;
        // The text runs to the nearer delimiter. When only one kind is found, max picks it because
        // the other is -1.
        if (picture >= 0 && link >= 0)
            next = std::min(picture, link);
        else
            next = std::max(picture, link);
        if (next >= 0) {
            tag.elementText = text.mid(from, next - from);
            // A 0-based delimiter index equals the 1-based position of the character before it. In
            // "ab\\\x\\\", next is 2 and the next step starts at position 3, the delimiter.
            tag.end = next; // 1-based position just before the delimiter
        } else {
            tag.elementText = text.mid(from);
            tag.end = text.size();
        }
    }

    LogDebug(QStringLiteral("Exiting GetNextTag"));
    tag.ok = true;
    return tag;
}

QuestionElements ParseQuestionText(const QString &text) {
    QuestionElements elements;
    qsizetype position = 1;
    // Each step counts toward the capacity, empty tags included, and the loop also ends once the
    // position passes the end of the text.
    for (int step = 0; step < QuestionElements::kCapacity && position <= text.size(); ++step) {
        const NextTag tag = GetNextTag(position, text);
        if (!tag.ok)
            break;
        switch (tag.eType) {
        case EType::Picture:
            elements.items.append({EType::Picture, pictureExists(tag.elementText)
                                                       ? tag.elementText
                                                       : kMissingPicture});
            break;
        case EType::Text:
        case EType::Link:
            elements.items.append({tag.eType, tag.elementText});
            break;
        case EType::EmptyTag:
            break;
        default:
            LogDebug(QStringLiteral("Error invalid EType - ") + QString::number(tag.eType));
            break;
        }
        // end is the last character consumed, counted from 1, so the next element starts right
        // after it.
        position = tag.end + 1;
    }
    return elements;
}

QList<QuestionElement> ParseExplanationText(const QString &text) {
    const auto failed = [&text] {
        platform::msgBox(QStringLiteral("Error in explanation."), platform::MsgIcon::Information,
                         platform::MsgButtons::OK, basGlobals::AppTitle);
        return QList<QuestionElement>{{EType::Text, text}};
    };

    QList<QuestionElement> elements;
    qsizetype i = 0; // 0-based
    while (i < text.size()) {
        // Only the picture delimiter is recognised here; a link delimiter stays in the surrounding
        // text.
        if (QStringView(text).mid(i, 3) == kPictureDelimiter) {
            // The search starts at i + 1 rather than i + 3, so a fourth backslash shows up as
            // close == i + 1.
            const qsizetype close = text.indexOf(kPictureDelimiter, i + 1);
            if (close < 0)
                return failed();
            if (close == i + 1) {
                // A fourth backslash: the empty tag of six backslashes.
                i += 6;
                continue;
            }
            // The picture name lies between the delimiters, and scanning resumes after the closing
            // one.
            elements.append({EType::Picture, text.mid(i + 3, close - i - 3)});
            i = close + 3;
        } else {
            // Nothing matches at i in this branch, so next is past i and every pass moves forward.
            const qsizetype next = text.indexOf(kPictureDelimiter, i);
            if (next < 0) {
                elements.append({EType::Text, text.mid(i)});
                break;
            }
            elements.append({EType::Text, text.mid(i, next - i)});
            i = next;
        }
    }
    return elements;
}
