/*
 * Writes a document's questions as a zipped QTI 2.1 content package. writeQti21 reads each
 * picture's pixel size, runs one ItemWriter per question to build items/Qn.xml, copies each
 * picture the items use into images/ once, and gathers the questions' categories into a tree of
 * Sections. It then puts imsmanifest.xml first and test.xml second (test.xml only when some
 * question has a category) ahead of the items and pictures, and zips them all. ItemWriter writes
 * an item's head, lets one method per question kind write the declarations and itemBody and pick
 * the scoring template, then adds the template reference and the general feedback. A question that
 * QTI's standard scoring cannot carry is left out with a note, and the rest of the package is
 * still written.
 */
#include "exchange/QtiWriter.h"

#include "exchange/AnswerPatterns.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/ExchangeText.h"

#include <QBuffer>
#include <QHash>
#include <QSize>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <optional>

namespace exchange {

namespace {

// The QTI 2.1 namespace, the default namespace of every item and of the test.
const QString kNamespace = QStringLiteral("http://www.imsglobal.org/xsd/imsqti_v2p1");
// Base of the standard response-processing templates; an item's template name is appended to it.
const QString kTemplates =
    QStringLiteral("http://www.imsglobal.org/question/qti_v2p1/rptemplates/");

// Reads the width and height from a PNG header without decoding the picture. The PNG standard
// stores them as big-endian 32-bit numbers at bytes 16 and 20, so anything shorter than 24 bytes
// or without the PNG signature gives nothing. For example, bytes 00 00 01 00 at offset 16 give a
// width of 256.
std::optional<QSize> pngSize(const QByteArray &png) {
    if (png.size() < 24 || !png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return std::nullopt;
    // Assembles four bytes high byte first; the mask clears the top bit so the int is never
    // negative.
    const auto number = [&png](int at) {
        return int(((quint32(quint8(png.at(at))) << 24) | (quint32(quint8(png.at(at + 1))) << 16) |
                    (quint32(quint8(png.at(at + 2))) << 8) | quint32(quint8(png.at(at + 3)))) &
                   0x7fffffff);
    };
    return QSize(number(16), number(20));
}

// The program's text as XHTML inside the writer's current element: its lines with <br/>
// between them, its pictures as <img> from the package's images/ (beside items/).
void writeText(QXmlStreamWriter &xml, const QString &text) {
    // Picture names become ../images/name because item files sit in items/ and pictures in
    // images/.
    QString html =
        textToHtml(text, [](const QString &name) { return QStringLiteral("../images/") + name; });
    // textToHtml gives HTML, which an XML reader rejects, so void tags are closed and the entity
    // is replaced before parsing.
    html.replace(QStringLiteral("<br>"), QStringLiteral("<br/>"));
    html.replace(QStringLiteral("alt=\"\">"), QStringLiteral("alt=\"\"/>"));
    // &nbsp; is not one of XML's predefined entities; &#160; is the same character as a numeric
    // reference.
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral("&#160;"));
    // Read as XML inside a wrapper element, which is not written.
    QXmlStreamReader fragment(QStringLiteral("<x>") + html + QStringLiteral("</x>"));
    // Depth counts open elements. The wrapper's own start tag (depth 0 to 1) and end tag (depth 1
    // to 0) are skipped, and tokens outside it (document start and end) are never copied. For
    // example, <x>a<br/>b</x> copies a, <br>, </br>, b.
    int depth = 0;
    while (!fragment.atEnd()) {
        const auto token = fragment.readNext();
        // Copying stops at the first parse error.
        if (fragment.hasError())
            break;
        if (token == QXmlStreamReader::StartElement && depth++ == 0)
            continue;
        if (token == QXmlStreamReader::EndElement && --depth == 0)
            continue;
        if (depth > 0)
            xml.writeCurrentToken(fragment);
    }
}

// An answer of a short-answer question as a QTI answer, compared whole: "\*" is a star; a
// wildcard cannot be written.
std::optional<QString> literalAnswer(const QString &answer) {
    // Turns each \* into a literal star and refuses any bare star, which would be a wildcard. For
    // example, a\*b gives a*b, but a*b gives nothing. A backslash that is not followed by a star
    // is kept as it is.
    QString out;
    for (qsizetype i = 0; i < answer.size(); ++i) {
        if (answer.at(i) == QLatin1Char('\\') && i + 1 < answer.size() &&
            answer.at(i + 1) == QLatin1Char('*')) {
            out += QLatin1Char('*');
            ++i;
        } else if (answer.at(i) == QLatin1Char('*')) {
            return std::nullopt;
        } else {
            out += answer.at(i);
        }
    }
    return out;
}

// The blank an imported text entry shows where its field was.
const QString kBlank = QStringLiteral("______");

// Drops only trailing whitespace, so the text before an import's blank does not end with the space
// that stood before it.
QString trimmedEnd(QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// Writes one item file. It holds references to the question and the size table, so both must
// outlive it; writeQti21 uses it as a temporary within one statement. Each kind method sets
// m_template, which write reads after the switch.
class ItemWriter {
public:
    ItemWriter(const Question &q, const QString &identifier, const QHash<QString, QSize> &sizes)
        : m_q(q)
        , m_identifier(identifier)
        , m_sizes(sizes) {}

    // The item file, or nothing with *why when QTI's standard scoring cannot carry it.
    std::optional<QByteArray> write(QString *why) {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        xml.setAutoFormatting(true);
        xml.writeStartDocument();
        // Declared before the root element so that every unqualified child element falls in the
        // QTI namespace.
        xml.writeDefaultNamespace(kNamespace);
        xml.writeStartElement(kNamespace, QStringLiteral("assessmentItem"));
        xml.writeAttribute(QStringLiteral("identifier"), m_identifier);
        xml.writeAttribute(QStringLiteral("title"), oneLine(m_q.name));
        xml.writeAttribute(QStringLiteral("adaptive"), QStringLiteral("false"));
        xml.writeAttribute(QStringLiteral("timeDependent"), QStringLiteral("false"));
        // A copy, because shortAnswer and numerical append the answers' feedback to it without
        // changing the question.
        QString general = m_q.generalFeedback;
        bool ok = true;
        // Each case writes responseDeclaration, the outcomes and itemBody in the order QTI
        // requires, and sets the template. Essay and Matching cannot fail.
        switch (m_q.kind) {
        case QuestionKind::Choice:
        case QuestionKind::TrueFalse:
            ok = choice(xml);
            break;
        case QuestionKind::ShortAnswer:
            ok = shortAnswer(xml, why, &general);
            break;
        case QuestionKind::Numerical:
            ok = numerical(xml, why, &general);
            break;
        case QuestionKind::Essay:
            essay(xml);
            break;
        case QuestionKind::Matching:
            matching(xml);
            break;
        case QuestionKind::HotSpot:
            ok = hotSpot(xml, why);
            break;
        case QuestionKind::Unsupported:
            *why = QStringLiteral("its type cannot be written");
            ok = false;
            break;
        }
        // The partly written XML in out is discarded along with the item.
        if (!ok)
            return std::nullopt;
        // Must follow the switch, because m_template is only known once the kind method has run.
        xml.writeEmptyElement(QStringLiteral("responseProcessing"));
        xml.writeAttribute(QStringLiteral("template"), kTemplates + m_template);
        if (!general.trimmed().isEmpty()) {
            // Shown whatever the answer: the feedback outcome never takes this value.
            xml.writeStartElement(QStringLiteral("modalFeedback"));
            // GENERAL is a value the FEEDBACK outcome never takes, so with showHide set to hide
            // the block is never hidden.
            xml.writeAttribute(QStringLiteral("outcomeIdentifier"), QStringLiteral("FEEDBACK"));
            xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("GENERAL"));
            xml.writeAttribute(QStringLiteral("showHide"), QStringLiteral("hide"));
            writeText(xml, general);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndDocument();
        return out;
    }

private:
    // Leaves responseDeclaration open so that textEntry can add a mapping inside it, so every
    // caller closes the element itself. An empty list writes no correctResponse, as for short
    // answers, numbers and essays.
    void declaration(QXmlStreamWriter &xml, const QString &cardinality, const QString &baseType,
                     const QStringList &correct) {
        xml.writeStartElement(QStringLiteral("responseDeclaration"));
        xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("RESPONSE"));
        xml.writeAttribute(QStringLiteral("cardinality"), cardinality);
        xml.writeAttribute(QStringLiteral("baseType"), baseType);
        if (!correct.isEmpty()) {
            xml.writeStartElement(QStringLiteral("correctResponse"));
            for (const QString &value : correct)
                xml.writeTextElement(QStringLiteral("value"), value);
            xml.writeEndElement();
        }
    }
    // SCORE is the float that the scoring templates set. FEEDBACK is the identifier that the
    // feedbackInline and modalFeedback elements compare against.
    void outcomes(QXmlStreamWriter &xml) {
        for (const QString &name : {QStringLiteral("SCORE"), QStringLiteral("FEEDBACK")}) {
            xml.writeEmptyElement(QStringLiteral("outcomeDeclaration"));
            xml.writeAttribute(QStringLiteral("identifier"), name);
            xml.writeAttribute(QStringLiteral("cardinality"), QStringLiteral("single"));
            xml.writeAttribute(QStringLiteral("baseType"), name == QLatin1String("SCORE")
                                                               ? QStringLiteral("float")
                                                               : QStringLiteral("identifier"));
        }
    }
    // Opens itemBody and leaves it open, so the caller can add its interaction after the question
    // text and must close it.
    void bodyStart(QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("itemBody"));
        xml.writeStartElement(QStringLiteral("div"));
        writeText(xml, m_q.text);
        xml.writeEndElement();
    }

