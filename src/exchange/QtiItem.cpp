/*
 * Turns one QTI item file into a Question. fileKindOf sorts a file by its first start element
 * alone. readItem parses the whole file into a Node tree, refuses older versions and other roots,
 * then lets an ItemReader fill a local Question that is copied out only on success.
 * ItemReader::run first sets the name, the text and the general feedback, then tests the item
 * against each reason for refusal in turn, and finally hands it to the one read method for its
 * interaction. Building the body's text also fills m_gaps, which readGapMatch reads later.
 * Pictures are fetched through the FileLookup and stored in the Document.
 */
#include "exchange/QtiItem.h"

#include "exchange/ExchangeText.h"
#include "exchange/QtiXml.h"

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace exchange::qti {

namespace {

const QString kQti21 = QStringLiteral("http://www.imsglobal.org/xsd/imsqti_v2p1");
const QString kQti22 = QStringLiteral("http://www.imsglobal.org/xsd/imsqti_v2p2");
const QString kQti30 = QStringLiteral("http://www.imsglobal.org/xsd/imsqtiasi_v3p0");
// An item in this namespace is refused as an older version even when its root is assessmentItem;
// fileKindOf and readItem both test the namespace before the root name.
const QString kQti20 = QStringLiteral("http://www.imsglobal.org/xsd/imsqti_v2p0");

// Each name here has a branch in run. Any other interaction, including a positionObjectStage,
// which findInteractions also collects, makes the question unsupported.
const QStringList kSupported = {
    QStringLiteral("choiceInteraction"),       QStringLiteral("textEntryInteraction"),
    QStringLiteral("extendedTextInteraction"), QStringLiteral("matchInteraction"),
    QStringLiteral("associateInteraction"),    QStringLiteral("gapMatchInteraction"),
    QStringLiteral("orderInteraction"),        QStringLiteral("hotspotInteraction"),
};

// Parts of the body that are not the question's text.
const QStringList kLeftOutOfText = {
    QStringLiteral("feedbackBlock"),  QStringLiteral("feedbackInline"),
    QStringLiteral("rubricBlock"),    QStringLiteral("templateBlock"),
    QStringLiteral("templateInline"), QStringLiteral("printedVariable"),
    QStringLiteral("modalFeedback"),  QStringLiteral("stylesheet"),
};

// The test goes by the suffix alone and is case sensitive, so every element ending in
// "Interaction" counts, known or not.
bool isInteraction(const QString &name) {
    return name.endsWith(QLatin1String("Interaction"));
}

// Every interaction of the body; a position object stage counts as one.
void findInteractions(const Node &node, QList<const Node *> *found) {
    // Subtrees listed in kLeftOutOfText are skipped, so interactions inside feedback or templates
    // are not counted. The recursion stops at an interaction, so anything nested inside one is not
    // counted either.
    for (const Node &child : node.children) {
        if (child.isText() || kLeftOutOfText.contains(child.name))
            continue;
        if (isInteraction(child.name) || child.name == QLatin1String("positionObjectStage")) {
            *found << &child;
            continue;
        }
        findInteractions(child, found);
    }
}

// Numbers ending in 11 to 13 always take "th". For example, 1 gives "1st", 22 gives "22nd", 112
// gives "112th" because its tens are 12, and 101 gives "101st".
QString ordinal(int n) {
    const int tens = n % 100;
    QString suffix = QStringLiteral("th");
    if (tens < 11 || tens > 13) {
        if (n % 10 == 1)
            suffix = QStringLiteral("st");
        else if (n % 10 == 2)
            suffix = QStringLiteral("nd");
        else if (n % 10 == 3)
            suffix = QStringLiteral("rd");
    }
    return QString::number(n) + suffix;
}

// Accepts an optional trailing lowercase "px", so "12px" gives 12. Text that cannot be parsed,
// such as an empty attribute, gives nullopt, and so does a value that parses but is not finite.
std::optional<double> number(QString text) {
    text = text.trimmed();
    if (text.endsWith(QLatin1String("px")))
        text.chop(2);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// An <img> names its picture in src. Every other element, in practice an <object>, names it in
// data.
QString picturePath(const Node &node) {
    return node.name == QLatin1String("img") ? node.attribute(QStringLiteral("src"))
                                             : node.attribute(QStringLiteral("data"));
}

// Reads one item; the question is filled as far as the item allows, the reason set when it
// cannot be imported.
class ItemReader {
public:
    // Only references are kept. The item tree, the file lookup and the question must outlive the
    // reader, as they do in readItem, where the reader is a temporary.
    ItemReader(const Node &item, const FileLookup &files, Document *document, Question *q)
        : m_item(item)
        , m_files(files)
        , m_document(document)
        , m_q(q) {}

    // Each check below returns at the first reason it finds, so the question carries exactly one
    // reason. Name, line, text and feedback are filled in either way.
    void run() {
        m_q->name = oneLine(cleanText(m_item.attribute(QStringLiteral("title"))));
        m_q->line = m_item.line;
        const Node *body = m_item.child(QStringLiteral("itemBody"));
        QList<const Node *> interactions;
        if (body)
            findInteractions(*body, &interactions);
        // The first interaction is recorded even when there are several, so a refused item can
        // still name its type.
        if (!interactions.isEmpty())
            m_q->sourceType = interactions.first()->name;
        // value(0) yields nullptr for an empty list. Every use below comes after the empty check.
        m_interaction = interactions.value(0);

        // The text first, so that an item left out still has a label in the summary.
        if (body)
            m_q->text = text(*body);
        m_q->generalFeedback = feedback(body);

        // Only the exact value "true" marks the item as adaptive.
        if (m_item.attribute(QStringLiteral("adaptive")) == QLatin1String("true"))
            return unsupported(QStringLiteral("it is adaptive: its scoring changes from one "
                                              "attempt to the next"));
        if (m_item.child(QStringLiteral("templateDeclaration")) ||
            m_item.child(QStringLiteral("templateProcessing")))
            return unsupported(QStringLiteral("its values are drawn from templates"));
        if (interactions.isEmpty())
            return unsupported(QStringLiteral("it has no interaction"));
        if (interactions.size() > 1)
            return unsupported(QStringLiteral("it has %1 interactions; a question here has one")
                                   .arg(interactions.size()));
        if (!kSupported.contains(m_interaction->name))
            return unsupported(m_interaction->name + QStringLiteral(" is not supported"));
        // An item without responseProcessing passes. One with processing is kept only if its
        // template's last path segment, minus ".xml", is a standard name:
        // "rptemplates/map_response.xml" gives "map_response". Custom processing without a
        // template attribute gives an empty name and is refused.
        if (const Node *processing = m_item.child(QStringLiteral("responseProcessing"))) {
            QString templateName = processing->attribute(QStringLiteral("template"));
            templateName = templateName.section(QLatin1Char('/'), -1);
            if (templateName.endsWith(QLatin1String(".xml")))
                templateName.chop(4);
            const bool standard = templateName == QLatin1String("match_correct") ||
                                  templateName == QLatin1String("map_response");
            if (!standard)
                return unsupported(QStringLiteral("its scoring is not one of the standard "
                                                  "templates match_correct and map_response"));
        }
        // May be null when no declaration has this identifier. The read methods then see no right
        // answer and no mapping.
        m_declaration = declaration(m_interaction->attribute(QStringLiteral("responseIdentifier")));
        const QString name = m_interaction->name;
        if (name == QLatin1String("choiceInteraction"))
            readChoice();
        else if (name == QLatin1String("textEntryInteraction"))
            readTextEntry();
        else if (name == QLatin1String("extendedTextInteraction"))
            readExtendedText();
        else if (name == QLatin1String("matchInteraction"))
            readMatch();
        else if (name == QLatin1String("associateInteraction"))
            readAssociate();
        else if (name == QLatin1String("gapMatchInteraction"))
            readGapMatch();
        else if (name == QLatin1String("orderInteraction"))
            readOrder();
        else if (name == QLatin1String("hotspotInteraction"))
            readHotSpot();
    }

private:
    // Leaves all fields already filled in place. Each read method sets its kind either before any
    // call here or only after its last one, so Unsupported is never overwritten.
    void unsupported(const QString &reason) {
        m_q->kind = QuestionKind::Unsupported;
        m_q->reason = reason;
    }

    // Returns the first declaration with a matching identifier, in the order all() yields them.
    const Node *declaration(const QString &identifier) const {
        for (const Node *d : m_item.all(QStringLiteral("responseDeclaration"))) {
            if (d->attribute(QStringLiteral("identifier")) == identifier)
                return d;
        }
        return nullptr;
    }

    // Empty when there is no declaration or no correctResponse. Otherwise the plain text of each
    // value, in document order, untrimmed.
    QStringList correctValues() const {
        QStringList values;
        if (!m_declaration)
            return values;
        if (const Node *correct = m_declaration->child(QStringLiteral("correctResponse"))) {
            for (const Node *value : correct->all(QStringLiteral("value")))
                values << value->plainText();
        }
        return values;
    }

    // A mapEntry counts as case sensitive unless its caseSensitive attribute is exactly "false".
    struct Entry {
        QString key;
        double value = 0;
        bool caseSensitive = true;
    };
    // The mapping's entries and the marks of a full answer (its upper bound, else the most an
    // entry gives).
    QList<Entry> mapping(double *full) const {
        QList<Entry> entries;
        *full = 0;
        const Node *map = m_declaration ? m_declaration->child(QStringLiteral("mapping")) : nullptr;
        if (!map)
            return entries;
        for (const Node *entry : map->all(QStringLiteral("mapEntry"))) {
            Entry e;
            e.key = entry->attribute(QStringLiteral("mapKey")).trimmed();
            e.value = number(entry->attribute(QStringLiteral("mappedValue"))).value_or(0);
            e.caseSensitive =
                entry->attribute(QStringLiteral("caseSensitive")) != QLatin1String("false");
            *full = qMax(*full, e.value);
            entries << e;
        }
        if (const auto upper = number(map->attribute(QStringLiteral("upperBound")));
            upper && *upper > 0)
            *full = qMin(*full, *upper);
        return entries;
    }

    // The identifiers the answer consists of: the right answer, else the entries of the
    // mapping that give marks.
    QStringList rightKeys() const {
        QStringList keys = correctValues();
        if (keys.isEmpty()) {
            double full = 0;
            for (const Entry &entry : mapping(&full)) {
                if (entry.value > 0)
                    keys << entry.key;
            }
        }
        return keys;
    }

    // Inline data URIs and anything containing "://" are not fetched. The note quotes at most 80
    // characters of the source. Other paths go to the lookup exactly as written. An empty result
    // means the picture is left out, and a note always says why.
    QString resolvePicture(const QString &src) {
        if (src.startsWith(QLatin1String("data:")) || src.contains(QLatin1String("://"))) {
            m_q->notes << QStringLiteral("A picture (%1) is left out: it is not stored with the "
                                         "item.")
                              .arg(src.left(80));
            return QString();
        }
        const std::optional<QByteArray> data = m_files(src);
        if (!data) {
            m_q->notes << QStringLiteral("The picture %1 is left out: it is not there.").arg(src);
            return QString();
        }
        return m_document->addPicture(src, *data);
    }

    // HTML of a part of the body: interactions give their prompt (a text entry a blank, a gap
    // its number), feedback and rubrics are left out, pictures of <object> become <img>.
    void html(const Node &node, QString *out) {
        if (node.isText()) {
            // Only & and < are escaped. A text node lands in element content, where > and quotes
            // need no escaping.
            QString text = node.text;
            text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
            text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
            *out += text;
            return;
        }
        const QString &name = node.name;
        if (kLeftOutOfText.contains(name))
            return;
        if (name == QLatin1String("textEntryInteraction")) {
            *out += QStringLiteral(" ______ ");
            return;
        }
        // A gap keeps the number it got when its identifier was first seen. A new one takes the
        // next number and is appended. For example, gaps G2, G1, G2 show as [1], [2], [1] and
        // leave m_gaps = G2, G1.
        if (name == QLatin1String("gap")) {
            const int n = int(m_gaps.indexOf(node.attribute(QStringLiteral("identifier")))) + 1;
            *out += QStringLiteral(" [%1] ").arg(n > 0 ? n : m_gaps.size() + 1);
            if (n <= 0)
                m_gaps << node.attribute(QStringLiteral("identifier"));
            return;
        }
        if (name == QLatin1String("prompt")) {
            *out += QStringLiteral("<p>");
            for (const Node &child : node.children)
                html(child, out);
            *out += QStringLiteral("</p>");
            return;
        }
        // An interaction shows only its prompt. In a gap match, every element child except the
        // gapText and gapImg choices is kept, because those blocks hold the gaps and their
        // surrounding text; bare text directly under the interaction is dropped.
        if (isInteraction(name) || name == QLatin1String("positionObjectStage")) {
            // The prompt, and the text around the gaps of a gap match.
            const bool gapMatch = name == QLatin1String("gapMatchInteraction");
            for (const Node &child : node.children) {
                if (child.name == QLatin1String("prompt") ||
                    (gapMatch && !child.isText() && child.name != QLatin1String("gapText") &&
                     child.name != QLatin1String("gapImg")))
                    html(child, out);
            }
            return;
        }
        // A picture object becomes an <img> with its data as src, so it is handled like any other
        // picture in the text.
        if (name == QLatin1String("object")) {
            const QString type = node.attribute(QStringLiteral("type"));
            if (type.startsWith(QLatin1String("image/"))) {
                *out += QStringLiteral("<img src=\"") +
                        node.attribute(QStringLiteral("data")).toHtmlEscaped() +
                        QStringLiteral("\">");
                return;
            }
            // Anything else shows its fallback content.
            for (const Node &child : node.children)
                html(child, out);
            return;
        }
        // MathML is flattened to its escaped plain text rather than copied as markup.
        if (name == QLatin1String("math")) {
            *out += node.plainText().toHtmlEscaped();
            return;
        }
        *out += QLatin1Char('<') + name;
        for (const auto &[attribute, value] : node.attributes)
            *out += QLatin1Char(' ') + attribute + QStringLiteral("=\"") + value.toHtmlEscaped() +
                    QLatin1Char('"');
        *out += QLatin1Char('>');
        // Elements without content have no end tag in HTML: "</br>" would be a second break.
        static const QStringList kVoid = {QStringLiteral("br"),   QStringLiteral("img"),
                                          QStringLiteral("hr"),   QStringLiteral("col"),
                                          QStringLiteral("area"), QStringLiteral("wbr")};
        if (kVoid.contains(name))
            return;
        for (const Node &child : node.children)
            html(child, out);
        *out += QStringLiteral("</") + name + QLatin1Char('>');
    }

    // Renders the node's children, not the node itself, so the wrapping element's own tag never
    // appears in the result.
    QString text(const Node &node) {
        QString out;
        for (const Node &child : node.children)
            html(child, &out);
        return convertText(out, TextFormat::Html,
                           [this](const QString &src) { return resolvePicture(src); });
    }

    // Collects feedbackBlocks from anywhere in the body, then modalFeedback from the item. html
    // skips these elements inside the question text, but text() renders their children, so their
    // content shows here. Parts with identical text appear once, separated by a blank line.
    QString feedback(const Node *body) {
        QStringList parts;
        QList<const Node *> blocks;
        if (body)
            blocks << body->descendants(QStringLiteral("feedbackBlock"));
        blocks << m_item.all(QStringLiteral("modalFeedback"));
        for (const Node *block : std::as_const(blocks)) {
            const QString part = text(*block);
            if (!part.isEmpty() && !parts.contains(part))
                parts << part;
        }
        return parts.join(kLineBreak + kLineBreak);
    }

    // The text of a choice, without its inline feedback.
    QString choiceText(const Node &choice) { return text(choice); }

    // Renders the children of each feedbackInline directly, because passing the element itself to
    // html would drop it. Empty parts are skipped and the rest are joined with spaces.
    QString choiceFeedback(const Node &choice) {
        QStringList parts;
        for (const Node *inline_ : choice.all(QStringLiteral("feedbackInline"))) {
            QString out;
            for (const Node &child : inline_->children)
                html(child, &out);
            const QString part = convertText(
                out, TextFormat::Html, [this](const QString &src) { return resolvePicture(src); });
            if (!part.isEmpty())
                parts << part;
        }
        return parts.join(QLatin1Char(' '));
    }

    // A choice weighs 100 if its identifier is among rightKeys and 0 otherwise. A mapped choice
    // worth only part of the marks still counts fully.
    void readChoice() {
        const QStringList right = rightKeys();
        const QList<const Node *> choices = m_interaction->all(QStringLiteral("simpleChoice"));
        bool fixed = false;
        bool ofTheAbove = false;
        for (const Node *choice : choices) {
            Choice c;
            c.text = choiceText(*choice);
            c.feedback = choiceFeedback(*choice);
            c.weight = right.contains(choice->attribute(QStringLiteral("identifier"))) ? 100 : 0;
            // A single choice marked fixed is enough to treat the list's order as meaningful.
            fixed = fixed || choice->attribute(QStringLiteral("fixed")) == QLatin1String("true");
            ofTheAbove = ofTheAbove ||
                         c.text.contains(QLatin1String("all of the above"), Qt::CaseInsensitive) ||
                         c.text.contains(QLatin1String("none of the above"), Qt::CaseInsensitive);
            m_q->choices << c;
        }
        m_q->kind = QuestionKind::Choice;
        // Multiple select only when maxChoices is present and is not "1". A missing maxChoices
        // means single select, and "0" means multiple.
        m_q->multipleSelect = m_interaction->attribute(QStringLiteral("maxChoices")).trimmed() !=
                                  QLatin1String("1") &&
                              m_interaction->hasAttribute(QStringLiteral("maxChoices"));
        // The program shuffles the answers unless one says "all (none) of the above".
        const bool inOrder =
            m_interaction->attribute(QStringLiteral("shuffle")) != QLatin1String("true") || fixed;
        if (inOrder && !ofTheAbove && choices.size() > 1)
            m_q->notes << QStringLiteral("The file keeps the answers in their order; here they "
                                         "are shown in a random order.");
    }

    // A float or integer baseType gives a numerical question; anything else, or no declaration,
    // gives a short answer. Right values weigh 100. A positive mapping entry weighs 100 * value /
    // full, capped at 100. Example: entries worth 2 and 1 with no upperBound give full 2 and
    // weights 100 and 50.
    void readTextEntry() {
        const QString baseType =
            m_declaration ? m_declaration->attribute(QStringLiteral("baseType")) : QString();
        const bool numeric =
            baseType == QLatin1String("float") || baseType == QLatin1String("integer");
        double full = 0;
        const QList<Entry> entries = mapping(&full);
        const QStringList correct = correctValues();
        if (numeric) {
            m_q->kind = QuestionKind::Numerical;
            QStringList seen;
            // Duplicates are caught by their written form, so "1" and "1.0" both become ranges. A
            // single unreadable value makes the whole question unsupported, and both loops then
            // stop.
            const auto add = [&](const QString &written, double weight) {
                const std::optional<double> value = number(written);
                if (!value) {
                    unsupported(QStringLiteral("its answer \"%1\" is no number").arg(written));
                    return false;
                }
                if (seen.contains(written))
                    return true;
                seen << written;
                NumberRange range;
                // An exact answer: the range has no width.
                range.low = range.high = *value;
                range.weight = weight;
                range.written = written;
                m_q->numbers << range;
                return true;
            };
            for (const QString &value : correct) {
                if (!add(value, 100))
                    return;
            }
            for (const Entry &entry : entries) {
                if (entry.value > 0 &&
                    !add(entry.key, full > 0 ? qMin(100.0, 100 * entry.value / full) : 100))
                    return;
            }
            return;
        }
        m_q->kind = QuestionKind::ShortAnswer;
        // Case sensitive whenever a correctResponse is given. Otherwise it becomes sensitive as
        // soon as one added mapping entry is, which is the default, so it stays insensitive only
        // when every added entry says "false" or none are added.
        m_q->caseSensitive = !correct.isEmpty();
        QStringList seen;
        for (const QString &value : correct) {
            if (!seen.contains(value)) {
                seen << value;
                m_q->choices << Choice{cleanText(value), 100, QString()};
            }
        }
        for (const Entry &entry : entries) {
            // Entries worth nothing are not answers, and a key already listed as a right value is
            // not added twice.
            if (entry.value <= 0 || seen.contains(entry.key))
                continue;
            seen << entry.key;
            m_q->caseSensitive = m_q->caseSensitive || entry.caseSensitive;
            m_q->choices << Choice{cleanText(entry.key),
                                   full > 0 ? qMin(100.0, 100 * entry.value / full) : 100,
                                   QString()};
        }
    }

    // The model answer comes from the right values. Failing those, it comes from the text of every
    // rubricBlock anywhere in the item, each separated by a blank line.
    void readExtendedText() {
        m_q->kind = QuestionKind::Essay;
        QStringList model;
        for (const QString &value : correctValues())
            model << cleanText(value);
        if (model.isEmpty()) {
            for (const Node *rubric : m_item.descendants(QStringLiteral("rubricBlock"))) {
                const QString part = text(*rubric);
                if (!part.isEmpty())
                    model << part;
            }
        }
        m_q->modelAnswer = model.join(kLineBreak + kLineBreak);
    }

    // Pairs "A B" of the right answer as identifiers.
    QList<QPair<QString, QString>> rightPairs() const {
        QList<QPair<QString, QString>> pairs;
        for (const QString &value : rightKeys()) {
            const QStringList parts = value.simplified().split(QLatin1Char(' '));
            if (parts.size() == 2)
                pairs << qMakePair(parts.at(0), parts.at(1));
        }
        return pairs;
    }

    // Pairs of identifiers as drag-and-drop rows: the first of each pair the fixed target, the
    // second the item the user drags.
    void pairsOf(const QList<QPair<QString, QString>> &pairs,
                 const QHash<QString, QString> &targets, const QHash<QString, QString> &items,
                 const QStringList &itemOrder) {
        // Set first, so that a refusal below overrides it and callers can test the kind
        // afterwards.
        m_q->kind = QuestionKind::Matching;
        QStringList usedTargets;
        QStringList usedItems;
        for (const auto &[target, item] : pairs) {
            if (!targets.contains(target) || !items.contains(item)) {
                unsupported(QStringLiteral("its right answer names a choice it does not have"));
                return;
            }
            if (usedTargets.contains(target)) {
                unsupported(QStringLiteral("%1 belongs to more than one pair; a drag-and-drop "
                                           "row has one answer")
                                .arg(oneLine(targets.value(target))));
                return;
            }
            usedTargets << target;
            usedItems << item;
            m_q->pairs << Pair{targets.value(target), items.value(item)};
        }
        for (const QString &item : itemOrder)
            m_q->extraItems += usedItems.contains(item) ? 0 : 1;
    }

    // Exactly two sets are needed: the first gives the fixed targets, the second the dragged
    // items. A pair written the other way round is swapped when only the reversed reading fits, so
    // "B1 A1" with A1 in the first set becomes (A1, B1).
    void readMatch() {
        const QList<const Node *> sets = m_interaction->all(QStringLiteral("simpleMatchSet"));
        if (sets.size() != 2)
            return unsupported(
                QStringLiteral("it has %1 sets of choices instead of two").arg(sets.size()));
        QHash<QString, QString> first;
        QHash<QString, QString> second;
        QStringList secondOrder;
        for (const Node *choice : sets.at(0)->all(QStringLiteral("simpleAssociableChoice")))
            first.insert(choice->attribute(QStringLiteral("identifier")), choiceText(*choice));
        for (const Node *choice : sets.at(1)->all(QStringLiteral("simpleAssociableChoice"))) {
            second.insert(choice->attribute(QStringLiteral("identifier")), choiceText(*choice));
            secondOrder << choice->attribute(QStringLiteral("identifier"));
        }
        QList<QPair<QString, QString>> pairs = rightPairs();
        for (auto &pair : pairs) {
            if (!first.contains(pair.first) && first.contains(pair.second))
                std::swap(pair.first, pair.second);
        }
        pairsOf(pairs, first, second, secondOrder);
        // Compares distinct identifiers of the first set with rows, so unpaired first-set choices
        // trigger the note, which is added only if the matching was not refused.
        if (m_q->kind == QuestionKind::Matching && first.size() > pairs.size())
            m_q->notes << QStringLiteral("Choices of the first set without an answer are left "
                                         "out.");
    }

    // All choices share one pool. The first identifier of each pair becomes a target, and every
    // other choice is a possible item. Example: choices A, B, C, D and the pair (A, B) give items
    // B, C, D, and pairsOf counts C and D as extra.
    void readAssociate() {
        QHash<QString, QString> choices;
        QStringList order;
        for (const Node *choice : m_interaction->all(QStringLiteral("simpleAssociableChoice"))) {
            choices.insert(choice->attribute(QStringLiteral("identifier")), choiceText(*choice));
            order << choice->attribute(QStringLiteral("identifier"));
        }
        const QList<QPair<QString, QString>> pairs = rightPairs();
        QStringList targets;
        for (const auto &pair : pairs)
            targets << pair.first;
        QStringList items;
        for (const QString &id : std::as_const(order)) {
            if (!targets.contains(id))
                items << id;
        }
        pairsOf(pairs, choices, choices, items);
    }

    // Gap labels "[n]" repeat the numbers html wrote into the text. A gap that never appeared in
    // the rendered text is missing from this hash, so a pair naming it refuses the question. Only
    // direct children gapText and gapImg are choices.
    void readGapMatch() {
        QHash<QString, QString> texts;
        QStringList order;
        for (const Node &child : m_interaction->children) {
            if (child.name == QLatin1String("gapText") || child.name == QLatin1String("gapImg")) {
                texts.insert(child.attribute(QStringLiteral("identifier")), choiceText(child));
                order << child.attribute(QStringLiteral("identifier"));
            }
        }
        QHash<QString, QString> gaps;
        for (qsizetype k = 0; k < m_gaps.size(); ++k)
            gaps.insert(m_gaps.at(k), QStringLiteral("[%1]").arg(k + 1));
        QList<QPair<QString, QString>> pairs;
        // A right pair reads "text gap"; it is reversed so the gap becomes the fixed target.
        for (const auto &[text, gap] : rightPairs())
            pairs << qMakePair(gap, text);
        // Rows in the order of the gaps.
        std::stable_sort(pairs.begin(), pairs.end(), [this](const auto &a, const auto &b) {
            return m_gaps.indexOf(a.first) < m_gaps.indexOf(b.first);
        });
        pairsOf(pairs, gaps, texts, order);
        if (m_q->kind == QuestionKind::Matching && m_gaps.size() > pairs.size())
            m_q->notes << QStringLiteral("Gaps without a right answer are left out.");
    }

    // Rows are positions: the right order B, A, C gives the rows 1st→B, 2nd→A, 3rd→C. Choices
    // absent from the order count as extra items. Only correctResponse is read, never the mapping.
    void readOrder() {
        QHash<QString, QString> choices;
        QStringList all;
        for (const Node *choice : m_interaction->all(QStringLiteral("simpleChoice"))) {
            choices.insert(choice->attribute(QStringLiteral("identifier")), choiceText(*choice));
            all << choice->attribute(QStringLiteral("identifier"));
        }
        const QStringList order = correctValues();
        if (order.isEmpty())
            return unsupported(QStringLiteral("it gives no right order"));
        QHash<QString, QString> positions;
        QList<QPair<QString, QString>> pairs;
        for (qsizetype k = 0; k < order.size(); ++k) {
            positions.insert(QString::number(k), ordinal(int(k + 1)));
            pairs << qMakePair(QString::number(k), order.at(k));
        }
        pairsOf(pairs, positions, choices, all);
    }

    // The picture must be a direct <object> or <img> child with a non-empty path. Width and height
    // are 0 when missing or unreadable.
    void readHotSpot() {
        const Node *picture = m_interaction->child(QStringLiteral("object"));
        if (!picture)
            picture = m_interaction->child(QStringLiteral("img"));
        if (!picture || picturePath(*picture).isEmpty())
            return unsupported(QStringLiteral("it has no picture"));
        m_q->spotWidth = number(picture->attribute(QStringLiteral("width"))).value_or(0);
        m_q->spotHeight = number(picture->attribute(QStringLiteral("height"))).value_or(0);
        const QStringList right = rightKeys();
        if (right.size() != 1)
            return unsupported(QStringLiteral("it has %1 right spots; a hot-spot question here "
                                              "has one")
                                   .arg(right.size()));
        for (const Node *choice : m_interaction->all(QStringLiteral("hotspotChoice"))) {
            Spot spot;
            spot.name = choice->attribute(QStringLiteral("identifier"));
            const QString shape = choice->attribute(QStringLiteral("shape")).toLower();
            QList<double> c;
            // Coordinates are separated by commas, and empty parts are skipped. A single
            // unreadable part refuses the whole question.
            for (const QString &part : choice->attribute(QStringLiteral("coords"))
                                           .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const std::optional<double> value = number(part);
                if (!value)
                    return unsupported(
                        QStringLiteral("the coordinates of spot %1 cannot be read").arg(spot.name));
                c << *value;
            }
            // Circles and ellipses become 24-corner polygons, one corner every 15 degrees.
            // Example: the circle 50,50,10 starts at (60,50) and reaches (50,60) at k = 6.
            const auto round = [&spot](double cx, double cy, double rx, double ry) {
                spot.polygon = true;
                constexpr int kCorners = 24;
                for (int k = 0; k < kCorners; ++k) {
                    const double angle = 2 * std::numbers::pi * k / kCorners;
                    spot.points << QPointF(cx + rx * std::cos(angle), cy + ry * std::sin(angle));
                }
            };
            // A rectangle stays as its two corners and is not a polygon.
            if (shape == QLatin1String("rect") && c.size() == 4)
                spot.points = {QPointF(c[0], c[1]), QPointF(c[2], c[3])};
            else if (shape == QLatin1String("circle") && c.size() == 3 && c[2] > 0)
                round(c[0], c[1], c[2], c[2]);
            else if (shape == QLatin1String("ellipse") && c.size() == 4 && c[2] > 0 && c[3] > 0)
                round(c[0], c[1], c[2], c[3]);
            else if (shape == QLatin1String("poly") && c.size() >= 6) {
                spot.polygon = true;
                for (qsizetype k = 0; k + 1 < c.size(); k += 2)
                    spot.points << QPointF(c[k], c[k + 1]);
                if (spot.points.size() > 3 && spot.points.first() == spot.points.last())
                    spot.points.removeLast();
            } else if (shape == QLatin1String("default") && m_q->spotWidth > 0 &&
                       m_q->spotHeight > 0)
                spot.points = {QPointF(0, 0), QPointF(m_q->spotWidth, m_q->spotHeight)};
            else
                return unsupported(
                    QStringLiteral("the shape of spot %1 cannot be read").arg(spot.name));
            m_q->spots << spot;
        }
        m_q->rightSpot = right.first();
        // The picture is stored only after every spot has been read, so a refused item adds no
        // picture to the document.
        m_q->spotPicture = resolvePicture(picturePath(*picture));
        // Set last, after every point where the question can be refused.
        m_q->kind = QuestionKind::HotSpot;
    }

    const Node &m_item;
    const FileLookup &m_files;
    Document *m_document;
    Question *m_q;
    const Node *m_interaction = nullptr;
    const Node *m_declaration = nullptr;
    // Filled by html while run builds the body's text; read by readGapMatch.
    QStringList m_gaps; // gap identifiers in the order the text shows them
};

} // namespace

// Only the first start element decides; reading stops there, so a partial head is enough. A head
// with no start element gives Other.
FileKind fileKindOf(const QByteArray &head) {
    QXmlStreamReader xml(head);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = qti2Name(xml.name().toString());
        const QString ns = xml.namespaceUri().toString();
        // questestinterop, or anything in the 2.0 namespace, is an old version whatever its name.
        if (name == QLatin1String("questestinterop") || ns == kQti20)
            return FileKind::OldVersion;
        // An assessmentItem with no namespace is taken as a readable item, as readItem also does.
        if (name == QLatin1String("assessmentItem"))
            return ns.isEmpty() || ns == kQti21 || ns == kQti22 || ns == kQti30
                       ? FileKind::Item
                       : FileKind::OldVersion;
        if (name == QLatin1String("assessmentTest"))
            return FileKind::Test;
        if (name == QLatin1String("manifest"))
            return FileKind::Manifest;
        return FileKind::Other;
    }
    return FileKind::Other;
}

// Returns false, with the line and message set, when the file cannot be parsed or its version or
// root is refused. A parsed item returns true even if it cannot be imported; the reason is then in
// the question.
bool readItem(const QByteArray &data, const FileLookup &files, Document *document,
              Question *question, ReadError *error) {
    Node root;
    if (!readTree(data, &root, error))
        return false;
    const QString ns = root.namespaceUri;
    if (root.name == QLatin1String("questestinterop") || ns == kQti20 ||
        (root.name == QLatin1String("assessmentItem") && !ns.isEmpty() && ns != kQti21 &&
         ns != kQti22 && ns != kQti30)) {
        error->line = root.line;
        error->message = QStringLiteral("this QTI version is not supported (namespace \"%1\"); "
                                        "items of QTI 2.1, 2.2 and 3.0 can be imported")
                             .arg(ns.isEmpty() ? root.name : ns);
        return false;
    }
    if (root.name != QLatin1String("assessmentItem")) {
        error->line = root.line;
        error->message = QStringLiteral("expected <assessmentItem> or <qti-assessment-item> as "
                                        "the first element, not <%1>")
                             .arg(root.name);
        return false;
    }
    // Filled locally and copied only after run, so *question is written only on success.
    Question read;
    ItemReader(root, files, document, &read).run();
    *question = read;
    return true;
}

} // namespace exchange::qti
