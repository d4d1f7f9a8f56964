#pragma once

#include "platform/QuestionTopic.h"

#include <QHash>
#include <QObject>

class QLocalServer;
class QLocalSocket;

namespace platform {

// The question topic on a local socket "<folder>/tesmora2-<topic>". The folder is the user's
// runtime folder (only the user can enter it) and the socket itself is created for the same
// user only. An outside program connects and writes lines of UTF-8 text; each line, without its
// line break, is a new text for the topic and is answered with the line "OK". A line longer
// than kMaxLine bytes ends the connection.
class LocalQuestionTopic final : public QObject, public QuestionTopic {
public:
    static constexpr int kMaxLine = 4096;

    // An empty folder means the user's runtime folder.
    explicit LocalQuestionTopic(QString folder = QString());
    ~LocalQuestionTopic() override;

    bool serve(const QString &topic, Receiver receiver, QString *error = nullptr) override;
    void stop() override;

    // The socket's path while serving, else empty.
    QString socketPath() const;

private:
    void acceptConnections();
    void readLines(QLocalSocket *socket);
    void deliver(const QString &text);

    QString m_folder;
    QLocalServer *m_server = nullptr;
    Receiver m_receiver;
    quint64 m_generation = 0;
    QHash<QLocalSocket *, QByteArray> m_pending;
};

} // namespace platform
