#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Texts between the exchange formats and this program: HTML to the program's text and back,
// and the guards that keep outside text from becoming the program's own markup.
namespace exchange {

// How a source text is written.
enum class TextFormat {
    Html,     // HTML: tags, entities, white space collapses
    Moodle,   // the auto-format: like HTML, but a line break in the text is a line break
    Plain,    // plain text: as written
    Markdown, // Markdown: kept as written
};

// Finds the picture an <img> tag names: the content name to refer to it by, or an empty text
// when there is none (the caller notes why).
using PictureResolver = std::function<QString(const QString &src)>;

// HTML to the program's text: block elements and <br> become line breaks, entities are decoded,
// white space collapses (not inside <pre>), pictures the resolver finds become picture markup,
// every other tag is dropped with its text kept (scripts and styles with theirs).
QString htmlToText(const QString &html, bool keepLineBreaks, const PictureResolver &resolve);

// A source text in its format as the program's text, cleaned (cleanText).
QString convertText(const QString &text, TextFormat format, const PictureResolver &resolve);

// Outside text made safe for the program's texts: the character sequences of the program's
// picture and link markup are broken with an invisible zero-width space (no text of any format
// can name a file or start a program that way), characters a stored text cannot hold (controls
// other than tab and line breaks, lone surrogates) are removed, every line break becomes CR LF,
// and blanks around the whole text are trimmed.
QString cleanText(const QString &text);

// The picture names of a text's picture markup, in order.
QStringList picturesIn(const QString &text);

// The text with every picture name of its markup replaced by rename(name); a name mapped to an
// empty text drops the picture.
QString renamePictures(const QString &text, const std::function<QString(const QString &)> &rename);

// The text without its picture markup.
QString withoutPictures(const QString &text);

// The text as one line: line breaks and runs of white space become one blank, trimmed.
QString oneLine(const QString &text);

// The program's text as HTML: the five special characters and runs of blanks as entities, line
// breaks as <br>, picture markup as <img> with the source pictureSource(name).
QString textToHtml(const QString &text,
                   const std::function<QString(const QString &)> &pictureSource);

} // namespace exchange
