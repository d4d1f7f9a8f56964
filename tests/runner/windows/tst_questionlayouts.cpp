/*
 * Drives a question window through fill-in, essay, drag-and-drop and hot-spot questions, checking
 * layout, how answers are recorded and judged, keyboard use, flash-card reveals and review after
 * an exam. Each test opens a staged exam through openExam, starts a window on a list of question
 * ids with start, then works its controls with clicks, keys and hand-built drag events, and reads
 * the recorded SessionQuestion and tally back. Positions are worked out in twips and converted to
 * pixels, so the rounding of twipsToPixels is part of every expected value. init builds a fresh
 * TestHarness for each test, and cleanup deletes the session windows before dropping it.
 */
#include "mainwindow/windows/fMain.h"
#include "platform/Twips.h"
#include "platform/windows/FxImage.h"
#include "results/windows/FrmResults.h"
#include "runner/QuestionTypes.h"
#include "runner/windows/ClickLabel.h"
#include "runner/windows/FrmQMultSim.h"
#include "runner/windows/FrmWrong.h"
#include "runner/windows/QuestionWindowLauncher.h"
#include "startup/basGlobals.h"
#include "storage/SettingsStore.h"
#include "support/TestHarness.h"
#include "support/windows/MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>

using platform::FxImage;
using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

const QString kTitle = QStringLiteral("Tesmora Test");

// Reads the widget's own hidden flag rather than isVisible, so a control counts as shown even
// while its window or a parent is not on screen.
bool shown(const QWidget *widget) {
    return !widget->isHidden();
}

// Drops a picture control onto another as a finished drag delivers it; true when the target
// took the drag.
bool drop(FxImage *source, FxImage *target) {
    // The unique_ptr owns the mime data from createDragData and frees it once both events have
    // been sent.
    std::unique_ptr<QMimeData> data(source->createDragData());
    // Both events arrive at the target's centre, so the point always lies inside the target.
    const QPoint at = target->rect().center();
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    // sendEvent is synchronous, so acceptance can be read straight away; a refused enter ends the
    // drag as a real one would, with no drop delivered.
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

bool showsFile(const FxImage *picture, const QString &name) {
    // Matches the last path segment without regard to case, so a picture is known by its file name
    // whatever folder it came from; the leading slash keeps a longer name ending in the same
    // letters from matching.
    return picture->picturePath().endsWith(QLatin1Char('/') + name, Qt::CaseInsensitive);
}

// The row whose shown item is the item that belongs in row `row`.
int itemFor(const FrmQMultSim *w, int row) {
    // The question the window shows now; PairItems[row] names the item that belongs in that row.
    const SessionQuestion &q = w->question(w->position());
    // dragRowCount is the last row index, not the number of rows, so the loop is inclusive: with
    // four rows it is 3 and i runs 0 to 3.
    for (int i = 0; i <= w->dragRowCount(); ++i) {
        if (w->PicLAns.at(i)->tag() == q.PairItems[std::size_t(row)])
            return i;
    }
    // Callers index PicLAns with the result without checking, so they count on every row's item
    // being on show.
    return -1;
}

// An item that does not belong in row `row`.
int wrongItemFor(const FrmQMultSim *w, int row) {
    // The next item index, wrapping past the last row: with dragRowCount 3 and the right item at
    // 3, (3 + 1) % 4 gives 0. It differs from the right index whenever there are two or more rows.
    return (itemFor(w, row) + 1) % (w->dragRowCount() + 1);
}

} // namespace

