/*
 * Builds a GBA sprite set and map from a Tiled map, in steps that share one state. The tile sets
 * are cut in map order into one list of tiles, true-colour tiles get their colours once the mode
 * is known, and the cells then become map entries that number tiles by their place in that list.
 * Palette entries belong to the first tile set that shows them, indexed images going before
 * true-colour ones. Entries no tile shows are filled last. The first fault ends the import.
 */
#include "formats/tiled/tiled_import.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>
#include <vector>

#include "core/colour.h"
#include "core/map/map_size_table.h"
#include "core/screen/bank_packing.h"

namespace tilvane {

namespace {

constexpr int kSide = 8;
// Cells named in a refusal; the count tells of the rest.
constexpr size_t kCellsNamed = 5;

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// Each component is cut to its low byte and then brought to the GBA's five bits, so two colours
// that differ only in the bits lost become the same entry.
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

// Takes a converted entry, so a message shows the GBA's components and not the bytes of the image.
std::string ColourText(const PaletteEntry& e) {
    return Bracketed(std::to_string(e.red), std::to_string(e.green), std::to_string(e.blue));
}

// A tile set's colours as the palette takes them once all tiles are cut.
struct PaletteSource {
    std::vector<BitmapColour> colours;
    int firstEntry = 0;  // where colour 0 goes: 0, or bank x 16 for a 16-colour image
    std::string name;
};

// The tiles of a true-colour image, cut when the colour mode is known.
struct ColourTiles {
    size_t tileSet = 0;
    int firstTile = 0;                                        // in the set, before any blank
    std::vector<std::array<uint16_t, kSide * kSide>> pixels;  // ColourPicture values
};

// Who gave each palette entry its colour.
struct PaletteClaims {
    Palette palette = MakeInitialPalette();
    std::array<int, kPaletteSize> claimedBy{};  // tile set index + 1; 0 for none
};

// Serves one import: Run moves the result out, and the map, options and loader are held by
// reference, so they must outlive it. The steps that return a fault give nullopt on success. Each
// builds on what the earlier ones left, so their order in Run matters.
class Importer {
  public:
    Importer(const TiledMap& map, const TiledImportOptions& options, const TiledImageLoader& load)
        : map(map), options(options), load(load) {}

    TiledImport Run();

  private:
    std::optional<TiledFault> CutTileSet(size_t index);
    std::optional<TiledFault> CutTile(size_t index, const DecodedBitmap& image, int id,
                                      const TiledTileSet& t, const std::vector<bool>& keyed);
    void KeepColourTiles(size_t index, const ColourPicture& picture, int count);
    std::optional<TiledFault> PlaceColourTiles();
    std::optional<TiledFault> PlaceColours256();
    std::optional<TiledFault> PlaceColours16();
    int ClaimColour(int first, int last, GbaColour colour, size_t owner);
    void SetColourTile(int tile, int bank, const std::array<uint16_t, kSide * kSide>& numbers,
                       const std::vector<int>& indexOf);
    std::optional<TiledFault> Claim(size_t index, int entry, const BitmapColour& colour);
    std::optional<TiledFault> PlaceCells();
    // --into-palette with tiles of 256 colours.
    std::optional<TiledFault> ModeFault() const {
        // While the mode is still open there is nothing to refuse. CutTileSet therefore asks once
        // an indexed image may have settled it, and Run asks again after choosing the default.
        if (!sixteen || *sixteen || !options.intoPalette) return std::nullopt;
        return MapFault(
            "--into-palette is for 16-colour tiles; the tile sets are read as 256 "
            "colours (--colours 16 reads them as 16)");
    }
    TiledFault MapFault(std::string text) const { return {map.file, std::move(text)}; }
    TiledFault TooManyTiles() const {
        return MapFault("the tile sets hold more than " + std::to_string(limit) +
                        " tiles, the most a " + (options.rotateScale ? "rotate/scale" : "text") +
                        " map entry can address");
    }

    const TiledMap& map;
    const TiledImportOptions& options;
    const TiledImageLoader& load;

