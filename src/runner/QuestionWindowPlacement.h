#pragma once

#include "storage/WindowPlacement.h"

#include <QString>

// Where the question window opens and what it leaves behind, in the settings "FORMX",
// "FORMY", "FORMWIDTH", "FORMHEIGHT" (twips) and "FORMSTATE" (2 = maximised).
struct QuestionWindowPlacement {
    int left = 0; // twips
    int top = 0;
    int width = 9500; // the window's base size unless a stored one applies
    int height = 6300;
    bool maximized = false;
};

// The placement from the settings text. Without a stored position above 0 the window opens at
// 0,0 with its base size; a stored size applies when it is wider than 5000 and taller than
// 4000. Values are read as whole numbers; anything else counts as 0.
QuestionWindowPlacement RestoredQuestionPlacement(const QString &settingsText);

// Writes the placement on unload: all five keys in the normal state, only FORMSTATE when
// maximised, nothing when minimised.
void StoreQuestionPlacement(QString &settingsText, WindowShowState state, int left, int top,
                            int width, int height);
