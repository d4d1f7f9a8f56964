/*
 * Layout arithmetic for drag-and-drop and hot-spot questions that needs no window, all in twips.
 * It trims scrambled question text, counts the drag rows in use, picks the empty-slot picture, and
 * places row pictures, dropped slots and the hot-spot picture and label. Each function only
 * computes from its arguments; callers supply measured picture sizes and text bottoms.
 */
#include "presentation/PictureAnswerLayout.h"

#include "runner/AnswerParser.h"
#include "storage/SettingsStore.h"

QString TrimmedQuestionText(const QString &stored) {
    const QString text = WithoutTrailingScrambledBreaks(stored);
    // A stored blank reads as a blank, a stored line feed as five.
    const QChar blank = ScrambleText(QStringLiteral(" ")).at(0);
    qsizetype start = 0;
    while (start < text.size() && (text.at(start) == blank || text.at(start) == QLatin1Char('\n')))
        ++start;
    return text.mid(start);
}

int DragDropRowCount(const SessionQuestion &question) {
    int used = 0;
    // Rows 0 to 4 are checked. Three complete rows give 2, and no complete row gives -1.
    for (std::size_t r = 0; r < 5; ++r) {
        if (!question.PairItems[r].isEmpty() && !question.DragItems[r].isEmpty() &&
            !question.PairTargets[r].isEmpty())
            ++used;
    }
    return used - 1;
}

QString EmptySlotPicture(SessionType type) {
    return type == SessionType::Exam || type == SessionType::Adaptive
               ? QStringLiteral("MiddleImageW.png")
               : QStringLiteral("MiddleImageG.png");
}

DragDropRowPlaces ArrangeDragDropRowPlaces(QSize left, QSize middle, QSize right, int y) {
    const int l = left.height();
    const int m = middle.height();
    const int r = right.height();
    int reference = m;
    // The left picture is the reference only when it is strictly tallest, the right only when
    // strictly taller than both others, and otherwise the slot. With heights 600, 400 and 600, the
    // slot (400) is the reference, so the left picture sits at y - 100.
    if (m < l && r < l)
        reference = l;
    else if (l < r && m < r)
        reference = r;
    const auto top = [y, reference](int own) {
        // Integer division centres a picture on the reference: a reference of 900 and an own
        // height of 600 give y + 150.
        return y + (reference - own) / 2;
    };
    DragDropRowPlaces places;
    places.left = QPoint(120, top(l));
    // The slot starts 720 past the item's width, and the target starts 1320 past the item and slot
    // widths together.
    places.middle = QPoint(left.width() + 720, top(m));
    places.right = QPoint(left.width() + middle.width() + 1320, top(r));
    places.nextY = y + reference + 150;
    return places;
}

int DroppedSlotLeft(int sourceWidth) {
    // The same offsets as ArrangeDragDropRowPlaces, with the dropped picture's width standing in
    // for the item's width. The target adds it twice because the slot then holds a picture of that
    // width.
    return sourceWidth + 720;
}

int DroppedTargetLeft(int sourceWidth) {
    return 2 * sourceWidth + 1320;
}

HotSpotPlaces HotSpotPlacesFor(int textBottom, QSize picture, int surfaceWidth) {
    HotSpotPlaces places;
    const int top = textBottom + 500;
    // A picture wider than the surface starts at its left edge rather than off it.
    const int left = std::max(0, (surfaceWidth - picture.width()) / 2);
    // The picture starts 800 below the text bottom. The label, 300 tall, starts 250 below the
    // picture, so bottom is the label's lower edge.
    places.picture = QRect(QPoint(left, top + 300), picture);
    places.label = QRect(left, top + picture.height() + 550, picture.width(), 300);
    places.bottom = top + picture.height() + 850;
    return places;
}
