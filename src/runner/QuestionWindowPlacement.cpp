#include "runner/QuestionWindowPlacement.h"

#include "storage/SettingsStore.h"
#include "storage/VbNumber.h"

namespace {

int wholeNumber(const QString &settingsText, const QString &key) {
    qint32 value = 0;
    if (vb::toInt32(GetSetting(settingsText, key), &value) != vb::Conversion::Ok)
        return 0;
    return value;
}

} // namespace

QuestionWindowPlacement RestoredQuestionPlacement(const QString &settingsText) {
    QuestionWindowPlacement placement;
    const int x = wholeNumber(settingsText, QStringLiteral("FORMX"));
    const int y = wholeNumber(settingsText, QStringLiteral("FORMY"));
    const int width = wholeNumber(settingsText, QStringLiteral("FORMWIDTH"));
    const int height = wholeNumber(settingsText, QStringLiteral("FORMHEIGHT"));
    if (x > 0 && y > 0) {
        placement.left = x;
        placement.top = y;
    }
    if (width > 5000 && height > 4000) {
        placement.width = width;
        placement.height = height;
    }
    placement.maximized = wholeNumber(settingsText, QStringLiteral("FORMSTATE")) == 2;
    return placement;
}

void StoreQuestionPlacement(QString &settingsText, WindowShowState state, int left, int top,
                            int width, int height) {
    switch (state) {
    case WindowShowState::Minimized:
        return;
    case WindowShowState::Maximized:
        PutSetting(settingsText, QStringLiteral("FORMSTATE"), QStringLiteral("2"));
        return;
    case WindowShowState::Normal:
        PutSetting(settingsText, QStringLiteral("FORMX"), QString::number(left));
        PutSetting(settingsText, QStringLiteral("FORMY"), QString::number(top));
        PutSetting(settingsText, QStringLiteral("FORMWIDTH"), QString::number(width));
        PutSetting(settingsText, QStringLiteral("FORMHEIGHT"), QString::number(height));
        PutSetting(settingsText, QStringLiteral("FORMSTATE"), QStringLiteral("0"));
        return;
    }
}
