/*
 * GUI tests of the explanation window, fExplanation, opened three ways: from a question window's
 * Explain button, from the wrong-answer window, and directly. The window is modal and opens inside
 * other windows' modal loops, so a test schedules a poll with whenExplanationOpen before the click
 * that opens it. While the window is open, look copies what it shows into a Seen, and the window
 * is then closed. Checks run only after it has closed, so a failing check cannot leave a modal
 * window open. Positions and sizes are compared in twips through the platform conversions. The
 * tests cover link and text labels, pictures, layout gaps, saved placement, scrolling, resizing,
 * keys and mouse, and failed links.
 */
#include "mainwindow/windows/fMain.h"
#include "platform/Twips.h"
#include "platform/windows/FxImage.h"
#include "presentation/windows/fExplanation.h"
#include "runner/ResultPrompt.h"
#include "runner/windows/FrmQMultSim.h"
#include "runner/windows/FrmWrong.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/SettingsStore.h"
#include "support/ExamFixture.h"
#include "support/LogRecorder.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

// The application title set before the direct-open tests, and the caption their message boxes are
// expected to carry.
const QString kTitle = QStringLiteral("Tesmora Test");

// Runs act on the explanation window once it is open and laid out; act closes it. Polls,
// because the window opens inside a chain of modal windows.
void whenExplanationOpen(QObject *context, std::function<void(fExplanation *)> act,
                         int tries = 300) {
    // Checks every 10 ms whether the active modal widget is an explanation window. If it is,
    // LoadTimerAction lays it out at once instead of waiting for its timer, and then act runs.
    // After 300 misses, about three seconds, polling stops and act never runs, so Seen.opened
    // stays false. The timer belongs to context and is dropped if context is destroyed.
    QTimer::singleShot(10, context, [context, act, tries] {
        if (auto *w = qobject_cast<fExplanation *>(QApplication::activeModalWidget())) {
            w->LoadTimerAction();
            act(w);
            return;
        }
        if (tries > 0)
            whenExplanationOpen(context, act, tries - 1);
    });
}

// What the window showed, recorded while it was open (checks run after it closed, so that a
// failing check never leaves a modal window behind).
struct Seen {
    bool opened = false;
    QString title;
    // The window's parent widget, used to check which window owns the explanation.
    QWidget *owner = nullptr;
    bool modal = false;
    // The global request text as it stood while the window was open.
    QString request;
    QStringList labels;   // captions of the labels in use, in order
    QStringList links;    // "blue underlined hand" or "plain", per label
    QStringList pictures; // file names of the pictures shown
    bool pic0Hidden = false;
    QList<int> tops; // twips, every element shown, in display order
    int width = 0;   // twips
    QPoint position; // pixels, relative to the screen
};

// Gives "link" only when the label is blue, underlined and shows a hand cursor, and "plain" only
// when it has none of the three. A half-styled label gives "mixed", which fails both expectations.
QString style(const QLabel *label) {
    const bool blue = label->palette().color(QPalette::WindowText) == QColor(Qt::blue);
    const bool underlined = label->font().underline();
    const bool hand = label->cursor().shape() == Qt::PointingHandCursor;
    if (blue && underlined && hand)
        return QStringLiteral("link");
    if (!blue && !underlined && !hand)
        return QStringLiteral("plain");
    return QStringLiteral("mixed");
}