// Qt Test runs every private slot as a test, calling init before and cleanup after each; a slot
// with a _data twin runs once per data row.
class TstQuestionLayouts : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;
    // The exam's main window set by openExam; null before it and after cleanup.
    fMain *main = nullptr;

    bool openExam(const QString &exam) {
        // Collects the stage directory's files that match these name patterns and hands them to
        // OpenStagedExam together with the exam.
        const QStringList content = QDir(QStringLiteral(TESMORA_STAGE_DIR))
                                        .entryList({"dd_*.png", "*.rgn", "netdiagram.png",
                                                    "lnx_perms.png", "Middle*.png", "error.png"});
        main = OpenStagedExam(*h, exam, content);
        // False when the exam could not be opened, so each test starts with QVERIFY on it.
        return main != nullptr;
    }

    // sim picks the mode: these tests pass "FALSE" for study, "TRUE" for exam and "FLASH" for
    // flash cards; only the flash-card test sets secretCheat.
    FrmQMultSim *start(const QString &sim, const QList<qint32> &qids, bool secretCheat = false) {
        return StartQuestionWindow(main, sim, qids, secretCheat);
    }

    // Finish of an exam: confirmed, the results window closed, the window in review.
    void finishIntoReview(FrmQMultSim *w) {
        // Queues Yes as the reply to the next message box, the confirmation the exit click asks
        // for.
        h->messages->answers = {platform::MsgAnswer::Yes};
        bool seen = false;
        // The click does not return while the results window runs modally, so a 10 ms timer,
        // serviced by that window's own event loop, is what finds and closes it.
        auto *poll = new QTimer(this);
        poll->setInterval(10);
        // seen is captured by reference, which holds because poll is deleted before this method
        // returns.
        connect(poll, &QTimer::timeout, poll, [poll, &seen] {
            auto *results = qobject_cast<FrmResults *>(QApplication::activeModalWidget());
            if (!results)
                return;
            // Stopped before the click so the timer cannot fire again while the results window
            // closes.
            poll->stop();
            seen = true;
            results->Command1->click();
        });
        poll->start();
        w->CmdExit->click();
        // Deleted here rather than left to its parent, so it cannot fire during a later test.
        delete poll;
        QVERIFY(seen);
        // In review the exit button reads E&xit, which is how the test knows the window has moved
        // into review.
        QCOMPARE(w->CmdExit->text(), QStringLiteral("E&xit"));
    }

    // Presses Tab in the active window until target has the focus; false when it never does.
    static bool tabTo(QWidget *window, QWidget *target) {
        // Key clicks go to the focus widget of the active window, so the window must be active
        // before tabbing.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        // 60 presses bound the walk, so a target outside the tab chain ends the loop instead of
        // cycling forever.
        for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i) {
            QWidget *focus = QApplication::focusWidget();
            // Sent to the current focus widget, or to the window while nothing has focus yet.
            QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
        }
        return QApplication::focusWidget() == target;
    }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() {
        // Session windows go before the harness, and main is cleared so no test reaches a window
        // from an earlier one.
        DeleteSessionWindows();
        main = nullptr;
        h.reset();
    }

    // A fill-in question answered wrong, then answered again after Back; Next and Back both record
    // the typed text and judge it.
    void fillInAnsweredWrongThenRight() {
        QVERIFY(openExam(QStringLiteral("networking.rec")));
        // QID 9: the plain pattern 255.255.255.192; QID 25: #KEYWORD(NTP).
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {9, 25});
        QVERIFY(w);
        QCOMPARE(w->TxtQType->text(), QStringLiteral("Type in the answer"));
        QVERIFY(shown(w->txtAnswer) && w->txtAnswer->toPlainText().isEmpty());
        // Not one of the five choice rows shows for a typed answer.
        for (std::size_t i = 0; i < 5; ++i)
            QVERIFY(!shown(w->ChkAnsw[i]) && !shown(w->OpAnsw[i]) && !shown(w->lblAnsw[i]));
        QVERIFY(!shown(w->CmdReset) && !shown(w->PicHotSpot) && !shown(w->lblHotSpot));
        // One line of text plus 400 twips, 400 below the question text.
        QCOMPARE(w->lblAnsw[0]->text(), QStringLiteral(" One liner"));
        // lblAnsw[0] holds a single line, so its height in twips is the line height the box's size
        // is built from.
        const int line = pixelsToTwips(w->lblAnsw[0]->height());
        QCOMPARE(w->txtAnswer->y(), twipsToPixels(w->questionTextBottom() + 400));
        // With a 240-twip line the box is 640 twips tall, starting 400 twips below the question
        // text.
        QCOMPARE(w->txtAnswer->height(), twipsToPixels(line + 400));
        QCOMPARE(w->txtAnswer->x(), 0);
        QCOMPARE(w->txtAnswer->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        // Keys go into the box: letters, digits (8 is no Next here), dots.
        QTest::keyClicks(w->txtAnswer, QStringLiteral("255.255.255.128"));
        // Positions count from 1, and typing left the window on the first question.
        QCOMPARE(w->position(), 1);
        w->CmdNext->click();
        QCOMPARE(w->position(), 2);
        QCOMPARE(w->question(1).UserCode, qint16(1));
        // Answers[1] keeps the text exactly as typed, wrong or not.
        QCOMPARE(w->question(1).Answers[1], QStringLiteral("255.255.255.128"));
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("WRONG"));
        // The second question has no earlier answer, so the box comes up empty.
        QVERIFY(w->txtAnswer->toPlainText().isEmpty());

        // The keyword is found in any letter case, anywhere in the text.
        QTest::keyClicks(w->txtAnswer, QStringLiteral("It is ntp, on UDP 123"));
        w->CmdBack->click(); // Back records a typed answer too
        // The label reports the answer just recorded, question 2's, even though the window has
        // moved back to question 1.
        QCOMPARE(w->question(2).UserCode, AnswerCode::TextCorrect);
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("RIGHT"));
        QCOMPARE(w->position(), 1);
        // Returning shows the text typed before.
        QCOMPARE(w->txtAnswer->toPlainText(), QStringLiteral("255.255.255.128"));
        w->txtAnswer->selectAll();
        // selectAll makes the typing replace the old text; the space inside the address is still
        // judged correct below, so the check tolerates it.
        QTest::keyClicks(w->txtAnswer, QStringLiteral("255.255.255. 192"));
        w->CmdNext->click();
        QCOMPARE(w->question(1).UserCode, AnswerCode::TextCorrect);
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("RIGHT"));
        // Question 9 was judged wrong first, and its later right answer does not put it on
        // rightList; askedList keeps the order asked.
        QCOMPARE(w->tally().rightList.qids(), QList<qint32>{25});
        QCOMPARE(w->tally().askedList.qids(), (QList<qint32>{9, 25}));
    }

    // Essay layout, and F4 showing the model answer, with Cheat on.
    void essayBoxAndModelAnswer() {
        QVERIFY(openExam(QStringLiteral("networking.rec")));
        // Cheat is set before the window starts, for the F4 reveals below.
        PutSetting(QStringLiteral("Cheat"), QStringLiteral("TRUE"));
        // QID 7: #KEYWORD(SYN) AND KEYWORD(ACK), with a model answer.
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {7, 9});
        QVERIFY(w);
        const int line = pixelsToTwips(w->lblAnsw[0]->height());
        // An essay box is 35 lines tall.
        QCOMPARE(w->txtAnswer->height(), twipsToPixels(line * 35));
        QVERIFY(shown(w->VScroll1));
        // The window's scroll bar sits at the viewport's right edge, clear of most of the box's.
        QVERIFY(qAbs(w->VScroll1->geometry().right() - w->picWindow->geometry().right()) <= 1);
        // The background holds the box plus 750 twips: with question text ending at 1000 twips and
        // a 240-twip line, 1000 + 8400 + 750 = 10150 twips.
        QCOMPARE(w->picBack->height(), twipsToPixels(w->questionTextBottom() + line * 35 + 750));
        // The \r goes in as Return, which the box stores as a newline, as typed shows.
        QTest::keyClicks(w->txtAnswer, QStringLiteral("The client sends SYN,\rthe server "));
        QTest::keyClicks(w->txtAnswer, QStringLiteral("answers SYN-ACK, the client says \"ACK\"."));
        const QString typed = QStringLiteral(
            "The client sends SYN,\nthe server answers SYN-ACK, the client says \"ACK\".");
        // The correct answer of an essay is its model answer, shown in the box read-only.
        QTest::keyRelease(w, Qt::Key_F4);
        QVERIFY(w->answerShown());
        QVERIFY(w->txtAnswer->toPlainText().startsWith(QStringLiteral("TCP uses a three-way")));
        QVERIFY(w->txtAnswer->isReadOnly());
        // Next judges the text typed before F4, not the model answer shown in the box.
        w->CmdNext->click();
        QCOMPARE(w->question(1).UserCode, AnswerCode::TextCorrect);
        QCOMPARE(w->question(1).Answers[1], typed);
        // A fill-in question's correct answer is its pattern.
        QTest::keyRelease(w, Qt::Key_F4);
        QCOMPARE(w->txtAnswer->toPlainText(), QStringLiteral("255.255.255.192"));
    }

    // Show Answer in the result window puts the model answer into the box; Next still judges
    // what the user typed, and the typed text comes back when the question is shown again.
    void essayShowAnswerKeepsTheTypedText() {
        QVERIFY(openExam(QStringLiteral("networking.rec")));
        // With Prompt on, a wrong answer opens FrmWrong modally from Next.
        PutSetting(QStringLiteral("Prompt"), QStringLiteral("TRUE"));
        PutSetting(QStringLiteral("Cheat"), QStringLiteral("TRUE"));
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {7, 9});
        QVERIFY(w);
        QTest::keyClicks(w->txtAnswer, QStringLiteral("No idea"));
        bool shownAnswer = false;
        // WhenModal polls for the FrmWrong that Next opens; the QPointer becomes null if the timer
        // is already gone, so the delete below works either way.
        QPointer<QTimer> poll = WhenModal<FrmWrong>(this, [&shownAnswer](FrmWrong *results) {
            shownAnswer = true;
            results->cmdShowAnswer->click();
        });
        w->CmdNext->click();
        delete poll;
        QVERIFY(shownAnswer);
        // Show Answer keeps the window on question 1 instead of moving on.
        QCOMPARE(w->position(), 1);
        QVERIFY(w->txtAnswer->toPlainText().startsWith(QStringLiteral("TCP uses a three-way")));
        QVERIFY(w->txtAnswer->isReadOnly());
        QCOMPARE(w->question(1).Answers[1], QStringLiteral("No idea"));

        // The second Next judges the stored "No idea", not the model answer on screen.
        w->CmdNext->click();
        QCOMPARE(w->position(), 2);
        QCOMPARE(w->question(1).UserCode, AnswerCode::TextWrong);
        QCOMPARE(w->question(1).Answers[1], QStringLiteral("No idea"));
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("WRONG!"));
        QVERIFY(w->tally().rightList.qids().isEmpty());
        // Going back swaps the model answer out for the user's text and makes the box editable
        // again.
        w->CmdBack->click();
        QCOMPARE(w->position(), 1);
        QCOMPARE(w->txtAnswer->toPlainText(), QStringLiteral("No idea"));
        QVERIFY(!w->txtAnswer->isReadOnly());

        // Typing into the box while it shows the model answer goes on with the user's text.
        QTest::keyRelease(w, Qt::Key_F4);
        QVERIFY(w->txtAnswer->isReadOnly());
        // The first key typed brings the user's text back and adds to it.
        QTest::keyClicks(w->txtAnswer, QStringLiteral(", SYN"));
        QVERIFY(!w->txtAnswer->isReadOnly());
        QCOMPARE(w->txtAnswer->toPlainText(), QStringLiteral("No idea, SYN"));
    }

    // A drag-and-drop question answered wrong by mouse, reset, then answered right from the
    // keyboard.
    void dragAndDropWrongThenRight() {
        QVERIFY(openExam(QStringLiteral("networking.rec")));
        // QID 4: four protocols onto four OSI layers.
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {4, 9});
        QVERIFY(w);
        const SessionQuestion &q = w->question(1);
        QCOMPARE(w->TxtQType->text(), QStringLiteral("Drag and Drop"));
        // dragRowCount is the last row index: 3 for four rows.
        QCOMPARE(w->dragRowCount(), 3);
        QCOMPARE(w->PicLAns.size(), 4);
        QVERIFY(shown(w->CmdReset) && w->CmdReset->isEnabled());
        QCOMPARE(w->CmdReset->text(), QStringLiteral("&Reset All"));
        QVERIFY(!shown(w->txtAnswer));
        // An empty slot shows MiddleImageG.png here; in exam mode and review it is
        // MiddleImageW.png.
        QCOMPARE(w->emptySlotPicture(), QStringLiteral("MiddleImageG.png"));
        // y walks down the rows in twips, each row starting 150 twips below the slot above it.
        int y = w->dragFirstTop();
        QCOMPARE(y, w->questionTextBottom() + 500);
        for (int r = 0; r < 4; ++r) {
            FxImage *item = w->PicLAns.at(r);
            FxImage *slot = w->PicMAns.at(r);
            FxImage *target = w->PicRAns.at(r);
            QVERIFY(shown(item) && shown(slot) && shown(target));
            QCOMPARE(item->tag(), q.DragItems[std::size_t(r)]);
            QVERIFY(showsFile(item, q.DragItems[std::size_t(r)]));
            QVERIFY(showsFile(target, q.PairTargets[std::size_t(r)]));
            QVERIFY(showsFile(slot, QStringLiteral("MiddleImageG.png")));
            // Items sit 120 twips in; slots 720 twips past the item's width; targets 1320 past
            // both widths. With 1000-twip items and slots, slots start at 1720 and targets at
            // 3320.
            QCOMPARE(item->pos(), QPoint(twipsToPixels(120), twipsToPixels(y)));
            QCOMPARE(slot->x(), twipsToPixels(pixelsToTwips(item->width()) + 720));
            QCOMPARE(target->x(), twipsToPixels(pixelsToTwips(item->width()) +
                                                pixelsToTwips(slot->width()) + 1320));
            y += pixelsToTwips(slot->height()) + 150;
        }
        // The background ends 500 twips below the last row plus its 150-twip gap.
        QCOMPARE(w->picBack->height(), twipsToPixels(y + 500));

        // The same item in two slots fills both, and the answer is wrong.
        FxImage *first = w->PicLAns.at(itemFor(w, 0));
        QVERIFY(drop(first, w->PicMAns.at(0)));
        // The item is copied, not moved: it stays in its column and fills both slots.
        QVERIFY(drop(first, w->PicMAns.at(1)));
        QCOMPARE(q.PlacedItems[0], q.PairItems[0]);
        QCOMPARE(q.PlacedItems[1], q.PairItems[0]);
        QVERIFY(showsFile(w->PicMAns.at(1), q.PairItems[0]));
        // A filled slot takes the item's picture width, so its target moves to width + 720 + width
        // + 600, that is 2 * width + 1320.
        const int width = pixelsToTwips(first->pictureSize().width());
        QCOMPARE(w->PicMAns.at(1)->pos(),
                 QPoint(twipsToPixels(width + 720), w->PicLAns.at(1)->y()));
        QCOMPARE(w->PicRAns.at(1)->x(), twipsToPixels(2 * width + 1320));
        // A slot dropped onto a slot changes nothing.
        QVERIFY(drop(w->PicMAns.at(0), w->PicMAns.at(2)));
        QVERIFY(q.PlacedItems[2].isEmpty());
        QVERIFY(showsFile(w->PicMAns.at(2), QStringLiteral("MiddleImageG.png")));
        // Rows 2 and 3 get their own items; row 1 still holds row 0's item, so the answer is
        // wrong.
        for (int r = 2; r < 4; ++r)
            QVERIFY(drop(w->PicLAns.at(itemFor(w, r)), w->PicMAns.at(r)));
        w->CmdNext->click();
        QCOMPARE(w->question(1).UserCode, AnswerCode::PictureWrong);
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("WRONG"));

        // Back shows the drops of the earlier visit; Reset empties them all.
        w->CmdBack->click();
        QCOMPARE(w->position(), 1);
        QVERIFY(showsFile(w->PicMAns.at(1), q.PairItems[0]));
        // Reset empties every slot and puts each back at the same x, row 0 at the first row's top.
        w->CmdReset->click();
        for (int r = 0; r < 4; ++r) {
            QVERIFY(q.PlacedItems[std::size_t(r)].isEmpty());
            QVERIFY(showsFile(w->PicMAns.at(r), QStringLiteral("MiddleImageG.png")));
            QCOMPARE(w->PicMAns.at(r)->x(), w->PicMAns.at(0)->x());
        }
        QCOMPARE(w->PicMAns.at(0)->y(), twipsToPixels(w->dragFirstTop()));

        // From the keyboard: Space takes an item up, Space on a slot puts it there.
        for (int r = 0; r < 4; ++r) {
            FxImage *item = w->PicLAns.at(itemFor(w, r));
            // Items are in the tab chain, so the keyboard can reach them.
            QVERIFY(item->focusPolicy() & Qt::TabFocus);
            QTest::keyClick(item, Qt::Key_Space);
            QCOMPARE(FxImage::takenUp(), item);
            // Return on a slot puts the item there just as Space does.
            QTest::keyClick(w->PicMAns.at(r), Qt::Key_Return);
            QCOMPARE(FxImage::takenUp(), nullptr);
        }
        // An item taken up and then left is put down with the question.
        QTest::keyClick(w->PicLAns.at(0), Qt::Key_Space);
        QCOMPARE(FxImage::takenUp(), w->PicLAns.at(0));
        // Taking item 0 up changes no placement, so the answer stays right.
        QCOMPARE(q.PlacedItems, q.PairItems);
        w->CmdNext->click();
        QCOMPARE(w->question(1).UserCode, AnswerCode::PictureRight);
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("RIGHT"));
        // The drag-and-drop controls go with the question.
        QCOMPARE(w->PicLAns.size(), 1);
        QVERIFY(!shown(w->PicLAns.at(0)) && !shown(w->PicMAns.at(0)) && !shown(w->CmdReset));
        QCOMPARE(FxImage::takenUp(), nullptr);
    }

    // The result label keeps clear of the buttons a question adds, and those of each other.
    void resultRowKeepsApart_data() {
        // Each row starts a question whose drag buttons share the result row, maximised or not.
        QTest::addColumn<int>("qid");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("drag and drop with a case study") << 18 << false;
        QTest::newRow("drag and drop") << 4 << false;
        QTest::newRow("maximised") << 18 << true;
    }
    void resultRowKeepsApart() {
        QFETCH(int, qid);
        QFETCH(bool, maximized);
        QVERIFY(openExam(QStringLiteral("networking.rec")));
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {qid, 9});
        QVERIFY(w);
        if (maximized) {
            w->showMaximized();
            // QTRY_VERIFY waits, since the window system maximises asynchronously.
            QTRY_VERIFY(w->isMaximized());
        }
        w->SetResultLabel(QStringLiteral("WRONG!"));
        QVERIFY(shown(w->CmdReset));
        QCOMPARE(shown(w->cmdCaseStudy), qid == 18);
        const QFontMetrics metrics(w->LblCorrect->font());
        // The label is wide enough for its longest text.
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("WRONG!")) <= w->LblCorrect->width());
        // Walks left to right: each shown button starts at least 6 pixels after the last right
        // edge, and its caption fits inside it.
        int right = w->LblCorrect->geometry().right();
        for (QPushButton *button : {w->CmdReset, w->cmdCaseStudy, w->cmdDisplay, w->CmdBack}) {
            if (!shown(button))
                continue;
            QVERIFY2(button->x() - right >= 6, qPrintable(button->objectName()));
            // The & marks a mnemonic and is not drawn, so it is dropped before measuring.
            const QString caption = QString(button->text()).remove(QLatin1Char('&'));
            QVERIFY(QFontMetrics(button->font()).horizontalAdvance(caption) < button->width());
            right = button->geometry().right();
        }
    }

    // Items dropped by keys alone give the same answer, and the same slots on the screen, as
    // the mouse: the same question twice, dragged once and worked by keys the second time.
    void dragAndDropByKeysAlone() {
        QVERIFY(openExam(QStringLiteral("networking.rec")));
        // The same question twice, so position 2 has the same rows and items as position 1.
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {4, 4});
        QVERIFY(w);
        // Rows 0 and 2 right, row 1 wrong, row 3 empty.
        QVERIFY(drop(w->PicLAns.at(itemFor(w, 0)), w->PicMAns.at(0)));
        QVERIFY(drop(w->PicLAns.at(wrongItemFor(w, 1)), w->PicMAns.at(1)));
        QVERIFY(drop(w->PicLAns.at(itemFor(w, 2)), w->PicMAns.at(2)));
        // A copy, since the reference would follow the window's later changes.
        const SessionQuestion::Five byMouse = w->question(1).PlacedItems;
        QList<QRect> slotsByMouse;
        for (const FxImage *slot : std::as_const(w->PicMAns))
            slotsByMouse << slot->geometry();
        w->CmdNext->click();
        const qint16 codeByMouse = w->question(1).UserCode;
        QCOMPARE(w->position(), 2);

        // Null whenever the focus is not on a picture control.
        const auto focused = [] {
            return qobject_cast<FxImage *>(QApplication::focusWidget());
        };
        const auto press = [](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key);
        };
        // The arrows: up and down within a column, left and right between item and slot.
        const auto arrowTo = [&](FxImage *target) {
            // At most 12 presses: each moves one row toward the target's row, then one across
            // between item and slot; four rows need at most four.
            for (int i = 0; i < 12 && focused() != target; ++i) {
                FxImage *at = focused();
                const bool item = w->PicLAns.contains(at);
                // indexOf gives -1 for a widget in neither list, which still compares below as a
                // row.
                const qsizetype row = item ? w->PicLAns.indexOf(at) : w->PicMAns.indexOf(at);
                const qsizetype targetRow = w->PicLAns.contains(target)
                                                ? w->PicLAns.indexOf(target)
                                                : w->PicMAns.indexOf(target);
                if (row != targetRow)
                    press(row < targetRow ? Qt::Key_Down : Qt::Key_Up);
                else
                    press(item ? Qt::Key_Right : Qt::Key_Left);
            }
            return focused() == target;
        };
        const auto place = [&](int item, int row) {
            // Space picks the item up; its description then says so for screen readers.
            QVERIFY(arrowTo(w->PicLAns.at(item)));
            press(Qt::Key_Space);
            QCOMPARE(FxImage::takenUp(), w->PicLAns.at(item));
            QCOMPARE(w->PicLAns.at(item)->accessibleDescription(), QStringLiteral("Picked up"));
            // Tab goes from an item to its own slot.
            press(Qt::Key_Tab);
            QCOMPARE(focused(), w->PicMAns.at(item));
            QVERIFY(arrowTo(w->PicMAns.at(row)));
            press(Qt::Key_Return);
            QCOMPARE(FxImage::takenUp(), nullptr);
            // A filled slot is described by the name of the item in it.
            QCOMPARE(w->PicMAns.at(row)->accessibleDescription(),
                     w->PicLAns.at(item)->accessibleName());
        };

        // Tab first into the item column, as a keyboard user would.
        QVERIFY(tabTo(w, w->PicLAns.at(0)));
        // Items and targets are called by the text their pictures carry, slots by their row.
        QCOMPARE(w->PicLAns.at(itemFor(w, 0))->accessibleName(), QStringLiteral("HTTP"));
        QCOMPARE(w->PicRAns.at(0)->accessibleName(), QStringLiteral("Application layer (7)"));
        QCOMPARE(w->PicMAns.at(3)->accessibleName(), QStringLiteral("Slot 4"));
        QCOMPARE(w->PicMAns.at(3)->accessibleDescription(), QStringLiteral("Empty"));
        // Row 3 is filled first so Delete can empty it at the end, matching the mouse placement
        // where row 3 stayed empty.
        place(itemFor(w, 3), 3);
        place(itemFor(w, 0), 0);
        place(wrongItemFor(w, 1), 1);
        place(itemFor(w, 2), 2);
        // Delete empties the slot it is pressed on, Backspace too; nothing else changes.
        QVERIFY(arrowTo(w->PicMAns.at(3)));
        press(Qt::Key_Delete);
        // Backspace on the now-empty slot keeps it empty.
        press(Qt::Key_Backspace);
        QCOMPARE(w->PicMAns.at(3)->accessibleDescription(), QStringLiteral("Empty"));
        QVERIFY(showsFile(w->PicMAns.at(3), QStringLiteral("MiddleImageG.png")));

        // Same placement and same slot geometry as the mouse gave.
        QCOMPARE(w->question(2).PlacedItems, byMouse);
        for (qsizetype r = 0; r < w->PicMAns.size(); ++r)
            QCOMPARE(w->PicMAns.at(r)->geometry(), slotsByMouse.at(r));
        w->CmdNext->click();
        QCOMPARE(w->question(2).UserCode, codeByMouse);
    }

    void keyAPlacesEveryItemUnderTheCheatRules_data() {
        QTest::addColumn<QString>("sim");
        QTest::addColumn<bool>("placed");
        // In study mode A places every item; in exam mode it does nothing.
        QTest::newRow("study") << "FALSE" << true;
        QTest::newRow("exam") << "TRUE" << false;
    }
    void keyAPlacesEveryItemUnderTheCheatRules() {
        QFETCH(QString, sim);
        QFETCH(bool, placed);
        QVERIFY(openExam(QStringLiteral("networking.rec")));
        FrmQMultSim *w = start(sim, {18, 4});
        QVERIFY(w);
        const SessionQuestion &q = w->question(1);
        // Question 18 has five rows, last index 4.
        QCOMPARE(w->dragRowCount(), 4);
        QTest::keyClick(w, Qt::Key_A);
        QCOMPARE(q.PlacedItems == q.PairItems, placed);
        QCOMPARE(w->answerShown(), placed);
        // All five slots show their right item only when A placed them.
        for (int r = 0; r < 5; ++r)
            QCOMPARE(showsFile(w->PicMAns.at(r), q.PairItems[std::size_t(r)]), placed);
        if (sim == QStringLiteral("TRUE"))
            QCOMPARE(w->emptySlotPicture(), QStringLiteral("MiddleImageW.png"));
    }

    // Points are pixel positions inside PicHotSpot; wrongRegion names the region the wrong point
    // falls in.
    void hotSpotClicks_data() {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<int>("qid");
        QTest::addColumn<QPoint>("right");
        QTest::addColumn<QPoint>("wrong");
        QTest::addColumn<QString>("wrongRegion");
        QTest::addColumn<QPoint>("outside");
        QTest::addColumn<int>("nextQid");
        QTest::newRow("network diagram, switch")
            << "networking.rec" << 27 << QPoint(480, 78) << QPoint(200, 60) << "device-A"
            << QPoint(5, 5) << 9;
        QTest::newRow("ls line, owner") << "linux.rec" << 10 << QPoint(220, 60) << QPoint(80, 60)
                                        << "r-x" << QPoint(260, 60) << 2;
    }
    void hotSpotClicks() {
        QFETCH(QString, exam);
        QFETCH(int, qid);
        QFETCH(QPoint, right);
        QFETCH(QPoint, wrong);
        QFETCH(QString, wrongRegion);
        QFETCH(QPoint, outside);
        QFETCH(int, nextQid);
        QVERIFY(openExam(exam));
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {qid, nextQid});
        QVERIFY(w);
        const SessionQuestion &q = w->question(1);
        QCOMPARE(w->TxtQType->text(), QStringLiteral("Click on the Hot Spots"));
        QVERIFY(shown(w->PicHotSpot) && shown(w->lblHotSpot) && w->PicHotSpot->hasPicture());
        QCOMPARE(w->lblHotSpot->text(), QString());
        const QSize picture = w->PicHotSpot->size();
        // Picture area top in twips, 500 below the question text.
        const int top = w->questionTextBottom() + 500;
        // Centred across the background: with a 9000-twip background and a 6000-twip picture, x is
        // 1500 twips; y is 300 twips below top.
        QCOMPARE(w->PicHotSpot->pos(), QPoint(twipsToPixels((pixelsToTwips(w->picBack->width()) -
                                                             pixelsToTwips(picture.width())) /
                                                            2),
                                              twipsToPixels(top + 300)));
        // The label sits under the picture, 550 twips below top plus the picture's height, as wide
        // as the picture and 300 twips tall.
        QCOMPARE(w->lblHotSpot->geometry(),
                 QRect(w->PicHotSpot->x(),
                       twipsToPixels(top + pixelsToTwips(picture.height()) + 550), picture.width(),
                       twipsToPixels(300)));

        // A click in a region records its name and shows it in the label.
        QTest::mouseClick(w->PicHotSpot, Qt::LeftButton, {}, wrong);
        QCOMPARE(w->lblHotSpot->text(), wrongRegion);
        QCOMPARE(q.HotSpotChosen, wrongRegion);
        // A click outside every region leaves the choice in place.
        QTest::mouseClick(w->PicHotSpot, Qt::LeftButton, {}, outside);
        QCOMPARE(w->lblHotSpot->text(), wrongRegion);
        w->CmdNext->click();
        QCOMPARE(w->question(1).UserCode, AnswerCode::PictureWrong);
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("WRONG"));

        w->CmdBack->click();
        QCOMPARE(w->lblHotSpot->text(), wrongRegion);
        QTest::mouseClick(w->PicHotSpot, Qt::LeftButton, {}, right);
        // HotSpotChosen keeps the region's own case, while Answers[0] holds it in upper case.
        QCOMPARE(q.HotSpotChosen.toUpper(), q.Answers[0]); // names compare without regard to case
        w->CmdNext->click();
        QCOMPARE(w->question(1).UserCode, AnswerCode::PictureRight);
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("RIGHT"));
    }

    // The keyboard's way gives the same answer as the mouse: the same question twice, clicked
    // once and answered by keys alone the second time.
    void hotSpotByKeysAlone_data() {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<int>("qid");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("region");
        QTest::newRow("network diagram, the switch")
            << "networking.rec" << 27 << QPoint(480, 78) << "device-D";
        QTest::newRow("network diagram, the firewall")
            << "networking.rec" << 27 << QPoint(200, 60) << "device-A";
        QTest::newRow("ls line, group permissions") << "linux.rec" << 10 << QPoint(80, 60) << "r-x";
    }
    void hotSpotByKeysAlone() {
        QFETCH(QString, exam);
        QFETCH(int, qid);
        QFETCH(QPoint, at);
        QFETCH(QString, region);
        QVERIFY(openExam(exam));
        // The same question twice, so question 2 is the keyboard run on the same picture.
        FrmQMultSim *w = start(QStringLiteral("FALSE"), {qid, qid});
        QVERIFY(w);
        QTest::mouseClick(w->PicHotSpot, Qt::LeftButton, {}, at);
        QCOMPARE(w->question(1).HotSpotChosen, region);
        w->CmdNext->click();
        const qint16 byMouse = w->question(1).UserCode;

        // Tab reaches the picture; its cross-hair starts in the middle of the picture.
        QVERIFY(tabTo(w, w->PicHotSpot));
        QVERIFY(w->PicHotSpot->crossHairShown());
        QPoint cross = w->PicHotSpot->crossHair();
        const auto step = [w](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            QTest::keyClick(w->PicHotSpot, key, modifiers);
        };
        for (const bool horizontal : {true, false}) {
            // The signed distance picks the arrow; its size then gives the number of presses.
            int distance = horizontal ? at.x() - cross.x() : at.y() - cross.y();
            const Qt::Key key = horizontal ? (distance < 0 ? Qt::Key_Left : Qt::Key_Right)
                                           : (distance < 0 ? Qt::Key_Up : Qt::Key_Down);
            distance = std::abs(distance);
            // Shift moves by the large step until less than one is left, then plain keys by the
            // small step: were the steps 20 and 5, a distance of 47 would take two large and one
            // small, leaving 2.
            for (; distance >= FxImage::kCrossHairLargeStep;
                 distance -= FxImage::kCrossHairLargeStep)
                step(key, Qt::ShiftModifier);
            for (; distance >= FxImage::kCrossHairStep; distance -= FxImage::kCrossHairStep)
                step(key, Qt::NoModifier);
        }
        cross = w->PicHotSpot->crossHair();
        // Each axis stops less than one small step short, so together they are under two steps
        // away.
        QVERIFY((cross - at).manhattanLength() < 2 * FxImage::kCrossHairStep);
        // Moving chooses nothing; the region the cross-hair stands in is its description.
        QVERIFY(w->question(2).HotSpotChosen.isEmpty());
        QCOMPARE(w->PicHotSpot->accessibleDescription(), region);
        // Return chooses the region under the cross-hair.
        QTest::keyClick(w->PicHotSpot, Qt::Key_Return);
        QCOMPARE(w->lblHotSpot->text(), region);
        QCOMPARE(w->question(2).HotSpotChosen, region);
        w->CmdNext->click();
        QCOMPARE(w->question(2).UserCode, byMouse);
    }

    void flashCardsRevealEachType() {
        QVERIFY(openExam(QStringLiteral("networking.rec")));
        // secretCheat is set, and in flash mode each type is revealed by keys.
        FrmQMultSim *w = start(QStringLiteral("FLASH"), {9, 7, 4, 27}, true);
        QVERIFY(w);
        const QString caption = QStringLiteral("Press F4 to view correct answer");

        // Fill in the blank: the box is there; F4 shows the pattern.
        QCOMPARE(w->TxtQType->text(), caption);
        QVERIFY(shown(w->txtAnswer));
        QTest::keyRelease(w, Qt::Key_F4);
        QCOMPARE(w->txtAnswer->toPlainText(), QStringLiteral("255.255.255.192"));
        w->CmdNext->click();

        // Essay: F4 shows the model answer.
        QTest::keyRelease(w, Qt::Key_F4);
        QVERIFY(w->txtAnswer->toPlainText().startsWith(QStringLiteral("TCP uses a three-way")));
        w->CmdNext->click();

        // Drag and drop: the rows are laid out hidden, each item beside its own target.
        QCOMPARE(w->position(), 3);
        QCOMPARE(w->TxtQType->text(), caption);
        const SessionQuestion &dd = w->question(3);
        QVERIFY(!shown(w->CmdReset));
        for (int r = 0; r <= w->dragRowCount(); ++r) {
            QVERIFY(!shown(w->PicLAns.at(r)) && !shown(w->PicMAns.at(r)));
            QVERIFY(!shown(w->PicRAns.at(r)));
            // In flash mode each item is laid out in its own row, beside its target.
            QCOMPARE(w->PicLAns.at(r)->tag(), dd.PairItems[std::size_t(r)]);
        }
        // X shows the items and targets but leaves the slots hidden.
        QTest::keyRelease(w, Qt::Key_X);
        for (int r = 0; r <= w->dragRowCount(); ++r) {
            QVERIFY(shown(w->PicLAns.at(r)) && shown(w->PicRAns.at(r)));
            QVERIFY(!shown(w->PicMAns.at(r)));
        }
        QVERIFY(w->answerShown());
        w->CmdNext->click();

        // Hot spot: the picture shows, the hidden label holds the answer; clicks change nothing.
        QVERIFY(shown(w->PicHotSpot) && !shown(w->lblHotSpot));
        QCOMPARE(w->lblHotSpot->text(), QStringLiteral("device-D"));
        // A click on another region does not change the hidden answer or record a choice.
        QTest::mouseClick(w->PicHotSpot, Qt::LeftButton, {}, QPoint(200, 60));
        QCOMPARE(w->lblHotSpot->text(), QStringLiteral("device-D"));
        QVERIFY(w->question(4).HotSpotChosen.isEmpty());
        QTest::keyRelease(w, Qt::Key_F4);
        QVERIFY(shown(w->lblHotSpot));
        QCOMPARE(w->lblHotSpot->text(), QStringLiteral("device-D"));
    }

    void reviewShowsResultsAndBothAnswers() {
        QVERIFY(openExam(QStringLiteral("networking.rec")));
        // Exam mode, so results wait until the exam is finished.
        FrmQMultSim *w = start(QStringLiteral("TRUE"), {9, 7, 4, 27});
        QVERIFY(w);
        QTest::keyClicks(w->txtAnswer, QStringLiteral("255.255.255.0"));
        w->CmdNext->click();
        QTest::keyClicks(w->txtAnswer, QStringLiteral("SYN, SYN-ACK, ACK"));
        w->CmdNext->click();
        const SessionQuestion &dd = w->question(3);
        // Row 0 right, row 1 wrong, rows 2 and 3 left empty.
        QVERIFY(drop(w->PicLAns.at(itemFor(w, 0)), w->PicMAns.at(0)));
        QVERIFY(drop(w->PicLAns.at(wrongItemFor(w, 1)), w->PicMAns.at(1)));
        w->CmdNext->click();
        // Before the finish the hot-spot label has a white background.
        QCOMPARE(w->lblHotSpot->palette().color(QPalette::Window), QColor(Qt::white));
        QTest::mouseClick(w->PicHotSpot, Qt::LeftButton, {}, QPoint(480, 78));
        // The window ends on the last question, the hot spot.
        finishIntoReview(w);

        // Hot spot: right; a click no longer changes the answer.
        QCOMPARE(w->position(), 4);
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("RIGHT"));
        // A right answer has no correct answer to toggle to.
        QVERIFY(!w->CmdYourAnswer->isEnabled());
        QCOMPARE(w->lblHotSpot->text(), QStringLiteral("device-D"));
        QTest::mouseClick(w->PicHotSpot, Qt::LeftButton, {}, QPoint(200, 60));
        QCOMPARE(w->lblHotSpot->text(), QStringLiteral("device-D"));
        QCOMPARE(w->question(4).HotSpotChosen, QStringLiteral("device-D"));

        // Drag and drop: wrong; the correct items, then the user's, and drops change nothing.
        w->CmdBack->click();
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("WRONG"));
        QCOMPARE(w->emptySlotPicture(), QStringLiteral("MiddleImageW.png"));
        QVERIFY(!w->CmdReset->isEnabled());
        // In review items no longer start drags by themselves.
        QVERIFY(!w->PicLAns.at(0)->dragAutomatic());
        const SessionQuestion::Five given = dd.PlacedItems;
        QVERIFY(w->CmdYourAnswer->isEnabled());
        QCOMPARE(w->CmdYourAnswer->text(), QStringLiteral("Correct &Answer"));
        // The toggle shows the right items in the slots without touching PlacedItems.
        w->CmdYourAnswer->click();
        QCOMPARE(w->CmdYourAnswer->text(), QStringLiteral("Your &Answer"));
        for (int r = 0; r <= w->dragRowCount(); ++r)
            QVERIFY(showsFile(w->PicMAns.at(r), dd.PairItems[std::size_t(r)]));
        QCOMPARE(dd.PlacedItems, given);
        w->CmdYourAnswer->click();
        QVERIFY(showsFile(w->PicMAns.at(1), given[1]));
        // Empty row 2 shows the exam's empty-slot picture.
        QVERIFY(showsFile(w->PicMAns.at(2), QStringLiteral("MiddleImageW.png")));
        // The drop is accepted but records nothing in review.
        QVERIFY(drop(w->PicLAns.at(0), w->PicMAns.at(2)));
        QCOMPARE(dd.PlacedItems, given);

        // Essay: right, nothing to toggle.
        w->CmdBack->click();
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("RIGHT"));
        QVERIFY(!w->CmdYourAnswer->isEnabled());
        QCOMPARE(w->txtAnswer->toPlainText(), QStringLiteral("SYN, SYN-ACK, ACK"));

        // Fill in: wrong; the toggle shows the pattern, then the typed text; nothing is typed.
        w->CmdBack->click();
        QCOMPARE(w->LblCorrect->text(), QStringLiteral("WRONG"));
        QVERIFY(w->CmdYourAnswer->isEnabled());
        QCOMPARE(w->CmdYourAnswer->text(), QStringLiteral("Correct &Answer"));
        // In review the typed text cannot be changed.
        QVERIFY(w->txtAnswer->isReadOnly());
        w->CmdYourAnswer->click();
        QCOMPARE(w->txtAnswer->toPlainText(), QStringLiteral("255.255.255.192"));
        w->CmdYourAnswer->click();
        QCOMPARE(w->txtAnswer->toPlainText(), QStringLiteral("255.255.255.0"));
        QCOMPARE(w->question(1).UserCode, AnswerCode::TextWrong);
    }
};

// QTEST_MAIN builds the QApplication and runs the slots; the moc include supplies Q_OBJECT code
// for a class defined in this .cpp.
QTEST_MAIN(TstQuestionLayouts)
#include "tst_questionlayouts.moc"
