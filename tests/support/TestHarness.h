#pragma once

#include "support/Doubles.h"

#include <QString>
#include <QTemporaryDir>

// Every test function starts from here: a fresh temporary program folder, program-wide state
// reset, and doubles for every platform service. Create one in init(), drop it in cleanup().
class TestHarness {
public:
    TestHarness();
    ~TestHarness();
    TestHarness(const TestHarness &) = delete;
    TestHarness &operator=(const TestHarness &) = delete;

    QString folder() const { return m_dir.path(); }
    QString path(const QString &name) const;
    // Writes a file into the program folder (creating subfolders).
    QString writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &name) const;
    // Copies a staged sample exam or content file (from the build's program folder).
    QString copyStaged(const QString &name, const QString &as = QString()) const;

    MessageBoxDouble *messages = nullptr;
    FileDialogDouble *fileDialog = nullptr;
    FontDialogDouble *fontDialog = nullptr;
    ShellDouble *shell = nullptr;
    ClockDouble *clock = nullptr;
    RandomDouble *random = nullptr;
    RegistryDouble *registry = nullptr;
    ProfileDouble *profile = nullptr;
    EnvironmentDouble *environment = nullptr;
    QuestionTopicDouble *questionTopic = nullptr;

private:
    QTemporaryDir m_dir;
};
