#pragma once

#include <QString>

// Small text routines shared by every window that shows question material.

// The caption of link content "caption;path": the part before the first ";", or "Error!" when
// there is none.
QString GetLinkCaption(const QString &linkText);
// The path of link content: the part after the first ";", or "Error!" when there is none.
QString GetLinkPath(const QString &linkText);

// Every "&" doubled, so that a label shows it instead of taking it as an access-key marker.
QString DoubleAmpersands(const QString &text);

struct AnswerPicture {
    bool found = false;
    QString name;
};
// Takes the first picture out of an answer text. When found, rest loses every picture
// delimiter and then every mention of the picture's name (any letter case); otherwise rest is
// left as it was.
AnswerPicture ExtractAnswerPicture(const QString &text, QString &rest);

// The native path of a file named by exam data relative to the program folder: "\" separators
// are accepted and letter case does not matter. A missing file keeps the name as written.
QString ProgramFilePath(const QString &name);
