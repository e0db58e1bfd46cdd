#include "formats/tiled/tiled_import.h"

#include <array>
#include <bit>
#include <utility>
#include <vector>

#include "core/colour.h"
#include "core/map/map_size_table.h"

namespace tilvane {

namespace {

constexpr int kSide = 8;
// Cells named in a refusal; the count tells of the rest.
constexpr size_t kCellsNamed = 5;

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

PaletteEntry GbaOf(const BitmapColour& c) {
    return FromScreenColour({static_cast<uint8_t>(c.red & 0xFF),
                             static_cast<uint8_t>(c.green & 0xFF),
                             static_cast<uint8_t>(c.blue & 0xFF)});
}

// A pair in brackets. Appended piece by piece: GCC 12 warns falsely of
// overlapping copies in "(" + std::to_string(...) when optimising.
std::string Bracketed(const std::string& first, const std::string& second,
                      const std::string& third = "") {
    std::string text = "(";
    text.append(first).append(", ").append(second);
    if (!third.empty()) text.append(", ").append(third);
    return text.append(")");
}

std::string ColourText(const PaletteEntry& e) {
    return Bracketed(std::to_string(e.red), std::to_string(e.green), std::to_string(e.blue));
}

// A tile set's colours as the palette takes them once all tiles are cut.
struct PaletteSource {
    std::vector<BitmapColour> colours;
    int firstEntry = 0;  // where colour 0 goes: 0, or bank x 16 for a 16-colour image
    std::string name;
};

// Who gave each palette entry its colour.
struct PaletteClaims {
    Palette palette = MakeInitialPalette();
    std::array<int, kPaletteSize> claimedBy{};  // tile set index + 1; 0 for none
};

class Importer {
  public:
    Importer(const TiledMap& map, const TiledImportOptions& options, const TiledImageLoader& load)
        : map(map), options(options), load(load) {}

    TiledImport Run();

  private:
    std::optional<TiledFault> CutTileSet(size_t index);
    std::optional<TiledFault> CutTile(size_t index, const DecodedBitmap& image, int id,
                                      const TiledTileSet& t);
    std::optional<TiledFault> Claim(size_t index, int entry, const BitmapColour& colour);
    std::optional<TiledFault> PlaceCells();
    // --into-palette with tiles of 256 colours.
    std::optional<TiledFault> ModeFault() const {
        if (*sixteen || !options.intoPalette) return std::nullopt;
        return MapFault(
            "--into-palette is for 16-colour tiles; the tile sets are read as 256 "
            "colours (--colours 16 reads them as 16)");
    }
    TiledFault MapFault(std::string text) const { return {map.file, std::move(text)}; }

    const TiledMap& map;
    const TiledImportOptions& options;
    const TiledImageLoader& load;

