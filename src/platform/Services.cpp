/*
 * Holds one process-wide table of services, each reached through an accessor that builds a default
 * on first use when nothing was installed. The defaults are screenless dialogs, shell and question
 * topic, plus the system clock, random source, file registry, INI reader and environment. Install
 * functions replace a slot, so tests or the user interface can supply their own, and resetServices
 * empties the whole table. A reference returned by an accessor refers to the slot's current
 * object, so it must not be kept across an install or reset of that slot.
 */
#include "platform/Services.h"

#include <cstdio>

namespace platform {

namespace {

// Without a screen, a message goes to standard error and the first button answers.
class HeadlessMessageBox final : public MessageBoxService {
public:
    MsgAnswer ask(const MessageRequest &request) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.caption), qPrintable(request.text));
        // The first answer of the button set, such as Abort for AbortRetryIgnore; OK if the list
        // were empty.
        return answersOf(request.buttons).value(0, MsgAnswer::OK);
    }
};

class HeadlessFileDialog final : public FileDialogService {
public:
    std::optional<QString> getOpenFileName(const FileOpenRequest &) override {
        return std::nullopt;
    }
    std::optional<QString> getSaveFileName(const FileSaveRequest &) override {
        return std::nullopt;
    }
};

class HeadlessFontDialog final : public FontDialogService {
public:
    std::optional<FontChoice> chooseFont(const FontChoice &, const QString &) override {
        return std::nullopt;
    }
};

class HeadlessShell final : public ShellService {
public:
    // Returns a fixed nonzero code, and no target is opened.
    int openTarget(const QString &, const QString &) override { return 31; }
    qint64 startProgram(const QString &, QString *error, const QString & = QString()) override {
        if (error)
            *error = QStringLiteral("No program can be started here.");
        // A result of 0 comes with the error text, and no program is started.
        return 0;
    }
};

// Without a screen there is no question window to serve the topic for.
class NoQuestionTopic final : public QuestionTopic {
public:
    bool serve(const QString &, Receiver, QString *error) override {
        if (error)
            *error = QStringLiteral("The question topic is not served here.");
        return false;
    }
    void stop() override {}
};

struct ServiceTable {
    std::unique_ptr<MessageBoxService> messageBox;
    std::unique_ptr<FileDialogService> fileDialog;
    std::unique_ptr<FontDialogService> fontDialog;
    std::unique_ptr<ShellService> shell;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<RandomSource> random;
    std::unique_ptr<Registry> registry;
    std::unique_ptr<PrivateProfile> profile;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<QuestionTopic> questionTopic;
};

// A function-local static is built on its first call, so the table exists before any accessor or
// installer uses it, whatever the order of static initialization.
ServiceTable &table() {
    static ServiceTable s;
    return s;
}

// Fills an empty slot with a default-constructed Fallback and returns the slot's object. The slot
// keeps ownership, so the object lives until the slot is replaced or reset.
template <class T, class Fallback> T &serviceIn(std::unique_ptr<T> &slot) {
    if (!slot)
        slot = std::make_unique<Fallback>();
    return *slot;
}

// Wraps a FileRegistry at the standard locations so that it can be default-constructed, as
// serviceIn needs. The store paths are fixed when the registry is first used.
class StandardRegistry final : public Registry {
public:
    int createKey(RegistryRoot root, const QString &keyPath) override {
        return m_store.createKey(root, keyPath);
    }
    int setString(RegistryRoot root, const QString &keyPath, const QString &valueName,
                  const QString &data) override {
        return m_store.setString(root, keyPath, valueName, data);
    }
    std::optional<QString> readString(RegistryRoot root, const QString &keyPath,
                                      const QString &valueName) override {
        return m_store.readString(root, keyPath, valueName);
    }

private:
    FileRegistry m_store = FileRegistry::standard();
};

} // namespace

MessageBoxService &messageBox() {
    return serviceIn<MessageBoxService, HeadlessMessageBox>(table().messageBox);
}
FileDialogService &fileDialog() {
    return serviceIn<FileDialogService, HeadlessFileDialog>(table().fileDialog);
}
FontDialogService &fontDialog() {
    return serviceIn<FontDialogService, HeadlessFontDialog>(table().fontDialog);
}
ShellService &shell() {
    return serviceIn<ShellService, HeadlessShell>(table().shell);
}
Clock &clock() {
    return serviceIn<Clock, SystemClock>(table().clock);
}
RandomSource &random() {
    return serviceIn<RandomSource, SystemRandom>(table().random);
}
Registry &registry() {
    return serviceIn<Registry, StandardRegistry>(table().registry);
}
PrivateProfile &profile() {
    return serviceIn<PrivateProfile, IniFileProfile>(table().profile);
}
Environment &environment() {
    return serviceIn<Environment, SystemEnvironment>(table().environment);
}
QuestionTopic &questionTopic() {
    return serviceIn<QuestionTopic, NoQuestionTopic>(table().questionTopic);
}

// Installing a null pointer empties the slot, so the next access builds the default again.
void installMessageBox(std::unique_ptr<MessageBoxService> s) {
    table().messageBox = std::move(s);
}
void installFileDialog(std::unique_ptr<FileDialogService> s) {
    table().fileDialog = std::move(s);
}
void installFontDialog(std::unique_ptr<FontDialogService> s) {
    table().fontDialog = std::move(s);
}
void installShell(std::unique_ptr<ShellService> s) {
    table().shell = std::move(s);
}
void installClock(std::unique_ptr<Clock> s) {
    table().clock = std::move(s);
}
void installRandom(std::unique_ptr<RandomSource> s) {
    table().random = std::move(s);
}
void installRegistry(std::unique_ptr<Registry> s) {
    table().registry = std::move(s);
}
void installProfile(std::unique_ptr<PrivateProfile> s) {
    table().profile = std::move(s);
}
void installEnvironment(std::unique_ptr<Environment> s) {
    table().environment = std::move(s);
}

void installQuestionTopic(std::unique_ptr<QuestionTopic> s) {
    table().questionTopic = std::move(s);
}

void resetServices() {
    // Assigning a fresh table destroys every installed or default service.
    table() = ServiceTable();
}

MsgAnswer msgBox(const QString &text, MsgIcon icon, MsgButtons buttons, const QString &caption,
                 int defaultButton) {
    // defaultButton counts from 1 for the first button of the set, as MessageRequest holds it.
    return messageBox().ask(MessageRequest{text, icon, buttons, caption, defaultButton});
}

QString programFolder() {
    // The environment decides this once the application object exists and keeps its answer.
    return environment().programFolder();
}

} // namespace platform
