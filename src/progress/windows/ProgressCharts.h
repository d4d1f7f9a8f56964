#pragma once

#include "progress/ProgressFigures.h"

#include <QList>

class QChartView;
class QWidget;

// The charts of the Progress window. Every attempt is placed by its number among the scored
// attempts (1 = the oldest), so that all charts of a window share their horizontal axis; each
// chart carries a spoken name and a description that reads its points.

// Scores out of 1000 of the simulated exams and skills assessments, with the passing score as
// a line; or (adaptive) the points of the adaptive exams with their passing points.
QChartView *ScoreChart(const QList<ScorePoint> &points, int lastNumber, bool adaptive,
                       QWidget *parent);
// One subcategory's share right, 0 to 100 percent.
QChartView *TrendChart(const SubcategoryTrend &trend, int lastNumber, QWidget *parent);
