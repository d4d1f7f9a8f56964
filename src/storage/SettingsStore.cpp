#include "storage/SettingsStore.h"

#include "platform/FileNames.h"
#include "platform/Services.h"
#include "platform/TextFiles.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/VbNumber.h"
#include "storage/VbText.h"

#include <QSaveFile>

namespace SettingDefaults {
const QString AppTitle = QStringLiteral("LunavellTesmora 4.0");
const QString AppTitleShort = QStringLiteral("LunavellTesmora");
const QString CommentsAddress = QStringLiteral("comments@lunavell.example");
const QString WebCaption = QStringLiteral("Lunavell on the Web");
const QString WebLink = QStringLiteral("https://www.lunavell.example/");
const QString PresentedBy = QStringLiteral("Lunavell presents");
} // namespace SettingDefaults

namespace {

const QLatin1Char kSlash('/');
const QLatin1Char kEquals('=');
const QLatin1Char kBackslash('\\');

// Unicode scalar values (surrogates excluded) shifted cyclically, so that every text survives
// scrambling, unscrambling and a trip through a UTF-8 file. For plain ASCII this is exactly
// "code plus offset".
constexpr char32_t kSurrogateStart = 0xD800;
constexpr char32_t kSurrogateCount = 0x800;
constexpr char32_t kScalarCount = 0x110000 - kSurrogateCount;

// Maps the code point to its place among scalar values, shifts it modulo their count and maps it
// back. With delta 1, U+D7FF becomes U+E000, jumping the surrogate block, and U+10FFFF wraps round
// to U+0000.
char32_t shifted(char32_t cp, int delta) {
    if (cp >= kSurrogateStart && cp < kSurrogateStart + kSurrogateCount)
        return cp; // a lone surrogate is not text; leave it alone
    const qint64 index = cp < kSurrogateStart ? cp : cp - kSurrogateCount;
    qint64 moved = (index + delta) % qint64(kScalarCount);
    if (moved < 0)
        moved += kScalarCount;
    return char32_t(moved < kSurrogateStart ? moved : moved + kSurrogateCount);
}

QString shiftText(const QString &text, int delta, bool lineFeedToBlanks) {
    QString result;
    result.reserve(text.size());
    const QList<uint> codes = text.toUcs4();
    for (uint code : codes) {
        // Only when unscrambling: a raw line feed is not shifted but becomes five blanks.
        if (lineFeedToBlanks && code == 10) {
            result += QStringLiteral("     ");
            continue;
        }
        const char32_t out = shifted(char32_t(code), delta);
        // A result above U+FFFF needs a surrogate pair, which fromUcs4 builds; the rest fit in one
        // QChar.
        if (out >= 0x10000) {
            const char32_t pair[] = {out};
            result += QString::fromUcs4(pair, 1);
        } else {
            result += QChar(char16_t(out));
        }
    }
    return result;
}

} // namespace

QString GetSetting(const QString &text, const QString &key) {
    // The key is matched in any case together with its leading / and trailing =, and the value
    // runs to the next backslash or the end of the text.
    const qsizetype at = vb::upper(text).indexOf(kSlash + vb::upper(key) + kEquals);
    if (at < 0)
        return QString();
    const qsizetype eq = text.indexOf(kEquals, at);
    const qsizetype end = text.indexOf(kBackslash, at);
    if (end < 0 || end < eq)
        return text.mid(eq + 1);
    return text.mid(eq + 1, end - eq - 1);
}

QString GetSettingDefault(const QString &text, const QString &key, const QString &defaultValue) {
    const qsizetype at = vb::upper(text).indexOf(kSlash + vb::upper(key));
    if (at < 0)
        return defaultValue;
    const qsizetype eq = text.indexOf(kEquals, at);
    if (eq < 0)
        return defaultValue;
    const qsizetype end = text.indexOf(kBackslash, at);
    if (end < eq)
        return defaultValue;
    return text.mid(eq + 1, end - eq - 1);
}

