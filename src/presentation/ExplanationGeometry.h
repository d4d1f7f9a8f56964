#pragma once

#include "runner/QuestionWindowPlacement.h"

#include <QList>
#include <QString>

// The explanation window's arithmetic, in twips. Window sizes are the window's inside (what
// its controls are placed in); frameHeight is what the title bar and borders add.

namespace ExplanationLayout {
constexpr int Width = 8565;
constexpr int Height = 3765;
constexpr int Margin = 120; // left edge of every element, first top, gap between elements
constexpr int ViewportLeft = 120;
constexpr int ViewportTop = 120;
constexpr int ViewportWidth = 5655;
constexpr int ViewportHeight = 3015;
constexpr int SurfaceWidth = 5895;
constexpr int ScrollLeft = 5880;
constexpr int ScrollTop = 240;
constexpr int ScrollWidth = 255;
constexpr int ScrollHeight = 3015;
constexpr int CloseWidth = 1215;
constexpr int CloseHeight = 375;
constexpr int LabelWidth = Width - 1000;
} // namespace ExplanationLayout

// The picture pass: starting from startWidth, a picture wider than the width so far less 1000
// sets the width; 300 is added at the end.
int PictureWidthPass(int startWidth, const QList<int> &pictureWidths);

// The window is never narrower than its widest element plus 1000.
int WidenToContent(int windowWidth, int widestElement);

// Elements of the given heights stacked from the top of the surface, 120 apart; the content
// bottom is the last element's bottom edge and the surface reaches 250 below it.
struct ExplanationStack {
    QList<int> tops;
    int contentBottom = 0;
    int surfaceHeight = 250;
};
ExplanationStack StackExplanation(const QList<int> &heights);

// The window's height follows its content (content bottom + 1500) and stays on the screen:
// when it would reach below the screen it moves up, and when even that is not enough it
// opens at the top with the screen's height.
struct HeightFit {
    int top = 0;
    int height = 0; // inside height
};
HeightFit FitHeightToScreen(int top, int contentBottom, int screenHeight, int frameHeight);

// A window reaching past the right edge of the screen moves left, as far as the left edge.
int FitLeftToScreen(int left, int outerWidth, int screenWidth);

// Where the controls go for a window of the given inside size. Each half applies only above
// its threshold (taller than 1400, wider than 3500).
struct ExplanationArrangement {
    bool tall = false;
    int viewportHeight = 0;
    int closeTop = 0;
    int scrollHeight = 0;
    bool wide = false;
    int scrollLeft = 0;
    int surfaceWidth = 0; // also the viewport's width
    int labelWidth = 0;
    int closeLeft = 0;
};
ExplanationArrangement ArrangeExplanation(int width, int height);

bool ScrollBarWanted(int contentBottom, int viewportHeight);

// The surface's top for a scroll value of 0 to 100.
int SurfaceTop(int scrollValue, int surfaceHeight, int viewportHeight);

// "EXPX" and "EXPY": the saved position when both are above 0, else the screen's top left.
struct ExplanationPosition {
    int left = 0;
    int top = 0;
};
ExplanationPosition RestoredExplanationPosition(const QString &settingsText);

// Closing: the normal state writes "EXPX", "EXPY", "EXPWIDTH", "EXPHEIGHT" and "EXPSTATE" 0,
// the maximised state only "EXPSTATE" 2, the minimised state nothing.
void StoreExplanationPlacement(QString &settingsText, WindowShowState state, int left, int top,
                               int width, int height);
