/*
 * Fills the program's document menus from three sources. The numbered caption/link parameters of
 * the extended settings feed four configurable menus. The program folder's text files and
 * xdocs.ini feed the text-file menu. INI files in that folder that match the open exam feed the
 * external-documents menu. Each builder sets its menu's visibility from whether it filled any
 * entry, and logs errors instead of passing them on. The Open functions launch a chosen entry
 * through LaunchDoc and turn a failure into a message or a log line.
 */
#include "documents/ExtensionMenus.h"

#include "documents/Launcher.h"
#include "documents/LinkPaths.h"
#include "documents/RunTimeError.h"
#include "platform/FileNames.h"
#include "platform/Services.h"
#include "platform/TextFiles.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"

#include <QFileInfo>

namespace {

// A caption from a text file's first line is cut to this length.
constexpr int kTextCaptionLength = 75;
// "xdocs.ini" names up to seven documents.
constexpr int kXdocsEntries = 7;
// Every INI value is read with a buffer of this size.
constexpr int kIniBuffer = 255;

QString number(int n) {
    return QString::number(n);
}

// Puts a document into the next place of the text-file menu; the menu has only eight.
void fillTextEntry(ExtensionMenu &menu, int &filled, const QString &caption, const QString &path) {
    // Once every place is used, each further xdocs entry throws error 340 here. Its own catch in
    // BuildTextMenus logs the error and moves on to the next number.
    if (filled >= menu.entries.size())
        throw platform::VbError(340, QStringLiteral("Control array element '") + number(filled) +
                                         QStringLiteral("' doesn't exist"));
    ExtensionMenuEntry &entry = menu.entries[filled];
    entry.caption = caption;
    entry.visible = true;
    entry.value = path;
    ++filled;
}

} // namespace

const ConfigurableMenuKeys &MenuKeys(ConfigurableMenu which) {
    // Indexed by int(which). The MENU3 and MENU4 rows have no default title, so ApplyMenuTitle
    // hides those menus when their title setting is empty.
    static const ConfigurableMenuKeys keys[] = {
        {QStringLiteral("LabCount"), QStringLiteral("LabCaption"), QStringLiteral("LabLink"),
         QStringLiteral("MENU1"), QStringLiteral("&Labs"), QStringLiteral("SetLabMenus")},
        {QStringLiteral("SimCount"), QStringLiteral("SimCaption"), QStringLiteral("SimLink"),
         QStringLiteral("MENU2"), QStringLiteral("S&imulations"), QStringLiteral("SetSimMenus")},
        {QStringLiteral("Menu3Count"), QStringLiteral("Menu3Caption"), QStringLiteral("Menu3Link"),
         QStringLiteral("MENU3"), QString(), QStringLiteral("SetMenus3")},
        {QStringLiteral("Menu4Count"), QStringLiteral("Menu4Caption"), QStringLiteral("Menu4Link"),
         QStringLiteral("MENU4"), QString(), QStringLiteral("SetMenus4")},
    };
    return keys[int(which)];
}

// Reads the count, then for each n the caption and link keys with n appended. For example, a count
// of 3 with LabCaption2 empty fills entries 0 and 1 from pairs 1 and 3.
void BuildConfigurableMenu(ExtensionMenu &menu, const QString &extended, ConfigurableMenu which) {
    const ConfigurableMenuKeys &keys = MenuKeys(which);
    try {
        // The menu shows only once an entry is filled, so it stays hidden on a zero, negative or
        // missing count.
        menu.visible = false;
        // Missing or not a number: -1, no entries.
        const int count = GetParamInt(extended, keys.countKey);
        int i = 0;
        for (int n = 1; n <= count; ++n) {
            const QString caption = GetParam(extended, keys.captionKey + number(n));
            const QString link = GetParam(extended, keys.linkKey + number(n));
            if (caption.isEmpty() || link.isEmpty())
                continue;
            // Entries grow as needed; those left from an earlier build are reused and overwritten.
            if (i >= menu.entries.size())
                menu.entries.append(ExtensionMenuEntry());
            ExtensionMenuEntry &entry = menu.entries[i];
            entry.caption = caption;
            entry.visible = true;
            menu.visible = true;
            entry.value = link;
            // The entry stays usable: choosing it lets the user locate the file.
            if (!URLExists(link))
                entry.caption += QStringLiteral(" (not found)");
            ++i;
        }
        // Entries beyond i left from an earlier build are hidden only when the menu is shown; a
        // hidden menu leaves them as they were.
        if (menu.visible) {
            for (int k = i; k < menu.entries.size(); ++k)
                menu.entries[k].visible = false;
        }
    } catch (const std::exception &e) {
        LogDebug(QStringLiteral("Error in ") + keys.builder + QStringLiteral(".") +
                 basGlobals::BlankLine + runTimeError(e).description);
        // Any exception hides the menu, even when entries were filled before it.
        menu.visible = false;
    }
}

