/*
 * Parses a QTI file into a tree of Node values, then offers lookups over that tree and a way back
 * to HTML. readTree starts the recursive readChildren on a throwaway document node. Each level
 * renames QTI 3 elements and their attributes, joins neighbouring text runs and stops at a fixed
 * depth. The first element found becomes the root. Lookups scan children in order.
 */
#include "exchange/QtiXml.h"

#include <QXmlStreamReader>

namespace exchange::qti {

namespace {

// Deeper nesting than this is no question file; refusing it keeps the reader's stack small.
constexpr int kMaxDepth = 64;

// Drops each dash and upper-cases the character after it: "max-choices" gives "maxChoices", "a--b"
// gives "aB", and a trailing dash simply disappears.
QString camelCase(const QString &kebab) {
    QString out;
    bool upper = false;
    for (const QChar c : kebab) {
        if (c == QLatin1Char('-')) {
            upper = true;
            continue;
        }
        out += upper ? c.toUpper() : c;
        upper = false;
    }
    return out;
}

// Appends node's children in document order and returns true at node's own end tag. It returns
// false on any error, which unwinds every level of the recursion.
bool readChildren(QXmlStreamReader &xml, Node *node, int depth) {
    // depth is the nesting of node itself, with the document at 0, so an element 65 levels down is
    // refused. raiseError makes hasError and errorString report this to readTree.
    if (depth > kMaxDepth) {
        xml.raiseError(QStringLiteral("expected at most %1 nested elements").arg(kMaxDepth));
        return false;
    }
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            Node child;
            const QString local = xml.name().toString();
            // Only elements spelled the QTI 3 way get camel-cased attribute names, so attributes
            // on other elements, such as plain HTML ones, keep their dashes.
            const bool qti3 = local.startsWith(QLatin1String("qti-"));
            child.name = qti2Name(local);
            child.namespaceUri = xml.namespaceUri().toString();
            child.line = int(xml.lineNumber());
            child.column = int(xml.columnNumber());
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                const QString name = attribute.name().toString();
                child.attributes << qMakePair(qti3 ? camelCase(name) : name,
                                              attribute.value().toString());
            }
            if (!readChildren(xml, &child, depth + 1))
                return false;
            node->children << child;
            break;
        }
        case QXmlStreamReader::EndElement:
            return true;
        // Text that arrives in pieces, as in "a<!--x-->b" where the comment is skipped, ends up in
        // one text node "ab". Whitespace between elements also becomes text nodes here.
        case QXmlStreamReader::Characters:
            if (!node->children.isEmpty() && node->children.last().isText())
                node->children.last().text += xml.text();
            else {
                Node text;
                text.text = xml.text().toString();
                node->children << text;
            }
            break;
        default:
            break;
        }
    }
    return !xml.hasError();
}

// Ampersands are escaped first, so the entities added for the other characters are not escaped a
// second time.
QString escaped(const QString &text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return out;
}

// Every element is written with an explicit end tag, so an empty br becomes "<br></br>". It is
// written under its QTI 2 name and without its namespace.
void appendHtml(const Node &node, QString *out) {
    if (node.isText()) {
        *out += escaped(node.text);
        return;
    }
    *out += QLatin1Char('<') + node.name;
    for (const auto &[name, value] : node.attributes)
        *out += QLatin1Char(' ') + name + QStringLiteral("=\"") + escaped(value) + QLatin1Char('"');
    *out += QLatin1Char('>');
    for (const Node &child : node.children)
        appendHtml(child, out);
    *out += QStringLiteral("</") + node.name + QLatin1Char('>');
}

} // namespace

// A linear scan in which the first pair with that name wins. A missing attribute reads as an empty
// string, which only hasAttribute tells apart from an empty value.
QString Node::attribute(const QString &attributeName) const {
    for (const auto &[name, value] : attributes) {
        if (name == attributeName)
            return value;
    }
    return QString();
}

bool Node::hasAttribute(const QString &attributeName) const {
    for (const auto &attribute : attributes) {
        if (attribute.first == attributeName)
            return true;
    }
    return false;
}

const Node *Node::child(const QString &childName) const {
    for (const Node &c : children) {
        if (c.name == childName)
            return &c;
    }
    return nullptr;
}

QList<const Node *> Node::all(const QString &childName) const {
    QList<const Node *> found;
    for (const Node &c : children) {
        if (c.name == childName)
            found << &c;
    }
    return found;
}

QList<const Node *> Node::descendants(const QString &descendantName) const {
    QList<const Node *> found;
    for (const Node &c : children) {
        if (c.name == descendantName)
            found << &c;
        if (!c.isText())
            found << c.descendants(descendantName);
    }
    return found;
}

// Direct text children are joined untrimmed and nested elements trimmed. For "<p>a <b> b </b>
// c</p>" this gives "a " + "b" + " c", then "a b c".
QString Node::plainText() const {
    if (isText())
        return text.trimmed();
    QString out;
    for (const Node &c : children)
        out += c.isText() ? c.text : c.plainText();
    return out.trimmed();
}

QString qti2Name(const QString &name) {
    if (!name.startsWith(QLatin1String("qti-")))
        return name;
    return camelCase(name.mid(4));
}

// Whitespace or comments around the root come back as text or nothing, so the first non-text child
// of the throwaway node is the root.
bool readTree(const QByteArray &data, Node *root, ReadError *error) {
    QXmlStreamReader xml(data);
    Node document;
    const bool read = readChildren(xml, &document, 0);
    if (!read || xml.hasError()) {
        error->line = int(xml.lineNumber());
        error->column = int(xml.columnNumber());
        error->message = QStringLiteral("invalid XML: ") + xml.errorString();
        return false;
    }
    for (const Node &child : std::as_const(document.children)) {
        if (!child.isText()) {
            *root = child;
            return true;
        }
    }
    error->message = QStringLiteral("expected an XML element, found none");
    return false;
}

QString innerHtml(const Node &node) {
    QString out;
    for (const Node &child : node.children)
        appendHtml(child, &out);
    return out;
}

} // namespace exchange::qti
