#pragma once

#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/c_names.h"
#include "core/map/map_document.h"
#include "core/map/map_edit_buffer.h"
#include "core/map/map_editor_view.h"
#include "core/map/map_view_coordinates.h"
#include "core/map/tile_set.h"
#include "core/sprite.h"

namespace tilvane {

// The state behind the map editor window and its commands: the map's
// settings kept in step with the controls, the tile range and the size
// choices, the keyboard of the Text tool and the position view's reports.
// It owns the drawing engine with the map for the whole run, so the map, the
// settings and the key mappings survive from one opening to the next. It
// reaches the window only through its MapEditorView.
//
// The fields are public because the window's data exchange binds its
// controls to them.
class MapEditor {
  public:
    static constexpr int kMinZoom = MapViewCoordinates::kMinZoom;
    static constexpr int kMaxZoom = MapViewCoordinates::kMaxZoom;

    explicit MapEditor(MapEditorView& view);

    void SetView(MapEditorView& newView) { view = &newView; }

    // The tile set of the next opening, given in this order.
    void SetTileImages(const std::vector<TileSet::TileImage>& images);
    void SetTileColourMode(bool is16Colour);
    void SetTileSprites(const std::vector<Sprite>& sprites);

    MapEditBuffer engine;
    // The map's kind, size, C output settings, key mappings and file path.
    MapDocument document;
    TileSet tiles;
    int toolIndex = 0;
    int zoom = 1;
    int tileNumber = 0;  // 1-based; the pen gets tileNumber - 1
    bool flipVertical = false;
    bool flipHorizontal = false;
    std::string positionText = "0,0";
    bool sequentialDraw = false;
    // From the end of the opening steps until a successful Exit; the change
    // handlers do nothing while it is false.
    bool initialised = false;

    int TileCount() const { return tiles.Count(); }
    // The largest tile number the pen may take: the tile count, at most 256 in
    // a rotate/scale map.
    int TileLimit() const;

    // The opening steps, before the window shows.
    void Open();
    void FillSizeList();
    // The "Rotate/Scale Map" box clicked; also the end of a successful Load.
    void ApplyMapKind();
    // The "Map Size" choice changed; also the end of the opening and of
    // ApplyMapKind.
    void ApplyMapSize();

    // Control handlers that read the controls first.
    void ChangeTool();
    void ChangeSeqDraw();
    void ChangeZoom();
    void ChangeTile();
    void ChangeFlips();
    // Buttons.
    void ScrollMap(int dx, int dy) { engine.ScrollMap(dx, dy); }
    // A text map asks whether each tile's own flip is inverted too.
    void FlipMap(bool horizontal);
    void UndoMap() { engine.UndoMap(); }
    void ClearToCurrent() { engine.ClearToPen(); }
    void Nudge(int dx, int dy) { view->NudgePosition(dx, dy); }
    void EditKeyMappings();
    // The map C output (defined in codegen/map_editor_c_output.cpp).
    void GenerateC();
    // The map file (defined in formats/map_editor_files.cpp): the file
    // dialog, then the file; Load ends with ApplyMapKind.
    void Save();
    void Load();
    // Closes the window unless a control fails its check; the handlers stay
    // active until then.
    void Exit();

    // The position view moved its visible part to (x, y).
    void PositionMoved(int x, int y);

    // A keyboard message for the window or any of its controls, before the
    // window handles it: code is the typed character (Ctrl+Z 26), release a
    // key release. True when it is used up here and goes no further.
    bool FilterKey(bool release, int code);

    // Opens the stream that Save writes through; empty for a plain file.
    // Tests put a failing stream here.
    TempStreamOpener saveStreamOpener;
    // The C names the last map file loaded stored and that cannot work, left
    // out of document.cSource; the command-line export tells of them.
    std::vector<DroppedCName> droppedNames;

  private:
    // ReadControls, then hold what was read within the ranges that keep the
    // list indexes valid; false also when the tile or zoom number lies outside
    // the range in force, so such a number never reaches the pen, preview or canvas.
    bool ReadFields();
    // The tile spin's range, 1 to maximum; the numbers read are held to it.
    void SetTileRange(int maximum);
    bool IsTextTool() const { return engine.Tool() == MapToolMode::Text; }

    MapEditorView* view;
    int tileRangeMaximum = 0;
};

}  // namespace tilvane