void PutSetting(QString &text, const QString &key, const QString &value) {
    const QString entry = kSlash + key + kEquals + value + kBackslash;
    const qsizetype at = vb::upper(text).indexOf(kSlash + vb::upper(key) + kEquals);
    if (at < 0) {
        text += entry;
        return;
    }
    // The old entry is replaced from its / through its backslash; with no backslash after it, the
    // rest of the text is dropped.
    const qsizetype end = text.indexOf(kBackslash, at);
    const QString rest = end < 0 ? QString() : text.mid(end + 1);
    text = text.left(at) + entry + rest;
}

QString GetSetting(const QString &key) {
    return GetSetting(basGlobals::SettingsText, key);
}

QString GetSettingDefault(const QString &key, const QString &defaultValue) {
    return GetSettingDefault(basGlobals::SettingsText, key, defaultValue);
}

void PutSetting(const QString &key, const QString &value) {
    PutSetting(basGlobals::SettingsText, key, value);
}

QString ScrambleText(const QString &text) {
    return shiftText(text, kScrambleOffset, false);
}

QString UnscrambleText(const QString &text) {
    return shiftText(text, -kScrambleOffset, true);
}

QString SettingsFilePath() {
    return platform::resolvePath(
        platform::joinPath(platform::programFolder(), QStringLiteral("TESMORA.INI")));
}

LoadedSettings LoadSettings() {
    LoadedSettings loaded;
    // A line feed inside the line is kept: unscrambling turns it into five blanks.
    const std::optional<QString> line = platform::readFirstCrLine(SettingsFilePath());
    // When no line is read, the settings text is empty, so every lookup below falls back to its
    // default.
    basGlobals::SettingsText = UnscrambleText(line.value_or(QString()));

    loaded.commentsAddress =
        GetSettingDefault(QStringLiteral("LVTMAIL"), SettingDefaults::CommentsAddress);
    loaded.webCaption =
        GetSettingDefault(QStringLiteral("WEBCAPTION"), SettingDefaults::WebCaption);
    loaded.webLink = GetSettingDefault(QStringLiteral("WEBLINK"), SettingDefaults::WebLink);

    const QString count = GetSetting(QStringLiteral("STUDYNUMQ"));
    const int n = vb::settingInt(count);
    // A missing count or one outside 1-249 is replaced by 30 in the settings text too; the file
    // keeps its old value until WriteINI runs.
    if (!count.isEmpty() && n >= 1 && n <= 249) {
        loaded.questionCount = n;
    } else {
        PutSetting(QStringLiteral("STUDYNUMQ"), QStringLiteral("30"));
        loaded.questionCount = 30;
    }

    const QString mode = GetSetting(QStringLiteral("DEFTESTSIM"));
    // The mode texts compare exactly, case included; any other text, or none, means Study.
    if (mode == QStringLiteral("TRUE"))
        loaded.defaultMode = TestingMode::Simulated;
    else if (mode == QStringLiteral("ADAPT"))
        loaded.defaultMode = TestingMode::Adaptive;
    else if (mode == QStringLiteral("FLASH"))
        loaded.defaultMode = TestingMode::Flash;
    else
        loaded.defaultMode = TestingMode::Study;
    return loaded;
}

void WriteINI() {
    const QString scrambled = ScrambleText(basGlobals::SettingsText);
    // QSaveFile writes to a temporary file and replaces the settings file only on commit, so a
    // failed open, write or commit leaves the old file in place; failures are only logged.
    QSaveFile file(SettingsFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        LogDebug(QStringLiteral("WriteINI: ") + file.errorString());
        return;
    }
    file.write(scrambled.toUtf8());
    // The CR LF ends the line that LoadSettings reads back with readFirstCrLine.
    file.write("\r\n");
    if (!file.commit())
        LogDebug(QStringLiteral("WriteINI: ") + file.errorString());
}
