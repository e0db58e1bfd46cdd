/*
 * Keeps a block of screen colours and paints it one to one, with an optional grid on top, or
 * paints a scaled bitmap in its place. The setters only store state, which paintEvent later reads;
 * a non-null bitmap takes precedence over both pixels and grid. The sized flag carries a size
 * change from SetSize to the next paint, where the widget is resized.
 */
#include "ui/pixel_preview.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace tilvane::ui {

// The pixel block can use the image size here because both size members are declared before it and
// so already hold their defaults: 64 x 64 gives 4096 entries.
PixelPreview::PixelPreview(QWidget* parent)
    : QWidget(parent), pixels(static_cast<std::size_t>(imageWidth) * imageHeight) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PixelPreview::Clear() {
    std::fill(pixels.begin(), pixels.end(), ScreenColour{});
    repaint();
}

void PixelPreview::SetSize(int newWidth, int newHeight) {
    imageWidth = std::max(0, newWidth);
    imageHeight = std::max(0, newHeight);
    pixels.assign(static_cast<std::size_t>(imageWidth) * imageHeight, ScreenColour{});
    // The old widget size stays until the next paint sees this flag.
    sized = false;
}

void PixelPreview::SetGrid(int cellWidth, int cellHeight, bool whole) {
    gridCellWidth = cellWidth;
    gridCellHeight = cellHeight;
    gridWhole = whole;
}

void PixelPreview::SetPixel(int x, int y, ScreenColour colour) {
    if (x < 0 || x >= imageWidth || y < 0 || y >= imageHeight) return;
    // Pixels are stored row by row: at width 64, point (3, 2) is entry 3 + 2 * 64 = 131.
    pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * imageWidth] = colour;
}

void PixelPreview::SetBitmap(const QImage& image, int shownWidth, int shownHeight) {
    bitmap = image;
    bitmapWidth = shownWidth;
    bitmapHeight = shownHeight;
}

void PixelPreview::ClearBitmap() {
    bitmap = QImage();
}

void PixelPreview::paintEvent(QPaintEvent* event) {
    if (!sized) {
        // Set before resizing, so a paint caused by the resize does not resize again.
        sized = true;
        resize(imageWidth, imageHeight);
    }
    QPainter painter(this);
    if (!bitmap.isNull()) {
        painter.fillRect(rect(), Qt::black);
        if (bitmapWidth > 0 && bitmapHeight > 0) {
            painter.drawImage(QRect(0, 0, imageWidth, imageHeight), bitmap,
                              QRect(0, 0, bitmapWidth, bitmapHeight));
        }
        return;
    }
    PaintPixels(painter, event->rect());
    PaintGrid(painter);
}

void PixelPreview::PaintPixels(QPainter& painter, const QRect& exposed) const {
    // Only the exposed part: a bitmap-sized preview in a scroll area shows a little of a
    // large image at a time.
    const QRect area = exposed.intersected(QRect(0, 0, imageWidth, imageHeight));
    if (area.isEmpty()) return;
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Offset of the image row behind this line of the exposed area; the area's own x is added
        // for each pixel.
        const std::size_t row = static_cast<std::size_t>(area.y() + y) * imageWidth;
        for (int x = 0; x < area.width(); ++x) {
            const ScreenColour& c = pixels[row + static_cast<std::size_t>(area.x() + x)];
            line[x] = qRgb(c.red, c.green, c.blue);
        }
    }
    painter.drawImage(area.topLeft(), image);
}

void PixelPreview::PaintGrid(QPainter& painter) const {
    if (gridCellWidth <= 0 || gridCellHeight <= 0) return;
    // Lines cover their first point up to, not including, their last one, so each is a
    // one-pixel rectangle of exactly its length.
    const auto line = [&painter](int x0, int y0, int x1, int y1) {
        // A line drawn backwards starts one pixel later to keep its first point and drop its last:
        // from x 8 to 0 it covers 1 to 8.
        const QRect r = x0 == x1
                            ? QRect(x0, std::min(y0, y1) + (y1 < y0 ? 1 : 0), 1, std::abs(y1 - y0))
                            : QRect(std::min(x0, x1) + (x1 < x0 ? 1 : 0), y0, std::abs(x1 - x0), 1);
        if (!r.isEmpty()) painter.fillRect(r, Qt::white);
    };
    const int cw = gridCellWidth;
    const int ch = gridCellHeight;
    // The outline runs head to tail, so each corner is painted once, by the line that starts
    // there.
    if (!gridWhole) {
        line(0, 0, cw, 0);
        line(cw, 0, cw, ch);
        line(cw, ch, 0, ch);
        line(0, ch, 0, 0);
        return;
    }
    // Integer division drops a partial cell: width 64 with cells of 10 gives 6 cells and lines at
    // 0 to 60.
    const int across = imageWidth / cw;
    const int down = imageHeight / ch;
    for (int k = 0; k <= across; ++k) line(k * cw, 0, k * cw, down * ch);
    for (int k = 0; k <= down; ++k) line(0, k * ch, across * cw, k * ch);
}

}  // namespace tilvane::ui
