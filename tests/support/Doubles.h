#pragma once

#include "platform/Services.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>

// Test doubles of the platform services: they record what the program asked for and answer
// from queues the test fills in advance.

class MessageBoxDouble final : public platform::MessageBoxService {
public:
    platform::MsgAnswer ask(const platform::MessageRequest &request) override;
    QList<platform::MessageRequest> shown;
    // Answers in order; when empty the box's default button answers. A hook, when set, runs
    // while the box is "open" (to look at the state the program is in at that moment).
    QList<platform::MsgAnswer> answers;
    std::function<void(const platform::MessageRequest &)> onShow;
    QStringList texts() const;
};

class FileDialogDouble final : public platform::FileDialogService {
public:
    std::optional<QString> getOpenFileName(const platform::FileOpenRequest &request) override;
    std::optional<QString> getSaveFileName(const platform::FileSaveRequest &request) override;
    QList<platform::FileOpenRequest> requests;
    // nullopt answers Cancel; when the queue is empty the dialog is cancelled.
    QList<std::optional<QString>> answers;
    // The same for the save dialog.
    QList<platform::FileSaveRequest> saveRequests;
    QList<std::optional<QString>> saveAnswers;
};

class FontDialogDouble final : public platform::FontDialogService {
public:
    std::optional<platform::FontChoice> chooseFont(const platform::FontChoice &initial,
                                                   const QString &title) override;
    QList<platform::FontChoice> requests;
    QStringList titles;
    QList<std::optional<platform::FontChoice>> answers;
};

class ShellDouble final : public platform::ShellService {
public:
    int openTarget(const QString &target, const QString &workingDir) override;
    qint64 startProgram(const QString &commandLine, QString *error,
                        const QString &workingDir = QString()) override;
    QStringList opened;
    QStringList openedIn;
    QStringList started;
    QStringList startedIn; // the working folder of each start (empty: none given)
    // Codes answered in order; 42 (success) when empty.
    QList<int> openCodes;
    // Process ids answered in order; 1000 + n when empty. 0 fails with startError.
    QList<qint64> startResults;
    QString startError = QStringLiteral("File not found");
};

class ClockDouble final : public platform::Clock {
public:
    QDateTime now() override { return current; }
    qint64 tickCount() override { return ticks; }
    void pause(int milliseconds) override { advance(milliseconds); }
    void advance(qint64 milliseconds) {
        ticks += milliseconds;
        current = current.addMSecs(milliseconds);
    }
    QDateTime current{QDate(2026, 1, 15), QTime(13, 23, 45)};
    qint64 ticks = 100000;
};

class RandomDouble final : public platform::RandomSource {
public:
    // Values in [0, 1) answered in order; when the queue is empty a fixed sequence follows, so
    // that tests that do not care still run the same way every time.
    double next() override;
    QList<double> values;
    int draws = 0;

private:
    quint64 m_state = 12345;
};

class RegistryDouble final : public platform::Registry {
public:
    int createKey(platform::RegistryRoot root, const QString &keyPath) override;
    int setString(platform::RegistryRoot root, const QString &keyPath, const QString &valueName,
                  const QString &data) override;
    std::optional<QString> readString(platform::RegistryRoot root, const QString &keyPath,
                                      const QString &valueName) override;
    // Codes to answer instead of writing (0 = write).
    int createKeyCode = 0;
    int setStringCode = 0;
    QHash<QString, QString> values; // "root|KEY|NAME" -> data
};

class ProfileDouble final : public platform::PrivateProfile {
public:
    QString getPrivateProfileString(const QString &section, const QString &key,
                                    const QString &defaultValue, const QString &fileName,
                                    int bufferLength) override;
    QHash<QString, QString> files; // file name (any case) -> INI text
    QStringList asked;
};

class EnvironmentDouble final : public platform::Environment {
public:
    QString programFolder() override { return folder; }
    QString executableFolder() override { return executable.isEmpty() ? folder : executable; }
    QString variable(const QString &name) override { return variables.value(name.toUpper()); }
    QString windowsFolder() override { return windows; }
    QString systemTempFolder() override { return systemTemp; }
    QString folder;
    QString executable; // when the program is installed apart from its program folder
    QString windows;
    QString systemTemp;
    QHash<QString, QString> variables;
};

class QuestionTopicDouble final : public platform::QuestionTopic {
public:
    bool serve(const QString &topic, Receiver receiver, QString *error) override;
    void stop() override;
    // Hands a text in as an outside program would; false when nothing is served.
    bool send(const QString &text);
    QString topic;
    bool serving = false;
    // When set, serve fails with this text.
    QString failure;

private:
    Receiver m_receiver;
};
