#pragma once

#include <QList>
#include <QString>

// The menus that exams and installations add to the main window, kept as plain data: the main
// window mirrors them into its menu bar after each build.

// One entry of an extension menu: what it shows and what it keeps (a link or a file path).
struct ExtensionMenuEntry {
    QString caption;
    QString value;
    bool visible = false;
};

// A menu and its entries. Entries are created on demand and never destroyed: the list holds
// every entry created so far, shown or not.
struct ExtensionMenu {
    QString title;
    bool visible = false;
    QList<ExtensionMenuEntry> entries;
};

// The four configurable menus, filled from the exam's extended information.
enum class ConfigurableMenu { Labs, Sims, Menu3, Menu4 };

// The parameter keys and names of one configurable menu.
struct ConfigurableMenuKeys {
    QString countKey;
    QString captionKey;
    QString linkKey;
    QString titleSetting;
    QString defaultTitle; // empty: the menu is hidden without its title setting
    QString builder;      // the routine name its errors are logged under
};
const ConfigurableMenuKeys &MenuKeys(ConfigurableMenu which);

// SetLabMenus, SetSimMenus, SetMenus3, SetMenus4: builds one menu from extended (a parameter
// string) into menu. Entries with an empty caption or link are skipped and take no place; a
// link whose target is missing gets " (not found)" after its caption.
void BuildConfigurableMenu(ExtensionMenu &menu, const QString &extended, ConfigurableMenu which);

// The title after the builders: the title setting, else the default title; the third and
// fourth menus are hidden without their setting.
void ApplyMenuTitle(ExtensionMenu &menu, ConfigurableMenu which);

// The text-file menu of the View menu has eight places.
constexpr int kTextMenuPlaces = 8;

// What a text file's first line gives as a menu caption: lines longer than 3 characters that
// begin with "***" qualify, and the rest of the line (at most 75 characters) is the caption.
bool TextMenuCaption(const QString &firstLine, QString *caption);

// SetTextMenus: the qualifying "*.txt" files of the program folder, then the documents of
// "xdocs.ini", into the eight places of menu (menu.visible tells whether the separator shows).
void BuildTextMenus(ExtensionMenu &menu);

// An external documentation package, described by an INI file of the program folder.
struct ExtDocRecord {
    QString docName;
    QString docCd;
    QString docCdPath;
    QString lvtSubdir;
    QString menuCaption;
    QString iniFile; // the INI file's name, handed to the installer
};

// Reads the package described by the INI file at iniPath; false when a key is missing or the
// package belongs to another exam (its RECFN does not occur in the open exam's path).
bool GetExtDocInfo(const QString &iniPath, ExtDocRecord *record);

// LoadExtDocMenus: the Install menu. menu.entries mirrors records (entry j keeps the INI file
// name of records[j]); menu.visible when at least one package was found.
void BuildExtDocMenus(ExtensionMenu &menu, QList<ExtDocRecord> &records);

// Every extension menu of the main window, as its window keeps them.
struct ExtensionMenuSet {
    ExtensionMenu configurable[4]; // indexed by ConfigurableMenu
    ExtensionMenu text;            // the text-file entries of the View menu
    ExtensionMenu install;
    QList<ExtDocRecord> extDocs; // the package of each Install entry
};

// Choosing entries. Each returns false with the message for the user when the launch failed.
bool OpenLabLink(const QString &link, QString *message);
bool OpenSimLink(const QString &link, QString *message);
// A document of the text-file menu; failures are only logged.
void OpenTextMenuDocument(const QString &path);
