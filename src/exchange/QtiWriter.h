#pragma once

#include "exchange/ExchangeModel.h"

#include <QByteArray>
#include <QStringList>

namespace exchange {

// A QTI 2.1 content package of the document's questions (zip): imsmanifest.xml, one item file
// per question under items/, the pictures under images/, and an assessment test whose sections
// are the questions' categories. *notes gets a sentence for each question left out.
QByteArray writeQti21(const Document &document, QStringList *notes);

} // namespace exchange
