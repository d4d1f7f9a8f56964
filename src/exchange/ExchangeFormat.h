#pragma once

#include "exchange/ExchangeModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The question file formats the program reads and writes. Each format is one entry of the list
// in ExchangeFormat.cpp; rectool's import and export commands, the main window's import command
// and the format guess all work from that list.
namespace exchange {

// A file to read: its content, and its path for formats whose files refer to other files
// beside them (empty when the content comes from elsewhere).
struct Source {
    QByteArray data;
    QString path;
};

struct Format {
    QString id;           // as rectool's --format names it: "gift"
    QString title;        // as the program shows it: "GIFT"
    QStringList patterns; // file name patterns of the file dialog: "*.gift", "*.txt"
    // How sure it is that the file is in this format: 0 not at all, up to 100 certain. A text
    // format looks at the beginning only.
    std::function<int(const Source &source)> guess;
    // Reads a whole file. On failure *error says where and what was expected; a progress that
    // returns false cancels (error->cancelled).
    std::function<bool(const Source &source, Document *document, ReadError *error,
                       const Progress &progress)>
        read;
    // Writes a document; empty for a format that is only read. *notes gets one sentence for
    // each thing the format could not carry.
    std::function<QByteArray(const Document &document, QStringList *notes)> write;
    // Whether write carries hot-spot questions.
    bool hotSpots = false;
};

// Every format, in the order the program offers them.
const QList<Format> &formats();

// The format with this id (any letter case), or null.
const Format *findFormat(const QString &id);

// The format a file looks like, or null when none fits.
const Format *guessFormat(const Source &source);

// The ids of the formats that can be read, or written, joined by "|": "gift|aiken|moodlexml".
QString formatIds(bool writable);

// The file dialog filter of every readable format, in the classic "Description|patterns|..."
// form, starting with one entry for all of them.
QString importFileFilter();

// A question's label in messages: its name, else the start of its text.
QString questionLabel(const Question &question);

// A category path as GIFT's "$CATEGORY:" and Moodle XML's <category> write it: levels joined by
// "/" ("//" for a "/" inside a name), after an optional context ("$course$/") and its "top"
// level, which are dropped.
QStringList categoryPath(const QString &text);
// The path as the writers put it: "$course$/top/" + the levels.
QString categoryPathText(const QStringList &path);

// An answer weight as the writers put it: at most five decimals, "." as decimal point
// ("33.33333", "-100").
QString formatWeight(double value);

} // namespace exchange