    // Choices are C1, C2 and so on in list order, and the same identifiers tie the correct
    // response to the simpleChoice elements. Any choice with a positive weight counts as correct;
    // weights 100, 0 and 50 give C1 and C3. The weights themselves are not written.
    bool choice(QXmlStreamWriter &xml) {
        QStringList correct;
        for (qsizetype k = 0; k < m_q.choices.size(); ++k) {
            if (m_q.choices.at(k).weight > 0)
                correct << QStringLiteral("C%1").arg(k + 1);
        }
        declaration(xml, m_q.multipleSelect ? QStringLiteral("multiple") : QStringLiteral("single"),
                    QStringLiteral("identifier"), correct);
        // Closes responseDeclaration.
        xml.writeEndElement();
        outcomes(xml);
        bodyStart(xml);
        xml.writeStartElement(QStringLiteral("choiceInteraction"));
        xml.writeAttribute(QStringLiteral("responseIdentifier"), QStringLiteral("RESPONSE"));
        xml.writeAttribute(QStringLiteral("shuffle"), QStringLiteral("true"));
        // For multiple select, 0 lets the candidate pick any number of choices; otherwise exactly
        // one.
        xml.writeAttribute(QStringLiteral("maxChoices"),
                           m_q.multipleSelect ? QStringLiteral("0") : QStringLiteral("1"));
        for (qsizetype k = 0; k < m_q.choices.size(); ++k) {
            const Choice &c = m_q.choices.at(k);
            xml.writeStartElement(QStringLiteral("simpleChoice"));
            xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("C%1").arg(k + 1));
            writeText(xml, c.text);
            if (!c.feedback.trimmed().isEmpty()) {
                // Tied to its choice by the choice's own identifier as the outcome value.
                xml.writeStartElement(QStringLiteral("feedbackInline"));
                xml.writeAttribute(QStringLiteral("outcomeIdentifier"), QStringLiteral("FEEDBACK"));
                xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("C%1").arg(k + 1));
                xml.writeAttribute(QStringLiteral("showHide"), QStringLiteral("show"));
                writeText(xml, c.feedback);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndElement(); // itemBody
        // match_correct scores only a response equal to the correct response.
        m_template = QStringLiteral("match_correct");
        return true;
    }

