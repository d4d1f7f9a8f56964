// The menus that exams and installations add: labs, simulations, the third and fourth menus,
// Install, the View menu's text-file documents and Skill Check.
#include "mainwindow/windows/fMain.h"

#include "documents/ExtensionMenus.h"
#include "documents/ExternalPrograms.h"
#include "documents/LinkPaths.h"
#include "platform/Services.h"
#include "platform/windows/BusyCursor.h"
#include "startup/basGlobals.h"

#include <QAction>
#include <QMenu>

namespace {

// These are the object-name prefixes for the configurable menus' entries. They are indexed by
// int(which), like the handler table in buildConfigurable, so both tables must stay in the same
// order.
const QString kEntryNames[] = {QStringLiteral("MnuLabItems"), QStringLiteral("mnuSimItems"),
                               QStringLiteral("mnu3Items"), QStringLiteral("mnu4Items")};

// The View menu checks this many of its documents each time it opens.
constexpr int kCheckedViewDocuments = 5;

// The busy cursor covers only the open call, so it is restored before any failure message appears.
// The message text comes from the opener.
void launchWithBusyPointer(bool (*open)(const QString &, QString *), const QString &link) {
    QString message;
    bool opened = false;
    {
        platform::BusyCursor busy;
        opened = open(link, &message);
    }
    if (!opened)
        platform::msgBox(message, platform::MsgIcon::None, platform::MsgButtons::OK,
                         basGlobals::AppTitle);
}

} // namespace

void fMain::connectExtensionMenus() {
    for (int i = 0; i < mnuViewDocs.size(); ++i) {
        // Each View document action looks up its entry by index when triggered, so it opens
        // whatever the text menu holds at that position. An index past the entries gives a
        // default-constructed entry.
        connect(mnuViewDocs.at(i), &QAction::triggered, this,
                [this, i] { OpenTextMenuDocument(m_extensionMenus.text.entries.value(i).value); });
    }
    connect(mnuSkillCheckStart, &QAction::triggered, this, [] { StartSkillCheck(); });
}

QMenu *fMain::configurableMenu(ConfigurableMenu which) const {
    // Menu4 and any unlisted value both return mnuMenu4.
    switch (which) {
    case ConfigurableMenu::Labs:
        return mnuLabs;
    case ConfigurableMenu::Sims:
        return mnuSims;
    case ConfigurableMenu::Menu3:
        return mnuMenu3;
    case ConfigurableMenu::Menu4:
        break;
    }
    return mnuMenu4;
}

void fMain::mirrorMenu(QMenu *menu, const ExtensionMenu &state, const QString &entryName,
                       void (fMain::*choose)(int)) {
    // Existing actions are reused and only the shortfall is added. For example, a menu with 3
    // actions and 5 entries gains actions 3 and 4. Only the first state.entries.size() actions are
    // updated.
    QList<QAction *> actions = menu->actions();
    // Entries are created when first needed and kept for later exams.
    for (qsizetype i = actions.size(); i < state.entries.size(); ++i) {
        QAction *action = menu->addAction(QString());
        action->setObjectName(entryName + QStringLiteral("(%1)").arg(i));
        // The handler gets only the index and looks the entry up in the stored state when
        // triggered.
        connect(action, &QAction::triggered, this, [this, choose, i] { (this->*choose)(int(i)); });
        actions << action;
    }
    for (qsizetype i = 0; i < state.entries.size(); ++i) {
        actions.at(i)->setText(state.entries.at(i).caption);
        actions.at(i)->setVisible(state.entries.at(i).visible);
    }
    // An empty title keeps the menu's current title.
    if (!state.title.isEmpty())
        menu->setTitle(state.title);
    menu->menuAction()->setVisible(state.visible);
}

void fMain::buildConfigurable(ConfigurableMenu which) {
    static void (fMain::*const handlers[])(int) = {&fMain::onLabEntry, &fMain::onSimEntry,
                                                   &fMain::onMenu3Entry, &fMain::onMenu4Entry};
    ExtensionMenu &state = m_extensionMenus.configurable[int(which)];
    // The entries are rebuilt from ExamInfoExtended into the stored state before they are
    // mirrored, so the handlers later read the same state the menu shows.
    BuildConfigurableMenu(state, basGlobals::ExamInfo.ExamInfoExtended, which);
    mirrorMenu(configurableMenu(which), state, kEntryNames[int(which)], handlers[int(which)]);
}

