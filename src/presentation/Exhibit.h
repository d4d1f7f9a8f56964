#pragma once

#include <QPoint>
#include <QString>

#include <optional>

// A question's exhibit, named by its Bitmap field: a picture of the program folder shown in the
// graphic window, or (a reference beginning with "SIM") the external simulator.

// A reference beginning with "SIM" in any letter case names the simulator.
bool IsSimulatorReference(const QString &reference);

// The picture file of a reference: program folder + "\" + reference + ".png", as a real path
// (letter case ignored).
QString ExhibitPicturePath(const QString &reference);

// The warning for a picture that is not there (or cannot be read).
QString ExhibitMissingMessage(const QString &path);

// The graphic window's size for a picture, all in twips: the picture's height + 1000, or the
// picture's height alone when that would exceed the screen; the picture's width + 250; the
// buttons 800 above the bottom.
struct GraphicWindowLayout {
    int width = 0;
    int height = 0;
    int buttonTop = 0;
};
GraphicWindowLayout GraphicWindowSize(int pictureWidth, int pictureHeight, int screenHeight);

// The picture control and buttons after the user resized the window (twips). Nothing changes
// while the picture control is 1200 or less tall or 350 or less wide.
struct GraphicWindowFit {
    int pictureWidth = 0;
    int pictureHeight = 0;
    int buttonTop = 0;
};
std::optional<GraphicWindowFit> GraphicWindowResized(int windowWidth, int windowHeight,
                                                     int pictureWidth, int pictureHeight);

// Where the graphic window opens (twips): the settings "PNGX" and "PNGY" when both are above 0,
// else the top left corner.
QPoint GraphicWindowPosition(const QString &pngx, const QString &pngy);
