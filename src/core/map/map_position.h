#pragma once

#include <functional>

namespace tilvane {

// A rectangle of overview pixels, right and bottom edges excluded.
struct PositionRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const PositionRect&, const PositionRect&) = default;
};

// The map position overview's logic: the whole map, one pixel per map cell (or
// per scale cells), with the part the canvas shows as a rectangle that clicks,
// drags and nudges move. Every move is reported, also one that changes nothing.
class MapPositionModel {
  public:
    static constexpr int kMaxPixels = 128;
    using Report = std::function<void(int x, int y)>;

    void SetReport(Report newReport) { report = std::move(newReport); }

    // The extent becomes the larger of the map's and the visible size per
    // direction; the visible part goes back to (0, 0) when it no longer fits
    // or covers everything, else it keeps its place.
    void SetGeometry(int mapWidth, int mapHeight, int visWidth, int visHeight);
    // The visible part's top-left becomes (x, y), clamped into the overview;
    // then the report.
    void MoveView(int x, int y);
    void Nudge(int dx, int dy) { MoveView(viewX + dx, viewY + dy); }
    // A left press at overview pixel (px, py): outside the rectangle the
    // visible part jumps there; inside it a drag may start. Ignored when whole.
    void Press(int px, int py);
    // A pointer move: with the left button held, the visible part follows by as
    // many cells as the pointer moved pixels since the last press or move.
    void Drag(int px, int py, bool leftHeld);

    // The visible part covers the whole overview, which then ignores the mouse.
    bool IsWhole() const { return visibleWidth == totalWidth && visibleHeight == totalHeight; }
    // The overview's size in pixels.
    int PixelWidth() const { return totalWidth / scaleX; }
    int PixelHeight() const { return totalHeight / scaleY; }
    // The white rectangle, in overview pixels.
    PositionRect WhiteRect() const;

    int viewX = 0;
    int viewY = 0;
    int totalWidth = 128;
    int totalHeight = 128;
    int visibleWidth = 10;
    int visibleHeight = 10;
    int scaleX = 1;
    int scaleY = 1;
    int lastMouseX = 0;
    int lastMouseY = 0;

  private:
    Report report;
};

}  // namespace tilvane
