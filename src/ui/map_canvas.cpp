/*
 * Draws the visible part of a tile map into a backing image and turns mouse input into map edits.
 * A press or move becomes a map cell for the engine, which calls back as its observer's repaint
 * functions; these render first and then ask Qt for a paint, so the paint event merely copies
 * finished pixels. Rendering compares the cells with what they last showed and draws the
 * differences, taking pixels from a bounded cache of scaled and flipped tiles. New tiles, zoom or
 * scroll positions force a full render.
 */
#include "ui/map_canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "ui/platform/platform_services.h"
#include "ui/platform/popup_menu.h"
#include "ui/platform/prompts.h"

namespace tilvane::ui {

namespace {

constexpr int kTileSide = 8;
// Must differ from any entry the engine can display. An empty cell equal to it would be taken as
// already drawn and stay black instead of white.
constexpr MapEntry kNothingDrawnEntry{MapCanvas::kNothingDrawn, 0, 0};

// The 8 x 8 tile at cellSize: each pixel the average of its block when shrinking, repeated
// when enlarging.
std::vector<QRgb> Scaled(const QImage& tile, int cellSize) {
    std::vector<QRgb> out(static_cast<size_t>(cellSize * cellSize));
    if (cellSize >= kTileSide) {
        // The cell size has to be a multiple or a divisor of 8. With 12, repeat would be 1 and y /
        // repeat would run to row 11 of an 8-row tile.
        const int repeat = cellSize / kTileSide;
        for (int y = 0; y < cellSize; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(tile.constScanLine(y / repeat));
            for (int x = 0; x < cellSize; ++x) {
                out[static_cast<size_t>(x + y * cellSize)] = line[x / repeat];
            }
        }
        return out;
    }
    // At cell size 2 the block is 4 and count is 16, so output pixel (1, 0) averages columns 4 to
    // 7 of rows 0 to 3.
    const int block = kTileSide / cellSize;
    const int count = block * block;
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            int red = 0;
            int green = 0;
            int blue = 0;
            for (int dy = 0; dy < block; ++dy) {
                const auto* line =
                    reinterpret_cast<const QRgb*>(tile.constScanLine(y * block + dy));
                for (int dx = 0; dx < block; ++dx) {
                    const QRgb p = line[x * block + dx];
                    red += qRed(p);
                    green += qGreen(p);
                    blue += qBlue(p);
                }
            }
            // Adding half the count rounds to the nearest value instead of down: a sum of 40 over
            // 16 pixels gives 48 / 16 = 3, where plain division would give 2.
            out[static_cast<size_t>(x + y * cellSize)] = qRgb(
                (red + count / 2) / count, (green + count / 2) / count, (blue + count / 2) / count);
        }
    }
    return out;
}

}  // namespace

const QRgb MapCanvas::kWhite = qRgb(255, 255, 255);
const QRgb MapCanvas::kMissingTileColour = qRgb(255, 0, 255);

MapCanvas::MapCanvas(MapEditBuffer& engine, QWidget* parent)
    : QWidget(parent), engine(engine), backing(kViewSide, kViewSide, QImage::Format_RGB32) {
    menuRunner = [this](const MenuContent& content, const QPoint& at) {
        return ShowPopupMenu(this, content, at);
    };
    // The prompts are looked up when a message is shown, so a service replaced after construction
    // is used.
    messageShower = [this](const Message& m) { CurrentPrompts().ShowMessage(this, m); };
    // Moves with no button held end strokes and commit shapes.
    setMouseTracking(true);
    // The paint event covers its whole area from the backing image, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kViewSide, kViewSide);
    engine.SetObserver(this);
    BuildVariants();
    Render(true);
}

MapCanvas::~MapCanvas() {
    // The engine must still be alive here; afterwards it no longer points at this widget.
    engine.SetObserver(nullptr);
}