    // Empty until the options, the map, the first indexed image or Run's default settles it, in
    // that order. It may be dereferenced only after that.
    std::optional<bool> sixteen;
    long long pixelsDecoded = 0;
    int limit = kTiledTextMapTiles;
    // Holds no blank tile until the end of Run, so a position here is a tile number before
    // PlaceCells adds its offset.
    std::vector<Sprite> tiles;
    // This list and tileCount gain one element for each tile set cut, true-colour ones included,
    // so both are indexed as map.tileSets is.
    std::vector<int> firstTile;  // of each tile set, before any blank
    std::vector<int> tileCount;  // of each tile set
    std::vector<PaletteSource> sources;
    std::vector<ColourTiles> colourTiles;  // their pixels made colour numbers by PlaceColourTiles
    std::vector<GbaColour> colours;        // colour number n is colours[n - 1]
    std::vector<size_t> colourSetOf;       // the tile set that first shows each colour
    PaletteClaims claims;
    TiledImport result;
};

// The first tile set to show an entry owns it, and later ones must give the same colour after
// conversion to the GBA's. Owners are stored one higher than their index, so that 0 can mean
// unclaimed: the tile set at index 2 is stored as 3 and named in the message through owner - 1.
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

// Works in two passes: the first copies the pixels and notes the banks their indexes fall in, the
// second writes them and claims their colours, which needs the bank chosen in between. In an image
// 4 tiles wide, id 6 starts at left 16 and top 8.
std::optional<TiledFault> Importer::CutTile(size_t index, const DecodedBitmap& image, int id,
                                            const TiledTileSet& t, const std::vector<bool>& keyed) {
    const int columns = image.width / kSide;
    const int left = id % columns * kSide;
    const int top = id / columns * kSide;
    const bool eightBit = image.PaletteCount() == kPaletteSize;
    std::array<uint8_t, kSide * kSide> pixels{};
    std::array<bool, kSide * kSide> clear{};  // of the transparent colour: colour 0 of no bank
    unsigned banksOfColours = 0;              // banks of the colours other than colour 0
    unsigned banksOfAll = 0;
    for (int y = 0; y < kSide; ++y) {
        const uint8_t* row = image.Row(top + y) + left;
        for (int x = 0; x < kSide; ++x) {
            const uint8_t p = row[x];
            pixels[static_cast<size_t>(x + y * kSide)] = p;
            // Pixels of the transparent colour end as colour 0, so they must not count for a bank:
            // a keyed index 0x35 does not tie the tile to bank 3.
            if (p < keyed.size() && keyed[p]) {
                clear[static_cast<size_t>(x + y * kSide)] = true;
                continue;
            }
            // Index 0x23 sets bit 2 in both masks, while 0x20 sets it in banksOfAll alone, being
            // colour 0 of its bank.
            banksOfAll |= 1u << (p >> 4);
            if ((p & 0x0F) != 0) banksOfColours |= 1u << (p >> 4);
        }
    }

    Sprite& tile = tiles.emplace_back();
    tile.SetColourMode(*sixteen);
    tile.SetName("tile" + std::to_string(tiles.size() - 1));
    // The tile set's own bank goes before the one of --into-palette; bank 0 serves when neither is
    // given.
    const int fallback = t.gbaBank.value_or(options.intoPalette.value_or(0));
    int bank = 0;
    if (*sixteen && eightBit) {
        if (std::popcount(banksOfColours) > 1) {
            // The message names the lowest and the highest bank only: colours of banks 1, 3 and 6
            // make the mask 0x4A and are told as 1 and 6. More than one bit is set here, so the
            // two always differ.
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
        // An image of 16 colours has no bank in its indexes, so the bank can come only from the
        // settings.
        bank = fallback;
    }
    if (*sixteen) tile.SetBank(bank);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const uint8_t p = pixels[static_cast<size_t>(x + y * kSide)];
            int value = *sixteen ? p & 0x0F : p;
            if (clear[static_cast<size_t>(x + y * kSide)]) value = 0;
            tile.SetPixel(x, y, value);
            // Colour 0 shows the backdrop whatever its entry holds.
            if (value == 0) continue;
            // Bank 3 and value 5 claim entry 53. The colour is looked up by the stored index and
            // not by the entry, since the palette of a 16-colour image starts at 0 whichever bank
            // it goes to.
            const int entry = *sixteen ? bank * kBankSize + value : value;
            if (auto fault = Claim(index, entry, image.palette[p])) return fault;
        }
    }
    return std::nullopt;
}

// What the map's own data can tell is checked before the image is loaded, and the image's size
// before any tile is cut. An indexed image is then cut at once, while a true-colour one only has
// its pixels kept and its place in the tile list reserved.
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
    std::optional<BitmapColour> transparent;
    if (t.transparent) {
        // Red lies in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xFF8000 gives 255,
        // 128 and 0.
        transparent = BitmapColour{static_cast<int>(*t.transparent >> 16 & 0xFF),
                                   static_cast<int>(*t.transparent >> 8 & 0xFF),
                                   static_cast<int>(*t.transparent & 0xFF)};
    }
    TiledImage image = load(t.imagePath, transparent);
    if (!image.indexed && !image.colours) return TiledFault{t.imagePath, image.failure.text};
    const int width = image.indexed ? image.indexed->width : image.colours->width;
    const int height = image.indexed ? image.indexed->height : image.colours->height;
    // Many tile sets may name one large image; what they make the run decode is bounded.
    pixelsDecoded += static_cast<long long>(width) * height;
    if (pixelsDecoded > kMaxTiledImagePixels) {
        return MapFault("the tile set images hold more than " +
                        std::to_string(kMaxTiledImagePixels) +
                        " pixels together, far more than the tiles of a GBA map take");
    }
    // Zero needs its own test, since 0 % 8 is 0 too and a width of 0 would leave no columns to
    // divide tile ids by.
    if (width % kSide != 0 || height % kSide != 0 || width == 0 || height == 0) {
        return TiledFault{t.imagePath, "the image of the tile set " + name + " is " +
                                           std::to_string(width) + " x " + std::to_string(height) +
                                           " pixels, not whole 8 x 8 tiles"};
    }
    const int columns = width / kSide;
    const long long grid = static_cast<long long>(columns) * (height / kSide);
    if (t.columns && *t.columns != columns) {
        return TiledFault{t.file, "the tile set " + name + " declares " +
                                      std::to_string(*t.columns) + " columns, but its image is " +
                                      std::to_string(columns) + " tiles wide"};
    }
    // Fewer declared tiles than the grid holds are accepted, and the rest of the image is not cut:
    // 128 x 64 pixels hold 16 x 8 = 128 tiles, and a declared count of 100 takes ids 0 to 99.
    if (t.tileCount && *t.tileCount > grid) {
        return TiledFault{t.file, "the tile set " + name + " declares " +
                                      std::to_string(*t.tileCount) +
                                      " tiles, but its image holds " + std::to_string(grid)};
    }
    // Without a declared count the whole grid is taken, capped so that the number fits an int.
    const long long count =
        t.tileCount.value_or(static_cast<int>(std::min<long long>(grid, 1 << 24)));
    if (image.colours) {
        // Its colours tell no mode; its tiles are cut once the mode is known.
        if (static_cast<long long>(tiles.size()) + count > limit) return TooManyTiles();
        KeepColourTiles(index, *image.colours, static_cast<int>(count));
        return std::nullopt;
    }

