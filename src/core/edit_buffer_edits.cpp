/*
 * Carries out whole-image edits and the steps of Copy/Paste. DragSelection sets the rectangle that
 * TakeSelection copies into cutBuffer, and StartPaste switches on the preview that PreviewPaste
 * redraws as the block moves, until CancelPaste or a commit ends it. The selection outline and the
 * paste preview share one overlay, so each of these steps clears it before going on.
 */
#include <algorithm>

#include "core/edit_buffer.h"
#include "core/raster.h"

namespace tilvane {

// The swap keeps the replaced image as the new undo copy, so a second Undo acts as a redo.
void EditBuffer::Undo() {
    ResetAnchor();
    std::swap(pixels, undoPixels);
    NotifyCells();
}

void EditBuffer::ScrollBy(int dx, int dy) {
    // Reading from a copy is needed because writing in place would overwrite cells that are still
    // to be moved.
    const std::vector<int> old = pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Adding width before the second modulo wraps negative positions: at width 8, x = 0
            // and dx = -1 give -1, then 7, the right edge.
            const int tx = ((x + dx) % width + width) % width;
            const int ty = ((y + dy) % height + height) % height;
            pixels[Cell(tx, ty)] = old[Cell(x, y)];
        }
    }
    NotifyCells();
}

void EditBuffer::Flip(FlipDirection direction) {
    const std::vector<int> old = pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // At width 8 column 0 goes to 7; at an odd width such as 5 the middle column 2 stays
            // where it is.
            const int tx = direction == FlipDirection::Horizontal ? width - 1 - x : x;
            const int ty = direction == FlipDirection::Vertical ? height - 1 - y : y;
            pixels[Cell(tx, ty)] = old[Cell(x, y)];
        }
    }
    NotifyCells();
}

void EditBuffer::Clear() {
    SaveUndo();
    ResetAnchor();
    std::fill(pixels.begin(), pixels.end(), 0);
    NotifyCells();
}

void EditBuffer::DragSelection(int column, int row) {
    // A pointer outside the grid leaves the last selection and its outline as they were.
    if (!InBounds(column, row)) return;
    ClearOverlay();
    // Taking the smaller and larger ends lets a drag run in any direction: anchor 5 and pointer 2
    // give left 2, right 5 and width 4.
    const int left = std::min(anchorColumn, column);
    const int right = std::max(anchorColumn, column);
    const int top = std::min(anchorRow, row);
    const int bottom = std::max(anchorRow, row);
    selectionLeft = left;
    selectionTop = top;
    selectionWidth = right - left + 1;
    selectionHeight = bottom - top + 1;
    // pixel XOR palette size lies outside the palette, so the view shows it in
    // its marker colour.
    const int size = PaletteSize();
    // With 16 colours, pixel 5 is marked as 5 XOR 16 = 21. Only the overlay is written, so the
    // image keeps its own values.
    RasterRectangle(left, top, right, bottom, false, [&](int x, int y) {
        if (InBounds(x, y)) overlay[Cell(x, y)] = pixels[Cell(x, y)] ^ size;
    });
    NotifyCells();
}

void EditBuffer::TakeSelection(bool cut) {
    // Cleared before the copy because StoredPixel prefers the overlay during a preview and would
    // take outline markers as pixels.
    ClearOverlay();
    SaveUndo();
    if (copyPasteState == CopyPasteState::Selected) {
        cutBuffer.cutWidth = selectionWidth;
        cutBuffer.cutHeight = selectionHeight;
        cutBuffer.cutPaletteSize = PaletteSize();
        cutBuffer.cutPixels.assign(static_cast<size_t>(selectionWidth * selectionHeight), 0);
        // A selection made before a shape change may reach past the grid: cells
        // outside it are copied as 0 and nothing outside it is written.
        for (int j = 0; j < selectionHeight; ++j) {
            for (int i = 0; i < selectionWidth; ++i) {
                const int x = selectionLeft + i;
                const int y = selectionTop + j;
                // The cell is read before a cut overwrites it with the background.
                cutBuffer.cutPixels[static_cast<size_t>(i + j * selectionWidth)] = StoredPixel(x, y);
                if (cut) SetPixel(x, y, backgroundIndex);
            }
        }
        cutBuffer.hasCut = true;
        copyPasteState = CopyPasteState::Idle;
    }
    NotifyCells();
}

