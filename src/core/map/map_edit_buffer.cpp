/*
 * Holds the map together with an overlay of the same size and moves entries from one to the other.
 * Cell indexes the overlay by the map's width, so a resize has to reassign the overlay before it
 * is used again. PlotPen writes straight into the map, while PlotOverlay and SetOverlayEntry fill
 * the preview that CommitOverlay stamps in as one undo step.
 */
#include "core/map/map_edit_buffer.h"

#include <algorithm>
#include <cstdint>

#include "core/map/tile_set.h"

namespace tilvane {

namespace {

constexpr MapEntry kEmptyOverlay{MapEditBuffer::kEmptyOverlayTile, 0, 0};

// Tells real entries from the two marker tiles, so that neither marker is committed to the map or
// handed out by EntryOrBlank.
bool HoldsEntry(const MapEntry& cell) {
    return cell.tile != MapEditBuffer::kEmptyOverlayTile &&
           cell.tile != MapEditBuffer::kSelectionMarkTile;
}

}  // namespace

// The overlay can take its size from the map only because map is declared before it in the class
// and so is constructed first.
MapEditBuffer::MapEditBuffer() : overlay(map.Entries().size(), kEmptyOverlay) {}

void MapEditBuffer::SetPenFlips(bool hFlip, bool vFlip) {
    pen.hFlip = hFlip ? 1 : 0;
    pen.vFlip = vFlip ? 1 : 0;
}

void MapEditBuffer::SetTiles(const TileSet& tiles) { SetTileCount(tiles.Count()); }

void MapEditBuffer::ResizeMap(int width, int height, bool keep) {
    map.Resize(width, height, keep);
    overlay.assign(map.Entries().size(), kEmptyOverlay);
    ResetAnchor();
    NotifyAll();
}

void MapEditBuffer::ReplaceMap(int width, int height, const std::vector<MapEntry>& entries) {
    map.Resize(width, height, false);
    overlay.assign(map.Entries().size(), kEmptyOverlay);
    ResetAnchor();
    for (int y = 0; y < map.Height(); ++y) {
        for (int x = 0; x < map.Width(); ++x) {
            const size_t i =
                static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(map.Width());
            // A list shorter than the map leaves the other cells as Resize made them; surplus
            // entries are ignored.
            if (i < entries.size()) map.SetEntry(x, y, entries[i]);
        }
    }
    map.SaveUndo();
    NotifyAll();
}

void MapEditBuffer::SetRotateScale(bool on) {
    map.SetRotateScale(on);
    if (on) SetPenFlips(false, false);
    ResetAnchor();
    NotifyCells();
}

void MapEditBuffer::ScrollMap(int dx, int dy) {
    map.ScrollMap(dx, dy);
    NotifyCells();
}

void MapEditBuffer::FlipMap(bool horizontal, bool invertTileFlips) {
    map.FlipMap(horizontal, invertTileFlips);
    NotifyCells();
}

void MapEditBuffer::ClearToPen() {
    map.SaveUndo();
    ResetAnchor();
    map.FillWith(pen);
    NotifyCells();
}

void MapEditBuffer::UndoMap() {
    // With the preview off, DisplayedEntry reads the map, so a pending shape cannot hide the
    // restored entries.
    ResetAnchor();
    map.Undo();
    NotifyCells();
}

MapEntry MapEditBuffer::DisplayedEntry(int x, int y) const {
    const MapEntry& cell = overlay[Cell(x, y)];
    // A selection mark passes this test, which is how the outline gets shown; EntryOrBlank filters
    // it out.
    if (previewActive && cell.tile != kEmptyOverlayTile) return cell;
    return map.EntryAt(x, y);
}

MapEntry MapEditBuffer::EntryOrBlank(int x, int y) const {
    if (!map.InBounds(x, y)) return {};
    // A selection outline is no entry: the file and the C output would
    // write its mark as a tile number.
    const MapEntry& cell = overlay[Cell(x, y)];
    if (previewActive && HoldsEntry(cell)) return cell;
    return map.EntryAt(x, y);
}

void MapEditBuffer::ClearOverlay() {
    // Sequence drawing restarts at the pen's tile with every clear, so a shape redrawn on each
    // movement is numbered from the same start.
    seqTile = pen.tile;
    std::fill(overlay.begin(), overlay.end(), kEmptyOverlay);
}

void MapEditBuffer::ResetAnchor() {
    // Only hides the preview: the overlay keeps its cells until ClearOverlay.
    previewActive = false;
    anchorColumn = -1;
    anchorRow = -1;
}

bool MapEditBuffer::BeginShape(int x, int y) {
    if (previewActive) return false;
    ClearOverlay();
    previewActive = true;
    anchorColumn = x;
    anchorRow = y;
    return true;
}

void MapEditBuffer::CommitOverlay() {
    strokeActive = false;
    map.SaveUndo();
    for (int y = 0; y < map.Height(); ++y) {
        for (int x = 0; x < map.Width(); ++x) {
            const MapEntry& cell = overlay[Cell(x, y)];
            if (HoldsEntry(cell)) map.SetEntry(x, y, Conformed(cell));
        }
    }
    ResetAnchor();
    NotifyCells();
}

void MapEditBuffer::PlotPen(int x, int y) {
    if (!map.InBounds(x, y)) return;
    map.SetEntry(x, y, pen);
    NotifyCells();
}

void MapEditBuffer::PlotOverlay(int x, int y) {
    // Cells off the map return before the counter moves, so they use up no tile of the sequence.
    if (!map.InBounds(x, y)) return;
    MapEntry entry = pen;
    if (seqDraw) {
        entry.tile = seqTile;
        const int count = map.IsRotateScale()
                              ? std::min(map.TileCount(), TileMap::kRotateScaleTiles)
                              : map.TileCount();
        // Before a tile set is given there is nothing to count through.
        seqTile = count > 0 ? (seqTile + 1) % count : 0;
    }
    overlay[Cell(x, y)] = entry;
}

void MapEditBuffer::SetOverlayEntry(int x, int y, const MapEntry& entry) {
    if (map.InBounds(x, y)) overlay[Cell(x, y)] = entry;
}

// The cut buffer and the typed text outlive the tile set and the map kind
// they were made under; what they put into the map keeps its invariants.
MapEntry MapEditBuffer::Conformed(MapEntry entry) const {
    // The mask wraps the tile number into range, which needs kRotateScaleTiles to be a power of
    // two.
    if (map.IsRotateScale()) entry = {entry.tile & (TileMap::kRotateScaleTiles - 1), 0, 0};
    const int count = map.TileCount();
    // The unsigned comparison catches negative tiles too, as they turn into huge values. With 100
    // tiles, both 250 and -5 become 99.
    if (count > 0 && static_cast<uint32_t>(entry.tile) >= static_cast<uint32_t>(count))
        entry.tile = count - 1;
    return entry;
}

void MapEditBuffer::NotifyCells() {
    if (observer) observer->RepaintCells();
}

void MapEditBuffer::NotifyAll() {
    if (observer) observer->RepaintAll();
}

}  // namespace tilvane
