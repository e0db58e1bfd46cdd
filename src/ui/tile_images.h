#pragma once

#include <QImage>
#include <vector>

#include "core/map/tile_set.h"

namespace tilvane::ui {

// Each tile of the set as an 8 x 8 RGB32 image, index = tile number: what the map canvas,
// the tile preview and the key mappings dialog draw.
std::vector<QImage> TileImagesOf(const TileSet& tiles);

}  // namespace tilvane::ui
