#include "exchange/MoodleXmlFormat.h"

#include "exchange/AnswerPatterns.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/ExchangeText.h"

#include <QLocale>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace exchange {

namespace {

// Deeper nesting than this is no question file; refusing it keeps the reader's stack small.
constexpr int kMaxDepth = 64;

// One element of a question, read whole with QXmlStreamReader.
struct Element {
    QString name;
    QXmlStreamAttributes attributes;
    QString text; // the element's own character data, CDATA included
    QList<Element> children;
    // Recorded for error messages and for Question::line.
    int line = 0;

    // Returns the first child of that name, or null when there is none.
    const Element *child(QStringView childName) const {
        for (const Element &c : children) {
            if (c.name == childName)
                return &c;
        }
        return nullptr;
    }
    // The pointers point into children, so they stay valid only while this Element is alive and
    // its children list is not changed.
    QList<const Element *> all(QStringView childName) const {
        QList<const Element *> found;
        for (const Element &c : children) {
            if (c.name == childName)
                found << &c;
        }
        return found;
    }
    // A missing attribute reads as an empty string.
    QString attribute(QStringView attributeName) const {
        return attributes.value(attributeName.toString()).toString();
    }
    // The text of a text-holding element: its <text> child, or (older files) its own text.
    QString content() const {
        const Element *t = child(u"text");
        return t ? t->text : text;
    }
};

// Called with xml standing on a start tag. It reads up to and including the matching end tag,
// recursing into each child. Character data between children is appended too, so a parent's text
// also holds the whitespace around its children. At end of input without an end tag it returns
// false, and run() reports the reader's error.
bool readElement(QXmlStreamReader &xml, Element *element, int depth) {
    element->name = xml.name().toString();
    element->attributes = xml.attributes();
    // The line where the start tag ends: where Qt's reader stands once it has read it.
    element->line = int(xml.lineNumber());
    // The depth is checked after name and line are taken, and the failure is raised as a reader
    // error so that run() reports it with the reader's position.
    if (depth > kMaxDepth) {
        xml.raiseError(QStringLiteral("expected at most %1 nested elements").arg(kMaxDepth));
        return false;
    }
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            Element child;
            if (!readElement(xml, &child, depth + 1))
                return false;
            element->children << child;
            break;
        }
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::Characters:
            element->text += xml.text();
            break;
        default:
            break;
        }
    }
    return false;
}

// Unknown or missing format values fall back to the caller's default. The reader passes Moodle for
// rich texts and Plain for short-answer and matching words.
TextFormat formatOf(const Element &holder, TextFormat fallback) {
    const QString format = holder.attribute(u"format");
    if (format == QLatin1String("html"))
        return TextFormat::Html;
    if (format == QLatin1String("moodle_auto_format"))
        return TextFormat::Moodle;
    if (format == QLatin1String("plain_text"))
        return TextFormat::Plain;
    if (format == QLatin1String("markdown"))
        return TextFormat::Markdown;
    return fallback;
}

