/*
 * Cuts a picture into 8x8 tiles and writes them as a sprite set, a map and, when a C file name is
 * given, their C sources. ReadScreenDocuments picks one of two paths: a picture with a palette
 * that fits the mode keeps its indexes in MakeScreenDocuments, while others become plain colours
 * and get new palette banks in MakeColourScreenDocuments. Both paths check options and size, cut,
 * check the tile count, then build palette, map and set in memory. RunScreenExport formats the
 * result and writes it, and a message in failures at any stage ends the run before a file is
 * opened.
 */
#include "app/export_screen.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/export_c_settings.h"
#include "app/export_command.h"
#include "app/export_input.h"
#include "app/export_outputs.h"
#include "codegen/c_sprite_source.h"
#include "codegen/map_c.h"
#include "codegen/sprite_set_c.h"
#include "core/colour.h"
#include "core/map/map_edit_buffer.h"
#include "core/map/map_size_table.h"
#include "core/screen/colour_screen.h"
#include "formats/decoded_image_reader.h"
#include "formats/indexed_image.h"
#include "formats/map_file.h"
#include "formats/sprite_set_file.h"
#include "formats/true_colour_image.h"

namespace tilvane {

namespace {

constexpr int kSide = ScreenTiles::kSide;

std::string Pixels(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Run this before cutting, since the later steps count on whole tiles that fit the map. With a map
// 32 tiles wide, a picture 256 pixels wide passes and one of 264 is refused.
std::optional<Message> PictureFault(int width, int height, bool rotateScale, int sizeIndex) {
    // The comparison with kSide is needed besides the remainder, because a width or height of 0 is
    // also a multiple of 8.
    if (width < kSide || height < kSide || width % kSide != 0 || height % kSide != 0) {
        return ErrorMessage(
            "The picture is " + Pixels(width, height) +
            "; it is cut into 8x8 tiles, so its width and height must be multiples of 8");
    }
    const MapSize size = MapSizeTable::SizeOf(rotateScale, sizeIndex);
    if (width > size.width * kSide || height > size.height * kSide) {
        return ErrorMessage("The picture is " + Pixels(width, height) + ", larger than the " +
                            MapSizeTable::Label(rotateScale, sizeIndex) + " map");
    }
    return std::nullopt;
}

// A rotate/scale map entry is the tile number alone, 8 bits.
constexpr int kRotateScaleTiles = 256;

// The count includes blank tile 0, and the limit itself is allowed: 256 tiles take the numbers 0
// to 255. A 128 x 128 picture has 16 x 16 = 256 cells, so with a tile for each cell and the blank
// one it needs 257 and is refused for a rotate/scale map.
std::optional<Message> TileCountFault(const ScreenTiles& screen, TileReduce reduce,
                                      bool rotateScale) {
    const size_t count = screen.tiles.size();
    const int most = rotateScale ? kRotateScaleTiles : kTextMapEntryTiles;
    if (count <= static_cast<size_t>(most)) return std::nullopt;
    const std::string limit = std::string("; a ") + (rotateScale ? "rotate/scale" : "text") +
                              " map can address at most " + std::to_string(most);
    if (reduce == TileReduce::None) {
        return ErrorMessage("The picture needs " + std::to_string(count) +
                            " tiles, one for each of its " + std::to_string(screen.cells.size()) +
                            " cells and the blank tile 0" + limit +
                            " (--reduce tiles keeps equal tiles once)");
    }
    std::string text = "The picture has " + std::to_string(count) +
                       " different tiles, the blank tile 0 included" + limit;
    // The hint is given only where it can help: a rotate/scale entry has no room for flip bits,
    // and with flips already asked for there is nothing further to suggest.
    if (reduce == TileReduce::Tiles && !rotateScale)
        text += " (--reduce flips keeps mirrored tiles once)";
    return ErrorMessage(std::move(text));
}

// The names of -f and -a in the set's C and, with "_map" added, the map's.
void ResolveScreenNames(const ExportOptions& options, ScreenDocuments& documents) {
    // Without a file name no C is written, so the settings stay as they were made. Otherwise the
    // map's names are parked in documents.map.cSource, and callers have to carry them over when
    // they replace documents.map.
    if (!options.fileName) return;
    SetAndMapCNames names = ResolveSetAndMapCNames(options);
    if (!names.failures.empty()) {
        documents.failures = std::move(names.failures);
        return;
    }
    documents.setC = std::move(names.set);
    documents.map.cSource = std::move(names.map);
}

// bankOf gives each tile's palette bank in 16-colour mode.
ScreenSet SetOf(ScreenTiles& screen, const Palette& palette, bool sixteen,
                const std::function<int(size_t)>& bankOf) {
    // The tiles are moved out of screen, which leaves its cells in place but no tiles, so a count
    // of the tiles has to be taken before this call. In the result, tiles, banks and names run in
    // parallel: index t means the same tile in all three.
    ScreenSet set;
    set.palette = palette;
    set.sixteenColours = sixteen;
    set.tiles = std::move(screen.tiles);
    for (size_t t = 0; t < set.tiles.size(); ++t) {
        // In 256-colour mode a tile uses the whole palette, so its bank is 0 and bankOf is not
        // called.
        set.banks.push_back(sixteen ? bankOf(t) : 0);
        set.names.push_back("tile" + std::to_string(t));
    }
    return set;
}

// The pixel pointer leads into the set's own tile, so the set has to outlive the sprite and its
// tiles must stay unchanged meanwhile. Rows follow each other without gaps, hence the stride of 8:
// row 3 starts at pixel 24. The index t must be below the number of tiles.
CSprite CSpriteAt(const ScreenSet& set, size_t t) {
    CSprite sprite;
    sprite.bank = set.banks[t];
    sprite.sixteenColours = set.sixteenColours;
    sprite.name = set.names[t];
    sprite.pixels = set.tiles[t].data();
    sprite.stride = kSide;
    sprite.validWidth = kSide;
    sprite.validHeight = kSide;
    return sprite;
}

// The C output reads the tiles where they lie.
class ScreenSetCSource : public CSpriteSource {
  public:
    // Only a reference is kept, so the set must live as long as this source.
    explicit ScreenSetCSource(const ScreenSet& set) : set(set) {}
    int Count() const override { return set.Count(); }
    bool Is16Colour() const override { return set.sixteenColours; }
    const Palette& Colours() const override { return set.palette; }
    CSprite At(int i) const override { return CSpriteAt(set, static_cast<size_t>(i)); }

  private:
    const ScreenSet& set;
};

std::string FormatScreenSetFile(const ScreenSet& set, const CSourceSettings& cSource) {
    return FormatSpriteSetFile(
        set.palette, set.sixteenColours ? 1 : 0, set.Count(),
        [&set](int i) {
            // Records are built from the same CSprite the C output uses, so bank, name and pixels
            // agree between the set file and the C.
            const CSprite c = CSpriteAt(set, static_cast<size_t>(i));
            return SpriteRecord{kSide, kSide, c.sixteenColours, c.bank, c.name, c.pixels, c.stride};
        },
        cSource);
}

// Places the picture at the top left of a map of the chosen size. The picture must already have
// passed PictureFault, or the loops would write outside the entries.
MapFileContents MapOf(const ScreenTiles& screen, bool rotateScale, int sizeIndex) {
    const MapSize size = MapSizeTable::SizeOf(rotateScale, sizeIndex);
    MapFileContents map;
    map.rotateScale = rotateScale;
    map.width = size.width;
    map.height = size.height;
    map.sizeIndex = sizeIndex;
    // The new entries start at 0, the blank tile, and the cells to the right of and below the
    // picture stay that way.
    map.entries.resize(static_cast<size_t>(size.width * size.height));
    for (int row = 0; row < screen.rows; ++row)
        for (int column = 0; column < screen.columns; ++column)
            map.entries[static_cast<size_t>(column + row * size.width)] =
                screen.cells[static_cast<size_t>(column + row * screen.columns)];
    map.keyMappings.emplace();
    return map;
}

// The data the map editor's Generate C writes for the map with these tiles: a
// text map entry of a 16-colour set carries its tile's bank in bits 12-15.
std::vector<uint16_t> MapCDataOf(const MapFileContents& map, const ScreenSet& set) {
    MapEditBuffer engine;
    engine.ReplaceMap(map.width, map.height, map.entries);
    engine.SetTileCount(set.Count());
    const MapCLayout layout{map.rotateScale, map.sizeIndex, map.width, map.height,
                            set.sixteenColours};
    // The tile count was checked, so every entry fits.
    std::vector<uint16_t> values = MapCValues(engine, layout, {}).values;
    // Rotate/scale entries are left out because they hold a tile number and nothing else.
    if (set.sixteenColours && !map.rotateScale) {
        for (uint16_t& value : values) {
            // The mask strips the bits above the tile number, such as the flips, so that the rest
            // can index the banks. Those bits survive in value itself.
            const auto tile = static_cast<size_t>(value & (kTextMapEntryTiles - 1));
            if (tile < set.banks.size())
                value = static_cast<uint16_t>(value | (set.banks[tile] & 15) << 12);
        }
    }
    return values;
}

}  // namespace

// Used for a picture whose indexes and palette are kept as they are. Checks run from cheap to
// costly, and the first that fails returns documents with its message alone.
ScreenDocuments MakeScreenDocuments(const DecodedBitmap& picture, const ExportOptions& options) {
    ScreenDocuments documents;
    // The palette's size decides when --colours is absent: 16 entries give 16-colour tiles, other
    // counts give 256.
    const bool sixteen = options.colours ? *options.colours == 16 : picture.PaletteCount() == 16;
    if (!ColourCountFitsMode(picture, sixteen)) {
        documents.failures.push_back(ModeMismatchMessage());
        return documents;
    }
    if (!sixteen && options.intoPalette) {
        documents.failures.push_back(
            ErrorMessage("--into-palette is for 16-colour tiles; the set has 256 colours"));
        return documents;
    }
    if (!sixteen && options.banks) {
        documents.failures.push_back(
            ErrorMessage("--banks is for 16-colour tiles; the set has 256 colours"));
        return documents;
    }
    if (auto fault = PictureFault(picture.BitmapWidth(), picture.BitmapHeight(),
                                  options.rotateScale, options.mapSizeIndex)) {
        documents.failures.push_back(std::move(*fault));
        return documents;
    }
    ScreenTiles screen = CutScreenTiles(picture, options.reduce);
    if (auto fault = TileCountFault(screen, options.reduce, options.rotateScale)) {
        documents.failures.push_back(std::move(*fault));
        return documents;
    }
    ResolveScreenNames(options, documents);
    if (!documents.failures.empty()) return documents;

    // All tiles share this one bank, because the picture's palette is copied as a single block; it
    // is bank 0 unless --into-palette names another.
    const int bank = options.intoPalette.value_or(0);
    Palette palette = MakeInitialPalette();
    CopyBitmapPalette(picture, sixteen, bank, palette);
    // MapOf returns a whole new map, and assigning it would wipe the C names stored by
    // ResolveScreenNames, so they are taken out first and put back afterwards.
    CSourceSettings mapC = std::move(documents.map.cSource);
    documents.map = MapOf(screen, options.rotateScale, options.mapSizeIndex);
    documents.map.cSource = std::move(mapC);
    documents.set = SetOf(screen, palette, sixteen, [bank](size_t) { return bank; });
    // This reads the finished map and the banks of the finished set, so it has to come after both.
    if (options.fileName) documents.mapCData = MapCDataOf(documents.map, documents.set);
    return documents;
}

// Used for a picture known by its colours alone: palettes are built here from the colours the
// tiles use, and backdrop fills the entries that show as transparent.
ScreenDocuments MakeColourScreenDocuments(const ColourPicture& picture, GbaColour backdrop,
                                          const ExportOptions& options) {
    ScreenDocuments documents;
    const auto refuse = [&documents](Message failure) {
        documents.failures.push_back(std::move(failure));
        // This moves documents away, so a call to refuse has to be followed at once by a return.
        return std::move(documents);
    };
    // A picture of plain colours has no palette size to go by, so the kind of map decides: 16
    // colours for a text map, 256 for a rotate/scale one.
    const bool sixteen = options.colours ? *options.colours == 16 : !options.rotateScale;
    if (!sixteen && options.intoPalette)
        return refuse(
            ErrorMessage("--into-palette is for 16-colour tiles; the set has 256 colours"));
    if (!sixteen && options.banks)
        return refuse(ErrorMessage("--banks is for 16-colour tiles; the set has 256 colours"));
    if (auto fault =
            PictureFault(picture.width, picture.height, options.rotateScale, options.mapSizeIndex))
        return refuse(std::move(*fault));
    ColourCut cut = CutColourScreen(picture, sixteen, options.reduce);
    if (cut.failure) return refuse(std::move(*cut.failure));
    // The count is checked on the cut before AssignBanks takes it over by move; after that, only
    // banked may be used.
    if (auto fault = TileCountFault(cut.screen, options.reduce, options.rotateScale))
        return refuse(std::move(*fault));
    ResolveScreenNames(options, documents);
    if (!documents.failures.empty()) return documents;

    BankRequest request;
    request.sixteenColours = sixteen;
    request.firstBank = options.intoPalette.value_or(0);
    // The banks from the first one upward must not run past the last. Starting at bank 12 of 16
    // leaves 4, so --banks 8 is cut to 4 while --banks 2 stays 2.
    request.maxBanks = std::min(options.banks.value_or(kBankCount), kBankCount - request.firstBank);
    BankedScreen banked = AssignBanks(std::move(cut), request);
    if (banked.failure) return refuse(std::move(*banked.failure));

    // Entry 0 of every bank is the backdrop, so that colour 0 shows the same
    // in the editor as on the GBA; the colours follow from entry 1.
    Palette palette = MakeInitialPalette();
    // Set apart from the loop, which does not reach bank 0 when --into-palette starts higher.
    palette[0] = PaletteEntryOf(backdrop);
    for (size_t k = 0; k < banked.bankColours.size(); ++k) {
        // With 16 entries to a bank and a first bank of 3, the first list starts at entry 48,
        // takes the backdrop there and puts its colours from 49 on. In 256-colour mode the start
        // is entry 0.
        const size_t first =
            sixteen ? static_cast<size_t>(request.firstBank + static_cast<int>(k)) * kBankSize : 0;
        palette[first] = PaletteEntryOf(backdrop);
        for (size_t c = 0; c < banked.bankColours[k].size(); ++c)
            palette[first + 1 + c] = PaletteEntryOf(banked.bankColours[k][c]);
    }
    documents.banks = sixteen ? static_cast<int>(banked.bankColours.size()) : 0;
    CSourceSettings mapC = std::move(documents.map.cSource);
    documents.map = MapOf(banked.screen, options.rotateScale, options.mapSizeIndex);
    documents.map.cSource = std::move(mapC);
    // The bank comes from tileBanks, which lies outside the screen whose tiles SetOf moves away,
    // so it can still be read during the call.
    documents.set =
        SetOf(banked.screen, palette, sixteen, [&banked](size_t t) { return banked.tileBanks[t]; });
    if (options.fileName) documents.mapCData = MapCDataOf(documents.map, documents.set);
    return documents;
}

ScreenDocuments ReadScreenDocuments(const ExportOptions& options) {
    ScreenDocuments documents;
    const ImageFileBytes file = ReadImageFile(options.input);
    if (!file.read) {
        documents.failures.push_back(file.failure);
        return documents;
    }
    // Both readers work on this view of the bytes, so the file is read from disk once; file has to
    // stay alive while bytes is in use.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.bytes.data()),
                                         file.bytes.size());
    IndexedImage image = ReadIndexedImageBytes(bytes, options.input);
    if (image.bitmap) {
        const DecodedBitmap& bitmap = *image.bitmap;
        const bool sixteen = options.colours ? *options.colours == 16
                                             : !options.rotateScale && bitmap.PaletteCount() == 16;
        // As the import takes it, indexes and palette as they are, when they fit.
        if (!options.transparent && ColourCountFitsMode(bitmap, sixteen))
            return MakeScreenDocuments(bitmap, options);
        // Palette entry 0 serves as the backdrop when no transparent colour is given. This is a
        // reference into the bitmap, so the backdrop has to be worked out before the reset below.
        const BitmapColour& zero = bitmap.palette.front();
        const GbaColour backdrop =
            options.transparent ? GbaColourOf(options.transparent->red, options.transparent->green,
                                              options.transparent->blue)
                                : GbaColourOf(zero.red, zero.green, zero.blue);
        ColourPicture picture = ColourPictureOf(bitmap, options.transparent);
        // The colours are now held by picture, so the bitmap can be freed; bitmap and zero must
        // not be used from here on.
        image.bitmap.reset();
        // The indexes of a PNG's palette entries of alpha 0 are transparent too.
        if (IndexedImageKindOf(file.bytes) == IndexedImageKind::Png) {
            const TrueColourRead alpha = ReadTrueColourPicture(bytes);
            // Pixels are matched by position, so this needs two pictures of equal pixel count; if
            // the second read fails, the picture stays as it is. Pixels are only ever turned
            // transparent here, so those matched by --transparent are kept.
            if (alpha.picture && alpha.picture->pixels.size() == picture.pixels.size()) {
                for (size_t i = 0; i < picture.pixels.size(); ++i)
                    if (alpha.picture->pixels[i] == ColourPicture::kTransparent)
                        picture.pixels[i] = ColourPicture::kTransparent;
            }
        }
        return MakeColourScreenDocuments(picture, backdrop, options);
    }
    TrueColourRead read = ReadTrueColourPicture(bytes, options.transparent);
    if (!read.picture) {
        // When the true colour reader recognised the kind of file, its message tells more;
        // otherwise the one from the indexed reader is shown.
        documents.failures.push_back(read.kindTaken ? read.failure : image.failure);
        return documents;
    }
    const GbaColour backdrop =
        options.transparent ? GbaColourOf(options.transparent->red, options.transparent->green,
                                          options.transparent->blue)
                            : GbaColour{0};
    return MakeColourScreenDocuments(*read.picture, backdrop, options);
}

int RunScreenExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    ScreenDocuments documents = ReadScreenDocuments(options);
    if (!documents.failures.empty()) {
        Report(documents.failures, err);
        return kExportFailed;
    }
    const ScreenSet& set = documents.set;
    const MapFileContents& map = documents.map;

