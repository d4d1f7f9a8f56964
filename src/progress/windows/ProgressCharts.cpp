/*
 * Builds the Qt Charts views for the Progress window. Both chart kinds use numberAxis for the
 * attempt-number axis along the bottom and valueAxis for the vertical one. They add their series
 * through attach and wrap the finished chart with viewOf, which gives the view an accessible name,
 * a spoken description and Tab focus. ScoreChart draws one line per mode that has points, plus a
 * dashed passing line across the whole width. TrendChart draws a single line of percent right.
 */
#include "progress/windows/ProgressCharts.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// Attempt numbers along the bottom: whole numbers, at most about ten labels.
QValueAxis *numberAxis(int lastNumber) {
    auto *axis = new QValueAxis;
    axis->setTitleText(QStringLiteral("Exam"));
    axis->setLabelFormat(QStringLiteral("%d"));
    // A last number of 0 or less is treated as 1, so the axis always has a valid range.
    const int last = std::max(lastNumber, 1);
    // Half a step of room on each side keeps the points at 1 and at last off the edges.
    axis->setRange(0.5, last + 0.5);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(1);
    // Ticks every ceil(last / 10), anchored at 1. For example, last = 25 gives ticks every 3 (1,
    // 4, 7, ...), and last = 8 gives every attempt its own tick.
    axis->setTickInterval(std::max(1, int(std::ceil(last / 10.0))));
    axis->setMinorTickCount(0);
    return axis;
}

// Labels 0 ... high in five steps; a little room beyond both ends, so that a point at 0 or at
// the top is drawn whole rather than cut in half by the edge of the plot.
QValueAxis *valueAxis(const QString &title, double high) {
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%d"));
    // The room is 4% of high at each end. For example, high = 1000 gives a range of -40 to 1040
    // with ticks every 200 from 0, and high = 100 gives -4 to 104 with ticks every 20.
    const double room = high * 0.04;
    axis->setRange(-room, high + room);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(high / 5);
    return axis;
}

QLineSeries *line(const QString &name) {
    auto *series = new QLineSeries;
    series->setName(name);
    series->setPointsVisible(true);
    return series;
}

QChartView *viewOf(QChart *chart, const QString &name, const QString &description,
                   QWidget *parent) {
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto *view = new QChartView(chart, parent);
    // The view takes ownership of the chart it is given.
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(name);
    view->setAccessibleDescription(description);
    // Reached with Tab, so that a screen reader reads the description.
    view->setFocusPolicy(Qt::TabFocus);
    return view;
}

void attach(QChart *chart, QAbstractSeries *series, QAbstractAxis *x, QAbstractAxis *y) {
    // The series must be in the chart before it can attach axes. The callers add both axes to the
    // chart before calling attach.
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

} // namespace

QChartView *ScoreChart(const QList<ScorePoint> &points, int lastNumber, bool adaptive,
                       QWidget *parent) {
    auto *chart = new QChart;
    const QString title =
        adaptive ? QStringLiteral("Adaptive exam points") : QStringLiteral("Exam scores");
    chart->setTitle(title);
    QValueAxis *x = numberAxis(lastNumber);
    // The score scale is fixed at 0 to 1000. For adaptive points, the top is the highest score or
    // passing value, enlarged by a tenth and at least 10. With no points, highest stays 0 and the
    // axis runs from 0 to 10 with ticks every 2.
    int highest = adaptive ? 0 : 1000;
    for (const ScorePoint &point : points)
        highest = std::max({highest, point.score, point.passingScore});
    QValueAxis *y = valueAxis(adaptive ? QStringLiteral("Points") : QStringLiteral("Score"),
                              adaptive ? std::max(10, int(std::ceil(highest * 1.1))) : 1000);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    const QList<AttemptMode> modes =
        adaptive ? QList<AttemptMode>{AttemptMode::AdaptiveExam}
                 : QList<AttemptMode>{AttemptMode::SimulatedExam, AttemptMode::SkillsAssessment};
    // Only modes that have points get a line, so the legend lists just those modes. An unused
    // series was never given to the chart, so it is deleted here.
    for (AttemptMode mode : modes) {
        QLineSeries *series = line(AttemptModeName(mode));
        for (const ScorePoint &point : points) {
            if (point.mode == mode)
                series->append(point.number, point.score);
        }
        if (series->count() > 0)
            attach(chart, series, x, y);
        else
            delete series;
    }
    // The passing score through every attempt, drawn across the whole chart.
    QLineSeries *passing =
        line(adaptive ? QStringLiteral("Passing points") : QStringLiteral("Passing score"));
    passing->setPointsVisible(false);
    QPen pen(Qt::darkRed);
    pen.setStyle(Qt::DashLine);
    pen.setWidth(2);
    passing->setPen(pen);
    // The first and last points are extended to the axis ends, so the passing line spans the whole
    // width. For example, points numbered 2 and 5 with passing 700 and an axis running 0.5 to 5.5
    // give (0.5, 700), (2, 700), (5, 700), (5.5, 700).
    for (qsizetype i = 0; i < points.size(); ++i) {
        const ScorePoint &point = points.at(i);
        if (i == 0)
            passing->append(x->min(), point.passingScore);
        passing->append(point.number, point.passingScore);
        if (i == points.size() - 1)
            passing->append(x->max(), point.passingScore);
    }
    attach(chart, passing, x, y);
    return viewOf(chart, title, ScoreSummary(points, adaptive), parent);
}

QChartView *TrendChart(const SubcategoryTrend &trend, int lastNumber, QWidget *parent) {
    auto *chart = new QChart;
    chart->setTitle(trend.name);
    // The chart has one line and its title already names the subcategory, so the legend is hidden.
    chart->legend()->hide();
    QValueAxis *x = numberAxis(lastNumber);
    QValueAxis *y = valueAxis(QStringLiteral("% right"), 100);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    QLineSeries *series = line(trend.name);
    for (const auto &[number, percent] : trend.points)
        series->append(number, percent);
    attach(chart, series, x, y);
    return viewOf(chart, trend.name, TrendSummary(trend), parent);
}