// Build resets visibility, so this must run after BuildConfigurableMenu for the hiding to hold.
// The title setting wins over the default title.
void ApplyMenuTitle(ExtensionMenu &menu, ConfigurableMenu which) {
    const ConfigurableMenuKeys &keys = MenuKeys(which);
    const QString title = GetSetting(keys.titleSetting);
    if (!title.isEmpty())
        menu.title = title;
    else if (!keys.defaultTitle.isEmpty())
        menu.title = keys.defaultTitle;
    else
        menu.visible = false;
}

bool TextMenuCaption(const QString &firstLine, QString *caption) {
    // There must be at least one character after "***". "***Notes" gives "Notes", while "***"
    // alone or "**Notes" gives false. The caption is cut to 75 characters.
    if (firstLine.size() <= 3 || !firstLine.startsWith(QStringLiteral("***")))
        return false;
    if (caption)
        *caption = firstLine.mid(3, kTextCaptionLength);
    return true;
}

void BuildTextMenus(ExtensionMenu &menu) {
    menu.visible = false;
    // The entries are replaced by kTextMenuPlaces empty ones, so no caption from an earlier build
    // survives.
    menu.entries = QList<ExtensionMenuEntry>(kTextMenuPlaces);
    int filled = 0;
    const QString folder = platform::programFolder();

    try {
        const QStringList files = platform::listFiles(folder, {QStringLiteral("*.txt")});
        // Files that can't be read or lack the "***" mark are skipped. The loop stops once every
        // place is filled, so the remaining files are never read.
        for (const QString &file : files) {
            if (filled >= kTextMenuPlaces)
                break;
            const std::optional<QString> line = platform::readFirstLine(file);
            QString caption;
            if (line && TextMenuCaption(*line, &caption))
                fillTextEntry(menu, filled, caption, file);
        }
    } catch (const std::exception &e) {
        LogDebug(QStringLiteral("Error ") + runTimeError(e).description +
                 QStringLiteral(" in SetTextMenus"));
    }

    const QString xdocs = platform::joinPath(folder, QStringLiteral("xdocs.ini"));
    platform::PrivateProfile &profile = platform::profile();
    // The xdocs entries fill the places the text files left. A missing CAPTION skips to the next
    // number, but a missing PATH ends the whole list.
    for (int j = 1; j <= kXdocsEntries; ++j) {
        try {
            const QString caption = profile.getPrivateProfileString(
                QStringLiteral("XDOCS"), QStringLiteral("CAPTION") + number(j), QString(), xdocs,
                kIniBuffer);
            if (caption.isEmpty()) {
                LogDebug(QStringLiteral("Failed to get XMENUS CAPTION ") + number(j) +
                         QStringLiteral(" - rc = ") + number(caption.size()));
                continue;
            }
            const QString path = profile.getPrivateProfileString(QStringLiteral("XDOCS"),
                                                                 QStringLiteral("PATH") + number(j),
                                                                 QString(), xdocs, kIniBuffer);
            if (path.isEmpty()) {
                LogDebug(QStringLiteral("Failed to get XMENUS PATH  ") + number(j) +
                         QStringLiteral(" - rc = ") + number(path.size()));
                break;
            }
            // The path is taken relative to the program folder and joined with a backslash.
            const QString full = folder + QLatin1Char('\\') + path;
            if (!FileExists(full)) {
                LogDebug(QStringLiteral("Skipping ") + caption + QStringLiteral(" - Path ") + path +
                         QStringLiteral(" does not exist."));
                continue;
            }
            fillTextEntry(menu, filled, caption, full);
        } catch (const std::exception &e) {
            LogDebug(QStringLiteral("Error ") + runTimeError(e).description +
                     QStringLiteral(" in SetTextMenus"));
        }
    }

    menu.visible = filled > 0;
}