void MapCanvas::SetTiles(const std::vector<QImage>& images) {
    tileImages.clear();
    tileImages.reserve(images.size());
    for (const QImage& image : images) {
        // A null image keeps its place, because the index in tileImages is the tile number.
        if (image.isNull()) {
            tileImages.emplace_back();
            continue;
        }
        // RGB32 lets the scan lines be read as QRgb, as Scaled does.
        QImage tile = image.convertToFormat(QImage::Format_RGB32);
        if (tile.size() != QSize(kTileSide, kTileSide)) {
            tile = tile.scaled(kTileSide, kTileSide, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
        tileImages.push_back(std::move(tile));
    }
    // Zero differs from the real cell size, so Render calls BuildVariants, which also resizes
    // variantSlot to the new tile count before VariantsOf indexes it.
    variantCellSize = 0;  // the next render starts the scaled tiles again
    RepaintAll();
}

void MapCanvas::SetZoom(int level) {
    coordinates.SetZoom(level);
    RepaintAll();
}

void MapCanvas::SetScrollOrigin(int x, int y) {
    coordinates.SetScrollOrigin(x, y);
    RepaintAll();
}

QPoint MapCanvas::CellAt(QPoint canvasPixel) const {
    const MapCell cell = coordinates.CellAt(canvasPixel.x(), canvasPixel.y());
    return {cell.x, cell.y};
}

void MapCanvas::RepaintCells() {
    // Rendering comes before update() because the paint event draws nothing new, and the listener
    // runs last so that it finds the backing image current.
    Render(false);
    update();
    if (repaintListener) repaintListener();
}

void MapCanvas::RepaintAll() {
    Render(true);
    update();
    if (repaintListener) repaintListener();
}

void MapCanvas::ShowMessage(const Message& message) {
    if (messageShower) messageShower(message);
}

void MapCanvas::BuildVariants() {
    variantCellSize = coordinates.CellSize();
    // Clearing keeps the vector's capacity, so a restart at the budget reuses the same memory.
    variants.clear();
    variantSlot.assign(tileImages.size(), -1);
}

// The pointer holds only until the next call, which may move or empty the cache. At cell size 16 a
// flip takes 256 pixels and a tile 1024, so slot 2 starts at 2048 and its vertical flip (2) at (2
// x 4 + 2) x 256 = 2560.
const QRgb* MapCanvas::VariantsOf(size_t tile) {
    const int size = variantCellSize;
    const size_t cellPixels = static_cast<size_t>(size * size);
    const size_t tilePixels = 4 * cellPixels;
    // At cell size 64 a tile takes 64 KB, so 256 tiles fill the 16 MB budget exactly and the next
    // new one starts the cache again.
    if (variantSlot[tile] < 0) {
        // Over the budget the cache starts again; a cell copies its pixels at once, so
        // nothing drawn points into it.
        if ((variants.size() + tilePixels) * sizeof(QRgb) > kVariantBudget) BuildVariants();
        if (variants.capacity() == 0)
            variants.reserve(std::min(kVariantBudget / sizeof(QRgb), tileImages.size() * tilePixels));
        // Slots follow the order of first use, not the tile number, and must be worked out before
        // the resize below.
        variantSlot[tile] = static_cast<int>(variants.size() / tilePixels);
        variants.resize(variants.size() + tilePixels);
        const std::vector<QRgb> plain = Scaled(tileImages[tile], size);
        for (int flips = 0; flips < 4; ++flips) {
            const bool h = flips & 1;
            const bool v = flips & 2;
            QRgb* out = variants.data() + (static_cast<size_t>(variantSlot[tile]) * 4 +
                                           static_cast<size_t>(flips)) *
                                              cellPixels;
            for (int y = 0; y < size; ++y) {
                const int sy = v ? size - 1 - y : y;
                for (int x = 0; x < size; ++x) {
                    const int sx = h ? size - 1 - x : x;
                    out[x + y * size] = plain[static_cast<size_t>(sx + sy * size)];
                }
            }
        }
    }
    return variants.data() + static_cast<size_t>(variantSlot[tile]) * tilePixels;
}

void MapCanvas::Render(bool full) {
    // A new cell size makes both the scaled tiles and the paint cache useless, so even a partial
    // request becomes a full render.
    if (variantCellSize != coordinates.CellSize()) {
        BuildVariants();
        full = true;
    }
    const int count = coordinates.VisibleCount();
    const size_t cells = static_cast<size_t>(count * count);
    if (paintCache.size() != cells) full = true;
    if (full) {
        backing.fill(Qt::black);
        paintCache.assign(cells, kNothingDrawnEntry);
    }
    // One detach check for the whole render instead of one per scan line.
    bits = backing.bits();
    // FillCell and CopyCell write through bits and stride, so they may be called only after both
    // are set for this render.
    stride = backing.bytesPerLine();
    const TileMap& map = engine.Map();
    int drawn = 0;
    for (int j = 0; j < count; ++j) {
        for (int i = 0; i < count; ++i) {
            const MapCell cell = coordinates.MapCellOf(i, j);
            if (!map.InBounds(cell.x, cell.y)) {
                // The paint cache is not updated for cells beyond the map, so a change of map size
                // needs a full render.
                FillCell(i, j, kWhite);
                continue;
            }
            // The displayed entry includes the overlay, so a mark that appears or goes away is
            // found as an ordinary difference.
            const MapEntry entry = engine.DisplayedEntry(cell.x, cell.y);
            MapEntry& shown = paintCache[static_cast<size_t>(i + j * count)];
            if (entry == shown) continue;
            DrawCell(i, j, entry);
            shown = entry;
            ++drawn;
        }
    }
    lastDrawnCells = drawn;
}

void MapCanvas::DrawCell(int column, int row, const MapEntry& entry) {
    // Tested before the cast: -1 as a size_t would count as beyond the tile set and draw the
    // missing-tile colour.
    if (entry.tile < 0) {
        FillCell(column, row, kWhite);
        return;
    }
    const auto tile = static_cast<size_t>(entry.tile);
    if (tile >= tileImages.size()) {
        FillCell(column, row, kMissingTileColour);
        return;
    }
    if (tileImages[tile].isNull()) {
        FillCell(column, row, qRgb(0, 0, 0));
        return;
    }
    const size_t size = static_cast<size_t>(variantCellSize);
    // The bits must match the order in which VariantsOf writes the flips: 0 plain, 1 horizontal, 2
    // vertical, 3 both.
    const size_t flips = (entry.hFlip ? 1u : 0u) | (entry.vFlip ? 2u : 0u);
    CopyCell(column, row, VariantsOf(tile) + flips * size * size);
}

void MapCanvas::FillCell(int column, int row, QRgb colour) {
    const int size = variantCellSize;
    const int left = column * size;
    for (int y = row * size; y < (row + 1) * size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + static_cast<ptrdiff_t>(y) * stride) + left;
        std::fill(line, line + size, colour);
    }
}

void MapCanvas::CopyCell(int column, int row, const QRgb* pixels) {
    const int size = variantCellSize;
    const int left = column * size;
    const size_t rowBytes = static_cast<size_t>(size) * sizeof(QRgb);
    for (int y = 0; y < size; ++y) {
        auto* line =
            reinterpret_cast<QRgb*>(bits + static_cast<ptrdiff_t>(row * size + y) * stride) + left;
        std::memcpy(line, pixels + y * size, rowBytes);
    }
}

void MapCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Source and target are the same rectangle because the widget and the backing image have the
    // same fixed size.
    painter.drawImage(event->rect(), backing, event->rect());
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (!rect().contains(p)) return;
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    // Stored before the engine is called, so PointerCell() gives this press if it is asked for
    // during the command.
    lastPointer = p;
    const QPoint cell = CellAt(p);
    // Under Copy/Paste a right press never reaches PressAt, and an id of 0 means nothing was
    // chosen.
    if (button == Qt::RightButton && engine.Tool() == MapToolMode::CopyPaste) {
        if (!menuRunner) return;
        const int id = menuRunner(engine.PopupMenuContent(), mapToGlobal(p));
        if (id != 0) engine.RunMenuCommand(id);
        return;
    }
    engine.PressAt(cell.x(), cell.y());
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held Qt keeps sending moves from outside the widget; the canvas only
    // sees the pointer while it is over the view.
    const QPoint p = event->position().toPoint();
    if (!rect().contains(p)) return;
    lastPointer = p;
    const QPoint cell = CellAt(p);
    // A move has no button of its own, so the held buttons are passed as two states.
    engine.PointerMoved(cell.x(), cell.y(), event->buttons() & Qt::LeftButton,
                        event->buttons() & Qt::RightButton);
}

}  // namespace tilvane::ui
