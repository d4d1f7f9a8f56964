#include "storage/WindowPlacement.h"

#include "storage/ParameterString.h"

namespace {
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