    // The set's note tells how many tiles, and the banks when more than one.
    std::string note = " (" + std::to_string(set.Count()) + " tiles";
    // For 120 tiles the note reads " (120 tiles in 3 palette banks)" or just " (120 tiles)"; the
    // closing bracket is added where the note is used.
    if (documents.banks > 1) note += " in " + std::to_string(documents.banks) + " palette banks";
    std::vector<ExportOutput> outputs;
    outputs.push_back(NamedOutput(options.saveSetPath.value_or(""),
                                  FormatScreenSetFile(set, documents.setC), "Failed to open file",
                                  note + ")"));
    outputs.push_back(NamedOutput(options.saveMapPath, FormatMapFile(map)));
    if (options.fileName) {
        const MapCLayout layout{map.rotateScale, map.sizeIndex, map.width, map.height,
                                set.sixteenColours};
        // The temporary source lives until the call returns, which is long enough because the
        // outputs hold finished text.
        if (auto refusal = AddSetAndMapC(outputs, ScreenSetCSource(set), documents.setC,
                                         map.cSource, layout, documents.mapCData, options.data)) {
            Report({*refusal}, err);
            return kExportFailed;
        }
    }
    // This check waits until the list is complete, so the C files are compared with the picture
    // and with each other as well, still before anything is opened.
    if (auto fault = SameFileFault({{options.input, "the picture itself"}}, outputs)) {
        Report({*fault}, err);
        return kExportFailed;
    }
    return WriteOutputs(outputs, options.quiet, out, err);
}

}  // namespace tilvane
