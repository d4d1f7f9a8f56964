// INI files of exams read key by key (the classic private-profile rules), and the first line
// of a text menu.
// Fields: the file's bytes, section, key, default, buffer length (first byte).

#include "FuzzSupport.h"
#include "documents/ExtensionMenus.h"
#include "platform/PrivateProfile.h"
#include "platform/TextFiles.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::installQuietServices();
    const fuzz::Fields fields(data, size);
    const QString text = platform::decodeText(fields.bytes(0));
    const int buffer = fields.number(4, 256) - 1;
    const QString value = platform::IniFileProfile::lookup(text, fields.text(1), fields.text(2),
                                                           fields.text(3), buffer);
    FUZZ_CHECK(value.size() <= std::max(buffer - 1, 0), value);
    QString caption;
    TextMenuCaption(text.section(QLatin1Char('\n'), 0, 0), &caption);
    return 0;
}
