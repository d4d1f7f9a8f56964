/*
 * Connects placement records to live Qt widgets. Pixel geometry is converted to twips and passed
 * to RestoredPlacement or StorePlacement on basGlobals::SettingsText, and the result is converted
 * back. Positions are stored relative to the top-left corner of the window's screen and the screen
 * offset is added back on restore. The file also closes visible top-level windows by caption or
 * object name, fixes the width of some windows and centres windows.
 */
#include "storage/windows/WindowPlacementUi.h"

#include "platform/Twips.h"
#include "platform/windows/BusyCursor.h"
#include "platform/windows/WindowFrame.h"
#include "startup/basGlobals.h"
#include "storage/DebugLog.h"
#include "storage/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <functional>

using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

// Falls back to the primary screen, and to a fixed 1024×768 rectangle when there is no screen at
// all.
QRect screenOf(const QWidget *window) {
    const QScreen *screen = window->screen() ? window->screen() : QApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Works on a copy of the window list and walks it from the end, so closing a window inside the
// loop does not disturb the walk. Hidden windows are skipped.
void closeMatching(const std::function<bool(QWidget *)> &matches) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        QWidget *w = windows.at(i);
        if (w->isVisible() && matches(w))
            w->close();
    }
}

} // namespace

void EH_WndPosSet(QWidget *window, const QString &name) {
    if (!window)
        return;
    const QRect screen = screenOf(window);
    const WindowRect current{pixelsToTwips(window->x()), pixelsToTwips(window->y()),
                             pixelsToTwips(window->width()), pixelsToTwips(window->height())};
    const WindowRect r =
        RestoredPlacement(basGlobals::SettingsText, name, current, pixelsToTwips(screen.width()),
                          pixelsToTwips(screen.height()));
    // Resizes only when RestoredPlacement changed the size. The move always happens, because a
    // missing edge sends the window to 0.
    if (r.width != current.width || r.height != current.height)
        window->resize(twipsToPixels(r.width), twipsToPixels(r.height));
    platform::moveFrameTo(
        window, QPoint(screen.left() + twipsToPixels(r.left), screen.top() + twipsToPixels(r.top)));
}

void SaveWindowPlacement(QWidget *window, const QString &name) {
    // Minimized or maximized geometry is never written, so the last normal rectangle stays in the
    // settings.
    if (!window || window->isMinimized() || window->isMaximized())
        return;
    const QRect screen = screenOf(window);
    StorePlacement(basGlobals::SettingsText, name,
                   WindowRect{pixelsToTwips(window->x() - screen.left()),
                              pixelsToTwips(window->y() - screen.top()),
                              pixelsToTwips(window->width()), pixelsToTwips(window->height())});
}

void ApplyFixedWidthLimits(QWidget *window) {
    // Minimum and maximum share the width of 573, so the user can change only the height, between
    // 250 and 1024.
    window->setMinimumSize(573, 250);
    window->setMaximumSize(573, 1024);
    window->resize(573, window->height());
}

void CloseAuxWindows() {
    closeMatching([](QWidget *w) {
        const QString caption = w->windowTitle();
        return caption == QStringLiteral("Display Graphic") ||
               caption.contains(QStringLiteral(" Notes (Question ID #"));
    });
}

void CloseReviewMaps() {
    closeMatching([](QWidget *w) { return w->objectName() == QStringLiteral("FrmMap"); });
}

void CenterWindow(QWidget *window) {
    platform::BusyCursor busy;
    const QRect screen = screenOf(window);
    // The vertical centre is taken at half of 85 % of the screen height. On a 1000-pixel screen a
    // 400-pixel window gets top 425 − 200 = 225.
    const int top = int(screen.height() * 0.85 / 2 - window->height() / 2.0);
    const int left = int(screen.width() / 2.0 - window->width() / 2.0);
    platform::moveFrameTo(window, QPoint(screen.left() + left, screen.top() + top));
}
