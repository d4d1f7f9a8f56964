/*
 * Tests the platform layer: case-blind path lookup and file listing, reading INI profile values
 * through both the file reader and the harness's in-memory profile, a registry kept in JSON files,
 * parsing of numbers written as text, the reading-order comparison used for sorting, and decoding
 * of text bytes. Each test gets a fresh TestHarness from init, which supplies a temporary folder
 * through writeFile, path and folder, and cleanup drops it. Data-driven tests pair a _data slot
 * with a slot that fetches one row at a time.
 */
#include "platform/FileNames.h"
#include "platform/PrivateProfile.h"
#include "platform/ReadingOrder.h"
#include "platform/Registry.h"
#include "platform/TextFiles.h"
#include "storage/VbNumber.h"
#include "support/TestHarness.h"

#include <QFile>
#include <QTest>
#include <algorithm>

class TstPlatform : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    // QTest calls init before every test function and every data row, so each case starts with a
    // new harness and an empty folder.
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    void resolveWithoutCase() {
        const QString file = h->writeFile(QStringLiteral("Pics/Diagram.PNG"), "x");
        // The file on disk is spelled Pics/Diagram.PNG, so a lookup in any other case returns the
        // on-disk spelling.
        QCOMPARE(platform::resolvePath(h->path(QStringLiteral("pics/diagram.png"))), file);
        QCOMPARE(platform::resolvePath(h->path(QStringLiteral("PICS/DIAGRAM.PNG"))), file);
        QVERIFY(platform::pathExists(h->path(QStringLiteral("pIcS/dIaGrAm.pNg"))));
        const QString missing = h->path(QStringLiteral("pics/none.png"));
        // With no match, the asked path comes back unchanged rather than empty.
        QCOMPARE(platform::resolvePath(missing), missing);
        QVERIFY(!platform::pathExists(missing));
        QVERIFY(!platform::pathExists(QString()));
    }

    // Names read from a folder are kept between lookups, but what is found is what the folder
    // holds now.
    void resolveSeesFolderChanges() {
        const QString diagram = h->writeFile(QStringLiteral("Pics/Diagram.PNG"), "x");
        const QString asked = h->path(QStringLiteral("pics/diagram.png"));
        QCOMPARE(platform::resolvePath(asked), diagram);

        // Added after the first lookup, this file must still be found, so any names kept from the
        // earlier read of the folder must not hide it.
        const QString added = h->writeFile(QStringLiteral("Pics/Added.PNG"), "x");
        QCOMPARE(platform::resolvePath(h->path(QStringLiteral("PICS/ADDED.PNG"))), added);

        const QString renamed = h->path(QStringLiteral("Pics/DIAGRAM.png"));
        QVERIFY(QFile::rename(diagram, renamed));
        // After a rename that only changes case, the lookup follows the new spelling.
        QCOMPARE(platform::resolvePath(asked), renamed);

        QVERIFY(QFile::remove(renamed));
        // Once the file is gone, the lookup falls back to the spelling that was asked for.
        QCOMPARE(platform::resolvePath(asked), asked);
        QVERIFY(!platform::pathExists(asked));
    }

    void resolvePrefersExactName() {
        h->writeFile(QStringLiteral("a.txt"), "lower");
        const QString upper = h->writeFile(QStringLiteral("A.TXT"), "upper");
        // On a case-sensitive filesystem both files exist, and an exact match must win over the
        // other case-blind match.
        QCOMPARE(platform::resolvePath(upper), upper);
    }

    void listFilesWithoutCase() {
        h->writeFile(QStringLiteral("exam2.rec"), "");
        h->writeFile(QStringLiteral("EXAM1.REC"), "");
        h->writeFile(QStringLiteral("notes.txt"), "");
        // The lowercase pattern also matches EXAM1.REC, notes.txt is left out, and the expected
        // list is in sorted order.
        const QStringList files = platform::listFiles(h->folder(), {QStringLiteral("*.rec")});
        QCOMPARE(files, QStringList({h->path(QStringLiteral("EXAM1.REC")),
                                     h->path(QStringLiteral("exam2.rec"))}));
    }

    void privateProfile_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("buffer");
        QTest::addColumn<QString>("value");
        QTest::newRow("exact") << "Docs"
                               << "Count" << 255 << "3";
        QTest::newRow("any case") << "DOCS"
                                  << "count" << 255 << "3";
        // The stored line has blanks around the key and value and double quotes around the value,
        // and all of these are removed.
        QTest::newRow("trimmed and unquoted") << "Docs"
                                              << "Title" << 255 << "User Guide";
        QTest::newRow("first wins") << "Docs"
                                    << "Dup" << 255 << "one";
        QTest::newRow("missing key") << "Docs"
                                     << "None" << 255 << "def";
        // Section names are matched whole, so "Other" does not match "[Other Section]".
        QTest::newRow("missing section") << "Other"
                                         << "Count" << 255 << "def";
        QTest::newRow("key of another section") << "Docs"
                                                << "Only" << 255 << "def";
        // The buffer size counts a terminating character, so a size of 5 yields the four
        // characters "User".
        QTest::newRow("truncated to buffer") << "Docs"
                                             << "Title" << 5 << "User";
        // A line starting with ';' is a comment, so ";Hidden" is never read as a key.
        QTest::newRow("comment skipped") << "Docs"
                                         << ";Hidden" << 255 << "def";
    }
    void privateProfile() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, buffer);
        QFETCH(QString, value);
        // The file uses CRLF line ends and a lowercase section header, and the key Only belongs
        // only to [Other Section].
        const QByteArray ini = "; comment\r\n[docs]\r\ncount=3\r\n  Title =  \"User Guide\"  \r\n"
                               "Dup=one\r\nDup=two\r\n;Hidden=x\r\n[Other Section]\r\nOnly=1\r\n";
        h->writeFile(QStringLiteral("Ext.ini"), ini);
        platform::IniFileProfile real;
        // The file is written as Ext.ini but asked for as EXT.INI, so the real reader has to
        // resolve the name without regard to case.
        QCOMPARE(real.getPrivateProfileString(section, key, QStringLiteral("def"),
                                              h->path(QStringLiteral("EXT.INI")), buffer),
                 value);
        // The same text is given to the harness's fake profile under a lowercase name, and each
        // row must give the same answer from both readers.
        h->profile->files.insert(QStringLiteral("ext.ini"), QString::fromLatin1(ini));
        QCOMPARE(h->profile->getPrivateProfileString(section, key, QStringLiteral("def"),
                                                     QStringLiteral("EXT.INI"), buffer),
                 value);
    }

    void privateProfileMissingFile() {
        platform::IniFileProfile real;
        // When the file is missing the default is returned with its trailing blanks trimmed.
        QCOMPARE(real.getPrivateProfileString(QStringLiteral("a"), QStringLiteral("b"),
                                              QStringLiteral("def  "),
                                              h->path(QStringLiteral("no.ini"))),
                 QStringLiteral("def"));
    }

    void fileRegistry() {
        platform::FileRegistry store(h->path(QStringLiteral("machine/reg.json")),
                                     h->path(QStringLiteral("user/reg.json")));
        const auto root = platform::RegistryRoot::LocalMachine;
        const QString key = QStringLiteral("SOFTWARE\\X\\App Paths\\tesmora2.exe");
        // Zero is the result each successful call is expected to return.
        QCOMPARE(store.createKey(root, key), 0);
        // An empty value name stands for the key's unnamed default value.
        QCOMPARE(store.setString(root, key, QString(), QStringLiteral("/opt/t/tesmora2")), 0);
        QCOMPARE(store.setString(root, key, QStringLiteral("Path"), QStringLiteral("/opt/t")), 0);
        // Value names compare without case, so "PATH" overwrites "Path", and the read below uses a
        // lowercased key and "path".
        QCOMPARE(store.setString(root, key, QStringLiteral("PATH"), QStringLiteral("/opt/u")), 0);
        QCOMPARE(store.readString(root, key.toLower(), QStringLiteral("path")),
                 std::optional<QString>(QStringLiteral("/opt/u")));
        QCOMPARE(store.readString(root, key, QString()),
                 std::optional<QString>(QStringLiteral("/opt/t/tesmora2")));
        // CurrentUser is kept in the second file, so nothing written under LocalMachine shows up
        // there.
        QCOMPARE(store.readString(platform::RegistryRoot::CurrentUser, key, QString()),
                 std::nullopt);
    }

    void fileRegistryRefusal() {
        // A store whose folder cannot be made (a file stands in the way) refuses the write.
        h->writeFile(QStringLiteral("blocked"), "file");
        platform::FileRegistry store(h->path(QStringLiteral("blocked/reg.json")), QString());
        // The refusal comes back as the nonzero code 5 instead of 0.
        QCOMPARE(store.createKey(platform::RegistryRoot::LocalMachine, QStringLiteral("K")), 5);
    }

    void numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<int>("int16");
        QTest::newRow("plain") << "42" << true << 42;
        QTest::newRow("blanks") << "  42 " << true << 42;
        QTest::newRow("sign") << "-3" << true << -3;
        QTest::newRow("decimal") << "8.25" << true << 8;
        // Halves round to the nearest even number: 0.5 gives 0 and 1.5 gives 2.
        QTest::newRow("half even down") << "0.5" << true << 0;
        QTest::newRow("half even up") << "1.5" << true << 2;
        QTest::newRow("exponent") << "1e2" << true << 100;
        QTest::newRow("hex") << "&H10" << true << 16;
        // Hex text is read as 16 bits, so &HFFFF becomes -1.
        QTest::newRow("hex negative 16-bit") << "&HFFFF" << true << -1;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("word") << "abc" << false << 0;
        QTest::newRow("trailing junk") << "12abc" << false << 0;
        QTest::newRow("just a point") << "." << false << 0;
        // Text that is numeric but too large for 16 bits still passes isNumeric, while settingInt
        // gives 0.
        QTest::newRow("out of range") << "32768" << true << 0;
    }
    void numbers() {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(int, int16);
        QCOMPARE(vb::isNumeric(text), numeric);
        QCOMPARE(int(vb::settingInt(text)), int16);
    }

    void readingOrder_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("letter case aside")
            << QStringList{"Networking", "apple Linux Exam", "Zebra", "Cloud"}
            << QStringList{"apple Linux Exam", "Cloud", "Networking", "Zebra"};
        // Runs of digits compare by value, so "Module 2" sorts before "Module 10".
        QTest::newRow("numbers by value") << QStringList{"Module 10", "Module 2", "Module 1"}
                                          << QStringList{"Module 1", "Module 2", "Module 10"};
        QTest::newRow("accented letters with their base letter")
            << QStringList{"Zeta", "\u00C9toile", "Ecole", "\u00E9clair"}
            << QStringList{"\u00E9clair", "Ecole", "\u00C9toile", "Zeta"};
        // Texts equal apart from case still need a fixed order, uppercase first here, so that
        // std::sort has a strict weak ordering and the result is repeatable.
        QTest::newRow("equal but for case: a fixed order")
            << QStringList{"b", "B", "a"} << QStringList{"a", "B", "b"};
    }
    void readingOrder() {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, sorted);
        std::sort(texts.begin(), texts.end(), platform::readingOrderLess);
        QCOMPARE(texts, sorted);
    }

    void decodeText() {
        QCOMPARE(platform::decodeText("caf\xc3\xa9"), QString::fromUtf8("café"));
        // The lone byte 0xE9 is not valid UTF-8, so the text is read as Latin-1 and still gives é.
        QCOMPARE(platform::decodeText("caf\xe9"), QString::fromUtf8("café"));
        // A leading UTF-8 byte order mark is dropped.
        QCOMPARE(platform::decodeText("\xEF\xBB\xBFx"), QStringLiteral("x"));
    }
};

QTEST_GUILESS_MAIN(TstPlatform)
#include "tst_platform.moc"