// Labels are taken in labelsInUse order and pictures only when shown, by file name alone. Both are
// then sorted by their y in pixels, so tops mixes them in display order, in twips. pic0Hidden is
// false when the window has no first picture at all.
Seen look(fExplanation *w) {
    Seen seen;
    seen.opened = true;
    seen.title = w->windowTitle();
    seen.owner = w->parentWidget();
    seen.modal = w->isModal();
    seen.request = basGlobals::DialogMessage;
    QList<QPair<int, QWidget *>> shown;
    for (QLabel *label : w->labelsInUse()) {
        seen.labels << label->text();
        seen.links << style(label);
        shown.append({label->y(), label});
    }
    for (platform::FxImage *picture : w->pic) {
        if (picture->isHidden())
            continue;
        seen.pictures << QFileInfo(picture->picturePath()).fileName();
        shown.append({picture->y(), picture});
    }
    // Equal tops may come out in either order, which does not matter because only the values are
    // kept.
    std::sort(shown.begin(), shown.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &element : shown)
        seen.tops << pixelsToTwips(element.first);
    seen.pic0Hidden = w->pic.value(0) && w->pic.value(0)->isHidden();
    seen.width = pixelsToTwips(w->width());
    seen.position = w->pos() - w->screen()->geometry().topLeft();
    return seen;
}

// Sends an enter event straight to the widget at its (2, 2), with the matching window and screen
// points. Hover handling runs without moving a real mouse.
void hover(QWidget *widget) {
    const QPointF at(2, 2);
    QEnterEvent enter(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &enter);
}

} // namespace

class TstExplanationWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // The main window from OpenStagedExam; null when the exam did not open.
    fMain *main = nullptr;

    // Stages two pictures and a document file next to the exam, so links and pictures in its
    // explanations resolve inside the harness folder.
    bool openExam(const QString &exam) {
        basGlobals::AppTitleShort = QStringLiteral("Tesmora");
        main = OpenStagedExam(*h, exam,
                              {QStringLiteral("cld_scaling.png"), QStringLiteral("cld_shared.png"),
                               QStringLiteral("docs/cloud_models.txt")});
        return main != nullptr;
    }

    // Opens a question window on the given QIDs, in that order.
    FrmQMultSim *startStudy(const QList<qint32> &qids) {
        return StartQuestionWindow(main, QStringLiteral("FALSE"), qids);
    }

    // Clicks Explain and records what the window showed; then closes it with "&Close".
    Seen explain(FrmQMultSim *w, const std::function<void(fExplanation *)> &more = {}) {
        // The poll is set up before the click because the click returns only after the explanation
        // window has closed. seen is captured by reference and is still alive when the callback
        // runs inside that click.
        Seen seen;
        whenExplanationOpen(this, [&](fExplanation *e) {
            seen = look(e);
            if (more)
                more(e);
            e->cmdClose->click();
        });
        w->CmdExplain->click();
        return seen;
    }

    // A window opened directly, as the question window would open it.
    std::unique_ptr<fExplanation> openDirect(const QString &explanation,
                                             const QString &web = QString()) {
        // Sets the global request the window reads and opens the window without an owner and
        // without a modal loop. LoadTimerAction lays it out at once. The caller's unique_ptr owns
        // the window, so assigning a new one closes the previous window.
        basGlobals::DialogMessage = ExplanationRequest(explanation);
        auto w = std::make_unique<fExplanation>(nullptr, web);
        w->show();
        w->LoadTimerAction();
        return w;
    }

