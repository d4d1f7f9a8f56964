#include "platform/windows/ProgressBar.h"
#include "support/TestHarness.h"

#include <QProgressBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// A bar moved by long work: every value is set at once, but the bar is drawn at once only at
// its start and end and at most every kProgressPaintMs in between; the rest waits for the
// event loop.
class TstProgressBar : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHarness> h;

private slots:
    void init() { h = std::make_unique<TestHarness>(); }
    void cleanup() { h.reset(); }

    void valuesAndPaints_data() {
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<int>("paintsAtOnce");
        QTest::newRow("quick work: first and last value") << 100 << 0 << 2;
        QTest::newRow("every 10 ms: every fourth value") << 100 << 10 << 26;
        QTest::newRow("slow work: every value") << 100 << 50 << 101;
        QTest::newRow("stopped halfway: the first value") << 50 << 0 << 1;
    }

    void valuesAndPaints() {
        QFETCH(int, last);
        QFETCH(int, stepMs);
        QFETCH(int, paintsAtOnce);
        QWidget window;
        auto *bar = new QProgressBar(&window);
        bar->setRange(0, 100);
        (new QVBoxLayout(&window))->addWidget(bar);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        PaintCounter counter;
        bar->installEventFilter(&counter);
        for (int value = 0; value <= last; ++value) {
            platform::setProgress(bar, value);
            QCOMPARE(bar->value(), value);
            h->clock->advance(stepMs);
        }
        QCOMPARE(counter.paints, paintsAtOnce);
        QVERIFY(bar->updatesEnabled());
        // What was held back is drawn by the event loop.
        if (last < bar->maximum())
            QTRY_VERIFY(counter.paints > paintsAtOnce);
    }
};

QTEST_MAIN(TstProgressBar)
#include "tst_progressbar.moc"
