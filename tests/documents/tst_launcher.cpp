#include "documents/Launcher.h"
#include "documents/MainWindowLinks.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"

#include <QTest>

using platform::MsgIcon;

namespace {

// Builds the default missing-document message from the program title and the bare file name. The
// exam's own BadLinkMsg can replace it, as examMessage shows.
QString standardMessage(const QString &title, const QString &fileName) {
    return title + QStringLiteral(" could not find the locally installed documentation file ") +
           fileName +
           QStringLiteral(".\r\n\r\nThis may be because the documentation has not been "
                          "installed. Documentation is installed separately because it can "
                          "take up a lot of disk space. Try using the 'Install' menu item on "
                          "the main screen to install documentation.\r\n\r\nIt is possible "
                          "that you may need to purchase documentation separately, although "
                          "this varies depending on the subject.\r\n\r\nAfter you click OK, a "
                          "file browse dialog will appear and you can attempt to locate the "
                          "documentation file on your local hard drive or the CD. If you "
                          "locate the documentation file on the CD, this program will attempt "
                          "to look in that same location for future links.");
}
} // namespace

// Rows name the program folder as <P> (native) and <W> (the same folder written with "\").
class TstLauncher : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // Receives LaunchDoc's error text; init sets it to "untouched".
    QString errorText;
    // Receives LaunchDoc's error number; init sets it to 99.
    qint16 errorNumber = 0;

    // <P> becomes the native folder and <W> the same folder with backslashes. For a folder /t/p,
    // "C:<W>\\docs" reads C:\t\p\docs.
    QString expand(QString text) const {
        QString windows = h->folder();
        windows.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return text.replace(QStringLiteral("<P>"), h->folder())
            .replace(QStringLiteral("<W>"), windows);
    }
    // Expands the link, then calls LaunchDoc with the two error fields as its outputs.
    bool launch(const QString &link, const QString &linkClass) {
        return LaunchDoc(expand(link), &errorText, &errorNumber, linkClass);
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        basGlobals::AppTitle = QStringLiteral("Tesmora Test");
        // The current exam file is Exam1.rec, which is part of every remap key the tests read.
        basGlobals::ExamInfo.ExamInfoDbPath = h->path(QStringLiteral("Exam1.rec"));
        errorText = QStringLiteral("untouched");
        errorNumber = 99;
    }
    void cleanup() { h.reset(); }

    // A web link is passed to the shell untouched, %LVTDIR and capitals included, and opened with
    // the program folder as working folder.
    void webAddressUnchanged() {
        const QString link = QStringLiteral("http://x.example/A/b.htm?q=%LVTDIR");
        QVERIFY(launch(link, QStringLiteral("LabItems")));
        QCOMPARE(h->shell->opened, QStringList({link}));
        QCOMPARE(h->shell->openedIn, QStringList({h->folder()}));
        QVERIFY(h->messages->shown.isEmpty());
        QVERIFY(h->fileDialog->requests.isEmpty());
        // The error outputs are written only on failure.
        QCOMPARE(errorText, QStringLiteral("untouched"));
        QCOMPARE(errorNumber, qint16(99));
    }

    void localFileFound_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("variable") << "%LVTDIR%\\docs\\a.pdf";
        QTest::newRow("variable in small letters, name in capitals") << "%lvtdir%\\DOCS\\A.PDF";
        QTest::newRow("drive path") << "C:<W>\\docs\\a.pdf";
        QTest::newRow("file link with drive") << "file:///C:<P>/docs/a.pdf";
        QTest::newRow("relative name") << "docs\\a.pdf";
        QTest::newRow("native") << "<P>/docs/a.pdf";
        QTest::newRow("native file link") << "file://<P>/docs/a.pdf";
        QTest::newRow("native variable") << "%LVTDIR%/docs/a.pdf";
    }
    void localFileFound() {
        QFETCH(QString, link);
        const QString file = h->writeFile(QStringLiteral("Docs/a.pdf"), "a");
        QVERIFY(launch(link, QStringLiteral("QuestionLink")));
        QCOMPARE(h->shell->opened, QStringList({file}));
        QVERIFY(h->messages->shown.isEmpty());
        QVERIFY(h->fileDialog->requests.isEmpty());
        QVERIFY(GetSetting(QStringLiteral("LinkRemapQuestionLinkExam1.rec")).isEmpty());
    }

    // The dialog returns found/a.pdf. The folder that holds it is stored for class LabItems and
    // exam Exam1.rec, and later missing links of that pair open from there.
    void missingFileLocatedAndRemembered() {
        const QString found = h->writeFile(QStringLiteral("found/a.pdf"), "a");
        const QString other = h->writeFile(QStringLiteral("found/b.PDF"), "b");
        // Answers are used one per dialog. Once they run out, later dialogs count as cancelled,
        // which is why the last two launches fail.
        h->fileDialog->answers = {found};
        QVERIFY(launch(QStringLiteral("%LVTDIR%\\docs\\a.pdf"), QStringLiteral("LabItems")));

        QCOMPARE(h->messages->shown.size(), 1);
        const platform::MessageRequest &box = h->messages->shown.first();
        QCOMPARE(box.text,
                 standardMessage(QStringLiteral("Tesmora Test"), QStringLiteral("a.pdf")));
        QCOMPARE(box.icon, MsgIcon::Information);
        QCOMPARE(box.buttons, platform::MsgButtons::OK);
        QCOMPARE(box.caption, QStringLiteral("Tesmora Test"));
        QCOMPARE(h->fileDialog->requests.size(), 1);
        const platform::FileOpenRequest &dialog = h->fileDialog->requests.first();
        QCOMPARE(dialog.title, QStringLiteral("Please locate a.pdf"));
        QCOMPARE(dialog.fileName, QStringLiteral("a.pdf"));
        // The filter is built from the missing file's extension.
        QCOMPARE(dialog.filter, QStringLiteral("Documents(*.pdf)|*.pdf"));
        QCOMPARE(dialog.initialDir, h->folder());
        QCOMPARE(h->shell->opened, QStringList({found}));
        QCOMPARE(GetSetting(QStringLiteral("LinkRemapLabItemsExam1.rec")),
                 h->path(QStringLiteral("found")));

        // The next missing link of the same class and exam opens from there without asking.
        QVERIFY(launch(QStringLiteral("%LVTDIR%\\docs\\b.pdf"), QStringLiteral("LabItems")));
        // b.pdf is missing under docs, but found/b.PDF exists. It opens through the remembered
        // folder despite the case, with no new box or dialog.
        QCOMPARE(h->shell->opened, QStringList({found, other}));
        QCOMPARE(h->messages->shown.size(), 1);
        QCOMPARE(h->fileDialog->requests.size(), 1);

        // Another class, or another exam, asks again.
        QVERIFY(!launch(QStringLiteral("%LVTDIR%\\docs\\a.pdf"), QStringLiteral("SimItems")));
        QCOMPARE(h->fileDialog->requests.size(), 2);
        basGlobals::ExamInfo.ExamInfoDbPath = h->path(QStringLiteral("Exam2.rec"));
        QVERIFY(!launch(QStringLiteral("%LVTDIR%\\docs\\a.pdf"), QStringLiteral("LabItems")));
        QCOMPARE(h->fileDialog->requests.size(), 3);
        QCOMPARE(h->shell->opened.size(), 2);
    }

    // A BadLinkMsg in the exam's extended string replaces the standard text. A blank or absent
    // BadLinkMsg falls back to standardMessage.
    void examMessage_data() {
        QTest::addColumn<QString>("extended");
        QTest::addColumn<QString>("message");
        QTest::newRow("exam's own text") << "{LabCount=0}{BadLinkMsg=Install the lab pack first.}"
                                         << "Install the lab pack first.";
        QTest::newRow("blank text") << "{BadLinkMsg=   }"
                                    << "";
        QTest::newRow("none") << ""
                              << "";
    }
    void examMessage() {
        QFETCH(QString, extended);
        QFETCH(QString, message);
        basGlobals::ExamInfo.ExamInfoExtended = extended;
        // The path does not exist, so the locate flow starts and its box text is checked.
        QVERIFY(
            !launch(QStringLiteral("C:\\nowhere-tesmora\\guide.htm"), QStringLiteral("Explain")));
        if (message.isEmpty())
            message = standardMessage(QStringLiteral("Tesmora Test"), QStringLiteral("guide.htm"));
        QCOMPARE(h->messages->texts(), QStringList({message}));
        QCOMPARE(h->fileDialog->requests.first().filter, QStringLiteral("Documents(*.htm)|*.htm"));
    }

    // The first choice has another file name, so it is refused and the user is told and asked
    // again. The second choice, A.PDF, matches a.pdf ignoring case.
    void chosenFileOfAnotherNameAsksAgain() {
        const QString wrong = h->writeFile(QStringLiteral("other/b.pdf"), "b");
        const QString right = h->writeFile(QStringLiteral("found/A.PDF"), "a");
        h->fileDialog->answers = {wrong, right};
        QVERIFY(launch(QStringLiteral("<P>/docs/a.pdf"), QStringLiteral("Explain")));
        QCOMPARE(h->messages->shown.size(), 2);
        QCOMPARE(h->fileDialog->requests.size(), 2);
        // The second dialog starts in the folder tried last.
        QCOMPARE(h->fileDialog->requests.at(1).initialDir, h->path(QStringLiteral("other")));
        QCOMPARE(h->shell->opened, QStringList({right}));
        QCOMPARE(GetSetting(QStringLiteral("LinkRemapExplainExam1.rec")),
                 h->path(QStringLiteral("found")));
    }

    // A cancelled dialog gives error 2 with a fixed text and stores nothing. The log shows the
    // link before fixup and after it, with %LVTDIR% replaced by the folder and the backslashes
    // kept.
    void cancelGivesError2() {
        LogRecorder sink;
        QVERIFY(!launch(QStringLiteral("%LVTDIR%\\docs\\a.pdf"), QStringLiteral("LabItems")));
        QCOMPARE(errorNumber, qint16(2));
        QCOMPARE(errorText,
                 QStringLiteral("The user cancelled searching for the linked document."));
        QVERIFY(h->shell->opened.isEmpty());
        QVERIFY(GetSetting(QStringLiteral("LinkRemapLabItemsExam1.rec")).isEmpty());
        QVERIFY(sink.has(QStringLiteral("LaunchDoc before fixup --->%LVTDIR%\\docs\\a.pdf<---")));
        QVERIFY(sink.has(QStringLiteral("LaunchDoc after fixup --->") + h->folder() +
                         QStringLiteral("\\docs\\a.pdf<---")));
        QVERIFY(sink.has(QStringLiteral("BrowseForDir: Cancel was selected.")));
    }

    void rememberedFolderStoredMasked() {
        // A folder chosen in Windows form is stored with "*" for "\" and read back unchanged.
        const QString file = h->writeFile(QStringLiteral("found/a.pdf"), "a");
        // The answer is given in Windows form: a drive letter and backslashes.
        h->fileDialog->answers = {expand(QStringLiteral("C:<W>\\found\\a.pdf"))};
        QVERIFY(launch(QStringLiteral("C:\\docs\\a.pdf"), QStringLiteral("Reports")));
        QString masked = expand(QStringLiteral("C:<W>\\found"));
        masked.replace(QLatin1Char('\\'), QLatin1Char('*'));
        QCOMPARE(GetSetting(QStringLiteral("LinkRemapReportsExam1.rec")), masked);
        QCOMPARE(h->shell->opened, QStringList({file}));

        // The second launch must not rewrite the settings, because the remembered folder found the
        // file.
        const QString before = basGlobals::SettingsText;
        QVERIFY(launch(QStringLiteral("C:\\docs\\a.pdf"), QStringLiteral("Reports")));
        QCOMPARE(h->shell->opened, QStringList({file, file}));
        QCOMPARE(h->fileDialog->requests.size(), 1);
        QCOMPARE(basGlobals::SettingsText, before);
    }

    // The key is written in capitals and the stored folder is masked with "*" and in capitals. The
    // lookup still finds it, so the key and the folder are matched ignoring case.
    void rememberedFolderReadFromSettings() {
        const QString file = h->writeFile(QStringLiteral("found/a.pdf"), "a");
        QString stored = expand(QStringLiteral("C:<W>\\FOUND"));
        stored.replace(QLatin1Char('\\'), QLatin1Char('*'));
        PutSetting(QStringLiteral("LINKREMAPQUESTIONLINKEXAM1.REC"), stored);
        QVERIFY(launch(QStringLiteral("%LVTDIR%\\docs\\a.pdf"), QStringLiteral("QuestionLink")));
        QCOMPARE(h->shell->opened, QStringList({file}));
        QVERIFY(h->messages->shown.isEmpty());
    }

    // The remembered folder does not exist. LaunchDoc logs "Path not found", asks the user again
    // with an empty starting folder, and ends with error 2 after the cancel.
    void rememberedFolderGone() {
        LogRecorder sink;
        PutSetting(QStringLiteral("LinkRemapLabItemsExam1.rec"), h->path(QStringLiteral("disc")));
        QVERIFY(!launch(QStringLiteral("%LVTDIR%\\docs\\a.pdf"), QStringLiteral("LabItems")));
        QVERIFY(sink.has(QStringLiteral("Error in LaunchDoc Path not found")));
        // Passed over: the user is asked, and the dialog is left to start where it likes.
        QCOMPARE(h->messages->shown.size(), 1);
        QCOMPARE(h->fileDialog->requests.size(), 1);
        QVERIFY(h->fileDialog->requests.first().initialDir.isEmpty());
        QCOMPARE(errorNumber, qint16(2));
    }

    // Each code maps to a fixed text, given both through LaunchDoc's outputs and directly by
    // ShellErrorText. A code that is not listed gets the generic text of row 32.
    void shellFailures_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "System was out of memory or executable file was corrupt.";
        QTest::newRow("2") << 2 << "The file was not found.";
        QTest::newRow("3") << 3 << "The path was not found.";
        QTest::newRow("5") << 5
                           << "Attempt was made to link to a task dynamically, or there was a "
                              "sharing or network-protection error.";
        QTest::newRow("11") << 11
                            << "The executable file was invalid. Either it was not a Windows-based "
                               "application or there was an error in the .EXE image.";
        QTest::newRow("15") << 15
                            << "Attempt was made to load a real-mode application that wasd "
                               "eveloped for an earlier version of Windows.";
        QTest::newRow("21") << 21 << "Application requires Microsoft Windows 32-bit extensions.";
        QTest::newRow("31 no associated program")
            << 31 << "There is no application associated with the given file name extension.";
        QTest::newRow("32 not listed") << 32 << "The link could not be opened.";
    }
    void shellFailures() {
        QFETCH(int, code);
        QFETCH(QString, text);
        h->shell->openCodes = {code};
        QVERIFY(!launch(QStringLiteral("https://x.example/"), QStringLiteral("LabItems")));
        QCOMPARE(errorNumber, qint16(code));
        QCOMPARE(errorText, text);
        QCOMPARE(ShellErrorText(code), text);
    }

    // The file on disk is HELP.HTM; LaunchHelp finds it despite the case and opens it without any
    // box.
    void launchHelp() {
        const QString help = h->writeFile(QStringLiteral("HELP.HTM"), "<html/>");
        LaunchHelp();
        QCOMPARE(h->shell->opened, QStringList({help}));
        QVERIFY(h->messages->shown.isEmpty());
    }

    // With no help file, the dialog is titled with help.htm in small letters. The cancel ends in a
    // log line rather than a box.
    void launchHelpMissingIsOnlyLogged() {
        LogRecorder sink;
        LaunchHelp();
        // The locate flow runs like for any missing document; its end is logged.
        QCOMPARE(h->fileDialog->requests.first().title, QStringLiteral("Please locate help.htm"));
        QVERIFY(h->shell->opened.isEmpty());
        QVERIFY(sink.has(
            QStringLiteral("Error launching help file: ") + h->path(QStringLiteral("help.htm")) +
            QStringLiteral(".\r\nThe user cancelled searching for the linked document. (2)")));
    }

    // Code 42 counts as opened here, while 31 and 5 are failures shown in a box with no icon. A
    // %LVTDIR% link is reported with the variable expanded.
    void mainWebLink_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("opened") << "https://www.lunavell.example/" << 42 << "";
        QTest::newRow("no program") << "https://www.lunavell.example/" << 31
                                    << "Error linking to document https://www.lunavell.example/."
                                       "\r\n\r\nThere is no application associated with the given "
                                       "file name extension. (31)";
        QTest::newRow("variable shown expanded")
            << "%LVTDIR%\\site\\index.htm" << 5
            << "Error linking to document <P>\\site\\index.htm."
               "\r\n\r\nAttempt was made to link to a task "
               "dynamically, or there was a sharing or "
               "network-protection error. (5)";
    }
    void mainWebLink() {
        QFETCH(QString, link);
        QFETCH(int, code);
        QFETCH(QString, message);
        h->writeFile(QStringLiteral("site/index.htm"), "<html/>");
        h->shell->openCodes = {code};
        OpenMainWebLink(link);
        QCOMPARE(h->shell->opened.size(), 1);
        if (message.isEmpty()) {
            QVERIFY(h->messages->shown.isEmpty());
            return;
        }
        QCOMPARE(h->messages->texts(), QStringList({expand(message)}));
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::None);
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("Tesmora Test"));
    }

    // Unlike LaunchHelp, OpenHelpContents does nothing when the help file is missing: no box, no
    // dialog, no shell call. Once the file exists it is opened. A shell failure then shows a
    // Critical box naming help.htm in small letters.
    void helpContents() {
        OpenHelpContents(); // no help file: nothing happens
        QVERIFY(h->shell->opened.isEmpty());
        QVERIFY(h->messages->shown.isEmpty());
        QVERIFY(h->fileDialog->requests.isEmpty());

        const QString help = h->writeFile(QStringLiteral("Help.htm"), "<html/>");
        OpenHelpContents();
        QCOMPARE(h->shell->opened, QStringList({help}));
        QVERIFY(h->messages->shown.isEmpty());

        h->shell->openCodes = {31};
        OpenHelpContents();
        QCOMPARE(h->messages->texts(),
                 QStringList({QStringLiteral("Unable to launch the help file: ") +
                              h->path(QStringLiteral("help.htm"))}));
        QCOMPARE(h->messages->shown.first().icon, MsgIcon::Critical);
        QCOMPARE(h->messages->shown.first().caption, QStringLiteral("Tesmora Test"));
    }
};

QTEST_GUILESS_MAIN(TstLauncher)
#include "tst_launcher.moc"
