/*
 * Reads and writes the question window's placement in the settings text. Parsing of stored values
 * and the rules for what each window state writes are left to the settings store helpers.
 */
#include "runner/QuestionWindowPlacement.h"

#include "storage/SettingsStore.h"

QuestionWindowPlacement RestoredQuestionPlacement(const QString &settingsText) {
    QuestionWindowPlacement placement;
    const int x = StoredWholeNumber(settingsText, QStringLiteral("FORMX"));
    const int y = StoredWholeNumber(settingsText, QStringLiteral("FORMY"));
    const int width = StoredWholeNumber(settingsText, QStringLiteral("FORMWIDTH"));
    const int height = StoredWholeNumber(settingsText, QStringLiteral("FORMHEIGHT"));
    if (x > 0 && y > 0) {
        placement.left = x;
        placement.top = y;
    }
    // Both dimensions must pass: a stored 9000 by 3000 is dropped whole and the base 9500 by 6300
    // stays.
    if (width > 5000 && height > 4000) {
        placement.width = width;
        placement.height = height;
    }
    // Read apart from position and size, so any other stored state, or none, opens the window
    // unmaximised.
    placement.maximized = StoredWholeNumber(settingsText, QStringLiteral("FORMSTATE")) == 2;
    return placement;
}

void StoreQuestionPlacement(QString &settingsText, WindowShowState state, int left, int top,
                            int width, int height) {
    StoreStatePlacement(settingsText, QStringLiteral("FORM"), state, {left, top, width, height});
}
