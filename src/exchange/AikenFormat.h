#pragma once

#include "exchange/ExchangeModel.h"

#include <QByteArray>

// Aiken: single-answer questions as plain text, the answers lettered, then "ANSWER: letter".
namespace exchange {

int guessAiken(const QByteArray &head);
bool readAiken(const QByteArray &data, Document *document, ReadError *error,
               const Progress &progress);

} // namespace exchange