    std::optional<bool> sixteen;
    long long pixelsDecoded = 0;
    int limit = kTiledTextMapTiles;
    std::vector<Sprite> tiles;
    std::vector<int> firstTile;  // of each tile set, before any blank
    std::vector<int> tileCount;  // of each tile set
    std::vector<PaletteSource> sources;
    PaletteClaims claims;
    TiledImport result;
};

std::optional<TiledFault> Importer::Claim(size_t index, int entry, const BitmapColour& colour) {
    const PaletteEntry gba = GbaOf(colour);
    const int owner = claims.claimedBy[static_cast<size_t>(entry)];
    if (owner == 0) {
        claims.claimedBy[static_cast<size_t>(entry)] = static_cast<int>(index) + 1;
        claims.palette[static_cast<size_t>(entry)] = gba;
        return std::nullopt;
    }
    const PaletteEntry& held = claims.palette[static_cast<size_t>(entry)];
    if (held == gba) return std::nullopt;
    const std::string& first = map.tileSets[static_cast<size_t>(owner - 1)].name;
    const TiledTileSet& t = map.tileSets[index];
    return TiledFault{t.file, "the tile sets " + Quoted(first) + " and " + Quoted(t.name) +
                                  " give palette entry " + std::to_string(entry) +
                                  " different colours, " + ColourText(held) + " and " +
                                  ColourText(gba) + "; a GBA set has one palette"};
}

std::optional<TiledFault> Importer::CutTile(size_t index, const DecodedBitmap& image, int id,
                                            const TiledTileSet& t) {
    const int columns = image.width / kSide;
    const int left = id % columns * kSide;
    const int top = id / columns * kSide;
    const bool eightBit = image.PaletteCount() == kPaletteSize;
    std::array<uint8_t, kSide * kSide> pixels{};
    unsigned banksOfColours = 0;  // banks of the colours other than colour 0
    unsigned banksOfAll = 0;
    for (int y = 0; y < kSide; ++y) {
        const uint8_t* row = image.Row(top + y) + left;
        for (int x = 0; x < kSide; ++x) {
            const uint8_t p = row[x];
            pixels[static_cast<size_t>(x + y * kSide)] = p;
            banksOfAll |= 1u << (p >> 4);
            if ((p & 0x0F) != 0) banksOfColours |= 1u << (p >> 4);
        }
    }

    Sprite& tile = tiles.emplace_back();
    tile.SetColourMode(*sixteen);
    tile.SetName("tile" + std::to_string(tiles.size() - 1));
    const int fallback = t.gbaBank.value_or(options.intoPalette.value_or(0));
    int bank = 0;
    if (*sixteen && eightBit) {
        if (std::popcount(banksOfColours) > 1) {
            const int low = std::countr_zero(banksOfColours);
            const int high = 31 - std::countl_zero(banksOfColours);
            return TiledFault{t.file, "tile " + std::to_string(id) + " of the tile set " +
                                          Quoted(t.name) + " (gid " +
                                          std::to_string(t.firstGid + static_cast<uint32_t>(id)) +
                                          ") has colours of palette banks " + std::to_string(low) +
                                          " and " + std::to_string(high) +
                                          "; a 16-colour tile takes its colours from one bank"};
        }
        // Colour 0 is transparent in every bank, so it tells the bank only
        // when nothing else does and all of it is of one bank.
        if (banksOfColours != 0) {
            bank = std::countr_zero(banksOfColours);
        } else if (std::popcount(banksOfAll) == 1) {
            bank = std::countr_zero(banksOfAll);
        } else {
            bank = fallback;
        }
    } else if (*sixteen) {
        bank = fallback;
    }
    if (*sixteen) tile.SetBank(bank);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const uint8_t p = pixels[static_cast<size_t>(x + y * kSide)];
            const int value = *sixteen ? p & 0x0F : p;
            tile.SetPixel(x, y, value);
            // Colour 0 shows the backdrop whatever its entry holds.
            if (value == 0) continue;
            const int entry = *sixteen ? bank * kBankSize + value : value;
            if (auto fault = Claim(index, entry, image.palette[p])) return fault;
        }
    }
    return std::nullopt;
}

std::optional<TiledFault> Importer::CutTileSet(size_t index) {
    const TiledTileSet& t = map.tileSets[index];
    const std::string name = Quoted(t.name);
    if (t.imagePath.empty()) {
        return TiledFault{t.file, "the tile set " + name +
                                      " is a collection of images; GBA tiles come from tile "
                                      "sets of one image"};
    }
    if (t.tileWidth != kSide || t.tileHeight != kSide) {
        return TiledFault{
            t.file, "the tile set " + name + " has tiles of " + std::to_string(t.tileWidth) +
                        " x " + std::to_string(t.tileHeight) + " pixels; GBA tiles are 8 x 8"};
    }
    if (t.margin != 0 || t.spacing != 0) {
        return TiledFault{t.file, "the tile set " + name +
                                      " has a margin or spacing around its tiles; its image "
                                      "must hold the 8 x 8 tiles side by side"};
    }
    IndexedImage image = load(t.imagePath);
    if (!image.bitmap) return TiledFault{t.imagePath, image.failure.text};
    const DecodedBitmap& bitmap = *image.bitmap;
    // Many tile sets may name one large image; what they make the run decode is bounded.
    pixelsDecoded += static_cast<long long>(bitmap.width) * bitmap.height;
    if (pixelsDecoded > kMaxTiledImagePixels) {
        return MapFault("the tile set images hold more than " +
                        std::to_string(kMaxTiledImagePixels) +
                        " pixels together, far more than the tiles of a GBA map take");
    }
    if (bitmap.width % kSide != 0 || bitmap.height % kSide != 0 || bitmap.width == 0 ||
        bitmap.height == 0) {
        return TiledFault{t.imagePath, "the image of the tile set " + name + " is " +
                                           std::to_string(bitmap.width) + " x " +
                                           std::to_string(bitmap.height) +
                                           " pixels, not whole 8 x 8 tiles"};
    }
    const int columns = bitmap.width / kSide;
    const long long grid = static_cast<long long>(columns) * (bitmap.height / kSide);
    if (t.columns && *t.columns != columns) {
        return TiledFault{t.file, "the tile set " + name + " declares " +
                                      std::to_string(*t.columns) + " columns, but its image is " +
                                      std::to_string(columns) + " tiles wide"};
    }
    if (t.tileCount && *t.tileCount > grid) {
        return TiledFault{t.file, "the tile set " + name + " declares " +
                                      std::to_string(*t.tileCount) +
                                      " tiles, but its image holds " + std::to_string(grid)};
    }
    const long long count =
        t.tileCount.value_or(static_cast<int>(std::min<long long>(grid, 1 << 24)));

    if (!sixteen) sixteen = bitmap.PaletteCount() != kPaletteSize;
    if (auto fault = ModeFault()) return fault;
    if (*sixteen && options.rotateScale) {
        return MapFault(
            "a rotate/scale map has 256-colour tiles, and the tile sets are read as 16 colours "
            "(--colours 256 reads them as 256)");
    }
    if (!*sixteen && bitmap.PaletteCount() != kPaletteSize) {
        return TiledFault{t.imagePath, "the image of the tile set " + name +
                                           " has 16 colours, and the set has 256 (--colours 16 "
                                           "reads the tile sets as 16 colours)"};
    }
    if (static_cast<long long>(tiles.size()) + count > limit) {
        return MapFault("the tile sets hold more than " + std::to_string(limit) +
                        " tiles, the most a " + (options.rotateScale ? "rotate/scale" : "text") +
                        " map entry can address");
    }

    firstTile.push_back(static_cast<int>(tiles.size()));
    tileCount.push_back(static_cast<int>(count));
    const bool eightBit = bitmap.PaletteCount() == kPaletteSize;
    const int bank = t.gbaBank.value_or(options.intoPalette.value_or(0));
    sources.push_back({bitmap.palette, *sixteen && !eightBit ? bank * kBankSize : 0, t.name});
    for (int id = 0; id < count; ++id)
        if (auto fault = CutTile(index, bitmap, id, t)) return fault;
    return std::nullopt;
}

