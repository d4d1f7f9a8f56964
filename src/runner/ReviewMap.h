#pragma once

#include <QList>
#include <QString>

// The review map's grid: which questions it shows, their captions and where their labels go.
// Positions in twips on the map's canvas.

// The letters of a question: "M" when marked, then "I" when incomplete or, in review only,
// "R" when right and "W" when wrong.
QString MapLetters(int status, bool review);
// The number padded with blanks to four characters, then the letters ("7   MI").
QString MapCaption(int number, int status, bool review);
// The question number a caption starts with; 0 when it starts with none.
int MapCaptionNumber(const QString &caption);
// What a screen reader says besides the caption: the letters in words ("Question 7: marked,
// incomplete"; "Question 7" when no letter applies).
QString MapCellDescription(int number, int status, bool review);
// The map as a whole: how many questions, and how many carry each letter.
QString MapSummary(const QList<int> &statuses, bool review);

struct MapCell {
    int question = 0; // 1-based
    QString caption;
    int left = 0;
    int top = 0;
    bool operator==(const MapCell &) const = default;
};

struct MapGrid {
    int rowsPerColumn = 1;
    QList<MapCell> cells; // in question order, one per shown question
    int canvasHeight = 0; // lowest label bottom + 200, plus 500
};

// Label size of a grid cell.
constexpr int kMapLabelWidth = 855;
constexpr int kMapLabelHeight = 285;

// The grid for statuses[0..count-1] (question j at statuses[j-1]). In review with
// incorrectOnly, right questions are left out and the rows per column follow the shown count.
MapGrid BuildMapGrid(const QList<int> &statuses, bool review, bool incorrectOnly);
