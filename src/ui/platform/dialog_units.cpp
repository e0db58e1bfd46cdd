/*
 * Derives a pixel scale from a font's metrics and converts dialog-unit lengths and rectangles with
 * it, sharing one rounding helper.
 */
#include "ui/platform/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

namespace tilvane::ui {

namespace {

// a x b / c rounded half away from zero, the usual way to scale dialog units.
int ScaleRounded(int a, int b, int c) {
    // The product is formed in 64 bits so that it can't overflow int before the division. Half the
    // divisor is added away from zero because division truncates: 5 x 6 / 4 gives (30 + 2) / 4 =
    // 8, and -5 gives -8.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogUnits DialogUnits::FromFont(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogUnits units;
    // Adding 26, half of 52, rounds the average: 338 pixels give 364 / 52 = 7.
    units.baseWidth = std::max(1, (letters + 26) / 52);
    units.baseHeight = std::max(1, metrics.height());
    return units;
}

int DialogUnits::ToPixelsX(int units) const {
    return ScaleRounded(units, baseWidth, 4);
}

int DialogUnits::ToPixelsY(int units) const {
    return ScaleRounded(units, baseHeight, 8);
}

QRect DialogUnits::ToPixels(const ControlRect& rect) const {
    return QRect(ToPixelsX(rect.x), ToPixelsY(rect.y), ToPixelsX(rect.width),
                 ToPixelsY(rect.height));
}

QFont DialogFont() {
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

}  // namespace tilvane::ui
