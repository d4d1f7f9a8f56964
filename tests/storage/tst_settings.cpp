#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TstSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    void getSetting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Keys match without regard to case, so "studynumq" finds "STUDYNUMQ".
        QTest::newRow("lower-case key") << "/STUDYNUMQ=30\\"
                                        << "studynumq"
                                        << "30";
        QTest::newRow("missing") << "/STUDYNUMQ=30\\"
                                 << "DEFTESTSIM"
                                 << "";
        // The value runs to the closing backslash, so "=" and "/" inside a value are kept.
        QTest::newRow("value with =") << "/A=b=c\\/B=1\\"
                                      << "A"
                                      << "b=c";
        QTest::newRow("value with /") << "/WEBLINK=http://x/y\\"
                                      << "WEBLINK"
                                      << "http://x/y";
        // A last item with no closing backslash still gives its value, up to the end of the text.
        QTest::newRow("no closing backslash") << "/A=1\\/B=tail"
                                              << "B"
                                              << "tail";
        // "WEB" does not match "/WEBLINK=" because GetSetting looks for the key followed by "=".
        QTest::newRow("prefix key needs =") << "/WEBLINK=x\\/WEB=y\\"
                                            << "WEB"
                                            << "y";
        QTest::newRow("first occurrence") << "/K=1\\/K=2\\"
                                          << "K"
                                          << "1";
        QTest::newRow("empty text") << ""
                                    << "K"
                                    << "";
    }
    void getSetting() {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(GetSetting(text, key), value);
    }

    void getSettingDefault_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("found") << "/LVTMAIL=a@b\\"
                               << "lvtmail"
                               << "a@b";
        QTest::newRow("missing gives default") << "/X=1\\"
                                               << "LVTMAIL"
                                               << "DEF";
        // Unlike GetSetting, GetSettingDefault matches the key as a prefix, so "WEB" finds the
        // earlier "WEBLINK" item and returns "x".
        QTest::newRow("prefix finds longer key") << "/WEBLINK=x\\/WEB=y\\"
                                                 << "WEB"
                                                 << "x";
        // GetSettingDefault needs the closing backslash; without one it returns the default rather
        // than the rest of the text.
        QTest::newRow("no backslash gives default") << "/LVTMAIL=a@b"
                                                    << "LVTMAIL"
                                                    << "DEF";
        // An empty stored value comes back empty and is not replaced by the default.
        QTest::newRow("empty value") << "/LVTMAIL=\\"
                                     << "LVTMAIL"
                                     << "";
    }
    void getSettingDefault() {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(GetSettingDefault(text, key, QStringLiteral("DEF")), value);
    }

    // The forms that take a text change it in place; the forms without a text, used in later
    // tests, act on the loaded settings that WriteINI writes.
    void putSetting() {
        QString text;
        PutSetting(text, QStringLiteral("Key"), QStringLiteral("value"));
        QCOMPARE(text, QStringLiteral("/Key=value\\"));
        // A new key goes at the end, so OTHER follows Key.
        PutSetting(text, QStringLiteral("OTHER"), QStringLiteral("2"));
        // Changing a key keeps its place and takes the latest case of the key.
        PutSetting(text, QStringLiteral("KEY"), QStringLiteral("new=v"));
        QCOMPARE(text, QStringLiteral("/KEY=new=v\\/OTHER=2\\"));
        // Placement items in brace form live in the same text undisturbed.
        text += QStringLiteral("{LeftfrmNotes=120}");
        PutSetting(text, QStringLiteral("other"), QStringLiteral("3"));
        // Only the /other= item changes, and the brace item after the slash items stays as it was.
        QCOMPARE(text, QStringLiteral("/KEY=new=v\\/other=3\\{LeftfrmNotes=120}"));
    }

    void scrambleRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << "/STUDYNUMQ=30\\/DEFTESTSIM=TRUE\\";
        QTest::newRow("accents") << QString::fromUtf8("/NAME=Zoë Ångström\\");
        QTest::newRow("cjk and emoji") << QString::fromUtf8("試験 \U0001F600 ok");
        // The edge row covers U+0000, U+0001, the last code point before the surrogate range, the
        // first one after it and the highest code point, built from five UCS-4 values.
        QTest::newRow("edges") << QString::fromUcs4(U"\u0000\u0001\uD7FF\uE000\U0010FFFF", 5);
    }
    void scrambleRoundTrip() {
        QFETCH(QString, text);
        const QString scrambled = ScrambleText(text);
        // The scrambled text must differ from the input, so even plain ASCII is shifted.
        QVERIFY(scrambled != text);
        QCOMPARE(UnscrambleText(scrambled), text);
        // And through the UTF-8 settings file.
        QCOMPARE(UnscrambleText(QString::fromUtf8(scrambled.toUtf8())), text);
    }

    void scrambleIsACharacterShift() {
        // Each character, delimiters included, moves up by kScrambleOffset, and nothing is added
        // or removed.
        QCOMPARE(ScrambleText(QStringLiteral("AB\\")), QString(QChar('A' + kScrambleOffset)) +
                                                           QChar('B' + kScrambleOffset) +
                                                           QChar('\\' + kScrambleOffset));
        // A line feed in scrambled text turns into five blanks.
        QCOMPARE(UnscrambleText(QStringLiteral("F\nF")), QStringLiteral("A     A"));
    }

    // Writes the settings, checks the raw file, then clears the text and reloads it to compare.
    void fileRoundTrip() {
        basGlobals::SettingsText = QString::fromUtf8("/STUDYNUMQ=42\\/DEFTESTSIM=FLASH\\/N=Zoë\\");
        WriteINI();
        const QByteArray raw = h->readFile(QStringLiteral("TESMORA.INI"));
        // The file ends with CR LF and holds no readable key, since the settings are stored
        // scrambled.
        QVERIFY(raw.endsWith("\r\n"));
        QVERIFY(!raw.contains("STUDYNUMQ"));
        const QString written = basGlobals::SettingsText;
        basGlobals::SettingsText.clear();
        // LoadSettings both refills basGlobals::SettingsText and returns parsed values: STUDYNUMQ
        // becomes questionCount and DEFTESTSIM=FLASH becomes TestingMode::Flash.
        const LoadedSettings loaded = LoadSettings();
        QCOMPARE(basGlobals::SettingsText, written);
        QCOMPARE(loaded.questionCount, 42);
        QCOMPARE(loaded.defaultMode, TestingMode::Flash);
    }

    void writeReplacesWholeFileAndFindsAnyCase() {
        // The file is written under a lower-case name, and LoadSettings still finds it.
        h->writeFile(QStringLiteral("tesmora.ini"),
                     ScrambleText(QStringLiteral("/OLD=1\\")).toUtf8() + "\r\n");
        LoadSettings();
        QCOMPARE(GetSetting(QStringLiteral("OLD")), QStringLiteral("1"));
        PutSetting(QStringLiteral("OLD"), QStringLiteral("2"));
        WriteINI();
        // WriteINI rewrites the existing lower-case file instead of creating an upper-case one
        // next to it.
        QVERIFY(!QFile::exists(h->path(QStringLiteral("TESMORA.INI"))));
        basGlobals::SettingsText.clear();
        LoadSettings();
        QCOMPARE(GetSetting(QStringLiteral("OLD")), QStringLiteral("2"));
    }

    // A folder in TESMORA.INI's place makes WriteINI fail; the failure is logged once with a
    // "WriteINI: " prefix and the folder is left as it was.
    void writeFailureIsLogged() {
        // A folder in the file's place cannot be replaced, not even by root.
        QDir(h->folder()).mkdir(QStringLiteral("TESMORA.INI"));
        LogRecorder log;
        PutSetting(QStringLiteral("A"), QStringLiteral("1"));
        WriteINI();
        QCOMPARE(log.texts().size(), 1);
        QVERIFY2(log.texts().first().startsWith(QStringLiteral("WriteINI: ")),
                 qPrintable(log.texts().first()));
        QVERIFY(QFileInfo(h->path(QStringLiteral("TESMORA.INI"))).isDir());
    }

    void settingsLineEnds_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("settings");
        const QByteArray a = ScrambleText(QStringLiteral("/STUDYNUMQ=5\\/A=1\\")).toUtf8();
        const QByteArray b = ScrambleText(QStringLiteral("/B=2\\")).toUtf8();
        // A line feed inside the first line is read as five blanks, following the unscramble rule,
        // and reading goes on up to the CR LF.
        QTest::newRow("line feed inside") << a + "\n" + b + "\r\n"
                                          << "/STUDYNUMQ=5\\/A=1\\     /B=2\\";
        QTest::newRow("line feed at the end") << a + "\n"
                                              << "/STUDYNUMQ=5\\/A=1\\     ";
        // CR LF or a lone CR ends the first line, and anything after it is ignored.
        QTest::newRow("CR LF ends the line") << a + "\r\n" + b << "/STUDYNUMQ=5\\/A=1\\";
        QTest::newRow("CR ends the line") << a + "\r" + b << "/STUDYNUMQ=5\\/A=1\\";
        // A file with no line end is read whole.
        QTest::newRow("no line end") << a << "/STUDYNUMQ=5\\/A=1\\";
    }
    void settingsLineEnds() {
        QFETCH(QByteArray, file);
        QFETCH(QString, settings);
        h->writeFile(QStringLiteral("TESMORA.INI"), file);
        LoadSettings();
        QCOMPARE(basGlobals::SettingsText, settings);
    }

    // Rows give the stored text, the questionCount that LoadSettings returns and the STUDYNUMQ
    // value left in the settings.
    void loadSettingsQuestionCount_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("after");
        QTest::newRow("1") << "/STUDYNUMQ=1\\" << 1 << "1";
        QTest::newRow("249") << "/STUDYNUMQ=249\\" << 249 << "249";
        // Only 1 to 249 are kept; 0, 250, words, empty, missing and 99999 all become 30, and the
        // settings text is rewritten to match.
        QTest::newRow("0") << "/STUDYNUMQ=0\\" << 30 << "30";
        QTest::newRow("250") << "/STUDYNUMQ=250\\" << 30 << "30";
        QTest::newRow("word") << "/STUDYNUMQ=many\\" << 30 << "30";
        QTest::newRow("empty") << "/STUDYNUMQ=\\" << 30 << "30";
        QTest::newRow("missing") << "" << 30 << "30";
        QTest::newRow("huge") << "/STUDYNUMQ=99999\\" << 30 << "30";
    }
    void loadSettingsQuestionCount() {
        QFETCH(QString, stored);
        QFETCH(int, count);
        QFETCH(QString, after);
        h->writeFile(QStringLiteral("TESMORA.INI"), ScrambleText(stored).toUtf8() + "\r\n");
        const LoadedSettings loaded = LoadSettings();
        QCOMPARE(loaded.questionCount, count);
        // Checks that the setting itself was corrected, not only the returned count.
        QCOMPARE(GetSetting(QStringLiteral("STUDYNUMQ")), after);
    }

    void loadSettingsDefaults() {
        // No file: empty settings, every default.
        const LoadedSettings loaded = LoadSettings();
        // With no file, only the corrected question count is written into the settings, while the
        // other values come from SettingDefaults without being stored in the text.
        QCOMPARE(basGlobals::SettingsText, QStringLiteral("/STUDYNUMQ=30\\"));
        QCOMPARE(loaded.commentsAddress, SettingDefaults::CommentsAddress);
        QCOMPARE(loaded.webCaption, SettingDefaults::WebCaption);
        QCOMPARE(loaded.webLink, SettingDefaults::WebLink);
        QCOMPARE(loaded.defaultMode, TestingMode::Study);
    }

    void loadSettingsModes_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("mode");
        // TRUE maps to Simulated, ADAPT to Adaptive and FLASH to Flash, while FALSE and the
        // lower-case "flash" both give Study, so values are compared in exact case.
        QTest::newRow("TRUE") << "TRUE" << int(TestingMode::Simulated);
        QTest::newRow("ADAPT") << "ADAPT" << int(TestingMode::Adaptive);
        QTest::newRow("FLASH") << "FLASH" << int(TestingMode::Flash);
        QTest::newRow("FALSE") << "FALSE" << int(TestingMode::Study);
        QTest::newRow("lower case is not a mode") << "flash" << int(TestingMode::Study);
    }
    void loadSettingsModes() {
        QFETCH(QString, value);
        QFETCH(int, mode);
        h->writeFile(
            QStringLiteral("TESMORA.INI"),
            ScrambleText(QStringLiteral("/DEFTESTSIM=") + value + QLatin1Char('\\')).toUtf8());
        QCOMPARE(int(LoadSettings().defaultMode), mode);
    }
};

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
