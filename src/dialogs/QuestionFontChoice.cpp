/*
 * Runs the font dialog for question texts. It seeds the dialog from the stored font and stores a
 * confirmed choice in four settings keys.
 */
#include "dialogs/QuestionFontChoice.h"

#include "platform/Services.h"
#include "presentation/QuestionFont.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"

namespace {

QString flagText(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

bool ChooseQuestionFont() {
    platform::FontChoice initial;
    // A stored font that parses as a whole seeds every field. If it doesn't parse but "FontName"
    // is set, only the name is seeded and the other fields keep FontChoice's defaults.
    if (const std::optional<QuestionFont> font =
            QuestionFontFromSettings(basGlobals::SettingsText)) {
        initial = {font->name, double(font->size), font->bold, font->italic};
    } else if (!GetSetting(QStringLiteral("FontName")).isEmpty()) {
        initial.name = GetSetting(QStringLiteral("FontName"));
    }
    const std::optional<platform::FontChoice> chosen = platform::fontDialog().chooseFont(
        initial, basGlobals::AppTitleShort + QStringLiteral(" Font Selection"));
    // A confirmed dialog that returns an empty name is treated like a cancel and writes nothing.
    if (!chosen || chosen->name.isEmpty())
        return false;
    PutSetting(QStringLiteral("FontName"), chosen->name);
    PutSetting(QStringLiteral("FontSize"), QString::number(chosen->size));
    PutSetting(QStringLiteral("FontItalic"), flagText(chosen->italic));
    PutSetting(QStringLiteral("FontBold"), flagText(chosen->bold));
    return true;
}
