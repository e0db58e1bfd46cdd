/*
 * Keeps the editor's grid: pixels, undoPixels and overlay each hold width x height cells in the
 * same row-by-row layout, so they are resized together. SetShape and SetPalette ask the observer,
 * when one is set, to repaint; SetPixel, ClearOverlay and ResetAnchor do not, which lets a caller
 * change many cells and notify once.
 */
#include "core/edit_buffer.h"

#include <algorithm>

namespace tilvane {

EditBuffer::EditBuffer()
    : pixels(64, 0), undoPixels(64, 0), overlay(64, kEmptyOverlay), palette{{0, 0, 0}, {255, 255, 255}} {}

void EditBuffer::SetShape(int newWidth, int newHeight, bool keep) {
    newWidth = std::clamp(newWidth, 1, kMaxSide);
    newHeight = std::clamp(newHeight, 1, kMaxSide);
    // The image and its size are saved before the members change, because Cell uses the new width:
    // (1, 1) is element 9 at width 8 but element 17 at width 16.
    const std::vector<int> old = pixels;
    const int oldWidth = width;
    const int oldHeight = height;

    width = newWidth;
    height = newHeight;
    const auto cells = static_cast<size_t>(width * height);
    pixels.assign(cells, 0);
    undoPixels.assign(cells, 0);
    overlay.assign(cells, kEmptyOverlay);
    ResetAnchor();

    if (keep) {
        for (int y = 0; y < std::min(oldHeight, height); ++y)
            for (int x = 0; x < std::min(oldWidth, width); ++x)
                pixels[Cell(x, y)] = old[static_cast<size_t>(x + y * oldWidth)];
    }
    // Saved after the copy, so an Undo straight after resizing gives the same image, not a blank
    // one.
    SaveUndo();
    NotifyAll();
}

void EditBuffer::SetPalette(const std::vector<PaletteEntry>& entries) {
    palette = entries;
    const int size = PaletteSize();
    if (size > 0) {
        // The second modulo brings negative values into range: with size 16, -3 becomes 13 and 18
        // becomes 2.
        for (auto& p : pixels) p = ((p % size) + size) % size;
    }
    NotifyCells();
}

bool EditBuffer::InBounds(int column, int row) const {
    return column >= 0 && column < width && row >= 0 && row < height;
}

int EditBuffer::VisiblePixel(int column, int row) const {
    const size_t cell = Cell(column, row);
    if (previewActive && overlay[cell] != kEmptyOverlay) return overlay[cell];
    return pixels[cell];
}

void EditBuffer::SetPixel(int column, int row, int value) {
    if (InBounds(column, row)) pixels[Cell(column, row)] = value;
}

int EditBuffer::StoredPixel(int column, int row) const {
    return InBounds(column, row) ? VisiblePixel(column, row) : 0;
}

void EditBuffer::ClearOverlay() { std::fill(overlay.begin(), overlay.end(), kEmptyOverlay); }

void EditBuffer::ResetAnchor() {
    previewActive = false;
    anchorColumn = -1;
    anchorRow = -1;
}

void EditBuffer::NotifyCells() {
    if (observer) observer->RepaintCells();
}

void EditBuffer::NotifyAll() {
    if (observer) observer->RepaintAll();
}

}  // namespace tilvane
