/*
 * Table-driven QtTest cases check the link and path helpers from LinkPaths.h: splitting names,
 * folders and extensions off Windows-style and native text, telling local paths apart, masking
 * backslashes, resolving native paths without regard to case, testing for files, expanding
 * %LVTDIR% and normalizing file: links. Most tests pair a _data slot that adds named rows with a
 * slot that fetches one row and compares the helper's result against it. init builds a fresh
 * TestHarness before every test and cleanup drops it, so the folder that <P> and <W> name and the
 * files written by writeDocs belong to one test alone. The logging tests collect lines through a
 * LogRecorder and check how each line ends.
 */
#include "documents/LinkPaths.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QDir>
#include <QTest>

namespace {} // namespace

// Rows name the program folder as <P> (native) and <W> (the same folder written with "\").
class TstLinkPaths : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

    // Replaces every <P> with the harness folder and every <W> with that folder with each '/'
    // turned into '\', so one row serves whatever folder the harness made; if the folder were
    // /tmp/x, "C:<W>\DOCS" would become "C:\tmp\x\DOCS".
    QString expand(QString text) const {
        QString windows = h->folder();
        windows.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // text is taken by value, so the chained replace calls change only this copy, never the
        // caller's string.
        return text.replace(QStringLiteral("<P>"), h->folder())
            .replace(QStringLiteral("<W>"), windows);
    }
    // Rows spell these files as docs/a.pdf, so they depend on the helpers matching names without
    // regard to case; the dot-named file lets rows show how each helper treats hidden files.
    void writeDocs() {
        h->writeFile(QStringLiteral("Docs/A.pdf"), "a");
        h->writeFile(QStringLiteral("Docs/.hidden.pdf"), "h");
    }