void EditBuffer::CopySelection() { TakeSelection(false); }

void EditBuffer::CutSelection() { TakeSelection(true); }

void EditBuffer::StartPaste(bool transparent) {
    // Compares palette sizes, not the indexes used: a block taken under 256 colours is refused in
    // a 16-colour image even if it uses only low indexes, while the reverse is allowed.
    if (cutBuffer.cutPaletteSize > PaletteSize()) {
        if (observer) {
            observer->ShowMessage(
                {"Cut buffer has a larger palette than current image", "Error", MessageIcon::Error});
        }
        return;
    }
    copyPasteState = transparent ? CopyPasteState::PastingTransparent : CopyPasteState::Pasting;
    strokeActive = true;
    // The overlay may still hold a selection outline; a press before the first
    // movement must not commit those marker values into the image.
    ClearOverlay();
    previewActive = true;
}

void EditBuffer::PreviewPaste(int column, int row) {
    if (!InBounds(column, row)) return;
    ClearOverlay();
    const int w = cutBuffer.cutWidth;
    const int h = cutBuffer.cutHeight;
    // Near an edge the origin can leave the grid: a block 4 wide, centred on column 0, starts at
    // column -2.
    const auto [x, y] = PasteBlockOrigin(gravity, column, row, w, h);
    const bool transparent = copyPasteState == CopyPasteState::PastingTransparent;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const int v = cutBuffer.cutPixels[static_cast<size_t>(i + j * w)];
            // The test uses the present background colour, not the one at the time of copying.
            // Skipped cells stay empty in the overlay, so the image shows through them.
            if (transparent && v == backgroundIndex) continue;
            SetOverlayCell(x + i, y + j, v);
        }
    }
    NotifyCells();
}

// The image needs no repair, as the preview lived only in the overlay. cutBuffer is kept, so the
// same block can be pasted again.
void EditBuffer::CancelPaste() {
    ClearOverlay();
    strokeActive = false;
    previewActive = false;
    copyPasteState = CopyPasteState::Idle;
    NotifyCells();
}

MenuContent EditBuffer::PopupMenuContent() const {
    MenuContent menu;
    if (copyPasteState == CopyPasteState::Pasting ||
        copyPasteState == CopyPasteState::PastingTransparent) {
        menu.push_back(MenuCommand(kMenuCancelPaste, "Cancel current paste"));
    } else {
        const bool selected = copyPasteState == CopyPasteState::Selected;
        menu.push_back(MenuCommand(kMenuCopy, "Copy", !selected));
        menu.push_back(MenuCommand(kMenuCut, "Cut", !selected));
        menu.push_back(MenuCommand(kMenuPaste, "Paste", !cutBuffer.hasCut));
        menu.push_back(MenuCommand(kMenuPasteTransparent, "Paste Transparent", !cutBuffer.hasCut));
    }
    menu.push_back(PasteGravitySubmenu(gravity));
    return menu;
}

bool EditBuffer::RunMenuCommand(int id) {
    // Gravity commands are tried first and leave the paste state alone, so the gravity can change
    // during a paste and takes effect at the next preview.
    if (const auto g = GravityOfMenuCommand(id)) {
        SetGravity(*g);
        return true;
    }
    switch (id) {
        case kMenuCopy: CopySelection(); return true;
        case kMenuCut: CutSelection(); return true;
        case kMenuPaste: StartPaste(false); return true;
        case kMenuPasteTransparent: StartPaste(true); return true;
        case kMenuCancelPaste: CancelPaste(); return true;
        default: return false;
    }
}

}  // namespace tilvane
