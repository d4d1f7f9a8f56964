/*
 * Turns question texts from files (HTML, with or without its line breaks kept, or plain text) into
 * the program's text, turns that text back into HTML for the writers, and lists, renames or
 * removes picture markup in it. Reading runs convertHtml, which walks the HTML once with readTag
 * and decodeEntity and feeds a TextBuilder; storable then sets CR LF line breaks and drops
 * characters that cannot be stored, and trimmed strips the ends. TextBuilder keeps state across
 * calls: a pending blank, the length of the current backslash run, and whether picture markup was
 * just written. From these it puts a zero-width space wherever input would make three backslashes
 * in a row, or two backslashes and an asterisk. textToHtml escapes text and turns picture markup
 * into img elements.
 */
#include "exchange/ExchangeText.h"

#include "exchange/ExchangeModel.h"
#include "presentation/QuestionMarkup.h"

#include <QHash>

namespace exchange {

namespace {

// Written in front of a backslash or "*" to break a backslash run; it shows as nothing.
constexpr QChar kZeroWidthSpace(0x200B);

// The named character references of HTML 4, which is what question texts use in practice.
const QHash<QString, char32_t> &entities() {
    // Built once, on first use, by the lambda that is called at once.
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t;
        // U+00A0 ... U+00FF in order.
        const char *latin1[] = {
            "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",
            "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",
            "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
            "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",
            "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
            "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
            "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
            "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
            "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
            "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
            "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
            "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        // Codes come from position: each name takes the next code, starting at U+00A0, so the
        // array must keep exactly one name per code, in order.
        char32_t code = 0xA0;
        for (const char *name : latin1)
            t.insert(QString::fromLatin1(name), code++);
        // Greek capitals U+0391 ... U+03A9 (U+03A2 is unassigned) and small letters.
        const char *greek[] = {"Alpha",   "Beta", "Gamma", "Delta",  "Epsilon", "Zeta", "Eta",
                               "Theta",   "Iota", "Kappa", "Lambda", "Mu",      "Nu",   "Xi",
                               "Omicron", "Pi",   "Rho",   nullptr,  "Sigma",   "Tau",  "Upsilon",
                               "Phi",     "Chi",  "Psi",   "Omega"};
        // Capitals count up from U+0391, and the null entry only moves the code past the
        // unassigned U+03A2. Each small letter is its capital plus 0x20, under the same name with
        // a lower-case first letter: "Sigma" is U+03A3 and "sigma" U+03C3.
        code = 0x391;
        for (const char *name : greek) {
            if (name) {
                t.insert(QString::fromLatin1(name), code);
                QString small = QString::fromLatin1(name);
                small[0] = small[0].toLower();
                t.insert(small, code + 0x20);
            }
            ++code;
        }
        const struct {
            const char *name;
            char32_t code;
        } others[] = {
            {"quot", 34},      {"amp", 38},      {"apos", 39},      {"lt", 60},
            {"gt", 62},        {"OElig", 338},   {"oelig", 339},    {"Scaron", 352},
            {"scaron", 353},   {"Yuml", 376},    {"fnof", 402},     {"circ", 710},
            {"tilde", 732},    {"sigmaf", 962},  {"thetasym", 977}, {"upsih", 978},
            {"piv", 982},      {"ensp", 8194},   {"emsp", 8195},    {"thinsp", 8201},
            {"zwnj", 8204},    {"zwj", 8205},    {"lrm", 8206},     {"rlm", 8207},
            {"ndash", 8211},   {"mdash", 8212},  {"lsquo", 8216},   {"rsquo", 8217},
            {"sbquo", 8218},   {"ldquo", 8220},  {"rdquo", 8221},   {"bdquo", 8222},
            {"dagger", 8224},  {"Dagger", 8225}, {"bull", 8226},    {"hellip", 8230},
            {"permil", 8240},  {"prime", 8242},  {"Prime", 8243},   {"lsaquo", 8249},
            {"rsaquo", 8250},  {"oline", 8254},  {"frasl", 8260},   {"euro", 8364},
            {"image", 8465},   {"weierp", 8472}, {"real", 8476},    {"trade", 8482},
            {"alefsym", 8501}, {"larr", 8592},   {"uarr", 8593},    {"rarr", 8594},
            {"darr", 8595},    {"harr", 8596},   {"crarr", 8629},   {"lArr", 8656},
            {"uArr", 8657},    {"rArr", 8658},   {"dArr", 8659},    {"hArr", 8660},
            {"forall", 8704},  {"part", 8706},   {"exist", 8707},   {"empty", 8709},
            {"nabla", 8711},   {"isin", 8712},   {"notin", 8713},   {"ni", 8715},
            {"prod", 8719},    {"sum", 8721},    {"minus", 8722},   {"lowast", 8727},
            {"radic", 8730},   {"prop", 8733},   {"infin", 8734},   {"ang", 8736},
            {"and", 8743},     {"or", 8744},     {"cap", 8745},     {"cup", 8746},
            {"int", 8747},     {"there4", 8756}, {"sim", 8764},     {"cong", 8773},
            {"asymp", 8776},   {"ne", 8800},     {"equiv", 8801},   {"le", 8804},
            {"ge", 8805},      {"sub", 8834},    {"sup", 8835},     {"nsub", 8836},
            {"sube", 8838},    {"supe", 8839},   {"oplus", 8853},   {"otimes", 8855},
            {"perp", 8869},    {"sdot", 8901},   {"lceil", 8968},   {"rceil", 8969},
            {"lfloor", 8970},  {"rfloor", 8971}, {"lang", 9001},    {"rang", 9002},
            {"loz", 9674},     {"spades", 9824}, {"clubs", 9827},   {"hearts", 9829},
            {"diams", 9830},
        };
        for (const auto &entry : others)
            t.insert(QString::fromLatin1(entry.name), entry.code);
        return t;
    }();
    return table;
}

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isHtmlSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

QString fromCode(char32_t code) {
    // Zero, values beyond Unicode and lone surrogate codes become U+FFFD, so "&#0;" or "&#xD800;"
    // give the replacement character instead of one that cannot be stored.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    return QString::fromUcs4(&code, 1);
}

// The character reference starting at html[at] ("&"): its text and length, or nothing.
bool decodeEntity(const QString &html, qsizetype at, QString *text, qsizetype *length) {
    // References are short: looking further than this would make a text full of "&" slow.
    qsizetype semicolon = QStringView(html).mid(at + 1, 40).indexOf(QLatin1Char(';'));
    // Without a ";" in the next 40 characters the "&" starts no reference, and the caller keeps it
    // as text: "AT&T" stays as written.
    if (semicolon < 0)
        return false;
    // Turns the index within the view into one within html.
    semicolon += at + 1;
    const QString body = html.mid(at + 1, semicolon - at - 1);
    if (body.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        uint code = 0;
        // "&#x41;" reads hex 41 and "&#65;" decimal 65. In "&#x;" the body "#x" is too short for
        // the hex branch, so "x" fails as a decimal and the reference is refused; a bare "&#;" is
        // refused as well.
        if (body.size() > 2 && (body.at(1) == QLatin1Char('x') || body.at(1) == QLatin1Char('X')))
            code = body.mid(2).toUInt(&ok, 16);
        else if (body.size() > 1)
            code = body.mid(1).toUInt(&ok, 10);
        if (!ok)
            return false;
        *text = fromCode(code);
    } else {
        // Names match with their exact letter case, so "&AMP;" stays as text.
        const auto found = entities().constFind(body);
        if (found == entities().constEnd())
            return false;
        // A no-break space is an ordinary blank here: answers are compared blank by blank.
        *text = *found == 0xA0 ? QStringLiteral(" ") : fromCode(*found);
    }
    *length = semicolon - at + 1;
    return true;
}

struct Tag {
    QString name; // lower case
    bool closing = false;
    QHash<QString, QString> attributes; // names in lower case, values decoded
    qsizetype end = 0;                  // index after the ">"
};

// Reads the tag at html[at] ("<"). False when the "<" does not start a tag; *ranOut is set when
// the text ended before the tag did: the rest of the text lies inside that unfinished tag, and is
// kept as text rather than searched again from every later "<".
bool readTag(const QString &html, qsizetype at, Tag *tag, bool *ranOut) {
    const qsizetype n = html.size();
    qsizetype i = at + 1;
    if (i < n && html.at(i) == QLatin1Char('/')) {
        tag->closing = true;
        ++i;
    }
    // A "<" followed by anything but an ASCII letter, as in "a < 3", is plain text, and so is a
    // "</" that fails the same test.
    if (i >= n || !isAsciiLetter(html.at(i)))
        return false;
    const qsizetype nameStart = i;
    while (i < n && (html.at(i).isLetterOrNumber() || html.at(i) == QLatin1Char('-') ||
                     html.at(i) == QLatin1Char(':')))
        ++i;
    tag->name = html.mid(nameStart, i - nameStart).toLower();
    for (;;) {
        // Blanks and "/" are skipped between attributes, so "<br/>" and "<img ... />" end like
        // "<br>".
        while (i < n && (isHtmlSpace(html.at(i)) || html.at(i) == QLatin1Char('/')))
            ++i;
        if (i >= n) {
            *ranOut = true;
            return false;
        }
        if (html.at(i) == QLatin1Char('>')) {
            tag->end = i + 1;
            return true;
        }
        const qsizetype attrStart = i;
        // Each character that stops this loop is consumed below or by the skip above, so every
        // pass of the outer loop moves forward.
        while (i < n && !isHtmlSpace(html.at(i)) && html.at(i) != QLatin1Char('=') &&
               html.at(i) != QLatin1Char('>') && html.at(i) != QLatin1Char('/'))
            ++i;
        const QString attr = html.mid(attrStart, i - attrStart).toLower();
        while (i < n && isHtmlSpace(html.at(i)))
            ++i;
        QString value;
        // An attribute without "=" keeps an empty value.
        if (i < n && html.at(i) == QLatin1Char('=')) {
            ++i;
            while (i < n && isHtmlSpace(html.at(i)))
                ++i;
            // A quoted value runs to the same quote character, across ">" and blanks; a missing
            // closing quote means the tag never ended.
            if (i < n && (html.at(i) == QLatin1Char('"') || html.at(i) == QLatin1Char('\''))) {
                const QChar quote = html.at(i);
                const qsizetype close = html.indexOf(quote, i + 1);
                if (close < 0) {
                    *ranOut = true;
                    return false;
                }
                value = html.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !isHtmlSpace(html.at(i)) && html.at(i) != QLatin1Char('>'))
                    ++i;
                value = html.mid(valueStart, i - valueStart);
            }
        }
        // Attribute values may hold character references too.
        QString decoded;
        for (qsizetype k = 0; k < value.size(); ++k) {
            QString text;
            qsizetype length = 0;
            if (value.at(k) == QLatin1Char('&') && decodeEntity(value, k, &text, &length)) {
                decoded += text;
                k += length - 1;
            } else {
                decoded += value.at(k);
            }
        }
        // The first of repeated attributes wins; a nameless one, as after a stray "=", is dropped.
        if (!attr.isEmpty() && !tag->attributes.contains(attr))
            tag->attributes.insert(attr, decoded);
    }
}

// These elements break the line where they open and where they close.
bool isBlockElement(const QString &name) {
    static const QStringList blocks = {
        QStringLiteral("address"),    QStringLiteral("article"),  QStringLiteral("aside"),
        QStringLiteral("blockquote"), QStringLiteral("caption"),  QStringLiteral("center"),
        QStringLiteral("dd"),         QStringLiteral("div"),      QStringLiteral("dl"),
        QStringLiteral("dt"),         QStringLiteral("fieldset"), QStringLiteral("figcaption"),
        QStringLiteral("figure"),     QStringLiteral("footer"),   QStringLiteral("form"),
        QStringLiteral("h1"),         QStringLiteral("h2"),       QStringLiteral("h3"),
        QStringLiteral("h4"),         QStringLiteral("h5"),       QStringLiteral("h6"),
        QStringLiteral("header"),     QStringLiteral("hr"),       QStringLiteral("li"),
        QStringLiteral("main"),       QStringLiteral("nav"),      QStringLiteral("ol"),
        QStringLiteral("p"),          QStringLiteral("pre"),      QStringLiteral("section"),
        QStringLiteral("table"),      QStringLiteral("tbody"),    QStringLiteral("tfoot"),
        QStringLiteral("thead"),      QStringLiteral("tr"),       QStringLiteral("ul")};
    return blocks.contains(name);
}

// Collects the converted text. Outside characters are guarded as they come: a third backslash
// or an asterisk after two backslashes gets a zero-width space in front, so that no outside text
// forms a picture or link delimiter; picture markup made here is kept apart from them the same
// way.
class TextBuilder {
public:
    void text(const QString &piece) {
        for (const QChar c : piece)
            character(c);
    }
    void character(QChar c) {
        // A pending blank is written only before the next visible character and never at a line
        // start, so a run of HTML blanks collapses to one blank.
        if (m_pendingSpace) {
            m_pendingSpace = false;
            if (!atLineStart())
                append(QLatin1Char(' '));
        }
        append(c);
    }
    void space() { m_pendingSpace = true; }
    // Breaks only a line that has text, so "</p><p>" or nested blocks give one line break, not
    // several.
    void softBreak() {
        m_pendingSpace = false;
        if (!atLineStart())
            append(QLatin1Char('\n'));
    }
    // Always adds a line, so "<br><br>" leaves an empty line between.
    void hardBreak() {
        m_pendingSpace = false;
        append(QLatin1Char('\n'));
    }
    void picture(const QString &name) {
        if (m_pendingSpace) {
            m_pendingSpace = false;
            if (!atLineStart())
                append(QLatin1Char(' '));
        }
        // A backslash right before would join the markup's opening backslashes.
        if (m_out.endsWith(QLatin1Char('\\')))
            m_out += kZeroWidthSpace;
        m_out += pictureMarkup(name);
        // The markup's own backslashes are not counted as a run; instead m_afterMarkup makes the
        // next backslash get a zero-width space.
        m_run = 0;
        m_afterMarkup = true;
    }
    const QString &result() const { return m_out; }

private:
    bool atLineStart() const { return m_out.isEmpty() || m_out.endsWith(QLatin1Char('\n')); }
    void append(QChar c) {
        const bool special = c == QLatin1Char('\\') || c == QLatin1Char('*');
        // Three backslashes come out as two, a zero-width space and one; two backslashes and "*"
        // come out as the two, a zero-width space and the "*". A backslash right after picture
        // markup is set apart from its closing backslashes.
        if ((special && m_run >= 2) || (c == QLatin1Char('\\') && m_afterMarkup)) {
            m_out += kZeroWidthSpace;
            m_run = 0;
        }
        m_afterMarkup = false;
        m_out += c;
        // Any character other than a backslash ends the run, "*" included.
        m_run = c == QLatin1Char('\\') ? m_run + 1 : 0;
    }

