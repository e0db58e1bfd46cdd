#pragma once

#include <QFont>
#include <QRect>

#include "ui/platform/control_table.h"

namespace tilvane::ui {

// The dialog-unit scale of one font: base width is the rounded average width of the 52 letters
// A-Z a-z, base height the font's height, both in pixels.
struct DialogUnits {
    int baseWidth = 4;
    int baseHeight = 8;

    static DialogUnits FromFont(const QFont& font);

    // units x base width / 4 and units x base height / 8, rounded to the nearest pixel.
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(const ControlRect& rect) const;
};

// The font every dialog uses: the application's font family at 8 points.
QFont DialogFont();

}  // namespace tilvane::ui
