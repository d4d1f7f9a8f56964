/*
 * Builds the about window's text: the numbered credit lines read from a settings text, the
 * rotation step that picks the next line plus a colour and effect from a six-entry style cycle,
 * and the window caption.
 */
#include "dialogs/AboutCredits.h"

#include "storage/SettingsStore.h"

QStringList CreditLines(const QString &settingsText) {
    QStringList lines;
    for (int n = 1;; ++n) {
        const QString line =
            GetSetting(settingsText, QStringLiteral("CREDIT") + QString::number(n));
        if (line.isEmpty())
            return lines;
        lines << line;
    }
}

// With creditCount 0 the index is 1 at every step. The counter alone picks the style: from counter
// 5, step.counter is 6, and 6 % 6 = 0 selects the first entry, which is blue.
CreditStep NextCreditStep(int index, int counter, int creditCount) {
    CreditStep step;
    step.index = index + 1 > creditCount ? 1 : index + 1;
    step.counter = counter + 1 > 32001 ? 1 : counter + 1;
    static const struct {
        bool blue;
        int effect;
    } styles[] = {{true, 50}, {false, 112}, {true, 113}, {false, 85}, {true, 100}, {false, 49}};
    const auto &style = styles[step.counter % 6];
    step.colour = style.blue ? CreditColour::Blue : CreditColour::Red;
    step.effect = style.effect;
    return step;
}

QString AboutCaption(const QString &appTitle) {
    return QStringLiteral("About ") + appTitle + QStringLiteral(" (built ") +
           QStringLiteral("01/25/2002 12:23 AM CST") + QLatin1Char(')');
}
