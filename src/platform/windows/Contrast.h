#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// Readable text: every caption keeps at least 4.5:1 contrast against its background, a
// disabled one at least 3:1. A colour that already reads well stays exactly as it is; one
// that does not is darkened on a light background (lightened on a dark one) just enough.
namespace platform {

constexpr double kTextContrast = 4.5;
constexpr double kDisabledTextContrast = 3.0;

// The contrast ratio of two colours, from 1 (none) to 21 (black on white), computed from
// their relative luminance as the web content accessibility guidelines define it.
double contrastRatio(const QColor &a, const QColor &b);

// text when it reaches minimum against background; otherwise the nearest colour of the same
// hue that does.
QColor readableOn(const QColor &text, const QColor &background, double minimum);

// The palette with each text role readable on the role it is drawn on, in every colour group.
QPalette readablePalette(QPalette palette);

// A window's or panel's background colour, with its texts made readable on it.
void setBackgroundColour(QWidget *widget, const QColor &colour);
// A text colour of one control, kept readable on the control's background.
void setTextColour(QWidget *widget, const QColor &colour);

} // namespace platform