    // The feedback of each answer goes into the general feedback, listed as the program's
    // explanations list it.
    static void appendAnswerFeedback(const QList<QPair<QString, QString>> &feedback,
                                     QString *general) {
        QStringList lines;
        for (const auto &[answer, text] : feedback) {
            if (!oneLine(text).isEmpty())
                lines << oneLine(answer) + QStringLiteral(": ") + oneLine(text);
        }
        if (lines.isEmpty())
            return;
        if (!general->trimmed().isEmpty())
            *general = general->trimmed() + kLineBreak + kLineBreak;
        *general += lines.join(kLineBreak);
    }

    // Writes the declaration and the text-entry body that the short-answer and numerical questions
    // share. Its mapping scores a response by the entry whose key it equals, ignoring case, and
    // any other response scores defaultValue 0. mappedValue is the weight over 100, so a weight of
    // 50 maps to 0.5.
    void textEntry(QXmlStreamWriter &xml, const QString &baseType,
                   const QList<QPair<QString, double>> &entries) {
        declaration(xml, QStringLiteral("single"), baseType, {});
        xml.writeStartElement(QStringLiteral("mapping"));
        xml.writeAttribute(QStringLiteral("defaultValue"), QStringLiteral("0"));
        for (const auto &[key, weight] : entries) {
            xml.writeEmptyElement(QStringLiteral("mapEntry"));
            xml.writeAttribute(QStringLiteral("mapKey"), key);
            xml.writeAttribute(QStringLiteral("mappedValue"), formatWeight(weight / 100));
            xml.writeAttribute(QStringLiteral("caseSensitive"), QStringLiteral("false"));
        }
        xml.writeEndElement();
        // Closes responseDeclaration after its mapping.
        xml.writeEndElement();
        outcomes(xml);
        // The entry field stands where the text shows the blank an import put there, else
        // after the text.
        const qsizetype blank = m_q.text.indexOf(kBlank);
        xml.writeStartElement(QStringLiteral("itemBody"));
        xml.writeStartElement(QStringLiteral("div"));
        writeText(xml, blank < 0 ? m_q.text : trimmedEnd(m_q.text.left(blank)));
        if (blank < 0)
            xml.writeEmptyElement(QStringLiteral("br"));
        xml.writeEmptyElement(QStringLiteral("textEntryInteraction"));
        xml.writeAttribute(QStringLiteral("responseIdentifier"), QStringLiteral("RESPONSE"));
        if (blank >= 0)
            writeText(xml, m_q.text.mid(blank + kBlank.size()).trimmed());
        xml.writeEndElement();
        xml.writeEndElement(); // itemBody
        // map_response sets SCORE to the mapped value of the response.
        m_template = QStringLiteral("map_response");
    }