    QString m_out;
    bool m_pendingSpace = false;
    // Backslashes at the end of m_out since the last zero-width space or other character.
    int m_run = 0;
    bool m_afterMarkup = false;
};

// Controls other than tab and line breaks, and surrogates without their partner, cannot be
// stored; line breaks become CR LF.
QString storable(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // CR, CR LF and LF each become one CR LF: "a\r\r\nb" gives two line breaks.
        if (c == QLatin1Char('\r')) {
            out += kLineBreak;
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('\n')) {
            out += kLineBreak;
            continue;
        }
        // Other C0 controls and DEL are dropped.
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            continue;
        if (c.unicode() == 0x7F)
            continue;
        // A surrogate pair is copied whole; a surrogate without its partner is dropped below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        if (c.isSurrogate())
            continue;
        out += c;
    }
    return out;
}

QString trimmed(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Trims by QChar::isSpace from both ends, so line breaks at the start or end go too.
    while (begin < end && text.at(begin).isSpace())
        ++begin;
    while (end > begin && text.at(end - 1).isSpace())
        --end;
    return text.mid(begin, end - begin);
}

QString convertHtml(const QString &html, bool keepLineBreaks, const PictureResolver &resolve) {
    TextBuilder out;
    const qsizetype n = html.size();
    // pre counts open pre elements; tagsEnded becomes true once a tag runs to the end of the text,
    // and from then on every "<" is plain text.
    int pre = 0;
    bool tagsEnded = false;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<')) {
            // A comment is skipped up to its "-->"; without one, the rest of the text is dropped.
            if (html.mid(i, 4) == QLatin1String("<!--")) {
                const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            // Declarations and processing instructions such as "<!DOCTYPE html>" or "<?xml ...?>"
            // are skipped to the next ">".
            if (i + 1 < n &&
                (html.at(i + 1) == QLatin1Char('!') || html.at(i + 1) == QLatin1Char('?'))) {
                const qsizetype end = html.indexOf(QLatin1Char('>'), i);
                i = end < 0 ? n : end + 1;
                continue;
            }
            Tag tag;
            if (!tagsEnded && readTag(html, i, &tag, &tagsEnded)) {
                i = tag.end;
                // Script and style bodies are not text: everything up to the ">" of the matching
                // closing tag is skipped, or the rest of the text if there is none.
                if (!tag.closing &&
                    (tag.name == QLatin1String("script") || tag.name == QLatin1String("style"))) {
                    const QString close = QStringLiteral("</") + tag.name;
                    const qsizetype end = html.indexOf(close, i, Qt::CaseInsensitive);
                    const qsizetype gt = end < 0 ? -1 : html.indexOf(QLatin1Char('>'), end);
                    i = gt < 0 ? n : gt + 1;
                } else if (tag.name == QLatin1String("br")) {
                    out.hardBreak();
                } else if (tag.name == QLatin1String("img") && !tag.closing) {
                    // The resolver maps src to a picture name; without a resolver, or when it
                    // answers empty, the picture is left out.
                    const QString name =
                        resolve ? resolve(tag.attributes.value(QStringLiteral("src"))) : QString();
                    if (!name.isEmpty())
                        out.picture(name);
                } else if (tag.name == QLatin1String("td") || tag.name == QLatin1String("th")) {
                    // A cell's start only asks for a blank, so the cells of a row read "a b".
                    if (!tag.closing)
                        out.space();
                } else if (isBlockElement(tag.name)) {
                    // The count never goes below zero, so a stray "</pre>" cannot cancel a later
                    // "<pre>".
                    if (tag.name == QLatin1String("pre"))
                        pre = qMax(0, pre + (tag.closing ? -1 : 1));
                    out.softBreak();
                }
                // Any other tag, such as b or span, is removed and leaves its content.
                continue;
            }
            // A "<" that starts no tag is kept as a character.
            out.character(c);
            ++i;
            continue;
        }
        if (c == QLatin1Char('&')) {
            QString text;
            qsizetype length = 0;
            if (decodeEntity(html, i, &text, &length)) {
                // Decoded text goes through the builder as well, so a backslash written as "&#92;"
                // is guarded like a typed one.
                out.text(text);
                i += length;
                continue;
            }
            out.character(c);
            ++i;
            continue;
        }
        if (isHtmlSpace(c)) {
            // CR LF is taken as one line break.
            if (c == QLatin1Char('\r') && i + 1 < n && html.at(i + 1) == QLatin1Char('\n'))
                ++i;
            const bool lineBreak = c == QLatin1Char('\n') || c == QLatin1Char('\r');
            // Inside pre, line breaks stay and other blanks are kept one by one; with
            // keepLineBreaks the source's line breaks become breaks; otherwise each run of blanks
            // becomes one blank.
            if (pre > 0)
                lineBreak ? out.hardBreak() : out.character(c);
            else if (lineBreak && keepLineBreaks)
                out.hardBreak();
            else
                out.space();
            ++i;
            continue;
        }
        out.character(c);
        ++i;
    }
    return out.result();
}

} // namespace

