/*
 * Tests LocalQuestionTopic, a local-socket server that splits incoming bytes into lines, passes
 * each line as text to a callback and answers "OK" for each. A topic is served under a name in a
 * folder, and its socket file is that folder plus "tesmora2-" and the name. Client stands in for
 * the outside program. QTRY_COMPARE keeps running the event loop until the server has read, called
 * back and answered. All slots share one temporary folder, so a topic left serving would block the
 * same name in a later slot.
 */
#include "platform/windows/LocalQuestionTopic.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

using platform::LocalQuestionTopic;

namespace {

// An outside program: connects, writes, and reads the answers while the server runs in this
// thread's event loop.
class Client {
public:
    // Waits up to 2000 ms. The outcome is kept in connected, which every test checks before
    // sending.
    explicit Client(const QString &path) {
        socket.connectToServer(path);
        connected = socket.waitForConnected(2000);
    }
    void send(const QByteArray &bytes) {
        socket.write(bytes);
        socket.flush();
    }
    // Adds each read to what came before, so repeated polling by QTRY_COMPARE sees every answer so
    // far and not only the latest chunk.
    QByteArray answers() {
        received += socket.readAll();
        return received;
    }
    QLocalSocket socket;
    bool connected = false;

private:
    QByteArray received;
};

} // namespace

class TstQuestionTopic : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void textsArriveLineByLine() {
        LocalQuestionTopic topic(dir.path());
        QStringList texts;
        QVERIFY(topic.serve(QStringLiteral("Question"),
                            [&texts](const QString &text) { texts << text; }));
        QCOMPARE(topic.socketPath(), dir.filePath(QStringLiteral("tesmora2-Question")));
        // Only the user may reach the socket.
        const QFile::Permissions others =
            QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        // No group or other read or write bit may be set on the socket file.
        QCOMPARE(QFile::permissions(topic.socketPath()) & others, QFile::Permissions());

        Client client(topic.socketPath());
        QVERIFY(client.connected);
        // Lines may end in "\r\n" or "\n", and the third line is UTF-8 bytes that must reach the
        // callback as the text in the expected list.
        client.send("31\r\n13\n\xc3\xa9t\xc3\xa9\n");
        QTRY_COMPARE(client.answers(), QByteArray("OK\nOK\nOK\n"));
        QTRY_COMPARE(texts, (QStringList{"31", "13", QStringLiteral("\u00e9t\u00e9")}));
    }

    // While one topic serves a name, a second topic in the same folder fails with an error
    // mentioning another program. After stop, socketPath is empty and the name can be served
    // again.
    void secondServerIsRefusedAndStopEndsTheTopic() {
        LocalQuestionTopic first(dir.path());
        QVERIFY(first.serve(QStringLiteral("Question"), [](const QString &) {}));
        LocalQuestionTopic second(dir.path());
        QString error;
        QVERIFY(!second.serve(
            QStringLiteral("Question"), [](const QString &) {}, &error));
        QVERIFY(error.contains(QStringLiteral("another program")));
        first.stop();
        QVERIFY(first.socketPath().isEmpty());
        QVERIFY(second.serve(QStringLiteral("Question"), [](const QString &) {}));
    }

    // A plain file already at the socket path does not block serving, and the topic takes that
    // same path.
    void staleSocketIsReplaced() {
        // A file left behind by a program that ended without closing its topic.
        const QString path = dir.filePath(QStringLiteral("tesmora2-Stale"));
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        LocalQuestionTopic topic(dir.path());
        QVERIFY(topic.serve(QStringLiteral("Stale"), [](const QString &) {}));
        QCOMPARE(topic.socketPath(), path);
    }

    // The line has kMaxLine + 10 bytes and no newline. The server must close the connection with
    // no answer and no callback. The 50 ms wait gives any late answer time to arrive before the
    // checks.
    void overlongLineEndsTheConnection() {
        LocalQuestionTopic topic(dir.path());
        QStringList texts;
        QVERIFY(
            topic.serve(QStringLiteral("Long"), [&texts](const QString &text) { texts << text; }));
        Client client(topic.socketPath());
        QVERIFY(client.connected);
        client.send(QByteArray(LocalQuestionTopic::kMaxLine + 10, 'x'));
        QTRY_COMPARE(client.socket.state(), QLocalSocket::UnconnectedState);
        QTest::qWait(50);
        QVERIFY(client.answers().isEmpty());
        QVERIFY(texts.isEmpty());
    }
};

QTEST_MAIN(TstQuestionTopic)
#include "tst_questiontopic.moc"