    const DecodedBitmap& bitmap = *image.indexed;
    // The first indexed image settles a mode that neither the options nor the map gave, so the
    // order of the tile sets matters. With a 256-colour image first, a later 16-colour one is
    // refused below; with the 16-colour one first, the other is read by its banks.
    if (!sixteen) sixteen = bitmap.PaletteCount() != kPaletteSize;
    if (auto fault = ModeFault()) return fault;
    // Run has refused this pair already for a mode known from the start; here it is caught when an
    // image has just settled the mode.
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
    if (static_cast<long long>(tiles.size()) + count > limit) return TooManyTiles();

    // Taken before the first tile of this set is cut, so it is the position of its tile 0.
    firstTile.push_back(static_cast<int>(tiles.size()));
    tileCount.push_back(static_cast<int>(count));
    const bool eightBit = bitmap.PaletteCount() == kPaletteSize;
    const int bank = t.gbaBank.value_or(options.intoPalette.value_or(0));
    // Kept for the entries no tile shows. A 256-colour image lines up with the whole palette, so
    // it starts at entry 0 even when its tiles are read as 16 colours; a 16-colour image in bank 3
    // starts at entry 48.
    sources.push_back({bitmap.palette, *sixteen && !eightBit ? bank * kBankSize : 0, t.name});
    // Compared before the GBA's five bits, as Tiled compares them.
    std::vector<bool> keyed(bitmap.palette.size(), false);
    // Each entry of that colour is keyed, not just the first, as a palette may hold the same
    // colour more than once.
    if (transparent)
        for (size_t i = 0; i < keyed.size(); ++i) keyed[i] = bitmap.palette[i] == *transparent;
    for (int id = 0; id < count; ++id)
        if (auto fault = CutTile(index, bitmap, id, t, keyed)) return fault;
    return std::nullopt;
}

