/*
 * Turns stored placement records into a window rectangle that fits the screen, and writes
 * rectangles back as settings entries. RestoredPlacement reads four whole numbers through
 * GetParamLong and keeps the current size wherever a stored one is missing or does not fit.
 * StorePlacement writes the same four items with SetParam. StoreStatePlacement uses PutSetting
 * with its own prefix + X/Y/WIDTH/HEIGHT/STATE keys.
 */
#include "storage/WindowPlacement.h"

#include "storage/ParameterString.h"
#include "storage/SettingsStore.h"
#include "storage/VbNumber.h"

namespace {
// An edge that is zero, negative or past the screen becomes 0. An edge whose window would run past
// the far side is pulled back so the window ends at the screen edge: edge 14000, extent 3000,
// screen 15360 gives 12360.
int clampEdge(qint32 edge, int extent, int screen) {
    if (edge <= 0 || edge > screen)
        return 0;
    if (edge + extent > screen)
        return screen > edge ? screen - extent : 0;
    return edge;
}
} // namespace

WindowRect RestoredPlacement(const QString &settingsText, const QString &name,
                             const WindowRect &current, int screenWidth, int screenHeight) {
    WindowRect r = current;
    const qint32 w = GetParamLong(settingsText, QStringLiteral("Width") + name);
    if (w > 0 && w <= screenWidth)
        r.width = w;
    const qint32 h = GetParamLong(settingsText, QStringLiteral("Height") + name);
    if (h > 0 && h <= screenHeight)
        r.height = h;
    // The edges are clamped against the width and height chosen just above, so a restored size
    // affects where the window may sit.
    r.left =
        clampEdge(GetParamLong(settingsText, QStringLiteral("Left") + name), r.width, screenWidth);
    r.top =
        clampEdge(GetParamLong(settingsText, QStringLiteral("Top") + name), r.height, screenHeight);
    return r;
}

void StorePlacement(QString &settingsText, const QString &name, const WindowRect &rect) {
    SetParam(settingsText, QStringLiteral("Left") + name, QString::number(rect.left));
    SetParam(settingsText, QStringLiteral("Top") + name, QString::number(rect.top));
    SetParam(settingsText, QStringLiteral("Width") + name, QString::number(rect.width));
    SetParam(settingsText, QStringLiteral("Height") + name, QString::number(rect.height));
}

void StoreStatePlacement(QString &settingsText, const QString &prefix, WindowShowState state,
                         const WindowRect &rect) {
    const QString stateKey = prefix + QStringLiteral("STATE");
    // Minimized writes nothing. Maximized writes only the state "2", so the X/Y/WIDTH/HEIGHT of
    // the last normal rectangle stay stored.
    switch (state) {
    case WindowShowState::Minimized:
        return;
    case WindowShowState::Maximized:
        PutSetting(settingsText, stateKey, QStringLiteral("2"));
        return;
    case WindowShowState::Normal:
        PutSetting(settingsText, prefix + QStringLiteral("X"), QString::number(rect.left));
        PutSetting(settingsText, prefix + QStringLiteral("Y"), QString::number(rect.top));
        PutSetting(settingsText, prefix + QStringLiteral("WIDTH"), QString::number(rect.width));
        PutSetting(settingsText, prefix + QStringLiteral("HEIGHT"), QString::number(rect.height));
        PutSetting(settingsText, stateKey, QStringLiteral("0"));
        return;
    }
}

// Any failed conversion, including a value outside the 32-bit range, gives 0. A fraction is
// rounded half to even, so "2.5" gives 2.
int StoredWholeNumber(const QString &settingsText, const QString &key) {
    qint32 value = 0;
    if (vb::toInt32(GetSetting(settingsText, key), &value) != vb::Conversion::Ok)
        return 0;
    return value;
}
