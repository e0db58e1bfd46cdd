#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "core/colour.h"

namespace tilvane::ui {

// A display-only view of a small image at a fixed size: screen colours drawn pixel for pixel,
// optionally under a white grid, or a bitmap scaled to the size. On its first paint after
// construction or SetSize it resizes itself to the size, keeping its top-left corner. Only
// Clear repaints; after other changes the owner calls repaint().
class PixelPreview : public QWidget {
    Q_OBJECT
  public:
    explicit PixelPreview(QWidget* parent = nullptr);

    // Every pixel black, then repaint.
    void Clear();
    // A new black block of width x height (a negative size counts as 0); the next paint
    // resizes the window.
    void SetSize(int width, int height);
    // cellWidth x cellHeight cells; none while either is not above 0. whole: the grid of all
    // whole cells that fit; otherwise only the outline of the top-left cell.
    void SetGrid(int cellWidth, int cellHeight, bool whole);
    // Ignored outside the image.
    void SetPixel(int x, int y, ScreenColour colour);
    // Shows the top-left shownWidth x shownHeight part of image scaled to the window, instead
    // of the pixels. The image is copied.
    void SetBitmap(const QImage& image, int shownWidth, int shownHeight);
    // Back to the pixels.
    void ClearBitmap();

    int ImageWidth() const { return imageWidth; }
    int ImageHeight() const { return imageHeight; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void PaintPixels(QPainter& painter, const QRect& exposed) const;
    void PaintGrid(QPainter& painter) const;

    int imageWidth = 64;
    int imageHeight = 64;
    std::vector<ScreenColour> pixels;
    int gridCellWidth = 0;
    int gridCellHeight = 0;
    bool gridWhole = false;
    QImage bitmap;  // null: pixel mode
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    bool sized = false;
};

}  // namespace tilvane::ui