// Keeps the pixels as read and adds that many tiles without pixels yet, so that later tile sets
// get their right positions although these colours are placed only after all sets are cut.
// SetColourTile finds each tile again at firstTile + id.
void Importer::KeepColourTiles(size_t index, const ColourPicture& picture, int count) {
    ColourTiles& kept = colourTiles.emplace_back();
    kept.tileSet = index;
    kept.firstTile = static_cast<int>(tiles.size());
    firstTile.push_back(kept.firstTile);
    tileCount.push_back(count);
    const int columns = picture.width / kSide;
    kept.pixels.resize(static_cast<size_t>(count));
    for (int id = 0; id < count; ++id) {
        const int left = id % columns * kSide;
        const int top = id / columns * kSide;
        auto& pixels = kept.pixels[static_cast<size_t>(id)];
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                pixels[static_cast<size_t>(x + y * kSide)] = picture.At(left + x, top + y);
        Sprite& tile = tiles.emplace_back();
        tile.SetName("tile" + std::to_string(tiles.size() - 1));
    }
}

// Looks through the whole range for a claimed entry that holds the colour before it takes the
// lowest unclaimed one, so a gap lower down does not give a colour a second entry. A full range
// gives 0, which no caller can mistake for an entry, as their ranges start at 1 or just after a
// bank's colour 0.
int Importer::ClaimColour(int first, int last, GbaColour colour, size_t owner) {
    const PaletteEntry wanted = PaletteEntryOf(colour);
    for (int e = first; e <= last; ++e) {
        const auto entry = static_cast<size_t>(e);
        // An unclaimed entry still holds the initial palette's colour, so a match there means
        // nothing: a later claim could change it.
        if (claims.claimedBy[entry] != 0 && claims.palette[entry] == wanted) return e;
    }
    for (int e = first; e <= last; ++e) {
        const auto entry = static_cast<size_t>(e);
        if (claims.claimedBy[entry] != 0) continue;
        claims.claimedBy[entry] = static_cast<int>(owner) + 1;
        claims.palette[entry] = wanted;
        return e;
    }
    return 0;
}

// Translates colour numbers through indexOf, whose place 0 holds 0, so transparent pixels stay
// colour 0. The table gives an index within the bank for 16-colour tiles and a whole palette entry
// for 256-colour ones.
void Importer::SetColourTile(int tile, int bank, const std::array<uint16_t, kSide * kSide>& numbers,
                             const std::vector<int>& indexOf) {
    Sprite& sprite = tiles[static_cast<size_t>(tile)];
    // The mode goes before the pixels, while the tile is still blank, so there is nothing for the
    // change of mode to alter.
    sprite.SetColourMode(*sixteen);
    if (*sixteen) sprite.SetBank(bank);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            sprite.SetPixel(x, y, indexOf[numbers[static_cast<size_t>(x + y * kSide)]]);
}

