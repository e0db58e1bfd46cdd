#pragma once

#include <algorithm>

namespace tilvane {

// A map cell, or how many cells there are across and down.
struct MapCell {
    int x = 0;
    int y = 0;

    friend bool operator==(const MapCell&, const MapCell&) = default;
};

// The map canvas's arithmetic: which zoom level gives which cell size, how many
// cells the 256-pixel square shows, and which map cell lies under a canvas pixel
// at the scroll origin.
class MapViewCoordinates {
  public:
    static constexpr int kViewSide = 256;
    static constexpr int kMinZoom = 0;
    static constexpr int kMaxZoom = 4;

    // Levels beyond 4 would leave no whole cell on the canvas (and shift the
    // cell size out of range far enough up), so every level is held to 0..4.
    static int ClampZoom(int level) { return std::clamp(level, kMinZoom, kMaxZoom); }
    // 4 pixels at level 0, then 8 x 2^(level - 1).
    static int CellSizeOf(int level) { return 4 << ClampZoom(level); }

    void SetZoom(int level) { zoom = ClampZoom(level); }
    void SetScrollOrigin(int x, int y) {
        scrollX = x;
        scrollY = y;
    }

    int Zoom() const { return zoom; }
    int CellSize() const { return CellSizeOf(zoom); }
    // Cells across and down: 256 / cell size.
    int VisibleCount() const { return kViewSide / CellSize(); }
    int ScrollX() const { return scrollX; }
    int ScrollY() const { return scrollY; }

    // The map cell under canvas pixel (px, py); it may lie outside the map.
    // Pixels left of or above the canvas count as whole cells to the left or up.
    MapCell CellAt(int px, int py) const {
        return {FloorDiv(px, CellSize()) + scrollX, FloorDiv(py, CellSize()) + scrollY};
    }
    // Visible cell (i, j) shows this map cell.
    MapCell MapCellOf(int i, int j) const { return {scrollX + i, scrollY + j}; }

  private:
    static int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    int zoom = 1;
    int scrollX = 0;
    int scrollY = 0;
};

}  // namespace tilvane
