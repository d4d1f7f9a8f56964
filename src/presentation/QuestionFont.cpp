/*
 * Reads the user's question font from settings text, refusing it when no font name is set or the
 * size is out of range. FontFlagOn turns the bold and italic settings into booleans.
 */
#include "presentation/QuestionFont.h"

#include "storage/SettingsStore.h"
#include "storage/VbNumber.h"
#include "storage/VbText.h"

#include <cmath>

bool FontFlagOn(const QString &value) {
    if (vb::trimBlanks(value).compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    // Any other value counts as on when vb::settingInt gives a non-zero number.
    return vb::settingInt(value) != 0;
}

std::optional<QuestionFont> QuestionFontFromSettings(const QString &settingsText) {
    QuestionFont font;
    font.name = GetSetting(settingsText, QStringLiteral("FontName"));
    if (font.name.isEmpty())
        return std::nullopt;
    const std::optional<double> size =
        vb::numericValue(GetSetting(settingsText, QStringLiteral("FontSize")));
    // The size is truncated before the lower check: "0.5" becomes 0 and is refused, "12.7" gives
    // 12, and anything above 1000 is refused.
    if (!size || std::trunc(*size) < 1 || *size > 1000)
        return std::nullopt;
    font.size = int(std::trunc(*size));
    font.bold = FontFlagOn(GetSetting(settingsText, QStringLiteral("FontBold")));
    font.italic = FontFlagOn(GetSetting(settingsText, QStringLiteral("FontItalic")));
    return font;
}
