#pragma once

#include <QStringList>

// The credit lines of the about window: "CREDIT1", "CREDIT2", ... up to the first empty one.
QStringList CreditLines(const QString &settingsText);

// One step of the rotating credits: which line (1-based, after the last back to 1), which
// style counter (up to 32001, then back to 1) and the colour and effect the counter picks.
enum class CreditColour { Blue, Red };
struct CreditStep {
    int index = 0;
    int counter = 0;
    CreditColour colour = CreditColour::Blue;
    int effect = 0;
};
CreditStep NextCreditStep(int index, int counter, int creditCount);

// The window's caption.
QString AboutCaption(const QString &appTitle);
