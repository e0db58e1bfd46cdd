/*
 * Runs Copy, Cut, Paste and the tile flips around copyPasteState. Dragging records a rectangle
 * under Selected, and TakeSelection reads it into cutBuffer and returns to Idle. StartPaste enters
 * Pasting, in which PreviewPaste redraws the block in the overlay as the pointer moves, until a
 * press commits it or CancelPaste drops it. PopupMenuContent builds the commands that suit the
 * state, and RunMenuCommand turns a chosen id back into one of these steps.
 */
#include <algorithm>

#include "core/map/map_edit_buffer.h"

namespace tilvane {

void MapEditBuffer::DragSelection(int x, int y) {
    // Leaving the map keeps the last rectangle and its outline.
    if (!map.InBounds(x, y)) return;
    ClearOverlay();
    // Sorting the corners lets the drag run in any direction. Anchor column 7 and pointer column 3
    // give left 3, right 7 and, with both ends counted, width 5.
    const int left = std::min(anchorColumn, x);
    const int right = std::max(anchorColumn, x);
    const int top = std::min(anchorRow, y);
    const int bottom = std::max(anchorRow, y);
    selectionLeft = left;
    selectionTop = top;
    selectionWidth = right - left + 1;
    selectionHeight = bottom - top + 1;
    const MapEntry mark{kSelectionMarkTile, 0, 0};
    // The anchor may lie outside the map, since BeginShape accepts any cell; SetOverlayEntry drops
    // the marks that fall there.
    for (int cx = left; cx <= right; ++cx) {
        SetOverlayEntry(cx, top, mark);
        SetOverlayEntry(cx, bottom, mark);
    }
    for (int cy = top; cy <= bottom; ++cy) {
        SetOverlayEntry(left, cy, mark);
        SetOverlayEntry(right, cy, mark);
    }
    NotifyCells();
}

void MapEditBuffer::TakeSelection(bool cut) {
    // Removes the outline only; the rectangle itself lives on in the selection fields read below.
    ClearOverlay();
    // Must precede the loop, where a cut overwrites cells as it goes.
    map.SaveUndo();
    if (copyPasteState == MapCopyPasteState::Selected) {
        // Remembered because StartPaste refuses a non-rotational buffer on a rotational map.
        cutBuffer.cutFromRotateScale = map.IsRotateScale();
        cutBuffer.cutWidth = selectionWidth;
        cutBuffer.cutHeight = selectionHeight;
        cutBuffer.cutEntries.assign(static_cast<size_t>(selectionWidth * selectionHeight),
                                    MapEntry{});
        // A selection pressed beside a small map, or made before the map
        // shrank, reaches past it: those cells are copied blank and not cut.
        for (int j = 0; j < selectionHeight; ++j) {
            for (int i = 0; i < selectionWidth; ++i) {
                const int x = selectionLeft + i;
                const int y = selectionTop + j;
                cutBuffer.cutEntries[static_cast<size_t>(i + j * selectionWidth)] =
                    EntryOrBlank(x, y);
                // Written only after the old entry has been copied, or the buffer would receive
                // the pen instead.
                if (cut) map.SetEntry(x, y, pen);
            }
        }
        cutBuffer.hasCut = true;
        copyPasteState = MapCopyPasteState::Idle;
    }
    NotifyCells();
}

void MapEditBuffer::CopySelection() { TakeSelection(false); }

void MapEditBuffer::CutSelection() { TakeSelection(true); }

void MapEditBuffer::StartPaste() {
    // Only this direction is refused: entries from a rotational map may go into either kind.
    if (map.IsRotateScale() && !cutBuffer.cutFromRotateScale) {
        if (observer) {
            observer->ShowMessage(
                {"Can't use a cut buffer from a non-rotational map\non a rotational map", "Error",
                 MessageIcon::Error});
        }
        return;
    }
    copyPasteState = MapCopyPasteState::Pasting;
    // No button is down yet, but PointerMoved ignores movements outside a stroke, so the paste
    // would not follow the pointer without this.
    strokeActive = true;
    // The overlay may still hold a shape or an outline; a press before the
    // first movement must not commit it.
    ClearOverlay();
    // Makes DisplayedEntry show the overlay, which stays empty until the first movement inside the
    // map.
    previewActive = true;
}

void MapEditBuffer::PreviewPaste(int x, int y) {
    // With the pointer off the map the last preview stays where it was, and a press still commits
    // it there.
    if (!map.InBounds(x, y)) return;
    ClearOverlay();
    const int w = cutBuffer.cutWidth;
    const int h = cutBuffer.cutHeight;
    const auto [bx, by] = PasteBlockOrigin(gravity, x, y, w, h);
    // The block may hang over the map's edge; SetOverlayEntry trims it there. Conformed is applied
    // already here, so the preview shows the entries as CommitOverlay will store them. Before any
    // copy both sizes are 0 and nothing is placed.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            SetOverlayEntry(bx + i, by + j,
                            Conformed(cutBuffer.cutEntries[static_cast<size_t>(i + j * w)]));
    NotifyCells();
}