// Turns the kept pixels into colour numbers in place, refuses what no arrangement could hold, and
// leaves the placing to the method for the mode. It needs the mode settled and all indexed tiles
// cut, because the entries those claimed are shared or avoided.
std::optional<TiledFault> Importer::PlaceColourTiles() {
    if (colourTiles.empty()) return std::nullopt;
    // Colours numbered from 1 by first sight; past 255 only counted.
    std::vector<uint16_t> numberOf(size_t{1} << 15, 0);
    int colourCount = 0;
    for (ColourTiles& kept : colourTiles) {
        const TiledTileSet& t = map.tileSets[kept.tileSet];
        for (size_t id = 0; id < kept.pixels.size(); ++id) {
            // Colour number n is bit n - 1, as number 0 stands for transparent and takes no place.
            ColourSet inTile;
            for (uint16_t& p : kept.pixels[id]) {
                // Handled before the lookup, since numberOf has places for the 32768 colours of 15
                // bits and none for a value with the flag.
                if ((p & ColourPicture::kTransparent) != 0) {
                    p = 0;
                    continue;
                }
                uint16_t& number = numberOf[p];
                if (number == 0) {
                    // Numbers past 255 are still recorded, so that a colour seen again is not
                    // counted twice and the refusal below can give the true count.
                    number = static_cast<uint16_t>(++colourCount);
                    if (colourCount < kPaletteSize) {
                        colours.push_back(p);
                        colourSetOf.push_back(kept.tileSet);
                    }
                }
                // A number past 255 has no colour in the list. Its pixel becomes 0 just to let the
                // counting go on, as the import is refused once all tiles have been seen.
                p = number < kPaletteSize ? number : 0;
                if (p != 0) inTile.set(p - 1u);
            }
            const size_t inTileCount = inTile.count();
            // A tile with 16 colours besides colour 0 fits no bank however the others are packed,
            // so it is refused here, where its id and gid are at hand.
            if (*sixteen && inTileCount > kBankSize - 1) {
                return TiledFault{
                    t.file, "tile " + std::to_string(id) + " of the tile set " + Quoted(t.name) +
                                " (gid " + std::to_string(t.firstGid + static_cast<uint32_t>(id)) +
                                ") has " + std::to_string(inTileCount) +
                                " colours besides colour 0; a 16-colour tile shows at most 15"};
            }
        }
    }
    // Only the limit of the colour list is tested here. In 16-colour mode 241 to 255 colours pass,
    // though 16 banks of 15 hold 240, and are left to PlaceColours16.
    if (colourCount >= kPaletteSize) {
        std::string text = "the true-colour tile set images have " + std::to_string(colourCount) +
                           " colours besides colour 0";
        if (*sixteen) {
            // The division rounds up: 256 colours give (256 + 14) / 15 = 18 banks.
            text += ", so their tiles need at least " +
                    std::to_string((colourCount + kBankSize - 2) / (kBankSize - 1)) +
                    " palette banks of 15 colours; the GBA has 16";
        } else {
            text += "; a 256-colour palette holds 255";
        }
        return MapFault(std::move(text));
    }
    return *sixteen ? PlaceColours16() : PlaceColours256();
}

// Counts first and claims after, so that the refusal can tell the whole need and ClaimColour
// cannot run out of entries. With 200 entries taken by indexed tiles and 60 colours, 10 of them
// among those entries, the sum is 200 + 50 = 250 and fits the 255.
std::optional<TiledFault> Importer::PlaceColours256() {
    // A colour an indexed image gave an entry shares it; the others take the
    // entries no indexed tile shows, lowest first.
    int taken = 0;
    for (int e = 1; e < kPaletteSize; ++e)
        if (claims.claimedBy[static_cast<size_t>(e)] != 0) ++taken;
    int added = 0;
    for (const GbaColour colour : colours) {
        const PaletteEntry wanted = PaletteEntryOf(colour);
        bool shared = false;
        for (int e = 1; e < kPaletteSize && !shared; ++e)
            shared = claims.claimedBy[static_cast<size_t>(e)] != 0 &&
                     claims.palette[static_cast<size_t>(e)] == wanted;
        if (!shared) ++added;
    }
    if (taken + added > kPaletteSize - 1) {
        return MapFault("the tiles of the tile sets take " + std::to_string(taken + added) +
                        " palette entries besides colour 0 (" + std::to_string(added) +
                        " of them colours of true-colour images); a 256-colour palette holds 255");
    }
    // Indexed by colour number, hence one longer than the list of colours; place 0 stays 0 for
    // transparent pixels.
    std::vector<int> entryOf(colours.size() + 1, 0);
    for (size_t c = 0; c < colours.size(); ++c)
        entryOf[c + 1] = ClaimColour(1, kPaletteSize - 1, colours[c], colourSetOf[c]);
    for (const ColourTiles& kept : colourTiles)
        for (size_t id = 0; id < kept.pixels.size(); ++id)
            SetColourTile(kept.firstTile + static_cast<int>(id), 0, kept.pixels[id], entryOf);
    return std::nullopt;
}