private slots:
    void init() {
        h = std::make_unique<TestHarness>();
        // error.png is the picture shown in place of a missing one.
        h->copyStaged(QStringLiteral("error.png"));
    }
    void cleanup() {
        // Closes every window the session opened before the harness and its folder go away.
        DeleteSessionWindows();
        main = nullptr;
        h.reset();
    }

    void webLinksAndTextFromTheQuestionWindow() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        FrmQMultSim *w = startStudy({2, 3});
        QVERIFY(w);
        QVERIFY(!w->CmdExplain->isHidden());
        QVERIFY(w->CmdExplain->isEnabled());
        QCOMPARE(w->CmdExplain->text(), QStringLiteral("&Explain"));
        // The question at position 1 is the first one studied, QID 2.
        const QString explanation = w->question(1).Explanation;
        const QString docs = QDir(h->folder()).filePath(QStringLiteral("docs/cloud_models.txt"));
        const QString nist = QStringLiteral("https://csrc.nist.gov/pubs/sp/800/145/final");

        QStringList status;
        QStringList openedWhileShown;
        QString label2Tag;
        // While the window is open: each label is hovered in turn and the status bar message
        // recorded, then each label is clicked, and the files opened are recorded.
        const Seen seen = explain(w, [&](fExplanation *e) {
            const QList<QLabel *> labels = e->labelsInUse();
            label2Tag = e->tagOf(labels.value(1));
            for (QLabel *label : labels) {
                hover(label);
                status << e->sb->currentMessage();
            }
            for (QLabel *label : labels)
                QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
            openedWhileShown = h->shell->opened;
        });
        QVERIFY(seen.opened);
        QCOMPARE(seen.title, QStringLiteral("Explanation"));
        QVERIFY(seen.modal);
        QCOMPARE(seen.owner, w);
        // The request is the trimmed explanation wrapped as {DATA=...}.
        QCOMPARE(seen.request, QStringLiteral("{DATA=") + explanation.trimmed() + QLatin1Char('}'));
        QCOMPARE(
            seen.labels,
            (QStringList{"NIST SP 800-145: The NIST Definition of Cloud Computing",
                         "Cloud reference card (installed with the exam)", explanation.trimmed()}));
        QCOMPARE(seen.links, (QStringList{"link", "link", "plain"}));
        // The tag keeps the raw %LVTDIR% and backslash form, while the status bar and the opened
        // list show the resolved path.
        QCOMPARE(label2Tag, QStringLiteral(R"(%LVTDIR%\docs\cloud_models.txt)"));
        QVERIFY(seen.pictures.isEmpty());
        QVERIFY(seen.pic0Hidden);
        QCOMPARE(seen.tops.value(0), 120);
        QCOMPARE(seen.width, 8865);
        // The status bar names a link's target while the mouse is over it.
        QCOMPARE(status, (QStringList{nist, docs, QString()}));
        // Links open through the launcher; the text label opens nothing.
        QCOMPARE(openedWhileShown, (QStringList{nist, docs}));
        QVERIFY(h->messages->shown.isEmpty());

        // Closing returns to the same question.
        QCOMPARE(VisibleQuestionWindow(), w);
        QCOMPARE(w->position(), 1);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(GetSetting(QStringLiteral("EXPSTATE")), QStringLiteral("0"));
    }

    // The SQL gives QID 3 an explanation in which three backslashes open and close a picture name.
    // It should show as the labels "Costs." and "Shared: " and the pictures error.png, standing in
    // for the missing nothere.png, and cld_shared.png, matched in spite of its letter case. runSql
    // returns empty text on success.
    void picturesIncludingAMissingOne() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        // QID 3: a missing picture and one named in other letters than on disk.
        QCOMPARE(runSql(h->path(QStringLiteral("cloud.rec")),
                        QStringLiteral(R"(UPDATE tblQuestions SET Explanation = )"
                                       R"('Costs.\\\nothere.png\\\Shared: \\\CLD_Shared.PNG\\\')"
                                       R"( WHERE QID = 3)")),
                 QString());
        FrmQMultSim *w = startStudy({11, 3});
        QVERIFY(w);

        Seen seen = explain(w);
        QCOMPARE(seen.labels.size(), 2);
        QVERIFY(seen.labels.at(0).startsWith(QStringLiteral("Scaling out adds machines")));
        QVERIFY(seen.labels.at(1).startsWith(QStringLiteral("Scaling out has practically")));
        QCOMPARE(seen.links, (QStringList{"plain", "plain"}));
        QCOMPARE(seen.pictures, QStringList{"cld_scaling.png"});
        // Text, picture, text from the top, 120 apart.
        QCOMPARE(seen.tops.size(), 3);
        QCOMPARE(seen.tops.at(0), 120);
        QVERIFY(seen.tops.at(1) > seen.tops.at(0));
        // The next text starts 120 twips below the picture's bottom, with the picture taking 190
        // pixels from its top.
        QCOMPARE(seen.tops.at(2), seen.tops.at(1) + pixelsToTwips(190) + 120);
        QVERIFY(h->messages->shown.isEmpty());

        w->CmdNext->click();
        QCOMPARE(w->position(), 2);
        seen = explain(w);
        QCOMPARE(seen.labels, (QStringList{"Costs.", "Shared: "}));
        QCOMPARE(seen.pictures, (QStringList{"error.png", "cld_shared.png"}));
        QVERIFY(!seen.pic0Hidden);
        QVERIFY(h->messages->shown.isEmpty());
    }

    // With Prompt on, Next after a wrong answer opens the wrong-answer window. The explanation is
    // opened from there and closed with Escape.
    void fromTheResultWindow() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        PutSetting(QStringLiteral("Prompt"), QStringLiteral("TRUE"));
        FrmQMultSim *w = startStudy({11, 1});
        QVERIFY(w);
        const qint16 correct = w->question(1).CorrectCode;
        int wrong = 0;
        // Picks the lowest option whose bit is clear in CorrectCode, so the answer is surely
        // wrong: with CorrectCode 3, binary 011, option 2 is clicked.
        while (correct & (1 << wrong))
            ++wrong;
        w->OpAnsw[std::size_t(wrong)]->click();

        Seen seen;
        bool resultWindow = false;
        // Runs inside the modal loop that CmdNext starts, so the wrong-answer window is already
        // the active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<FrmWrong *>(QApplication::activeModalWidget());
            resultWindow = dialog != nullptr;
            if (!dialog)
                return;
            whenExplanationOpen(this, [&](fExplanation *e) {
                seen = look(e);
                QTest::keyClick(e, Qt::Key_Escape);
            });
            dialog->cmdExplanation->click();
        });
        w->CmdNext->click();
        QVERIFY(resultWindow);
        QVERIFY(seen.opened);
        // The explanation's owner is the question window, not the wrong-answer window it was
        // opened from.
        QCOMPARE(seen.owner, w);
        QVERIFY(seen.request.startsWith(QStringLiteral("{DATA=Scaling out adds machines")));
        QCOMPARE(seen.pictures, QStringList{"cld_scaling.png"});
        // The question stays, its answer recorded as wrong.
        QCOMPARE(w->position(), 1);
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("WRONG"));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The window first opens at the screen's top left, because nothing is saved yet. It is moved
    // to (40, 30) pixels while open. On close, 40 and 30 pixels are saved as 600 and 450 twips,
    // along with the size in twips and state "0".
    void placementSavedAndRestored() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        FrmQMultSim *w = startStudy({3});
        QVERIFY(w);
        QSize size;
        Seen seen = explain(w, [&](fExplanation *e) {
            e->move(e->screen()->geometry().topLeft() + QPoint(40, 30));
            size = e->size();
        });
        QCOMPARE(seen.position, QPoint(0, 0)); // nothing saved yet: the top left corner
        QCOMPARE(GetSetting(QStringLiteral("EXPX")), QStringLiteral("600"));
        QCOMPARE(GetSetting(QStringLiteral("EXPY")), QStringLiteral("450"));
        QCOMPARE(GetSetting(QStringLiteral("EXPWIDTH")),
                 QString::number(pixelsToTwips(size.width())));
        QCOMPARE(GetSetting(QStringLiteral("EXPHEIGHT")),
                 QString::number(pixelsToTwips(size.height())));
        QCOMPARE(GetSetting(QStringLiteral("EXPSTATE")), QStringLiteral("0"));

        seen = explain(w);
        QCOMPARE(seen.position, QPoint(40, 30));

        // A saved position of 0 or less opens at the top left corner.
        PutSetting(QStringLiteral("EXPY"), QStringLiteral("-30"));
        seen = explain(w);
        QCOMPARE(seen.position, QPoint(0, 0));
    }

    // With QID 3's explanation set to 'Short', the Explain button is hidden on that question and
    // shown again for QID 1.
    void explainButtonFollowsTheExplanation() {
        QVERIFY(openExam(QStringLiteral("cloud.rec")));
        QCOMPARE(runSql(h->path(QStringLiteral("cloud.rec")),
                        QStringLiteral("UPDATE tblQuestions SET Explanation = 'Short' "
                                       "WHERE QID = 3")),
                 QString());
        FrmQMultSim *w = startStudy({3, 1});
        QVERIFY(w);
        QVERIFY(w->CmdExplain->isHidden());
        w->CmdNext->click();
        QVERIFY(!w->CmdExplain->isHidden());
        QVERIFY(w->CmdExplain->isEnabled());
    }

    void loadTimerLaysOutOnce() {
        basGlobals::DialogMessage = ExplanationRequest(QStringLiteral("Timer text."));
        fExplanation w(nullptr, QString());
        // Layout waits for a single-shot 2 ms timer, started once the window is shown. QTRY_VERIFY
        // processes events until it fires.
        QCOMPARE(w.tmrLoad->interval(), 2);
        QVERIFY(w.tmrLoad->isSingleShot());
        QVERIFY(!w.isLoaded());
        w.show();
        QTRY_VERIFY(w.isLoaded());
        QCOMPARE(w.labelsInUse().size(), 1);
        QCOMPARE(w.labelsInUse().at(0)->text(), QStringLiteral("Timer text."));
        QVERIFY(w.labelsInUse().at(0)->isVisible());
    }

    void ampersandsAndAnUnclosedPictureTag() {
        basGlobals::AppTitle = kTitle;
        // Ampersands are shown as written, not taken as shortcut marks: "&&" stays doubled. The
        // web text gives one link, whose caption comes before the explanation text.
        auto w = openDirect(QStringLiteral("Q&A: rock && roll"),
                            QStringLiteral("{WebCount=1}{WebURL1=https://a.example}"
                                           "{WebCaption1=Tips & tricks}"));
        QCOMPARE(w->labelsInUse().size(), 2);
        QCOMPARE(w->labelsInUse().at(0)->text(), QStringLiteral("Tips & tricks"));
        QCOMPARE(w->labelsInUse().at(1)->text(), QStringLiteral("Q&A: rock && roll"));
        QVERIFY(h->messages->shown.isEmpty());

        // A picture marker with no closing marker makes the window report an error under the
        // application title. The window then shows the whole text as one label and hides the first
        // picture.
        const QString broken = QStringLiteral(R"(Start\\\broken.png and the rest)");
        w = openDirect(broken);
        QCOMPARE(h->messages->texts(), QStringList{"Error in explanation."});
        QCOMPARE(h->messages->shown.at(0).caption, kTitle);
        QCOMPARE(w->labelsInUse().size(), 1);
        QCOMPARE(w->labelsInUse().at(0)->text(), broken);
        QVERIFY(w->pic.at(0)->isHidden());
    }

    void unreadablePicture() {
        h->writeFile(QStringLiteral("broken.png"), "not a picture");
        basGlobals::AppTitle = kTitle;
        // broken.png exists but cannot be decoded, which gives one critical message. x.png is
        // missing and gets error.png without any message: only one message is shown for the two
        // pictures.
        auto w = openDirect(QStringLiteral(R"(Before\\\broken.png\\\After\\\x.png\\\)"));
        QCOMPARE(h->messages->texts(), QStringList{"Error loading graphic. (481)."});
        QCOMPARE(h->messages->shown.at(0).icon, platform::MsgIcon::Critical);
        QCOMPARE(w->labelsInUse().size(), 2);
        // The missing x.png still shows error.png.
        QCOMPARE(QFileInfo(w->pic.at(1)->picturePath()).fileName(), QStringLiteral("error.png"));
        QVERIFY(!w->pic.at(1)->isHidden());
    }

    void widePictureWidensTheWindow() {
        // A 700-pixel-wide picture is made so that the window has to widen to fit it.
        QImage wide(700, 40, QImage::Format_RGB32);
        wide.fill(Qt::darkCyan);
        QVERIFY(wide.save(h->path(QStringLiteral("wide.png"))));
        LogRecorder sink;
        auto w = openDirect(QStringLiteral(R"(Text\\\wide.png\\\)"));
        basGlobals::DebugEnabled = false;
        // The debug log records the picture's place in twips: 120 across, and its top.
        QVERIFY(sink.has(QStringLiteral("Putting pic at X-120  Y-") +
                         QString::number(pixelsToTwips(w->pic.at(0)->y()))));
        QVERIFY(w->pic.at(0)->y() > w->labelsInUse().at(0)->geometry().bottom());
        // 700 pixels are 10500 twips: the window is the picture's width + 1000 wide.
        QCOMPARE(pixelsToTwips(w->width()), pixelsToTwips(twipsToPixels(11500)));
        // Labels are 1000 twips narrower than the window, and the scroll bar stands 420 twips in
        // from its right edge.
        for (QLabel *label : w->labelsInUse())
            QCOMPARE(label->width(), twipsToPixels(11500 - 1000));
        QCOMPARE(w->VScroll->x(), twipsToPixels(11500 - 420));
    }

    void tallExplanationFillsTheScreenAndScrolls() {
        // Two hundred lines joined with CRLF, far taller than the screen.
        QStringList lines;
        for (int i = 1; i <= 200; ++i)
            lines << QStringLiteral("Line %1 of a long explanation.").arg(i);
        // The saved X of 600 twips becomes 40 pixels from the screen's left. The saved Y is
        // overridden, because the frame is moved up to the screen's top and stretched to its full
        // height.
        PutSetting(QStringLiteral("EXPX"), QStringLiteral("600"));
        PutSetting(QStringLiteral("EXPY"), QStringLiteral("1500"));
        auto w = openDirect(lines.join(QStringLiteral("\r\n")));
        const QRect screen = w->screen()->geometry();
        QCOMPARE(w->frameGeometry().top(), screen.top());
        QCOMPARE(w->frameGeometry().height(), screen.height());
        QCOMPARE(w->x() - screen.x(), 40);
        QVERIFY(!w->VScroll->isHidden());
        QVERIFY(w->contentBottom() > pixelsToTwips(w->picSmall->height()));
        // The scroll bar works in fixed units from 0 to 100, not in pixels. At 100 the content
        // panel's bottom meets the bottom of the visible area, and at 0 its top is back at 0.
        QCOMPARE(w->VScroll->minimum(), 0);
        QCOMPARE(w->VScroll->maximum(), 100);
        QCOMPARE(w->VScroll->singleStep(), 5);
        QCOMPARE(w->VScroll->pageStep(), 20);
        QCOMPARE(w->picHuge->y(), 0);
        w->VScroll->setValue(100);
        QCOMPARE(w->picHuge->y() + w->picHuge->height(), w->picSmall->height());
        w->VScroll->setValue(0);
        QCOMPARE(w->picHuge->y(), 0);
    }

    void resizingKeepsTextsWhole() {
        // Long wrapping text, a missing picture, then a second label, so that narrowing the window
        // makes the first label grow taller.
        auto w = openDirect(QStringLiteral("A fairly long explanation that wraps onto more lines "
                                           "when the window is made narrower than it opened. ")
                                .repeated(4) +
                            QStringLiteral(R"(\\\x.png\\\Last words.)"));
        QList<QLabel *> labels = w->labelsInUse();
        QCOMPARE(labels.size(), 2);
        const int bottom = w->contentBottom();
        // 5000 twips is narrower than the window opened. The label widths, the content width and
        // the Close button are all checked again against the new width.
        w->resize(twipsToPixels(5000), w->height());
        const int width = pixelsToTwips(w->width());
        QCOMPARE(labels.at(0)->width(), twipsToPixels(width - 1000));
        QCOMPARE(labels.at(1)->width(), twipsToPixels(width - 1000));
        QCOMPARE(w->picHuge->width(), twipsToPixels(width - 300));
        QVERIFY(w->contentBottom() > bottom);
        // Nothing overlaps: each element starts below the one before.
        QVERIFY(labels.at(0)->geometry().bottom() < w->pic.at(0)->y());
        QVERIFY(w->pic.at(0)->geometry().bottom() < labels.at(1)->y());
        // The Close button sits 1100 twips above the window's bottom.
        QCOMPARE(w->cmdClose->y(), twipsToPixels(pixelsToTwips(w->height()) - 1100));
    }

    void keysAndMouse() {
        h->copyStaged(QStringLiteral("help.htm"));
        auto w = openDirect(QStringLiteral("Some explanation."),
                            QStringLiteral("{WebCount=1}{WebURL1=https://a.example}"
                                           "{WebCaption1=Web}"));
        // After F5 the visible area is still shown. F1 opens help.htm through the shell on key
        // release.
        QTest::keyClick(w.get(), Qt::Key_F5);
        QVERIFY(w->picSmall->isVisible());
        QTest::keyRelease(w.get(), Qt::Key_F1);
        QCOMPARE(h->shell->opened.size(), 1);
        QVERIFY(h->shell->opened.at(0).endsWith(QStringLiteral("help.htm")));

        // Over the surface outside a label the status bar is cleared.
        hover(w->labelsInUse().at(0));
        QCOMPARE(w->sb->currentMessage(), QStringLiteral("https://a.example"));
        // A point just inside the content panel's bottom-right corner, away from any label.
        const QPointF corner(w->picHuge->width() - 2, w->picHuge->height() - 2);
        QMouseEvent move(QEvent::MouseMove, corner, w->picHuge->mapToGlobal(corner), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->picHuge, &move);
        QCOMPARE(w->sb->currentMessage(), QString());

        // A click on the window's background is logged with its place in twips.
        LogRecorder sink;
        // The click at (2, 3) pixels on the window is logged as X-30 Y-45, each pixel being 15
        // twips. The click on the content panel adds no line.
        QTest::mouseClick(w.get(), Qt::LeftButton, {}, QPoint(2, 3));
        QTest::mouseClick(w->picHuge, Qt::LeftButton, {}, QPoint(w->picHuge->width() - 2, 2));
        basGlobals::DebugEnabled = false;
        QCOMPARE(sink.texts(), QStringList{"X-30  Y-45"});

        // Escape closes the window as rejected and leaves the saved state at "0".
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QCOMPARE(GetSetting(QStringLiteral("EXPSTATE")), QStringLiteral("0"));
    }

    void failedLinkTellsWhy() {
        basGlobals::AppTitle = kTitle;
        basGlobals::BlankLine = QStringLiteral("\r\n\r\n");
        // The shell answers every open with code 2. The message text shows the address, the
        // blank-line string, and the text and code given for that code.
        h->shell->openCodes = {2};
        auto w = openDirect(QStringLiteral("Some explanation."),
                            QStringLiteral("{WebCount=1}{WebURL1=https://a.example/x}"
                                           "{WebCaption1=Web}"));
        QTest::mouseClick(w->labelsInUse().at(0), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(h->shell->opened, QStringList{"https://a.example/x"});
        QCOMPARE(h->messages->texts(),
                 QStringList{"Error linking to document https://a.example/x.\r\n\r\n"
                             "The file was not found. (2)"});
        QCOMPARE(h->messages->shown.at(0).icon, platform::MsgIcon::Information);
        QCOMPARE(h->messages->shown.at(0).caption, kTitle);
    }
};

// Needs a full QApplication, because the tests create widgets.
QTEST_MAIN(TstExplanationWindow)
#include "tst_explanationwindow.moc"
