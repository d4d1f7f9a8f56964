/*
 * Tests the review map window, which lays out one numbered label per question in columns on a tall
 * canvas scrolled inside a smaller view, with the buttons and filter box anchored to the bottom
 * edge. Each test builds a map through the helper, which sets the question count, the per-question
 * status and the review flag before calling Init and showing it. The tests then check label
 * positions in twips, scroll offsets, the placement read from and written to the settings, and the
 * wrong-only filter.
 */
#include "platform/Twips.h"
#include "runner/ExamResults.h"
#include "runner/windows/ClickLabel.h"
#include "runner/windows/FrmMap.h"
#include "startup/basGlobals.h"
#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"
#include "support/TestHarness.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

// Reads the explicit hidden flag, so a label counts as shown even when an ancestor is not visible.
bool shown(const QWidget *widget) {
    return !widget->isHidden();
}

// Walks every label the map has ever created, including ones left over from a larger earlier Init.
int shownLabels(const FrmMap *map) {
    int count = 0;
    for (const ClickLabel *label : map->lblNum)
        count += shown(label);
    return count;
}

} // namespace

// The review map on its own: the question window's part is covered by the exam tests.
class TstReviewMap : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

    // The fields must be set before Init, which reads them. Questions from rightFrom onwards get
    // MapStatus::Right and the earlier ones get 0; the default of 1 marks all of them right.
    static std::unique_ptr<FrmMap> map(int count, bool review, int rightFrom = 1) {
        auto m = std::make_unique<FrmMap>(nullptr);
        m->iNumQuestions = count;
        for (int j = 1; j <= count; ++j)
            m->questionStatus << (j >= rightFrom ? MapStatus::Right : 0);
        m->reviewMode = review;
        m->Init();
        m->show();
        return m;
    }

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    void tallCanvasScrolls() {
        auto m = map(60, false); // 8 rows to a column
        QCOMPARE(shownLabels(m.get()), 60);
        // The ninth label, index 8, starts the second column at the top row.
        QCOMPARE(m->lblNum[8]->pos(), QPoint(twipsToPixels(1140), twipsToPixels(120)));
        // 120 + 2520 + 285 + 700 = 3625 twips for eight rows.
        const int canvas = twipsToPixels(120 + 7 * 360 + 285 + 700);
        QCOMPARE(m->picHuge->height(), canvas);
        QVERIFY(m->picHuge->height() > m->picSmall->height());
        QVERIFY(shown(m->VScroll));
        QCOMPARE(m->VScroll->value(), 0);
        QCOMPARE(m->VScroll->singleStep(), 5);
        QCOMPARE(m->VScroll->pageStep(), 20);
        // At 100 the canvas moves up by its whole overflow over the view; at 50 it moves by half,
        // truncated by int().
        m->VScroll->setValue(100);
        QCOMPARE(m->picHuge->y(), -(canvas - m->picSmall->height()));
        m->VScroll->setValue(50);
        QCOMPARE(m->picHuge->y(), -int(0.5 * (canvas - m->picSmall->height())));

        // Shown again for fewer questions: the labels beyond them hide, the scroll bar too.
        m->iNumQuestions = 5;
        // A second Init reuses the existing 60 labels and hides the extras instead of deleting
        // them.
        m->Init();
        QCOMPARE(shownLabels(m.get()), 5);
        QCOMPARE(m->lblNum.size(), 60);
        QVERIFY(!shown(m->VScroll));
        QCOMPARE(m->picHuge->y(), 0);
    }

    void resizingKeepsTheControlsAtTheBottom() {
        auto m = map(10, true);
        QCOMPARE(m->width(), 573);
        m->resize(573, 500);
        // Each control sits at a fixed twip offset above this total; for example, CmdOK sits at
        // height - 950.
        const int height = pixelsToTwips(500) + 450; // the layout's offsets include the frame
        QCOMPARE(m->CmdOK->y(), twipsToPixels(height - 950));
        QCOMPARE(m->fra->y(), twipsToPixels(height - 1250));
        QCOMPARE(m->chkIncorrectOnly->y(), twipsToPixels(height - 750));
        QCOMPARE(m->picSmall->height(), twipsToPixels(height - 1440));
        QCOMPARE(m->VScroll->height(), twipsToPixels(height - 1440));
        m->resize(800, 500);
        QCOMPARE(m->width(), 573); // fixed width
    }

    void placementSharedWithTheAnalysis() {
        // Where the historical analysis window was left, with a width that does not apply.
        SetParam(basGlobals::SettingsText, QStringLiteral("LeftfrmScore"), QStringLiteral("300"));
        SetParam(basGlobals::SettingsText, QStringLiteral("TopfrmScore"), QStringLiteral("450"));
        SetParam(basGlobals::SettingsText, QStringLiteral("WidthfrmScore"), QStringLiteral("9000"));
        SetParam(basGlobals::SettingsText, QStringLiteral("HeightfrmScore"),
                 QStringLiteral("6000"));
        auto m = map(3, false);
        const QPoint origin = m->screen()->geometry().topLeft();
        QCOMPARE(m->pos() - origin, QPoint(20, 30));
        QCOMPARE(m->size(), QSize(573, 400));
        QCOMPARE(m->windowTitle(), QStringLiteral("Review"));
        QVERIFY(m->font().bold());

        // The close box ends it for good: no choice, the place and the filter kept.
        QPointer<FrmMap> window(m.release());
        window->move(origin + QPoint(40, 50));
        QVERIFY(window->close());
        QVERIFY(!window->chosenQuestion());
        QTRY_VERIFY(window.isNull());
        // The move to (40, 50) pixels is saved as 600 twips.
        QCOMPARE(GetParamLong(basGlobals::SettingsText, QStringLiteral("LeftfrmScore")), 600);
        QCOMPARE(GetParamLong(basGlobals::SettingsText, QStringLiteral("WidthfrmScore")),
                 pixelsToTwips(573));
        QCOMPARE(GetSetting(QStringLiteral("SHOWINCORRECTONLY")), QString()); // hidden box
    }

    void filterInReview() {
        PutSetting(QStringLiteral("SHOWINCORRECTONLY"), QStringLiteral("Y"));
        auto m = map(20, true, 4); // 1-3 wrong, 4-20 right
        QVERIFY(m->chkIncorrectOnly->isChecked());
        QCOMPARE(shownLabels(m.get()), 3);
        // With the filter on, the third wrong question sits at the top row at x 2040 twips.
        QCOMPARE(m->lblNum[2]->pos(), QPoint(twipsToPixels(2040), twipsToPixels(120)));
        m->chkIncorrectOnly->click();
        QCOMPARE(shownLabels(m.get()), 20);
        QCOMPARE(m->lblNum[3]->text(), QStringLiteral("4   R"));
        // Escape only hides the window, which the unique_ptr still owns, and saves the unchecked
        // filter as "N".
        QTest::keyClick(m.get(), Qt::Key_Escape); // as Close
        QVERIFY(!m->isVisible());
        QVERIFY(!m->chosenQuestion());
        QCOMPARE(GetSetting(QStringLiteral("SHOWINCORRECTONLY")), QStringLiteral("N"));
    }
};

QTEST_MAIN(TstReviewMap)
#include "tst_reviewmap.moc"
