/*
 * Keeps one palette colour, converted to its screen form when set, so that painting only fills a
 * rectangle.
 */
#include "ui/colour_swatch.h"

#include <QPainter>

namespace tilvane::ui {

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent) {
    // paintEvent() covers the whole widget, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColourSwatch::SetColour(int red, int green, int blue) {
    colour = ToScreenColour(PaletteEntry{red, green, blue});
    repaint();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(colour.red, colour.green, colour.blue));
}

}  // namespace tilvane::ui
