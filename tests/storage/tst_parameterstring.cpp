/*
 * Checks the brace-form parameter helpers GetParam, GetParamInt, GetParamLong and SetParam, which
 * read and write items written as {key=value} inside a larger text. Each test is data-driven: a
 * _data slot fills a table of rows, and the matching slot fetches each row and compares the
 * helper's result with it. The rows fix the key matching rules, that value case is kept, that the
 * first match wins, that a missing closing brace takes the rest of the text, and the numeric
 * rounding and overflow rules.
 */
#include "storage/ParameterString.h"

#include <QTest>

class TstParameterString : public QObject {
    Q_OBJECT

private slots:
    void getParam_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // "sim" finds "SIM", so GetParam compares keys without regard to case but returns the
        // value as written.
        QTest::newRow("key in lower case") << "{SIM=TRUE}"
                                           << "sim"
                                           << "TRUE";
        QTest::newRow("value keeps case") << "{Reply=Next}"
                                          << "REPLY"
                                          << "Next";
        QTest::newRow("missing") << "{SIM=TRUE}"
                                 << "X"
                                 << "";
        // The key must match whole: searching "ID" skips "{QID1=5}" and finds "{ID=7}", and the
        // next row shows that "{QID=5}" alone gives an empty result.
        QTest::newRow("ID is not QID") << "{QID1=5}{ID=7}"
                                       << "ID"
                                       << "7";
        QTest::newRow("ID alone misses QID") << "{QID=5}"
                                             << "ID"
                                             << "";
        // Without a closing brace the value runs to the end of the text.
        QTest::newRow("no closing brace") << "{A=1}{B=rest of text"
                                          << "B"
                                          << "rest of text";
        QTest::newRow("first occurrence") << "{A=1}{A=2}"
                                          << "A"
                                          << "1";
        // The value ends at the first closing brace, so "=" and "{" inside it are kept:
        // "{A=x=y{z}" yields "x=y{z".
        QTest::newRow("value with = and {") << "{A=x=y{z}"
                                            << "A"
                                            << "x=y{z";
        QTest::newRow("text around items") << "junk {A=1} more"
                                           << "A"
                                           << "1";
        // An empty value and a missing key both give an empty string, so a caller cannot tell them
        // apart through GetParam.
        QTest::newRow("empty value") << "{A=}"
                                     << "A"
                                     << "";
    }
    void getParam() {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(GetParam(text, key), value);
    }

    // Each row gives the expected result of GetParamInt (asInt) and of GetParamLong (asLong), with
    // -1 meaning no number, and whether GetParamInt reported "Overflow" through its error
    // argument.
    void numeric_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<int>("asLong");
        QTest::addColumn<bool>("overflowInt");
        QTest::newRow("blanks around") << "{N= 12 }"
                                       << "N" << 12 << 12 << false;
        // Fractions round to the nearest whole number with halves going to even: 2.7 gives 3, 2.5
        // gives 2, and 3.5 gives 4.
        QTest::newRow("fraction up") << "{N=2.7}"
                                     << "N" << 3 << 3 << false;
        QTest::newRow("half to even") << "{N=2.5}"
                                      << "N" << 2 << 2 << false;
        QTest::newRow("half to even up") << "{N=3.5}"
                                         << "N" << 4 << 4 << false;
        QTest::newRow("negative") << "{N=-7}"
                                  << "N" << -7 << -7 << false;
        // -1 doubles as "no number", so a stored -1 cannot be told apart from an empty,
        // non-numeric or missing value.
        QTest::newRow("empty") << "{N=}"
                               << "N" << -1 << -1 << false;
        QTest::newRow("word") << "{N=abc}"
                              << "N" << -1 << -1 << false;
        QTest::newRow("missing") << "{M=1}"
                                 << "N" << -1 << -1 << false;
        // 40000 is beyond the 16-bit range of GetParamInt, which returns -1 and sets the error
        // text, while GetParamLong returns it unchanged.
        QTest::newRow("16-bit overflow") << "{N=40000}"
                                         << "N" << -1 << 40000 << true;
        // GetParamInt matches "WIDTH" to "Width", but GetParamLong needs the key in exact case and
        // gives -1 here.
        QTest::newRow("long finds exact case only") << "{Width=5}"
                                                    << "WIDTH" << 5 << -1 << false;
    }
    void numeric() {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(int, asInt);
        QFETCH(int, asLong);
        QFETCH(bool, overflowInt);
        QString error;
        // Both results are cast to int so each helper can be compared against the int columns
        // whatever its return type.
        QCOMPARE(int(GetParamInt(text, key, &error)), asInt);
        QCOMPARE(error == QStringLiteral("Overflow"), overflowInt);
        QCOMPARE(int(GetParamLong(text, key)), asLong);
    }

    // A value past the range of GetParamLong also gives -1, with the same "Overflow" error text.
    void longOverflowIsReported() {
        QString error;
        QCOMPARE(GetParamLong(QStringLiteral("{N=99999999999}"), QStringLiteral("N"), &error), -1);
        QCOMPARE(error, QStringLiteral("Overflow"));
    }

    // The result column is the whole text after SetParam has changed it in place.
    void setParam_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty text") << ""
                                    << "Reply"
                                    << "Next"
                                    << "{Reply=Next}";
        // Replacing an item keeps its position and writes the key in the case given to SetParam.
        QTest::newRow("replace keeps place") << "{Reply=Next}{X=1}"
                                             << "REPLY"
                                             << "Back"
                                             << "{REPLY=Back}{X=1}";
        QTest::newRow("append") << "{X=1}"
                                << "Y"
                                << "2"
                                << "{X=1}{Y=2}";
        // With no closing brace, the old value is taken to run to the end of the text, so the
        // trailing text is replaced along with it.
        QTest::newRow("no closing brace drops rest") << "{A=1}{B=2 tail"
                                                     << "B"
                                                     << "3"
                                                     << "{A=1}{B=3}";
        // Text outside the braces stays where it was.
        QTest::newRow("text around kept") << "a{K=1}b"
                                          << "K"
                                          << "2"
                                          << "a{K=2}b";
    }
    void setParam() {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, result);
        SetParam(text, key, value);
        QCOMPARE(text, result);
    }
};

QTEST_GUILESS_MAIN(TstParameterString)
#include "tst_parameterstring.moc"