// simplified() turns each whitespace run, such as the line breaks of wrapped base64, into one
// space and trims the ends, and the spaces are then removed. Any other character that is not
// base64 aborts decoding and gives nullopt. A character outside Latin-1 becomes "?" in toLatin1
// and fails the same way.
std::optional<QByteArray> base64(const QString &text) {
    QByteArray bytes = text.toLatin1();
    bytes = bytes.simplified();
    bytes.replace(' ', QByteArray());
    const auto decoded =
        QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// Fills a Document from the XML. m_category passes the path of the last category entry on to each
// later question, so questions must be read in file order.
class XmlReader {
public:
    XmlReader(Document *document, ReadError *error)
        : m_document(document)
        , m_error(error) {}

    // Skips the tokens before the first element, such as the declaration, comments or DOCTYPE;
    // that first element must be <quiz>. Each <question> child is read whole and mapped, and any
    // other child of <quiz> is skipped with all of its content. The loop ends at </quiz> or at a
    // reader error.
    bool run(const QByteArray &data, const Progress &progress) {
        QXmlStreamReader xml(data);
        while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
        }
        if (xml.hasError())
            return failXml(xml);
        if (xml.tokenType() != QXmlStreamReader::StartElement)
            return fail(int(xml.lineNumber()), 0, QStringLiteral("expected a <quiz> element"));
        if (xml.name() != QLatin1String("quiz"))
            return fail(int(xml.lineNumber()), 0,
                        QStringLiteral("expected <quiz> as the first element, not <%1>")
                            .arg(xml.name().toString()));
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("question")) {
                xml.skipCurrentElement();
                continue;
            }
            Element question;
            if (!readElement(xml, &question, 1))
                break;
            if (!readQuestion(question))
                return false;
            // After each question, progress gets the reader's character offset and the data size.
            // A false return stops the read with cancelled set.
            if (progress && !progress(xml.characterOffset(), data.size())) {
                m_error->cancelled = true;
                m_error->message = QStringLiteral("The import was cancelled.");
                return false;
            }
        }
        // This also catches errors after the last question, such as a missing </quiz>.
        if (xml.hasError())
            return failXml(xml);
        return true;
    }