void MapEditBuffer::CancelPaste() {
    // The paste has touched only the overlay, so emptying it is enough and no undo is needed.
    ClearOverlay();
    strokeActive = false;
    previewActive = false;
    copyPasteState = MapCopyPasteState::Idle;
    NotifyCells();
}

void MapEditBuffer::ApplyTileFlips(TileFlipCommand command) {
    // One copy before the loops makes the flips of the whole selection a single undo step.
    map.SaveUndo();
    const bool vertical = command == TileFlipCommand::SetVertical ||
                          command == TileFlipCommand::InvertVertical ||
                          command == TileFlipCommand::ClearVertical;
    for (int x = selectionLeft; x < selectionLeft + selectionWidth; ++x) {
        for (int y = selectionTop; y < selectionTop + selectionHeight; ++y) {
            // The selection can reach past the map, for example after the map shrank.
            if (!map.InBounds(x, y)) continue;
            MapEntry entry = map.EntryAt(x, y);
            // Refers to the local copy, so the map changes only when SetEntry writes the entry
            // back.
            uint8_t& flip = vertical ? entry.vFlip : entry.hFlip;
            switch (command) {
                case TileFlipCommand::SetVertical:
                case TileFlipCommand::SetHorizontal: flip = 1; break;
                case TileFlipCommand::InvertVertical:
                // Each cell is inverted by itself: flips of 0, 1, 1 become 1, 0, 0.
                case TileFlipCommand::InvertHorizontal: flip = flip == 0 ? 1 : 0; break;
                case TileFlipCommand::ClearVertical:
                case TileFlipCommand::ClearHorizontal: flip = 0; break;
            }
            map.SetEntry(x, y, entry);
        }
    }
    // Ends the selection, so the popup offers no flips until a new one is begun.
    copyPasteState = MapCopyPasteState::Idle;
    ClearOverlay();
    NotifyAll();
}

MenuContent MapEditBuffer::PopupMenuContent() const {
    MenuContent menu;
    if (copyPasteState == MapCopyPasteState::Pasting) {
        menu.push_back(MenuCommand(kMenuCancelPaste, "Cancel current paste"));
    } else {
        const bool selected = copyPasteState == MapCopyPasteState::Selected;
        // The last argument is true when the command has nothing to work on: no selection for Copy
        // and Cut, no buffer for Paste.
        menu.push_back(MenuCommand(kMenuCopy, "Copy", !selected));
        menu.push_back(MenuCommand(kMenuCut, "Cut", !selected));
        menu.push_back(MenuCommand(kMenuPaste, "Paste", !cutBuffer.hasCut));
    }
    menu.push_back(PasteGravitySubmenu(gravity));
    // Left out on rotational maps, whose entries are kept without flips, as in Conformed.
    if (copyPasteState == MapCopyPasteState::Selected && !map.IsRotateScale()) {
        menu.push_back(MenuSubmenu(
            "Tile Flips", {MenuCommand(kMenuInvertHorizontalFlips, "Invert Horizontal Flips"),
                           MenuCommand(kMenuInvertVerticalFlips, "Invert Vertical Flips"),
                           MenuCommand(kMenuSetHorizontalFlip, "Set Horizontal Flip"),
                           MenuCommand(kMenuSetVerticalFlip, "Set Vertical Flip"),
                           MenuCommand(kMenuClearHorizontalFlip, "Clear Horizontal Flip"),
                           MenuCommand(kMenuClearVerticalFlip, "Clear Vertical Flip")}));
    }
    return menu;
}

bool MapEditBuffer::RunMenuCommand(int id) {
    // Gravity ids are tried first because the switch below has no cases for them.
    if (const auto g = GravityOfMenuCommand(id)) {
        SetGravity(*g);
        return true;
    }
    switch (id) {
        case kMenuCopy: CopySelection(); return true;
        case kMenuCut: CutSelection(); return true;
        case kMenuPaste: StartPaste(); return true;
        case kMenuCancelPaste: CancelPaste(); return true;
        case kMenuSetVerticalFlip: ApplyTileFlips(TileFlipCommand::SetVertical); return true;
        case kMenuSetHorizontalFlip: ApplyTileFlips(TileFlipCommand::SetHorizontal); return true;
        case kMenuInvertVerticalFlips: ApplyTileFlips(TileFlipCommand::InvertVertical); return true;
        case kMenuInvertHorizontalFlips:
            ApplyTileFlips(TileFlipCommand::InvertHorizontal);
            return true;
        case kMenuClearVerticalFlip: ApplyTileFlips(TileFlipCommand::ClearVertical); return true;
        case kMenuClearHorizontalFlip:
            ApplyTileFlips(TileFlipCommand::ClearHorizontal);
            return true;
        default: return false;
    }
}

}  // namespace tilvane
