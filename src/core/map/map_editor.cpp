#include "core/map/map_editor.h"

#include <algorithm>
#include <cstdio>

#include "core/map/map_size_table.h"
#include "core/map/tile_map.h"

namespace tilvane {

namespace {

constexpr int kCtrlZ = 26;
constexpr int kBackspace = 8;
constexpr int kReturn = 13;
constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 126;
constexpr int kPreviewSide = 32;

bool IsTypedIntoMap(int code) {
    return code == kBackspace || code == kReturn ||
           (code >= kFirstPrintable && code <= kLastPrintable);
}

}  // namespace

int NullMapEditorView::CanvasVisibleCount() const {
    MapViewCoordinates coordinates;
    coordinates.SetZoom(zoom);
    return coordinates.VisibleCount();
}

MapEditor::MapEditor(MapEditorView& view) : view(&view) {}

void MapEditor::SetTileImages(const std::vector<TileSet::TileImage>& images) {
    tiles.tileImages = images;
}

void MapEditor::SetTileColourMode(bool is16Colour) {
    tiles.is16Colour = is16Colour;
}

void MapEditor::SetTileSprites(const std::vector<Sprite>& sprites) {
    tiles.tileSprites = sprites;
}

int MapEditor::TileLimit() const {
    return document.rotateScale ? std::min(TileCount(), TileMap::kRotateScaleTiles) : TileCount();
}

bool MapEditor::ReadFields() {
    if (!view->ReadControls()) return false;
    toolIndex = std::clamp(toolIndex, 0, kMapToolCount - 1);
    document.sizeIndex = std::clamp(document.sizeIndex, 0, MapSizeTable::kSizeCount - 1);
    // The window checks both numbers as it reads them; these hold for any
    // other view, since a cell size shifted by a large zoom overflows and a
    // tile past the set has no image.
    if (zoom < kMinZoom || zoom > kMaxZoom) return false;
    return tileNumber >= 1 && tileNumber <= tileRangeMaximum;
}

void MapEditor::SetTileRange(int maximum) {
    tileRangeMaximum = maximum;
    view->SetTileRange(1, maximum);
}

void MapEditor::Open() {
    initialised = false;
    view->TakePositionReports();
    if (tiles.is16Colour) {
        document.rotateScale = false;
        engine.SetRotateScale(false);
    }
    view->SetZoomRange(kMinZoom, kMaxZoom);
    view->SetPreviewSize(kPreviewSide, kPreviewSide);
    SetTileRange(TileLimit());
    if (tileNumber < 1 || tileNumber > TileLimit()) tileNumber = 1;
    if (tileNumber <= TileCount()) view->ShowPreviewTile(tileNumber - 1);
    engine.SetTiles(tiles);
    view->ShowCanvasTiles();
    engine.SetKeyMappings(document.keyMappings);
    view->EnableRotateScale(!tiles.is16Colour);
    view->EnableTileFlips(!document.rotateScale);
    FillSizeList();
    view->SetTypingKeys(IsTextTool());
    initialised = true;
    view->WriteControls();
    // The pen follows the tile number, which may just have gone back to 1: a
    // pen left on a tile past a smaller set would draw a tile that is not there.
    ChangeTile();
    ApplyMapSize();
}

void MapEditor::FillSizeList() {
    std::vector<std::string> labels;
    for (int row = 0; row < MapSizeTable::kSizeCount; ++row)
        labels.emplace_back(MapSizeTable::Label(document.rotateScale, row));
    view->FillSizeList(labels);
}

void MapEditor::ApplyMapSize() {
    if (!initialised || !ReadFields()) return;
    const MapSize size = MapSizeTable::SizeOf(document.rotateScale, document.sizeIndex);
    document.mapWidth = size.width;
    document.mapHeight = size.height;
    engine.ResizeMap(size.width, size.height, true);
    const int visible = view->CanvasVisibleCount();
    view->SetPositionGeometry(size.width, size.height, visible, visible);
    view->SetCanvasScrollOrigin(0, 0);
    // The position view keeps its place when it still fits; back at the
    // origin with the canvas, the two show the same part of the map.
    view->ResetPosition();
}

void MapEditor::ApplyMapKind() {
    if (!initialised) return;
    if (!ReadFields()) {
        // The box has already changed; put it back, or the next reading would
        // take the other kind's sizes for a map of this kind.
        document.rotateScale = engine.Map().IsRotateScale();
        view->WriteControls();
        return;
    }
    view->EnableTileFlips(!document.rotateScale);
    if (document.rotateScale) {
        flipHorizontal = false;
        flipVertical = false;
        SetTileRange(TileLimit());
        tileNumber = std::min(tileNumber, TileLimit());
    } else {
        SetTileRange(TileCount());
    }
    FillSizeList();
    engine.SetRotateScale(document.rotateScale);
    view->WriteControls();
    ChangeTile();
    ApplyMapSize();
}

void MapEditor::ChangeTool() {
    if (!initialised || !ReadFields()) return;
    engine.SetTool(static_cast<MapToolMode>(toolIndex));
    view->SetTypingKeys(IsTextTool());
}

void MapEditor::ChangeSeqDraw() {
    if (initialised && ReadFields()) engine.SetSeqDraw(sequentialDraw);
}

void MapEditor::ChangeZoom() {
    if (!initialised || !ReadFields()) return;
    view->SetCanvasZoom(zoom);
    const int visible = view->CanvasVisibleCount();
    view->SetPositionGeometry(document.mapWidth, document.mapHeight, visible, visible);
}

void MapEditor::ChangeTile() {
    if (!initialised || !ReadFields()) return;
    view->ShowPreviewTile(tileNumber - 1);
    engine.SetPenTile(tileNumber - 1);
}

void MapEditor::ChangeFlips() {
    if (initialised && ReadFields()) engine.SetPenFlips(flipHorizontal, flipVertical);
}

void MapEditor::FlipMap(bool horizontal) {
    bool invertTileFlips = false;
    if (!document.rotateScale) {
        invertTileFlips = view->AskYesNo({horizontal ? "Flip horizontal flip setting for each tile?"
                                                     : "Flip vertical flip setting for each tile?",
                                          "Question", MessageIcon::Question});
    }
    engine.FlipMap(horizontal, invertTileFlips);
}

void MapEditor::EditKeyMappings() {
    if (auto mappings = view->RunKeyMappingsDialog(document.keyMappings)) {
        document.keyMappings = std::move(*mappings);
        engine.SetKeyMappings(document.keyMappings);
    }
}

void MapEditor::Exit() {
    if (!ReadFields()) return;
    initialised = false;
    view->ClearPreview();
    view->CloseWindow();
}

void MapEditor::PositionMoved(int x, int y) {
    char text[48];
    std::snprintf(text, sizeof text, "%ld,%ld", static_cast<long>(x), static_cast<long>(y));
    positionText = text;
    view->SetCanvasScrollOrigin(x, y);
    view->WriteControls();
}

bool MapEditor::FilterKey(bool release, int code) {
    if (IsTextTool() && release) return true;
    if (release) return false;
    if (code == kCtrlZ) {
        // Undo in every tool; the key still reaches the control it was typed into.
        engine.UndoMap();
        return false;
    }
    if (IsTextTool() && IsTypedIntoMap(code)) {
        const CanvasCell cell = view->CanvasPointerCell();
        engine.TypeKey(code, cell.x, cell.y);
        return true;
    }
    return false;
}

}  // namespace tilvane