private:
    // Records the position and message for the caller and returns false, so callers can return its
    // result directly. Column 0 is used where only a line is known.
    bool fail(int line, int column, const QString &message) {
        m_error->line = line;
        m_error->column = column;
        m_error->message = message;
        return false;
    }
    bool failXml(const QXmlStreamReader &xml) {
        return fail(int(xml.lineNumber()), int(xml.columnNumber()),
                    QStringLiteral("invalid XML: ") + xml.errorString());
    }

    // The text of a text-holding element (questiontext, answer, feedback, ...) as the
    // program's text, its pictures taken from its <file> elements.
    QString readText(const Element *holder, TextFormat fallback, Question *question) {
        // A missing element reads as empty text, with no notes.
        if (!holder)
            return QString();
        const QList<const Element *> files = holder->all(u"file");
        // resolve turns a picture reference found in the text into the name addPicture gives it.
        // An empty result leaves the picture out, and a note on the question says why.
        auto resolve = [&](const QString &src) -> QString {
            const QString marker = QStringLiteral("@@PLUGINFILE@@/");
            if (src.startsWith(marker)) {
                const QString path = QUrl::fromPercentEncoding(src.mid(marker.size()).toUtf8());
                const QString name = path.section(QLatin1Char('/'), -1);
                for (const Element *file : files) {
                    if (file->attribute(u"name") != name)
                        continue;
                    const std::optional<QByteArray> bytes = base64(file->text);
                    if (!bytes) {
                        question->notes << QStringLiteral("The picture %1 is left out: its data "
                                                          "cannot be read.")
                                               .arg(name);
                        return QString();
                    }
                    return m_document->addPicture(name, *bytes);
                }
                question->notes << QStringLiteral("The picture %1 is left out: the file does not "
                                                  "hold it.")
                                       .arg(name);
                return QString();
            }
            if (src.startsWith(QStringLiteral("data:image/"))) {
                // 8 is the length of ";base64,". A data URI without it, or with data that does not
                // decode, falls through to the note below.
                const qsizetype comma = src.indexOf(QStringLiteral(";base64,"));
                const std::optional<QByteArray> bytes =
                    comma < 0 ? std::nullopt : base64(src.mid(comma + 8));
                if (bytes)
                    return m_document->addPicture(QStringLiteral("picture"), *bytes);
            }
            question->notes << QStringLiteral("A picture (%1) is left out: it is not stored in "
                                              "the file.")
                                   .arg(src.left(80));
            return QString();
        };
        return convertText(holder->content(), formatOf(*holder, fallback), resolve);
    }

    bool number(const Element *holder, const QString &what, double *value) {
        bool ok = false;
        *value = QLocale::c().toDouble(holder ? holder->content().trimmed() : QString(), &ok);
        if (ok)
            return true;
        // Unlike a bad fraction, a bad number stops the whole read.
        return fail(holder ? holder->line : 0, 0,
                    QStringLiteral("expected a number as %1").arg(what));
    }

    double fraction(const Element &answer) {
        bool ok = false;
        // A missing or unreadable fraction counts as weight 0, without an error.
        const double value = QLocale::c().toDouble(answer.attribute(u"fraction").trimmed(), &ok);
        return ok ? value : 0;
    }

    bool readQuestion(const Element &element) {
        const QString type = element.attribute(u"type");
        // A category entry is not a question. It sets the path for the questions after it, and an
        // entry without <category> resets the path to none.
        if (type == QLatin1String("category")) {
            const Element *category = element.child(u"category");
            m_category = category ? categoryPath(category->content()) : QStringList();
            return true;
        }
        Question question;
        question.line = element.line;
        question.category = m_category;
        question.sourceType = type;
        const Element *name = element.child(u"name");
        question.name = name ? oneLine(cleanText(name->content())) : QString();
        question.text = readText(element.child(u"questiontext"), TextFormat::Moodle, &question);
        question.generalFeedback =
            readText(element.child(u"generalfeedback"), TextFormat::Moodle, &question);
        const QList<const Element *> answers = element.all(u"answer");

        if (type == QLatin1String("multichoice")) {
            question.kind = QuestionKind::Choice;
            const Element *single = element.child(u"single");
            const QString value = single ? single->content().trimmed().toLower() : QString();
            // Only "false" or "0" (trimmed, any letter case) allow several answers. A missing
            // <single> means one answer.
            question.multipleSelect =
                value == QLatin1String("false") || value == QLatin1String("0");
            for (const Element *answer : answers)
                question.choices << Choice{
                    readText(answer, TextFormat::Moodle, &question), fraction(*answer),
                    readText(answer->child(u"feedback"), TextFormat::Moodle, &question)};
        } else if (type == QLatin1String("truefalse")) {
            question.kind = QuestionKind::TrueFalse;
            // Both choices start at weight 0 with no feedback, so a file that lacks one of the two
            // answers still yields the pair True, False in that order.
            Choice yes{QStringLiteral("True"), 0, QString()};
            Choice no{QStringLiteral("False"), 0, QString()};
            for (const Element *answer : answers) {
                const QString value = answer->content().trimmed().toLower();
                // The reference is picked before the check below but used only after it passes. A
                // second answer with the same value overwrites the first.
                Choice &choice = value == QLatin1String("true") ? yes : no;
                if (value != QLatin1String("true") && value != QLatin1String("false"))
                    return fail(answer->line, 0,
                                QStringLiteral("expected \"true\" or \"false\" as the answer of a "
                                               "true/false question"));
                choice.weight = fraction(*answer);
                choice.feedback =
                    readText(answer->child(u"feedback"), TextFormat::Moodle, &question);
            }
            question.choices = {yes, no};
        } else if (type == QLatin1String("shortanswer")) {
            question.kind = QuestionKind::ShortAnswer;
            const Element *usecase = element.child(u"usecase");
            // Only the text "1" makes answers case-sensitive; a missing element or any other value
            // does not.
            question.caseSensitive = usecase && usecase->content().trimmed() == QLatin1String("1");
            for (const Element *answer : answers)
                question.choices << Choice{
                    oneLine(readText(answer, TextFormat::Plain, &question)), fraction(*answer),
                    readText(answer->child(u"feedback"), TextFormat::Moodle, &question)};
        } else if (type == QLatin1String("numerical")) {
            question.kind = QuestionKind::Numerical;
            for (const Element *answer : answers) {
                NumberRange range;
                range.weight = fraction(*answer);
                range.written = answer->content().trimmed();
                range.feedback =
                    readText(answer->child(u"feedback"), TextFormat::Moodle, &question);
                // "*" accepts any number and needs no value or tolerance.
                if (range.written == QLatin1String("*")) {
                    range.anyNumber = true;
                } else {
                    double value = 0;
                    double tolerance = 0;
                    if (!number(answer, QStringLiteral("the answer of a numerical question"),
                                &value))
                        return false;
                    const Element *toleranceElement = answer->child(u"tolerance");
                    if (toleranceElement &&
                        !number(toleranceElement, QStringLiteral("the tolerance of an answer"),
                                &tolerance))
                        return false;
                    // Example: text 2.5 with tolerance -0.1 gives low 2.4 and high 2.6, and
                    // written becomes "2.5:" followed by formatNumber(0.1). A missing tolerance
                    // leaves an exact range and written unchanged.
                    range.low = value - qAbs(tolerance);
                    range.high = value + qAbs(tolerance);
                    if (tolerance != 0)
                        range.written += QLatin1Char(':') + formatNumber(qAbs(tolerance));
                }
                question.numbers << range;
            }
            const Element *units = element.child(u"units");
            // The units themselves are dropped, and only this note tells of them.
            if (units && !units->all(u"unit").isEmpty())
                question.notes << QStringLiteral("Units are not checked: the answer is the "
                                                 "number alone.");
        } else if (type == QLatin1String("essay")) {
            question.kind = QuestionKind::Essay;
            question.modelAnswer =
                readText(element.child(u"graderinfo"), TextFormat::Moodle, &question);
        } else if (type == QLatin1String("matching")) {
            question.kind = QuestionKind::Matching;
            for (const Element *sub : element.all(u"subquestion")) {
                const QString target = readText(sub, TextFormat::Moodle, &question);
                const Element *answer = sub->child(u"answer");
                const QString item = oneLine(readText(answer, TextFormat::Plain, &question));
                // A subquestion with empty text only adds to the count of extra items; its answer
                // text is not kept.
                if (target.isEmpty())
                    ++question.extraItems;
                else
                    question.pairs << Pair{target, item};
            }
        } else {
            // Unsupported questions are still added, each with a reason, so they keep their place
            // among the file's questions.
            question.kind = QuestionKind::Unsupported;
            if (type == QLatin1String("description"))
                question.reason = QStringLiteral("it is a description without answers");
            else if (type == QLatin1String("cloze") || type == QLatin1String("multianswer"))
                question.reason = QStringLiteral("cloze questions (answers embedded in the text) "
                                                 "are not supported");
            else if (type.startsWith(QLatin1String("calculated")))
                question.reason = QStringLiteral("calculated questions (numbers drawn at random) "
                                                 "are not supported");
            else if (type == QLatin1String("random") || type == QLatin1String("randomsamatch"))
                question.reason = QStringLiteral("random questions are drawn from a category "
                                                 "when a quiz runs and hold no question of their "
                                                 "own");
            else if (type.isEmpty())
                question.reason = QStringLiteral("the question has no type");
            else
                question.reason =
                    QStringLiteral("the question type \"%1\" is not supported").arg(type);
        }
        m_document->questions << question;
        return true;
    }

    Document *m_document;
    ReadError *m_error;
    QStringList m_category;
};