private slots:
    // A new harness per test keeps files and settings from one test, such as the folder set in
    // expandVariablesDropsTrailingSeparator, out of the next.
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    // Rows expect the text after the last separator of either kind, '\' or '/', so a web address
    // yields its last segment, mixed separators still work, and text ending in a separator or
    // empty text yields an empty name.
    void fileNameOnly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("drive path") << "C:\\docs\\a.pdf"
                                    << "a.pdf";
        QTest::newRow("network path") << "\\\\srv\\share\\a.pdf"
                                      << "a.pdf";
        QTest::newRow("no folder") << "a.pdf"
                                   << "a.pdf";
        QTest::newRow("ends in separator") << "C:\\docs\\"
                                           << "";
        QTest::newRow("web address") << "http://x.example/p/q.htm"
                                     << "q.htm";
        QTest::newRow("mixed separators") << "C:\\docs/sub\\a.pdf"
                                          << "a.pdf";
        QTest::newRow("native") << "/home/u/a.pdf"
                                << "a.pdf";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fileNameOnly() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(GetFileNameOnly(text), result);
    }

    // Rows expect the part before the last separator, with that separator dropped, only when it
    // stands at 1-based position 3 or later ("ab\c" gives "ab", "C:\a.pdf" gives "C:"); at
    // position 1 or 2, or with no separator, the text comes back unchanged, while a native path
    // whose only separator leads gives "/".
    void pathOnly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("drive path") << "C:\\docs\\a.pdf"
                                    << "C:\\docs";
        QTest::newRow("drive root keeps no separator") << "C:\\a.pdf"
                                                       << "C:";
        QTest::newRow("separator at 3") << "ab\\c"
                                        << "ab";
        QTest::newRow("separator at 2") << "a\\b"
                                        << "a\\b";
        QTest::newRow("separator at 1") << "\\a.pdf"
                                        << "\\a.pdf";
        QTest::newRow("no separator") << "a.pdf"
                                      << "a.pdf";
        QTest::newRow("web address") << "http://x.example/p/q.htm"
                                     << "http://x.example/p";
        QTest::newRow("native") << "/home/u/a.pdf"
                                << "/home/u";
        QTest::newRow("native root") << "/a.pdf"
                                     << "/";
    }
    void pathOnly() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(EH_GetPathOnly(text), result);
    }

    // Rows expect everything after the last dot anywhere in the text, case kept, and an empty
    // result when there is no dot or the dot is last; the dot is not limited to the file name, so
    // "C:\my.docs\readme" yields "docs\readme".
    void extension_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("simple") << "a.pdf"
                                << "pdf";
        QTest::newRow("last dot counts") << "C:\\docs\\a.b.htm"
                                         << "htm";
        QTest::newRow("none") << "readme"
                              << "";
        QTest::newRow("dot last") << "a."
                                  << "";
        QTest::newRow("dot in a folder name") << "C:\\my.docs\\readme"
                                              << "docs\\readme";
        QTest::newRow("native keeps case") << "/home/u/a.PDF"
                                           << "PDF";
    }
    void extension() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(GetFileExtension(text), result);
    }

    // Rows expect true only for text whose very first characters are a drive letter with a colon,
    // two backslashes, or a native '/'; a leading blank, a relative path, a single backslash root,
    // a scheme such as http: or file:, one character and empty text all give false.
    void localFile_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("local");
        QTest::newRow("drive path") << "C:\\a.pdf" << true;
        QTest::newRow("drive only") << "c:" << true;
        QTest::newRow("network path") << "\\\\srv\\a" << true;
        QTest::newRow("relative") << "docs\\a.pdf" << false;
        QTest::newRow("root of the drive") << "\\docs\\a.pdf" << false;
        QTest::newRow("web address") << "http://x.example" << false;
        QTest::newRow("file link") << "file:///C:/a.pdf" << false;
        QTest::newRow("one character") << "a" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("native") << "/home/u/a.pdf" << true;
        QTest::newRow("native after a blank") << " /home/u/a.pdf" << false;
        QTest::newRow("drive after a blank") << " C:\\a.pdf" << false;
    }
    void localFile() {
        QFETCH(QString, text);
        QFETCH(bool, local);
        QCOMPARE(IsLocalFile(text), local);
    }

    // Rows expect masking to turn each '\' into '*' and unmasking to turn each '*' into '\'; a '*'
    // already present survives masking unchanged, and native paths hold no backslash, so they pass
    // both ways as they are.
    void maskBackslashes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mask");
        QTest::addColumn<QString>("result");
        QTest::newRow("mask") << "C:\\docs\\x" << true << "C:*docs*x";
        QTest::newRow("unmask") << "C:*docs*x" << false << "C:\\docs\\x";
        QTest::newRow("mask leaves stars") << "a*b\\c" << true << "a*b*c";
        QTest::newRow("native mask") << "/home/u/docs" << true << "/home/u/docs";
        QTest::newRow("native unmask") << "/home/u/docs" << false << "/home/u/docs";
    }
    void maskBackslashes() {
        QFETCH(QString, text);
        QFETCH(bool, mask);
        QFETCH(QString, result);
        // MaskBackslashes changes its argument in place, which is why the comparison reads text
        // itself rather than a return value.
        MaskBackslashes(text, mask);
        QCOMPARE(text, result);
    }

    // Rows expect drive, drive-relative, backslash-rooted, relative and native spellings of one
    // file to resolve to it on disk with each name's case taken from disk (DOCS and docs both
    // become Docs) and "." and ".." folded. When nothing matches, the text comes back with only
    // its separators made '/': a drive path loses its letter, a network path keeps its server as
    // the first folder, and a missing file keeps even its folders' case as written.
    void nativePath_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("drive path, any case") << "C:<W>\\DOCS\\a.PDF"
                                              << "<P>/Docs/A.pdf";
        QTest::newRow("drive-relative") << "c:<W>\\docs\\a.pdf"
                                        << "<P>/Docs/A.pdf";
        QTest::newRow("root of the drive") << "<W>\\docs\\a.pdf"
                                           << "<P>/Docs/A.pdf";
        QTest::newRow("drive with nothing behind") << "Q:\\nowhere-tesmora\\a.pdf"
                                                   << "/nowhere-tesmora/a.pdf";
        QTest::newRow("network path") << "\\\\srv-tesmora\\share\\a.pdf"
                                      << "/srv-tesmora/share/a.pdf";
        QTest::newRow("relative from the program folder") << "docs\\a.pdf"
                                                          << "<P>/Docs/A.pdf";
        QTest::newRow("native") << "<P>/docs/a.pdf"
                                << "<P>/Docs/A.pdf";
        QTest::newRow("native after variable expansion") << "<P>\\docs\\a.pdf"
                                                         << "<P>/Docs/A.pdf";
        QTest::newRow("dots folded") << "<P>/x/../docs/./a.pdf"
                                     << "<P>/Docs/A.pdf";
        QTest::newRow("missing as asked") << "<P>/docs/none.pdf"
                                          << "<P>/docs/none.pdf";
        QTest::newRow("empty") << ""
                               << "";
    }
    // writeDocs runs before the call because the expected case of each name comes from the files
    // on disk.
    void nativePath() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        writeDocs();
        QCOMPARE(NativePath(expand(text)), expand(result));
    }

    // Rows expect true only for a file, not a folder, found with case-insensitive names; a
    // wildcard matches ignoring case, a path ending in a separator asks whether the folder holds
    // any file, and the dot-named file, a wildcard without a match and empty text give false.
    void fileExists_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("found");
        QTest::newRow("drive path, any case") << "C:<W>\\DOCS\\a.pdf" << true;
        QTest::newRow("drive path, missing") << "C:<W>\\docs\\none.pdf" << false;
        QTest::newRow("drive path, folder missing") << "C:<W>\\none\\a.pdf" << false;
        QTest::newRow("relative") << "docs\\a.pdf" << true;
        QTest::newRow("wildcard") << "C:<W>\\docs\\*.PDF" << true;
        QTest::newRow("wildcard, no match") << "<P>/docs/*.txt" << false;
        QTest::newRow("hidden file") << "<P>/docs/.hidden.pdf" << false;
        QTest::newRow("a folder is no file") << "<P>/docs" << false;
        QTest::newRow("separator last: any file") << "<P>\\docs\\" << true;
        QTest::newRow("native") << "<P>/docs/a.pdf" << true;
        QTest::newRow("native, missing") << "<P>/docs/none.pdf" << false;
        QTest::newRow("empty") << "" << false;
    }
    void fileExists() {
        QFETCH(QString, path);
        QFETCH(bool, found);
        writeDocs();
        // Both FileExists and SafeFileExists are held to the same row, so the two must agree on
        // every case.
        QCOMPARE(FileExists(expand(path)), found);
        QCOMPARE(SafeFileExists(expand(path)), found);
    }

    // A name holding an embedded NUL must fail both checks and leave exactly one log line per
    // call, ending in the function's name and the error text; the part before ":  " is left
    // unchecked.
    void fileExistsLogsBadNames() {
        LogRecorder sink;
        // QChar(u'\0') places the NUL inside the QString instead of ending it, so the helpers
        // receive the full name.
        const QString bad = h->path(QStringLiteral("a")) + QChar(u'\0') + QStringLiteral("b");
        QVERIFY(!FileExists(bad));
        QVERIFY(!SafeFileExists(bad));
        QCOMPARE(sink.lines.size(), 2);
        QVERIFY(sink.lines.at(0).endsWith(
            QStringLiteral(":  FileExists: Bad file name or number\r\n")));
        QVERIFY(sink.lines.at(1).endsWith(
            QStringLiteral(":  Error in SafeFileExists: Bad file name or number\r\n")));
    }

    // Rows expect the first %...% name that begins with LVTDIR, in any case, to become the program
    // folder and the rest to stay as is; a name runs from a '%' to the next '%', so in
    // "%A%LVTDIR%\x" the first name is "A" and its closing '%' opens "LVTDIR". A later %LVTDIR%,
    // text without a closing '%' and escapes such as %20 pass unchanged.
    void expandVariables_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("result");
        QTest::newRow("windows style") << "%LVTDIR%\\docs\\a.pdf"
                                       << "<P>\\docs\\a.pdf";
        QTest::newRow("small letters") << "%lvtdir%\\docs\\a.pdf"
                                       << "<P>\\docs\\a.pdf";
        QTest::newRow("name only begins with LVTDIR") << "%LVTDIRX%\\a"
                                                      << "<P>\\a";
        QTest::newRow("second variable left") << "%LVTDIR%\\a\\%LVTDIR%\\b"
                                              << "<P>\\a\\%LVTDIR%\\b";
        QTest::newRow("unknown variable skipped") << "%TEMP%\\%LVTDIR%\\a"
                                                  << "%TEMP%\\<P>\\a";
        QTest::newRow("closing sign opens the next name") << "%A%LVTDIR%\\x"
                                                          << "%A<P>\\x";
        QTest::newRow("no closing sign") << "%LVTDIR\\a"
                                         << "%LVTDIR\\a";
        QTest::newRow("sign last") << "a%"
                                   << "a%";
        QTest::newRow("escapes in a web address") << "http://x.example/%20a%20"
                                                  << "http://x.example/%20a%20";
        QTest::newRow("native") << "%LVTDIR%/docs/a.pdf"
                                << "<P>/docs/a.pdf";
        QTest::newRow("empty") << ""
                               << "";
    }
    void expandVariables() {
        QFETCH(QString, link);
        QFETCH(QString, result);
        // The expected text uses <P>, the folder as the harness gives it, not the backslash form
        // <W>.
        QCOMPARE(WebExpandVariables(link), expand(result));
    }

    // A folder ending in '/' loses that separator during expansion so the link's own '\' follows
    // directly: folder F plus "/" and "%LVTDIR%\a" give F followed by "\a".
    void expandVariablesDropsTrailingSeparator() {
        h->environment->folder = h->folder() + QLatin1Char('/');
        QCOMPARE(WebExpandVariables(QStringLiteral("%LVTDIR%\\a")),
                 h->folder() + QStringLiteral("\\a"));
    }

    // Rows expect a "file:" prefix found within the first seven characters, in any case and even
    // with a blank before the colon, to be dropped with everything before it and the separators
    // and blanks right after it; the rest then gets '\' separators when it is a drive or host
    // form, while a native rest keeps one leading '/' and its slashes.
    void fixupFileSlash_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("drive letter in a file URL") << "file:///C:/docs/a.pdf"
                                                    << "C:\\docs\\a.pdf";
        QTest::newRow("upper case") << "FILE:///c:/docs/a.pdf"
                                    << "c:\\docs\\a.pdf";
        QTest::newRow("blank before colon") << "file :///C:/docs/a.pdf"
                                            << "C:\\docs\\a.pdf";
        QTest::newRow("backslashes") << "file:\\\\\\C:\\docs\\a.pdf"
                                     << "C:\\docs\\a.pdf";
        QTest::newRow("leading blanks dropped, later kept") << "file: / /C:/a b/c.pdf"
                                                            << "C:\\a b\\c.pdf";
        QTest::newRow("host form") << "file://host/share/a.pdf"
                                   << "host\\share\\a.pdf";
        QTest::newRow("one character after colon") << "file:/"
                                                   << "file:\\";
        QTest::newRow("nothing but separators") << "file:///"
                                                << "";
        QTest::newRow("prefix anywhere in seven") << "xfile:/a/b"
                                                  << "a\\b";
        // http and https links in any case, and text starting with a blank or a native '/', come
        // back unchanged; another scheme such as ftp only has each '/' turned into '\'.
        QTest::newRow("web address") << "http://x.example/a/b.htm"
                                     << "http://x.example/a/b.htm";
        QTest::newRow("web address, any case") << "HtTpS://x.example/a"
                                               << "HtTpS://x.example/a";
        QTest::newRow("web address after a blank") << " http://x.example/a"
                                                   << " http://x.example/a";
        QTest::newRow("other scheme") << "ftp://x.example/a"
                                      << "ftp:\\\\x.example\\a";
        QTest::newRow("drive path") << "C:/docs/a.pdf"
                                    << "C:\\docs\\a.pdf";
        QTest::newRow("native file link") << "file:///home/u/a.pdf"
                                          << "/home/u/a.pdf";
        QTest::newRow("native file link, one slash") << "file:/home/u/a.pdf"
                                                     << "/home/u/a.pdf";
        QTest::newRow("native path") << "/home/u/a.pdf"
                                     << "/home/u/a.pdf";
        QTest::newRow("native path after a blank") << " /home/u/a.pdf"
                                                   << " /home/u/a.pdf";
        QTest::newRow("expanded folder") << "/opt/t\\docs\\a.pdf"
                                         << "/opt/t\\docs\\a.pdf";
    }
    void fixupFileSlash() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(EH_FixupFileSlash(text), result);
    }

    void urlExists_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("exists");
        QTest::newRow("web address") << "http://x.example/none.htm" << true;
        QTest::newRow("mail") << "mailto:a@x.example" << true;
        QTest::newRow("relative is taken as present") << "docs\\none.pdf" << true;
        QTest::newRow("file: alone") << "file:" << false;
        QTest::newRow("separators only") << "file:///" << false;
        QTest::newRow("FILE without colon") << "Files.pdf" << false;
        QTest::newRow("drive path") << "C:<W>\\docs\\A.PDF" << true;
        QTest::newRow("drive path, missing") << "C:<W>\\docs\\none.pdf" << false;
        QTest::newRow("drive path, folder missing") << "C:<W>\\none\\a.pdf" << false;
        QTest::newRow("drive path, hidden") << "C:<W>\\docs\\.hidden.pdf" << false;
        QTest::newRow("file link") << "file:///C:<P>/docs/a.pdf" << true;
        QTest::newRow("file link, hidden counts") << "file:///C:<P>/docs/.hidden.pdf" << true;
        QTest::newRow("file link, missing") << "file:///C:<P>/docs/none.pdf" << false;
        QTest::newRow("native") << "<P>/docs/a.pdf" << true;
        QTest::newRow("native, missing") << "<P>/docs/none.pdf" << false;
        QTest::newRow("native file link") << "file://<P>/docs/a.pdf" << true;
        QTest::newRow("native file link, missing") << "file://<P>/docs/none.pdf" << false;
    }
    void urlExists() {
        QFETCH(QString, link);
        QFETCH(bool, exists);
        writeDocs();
        QCOMPARE(URLExists(expand(link)), exists);
    }

    // Each failure must leave one log line holding the error, an empty line and the link, each
    // part ended by "\r\n"; the missing folder logs "Path not found" and returns false, while the
    // NUL name logs "Bad file name or number".
    void urlExistsLogsFailures() {
        LogRecorder sink;
        const QString gone = QStringLiteral("C:") + expand(QStringLiteral("<W>\\none\\a.pdf"));
        QVERIFY(!URLExists(gone));
        const QString bad = h->path(QStringLiteral("a")) + QChar(u'\0');
        QVERIFY(URLExists(bad)); // a failed search takes the link as present
        QCOMPARE(sink.lines.size(), 2);
        QVERIFY(sink.lines.at(0).endsWith(
            QStringLiteral(":  Error in URLExists: Path not found\r\n\r\n") + gone +
            QStringLiteral("\r\n")));
        QVERIFY(sink.lines.at(1).endsWith(
            QStringLiteral(":  Error in URLExists: Bad file name or number\r\n\r\n") + bad +
            QStringLiteral("\r\n")));
    }
};

// QTEST_GUILESS_MAIN provides main with a QCoreApplication, so these tests run without any GUI.
QTEST_GUILESS_MAIN(TstLinkPaths)
#include "tst_linkpaths.moc"