    // A single wildcard answer leaves the whole question out. The keys are the unescaped answers,
    // while the feedback lines show the answers as written.
    bool shortAnswer(QXmlStreamWriter &xml, QString *why, QString *general) {
        QList<QPair<QString, double>> entries;
        QList<QPair<QString, QString>> feedback;
        for (const Choice &c : m_q.choices) {
            const std::optional<QString> answer = literalAnswer(c.text);
            if (!answer) {
                *why = QStringLiteral("its answer \"%1\" has a wildcard, which QTI cannot "
                                      "compare")
                           .arg(c.text);
                return false;
            }
            entries << qMakePair(*answer, c.weight);
            feedback << qMakePair(c.text, c.feedback);
        }
        appendAnswerFeedback(feedback, general);
        textEntry(xml, QStringLiteral("string"), entries);
        return true;
    }

    // Only exact values can be mapped. A range from 3.14 to 3.14 is written as 3.14, while 3 to 4,
    // or any number at all, leaves the question out.
    bool numerical(QXmlStreamWriter &xml, QString *why, QString *general) {
        QList<QPair<QString, double>> entries;
        QList<QPair<QString, QString>> feedback;
        for (const NumberRange &range : m_q.numbers) {
            if (range.anyNumber || range.low != range.high) {
                *why = QStringLiteral("its answer %1 is a range, which QTI's standard scoring "
                                      "cannot compare")
                           .arg(rangeLabel(range));
                return false;
            }
            entries << qMakePair(formatNumber(range.low), range.weight);
            feedback << qMakePair(rangeLabel(range), range.feedback);
        }
        appendAnswerFeedback(feedback, general);
        textEntry(xml, QStringLiteral("float"), entries);
        return true;
    }