// ---------------------------------------------------------------- writing

class XmlWriter {
public:
    // QXmlStreamWriter writes straight into *out, which must outlive the writer.
    XmlWriter(const Document &document, QByteArray *out)
        : m_document(document)
        , m_xml(out) {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(2);
    }

    // Unsupported and HotSpot questions are not written. A category entry comes before the first
    // written question and before each question whose category differs from the previous one.
    // Example: categories A, A, B, A give category entries before the first, third and fourth
    // questions.
    void run() {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("quiz"));
        QStringList category;
        bool first = true;
        for (const Question &question : m_document.questions) {
            if (question.kind == QuestionKind::Unsupported ||
                question.kind == QuestionKind::HotSpot)
                continue;
            if (first || question.category != category) {
                category = question.category;
                first = false;
                m_xml.writeStartElement(QStringLiteral("question"));
                m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
                m_xml.writeStartElement(QStringLiteral("category"));
                m_xml.writeTextElement(QStringLiteral("text"), categoryPathText(category));
                m_xml.writeEndElement();
                m_xml.writeEndElement();
            }
            writeQuestion(question);
        }
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    // <text> with the value as HTML, then a <file> for every picture it shows.
    void htmlBody(const QString &value) {
        m_xml.writeStartElement(QStringLiteral("text"));
        // Picture references become "@@PLUGINFILE@@/" plus the percent-encoded name, which the
        // reader decodes back. "cell wall.png" is written as "@@PLUGINFILE@@/cell%20wall.png".
        m_xml.writeCDATA(textToHtml(value, [](const QString &name) {
            return QStringLiteral("@@PLUGINFILE@@/") +
                   QString::fromUtf8(QUrl::toPercentEncoding(name));
        }));
        m_xml.writeEndElement();
        QStringList written;
        for (const QString &name : picturesIn(value)) {
            if (written.contains(name))
                continue;
            written << name;
            for (const Picture &picture : m_document.pictures) {
                if (picture.name != name)
                    continue;
                m_xml.writeStartElement(QStringLiteral("file"));
                m_xml.writeAttribute(QStringLiteral("name"), name);
                m_xml.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
                m_xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
                m_xml.writeCharacters(QString::fromLatin1(picture.data.toBase64()));
                m_xml.writeEndElement();
                break;
            }
        }
    }

