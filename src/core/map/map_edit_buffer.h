#pragma once

#include <vector>

#include "core/copy_paste_menu.h"
#include "core/map/key_mappings.h"
#include "core/map/map_entry.h"
#include "core/map/tile_map.h"
#include "core/menu_content.h"
#include "core/message.h"
#include "core/repaint_observer.h"

namespace tilvane {

struct TileSet;

// The map drawing tools, in the order of the map editor's "Mode" list.
enum class MapToolMode {
    Plot,
    Line,
    Circle,
    FilledCircle,
    Ellipse,
    FilledEllipse,
    Rectangle,
    FilledRectangle,
    Fill,
    Text,
    CopyPaste,
};
constexpr int kMapToolCount = 11;

enum class MapCopyPasteState { Idle, Selected, Pasting };

// Map entries taken by Copy or Cut, and the kind of map they came from.
struct MapCutBuffer {
    std::vector<MapEntry> cutEntries;
    int cutWidth = 0;
    int cutHeight = 0;
    bool cutFromRotateScale = false;
    bool hasCut = false;
};

// One typed character of the Text tool: its cell offset from the pointer
// cell and the tile its key maps to.
struct TypedTile {
    int dx = 0;
    int dy = 0;
    int tile = 0;

    friend bool operator==(const TypedTile&, const TypedTile&) = default;
};

// What the tile flip commands do to every cell of the selection.
enum class TileFlipCommand {
    SetVertical,
    SetHorizontal,
    InvertVertical,
    InvertHorizontal,
    ClearVertical,
    ClearHorizontal,
};

// The map's own Copy/Paste popup commands, beside the shared ones.
enum MapMenuCommand : int {
    kMenuSetVerticalFlip = 10010,
    kMenuSetHorizontalFlip = 10011,
    kMenuInvertVerticalFlips = 10012,
    kMenuInvertHorizontalFlips = 10013,
    kMenuClearVerticalFlip = 10014,
    kMenuClearHorizontalFlip = 10015,
};

using MapEditBufferObserver = RepaintObserver;

// The map editor's drawing engine: the one tile map with the pen, the tools,
// the preview overlay that shapes, selections, pastes and typed text are
// drawn into before they are committed as one undo step, Copy/Paste and the
// Text tool.
class MapEditBuffer {
public:
    // Overlay cells are entries; these tiles mark an empty cell and a
    // selection outline cell.
    static constexpr int kEmptyOverlayTile = -9999999;
    static constexpr int kSelectionMarkTile = -1;

    MapEditBuffer();

    void SetObserver(MapEditBufferObserver* newObserver) { observer = newObserver; }

    // Window commands.
    void SetTool(MapToolMode newTool);
    void SetPenTile(int tile) { pen.tile = tile; }
    void SetPenFlips(bool hFlip, bool vFlip);
    void SetSeqDraw(bool on) { seqDraw = on; }
    // The map takes the tile set's count (SetTileCount); no repaint.
    void SetTiles(const TileSet& tiles);
    void SetTileCount(int count) { map.SetTileCount(count); }
    // Drops a pending shape, empties the overlay, resizes the map (keeping
    // its top-left with keep) and repaints fully.
    void ResizeMap(int width, int height, bool keep);
    // The map's kind; turning it on also clears the pen's flips.
    void SetRotateScale(bool on);
    void ScrollMap(int dx, int dy);
    void FlipMap(bool horizontal, bool invertTileFlips);
    void ClearToPen();
    void UndoMap();
    // Stores an entry straight into the map, with no undo copy and no
    // repaint.
    void SetEntry(int x, int y, const MapEntry& entry) { map.SetEntry(x, y, entry); }
    // The map becomes width x height with these entries (row by row), as a
    // map file is read in: the undo copy is the new map, so no Undo brings
    // back anything from before; a pending shape is dropped and the canvas
    // repaints fully.
    void ReplaceMap(int width, int height, const std::vector<MapEntry>& entries);
    void RepaintAll() { NotifyAll(); }

    // Pointer input from the canvas, in map cells (which may lie outside the
    // map). PressAt is the left button, and the right one under every tool
    // but Copy/Paste.
    void PressAt(int x, int y);
    void PointerMoved(int x, int y, bool leftHeld, bool rightHeld);

