#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/map/map_edit_buffer.h"
#include "core/map/map_view_coordinates.h"
#include "core/menu_content.h"
#include "core/message.h"

namespace tilvane::ui {

// The zoomed, scrollable view of the map engine: a 256-pixel square of map cells, each its
// tile scaled and mirrored by the entry's flips, with the engine's overlay over the map.
// Mouse input becomes the engine's pointer operations; under Copy/Paste the right button
// opens the engine's popup.
class MapCanvas : public QWidget, public MapEditBufferObserver {
    Q_OBJECT
  public:
    // Shows a popup at a global position and returns the chosen command id, or 0.
    using MenuRunner = std::function<int(const MenuContent&, const QPoint&)>;
    using MessageShower = std::function<void(const Message&)>;

    static constexpr int kViewSide = MapViewCoordinates::kViewSide;
    // Cells beyond the map and selection marks.
    static const QRgb kWhite;
    // A tile number with no image in the tile set (left from an earlier, larger set).
    static const QRgb kMissingTileColour;
    // A paint cache entry that matches no entry, so the cell is drawn.
    static constexpr int kNothingDrawn = -9999998;

    // Sets itself as the engine's observer. Menus and messages go through the platform's
    // current services until replaced.
    explicit MapCanvas(MapEditBuffer& engine, QWidget* parent = nullptr);
    ~MapCanvas() override;

    void SetMenuRunner(MenuRunner runner) { menuRunner = std::move(runner); }
    void SetMessageShower(MessageShower shower) { messageShower = std::move(shower); }
    // Called after each repaint the engine asks for, for other views of the same map.
    void SetRepaintListener(std::function<void()> listener) {
        repaintListener = std::move(listener);
    }

    // 8 x 8 images, index = tile number (a null image draws as black, as nothing drawn on
    // the background would); scaled and mirrored once here for the zoom. Full repaint.
    void SetTiles(const std::vector<QImage>& tileImages);
    // Held within 0..4; full repaint.
    void SetZoom(int level);
    int Zoom() const { return coordinates.Zoom(); }
    int CellSize() const { return coordinates.CellSize(); }
    int VisibleCount() const { return coordinates.VisibleCount(); }
    // The map cell in the top-left corner; full repaint.
    void SetScrollOrigin(int x, int y);
    int ScrollX() const { return coordinates.ScrollX(); }
    int ScrollY() const { return coordinates.ScrollY(); }
    const MapViewCoordinates& Coordinates() const { return coordinates; }

    // The map cell under the last pointer position, at the current zoom and scroll.
    QPoint PointerCell() const { return CellAt(lastPointer); }
    // The map cell under a canvas pixel; it may lie outside the map.
    QPoint CellAt(QPoint canvasPixel) const;

    // Map cells drawn by the last repaint (the white cells beyond the map, filled on every
    // repaint, are not counted).
    int LastPaintDrawnCells() const { return lastDrawnCells; }
    // Bytes the scaled and mirrored tiles take now; held under kVariantBudget.
    size_t VariantBytes() const { return variants.size() * sizeof(QRgb); }
    // Tiles are scaled when first drawn and kept up to this many bytes: a set of thousands
    // of tiles at the largest zoom (64 KB a tile in its four flips) would take hundreds of MB.
    static constexpr size_t kVariantBudget = size_t{16} << 20;
    const QImage& Backing() const { return backing; }

    void RepaintCells() override;
    void RepaintAll() override;
    void ShowMessage(const Message& message) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // Draws into the backing image; a full render first blackens it and forgets what
    // every cell showed.
    void Render(bool full);
    void DrawCell(int column, int row, const MapEntry& entry);
    void FillCell(int column, int row, QRgb colour);
    void CopyCell(int column, int row, const QRgb* pixels);
    // Forgets every scaled tile and takes the current cell size.
    void BuildVariants();
    // Tile t's four flips at the current cell size, made on first use.
    const QRgb* VariantsOf(size_t tile);

    MapEditBuffer& engine;
    MenuRunner menuRunner;
    MessageShower messageShower;
    std::function<void()> repaintListener;
    MapViewCoordinates coordinates;
    // The tile images as given, in RGB32 at 8 x 8; null where a tile has none.
    std::vector<QImage> tileImages;
    // Tile t with flips f (hFlip | vFlip << 1) is cellSize x cellSize pixels, row by row,
    // at (variantSlot[t] x 4 + f) x cellSize x cellSize; a slot of -1 is not made yet.
    std::vector<QRgb> variants;
    std::vector<int> variantSlot;
    int variantCellSize = 0;
    // What each visible cell (i, j) last showed, element i + j x VisibleCount().
    std::vector<MapEntry> paintCache;
    QImage backing;
    // The backing image's pixels while a render runs.
    uchar* bits = nullptr;
    qsizetype stride = 0;
    QPoint lastPointer;
    int lastDrawnCells = 0;
};

}  // namespace tilvane::ui
