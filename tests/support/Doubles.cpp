/*
 * Test doubles for the platform interfaces: each one records its requests in public lists and
 * answers from queued values, with a fixed reply once the queue is empty. Tests fill the answer
 * lists before the code under test runs and inspect the recorded lists afterwards. RegistryDouble
 * and ProfileDouble keep in-memory stores, matched without regard to case, in place of the
 * registry and INI files.
 */
#include "support/Doubles.h"

#include "platform/PrivateProfile.h"

using namespace platform;

// Records the request and runs onShow before answering, so a test can act while the box is
// showing. Queued answers come first; otherwise defaultButton picks from the button set's answers
// counting from 1, falling back to the first answer when it is out of range.
MsgAnswer MessageBoxDouble::ask(const MessageRequest &request) {
    shown << request;
    if (onShow)
        onShow(request);
    if (!answers.isEmpty())
        return answers.takeFirst();
    const QList<MsgAnswer> options = answersOf(request.buttons);
    return options.value(request.defaultButton - 1, options.first());
}

QStringList MessageBoxDouble::texts() const {
    QStringList result;
    for (const MessageRequest &r : shown)
        result << r.text;
    return result;
}

// An empty queue gives std::nullopt.
std::optional<QString> FileDialogDouble::getOpenFileName(const FileOpenRequest &request) {
    requests << request;
    if (answers.isEmpty())
        return std::nullopt;
    return answers.takeFirst();
}

std::optional<QString> FileDialogDouble::getSaveFileName(const FileSaveRequest &request) {
    saveRequests << request;
    if (saveAnswers.isEmpty())
        return std::nullopt;
    return saveAnswers.takeFirst();
}

std::optional<FontChoice> FontDialogDouble::chooseFont(const FontChoice &initial,
                                                       const QString &title) {
    requests << initial;
    titles << title;
    if (answers.isEmpty())
        return std::nullopt;
    return answers.takeFirst();
}

// Returns queued codes in order, and 42 once they run out.
int ShellDouble::openTarget(const QString &target, const QString &workingDir) {
    opened << target;
    openedIn << workingDir;
    return openCodes.isEmpty() ? 42 : openCodes.takeFirst();
}

// Without queued results, each start returns 1000 plus the number of programs started so far, so
// every start gets a distinct nonzero value; a result of 0 copies startError into error.
qint64 ShellDouble::startProgram(const QString &commandLine, QString *error,
                                 const QString &workingDir) {
    started << commandLine;
    startedIn << workingDir;
    const qint64 result = startResults.isEmpty() ? 1000 + started.size() : startResults.takeFirst();
    if (result == 0 && error)
        *error = startError;
    return result;
}

// Queued values come first; after that a 64-bit linear congruential step advances m_state, and its
// top 53 bits become a double in [0, 1). draws counts both kinds.
double RandomDouble::next() {
    ++draws;
    if (!values.isEmpty())
        return values.takeFirst();
    m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
    return double(m_state >> 11) / double(1ull << 53);
}

namespace {
// Builds a map key from the root number, the key path and the value name in upper case, so lookups
// ignore case.
QString regId(RegistryRoot root, const QString &key, const QString &name) {
    return QString::number(int(root)) + QLatin1Char('|') + key.toUpper() + QLatin1Char('|') +
           name.toUpper();
}
} // namespace

int RegistryDouble::createKey(RegistryRoot, const QString &) {
    return createKeyCode;
}

// A nonzero setStringCode fails every write without storing anything.
int RegistryDouble::setString(RegistryRoot root, const QString &keyPath, const QString &valueName,
                              const QString &data) {
    if (setStringCode != 0)
        return setStringCode;
    values.insert(regId(root, keyPath, valueName), data);
    return 0;
}

// std::nullopt tells a missing value apart from a stored empty string.
std::optional<QString> RegistryDouble::readString(RegistryRoot root, const QString &keyPath,
                                                  const QString &valueName) {
    const QString id = regId(root, keyPath, valueName);
    if (!values.contains(id))
        return std::nullopt;
    return values.value(id);
}

// Every file name asked for is recorded; when stored names differ only in case the last match
// wins, and an unknown file is looked up as empty text through IniFileProfile::lookup.
QString ProfileDouble::getPrivateProfileString(const QString &section, const QString &key,
                                               const QString &defaultValue, const QString &fileName,
                                               int bufferLength) {
    asked << fileName;
    QString text;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key().compare(fileName, Qt::CaseInsensitive) == 0)
            text = it.value();
    }
    return IniFileProfile::lookup(text, section, key, defaultValue, bufferLength);
}

// A nonempty failure makes serve fail without changing state; otherwise it stores the topic and
// receiver and starts serving.
bool QuestionTopicDouble::serve(const QString &name, Receiver receiver, QString *error) {
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    topic = name;
    serving = true;
    m_receiver = std::move(receiver);
    return true;
}

void QuestionTopicDouble::stop() {
    serving = false;
    m_receiver = nullptr;
}

// Passes text to the receiver only while serving, and returns false before serve or after stop.
bool QuestionTopicDouble::send(const QString &text) {
    if (!serving || !m_receiver)
        return false;
    m_receiver(text);
    return true;
}
