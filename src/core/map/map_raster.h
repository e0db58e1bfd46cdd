#pragma once

#include <cmath>

// Cell rasterisers of the map editor's tools that follow rules of their own
// (the line is the sprite editor's RasterLine). Each calls plot(x, y) for
// the cells of the shape in order, and knows nothing of maps or undo.
namespace tilvane {

// 3.141592 / 180: a hair under one degree.
constexpr double kMapAngleStep = 0.01745328888888889;

// A filled circle or ellipse centred on (x0, y0), swept from the top down:
// each row takes the span of the first sample that reaches it with a
// non-zero half width. A radius of 1 gives no cell at all.
template <typename Plot>
void RasterMapFilledEllipse(int x0, int y0, int rx, int ry, Plot&& plot) {
    int previousRow = 0;
    for (int n = 179; n >= 0; --n) {
        const int sx = static_cast<int>(std::sin(n * kMapAngleStep) * rx);
        const int sy = static_cast<int>(std::cos(n * kMapAngleStep) * ry);
        if (sy == previousRow || sx == 0) continue;
        for (int x = x0 - sx; x <= x0 + sx; ++x) plot(x, y0 + sy);
        previousRow = sy;
    }
}

// The outline of a circle or ellipse centred on (x0, y0): 360 samples
// clockwise from the top centre. A cell can come more than once; the caller
// keeps the first.
template <typename Plot>
void RasterMapEllipseOutline(int x0, int y0, int rx, int ry, Plot&& plot) {
    for (int n = 180; n >= -179; --n) {
        const int cx = static_cast<int>(std::sin(n * kMapAngleStep) * rx + x0);
        const int cy = static_cast<int>(std::cos(n * kMapAngleStep) * ry + y0);
        plot(cx, cy);
    }
}

// The rectangle with corners (x0, y0) (the anchor) and (x1, y1): rows from
// the anchor's row towards the pointer's, and within a row columns from the
// anchor's column towards the pointer's. The outline keeps the border cells.
template <typename Plot>
void RasterMapRectangle(int x0, int y0, int x1, int y1, bool filled, Plot&& plot) {
    const int stepX = x1 >= x0 ? 1 : -1;
    const int stepY = y1 >= y0 ? 1 : -1;
    for (int y = y0;; y += stepY) {
        const bool edgeRow = y == y0 || y == y1;
        for (int x = x0;; x += stepX) {
            if (filled || edgeRow || x == x0 || x == x1) plot(x, y);
            if (x == x1) break;
        }
        if (y == y1) break;
    }
}

// No chain of calls and downward steps of the map's flood fill is longer.
constexpr int kMapFillStepLimit = 1000;

// One walk of the map's flood fill: down the column from (x, y), each
// matching cell set and then its left, right and upper neighbours walked,
// until a cell does not match or the chain reaches the step limit. set must
// make the cell stop matching, so every cell is set at most once.
template <typename Match, typename Set>
void MapFillFrom(int width, int height, int x, int y, int depth, Match& match, Set& set) {
    int step = depth;
    while (x >= 0 && x < width && y >= 0 && y < height) {
        ++step;
        if (!match(x, y) || step == kMapFillStepLimit + 1) return;
        set(x, y);
        MapFillFrom(width, height, x - 1, y, step, match, set);
        MapFillFrom(width, height, x + 1, y, step, match, set);
        MapFillFrom(width, height, x, y - 1, step, match, set);
        ++y;
    }
}

// The map's flood fill from (x, y). On a large region it stops short: the
// step limit keeps the recursion within 1000 calls.
template <typename Match, typename Set>
void MapFloodFill(int width, int height, int x, int y, Match&& match, Set&& set) {
    MapFillFrom(width, height, x, y, 0, match, set);
}

}  // namespace tilvane