// Works in two rounds: tile sets with a gba_bank claim their colours in that bank first, then the
// tiles of the others are packed into banks without a claim. In the other order the packing could
// fill a bank that a tile set has asked for.
std::optional<TiledFault> Importer::PlaceColours16() {
    constexpr int kBankColours = kBankSize - 1;
    const auto colourSetOfTile = [](const std::array<uint16_t, kSide * kSide>& numbers) {
        ColourSet set;
        for (const uint16_t n : numbers)
            if (n != 0) set.set(n - 1u);
        return set;
    };
    // A tile set's gba_bank holds all its tiles, with the colours an indexed
    // image put there already.
    for (const ColourTiles& kept : colourTiles) {
        const TiledTileSet& t = map.tileSets[kept.tileSet];
        if (!t.gbaBank) continue;
        const int bank = *t.gbaBank;
        // The colours of all the set's tiles together, since they share one bank and must fit it
        // as a whole.
        ColourSet used;
        for (const auto& numbers : kept.pixels) used |= colourSetOfTile(numbers);
        std::vector<int> indexOf(colours.size() + 1, 0);
        for (size_t c = 0; c < colours.size(); ++c) {
            // Colours of other tile sets are passed over, or they would use up entries of this
            // bank.
            if (!used.test(c)) continue;
            const int entry = ClaimColour(bank * kBankSize + 1, bank * kBankSize + kBankColours,
                                          colours[c], kept.tileSet);
            if (entry == 0) {
                return TiledFault{t.file, "the tile set " + Quoted(t.name) + " has gba_bank " +
                                              std::to_string(bank) + ", and its tiles' colours " +
                                              "with those the bank holds already are more than " +
                                              "15 besides colour 0"};
            }
            // SetColourTile needs the index within the bank: entry 37 in bank 2 becomes 5.
            indexOf[c + 1] = entry - bank * kBankSize;
        }
        for (size_t id = 0; id < kept.pixels.size(); ++id)
            SetColourTile(kept.firstTile + static_cast<int>(id), bank, kept.pixels[id], indexOf);
    }

    // The others into the fewest banks, from --into-palette on, of those that
    // no tile has taken colours of.
    std::vector<int> freeBanks;
    const int firstBank = options.intoPalette.value_or(0);
    // One claimed entry is enough to pass a bank over, even when it has room left. Colour 0 of a
    // bank is not looked at, as it is never claimed.
    for (int bank = firstBank; bank < kBankCount; ++bank) {
        bool taken = false;
        for (int c = 1; c < kBankSize && !taken; ++c)
            taken = claims.claimedBy[static_cast<size_t>(bank * kBankSize + c)] != 0;
        if (!taken) freeBanks.push_back(bank);
    }
    std::vector<ColourSet> sets;
    std::vector<std::pair<const ColourTiles*, size_t>> packed;  // tile set and tile of each set
    for (const ColourTiles& kept : colourTiles) {
        if (map.tileSets[kept.tileSet].gbaBank) continue;
        for (size_t id = 0; id < kept.pixels.size(); ++id) {
            // A tile without any colour adds its empty set too, which keeps sets, packed and the
            // packing's bankOfSet in step: index i means the same tile in all three.
            sets.push_back(colourSetOfTile(kept.pixels[id]));
            packed.emplace_back(&kept, id);
        }
    }
    if (sets.empty()) return std::nullopt;
    const std::string from = " from bank " + std::to_string(firstBank) + " on";
    // The hint is given only when a bank from firstBank on was passed over. With firstBank 4 and
    // 12 free banks the sum is 16, so none was and the hint is left out.
    const std::string others =
        freeBanks.size() + static_cast<size_t>(firstBank) < static_cast<size_t>(kBankCount)
            ? " (the tiles of indexed images and of gba_bank take the others)"
            : "";
    if (freeBanks.empty()) {
        return MapFault("no palette bank" + from +
                        " is left for the tiles of the true-colour tile set images" + others);
    }
    BankPackingLimits limits;
    limits.mostBanks = static_cast<int>(freeBanks.size());
    const BankPacking packing = PackColourSets(sets, limits);
    // The packing may come back with more banks than it was allowed. When fewest is not set, its
    // number is only the best found, so the message gives the lower bound beside it.
    if (packing.banks > limits.mostBanks) {
        std::string text = "the tiles of the true-colour tile set images need ";
        text += packing.fewest ? std::to_string(packing.banks) + " palette banks"
                               : "at least " + std::to_string(packing.lowerBound) +
                                     " palette banks (the fewest found take " +
                                     std::to_string(packing.banks) + ")";
        text += " of 15 colours; " + std::to_string(freeBanks.size()) +
                (freeBanks.size() == 1 ? " bank is" : " banks are") + " free" + from + others;
        return MapFault(std::move(text));
    }
    // Each bank's colours in the order the tile sets first show them.
    std::vector<ColourSet> bankSets(static_cast<size_t>(packing.banks));
    for (size_t i = 0; i < sets.size(); ++i)
        bankSets[static_cast<size_t>(packing.bankOfSet[i])] |= sets[i];
    // One table for each bank, because a colour used in two banks can have a different index in
    // each.
    std::vector<std::vector<int>> indexOf(bankSets.size(), std::vector<int>(colours.size() + 1, 0));
    for (size_t b = 0; b < bankSets.size(); ++b) {
        // The packing counts its banks from 0, and freeBanks turns them into real ones: with banks
        // 2, 5 and 6 free, packed bank 1 is bank 5.
        const int bank = freeBanks[b];
        for (size_t c = 0; c < colours.size(); ++c) {
            if (!bankSets[b].test(c)) continue;
            // Relies on the packing giving a bank at most 15 colours, as the 0 for a full range is
            // not tested for. The bank held no claims before this loop, so all 15 entries are
            // there to take.
            const int entry = ClaimColour(bank * kBankSize + 1, bank * kBankSize + kBankColours,
                                          colours[c], colourSetOf[c]);
            indexOf[b][c + 1] = entry - bank * kBankSize;
        }
    }
    for (size_t i = 0; i < sets.size(); ++i) {
        const auto b = static_cast<size_t>(packing.bankOfSet[i]);
        const ColourTiles& kept = *packed[i].first;
        const size_t id = packed[i].second;
        SetColourTile(kept.firstTile + static_cast<int>(id), freeBanks[b], kept.pixels[id],
                      indexOf[b]);
    }
    return std::nullopt;
}

