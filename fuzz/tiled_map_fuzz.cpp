#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/map/map_size_table.h"
#include "formats/tiled/tiled_import.h"
#include "formats/tiled/tiled_map.h"

// Any bytes as a Tiled map, and as every tile set file it names: the reader
// refuses them with a message or gives a layer of its declared size; the import
// then refuses with a message or gives a GBA map of a table size whose every
// tile is in the set. Tile set images are fixed pictures of 16 x 16 pixels:
// an 8-bit indexed one of four tiles, each of its own bank, or true-colour
// ones whose tiles need two banks, or whose last tile has too many colours
// for one; the byte before the last picks them in turn (and an image named
// with "colour" is always true-colour). The keyed seeds key colour 17 of the
// indexed one, 11ee08, as the tile set's transparent colour.
namespace {

tilvane::IndexedImage FixedImage() {
    tilvane::DecodedBitmap bitmap;
    bitmap.width = 16;
    bitmap.height = 16;
    bitmap.palette.resize(256);
    for (int i = 0; i < 256; ++i) bitmap.palette[static_cast<size_t>(i)] = {i, 255 - i, i / 2};
    bitmap.pixels.resize(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            bitmap.pixels[static_cast<size_t>(x + y * 16)] =
                static_cast<uint8_t>((x / 8 + y / 8 * 2) * 16 + (x + y) % 16);
    tilvane::IndexedImage image;
    image.bitmap = std::move(bitmap);
    return image;
}

tilvane::TiledImage ColourImage(bool manyInLastTile) {
    tilvane::TiledImage image;
    tilvane::ColourPicture& picture = image.colours.emplace();
    picture.width = 16;
    picture.height = 16;
    picture.pixels.resize(256);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int t = x / 8 + y / 8 * 2;
            const int c = t == 3 && manyInLastTile ? 200 + (x % 8 + y % 8 * 8) % 20
                          : t < 2                  ? 1 + (x * 3 + y + t * 5) % 12
                                                   : 100 + (x + y * 2 + t) % 12;
            picture.pixels[static_cast<size_t>(x + y * 16)] =
                (x + y + t) % 9 == 0 ? tilvane::ColourPicture::kTransparent
                                     : static_cast<uint16_t>(c * 97 % 32768);
        }
    }
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const tilvane::TiledFileSource files = [&](const std::string&) {
        return tilvane::TiledFileBytes{bytes, ""};
    };
    const tilvane::TiledMapRead read = tilvane::ReadTiledMap(bytes, "fuzz.tmx", "", files);
    if (!read.map) {
        if (read.failure.text.empty()) __builtin_trap();
        return 0;
    }
    const tilvane::TiledMap& map = *read.map;
    if (map.width < 1 || map.height < 1 || map.width > tilvane::kMaxTiledSide ||
        map.height > tilvane::kMaxTiledSide)
        __builtin_trap();
    if (map.gids.size() != static_cast<size_t>(map.width) * static_cast<size_t>(map.height))
        __builtin_trap();

    const uint8_t mode = size > 0 ? data[size - 1] : 0;
    tilvane::TiledImportOptions options;
    if (mode & 1) options.colours = (mode & 2) ? 16 : 256;
    if (mode & 4) options.intoPalette = mode >> 4;
    options.rotateScale = (mode & 8) != 0 && options.colours != 16;
    const uint8_t kinds = size > 1 ? data[size - 2] : 0;
    int calls = 0;
    const auto load = [&](const std::string& path,
                          const std::optional<tilvane::BitmapColour>&) -> tilvane::TiledImage {
        const int kind = kinds >> (calls++ % 4 * 2) & 3;
        if (path.find("colour") != std::string::npos) return ColourImage(kind == 2);
        if (kind == 0 || kind == 3) return FixedImage();
        return ColourImage(kind == 2);
    };
    const tilvane::TiledImport imported = tilvane::ImportTiledMap(map, options, load);
    if (imported.failure) {
        if (imported.failure->text.empty()) __builtin_trap();
        return 0;
    }
    const tilvane::MapFileContents& out = imported.map;
    const tilvane::MapSize table = tilvane::MapSizeTable::SizeOf(out.rotateScale, out.sizeIndex);
    if (out.width != table.width || out.height != table.height) __builtin_trap();
    if (out.entries.size() != static_cast<size_t>(out.width * out.height)) __builtin_trap();
    const int count = imported.set.Count();
    if (count < 1 ||
        count > (out.rotateScale ? tilvane::kTiledRotateScaleTiles : tilvane::kTiledTextMapTiles))
        __builtin_trap();
    for (int t = 0; t < count; ++t) {
        const tilvane::Sprite& tile = imported.set.At(t);
        if (tile.GetBank() < 0 || tile.GetBank() >= tilvane::kBankCount) __builtin_trap();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (tile.GetPixel(x, y) < 0 ||
                    tile.GetPixel(x, y) >= (imported.set.is16Colour != 0 ? 16 : 256))
                    __builtin_trap();
    }
    for (const tilvane::MapEntry& e : out.entries) {
        if (e.tile < 0 || e.tile >= count) __builtin_trap();
        if (out.rotateScale && (e.hFlip != 0 || e.vFlip != 0)) __builtin_trap();
    }
    return 0;
}