    // The overlay cell while a preview is shown and the cell is not empty,
    // else the map's entry; the cell must be inside the map.
    MapEntry DisplayedEntry(int x, int y) const;
    // The entry as it would be stored: the previewed entry where one is
    // shown, the map's entry under a selection mark, blank outside the map.
    MapEntry EntryOrBlank(int x, int y) const;

    // Copy/Paste tool.
    void CopySelection();
    // Copies, and leaves the pen in the selected cells.
    void CutSelection();
    void StartPaste();
    void CancelPaste();
    void SetGravity(PasteGravity newGravity) { gravity = newGravity; }
    void ApplyTileFlips(TileFlipCommand command);
    // The popup for the current state, and its commands.
    MenuContent PopupMenuContent() const;
    // False for an id that is not one of the menu's.
    bool RunMenuCommand(int id);

    // Text tool.
    void SetKeyMappings(const KeyMappings& mappings) { keyMappings = mappings; }
    // A typed character (8 Backspace, 13 Enter, 32-126) under the Text tool;
    // the text is then previewed at the pointer's map cell, which the canvas
    // works out from its last pointer position at the current zoom and scroll.
    void TypeKey(int code, int pointerX, int pointerY);

    // Internal steps that the window and tests may need.
    void ClearOverlay();
    void ResetAnchor();

    // State, for the canvas, the map file, the C output and tests.
    const TileMap& Map() const { return map; }
    int TileCount() const { return map.TileCount(); }
    const std::vector<MapEntry>& Overlay() const { return overlay; }
    const MapEntry& Pen() const { return pen; }
    MapToolMode Tool() const { return tool; }
    bool SeqDraw() const { return seqDraw; }
    bool StrokeActive() const { return strokeActive; }
    bool PreviewActive() const { return previewActive; }
    int AnchorColumn() const { return anchorColumn; }
    int AnchorRow() const { return anchorRow; }
    MapCopyPasteState GetCopyPasteState() const { return copyPasteState; }
    PasteGravity Gravity() const { return gravity; }
    const MapCutBuffer& Cut() const { return cutBuffer; }
    int SelectionLeft() const { return selectionLeft; }
    int SelectionTop() const { return selectionTop; }
    int SelectionWidth() const { return selectionWidth; }
    int SelectionHeight() const { return selectionHeight; }
    const KeyMappings& GetKeyMappings() const { return keyMappings; }
    const std::vector<TypedTile>& TypedTiles() const { return typedTiles; }
    int TextCursorX() const { return textCursorX; }
    int TextCursorY() const { return textCursorY; }

private:
    size_t Cell(int x, int y) const { return static_cast<size_t>(x + y * map.Width()); }
    bool BeginShape(int x, int y);
    void CommitOverlay();
    void PlotPen(int x, int y);
    void PlotOverlay(int x, int y);
    void SetOverlayEntry(int x, int y, const MapEntry& entry);
    // An entry from the cut buffer or the typed text made fit for the map.
    MapEntry Conformed(MapEntry entry) const;
    void DrawShape(int x, int y);
    void Fill(int x, int y);
    void DragSelection(int x, int y);
    void PreviewPaste(int x, int y);
    void TakeSelection(bool cut);
    void TextPreview(int x, int y);
    void ForgetTypedText();
    void NotifyCells();
    void NotifyAll();

    MapEditBufferObserver* observer = nullptr;

    TileMap map;
    MapEntry pen;
    MapToolMode tool = MapToolMode::Plot;
    bool strokeActive = false;
    bool previewActive = false;
    int anchorColumn = -1;
    int anchorRow = -1;
    std::vector<MapEntry> overlay;
    bool seqDraw = false;
    int seqTile = 0;

    MapCopyPasteState copyPasteState = MapCopyPasteState::Idle;
    int selectionLeft = 0;
    int selectionTop = 0;
    int selectionWidth = 0;
    int selectionHeight = 0;
    PasteGravity gravity = PasteGravity::Centre;
    MapCutBuffer cutBuffer;

    KeyMappings keyMappings;
    std::vector<TypedTile> typedTiles;
    int textCursorX = 0;
    int textCursorY = 0;
};

}  // namespace tilvane
