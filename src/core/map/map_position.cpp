/*
 * Keeps a visible rectangle inside a scaled-down overview of the map. SetGeometry fixes the extent
 * and scale first, and presses, drags and nudges then all end in MoveView, which clamps against
 * that extent and reports the result.
 */
#include "core/map/map_position.h"

#include <algorithm>

namespace tilvane {

void MapPositionModel::SetGeometry(int mapWidth, int mapHeight, int visWidth, int visHeight) {
    // A side below one cell would leave nothing to show or clamp into.
    visibleWidth = std::max(1, visWidth);
    visibleHeight = std::max(1, visHeight);
    totalWidth = std::max(std::max(1, mapWidth), visibleWidth);
    totalHeight = std::max(std::max(1, mapHeight), visibleHeight);
    // One scale serves both directions, so the map keeps its proportions: 256 x 64 cells give
    // max(2, 0, 1) = 2, an overview of 128 x 32 pixels.
    const int scale = std::max({totalWidth / kMaxPixels, totalHeight / kMaxPixels, 1});
    scaleX = scale;
    scaleY = scale;
    // A view that keeps its place sends no report from here.
    if (IsWhole() || viewX + visibleWidth > totalWidth || viewY + visibleHeight > totalHeight) {
        MoveView(0, 0);
    }
}

void MapPositionModel::MoveView(int x, int y) {
    // SetGeometry makes the total at least the visible size, so the upper bound is not below 0, as
    // std::clamp requires.
    viewX = std::clamp(x, 0, totalWidth - visibleWidth);
    viewY = std::clamp(y, 0, totalHeight - visibleHeight);
    if (report) report(viewX, viewY);
}

void MapPositionModel::Press(int px, int py) {
    if (IsWhole()) return;
    lastMouseX = px;
    lastMouseY = py;
    const bool insideX = viewX / scaleX <= px && px <= (viewX + visibleWidth) / scaleX;
    const bool insideY = viewY / scaleY <= py && py <= (viewY + visibleHeight) / scaleY;
    if (insideX && insideY) return;
    MoveView(px * scaleX, py * scaleY);
}

void MapPositionModel::Drag(int px, int py, bool leftHeld) {
    if (IsWhole() || !leftHeld) return;
    Nudge((px - lastMouseX) * scaleX, (py - lastMouseY) * scaleY);
    lastMouseX = px;
    lastMouseY = py;
}

PositionRect MapPositionModel::WhiteRect() const {
    return {viewX / scaleX, viewY / scaleY, (viewX + visibleWidth) / scaleX,
            (viewY + visibleHeight) / scaleY};
}

}  // namespace tilvane