// An INI file counts only if its VALUES section names a RECFN that appears, ignoring case,
// anywhere in the open exam's database path. DOCNAME, DOC_CD, DOC_CDPATH, LVTSUBDIR and
// MENUCAPTION must also be non-empty. For example, RECFN "linux" matches a path ending in
// "linux.rec". On any failure, record is left untouched.
bool GetExtDocInfo(const QString &iniPath, ExtDocRecord *record) {
    try {
        platform::PrivateProfile &profile = platform::profile();
        const auto read = [&](const char *key) {
            return profile.getPrivateProfileString(
                QStringLiteral("VALUES"), QString::fromLatin1(key), QString(), iniPath, kIniBuffer);
        };
        const QString recfn = read("RECFN");
        if (recfn.isEmpty()) {
            LogDebug(QStringLiteral("GetPrivateProfileString failed ") + number(recfn.size()));
            return false;
        }
        const QString &dbPath = basGlobals::ExamInfo.ExamInfoDbPath;
        if (!dbPath.contains(recfn, Qt::CaseInsensitive)) {
            LogDebug(QStringLiteral("Filename mismatch ") + iniPath + QStringLiteral(" - ") +
                     dbPath);
            return false;
        }
        ExtDocRecord found;
        found.docName = read("DOCNAME");
        if (found.docName.isEmpty()) {
            LogDebug(QStringLiteral("Failed GetPrivateProfileString(VALUES, DOCNAME") +
                     QStringLiteral(": ") + iniPath);
            return false;
        }
        found.docCd = read("DOC_CD");
        if (found.docCd.isEmpty())
            return false;
        found.docCdPath = read("DOC_CDPATH");
        if (found.docCdPath.isEmpty())
            return false;
        found.lvtSubdir = read("LVTSUBDIR");
        if (found.lvtSubdir.isEmpty())
            return false;
        found.menuCaption = read("MENUCAPTION");
        if (found.menuCaption.isEmpty())
            return false;
        // Only the file's name is kept, without its folder; it becomes the menu entry's value.
        found.iniFile = QFileInfo(iniPath).fileName();
        if (record)
            *record = found;
        return true;
    } catch (const std::exception &e) {
        LogDebug(QStringLiteral("GetExtDocInfo: ") + runTimeError(e).description);
        return false;
    }
}

void BuildExtDocMenus(ExtensionMenu &menu, QList<ExtDocRecord> &records) {
    try {
        // The first entry is only ever overwritten; the hidden menu covers it.
        for (int k = 1; k < menu.entries.size(); ++k)
            menu.entries[k].visible = false;
        // Matching files fill entries and records in listing order from index 0, and both lists
        // grow as needed. Records beyond j from an earlier build are left in place.
        int j = 0;
        const QStringList files =
            platform::listFiles(platform::programFolder(), {QStringLiteral("*.ini")});
        for (const QString &file : files) {
            ExtDocRecord record;
            if (!GetExtDocInfo(file, &record))
                continue;
            if (j >= records.size())
                records.append(ExtDocRecord());
            records[j] = record;
            if (j >= menu.entries.size())
                menu.entries.append(ExtensionMenuEntry());
            ExtensionMenuEntry &entry = menu.entries[j];
            entry.caption = record.menuCaption;
            entry.value = record.iniFile;
            entry.visible = true;
            ++j;
        }
        menu.visible = j > 0;
    } catch (const std::exception &e) {
        LogDebug(QStringLiteral("LoadExtDocMenus: ") + runTimeError(e).description);
        menu.visible = false;
    }
}

bool OpenLabLink(const QString &link, QString *message) {
    QString errorText;
    qint16 errorNumber = 0;
    if (LaunchDoc(link, &errorText, &errorNumber, QStringLiteral("LabItems")))
        return true;
    // message may be null, and then the return value is the only result. The text shows
    // WebExpandVariables(link), while OpenSimLink shows the link as written.
    if (message)
        *message = QStringLiteral("Error linking to document ") + WebExpandVariables(link) +
                   QStringLiteral(".") + basGlobals::BlankLine + errorText + QStringLiteral(" (") +
                   number(errorNumber) + QStringLiteral(")");
    return false;
}

bool OpenSimLink(const QString &link, QString *message) {
    QString errorText;
    qint16 errorNumber = 0;
    if (LaunchDoc(link, &errorText, &errorNumber, QStringLiteral("SimItems")))
        return true;
    if (message)
        *message = QStringLiteral("Error launching simulation ") + link + QStringLiteral(".") +
                   basGlobals::BlankLine + errorText + QStringLiteral(" (") + number(errorNumber) +
                   QStringLiteral(")");
    return false;
}

void OpenTextMenuDocument(const QString &path) {
    // An empty path does nothing. A failed launch is only logged, and no message is returned to
    // the caller.
    if (path.isEmpty())
        return;
    QString errorText;
    qint16 errorNumber = 0;
    if (!LaunchDoc(path, &errorText, &errorNumber, QString()))
        LogDebug(QStringLiteral("Shell Launcher: ") + number(errorNumber) + QStringLiteral(": ") +
                 errorText);
}
