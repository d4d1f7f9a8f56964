#pragma once

#include "exchange/ExchangeModel.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// One QTI item (an assessmentItem of QTI 2.1 or 2.2, a qti-assessment-item of QTI 3.0) as a
// question of the exchange model. An item this program cannot carry becomes an unsupported
// question with the reason.
namespace exchange::qti {

// The content of a file an item names (a picture), by its reference as the item writes it
// (relative to the item's file); nothing when there is no such file or it lies outside the
// package or folder.
using FileLookup = std::function<std::optional<QByteArray>(const QString &href)>;

// What an XML file's first element says it is.
enum class FileKind {
    Item,       // an item of a version this program reads
    Test,       // an assessment test
    Manifest,   // a content package's manifest
    OldVersion, // QTI 1.x or 2.0
    Other,
};
FileKind fileKindOf(const QByteArray &head);

// Reads an item file into *question, its pictures into *document. False, with *error (the
// place and what was expected), for a file that is not a readable item: bad XML, another root
// element, an unsupported version.
bool readItem(const QByteArray &data, const FileLookup &files, Document *document,
              Question *question, ReadError *error);

} // namespace exchange::qti