void fMain::SetLabMenus() {
    buildConfigurable(ConfigurableMenu::Labs);
}

void fMain::SetSimMenus() {
    buildConfigurable(ConfigurableMenu::Sims);
}

void fMain::SetMenus3() {
    buildConfigurable(ConfigurableMenu::Menu3);
}

void fMain::SetMenus4() {
    buildConfigurable(ConfigurableMenu::Menu4);
}

void fMain::BuildExamMenus() {
    SetLabMenus();
    SetSimMenus();
    SetMenus3();
    SetMenus4();
    // ApplyMenuTitle may change each stored title or visibility after the four builds, so both are
    // applied to the menus again. The Install menu is rebuilt last.
    for (ConfigurableMenu which : {ConfigurableMenu::Labs, ConfigurableMenu::Sims,
                                   ConfigurableMenu::Menu3, ConfigurableMenu::Menu4}) {
        ExtensionMenu &state = m_extensionMenus.configurable[int(which)];
        ApplyMenuTitle(state, which);
        QMenu *menu = configurableMenu(which);
        if (!state.title.isEmpty())
            menu->setTitle(state.title);
        menu->menuAction()->setVisible(state.visible);
    }
    LoadExtDocMenus();
}

void fMain::LoadExtDocMenus() {
    // Install entries and extDocs are built together. onInstallEntry looks up extDocs by the index
    // of the chosen Install entry.
    BuildExtDocMenus(m_extensionMenus.install, m_extensionMenus.extDocs);
    mirrorMenu(mnuInstall, m_extensionMenus.install, QStringLiteral("mnuInstallSub"),
               &fMain::onInstallEntry);
}

void fMain::SetTextMenus() {
    ExtensionMenu &state = m_extensionMenus.text;
    BuildTextMenus(state);
    // Only as many actions as both the View list and the entries have are updated.
    for (int i = 0; i < mnuViewDocs.size() && i < state.entries.size(); ++i) {
        mnuViewDocs.at(i)->setText(state.entries.at(i).caption);
        mnuViewDocs.at(i)->setVisible(state.entries.at(i).visible);
    }
    // The separator is shown when the text menu is visible, but it is never hidden here.
    if (state.visible)
        mnuViewSeparator->setVisible(true);
}

void fMain::SetSkillCheckMenu() {
    // The Skill Check menu is only ever shown here, never hidden.
    if (SkillCheckAvailable())
        mnuSkillCheck->menuAction()->setVisible(true);
}

void fMain::onViewMenuAboutToShow() {
    // A document that has gone since the menu was built is shown unavailable.
    for (int i = 0; i < kCheckedViewDocuments && i < mnuViewDocs.size(); ++i) {
        // Only visible documents are checked; hidden ones keep their enabled state.
        QAction *doc = mnuViewDocs.at(i);
        if (doc->isVisible())
            doc->setEnabled(FileExists(m_extensionMenus.text.entries.value(i).value));
    }
}

void fMain::onLabEntry(int i) {
    launchWithBusyPointer(
        &OpenLabLink,
        m_extensionMenus.configurable[int(ConfigurableMenu::Labs)].entries.value(i).value);
}

void fMain::onSimEntry(int i) {
    launchWithBusyPointer(
        &OpenSimLink,
        m_extensionMenus.configurable[int(ConfigurableMenu::Sims)].entries.value(i).value);
}

// The third and fourth menus open their links the way the Labs menu does.
void fMain::onMenu3Entry(int i) {
    launchWithBusyPointer(
        &OpenLabLink,
        m_extensionMenus.configurable[int(ConfigurableMenu::Menu3)].entries.value(i).value);
}

void fMain::onMenu4Entry(int i) {
    launchWithBusyPointer(
        &OpenLabLink,
        m_extensionMenus.configurable[int(ConfigurableMenu::Menu4)].entries.value(i).value);
}

void fMain::onInstallEntry(int i) {
    // An index past extDocs gives a default-constructed entry through value().
    StartExtDocInstaller(m_extensionMenus.extDocs.value(i).iniFile);
}
