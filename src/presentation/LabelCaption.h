#pragma once

#include <QString>

// Captions are written the classic way, where a label takes a single "&" as the marker of an
// access key and "&&" as an ampersand (hence DoubleAmpersands). Qt labels without a buddy
// show every character as it is, so this gives the text such a caption shows: "&&" becomes
// "&" and a single "&" disappears.
QString LabelCaptionText(const QString &caption);
