/*
 * Serves one named local socket in a runtime folder, where clients send text lines. Each complete
 * line is passed to the receiver later through the event loop and answered with "OK\n"; m_pending
 * keeps each connection's unfinished tail. serve always calls stop first, and stop raises
 * m_generation so deliveries queued under an earlier serve are dropped.
 */
#include "platform/windows/LocalQuestionTopic.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace platform {

namespace {

// How long, in ms, serverAnswers waits for another server to accept before the path is taken as
// abandoned.
constexpr int kProbeMs = 200;

bool fail(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

// Whether another program answers on path (then the topic is taken).
bool serverAnswers(const QString &path) {
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool answered = probe.waitForConnected(kProbeMs);
    // abort drops the probe connection at once without waiting for pending data.
    probe.abort();
    return answered;
}

} // namespace

LocalQuestionTopic::LocalQuestionTopic(QString folder)
    : m_folder(std::move(folder)) {}

LocalQuestionTopic::~LocalQuestionTopic() {
    stop();
}

bool LocalQuestionTopic::serve(const QString &topic, Receiver receiver, QString *error) {
    // Calling serve again replaces the earlier server and receiver.
    stop();
    QString folder = m_folder;
    // An empty folder falls back to the user's runtime location.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return fail(error, QStringLiteral("No runtime folder for the question topic."));
    const QString path = QDir(folder).filePath(QStringLiteral("tesmora2-") + topic);

    // A path nobody answers on is taken as left over and removed so listen can claim it.
    if (QFileInfo::exists(path)) {
        if (serverAnswers(path))
            return fail(error, QStringLiteral("The topic ") + topic +
                                   QStringLiteral(" is served by another program already."));
        // Left behind by a program that ended without closing it.
        QLocalServer::removeServer(path);
    }
    auto *server = new QLocalServer(this);
    // Only the same user can connect to the socket.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        const QString reason = server->errorString();
        // Deleted on failure so m_server stays null and socketPath reports nothing.
        delete server;
        return fail(error, reason);
    }
    connect(server, &QLocalServer::newConnection, this, &LocalQuestionTopic::acceptConnections);
    m_server = server;
    m_receiver = std::move(receiver);
    return true;
}

void LocalQuestionTopic::stop() {
    // Raising the generation makes deliveries already queued do nothing.
    ++m_generation;
    m_receiver = nullptr;
    const QList<QLocalSocket *> sockets = m_pending.keys();
    m_pending.clear();
    for (QLocalSocket *socket : sockets) {
        // Handlers are cut before abort so the disconnected lambda does not touch the cleared map
        // or schedule a second deleteLater.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
}

QString LocalQuestionTopic::socketPath() const {
    return m_server ? m_server->fullServerName() : QString();
}

void LocalQuestionTopic::acceptConnections() {
    // One signal may stand for several waiting connections, so all of them are taken.
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        m_pending.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLines(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void LocalQuestionTopic::readLines(QLocalSocket *socket) {
    auto found = m_pending.find(socket);
    if (found == m_pending.end())
        return;
    found->append(socket->readAll());
    // Example: a buffer holding "a\r\nb" delivers "a", with the \r chopped, and keeps "b" until
    // its newline arrives.
    for (qsizetype end = found->indexOf('\n'); end >= 0; end = found->indexOf('\n')) {
        QByteArray line = found->left(end);
        found->remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        deliver(QString::fromUtf8(line));
        socket->write("OK\n");
    }
    // Checked after complete lines are taken out, so only an unterminated tail longer than
    // kMaxLine drops the connection.
    if (found->size() > kMaxLine) {
        m_pending.erase(found);
        socket->abort();
        socket->deleteLater();
    }
}

void LocalQuestionTopic::deliver(const QString &text) {
    // Queued, so that whatever the receiver shows (a modal message) does not run inside the
    // socket's own signal.
    QMetaObject::invokeMethod(
        this,
        [this, text, generation = m_generation] {
            // A delivery queued before stop or a new serve finds a different generation and is
            // dropped.
            if (generation == m_generation && m_receiver)
                m_receiver(text);
        },
        Qt::QueuedConnection);
}

} // namespace platform
