#pragma once

#include <QList>
#include <QString>

// Question, answer and explanation texts carry a small inline markup: a picture is written
// between two picture delimiters (three backslashes), a link as "caption;path" between two link
// delimiters (two backslashes and an asterisk). There is no escape.

inline const QString kPictureDelimiter = QStringLiteral("\\\\\\");
inline const QString kLinkDelimiter = QStringLiteral("\\\\*");

// The kinds of element.
namespace EType {
constexpr qint32 Picture = 1;  // text = picture file name, relative to the program folder
constexpr qint32 Text = 2;     // text = the literal text, line breaks included
constexpr qint32 Link = 3;     // text = "caption;path" (GetLinkCaption, GetLinkPath)
constexpr qint32 EmptyTag = 4; // reported by the tokenizer, never stored
} // namespace EType

struct QuestionElement {
    qint32 EType = 0;
    QString text;

    bool operator==(const QuestionElement &) const = default;
};

// The elements of one question text, in order. Element n, counted from 1 as the layouts count, is
// items[n - 1].
struct QuestionElements {
    static constexpr int kCapacity = 100;
    QList<QuestionElement> items;
    qint16 count() const { return qint16(items.size()); }
};

// One step of the tokenizer. start and end are 1-based character positions; end is the last
// character the element consumed, so the next element starts at end + 1.
struct NextTag {
    bool ok = false;
    qint32 eType = 0;
    qsizetype end = 0;
    QString elementText;
};
NextTag GetNextTag(qsizetype start, const QString &text);

// The elements of a question text (already unscrambled). At most 100 tokenizer steps are taken
// (empty tags count); text beyond them is dropped. A picture whose file is missing in the
// program folder becomes "error.png". Each call gives a fresh result.
QuestionElements ParseQuestionText(const QString &text);

// The elements of an explanation text: pictures and text only, a link delimiter is plain text.
// A picture delimiter that is never closed shows "Error in explanation." and gives one text
// element holding the whole explanation.
QList<QuestionElement> ParseExplanationText(const QString &text);
