#include <cstdlib>

#include "core/map/map_edit_buffer.h"
#include "core/map/map_raster.h"
#include "core/raster.h"

namespace tilvane {

void MapEditBuffer::SetTool(MapToolMode newTool) {
    tool = newTool;
    ResetAnchor();
    ForgetTypedText();
    // Left in the overlay, a shape dropped or undone under the old tool would
    // be stamped by the next Text click or paste placed without a movement.
    ClearOverlay();
    NotifyCells();
}

void MapEditBuffer::PressAt(int x, int y) {
    strokeActive = true;
    switch (tool) {
        case MapToolMode::Plot:
            map.SaveUndo();
            PlotPen(x, y);
            break;
        case MapToolMode::Fill:
            Fill(x, y);
            NotifyCells();
            break;
        case MapToolMode::Text:
            // The text enters the map where it was last previewed.
            CommitOverlay();
            ForgetTypedText();
            ClearOverlay();
            break;
        case MapToolMode::CopyPaste:
            if (copyPasteState == MapCopyPasteState::Pasting) {
                CommitOverlay();
                strokeActive = false;
                copyPasteState = MapCopyPasteState::Idle;
            } else if (BeginShape(x, y)) {
                copyPasteState = MapCopyPasteState::Selected;
            }
            break;
        default:  // the shape tools
            if (BeginShape(x, y)) NotifyCells();
            break;
    }
}

void MapEditBuffer::PointerMoved(int x, int y, bool leftHeld, bool rightHeld) {
    const bool held = leftHeld || rightHeld;
    if (tool == MapToolMode::Text) {
        // The text follows the pointer, stroke or not.
        if (!held) strokeActive = false;
        TextPreview(x, y);
        return;
    }
    if (!strokeActive) return;
    switch (tool) {
        case MapToolMode::Plot:
            if (leftHeld) PlotPen(x, y);
            else strokeActive = false;
            break;
        case MapToolMode::Fill:
            if (!held) strokeActive = false;
            break;
        case MapToolMode::CopyPaste:
            if (copyPasteState == MapCopyPasteState::Selected) {
                // The outline stays recorded; only a live anchor is dragged.
                if (!held) ResetAnchor();
                else if (previewActive) DragSelection(x, y);
            } else if (copyPasteState == MapCopyPasteState::Pasting) {
                PreviewPaste(x, y);
            }
            break;
        default:
            if (!previewActive) break;
            if (held) DrawShape(x, y);
            else CommitOverlay();
            break;
    }
}

void MapEditBuffer::DrawShape(int x, int y) {
    if (!map.InBounds(x, y)) return;
    ClearOverlay();
    const int x0 = anchorColumn;
    const int y0 = anchorRow;
    auto plot = [this](int cx, int cy) { PlotOverlay(cx, cy); };
    const int rx = std::abs(x - x0) + 1;
    const int ry = std::abs(y - y0) + 1;
    const int r = std::max(rx, ry);
    auto outline = [this](int cx, int cy) {
        if (map.InBounds(cx, cy) && overlay[Cell(cx, cy)].tile == kEmptyOverlayTile)
            PlotOverlay(cx, cy);
    };
    switch (tool) {
        case MapToolMode::Line: RasterLine(x0, y0, x, y, plot); break;
        case MapToolMode::Circle: RasterMapEllipseOutline(x0, y0, r, r, outline); break;
        case MapToolMode::FilledCircle: RasterMapFilledEllipse(x0, y0, r, r, plot); break;
        case MapToolMode::Ellipse: RasterMapEllipseOutline(x0, y0, rx, ry, outline); break;
        case MapToolMode::FilledEllipse: RasterMapFilledEllipse(x0, y0, rx, ry, plot); break;
        case MapToolMode::Rectangle: RasterMapRectangle(x0, y0, x, y, false, plot); break;
        case MapToolMode::FilledRectangle: RasterMapRectangle(x0, y0, x, y, true, plot); break;
        default: return;
    }
    NotifyCells();
}

void MapEditBuffer::Fill(int x, int y) {
    if (!map.InBounds(x, y)) return;
    // No preview is shown under the Fill tool, so the displayed entries are
    // the map's; matching the map itself makes every set cell stop matching.
    const int target = map.EntryAt(x, y).tile;
    if (pen.tile == target) return;
    map.SaveUndo();
    MapFloodFill(
        map.Width(), map.Height(), x, y,
        [&](int cx, int cy) { return map.EntryAt(cx, cy).tile == target; },
        [&](int cx, int cy) { map.SetEntry(cx, cy, pen); });
}

}  // namespace tilvane