    // Has no correct response. The model answer goes into a rubricBlock whose view is scorer, so
    // it is meant for scorers and not for candidates.
    void essay(QXmlStreamWriter &xml) {
        declaration(xml, QStringLiteral("single"), QStringLiteral("string"), {});
        xml.writeEndElement();
        outcomes(xml);
        bodyStart(xml);
        if (!m_q.modelAnswer.trimmed().isEmpty()) {
            xml.writeStartElement(QStringLiteral("rubricBlock"));
            xml.writeAttribute(QStringLiteral("view"), QStringLiteral("scorer"));
            xml.writeStartElement(QStringLiteral("div"));
            writeText(xml, m_q.modelAnswer);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEmptyElement(QStringLiteral("extendedTextInteraction"));
        xml.writeAttribute(QStringLiteral("responseIdentifier"), QStringLiteral("RESPONSE"));
        xml.writeEndElement(); // itemBody
        m_template = QStringLiteral("match_correct");
    }

    // Pair k becomes target Tk and item Ik, and the correct response lists each directed pair as
    // "Tk Ik"; two pairs give "T1 I1" and "T2 I2". The first match set holds the targets and the
    // second the items. Each choice can be used once, up to one association per pair.
    void matching(QXmlStreamWriter &xml) {
        QStringList correct;
        for (qsizetype k = 0; k < m_q.pairs.size(); ++k)
            correct << QStringLiteral("T%1 I%1").arg(k + 1);
        declaration(xml, QStringLiteral("multiple"), QStringLiteral("directedPair"), correct);
        xml.writeEndElement();
        outcomes(xml);
        bodyStart(xml);
        xml.writeStartElement(QStringLiteral("matchInteraction"));
        xml.writeAttribute(QStringLiteral("responseIdentifier"), QStringLiteral("RESPONSE"));
        xml.writeAttribute(QStringLiteral("shuffle"), QStringLiteral("true"));
        xml.writeAttribute(QStringLiteral("maxAssociations"), QString::number(m_q.pairs.size()));
        for (const QString &side : {QStringLiteral("T"), QStringLiteral("I")}) {
            xml.writeStartElement(QStringLiteral("simpleMatchSet"));
            for (qsizetype k = 0; k < m_q.pairs.size(); ++k) {
                xml.writeStartElement(QStringLiteral("simpleAssociableChoice"));
                xml.writeAttribute(QStringLiteral("identifier"), side + QString::number(k + 1));
                xml.writeAttribute(QStringLiteral("matchMax"), QStringLiteral("1"));
                const Pair &pair = m_q.pairs.at(k);
                writeText(xml, side == QLatin1String("T") ? pair.target : pair.item);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndElement(); // itemBody
        m_template = QStringLiteral("match_correct");
    }

    bool hotSpot(QXmlStreamWriter &xml, QString *why) {
        // An empty size means the picture is missing from the document or was not a readable PNG;
        // QHash::value then gives an empty QSize.
        const QSize size = m_sizes.value(m_q.spotPicture);
        if (size.isEmpty()) {
            *why = QStringLiteral("its picture cannot be read");
            return false;
        }
        // The correct response is the right spot's name, matching the hotspotChoice identifiers
        // written below.
        declaration(xml, QStringLiteral("single"), QStringLiteral("identifier"), {m_q.rightSpot});
        xml.writeEndElement();
        outcomes(xml);
        bodyStart(xml);
        xml.writeStartElement(QStringLiteral("hotspotInteraction"));
        xml.writeAttribute(QStringLiteral("responseIdentifier"), QStringLiteral("RESPONSE"));
        xml.writeAttribute(QStringLiteral("maxChoices"), QStringLiteral("1"));
        xml.writeEmptyElement(QStringLiteral("object"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("image/png"));
        xml.writeAttribute(QStringLiteral("data"), QStringLiteral("../images/") + m_q.spotPicture);
        // Spots are measured in the picture's own pixels unless the file gives another size.
        const double width = m_q.spotWidth > 0 ? m_q.spotWidth : size.width();
        const double height = m_q.spotHeight > 0 ? m_q.spotHeight : size.height();
        xml.writeAttribute(QStringLiteral("width"), formatNumber(width));
        xml.writeAttribute(QStringLiteral("height"), formatNumber(height));
        // Each point adds its x and then its y, so (10,20) and (50,60) give coords "10,20,50,60".
        for (const Spot &spot : m_q.spots) {
            QStringList coords;
            for (const QPointF &point : spot.points)
                coords << formatNumber(point.x()) << formatNumber(point.y());
            xml.writeEmptyElement(QStringLiteral("hotspotChoice"));
            xml.writeAttribute(QStringLiteral("identifier"), spot.name);
            xml.writeAttribute(QStringLiteral("shape"),
                               spot.polygon ? QStringLiteral("poly") : QStringLiteral("rect"));
            xml.writeAttribute(QStringLiteral("coords"), coords.join(QLatin1Char(',')));
        }
        xml.writeEndElement();
        xml.writeEndElement(); // itemBody
        m_template = QStringLiteral("match_correct");
        return true;
    }

    // Reference; see the class comment.
    const Question &m_q;
    QString m_identifier;
    const QHash<QString, QSize> &m_sizes;
    // Empty until a kind method sets it.
    QString m_template;
};

// The assessment test's sections: a tree of category names, each with its items.
struct Section {
    QString title;
    // Items placed directly in this section, before its child sections.
    QStringList items; // identifiers
    QList<Section> children;
};

// Follows a category path down the tree, creating missing sections in the order they first appear,
// and adds the item where the path ends. An empty path adds it to the given section. For example,
// Math/Algebra goes under root, then Math, then Algebra. When titles repeat, the first child with
// that title is used.
void addToSection(Section *section, const QStringList &path, const QString &item) {
    if (path.isEmpty()) {
        section->items << item;
        return;
    }
    for (Section &child : section->children) {
        if (child.title == path.first())
            return addToSection(&child, path.mid(1), item);
    }
    section->children << Section{path.first(), {}, {}};
    addToSection(&section->children.last(), path.mid(1), item);
}

// number is shared across the recursion and incremented before use, so sections are numbered S1,
// S2 and so on in depth-first order, parents before their children.
void writeSection(QXmlStreamWriter &xml, const Section &section, int *number) {
    xml.writeStartElement(QStringLiteral("assessmentSection"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("S%1").arg(++*number));
    xml.writeAttribute(QStringLiteral("title"), section.title);
    xml.writeAttribute(QStringLiteral("visible"), QStringLiteral("true"));
    for (const QString &item : section.items) {
        xml.writeEmptyElement(QStringLiteral("assessmentItemRef"));
        xml.writeAttribute(QStringLiteral("identifier"), item);
        // Must match the path that writeQti21 gives each item file.
        xml.writeAttribute(QStringLiteral("href"),
                           QStringLiteral("items/") + item + QStringLiteral(".xml"));
    }
    for (const Section &child : section.children)
        writeSection(xml, child, number);
    xml.writeEndElement();
}

// The root section itself is not written; its children become the top-level sections of the single
// test part.
QByteArray testFile(const Section &root) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(kNamespace);
    xml.writeStartElement(kNamespace, QStringLiteral("assessmentTest"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("TEST"));
    xml.writeAttribute(QStringLiteral("title"), QStringLiteral("Questions"));
    xml.writeStartElement(QStringLiteral("testPart"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("PART"));
    xml.writeAttribute(QStringLiteral("navigationMode"), QStringLiteral("nonlinear"));
    xml.writeAttribute(QStringLiteral("submissionMode"), QStringLiteral("individual"));
    int number = 0;
    for (const Section &section : root.children)
        writeSection(xml, section, &number);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// path is the entry's name inside the zip.
struct PackageFile {
    QString path;
    QByteArray data;
};

// items pairs each item identifier with every package file that item uses, its own file first. The
// test resource is listed only when a test file is written.
QByteArray manifestFile(const QList<QPair<QString, QStringList>> &items, bool test) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    const QString ns = QStringLiteral("http://www.imsglobal.org/xsd/imscp_v1p1");
    xml.writeStartDocument();
    xml.writeDefaultNamespace(ns);
    xml.writeStartElement(ns, QStringLiteral("manifest"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("MANIFEST"));
    xml.writeStartElement(QStringLiteral("metadata"));
    xml.writeTextElement(QStringLiteral("schema"), QStringLiteral("QTIv2.1 Package"));
    xml.writeTextElement(QStringLiteral("schemaversion"), QStringLiteral("1.0.0"));
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("organizations"));
    xml.writeStartElement(QStringLiteral("resources"));
    const auto resource = [&xml](const QString &id, const QString &type, const QString &href,
                                 const QStringList &files) {
        xml.writeStartElement(QStringLiteral("resource"));
        xml.writeAttribute(QStringLiteral("identifier"), id);
        xml.writeAttribute(QStringLiteral("type"), type);
        xml.writeAttribute(QStringLiteral("href"), href);
        for (const QString &file : files) {
            xml.writeEmptyElement(QStringLiteral("file"));
            xml.writeAttribute(QStringLiteral("href"), file);
        }
        xml.writeEndElement();
    };
    if (test)
        resource(QStringLiteral("TEST"), QStringLiteral("imsqti_test_xmlv2p1"),
                 QStringLiteral("test.xml"), {QStringLiteral("test.xml")});
    for (const auto &[id, files] : items)
        resource(id, QStringLiteral("imsqti_item_xmlv2p1"),
                 QStringLiteral("items/") + id + QStringLiteral(".xml"), files);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Builds the archive in memory with UTF-8 entry names. Any failure to open, write fully or close
// an entry, or to close the archive, gives an empty array in place of a partial zip.
QByteArray zip(const QList<PackageFile> &files) {
    QByteArray out;
    QBuffer buffer(&out);
    QuaZip archive(&buffer);
    archive.setUtf8Enabled(true);
    if (!archive.open(QuaZip::mdCreate))
        return QByteArray();
    for (const PackageFile &file : files) {
        QuaZipFile entry(&archive);
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(file.path)) ||
            entry.write(file.data) != file.data.size())
            return QByteArray();
        entry.close();
        if (entry.getZipError() != ZIP_OK)
            return QByteArray();
    }
    archive.close();
    return archive.getZipError() == ZIP_OK ? out : QByteArray();
}

} // namespace

QByteArray writeQti21(const Document &document, QStringList *notes) {
    QHash<QString, QSize> sizes;
    // Sizes are kept only for hot-spot questions; a picture that is not a PNG gets an empty size,
    // so its hot-spot question is left out.
    for (const Picture &picture : document.pictures)
        sizes.insert(picture.name, pngSize(picture.data).value_or(QSize()));
    QList<PackageFile> files;
    QList<QPair<QString, QStringList>> items;
    Section root;
    bool sections = false;
    QStringList written;
    for (const Question &q : document.questions) {
        // Skipped without a note, unlike questions whose item fails to write.
        if (q.kind == QuestionKind::Unsupported)
            continue;
        // Numbered by the items written so far, so the numbers have no gaps: if the second
        // question is left out, the third becomes Q2.
        const QString id = QStringLiteral("Q%1").arg(items.size() + 1);
        QString why;
        const std::optional<QByteArray> item = ItemWriter(q, id, sizes).write(&why);
        if (!item) {
            if (notes)
                *notes << questionLabel(q) + QStringLiteral(": left out: ") + why +
                              QLatin1Char('.');
            continue;
        }
        const QString path = QStringLiteral("items/") + id + QStringLiteral(".xml");
        files << PackageFile{path, *item};
        QStringList used{path};
        QStringList names =
            picturesIn(q.text) + picturesIn(q.generalFeedback) + picturesIn(q.modelAnswer);
        for (const Choice &c : q.choices)
            names << picturesIn(c.text) << picturesIn(c.feedback);
        for (const Pair &pair : q.pairs)
            names << picturesIn(pair.target) << picturesIn(pair.item);
        if (!q.spotPicture.isEmpty())
            names << q.spotPicture;
        // A picture is listed in every item that uses it, but its file is added to the package
        // only once.
        for (const QString &name : std::as_const(names)) {
            const QString picturePath = QStringLiteral("images/") + name;
            if (!used.contains(picturePath))
                used << picturePath;
            if (!written.contains(name)) {
                for (const Picture &picture : document.pictures) {
                    if (picture.name == name) {
                        files << PackageFile{picturePath, picture.data};
                        written << name;
                    }
                }
            }
        }
        items << qMakePair(id, used);
        // A question without a category lands in root.items, which is cleared below.
        addToSection(&root, q.category, id);
        sections = sections || !q.category.isEmpty();
    }
    // Questions without a category stay out of the test's sections.
    root.items.clear();
    // Prepended after the items are added, and the manifest is prepended after that, so the zip
    // starts with imsmanifest.xml, then test.xml, then the items and pictures in the order they
    // were added.
    if (sections)
        files.prepend(PackageFile{QStringLiteral("test.xml"), testFile(root)});
    files.prepend(PackageFile{QStringLiteral("imsmanifest.xml"), manifestFile(items, sections)});
    return zip(files);
}

} // namespace exchange
