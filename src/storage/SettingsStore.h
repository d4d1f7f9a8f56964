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

// The settings text as the one line of the settings file, and back. The line is the scrambled
// text, except for the few codes that cannot stand on one line of a UTF-8 file as they are: a
// line feed or carriage return (the scrambled U+0005 and U+0008), half of a surrogate pair, a
// byte-order mark at the start, and the escape mark U+FDD0 itself (a noncharacter) are written
// as the mark and four hex digits of their scrambled code. Reading a line without marks is UnscrambleText, so older files read
// as before.
QString SettingsFileLine(const QString &settingsText);
QString SettingsFromFileLine(const QString &line);

// Full path of the settings file (an existing file of that name in any letter case).
QString SettingsFilePath();

// The settings are one line of a few kilobytes; a file longer than this is read only this far
// (the entry it cuts is dropped) and the log says so.
constexpr qint64 kSettingsFileLimit = 1024 * 1024;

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
