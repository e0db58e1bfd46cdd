#pragma once

#include <vector>

#include "core/colour.h"
#include "core/copy_paste_menu.h"
#include "core/menu_content.h"
#include "core/message.h"
#include "core/repaint_observer.h"

namespace tilvane {

// The drawing tools, in the order of the "Mode" list.
enum class ToolMode {
    Plot,
    Line,
    Circle,
    FilledCircle,
    Ellipse,
    FilledEllipse,
    Rectangle,
    FilledRectangle,
    Fill,
    CopyPaste,
};
constexpr int kToolCount = 10;

enum class CopyPasteState { Idle, Selected, Pasting, PastingTransparent };

enum class FlipDirection { Horizontal, Vertical };

// Pixels taken by Copy or Cut, with the palette size they were taken under.
struct CutBuffer {
    std::vector<int> cutPixels;
    int cutWidth = 0;
    int cutHeight = 0;
    int cutPaletteSize = 0;
    bool hasCut = false;
};

using EditBufferObserver = RepaintObserver;

// The one sprite image open for editing, with its palette, colours, single
// undo copy, preview overlay, drawing tools and Copy/Paste state.
class EditBuffer {
public:
    static constexpr int kEmptyOverlay = -1;
    static constexpr int kMaxSide = 64;

    EditBuffer();

    void SetObserver(EditBufferObserver* newObserver) { observer = newObserver; }

    // Resizes the grid; with keep the image stays anchored top-left. The undo
    // copy is the resized image.
    void SetShape(int newWidth, int newHeight, bool keep);
    // Every pixel is reduced below the new palette size; the undo copy is not.
    void SetPalette(const std::vector<PaletteEntry>& entries);
    void SetForeground(int index) { foregroundIndex = index; }
    void SetBackground(int index) { backgroundIndex = index; }

    int Width() const { return width; }
    int Height() const { return height; }
    bool InBounds(int column, int row) const;
    // The overlay where a preview shows and the overlay cell is set, else the
    // pixel. The cell must be inside the grid.
    int VisiblePixel(int column, int row) const;
    void SetPixel(int column, int row, int value);
    // VisiblePixel inside the grid, 0 outside.
    int StoredPixel(int column, int row) const;
    void SaveUndo() { undoPixels = pixels; }
    void ClearOverlay();
    void ResetAnchor();
    // Asks the view for a full repaint, as after loading a sprite.
    void RepaintAll() { NotifyAll(); }

    // Drawing tools.
    void SetTool(ToolMode newTool);
    void PressAt(int column, int row, int colour);
    void PointerMoved(int column, int row, bool leftHeld, bool rightHeld);

    // Edit operations.
    void Undo();
    void ScrollBy(int dx, int dy);
    void Flip(FlipDirection direction);
    void Clear();
    void CopySelection();
    void CutSelection();
    void StartPaste(bool transparent);
    void CancelPaste();
    void SetGravity(PasteGravity newGravity) { gravity = newGravity; }

    // The Copy/Paste popup for the current state, and its commands.
    MenuContent PopupMenuContent() const;
    // False for an id that is not one of the menu's.
    bool RunMenuCommand(int id);

    // State, for the view and for tests.
    const std::vector<int>& Pixels() const { return pixels; }
    const std::vector<int>& UndoPixels() const { return undoPixels; }
    const std::vector<int>& Overlay() const { return overlay; }
    const std::vector<PaletteEntry>& Palette() const { return palette; }
    int PaletteSize() const { return static_cast<int>(palette.size()); }
    int Foreground() const { return foregroundIndex; }
    int Background() const { return backgroundIndex; }
    ToolMode Tool() const { return tool; }
    bool StrokeActive() const { return strokeActive; }
    bool PreviewActive() const { return previewActive; }
    int AnchorColumn() const { return anchorColumn; }
    int AnchorRow() const { return anchorRow; }
    CopyPasteState GetCopyPasteState() const { return copyPasteState; }
    PasteGravity Gravity() const { return gravity; }
    const CutBuffer& Cut() const { return cutBuffer; }
    int SelectionLeft() const { return selectionLeft; }
    int SelectionTop() const { return selectionTop; }
    int SelectionWidth() const { return selectionWidth; }
    int SelectionHeight() const { return selectionHeight; }

private:
    size_t Cell(int column, int row) const { return static_cast<size_t>(column + row * width); }
    bool BeginShape(int column, int row, int colour);
    void CommitOverlay();
    void PlotCell(int column, int row, int colour);
    void SetOverlayCell(int column, int row, int value);
    void DrawShape(int column, int row);
    void Flood(int column, int row, int colour);
    void DragSelection(int column, int row);
    void PreviewPaste(int column, int row);
    void TakeSelection(bool cut);
    void NotifyCells();
    void NotifyAll();

    EditBufferObserver* observer = nullptr;

    int width = 8;
    int height = 8;
    std::vector<int> pixels;
    std::vector<int> undoPixels;
    std::vector<int> overlay;
    bool previewActive = false;
    int anchorColumn = -1;
    int anchorRow = -1;
    int shapeColour = 0;
    int foregroundIndex = 1;
    int backgroundIndex = 0;
    std::vector<PaletteEntry> palette;

    ToolMode tool = ToolMode::Plot;
    bool strokeActive = false;

    CopyPasteState copyPasteState = CopyPasteState::Idle;
    int selectionLeft = 0;
    int selectionTop = 0;
    int selectionWidth = 0;
    int selectionHeight = 0;
    PasteGravity gravity = PasteGravity::Centre;
    CutBuffer cutBuffer;
};

}  // namespace tilvane
