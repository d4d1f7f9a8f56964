// Parameter strings ("{KEY=value}" items): lookups, numbers and changes.
// Fields: text, key, value.

#include "FuzzSupport.h"
#include "storage/ParameterString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::installQuietServices();
    const fuzz::Fields fields(data, size);
    QString text = fields.text(0);
    const QString key = fields.text(1);
    const QString value = fields.text(2);

    GetParam(text, key);
    QString error;
    GetParamInt(text, key, &error);
    GetParamLong(text, key, &error);
    GetParamInt(value, key);

    // A value without "}" under a key without "{", "}" or "=" reads back as written.
    const bool plainKey = !key.isEmpty() && !key.contains(QLatin1Char('{')) &&
                          !key.contains(QLatin1Char('}')) && !key.contains(QLatin1Char('='));
    SetParam(text, key, value);
    if (plainKey && !value.contains(QLatin1Char('}')))
        FUZZ_CHECK(GetParam(text, key) == value, text);
    return 0;
}
