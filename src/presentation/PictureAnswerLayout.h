#pragma once

#include "runner/SessionQuestion.h"
#include "runner/SessionType.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The parts of laying out drag-and-drop and hot-spot questions that need no window. Positions
// and sizes are twips on the content surface.

// The question text as the answer layouts show it: without trailing line breaks and without
// leading blanks (stored scrambled, and returned so).
QString TrimmedQuestionText(const QString &stored);

// Drag and drop. A row is in use when its item, its shown item and its target are all named;
// the row count is the number of such rows minus 1 (-1: none). Rows 0 to the row count show.
int DragDropRowCount(const SessionQuestion &question);

// The picture of an empty slot: white in the exam modes, grey in the others, like the window.
QString EmptySlotPicture(SessionType type);

// One row of item (left), slot (middle) and target (right): the tallest picture is the
// reference and sits at y, the other two are centred on it (a tie for the greatest height
// makes the slot the reference).
struct DragDropRowPlaces {
    QPoint left;
    QPoint middle;
    QPoint right;
    int nextY = 0; // below the reference, with the gap to the next row
};
DragDropRowPlaces ArrangeDragDropRowPlaces(QSize left, QSize middle, QSize right, int y);

// Where a slot and its target move when a picture of the given width is dropped into it.
int DroppedSlotLeft(int sourceWidth);
int DroppedTargetLeft(int sourceWidth);

// Hot spot: the picture centred under the question text (whose bottom is textBottom), the
// answer label under it.
struct HotSpotPlaces {
    QRect picture;
    QRect label;
    int bottom = 0; // of the content
};
HotSpotPlaces HotSpotPlacesFor(int textBottom, QSize picture, int surfaceWidth);