QString htmlToText(const QString &html, bool keepLineBreaks, const PictureResolver &resolve) {
    // Breaks are written as "\n" and only storable turns them into CR LF; trimming comes last so
    // that breaks left at the ends by block elements go.
    return trimmed(storable(convertHtml(html, keepLineBreaks, resolve)));
}

QString convertText(const QString &text, TextFormat format, const PictureResolver &resolve) {
    switch (format) {
    // Html collapses the source's line breaks as a browser does; Moodle keeps them as breaks.
    case TextFormat::Html:
        return htmlToText(text, false, resolve);
    case TextFormat::Moodle:
        return htmlToText(text, true, resolve);
    case TextFormat::Plain:
    // Plain and Markdown text is taken as written and only cleaned.
    case TextFormat::Markdown:
        break;
    }
    return cleanText(text);
}

QString cleanText(const QString &text) {
    // Every character goes through the builder, so backslash runs are guarded, but blanks stay as
    // they are because space() is never called.
    TextBuilder out;
    for (const QChar c : text)
        out.character(c);
    return trimmed(storable(out.result()));
}

QStringList picturesIn(const QString &text) {
    QStringList names;
    qsizetype from = 0;
    // Delimiters are paired left to right: an opening one without a partner ends the search, empty
    // markup is skipped, and a name that appears twice is listed twice.
    for (;;) {
        const qsizetype open = text.indexOf(kPictureDelimiter, from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(kPictureDelimiter, open + kPictureDelimiter.size());
        if (close < 0)
            break;
        const QString name =
            text.mid(open + kPictureDelimiter.size(), close - open - kPictureDelimiter.size());
        if (!name.isEmpty())
            names << name;
        from = close + kPictureDelimiter.size();
    }
    return names;
}

QString renamePictures(const QString &text, const std::function<QString(const QString &)> &rename) {
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(kPictureDelimiter, from);
        const qsizetype close =
            open < 0 ? -1 : text.indexOf(kPictureDelimiter, open + kPictureDelimiter.size());
        if (close < 0) {
            out += text.mid(from);
            break;
        }
        out += text.mid(from, open - from);
        const QString name =
            text.mid(open + kPictureDelimiter.size(), close - open - kPictureDelimiter.size());
        // An empty result removes the markup with its name; the text around it and an unpaired
        // delimiter are kept as written.
        const QString renamed = name.isEmpty() ? QString() : rename(name);
        if (!renamed.isEmpty())
            out += pictureMarkup(renamed);
        from = close + kPictureDelimiter.size();
    }
    return out;
}

