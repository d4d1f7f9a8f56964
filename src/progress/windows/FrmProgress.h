#pragma once

#include "progress/Attempt.h"

#include <QDialog>
#include <QList>

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

// The Progress window of an exam: how ready the user looks, the scores of the exams with the
// passing score, each subcategory's share right over the exams, the table of every attempt and
// the export of the attempts as comma-separated values. With nothing recorded it says how to
// fill it.
class FrmProgress : public QDialog {
    Q_OBJECT

public:
    // attempts: the exam's, oldest first.
    FrmProgress(QWidget *owner, const QString &examPath, const QString &examName,
                QList<Attempt> attempts);

    // The table's columns.
    enum Column { Date, Mode, Questions, Right, Score, Passing, Result, Time, ColumnCount };

    // Writes the attempts to a file the user chooses.
    void Export();
    // Sorts the table as the "Sort by" list's entry i says.
    void SortBy(int entry);

    QLabel *lblExam = nullptr;
    QLabel *lblReadiness = nullptr;
    QLabel *lblEmpty = nullptr;
    QTabWidget *tabProgress = nullptr;
    QChartView *chartScores = nullptr;   // null without simulated exams or skills assessments
    QChartView *chartAdaptive = nullptr; // null without adaptive exams
    QList<QChartView *> chartSubcategory;
    QLabel *lblSort = nullptr;
    QComboBox *cboSort = nullptr;
    QTableView *tblAttempts = nullptr;
    QStandardItemModel *attemptsModel = nullptr;
    QPushButton *cmdExport = nullptr;
    QPushButton *cmdClose = nullptr;

private:
    QWidget *buildScoresPage();
    QWidget *buildSubcategoriesPage();
    QWidget *buildAttemptsPage();
    void fillTable();

    QString m_examPath;
    QList<Attempt> m_attempts;
};
