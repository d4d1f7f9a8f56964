// The JSON source of an exam ("tesmora-exam/1"), as rectool build reads it: what is accepted
// is valid, and writes back to a source that reads as the same exam.
// Fields: the whole input is the source.

#include "FuzzSupport.h"
#include "storage/ExamSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::installQuietServices();
    const QByteArray json =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    ExamSource exam;
    QString error;
    if (!parseExamSource(json, &exam, &error)) {
        FUZZ_CHECK(!error.isEmpty(), QString::fromUtf8(json));
        return 0;
    }
    FUZZ_CHECK(validateExamSource(exam, &error), error);
    const QByteArray written = examSourceToJson(exam);
    ExamSource again;
    FUZZ_CHECK(parseExamSource(written, &again, &error), error);
    FUZZ_CHECK(examSourceToJson(again) == written, QString::fromUtf8(written));
    return 0;
}