QString withoutPictures(const QString &text) {
    return renamePictures(text, [](const QString &) { return QString(); });
}

QString oneLine(const QString &text) {
    // QString::simplified turns each run of whitespace, CR LF included, into one blank and trims
    // the ends.
    return text.simplified();
}

QString textToHtml(const QString &text,
                   const std::function<QString(const QString &)> &pictureSource) {
    QString html;
    qsizetype from = 0;
    // Blanks that HTML would drop (at the start or end of a line, or a second one in a row)
    // become no-break spaces, which read back as blanks.
    auto escapePart = [&html](const QString &part, bool lineStart) {
        // previousBlank starts true only at the very start of the text, so a leading blank there
        // becomes "&nbsp;".
        bool previousBlank = lineStart;
        for (qsizetype i = 0; i < part.size(); ++i) {
            const QChar c = part.at(i);
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                if (c == QLatin1Char('\r') && i + 1 < part.size() &&
                    part.at(i + 1) == QLatin1Char('\n'))
                    ++i;
                // The next blank after a break counts as being at a line start.
                html += QStringLiteral("<br>\n");
                previousBlank = true;
                continue;
            }
            if (c == QLatin1Char(' ')) {
                // "a  b" gives "a &nbsp;b": the first blank stays and the second follows a blank.
                // A blank right before a line break also becomes "&nbsp;".
                const bool last = i + 1 < part.size() && (part.at(i + 1) == QLatin1Char('\r') ||
                                                          part.at(i + 1) == QLatin1Char('\n'));
                html += previousBlank || last ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
                previousBlank = true;
                continue;
            }
            previousBlank = false;
            // These escapes suit both element text and attribute values; a tab is written as
            // "&#9;".
            if (c == QLatin1Char('&'))
                html += QStringLiteral("&amp;");
            else if (c == QLatin1Char('<'))
                html += QStringLiteral("&lt;");
            else if (c == QLatin1Char('>'))
                html += QStringLiteral("&gt;");
            else if (c == QLatin1Char('"'))
                html += QStringLiteral("&quot;");
            else if (c == QLatin1Char('\''))
                html += QStringLiteral("&#39;");
            else if (c == QLatin1Char('\t'))
                html += QStringLiteral("&#9;");
            else
                html += c;
        }
    };
    for (;;) {
        const qsizetype open = text.indexOf(kPictureDelimiter, from);
        const qsizetype close =
            open < 0 ? -1 : text.indexOf(kPictureDelimiter, open + kPictureDelimiter.size());
        if (close < 0) {
            // Only the first part begins the text; a part after a picture does not start a line.
            escapePart(text.mid(from), from == 0);
            break;
        }
        escapePart(text.mid(from, open - from), from == 0);
        const QString name =
            text.mid(open + kPictureDelimiter.size(), close - open - kPictureDelimiter.size());
        // Empty markup produces no element.
        if (!name.isEmpty()) {
            QString source = pictureSource(name);
            // The source is escaped for the double-quoted attribute; alt is left empty.
            source.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
            source.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
            html += QStringLiteral("<img src=\"") + source + QStringLiteral("\" alt=\"\">");
        }
        from = close + kPictureDelimiter.size();
    }
    return html;
}

} // namespace exchange
