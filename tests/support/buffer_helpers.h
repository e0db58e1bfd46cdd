#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/edit_buffer.h"

namespace tilvane::testing {

using Cells = std::set<std::pair<int, int>>;

// Counts what the edit buffer asks of its view.
struct CountingObserver : EditBufferObserver {
    int cells = 0;
    int full = 0;
    std::vector<Message> messages;
    void RepaintCells() override { ++cells; }
    void RepaintAll() override { ++full; }
    void ShowMessage(const Message& m) override { messages.push_back(m); }
};

// A buffer of the given size with a 16-entry palette, as in 16-colour mode.
inline EditBuffer MakeBuffer(int width = 16, int height = 16, int paletteSize = 16) {
    EditBuffer buffer;
    buffer.SetPalette(std::vector<PaletteEntry>(static_cast<size_t>(paletteSize)));
    buffer.SetShape(width, height, false);
    return buffer;
}

// The cells whose visible value equals value.
inline Cells VisibleCells(const EditBuffer& b, int value) {
    Cells cells;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.VisiblePixel(x, y) == value) cells.insert({x, y});
    return cells;
}

inline Cells ImageCells(const EditBuffer& b, int value) {
    Cells cells;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixels()[static_cast<size_t>(x + y * b.Width())] == value) cells.insert({x, y});
    return cells;
}

// Drags a shape tool from one cell to another and lets go.
inline void Drag(EditBuffer& b, int x0, int y0, int x1, int y1, int colour) {
    b.PressAt(x0, y0, colour);
    b.PointerMoved(x1, y1, true, false);
    b.PointerMoved(x1, y1, false, false);
}

struct Bounds {
    int left, right, top, bottom;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

inline Bounds BoundsOf(const Cells& cells) {
    Bounds b{1000, -1000, 1000, -1000};
    for (auto [x, y] : cells) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
    }
    return b;
}

}  // namespace tilvane::testing
