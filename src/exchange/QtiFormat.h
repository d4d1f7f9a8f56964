#pragma once

#include "exchange/ExchangeFormat.h"

#include <QByteArray>
#include <QStringList>

// IMS QTI: single item files (QTI 2.1, 2.2, 3.0) and content packages (a zip archive with
// imsmanifest.xml, the item files and their pictures), read; QtiWriter writes QTI 2.1 packages.
namespace exchange {

// Limits on what a package may unpack to; a package past them is refused whole.
inline constexpr qint64 kQtiMaxUnpackedBytes = 200LL * 1024 * 1024;
inline constexpr int kQtiMaxEntries = 10000;

int guessQti(const Source &source);

// An item file, a package (zip), or a package's imsmanifest.xml in an unpacked folder. Files an
// item or manifest names are taken from the package, or from the folder of the file read; one
// that lies outside it is not read.
bool readQti(const Source &source, Document *document, ReadError *error, const Progress &progress);

} // namespace exchange
