#pragma once

#include <QString>

// All settings live in one text of "/KEY=value\" entries (basGlobals::SettingsText), loaded
// once from the scrambled one-line file "TESMORA.INI" of the program folder and written back
// when the main window closes.

// The value of key, or an empty text when missing.
QString GetSetting(const QString &text, const QString &key);
// The value of key, or defaultValue when missing or malformed. The search is for "/" + key
// without the "=", so a key that begins a longer, earlier key finds that entry.
QString GetSettingDefault(const QString &text, const QString &key, const QString &defaultValue);
// Replaces the value of key in place, or appends a new entry.
void PutSetting(QString &text, const QString &key, const QString &value);

// The same three on basGlobals::SettingsText.
QString GetSetting(const QString &key);
QString GetSettingDefault(const QString &key, const QString &defaultValue);
void PutSetting(const QString &key, const QString &value);

// The character shift used for the settings file and the scrambled exam columns.
QString ScrambleText(const QString &text);
QString UnscrambleText(const QString &text);
constexpr int kScrambleOffset = 5;

// Full path of the settings file (an existing file of that name in any letter case).
QString SettingsFilePath();

// Testing modes as the setting "DEFTESTSIM" names them.
enum class TestingMode { Study = 0, Simulated = 1, Adaptive = 2, Flash = 3 };

// What the main window takes from the settings when it is prepared.
struct LoadedSettings {
    QString commentsAddress;
    QString webCaption;
    QString webLink;
    int questionCount = 30;
    TestingMode defaultMode = TestingMode::Study;
};

// Reads the settings file into basGlobals::SettingsText and derives the start values; a
// question count outside 1..249 is stored back as "30".
LoadedSettings LoadSettings();

// Writes basGlobals::SettingsText to the settings file. The new file replaces the old one only
// once it is completely written, so a crash or a full disk never loses the settings. Failures
// are logged as "WriteINI: " + reason.
void WriteINI();

// Defaults of texts the settings may override.
namespace SettingDefaults {
extern const QString AppTitle;        // "LunavellTesmora 4.0"
extern const QString AppTitleShort;   // "LunavellTesmora"
extern const QString CommentsAddress; // "LVTMAIL"
extern const QString WebCaption;      // "WEBCAPTION"
extern const QString WebLink;         // "WEBLINK"
extern const QString PresentedBy;     // "PresentedBy"
} // namespace SettingDefaults
