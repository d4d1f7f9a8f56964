#pragma once

#include "exchange/ExchangeModel.h"

#include <QByteArray>
#include <QStringList>

// GIFT: questions as plain text, one block of lines each, answers between braces.
namespace exchange {

int guessGift(const QByteArray &head);
bool readGift(const QByteArray &data, Document *document, ReadError *error,
              const Progress &progress);
// Texts are written in the plain format; pictures cannot be carried and are left out.
QByteArray writeGift(const Document &document, QStringList *notes);

} // namespace exchange
