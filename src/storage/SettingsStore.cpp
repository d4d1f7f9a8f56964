#include "storage/SettingsStore.h"

#include "platform/FileNames.h"
#include "platform/Services.h"
#include "platform/TextFiles.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/VbNumber.h"
#include "storage/VbText.h"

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
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t code = text.at(i).unicode();
        // Pairs are shifted as the one scalar value they make; half of a pair stays itself.
        if (QChar::isHighSurrogate(code) && i + 1 < size && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(char16_t(code), text.at(++i).unicode());
        if (lineFeedToBlanks && code == 10) {
            result += QStringLiteral("     ");
            continue;
        }
        const char32_t out = shifted(code, delta);
        if (QChar::requiresSurrogates(out)) {
            result += QChar(QChar::highSurrogate(out));
            result += QChar(QChar::lowSurrogate(out));
        } else {
            result += QChar(char16_t(out));
        }
    }
    return result;
}

} // namespace

QString GetSetting(const QString &text, const QString &key) {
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

namespace {

constexpr char16_t kLineEscape = 0xFDD0;
constexpr int kEscapeDigits = 4;

bool needsEscape(const QString &text, qsizetype i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == kLineEscape)
        return true;
    // A byte-order mark at the start of the file is dropped when it is read.
    if (i == 0 && c.unicode() == 0xFEFF)
        return true;
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The code of an escape at position i of line, or -1 when there is none.
int escapedCode(const QString &line, qsizetype i) {
    if (line.at(i).unicode() != kLineEscape || i + kEscapeDigits >= line.size())
        return -1;
    int code = 0;
    for (int k = 1; k <= kEscapeDigits; ++k) {
        const int digit = hexDigit(line.at(i + k));
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

} // namespace

QString SettingsFileLine(const QString &settingsText) {
    const QString scrambled = ScrambleText(settingsText);
    QString line;
    line.reserve(scrambled.size());
    for (qsizetype i = 0; i < scrambled.size(); ++i) {
        if (!needsEscape(scrambled, i)) {
            line += scrambled.at(i);
            continue;
        }
        line += QChar(kLineEscape);
        line += QStringLiteral("%1")
                    .arg(scrambled.at(i).unicode(), kEscapeDigits, 16, QLatin1Char('0'))
                    .toUpper();
    }
    return line;
}

QString SettingsFromFileLine(const QString &line) {
    QString text;
    qsizetype plainStart = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const int code = escapedCode(line, i);
        if (code < 0)
            continue;
        text += UnscrambleText(line.mid(plainStart, i - plainStart));
        // An escaped code is shifted back as it is: a line feed here is the scrambled U+0005,
        // not a break that found its way into the file.
        const QChar escaped{char16_t(code)};
        text += escaped.isSurrogate() ? escaped : QChar(char16_t(shifted(code, -kScrambleOffset)));
        i += kEscapeDigits;
        plainStart = i + 1;
    }
    return text + UnscrambleText(line.mid(plainStart));
}

QString SettingsFilePath() {
    return platform::resolvePath(
        platform::joinPath(platform::programFolder(), QStringLiteral("TESMORA.INI")));
}

LoadedSettings LoadSettings() {
    LoadedSettings loaded;
    bool cut = false;
    const QString path = SettingsFilePath();
    // A line feed inside the line is kept: unscrambling turns it into five blanks.
    const std::optional<QString> line = platform::readFirstCrLine(path, kSettingsFileLimit, &cut);
    basGlobals::SettingsText = SettingsFromFileLine(line.value_or(QString()));
    if (cut) {
        // The last entry read is incomplete; its key takes its default instead of a cut value.
        basGlobals::SettingsText.truncate(basGlobals::SettingsText.lastIndexOf(kBackslash) + 1);
        LogDebug(QStringLiteral("LoadSettings: ") + path + QStringLiteral(" is longer than ") +
                 QString::number(kSettingsFileLimit) +
                 QStringLiteral(" bytes; only that much was read"));
    }

    loaded.commentsAddress =
        GetSettingDefault(QStringLiteral("LVTMAIL"), SettingDefaults::CommentsAddress);
    loaded.webCaption =
        GetSettingDefault(QStringLiteral("WEBCAPTION"), SettingDefaults::WebCaption);
    loaded.webLink = GetSettingDefault(QStringLiteral("WEBLINK"), SettingDefaults::WebLink);

    const QString count = GetSetting(QStringLiteral("STUDYNUMQ"));
    const int n = vb::settingInt(count);
    if (!count.isEmpty() && n >= 1 && n <= 249) {
        loaded.questionCount = n;
    } else {
        PutSetting(QStringLiteral("STUDYNUMQ"), QStringLiteral("30"));
        loaded.questionCount = 30;
    }

    const QString mode = GetSetting(QStringLiteral("DEFTESTSIM"));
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
    const QByteArray line = SettingsFileLine(basGlobals::SettingsText).toUtf8() + "\r\n";
    QString error;
    if (!platform::writeFileWhole(SettingsFilePath(), line, &error))
        LogDebug(QStringLiteral("WriteINI: ") + error);
}
