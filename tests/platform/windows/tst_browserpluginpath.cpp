// Where the program finds the browser plugin of web-simulation questions: beside itself in a
// build or a portable folder, in the library folder of an installation otherwise.
#include "platform/windows/EmbeddedBrowserPlugin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstBrowserPluginPath : public QObject {
    Q_OBJECT

private slots:
    void find_data() {
        QTest::addColumn<QStringList>("present"); // plugin files laid out below the root
        QTest::addColumn<QString>("found");
        const QString beside = QStringLiteral("bin/tesmora_websim.so");
        const QString installed =
            QStringLiteral(TESMORA_PLUGIN_LIBDIR) + QStringLiteral("/tesmora_websim.so");
        QTest::newRow("beside the program") << QStringList{beside} << beside;
        QTest::newRow("installed") << QStringList{installed} << installed;
        QTest::newRow("both: the program's own folder first")
            << QStringList{beside, installed} << beside;
        QTest::newRow("none: named beside the program") << QStringList() << beside;
    }
    void find() {
        QFETCH(QStringList, present);
        QFETCH(QString, found);
        QTemporaryDir root;
        QDir().mkpath(root.filePath(QStringLiteral("bin")));
        for (const QString &file : present) {
            QDir().mkpath(QFileInfo(root.filePath(file)).absolutePath());
            QFile plugin(root.filePath(file));
            QVERIFY(plugin.open(QIODevice::WriteOnly));
        }
        QCOMPARE(platform::findEmbeddedBrowserPlugin(root.filePath(QStringLiteral("bin"))),
                 root.filePath(found));
    }
};

QTEST_GUILESS_MAIN(TstBrowserPluginPath)
#include "tst_browserpluginpath.moc"
