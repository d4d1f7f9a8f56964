/*
 * Keeps text colours readable against their backgrounds, using relative luminance as the web
 * content accessibility guidelines define it. contrastRatio compares two luminances. readableOn
 * bisects along the straight line from the text colour towards black or white until the ratio
 * reaches the minimum. readablePalette applies that to each text role over its background role in
 * the active, inactive and disabled groups, and the two setters change one colour and then
 * re-check the texts against it.
 */
#include "platform/windows/Contrast.h"

#include <QWidget>

#include <cmath>

namespace platform {

namespace {

double channel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The three weights add up to 1, so white has luminance 1 and black 0.
double luminance(const QColor &colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

// The colour t of the way from `from` towards `to` (0 = from, 1 = to).
QColor mix(const QColor &from, const QColor &to, double t) {
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF()));
}

struct TextRole {
    QPalette::ColorRole text;
    QPalette::ColorRole background;
};

constexpr TextRole kTextRoles[] = {
    {QPalette::WindowText, QPalette::Window},
    {QPalette::ButtonText, QPalette::Button},
    {QPalette::Text, QPalette::Base},
    {QPalette::HighlightedText, QPalette::Highlight},
    {QPalette::ToolTipText, QPalette::ToolTipBase},
};

} // namespace

double contrastRatio(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps the ratio finite for black: white on black gives 1.05 / 0.05 = 21, and equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &text, const QColor &background, double minimum) {
    if (contrastRatio(text, background) >= minimum)
        return text;
    // Towards black on a background lighter than mid grey, towards white on a darker one; the
    // end point always reaches 4.5:1, so the search ends at a readable colour.
    const QColor end = contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background)
                           ? QColor(Qt::black)
                           : QColor(Qt::white);
    double low = 0.0;
    double high = 1.0;
    // 24 halvings narrow the interval to under one sixteen-millionth of the way. high only ever
    // moves to a point that passed the test, so it stays on the readable side.
    for (int step = 0; step < 24; ++step) {
        const double middle = (low + high) / 2;
        if (contrastRatio(mix(text, end, middle), background) >= minimum)
            high = middle;
        else
            low = middle;
    }
    QColor result = mix(text, end, high);
    // Rounding to whole channel values may cost a hair of contrast: one more step to the end.
    result = QColor(result.red(), result.green(), result.blue(), result.alpha());
    // Each pass moves a sixty-fourth of the remaining distance towards end, until the ratio is met
    // or end is reached.
    while (contrastRatio(result, background) < minimum && result != end)
        result = mix(result, end, 1.0 / 64);
    return result;
}

QPalette readablePalette(QPalette palette) {
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Disabled texts need only 3:1; the active and inactive groups need 4.5:1.
        const double minimum = group == QPalette::Disabled ? kDisabledTextContrast : kTextContrast;
        for (const TextRole &role : kTextRoles) {
            const QColor text = palette.color(group, role.text);
            const QColor readable =
                readableOn(text, palette.color(group, role.background), minimum);
            // Only colours that change are written back, so a text that already reads well keeps
            // its exact colour.
            if (readable != text)
                palette.setColor(group, role.text, readable);
        }
    }
    return palette;
}

void setBackgroundColour(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    // A new window colour can spoil any text role drawn on it, so the whole palette is checked
    // again.
    widget->setPalette(readablePalette(palette));
}

void setTextColour(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    // The chosen colour goes to the active and inactive groups only. The disabled text keeps its
    // own colour and is merely made readable on the disabled window colour.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText,
                         readableOn(colour, palette.color(group, QPalette::Window), kTextContrast));
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     readableOn(palette.color(QPalette::Disabled, QPalette::WindowText),
                                palette.color(QPalette::Disabled, QPalette::Window),
                                kDisabledTextContrast));
    widget->setPalette(palette);
}

} // namespace platform
