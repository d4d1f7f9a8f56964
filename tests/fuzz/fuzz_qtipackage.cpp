// QTI content packages: a zip archive made of the fields (or the first field as the archive's
// bytes), read whole. The reader never fails without a message, never names a picture with a
// folder, and what it reads plans only questions the exam check accepts.
// Fields: entry name, entry data, entry name, entry data, ...; one field: the archive itself.

#include "QtiFuzz.h"
#include "exchange/QtiFormat.h"

#include <QBuffer>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

QByteArray archive(const fuzz::Fields &fields) {
    QByteArray out;
    QBuffer buffer(&out);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return QByteArray();
    for (int i = 0; i + 1 < fields.count() && i < 64; i += 2) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(fields.text(i))))
            continue;
        file.write(fields.bytes(i + 1));
        file.close();
    }
    zip.close();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::installQuietServices();
    const fuzz::Fields fields(data, size);
    const QByteArray bytes = fields.count() == 1 ? fields.bytes(0) : archive(fields);
    exchange::Document document;
    exchange::ReadError error;
    if (!exchange::readQti({bytes, QString()}, &document, &error, {})) {
        FUZZ_CHECK(!error.message.isEmpty(), QString());
        return 0;
    }
    fuzz::checkImport(document);
    return 0;
}
