#pragma once

#include "exchange/ExchangeModel.h"

#include <QByteArray>
#include <QStringList>

// Moodle XML: a <quiz> of <question> elements; texts are HTML with their pictures stored in
// <file> elements (base64).
namespace exchange {

int guessMoodleXml(const QByteArray &head);
bool readMoodleXml(const QByteArray &data, Document *document, ReadError *error,
                   const Progress &progress);
QByteArray writeMoodleXml(const Document &document, QStringList *notes);

} // namespace exchange
