/*
 * Holds the explanation window's layout arithmetic in twips, as pure functions over widths,
 * heights and screen sizes. It also reads and writes the window's saved placement in the settings
 * text. The caller chains these steps: a width pass over the pictures, widening to the widest
 * element, stacking the elements, fitting the height and left edge to the screen, and then
 * arranging the controls for the resulting size.
 */
#include "presentation/ExplanationGeometry.h"

#include "storage/SettingsStore.h"
#include "storage/WindowPlacement.h"

#include <algorithm>

// For example, a start of 8565 with widths 9000 and 7000: 9000 exceeds 7565 and sets the width,
// 7000 does not exceed 8000, and the result is 9300.
int PictureWidthPass(int startWidth, const QList<int> &pictureWidths) {
    int width = startWidth;
    for (int pictureWidth : pictureWidths) {
        if (pictureWidth > width - 1000)
            width = pictureWidth;
    }
    return width + 300;
}

int WidenToContent(int windowWidth, int widestElement) {
    // For example, a window 8565 wide with a widest element of 8000 grows to 9000.
    return widestElement > windowWidth - 1000 ? widestElement + 1000 : windowWidth;
}

// For example, heights 300 and 500 give tops 120 and 540, a content bottom of 1040 and a surface
// of 1290. No heights gives a content bottom of 0 and a surface of 250.
ExplanationStack StackExplanation(const QList<int> &heights) {
    ExplanationStack stack;
    int y = ExplanationLayout::Margin;
    for (int height : heights) {
        stack.tops.append(y);
        stack.contentBottom = y + height;
        y += height + ExplanationLayout::Margin;
    }
    stack.surfaceHeight = stack.contentBottom + 250;
    return stack;
}

HeightFit FitHeightToScreen(int top, int contentBottom, int screenHeight, int frameHeight) {
    const int height = contentBottom + 1500;
    // For example, with top 2000, content bottom 3000, screen 8000 and frame 400: the height is
    // 4500, 6900 exceeds 8000? No, so the window stays. With top 4000 it would reach 8900, so it
    // rises to 3100.
    if (top + height + frameHeight <= screenHeight)
        return {top, height};
    const int raised = screenHeight - height - frameHeight;
    if (raised <= 0)
        return {0, screenHeight - frameHeight};
    return {raised, height};
}

int FitLeftToScreen(int left, int outerWidth, int screenWidth) {
    if (left + outerWidth <= screenWidth)
        return left;
    return std::max(0, screenWidth - outerWidth);
}

ExplanationArrangement ArrangeExplanation(int width, int height) {
    ExplanationArrangement a;
    // Below either threshold its fields stay 0 and its flag false, and the caller leaves those
    // controls where they are.
    if (height > 1400) {
        a.tall = true;
        a.viewportHeight = height - 1200;
        a.closeTop = height - 1100;
        a.scrollHeight = height - 1125;
    }
    if (width > 3500) {
        a.wide = true;
        a.scrollLeft = width - 420;
        a.surfaceWidth = width - 300;
        a.labelWidth = width - 1000;
        // Right-aligned under the scroll bar.
        a.closeLeft = a.scrollLeft + ExplanationLayout::ScrollWidth - ExplanationLayout::CloseWidth;
    }
    return a;
}

bool ScrollBarWanted(int contentBottom, int viewportHeight) {
    return contentBottom > viewportHeight;
}

int SurfaceTop(int scrollValue, int surfaceHeight, int viewportHeight) {
    // For example, a value of 50 with a surface 5000 tall and a viewport 3000 tall gives -1000.
    return -int(scrollValue * 0.01 * (surfaceHeight - viewportHeight));
}

ExplanationPosition RestoredExplanationPosition(const QString &settingsText) {
    const int x = StoredWholeNumber(settingsText, QStringLiteral("EXPX"));
    const int y = StoredWholeNumber(settingsText, QStringLiteral("EXPY"));
    if (x > 0 && y > 0)
        return {x, y};
    return {};
}

void StoreExplanationPlacement(QString &settingsText, WindowShowState state, int left, int top,
                               int width, int height) {
    StoreStatePlacement(settingsText, QStringLiteral("EXP"), state, {left, top, width, height});
}
