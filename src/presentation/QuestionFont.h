#pragma once

#include <QString>
#include <optional>

// The user's font for question texts, from the settings "FontName", "FontSize", "FontBold"
// and "FontItalic".
struct QuestionFont {
    QString name;
    int size = 8; // whole points
    bool bold = false;
    bool italic = false;
};

// Nothing when "FontName" is empty (the windows' own fonts stay) or the size is not a positive
// number. The size is the whole-number part of "FontSize"; a flag is on for "True" (any case)
// or a non-zero whole number.
std::optional<QuestionFont> QuestionFontFromSettings(const QString &settingsText);

bool FontFlagOn(const QString &value);
