// The settings text and its file: lookups, changes, the scrambling and the one-line file form.
// Fields: settings text, key, value.

#include "FuzzSupport.h"
#include "platform/TextFiles.h"
#include "storage/SettingsStore.h"

namespace {

void fileLineRoundTrip(const QString &text) {
    const QString line = SettingsFileLine(text);
    FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')), line);
    const QByteArray utf8 = line.toUtf8();
    FUZZ_CHECK(QString::fromUtf8(utf8) == line, line);
    FUZZ_CHECK(SettingsFromFileLine(platform::decodeText(utf8)) == text, text);
    // Only U+0005, which reads back from a bare line as five blanks, needs the file form.
    if (!text.contains(QChar(5)))
        FUZZ_CHECK(UnscrambleText(ScrambleText(text)) == text, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::installQuietServices();
    const fuzz::Fields fields(data, size);
    QString text = fields.text(0);
    const QString key = fields.text(1);
    const QString value = fields.text(2);

    GetSetting(text, key);
    GetSettingDefault(text, key, value);
    fileLineRoundTrip(text);
    fileLineRoundTrip(fields.units(0));
    // Whatever a file holds, reading it is total.
    SettingsFromFileLine(platform::decodeText(fields.bytes(0)));

    // A value without the entry end, under a key that is a plain word, reads back as written.
    const bool plainKey = !key.isEmpty() && !key.contains(QLatin1Char('/')) &&
                          !key.contains(QLatin1Char('=')) && !key.contains(QLatin1Char('\\'));
    PutSetting(text, key, value);
    if (plainKey && !value.contains(QLatin1Char('\\')))
        FUZZ_CHECK(GetSetting(text, key) == value, text);
    return 0;
}
