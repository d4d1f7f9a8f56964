#pragma once

#include "exchange/ExchangeModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamAttributes>

// A QTI file (item, test or manifest) read whole into a tree, with the element and attribute
// names of QTI 3.0 ("qti-choice-interaction", "max-choices") given the names of QTI 2
// ("choiceInteraction", "maxChoices"), so that one reader serves every version. Text and
// elements keep their order, as an item's HTML needs.
namespace exchange::qti {

struct Node {
    QString name; // local name, QTI 2 spelling; empty for a run of text
    QString namespaceUri;
    QList<QPair<QString, QString>> attributes;
    QString text; // a text node's characters
    QList<Node> children;
    int line = 0;
    int column = 0;

    bool isText() const { return name.isEmpty(); }
    QString attribute(const QString &attributeName) const;
    bool hasAttribute(const QString &attributeName) const;
    const Node *child(const QString &childName) const;
    QList<const Node *> all(const QString &childName) const;
    // Every element of that name below this one, in document order.
    QList<const Node *> descendants(const QString &descendantName) const;
    // The characters of the node and all below it, trimmed.
    QString plainText() const;
};

// "qti-choice-interaction" as "choiceInteraction"; any other name as it is.
QString qti2Name(const QString &name);

// Reads a file into root. On failure *error has the line, column and what was expected.
bool readTree(const QByteArray &data, Node *root, ReadError *error);

// The node's content as HTML (the node's own tag left out), for the text conversion.
QString innerHtml(const Node &node);

} // namespace exchange::qti
