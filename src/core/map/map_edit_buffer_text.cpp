#include <cstdint>

#include "core/map/map_edit_buffer.h"

namespace tilvane {

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kSpace = 32;

}  // namespace

void MapEditBuffer::TypeKey(int code, int pointerX, int pointerY) {
    if (tool != MapToolMode::Text) return;
    // With a horizontal flip the text runs leftwards, as its mirror image.
    const int direction = pen.hFlip ? -1 : 1;
    if (code == kBackspace) {
        if (typedTiles.empty()) return;
        typedTiles.pop_back();
        textCursorX -= direction;
        const bool beforeLineStart = direction > 0 ? textCursorX < 0 : textCursorX > 0;
        if (beforeLineStart) {
            // Up a line, after the last tile left. From the first line too (Flip Horiz ticked
            // mid-line turns the way back round): the text is offsets from the pointer, and a
            // line above the pointer's is shown and stamped as well as one below.
            --textCursorY;
            textCursorX = typedTiles.empty() ? 0 : typedTiles.back().dx + direction;
        }
    } else if (code == kEnter) {
        textCursorX = 0;
        ++textCursorY;
    } else {
        const auto tile =
            code >= 0 && code <= 255 ? keyMappings.Find(static_cast<uint8_t>(code)) : std::nullopt;
        if (tile) {
            if (static_cast<uint32_t>(*tile) < static_cast<uint32_t>(map.TileCount())) {
                typedTiles.push_back({textCursorX, textCursorY, *tile});
                textCursorX += direction;
            }
        } else if (code == kSpace) {
            textCursorX += direction;
        }
    }
    previewActive = !typedTiles.empty();
    TextPreview(pointerX, pointerY);
}

void MapEditBuffer::TextPreview(int x, int y) {
    if (!map.InBounds(x, y)) return;
    ClearOverlay();
    for (const TypedTile& t : typedTiles)
        SetOverlayEntry(x + t.dx, y + t.dy, Conformed({t.tile, pen.hFlip, pen.vFlip}));
    NotifyCells();
}

void MapEditBuffer::ForgetTypedText() {
    typedTiles.clear();
    textCursorX = 0;
    textCursorY = 0;
}

}  // namespace tilvane