// The total may be greater than the number of cells given: five cells of a total of 12 end in "
// and 7 more".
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

// Takes the first size, in index order, that has room both ways, so the table's order decides
// between sizes that would both do.
std::optional<MapPlace> PlaceFor(int width, int height, bool rotateScale) {
    for (int index = 0; index < MapSizeTable::kSizeCount; ++index) {
        const MapSize size = MapSizeTable::SizeOf(rotateScale, index);
        if (width <= size.width && height <= size.height) return MapPlace{index, size};
    }
    return std::nullopt;
}

// Goes through the gids twice. The first pass looks for flips and empty cells, because whether a
// blank tile is added must be known before any tile number is written. It runs after the colours
// are placed, since it reads the pixels of the first tile.
std::optional<TiledFault> Importer::PlaceCells() {
    const auto place = PlaceFor(map.width, map.height, options.rotateScale);
    const std::string cells = std::to_string(map.width) + " x " + std::to_string(map.height);
    if (!place) {
        return MapFault("the map is " + cells +
                        " tiles; a text map holds at most 64 x 64 (a "
                        "rotate/scale map, --rotate-scale, 128 x 128)");
    }
    // A map smaller than its GBA size leaves cells beyond its edges, and these need an empty tile
    // as much as cells without a gid do.
    bool emptyCells = map.width != place->size.width || map.height != place->size.height;
    std::vector<std::pair<int, int>> rotated;
    std::vector<std::pair<int, int>> flipped;
    size_t rotatedCount = 0;
    size_t flippedCount = 0;
    for (size_t i = 0; i < map.gids.size(); ++i) {
        const uint32_t gid = map.gids[i];
        const int x = static_cast<int>(i % static_cast<size_t>(map.width));
        const int y = static_cast<int>(i / static_cast<size_t>(map.width));
        // The flip flags share the number with the tile, so they are taken off before the test for
        // 0 and before any comparison with firstGid.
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
    // Empty cells show tile 0. If the first tile is colour 0 throughout it serves as it is; one
    // other pixel in it calls for a blank tile in front.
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
    // CutTileSet held the tiles to the limit without counting a blank, so a set of exactly that
    // many tiles fails here when it needs one.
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
    // Cells beyond the Tiled map's edges and cells without a gid keep this default entry, as the
    // loop below skips them.
    out.entries.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height),
                       MapEntry{});
    out.keyMappings.emplace();
    for (size_t i = 0; i < map.gids.size(); ++i) {
        const uint32_t gid = map.gids[i];
        const uint32_t id = gid & ~kTiledFlags;
        if (id == 0) continue;
        const int x = static_cast<int>(i % static_cast<size_t>(map.width));
        const int y = static_cast<int>(i / static_cast<size_t>(map.width));
        // Searched from the last tile set back for one whose firstGid is not above the id, which
        // needs them in rising order of firstGid. set is one more than the index found, leaving 0
        // for none: with first gids 1 and 101, id 130 gives set 2 and local tile 29.
        size_t set = map.tileSets.size();
        while (set > 0 && map.tileSets[set - 1].firstGid > id) --set;
        const uint32_t local = set == 0 ? 0 : id - map.tileSets[set - 1].firstGid;
        // An id can lie past the last tile of its set and still below the next set's first gid;
        // the count catches that, and set 0 an id below all of them.
        if (set == 0 || local >= static_cast<uint32_t>(tileCount[set - 1])) {
            return MapFault("the cell (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") holds gid " + std::to_string(id) + ", which no tile set has");
        }
        // Rows step by the GBA map's width, not the Tiled map's: cell (3, 2) of a map 20 wide goes
        // to 3 + 2 x 32 = 67 when the GBA size is 32 wide.
        MapEntry& entry = out.entries[static_cast<size_t>(x + y * out.width)];
        // With a blank tile in front, a tile set starting at position 100 and local tile 29, the
        // entry holds 1 + 100 + 29 = 130.
        entry.tile = offset + firstTile[set - 1] + static_cast<int>(local);
        entry.hFlip = (gid & kTiledFlipH) != 0 ? 1 : 0;
        entry.vFlip = (gid & kTiledFlipV) != 0 ? 1 : 0;
    }
    return std::nullopt;
}

