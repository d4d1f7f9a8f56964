/*
 * Gives the text a label shows for a caption written with access-key markers, in one pass. For
 * example, "A&&B &Cd&" gives "A&B Cd": the doubled "&" stays once, and the single ones, the
 * trailing one included, are dropped.
 */
#include "presentation/LabelCaption.h"

QString LabelCaptionText(const QString &caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c != QLatin1Char('&')) {
            shown.append(c);
            continue;
        }
        if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
            shown.append(c);
            ++i;
        }
    }
    return shown;
}
