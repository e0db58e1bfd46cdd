/*
 * Copies the already coloured pixels of each tile, row by row, into a QImage of its own, keeping
 * the set's order.
 */
#include "ui/tile_images.h"

namespace tilvane::ui {

std::vector<QImage> TileImagesOf(const TileSet& tiles) {
    constexpr int side = TileSet::kTileSide;
    std::vector<QImage> images;
    images.reserve(tiles.tileImages.size());
    for (const TileSet::TileImage& tile : tiles.tileImages) {
        QImage image(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y) {
            // An RGB32 row is an array of 32-bit QRgb values, so pixels are stored directly; qRgb
            // makes them opaque.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < side; ++x) {
                const ScreenColour& c = tile[static_cast<size_t>(x + y * side)];
                line[x] = qRgb(c.red, c.green, c.blue);
            }
        }
        images.push_back(std::move(image));
    }
    return images;
}

}  // namespace tilvane::ui