    void text(const QString &element, const QString &value) {
        m_xml.writeStartElement(element);
        // Each such element is written as HTML, even when the value is empty.
        m_xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        htmlBody(value);
        m_xml.writeEndElement();
    }

    // An answer; plain ones (true/false, short answers) are read by their words, not as HTML.
    void answer(double weight, const QString &value, const QString &feedback, bool html) {
        m_xml.writeStartElement(QStringLiteral("answer"));
        m_xml.writeAttribute(QStringLiteral("fraction"), formatWeight(weight));
        if (html) {
            m_xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
            htmlBody(value);
        } else {
            m_xml.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
            // Plain answers go into <text> as escaped characters, not CDATA.
            m_xml.writeTextElement(QStringLiteral("text"), value);
        }
        text(QStringLiteral("feedback"), feedback);
        m_xml.writeEndElement();
    }

    void writeQuestion(const Question &question) {
        // Indexed by int(question.kind), so its entries must follow the order of QuestionKind.
        static const char *types[] = {
            "multichoice", "truefalse", "shortanswer", "numerical", "essay", "matching", "", ""};
        m_xml.writeStartElement(QStringLiteral("question"));
        m_xml.writeAttribute(QStringLiteral("type"),
                             QString::fromLatin1(types[int(question.kind)]));
        m_xml.writeStartElement(QStringLiteral("name"));
        m_xml.writeTextElement(QStringLiteral("text"), oneLine(question.name));
        m_xml.writeEndElement();
        text(QStringLiteral("questiontext"), question.text);
        text(QStringLiteral("generalfeedback"), question.generalFeedback);
        // These grading values are the same for every question and are not taken from the model.
        m_xml.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
        m_xml.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0.3333333"));
        m_xml.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
        switch (question.kind) {
        case QuestionKind::Choice:
            m_xml.writeTextElement(QStringLiteral("single"), question.multipleSelect
                                                                 ? QStringLiteral("false")
                                                                 : QStringLiteral("true"));
            m_xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("true"));
            m_xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("abc"));
            for (const Choice &choice : question.choices)
                answer(choice.weight, choice.text, choice.feedback, true);
            break;
        case QuestionKind::TrueFalse:
            for (const Choice &choice : question.choices)
                answer(choice.weight, choice.text.toLower(), choice.feedback, false);
            break;
        case QuestionKind::ShortAnswer:
            m_xml.writeTextElement(QStringLiteral("usecase"), QStringLiteral("0"));
            for (const Choice &choice : question.choices)
                answer(choice.weight, choice.text, choice.feedback, false);
            break;
        case QuestionKind::Numerical:
            for (const NumberRange &range : question.numbers) {
                m_xml.writeStartElement(QStringLiteral("answer"));
                m_xml.writeAttribute(QStringLiteral("fraction"), formatWeight(range.weight));
                // Written back as "*" with zero tolerance, the form the reader turns into
                // anyNumber.
                if (range.anyNumber) {
                    m_xml.writeTextElement(QStringLiteral("text"), QStringLiteral("*"));
                    m_xml.writeTextElement(QStringLiteral("tolerance"), QStringLiteral("0"));
                } else {
                    // The middle and half the width give back the same limits.
                    const double middle = (range.low + range.high) / 2;
                    // Example: low 2.4 and high 2.6 give text 2.5 and tolerance 0.1, which the
                    // reader turns back into 2.4 to 2.6.
                    const double tolerance = (range.high - range.low) / 2;
                    m_xml.writeTextElement(QStringLiteral("text"), formatNumber(middle));
                    m_xml.writeTextElement(QStringLiteral("tolerance"), formatNumber(tolerance));
                }
                text(QStringLiteral("feedback"), range.feedback);
                m_xml.writeEndElement();
            }
            // Fixed unit settings. The model holds no units, so none are written.
            m_xml.writeTextElement(QStringLiteral("unitgradingtype"), QStringLiteral("0"));
            m_xml.writeTextElement(QStringLiteral("unitpenalty"), QStringLiteral("0.1"));
            m_xml.writeTextElement(QStringLiteral("showunits"), QStringLiteral("3"));
            m_xml.writeTextElement(QStringLiteral("unitsleft"), QStringLiteral("0"));
            break;
        case QuestionKind::Essay:
            m_xml.writeTextElement(QStringLiteral("responseformat"), QStringLiteral("editor"));
            m_xml.writeTextElement(QStringLiteral("responserequired"), QStringLiteral("1"));
            m_xml.writeTextElement(QStringLiteral("responsefieldlines"), QStringLiteral("15"));
            m_xml.writeTextElement(QStringLiteral("attachments"), QStringLiteral("0"));
            text(QStringLiteral("graderinfo"), question.modelAnswer);
            text(QStringLiteral("responsetemplate"), QString());
            break;
        case QuestionKind::Matching:
            m_xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("true"));
            for (const Pair &pair : question.pairs) {
                m_xml.writeStartElement(QStringLiteral("subquestion"));
                m_xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
                m_xml.writeStartElement(QStringLiteral("text"));
                // Pictures are stripped from the target first, and the resolver maps any reference
                // that remains to nothing.
                m_xml.writeCDATA(textToHtml(withoutPictures(pair.target),
                                            [](const QString &) { return QString(); }));
                m_xml.writeEndElement();
                m_xml.writeStartElement(QStringLiteral("answer"));
                m_xml.writeTextElement(QStringLiteral("text"), pair.item);
                m_xml.writeEndElement();
                m_xml.writeEndElement();
            }
            break;
        case QuestionKind::Unsupported:
        case QuestionKind::HotSpot:
            break;
        }
        m_xml.writeEndElement();
    }

    const Document &m_document;
    QXmlStreamWriter m_xml;
};

} // namespace

// Scores the first bytes of a file: 100 when the first element is <quiz>, and 0 otherwise,
// including when no element is found. A head cut off mid-file still scores, because only its first
// start tag is read.
int guessMoodleXml(const QByteArray &head) {
    QXmlStreamReader xml(head);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name() == QLatin1String("quiz") ? 100 : 0;
    }
    return 0;
}

bool readMoodleXml(const QByteArray &data, Document *document, ReadError *error,
                   const Progress &progress) {
    // The read fills a local Document, which is copied out only on success, so on failure
    // *document is left unchanged.
    Document read;
    XmlReader reader(&read, error);
    if (!reader.run(data, progress))
        return false;
    *document = read;
    return true;
}

QByteArray writeMoodleXml(const Document &document, QStringList *notes) {
    QByteArray out;
    XmlWriter writer(document, &out);
    Q_UNUSED(notes); // Moodle XML carries everything the model holds.
    writer.run();
    return out;
}

} // namespace exchange
