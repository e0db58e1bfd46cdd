#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

// Cell rasterisers of the sprite editor's tools: each calls plot(x, y) for the
// cells of the shape, in order, and knows nothing of grids or undo.
namespace tilvane {

// Bresenham's line, x-major when |dx| == |dy|; both end points included.
template <typename Plot>
void RasterLine(int x0, int y0, int x1, int y1, Plot&& plot) {
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int major = xMajor ? std::abs(dx) : std::abs(dy);
    const int minor = xMajor ? std::abs(dy) : std::abs(dx);
    int err = 2 * minor - major;
    int x = x0;
    int y = y0;
    plot(x, y);
    for (int step = 0; step < major; ++step) {
        if (err > 0) {
            err += 2 * (minor - major);
            if (xMajor) y += sy; else x += sx;
        } else {
            err += 2 * minor;
        }
        if (xMajor) x += sx; else y += sy;
        plot(x, y);
    }
}

// 180 samples of a half turn, the angle step a hair under one degree. The
// sampling itself defines the shape: it reaches one row further down than up,
// with a single cell at the bottom centre.
template <typename Plot>
void RasterSampledEllipse(int x0, int y0, int rx, int ry, bool filled, Plot&& plot) {
    constexpr double kAngleStep = 0.01745328888888889;
    for (int i = 0; i < 180; ++i) {
        const double a = i * kAngleStep;
        const int ox = static_cast<int>(std::sin(a) * rx);
        const int oy = static_cast<int>(std::cos(a) * ry);
        if (filled) {
            for (int x = x0 - ox; x <= x0 + ox; ++x) plot(x, y0 + oy);
        } else {
            plot(x0 + ox, y0 + oy);
            plot(x0 - ox, y0 + oy);
        }
    }
}

// The rectangle with corners (x0, y0) and (x1, y1) in any order, corners included.
template <typename Plot>
void RasterRectangle(int x0, int y0, int x1, int y1, bool filled, Plot&& plot) {
    const int left = std::min(x0, x1);
    const int right = std::max(x0, x1);
    const int top = std::min(y0, y1);
    const int bottom = std::max(y0, y1);
    if (filled) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) plot(x, y);
        return;
    }
    for (int x = left; x <= right; ++x) {
        plot(x, top);
        plot(x, bottom);
    }
    for (int y = top; y <= bottom; ++y) {
        plot(left, y);
        plot(right, y);
    }
}

// Every cell of the 4-connected region of cells that match(x, y) and that
// holds (x, y) gets set(x, y); set must make the cell stop matching. An
// explicit stack keeps the walk off the call stack.
template <typename Match, typename Set>
void FloodFill4(int width, int height, int x, int y, Match&& match, Set&& set) {
    if (x < 0 || x >= width || y < 0 || y >= height || !match(x, y)) return;
    std::vector<std::pair<int, int>> pending;
    pending.emplace_back(x, y);
    while (!pending.empty()) {
        const auto [cx, cy] = pending.back();
        pending.pop_back();
        if (!match(cx, cy)) continue;
        set(cx, cy);
        if (cx > 0 && match(cx - 1, cy)) pending.emplace_back(cx - 1, cy);
        if (cx + 1 < width && match(cx + 1, cy)) pending.emplace_back(cx + 1, cy);
        if (cy > 0 && match(cx, cy - 1)) pending.emplace_back(cx, cy - 1);
        if (cy + 1 < height && match(cx, cy + 1)) pending.emplace_back(cx, cy + 1);
    }
}

}  // namespace tilvane
