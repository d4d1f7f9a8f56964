// One QTI item (2.1, 2.2, 3.0) read and imported: the reader never fails without a message, and
// what it reads plans only questions the exam check accepts.
// Fields: the item's XML, the content of every file the item names.

#include "QtiFuzz.h"
#include "exchange/QtiItem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::installQuietServices();
    const fuzz::Fields fields(data, size);
    const QByteArray picture = fields.bytes(1);
    const exchange::qti::FileLookup files = [&picture](const QString &) {
        return picture.isEmpty() ? std::nullopt : std::optional<QByteArray>(picture);
    };
    exchange::Document document;
    exchange::Question question;
    exchange::ReadError error;
    if (!exchange::qti::readItem(fields.bytes(0), files, &document, &question, &error)) {
        FUZZ_CHECK(!error.message.isEmpty(), QString());
        return 0;
    }
    FUZZ_CHECK(question.kind != exchange::QuestionKind::Unsupported || !question.reason.isEmpty(),
               question.sourceType);
    document.questions << question;
    fuzz::checkImport(document);
    return 0;
}