std::string CellList(const std::vector<std::pair<int, int>>& cells, size_t total) {
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) text += ", ";
        text += Bracketed(std::to_string(cells[i].first), std::to_string(cells[i].second));
    }
    if (total > cells.size()) text += " and " + std::to_string(total - cells.size()) + " more";
    return text;
}

std::string CellCount(size_t count) {
    return std::to_string(count) + (count == 1 ? " cell" : " cells");
}

struct MapPlace {
    int sizeIndex = 0;
    MapSize size;
};

std::optional<MapPlace> PlaceFor(int width, int height, bool rotateScale) {
    for (int index = 0; index < MapSizeTable::kSizeCount; ++index) {
        const MapSize size = MapSizeTable::SizeOf(rotateScale, index);
        if (width <= size.width && height <= size.height) return MapPlace{index, size};
    }
    return std::nullopt;
}

std::optional<TiledFault> Importer::PlaceCells() {
    const auto place = PlaceFor(map.width, map.height, options.rotateScale);
    const std::string cells = std::to_string(map.width) + " x " + std::to_string(map.height);
    if (!place) {
        return MapFault("the map is " + cells +
                        " tiles; a text map holds at most 64 x 64 (a "
                        "rotate/scale map, --rotate-scale, 128 x 128)");
    }
    bool emptyCells = map.width != place->size.width || map.height != place->size.height;
    std::vector<std::pair<int, int>> rotated;
    std::vector<std::pair<int, int>> flipped;
    size_t rotatedCount = 0;
    size_t flippedCount = 0;
    for (size_t i = 0; i < map.gids.size(); ++i) {
        const uint32_t gid = map.gids[i];
        const int x = static_cast<int>(i % static_cast<size_t>(map.width));
        const int y = static_cast<int>(i / static_cast<size_t>(map.width));
        const uint32_t id = gid & ~kTiledFlags;
        if (id == 0) {
            emptyCells = true;
            continue;
        }
        if ((gid & kTiledFlipD) != 0) {
            if (rotated.size() < kCellsNamed) rotated.emplace_back(x, y);
            ++rotatedCount;
        }
        if ((gid & (kTiledFlipH | kTiledFlipV)) != 0 && options.rotateScale) {
            if (flipped.size() < kCellsNamed) flipped.emplace_back(x, y);
            ++flippedCount;
        }
    }
    if (rotatedCount > 0) {
        return MapFault("the map rotates " + CellCount(rotatedCount) + " (" +
                        CellList(rotated, rotatedCount) +
                        ": Tiled's anti-diagonal flip), which the GBA cannot show; only "
                        "horizontal and vertical flips are GBA map entries");
    }
    if (flippedCount > 0) {
        return MapFault("the map flips " + CellCount(flippedCount) + " (" +
                        CellList(flipped, flippedCount) +
                        "), and a rotate/scale map entry has no flips");
    }

    result.blankAdded = false;
    if (emptyCells && !tiles.empty()) {
        const Sprite& first = tiles.front();
        for (int y = 0; y < kSide && !result.blankAdded; ++y)
            for (int x = 0; x < kSide; ++x)
                if (first.GetPixel(x, y) != 0) {
                    result.blankAdded = true;
                    break;
                }
    }
    if (tiles.empty()) result.blankAdded = true;  // the blank tile is the whole set
    const int offset = result.blankAdded ? 1 : 0;
    if (static_cast<int>(tiles.size()) + offset > limit) {
        return MapFault("the tile sets hold " + std::to_string(tiles.size()) +
                        " tiles, and with the blank tile for the empty cells that is more than " +
                        "the " + std::to_string(limit) + " a map entry can address");
    }

    MapFileContents& out = result.map;
    out.rotateScale = options.rotateScale;
    out.sizeIndex = place->sizeIndex;
    out.width = place->size.width;
    out.height = place->size.height;
    out.entries.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height),
                       MapEntry{});
    out.keyMappings.emplace();
    for (size_t i = 0; i < map.gids.size(); ++i) {
        const uint32_t gid = map.gids[i];
        const uint32_t id = gid & ~kTiledFlags;
        if (id == 0) continue;
        const int x = static_cast<int>(i % static_cast<size_t>(map.width));
        const int y = static_cast<int>(i / static_cast<size_t>(map.width));
        size_t set = map.tileSets.size();
        while (set > 0 && map.tileSets[set - 1].firstGid > id) --set;
        const uint32_t local = set == 0 ? 0 : id - map.tileSets[set - 1].firstGid;
        if (set == 0 || local >= static_cast<uint32_t>(tileCount[set - 1])) {
            return MapFault("the cell (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") holds gid " + std::to_string(id) + ", which no tile set has");
        }
        MapEntry& entry = out.entries[static_cast<size_t>(x + y * out.width)];
        entry.tile = offset + firstTile[set - 1] + static_cast<int>(local);
        entry.hFlip = (gid & kTiledFlipH) != 0 ? 1 : 0;
        entry.vFlip = (gid & kTiledFlipV) != 0 ? 1 : 0;
    }
    return std::nullopt;
}

