/*
 * Maps the options dialog's three runner switches to and from their settings keys, and writes the
 * default values. The stored text differs per key: CHEAT and Prompt hold "TRUE"/"FALSE", while
 * NOEFFECTS holds "Y"/"N".
 */
#include "dialogs/OptionsSettings.h"

#include "storage/SettingsStore.h"

namespace {
QString trueFalse(bool on) {
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}
} // namespace

RunnerOptions ReadRunnerOptions() {
    RunnerOptions options;
    // Only the exact upper-case text counts as on, so an empty value or "True" reads as false.
    options.cheatKey = GetSetting(QStringLiteral("CHEAT")) == QStringLiteral("TRUE");
    options.showResults = GetSetting(QStringLiteral("Prompt")) == QStringLiteral("TRUE");
    options.noEffects = GetSetting(QStringLiteral("NOEFFECTS")) == QStringLiteral("Y");
    return options;
}

void WriteCheatKey(bool on) {
    PutSetting(QStringLiteral("CHEAT"), trueFalse(on));
}

void WriteShowResults(bool on) {
    PutSetting(QStringLiteral("Prompt"), trueFalse(on));
}

void WriteNoEffects(bool on) {
    PutSetting(QStringLiteral("NOEFFECTS"), on ? QStringLiteral("Y") : QStringLiteral("N"));
}

// The font flags are reset to "0" here, while ChooseQuestionFont writes "True"/"False" to the same
// keys.
void RestoreDefaultOptions() {
    PutSetting(QStringLiteral("Prompt"), QStringLiteral("TRUE"));
    PutSetting(QStringLiteral("CHEAT"), QStringLiteral("FALSE"));
    PutSetting(QStringLiteral("FontName"), QStringLiteral("MS Sans Serif"));
    PutSetting(QStringLiteral("FontSize"), QStringLiteral("8"));
    PutSetting(QStringLiteral("FontItalic"), QStringLiteral("0"));
    PutSetting(QStringLiteral("FontBold"), QStringLiteral("0"));
    PutSetting(QStringLiteral("NOEFFECTS"), QStringLiteral("N"));
}
