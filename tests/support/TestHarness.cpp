/*
 * Sets up one isolated test run: a temporary folder serves as the program folder, program-wide
 * state is reset, and a fresh double is installed for each platform service. Raw pointers to the
 * doubles are kept so tests can script and inspect them. The destructor resets the globals and the
 * installed services, so code using the services must finish before the harness goes. File helpers
 * resolve names inside the temporary folder.
 */
#include "support/TestHarness.h"

#include "startup/basGlobals.h"
#include "storage/DebugLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace {
// Ownership moves to the install function; the harness keeps only a non-owning pointer.
template <class T, class Install> T *put(Install install) {
    auto owned = std::make_unique<T>();
    T *raw = owned.get();
    install(std::move(owned));
    return raw;
}
} // namespace

TestHarness::TestHarness() {
    // Test mode points Qt's standard locations at test-specific folders, so runs do not touch the
    // real user's settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(m_dir.isValid(), "no temporary folder");
    basGlobals::reset();
    // Clears any sink left by an earlier test.
    setDebugLogSink(nullptr);
    messages = put<MessageBoxDouble>(&platform::installMessageBox);
    fileDialog = put<FileDialogDouble>(&platform::installFileDialog);
    fontDialog = put<FontDialogDouble>(&platform::installFontDialog);
    shell = put<ShellDouble>(&platform::installShell);
    clock = put<ClockDouble>(&platform::installClock);
    random = put<RandomDouble>(&platform::installRandom);
    registry = put<RegistryDouble>(&platform::installRegistry);
    profile = put<ProfileDouble>(&platform::installProfile);
    environment = put<EnvironmentDouble>(&platform::installEnvironment);
    questionTopic = put<QuestionTopicDouble>(&platform::installQuestionTopic);
    environment->folder = m_dir.path();
    environment->windows = m_dir.path() + QStringLiteral("/windows");
    // The key is upper case because EnvironmentDouble::variable upper-cases the name it is asked
    // for.
    environment->variables.insert(QStringLiteral("TEMP"), m_dir.path() + QStringLiteral("/temp"));
    QDir().mkpath(m_dir.path() + QStringLiteral("/temp"));
}

TestHarness::~TestHarness() {
    setDebugLogSink(nullptr);
    basGlobals::reset();
    platform::resetServices();
}

QString TestHarness::path(const QString &name) const {
    return m_dir.filePath(name);
}

QString TestHarness::writeFile(const QString &name, const QByteArray &content) const {
    const QString target = path(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(target));
    file.write(content);
    return target;
}

QByteArray TestHarness::readFile(const QString &name) const {
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString TestHarness::copyStaged(const QString &name, const QString &as) const {
    const QString source = QStringLiteral(TESMORA_STAGE_DIR "/") + name;
    const QString target = path(as.isEmpty() ? name : as);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The old file is removed first because QFile::copy does not overwrite an existing target.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        qFatal("cannot copy staged file %s", qPrintable(source));
    // Gives the owner write access, since tests go on to change copied exams.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                 QFile::ReadOther);
    return target;
}
