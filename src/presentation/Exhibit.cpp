/*
 * Turns a question's exhibit reference into a file path or a simulator check, and computes the
 * graphic window's size, its fit after a resize and its opening position, all in twips. For
 * example, a 3000 × 2000 picture on a 9000-tall screen gives a window 3250 wide and 3000 tall,
 * with the buttons at 2200. On a 2500-tall screen the height stays 2000 and the buttons move to
 * 1200.
 */
#include "presentation/Exhibit.h"

#include "presentation/MarkupText.h"
#include "storage/VbNumber.h"

namespace {
// Room for the buttons below the picture, and beside it.
constexpr int kButtonSpace = 1000;
constexpr int kSideSpace = 250;
constexpr int kButtonsAboveBottom = 800;
} // namespace

bool IsSimulatorReference(const QString &reference) {
    return reference.startsWith(QStringLiteral("SIM"), Qt::CaseInsensitive);
}

QString ExhibitPicturePath(const QString &reference) {
    return ProgramFilePath(reference + QStringLiteral(".png"));
}

QString ExhibitMissingMessage(const QString &path) {
    return QStringLiteral("Error occurred loading graphic ") + path + QStringLiteral("\r\n\r\n") +
           QStringLiteral("File may not be installed.");
}

GraphicWindowLayout GraphicWindowSize(int pictureWidth, int pictureHeight, int screenHeight) {
    GraphicWindowLayout layout;
    layout.height = pictureHeight + kButtonSpace;
    if (layout.height > screenHeight)
        layout.height = pictureHeight;
    layout.width = pictureWidth + kSideSpace;
    layout.buttonTop = layout.height - kButtonsAboveBottom;
    return layout;
}

std::optional<GraphicWindowFit> GraphicWindowResized(int windowWidth, int windowHeight,
                                                     int pictureWidth, int pictureHeight) {
    // The thresholds apply to the picture control's current size, not to the new window size.
    if (pictureHeight <= 1200 || pictureWidth <= 350)
        return std::nullopt;
    return GraphicWindowFit{windowWidth - kSideSpace, windowHeight - kButtonSpace,
                            windowHeight - kButtonsAboveBottom};
}

QPoint GraphicWindowPosition(const QString &pngx, const QString &pngy) {
    const int x = vb::settingInt(pngx);
    const int y = vb::settingInt(pngy);
    // A stored 0 or a negative value for either coordinate opens the window at the origin.
    if (x > 0 && y > 0)
        return QPoint(x, y);
    return QPoint(0, 0);
}
