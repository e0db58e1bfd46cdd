/*
 * Turns pointer input into changes of the pixel image, according to the current tool. PressAt
 * opens a stroke and PointerMoved continues it. For the shape tools the result stays in the
 * overlay until a movement reports that no button is held, and CommitOverlay then copies it into
 * pixels as one undo step. Plot and Fill bypass the overlay and take their undo copy before the
 * first change.
 */
#include <cstdlib>

#include "core/edit_buffer.h"
#include "core/raster.h"

namespace tilvane {

void EditBuffer::SetTool(ToolMode newTool) {
    tool = newTool;
    ResetAnchor();
    NotifyCells();
}

bool EditBuffer::BeginShape(int column, int row, int colour) {
    // A second press during a preview is refused, so the running shape keeps its anchor and
    // colour.
    if (previewActive) return false;
    ClearOverlay();
    previewActive = true;
    anchorColumn = column;
    anchorRow = row;
    shapeColour = colour;
    return true;
}

void EditBuffer::CommitOverlay() {
    strokeActive = false;
    // Saved before the loop, so the undo copy holds the image without the overlay's cells.
    SaveUndo();
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (overlay[i] != kEmptyOverlay) pixels[i] = overlay[i];
    }
    ResetAnchor();
    NotifyCells();
}

void EditBuffer::PlotCell(int column, int row, int colour) {
    // The bounds test must come first: it keeps VisiblePixel from being asked about a cell outside
    // the image. Comparing colours spares a repaint while the pointer stays in one cell.
    if (!InBounds(column, row) || colour == VisiblePixel(column, row)) return;
    SetPixel(column, row, colour);
    NotifyCells();
}

void EditBuffer::SetOverlayCell(int column, int row, int value) {
    if (InBounds(column, row)) overlay[Cell(column, row)] = value;
}

void EditBuffer::PressAt(int column, int row, int colour) {
    strokeActive = true;
    switch (tool) {
        case ToolMode::Plot:
            // Saved once per press; the cells plotted later by PointerMoved belong to the same
            // undo step.
            SaveUndo();
            PlotCell(column, row, colour);
            break;
        case ToolMode::Fill:
            Flood(column, row, colour);
            break;
        case ToolMode::CopyPaste:
            if (copyPasteState == CopyPasteState::Pasting ||
                copyPasteState == CopyPasteState::PastingTransparent) {
                CommitOverlay();
                strokeActive = false;
                copyPasteState = CopyPasteState::Idle;
            } else if (BeginShape(column, row, -1)) {
                copyPasteState = CopyPasteState::Selected;
                NotifyCells();
            }
            break;
        default:  // the shape tools
            if (BeginShape(column, row, colour)) NotifyCells();
            break;
    }
}

void EditBuffer::PointerMoved(int column, int row, bool leftHeld, bool rightHeld) {
    if (!strokeActive) return;
    // A release is noticed here, as a movement with both flags false.
    const bool held = leftHeld || rightHeld;
    switch (tool) {
        case ToolMode::Plot:
            if (leftHeld) PlotCell(column, row, foregroundIndex);
            else if (rightHeld) PlotCell(column, row, backgroundIndex);
            else strokeActive = false;
            break;
        case ToolMode::Fill:
            if (!held) strokeActive = false;
            break;
        case ToolMode::CopyPaste:
            if (copyPasteState == CopyPasteState::Selected) {
                if (!held) ResetAnchor();
                else if (previewActive) DragSelection(column, row);
            } else if (copyPasteState != CopyPasteState::Idle) {
                // A paste follows the pointer with or without a button held; the next press
                // commits it.
                PreviewPaste(column, row);
            }
            break;
        default:
            if (!previewActive) break;
            if (!held) CommitOverlay();
            else DrawShape(column, row);
            break;
    }
}

void EditBuffer::DrawShape(int column, int row) {
    // Outside the image the last drawn shape stays, because the overlay is not yet cleared.
    if (!InBounds(column, row)) return;
    ClearOverlay();
    const int x0 = anchorColumn;
    const int y0 = anchorRow;
    auto plot = [this](int x, int y) { SetOverlayCell(x, y, shapeColour); };
    // The radius counts the anchor's own cell: anchor 10 and pointer 13 give 4, and a pointer on
    // the anchor gives 1, not 0.
    const int rx = std::abs(column - x0) + 1;
    const int ry = std::abs(row - y0) + 1;
    switch (tool) {
        case ToolMode::Line:
            RasterLine(x0, y0, column, row, plot);
            break;
        case ToolMode::Circle:
        case ToolMode::FilledCircle: {
            // The longer side decides, so rx 4 and ry 2 give a circle of radius 4.
            const int r = std::max(rx, ry);
            RasterSampledEllipse(x0, y0, r, r, tool == ToolMode::FilledCircle, plot);
            break;
        }
        case ToolMode::Ellipse:
        case ToolMode::FilledEllipse:
            RasterSampledEllipse(x0, y0, rx, ry, tool == ToolMode::FilledEllipse, plot);
            break;
        case ToolMode::Rectangle:
        case ToolMode::FilledRectangle:
            RasterRectangle(x0, y0, column, row, tool == ToolMode::FilledRectangle, plot);
            break;
        default:
            return;
    }
    NotifyCells();
}

void EditBuffer::Flood(int column, int row, int colour) {
    if (!InBounds(column, row)) return;
    // No preview is shown under the Fill tool, so the image is what is visible;
    // matching on the image itself guarantees that every set cell stops matching.
    const int old = pixels[Cell(column, row)];
    // Returning before SaveUndo keeps a fill that changes nothing from using up an undo step.
    if (colour == old) return;
    SaveUndo();
    FloodFill4(
        width, height, column, row, [&](int x, int y) { return pixels[Cell(x, y)] == old; },
        [&](int x, int y) { pixels[Cell(x, y)] = colour; });
    NotifyCells();
}

}  // namespace tilvane