// Drives the steps in the order they depend on. The option for the colours goes before the map's
// own setting, and with neither the mode stays open for the images. After a fault the result may
// be partly filled, so the caller must look at failure first.
TiledImport Importer::Run() {
    if (options.colours)
        sixteen = *options.colours == 16;
    else if (map.gbaColours)
        sixteen = *map.gbaColours == 16;
    // Set before the first tile set is cut, as CutTileSet measures the tiles against it.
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
    // Still open when no tile set had an indexed image: a text map then gets 16 colours and a
    // rotate/scale map 256, the one mode it can show.
    if (!sixteen) sixteen = !options.rotateScale;
    if (auto fault = ModeFault()) {
        result.failure = std::move(fault);
        return std::move(result);
    }
    // Waits for the whole loop above, so that indexed images later in the map have also claimed
    // their entries; those are fixed by the files, while true-colour tiles can take what is left.
    if (auto fault = PlaceColourTiles()) {
        result.failure = std::move(fault);
        return std::move(result);
    }
    if (auto fault = PlaceCells()) {
        result.failure = std::move(fault);
        return std::move(result);
    }

    // Entries no tile shows take the first image's colours that has them.
    for (int entry = 0; entry < kPaletteSize; ++entry) {
        // Claimed entries are what the tiles show and must stay. Entry 0 is never claimed, so the
        // backdrop colour comes from the first image that covers it, or stays that of the initial
        // palette when none does.
        if (claims.claimedBy[static_cast<size_t>(entry)] != 0) continue;
        for (const PaletteSource& source : sources) {
            // A 16-colour image starting at entry 48 covers 48 to 63: entry 50 takes its colour 2,
            // while entry 40 gives -8 and goes on to the next image.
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
        // Goes in front only now, as everything above uses positions without it; the map entries
        // already count it through the offset. The names carry the positions, so all of them are
        // given again.
        tiles.insert(tiles.begin(), std::move(blank));
        for (size_t t = 0; t < tiles.size(); ++t) tiles[t].SetName("tile" + std::to_string(t));
    }
    result.set.AppendAll(std::move(tiles));
    return std::move(result);
}

}  // namespace

// The importer lasts for this one call, so its references to the arguments stay valid, a loader
// made just for the call included.
TiledImport ImportTiledMap(const TiledMap& map, const TiledImportOptions& options,
                           const TiledImageLoader& load) {
    return Importer(map, options, load).Run();
}

}  // namespace tilvane