TiledImport Importer::Run() {
    if (options.colours)
        sixteen = *options.colours == 16;
    else if (map.gbaColours)
        sixteen = *map.gbaColours == 16;
    if (options.rotateScale) limit = kTiledRotateScaleTiles;
    if (sixteen && *sixteen && options.rotateScale) {
        result.failure = MapFault(
            "a rotate/scale map has 256-colour tiles, and the tile sets are "
            "read as 16 colours (--colours 256 reads them as 256)");
        return std::move(result);
    }
    for (size_t i = 0; i < map.tileSets.size(); ++i) {
        if (auto fault = CutTileSet(i)) {
            result.failure = std::move(fault);
            return std::move(result);
        }
    }
    if (!sixteen) sixteen = !options.rotateScale;
    if (auto fault = ModeFault()) {
        result.failure = std::move(fault);
        return std::move(result);
    }
    if (auto fault = PlaceCells()) {
        result.failure = std::move(fault);
        return std::move(result);
    }

    // Entries no tile shows take the first image's colours that has them.
    for (int entry = 0; entry < kPaletteSize; ++entry) {
        if (claims.claimedBy[static_cast<size_t>(entry)] != 0) continue;
        for (const PaletteSource& source : sources) {
            const int i = entry - source.firstEntry;
            if (i < 0 || i >= static_cast<int>(source.colours.size())) continue;
            claims.palette[static_cast<size_t>(entry)] =
                GbaOf(source.colours[static_cast<size_t>(i)]);
            break;
        }
    }
    result.set.is16Colour = *sixteen ? 1 : 0;
    result.set.palette = claims.palette;
    if (result.blankAdded) {
        Sprite blank;
        blank.SetColourMode(*sixteen);
        if (*sixteen) blank.SetBank(options.intoPalette.value_or(0));
        tiles.insert(tiles.begin(), std::move(blank));
        for (size_t t = 0; t < tiles.size(); ++t) tiles[t].SetName("tile" + std::to_string(t));
    }
    result.set.AppendAll(std::move(tiles));
    return std::move(result);
}

}  // namespace

TiledImport ImportTiledMap(const TiledMap& map, const TiledImportOptions& options,
                           const TiledImageLoader& load) {
    return Importer(map, options, load).Run();
}

}  // namespace tilvane
