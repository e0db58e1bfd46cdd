// A Tiled map made into a GBA set and map: tile numbers in tile set order,
// the blank tile for empty cells, banks from the image or the tile set, flips,
// and the refusals of what the GBA cannot show.
#include "formats/tiled/tiled_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/colour.h"
#include "core/map/tile_set.h"
#include "core/screen/colour_picture.h"
#include "formats/indexed_image.h"
#include "formats/map_file.h"
#include "formats/sprite_set_file.h"
#include "formats/tiled/tiled_image.h"
#include "formats/tiled/tiled_test_support.h"
#include "formats/true_colour_image.h"

namespace tilvane {
namespace {

using testing::CsvLayer;
using testing::kTiledFixtures;
using testing::kTiles8;
using testing::ReadTiledFixture;
using testing::Tmx;

// The colours and pixels of make_tiled_fixtures.py.
PaletteEntry FixtureColour(int i) {
    // For i = 33 the channels are 8, 56 and 240, which reduce to (1, 7, 30), the colour named in a
    // refusal below. The 256 * 8 keeps the blue dividend from going below zero, where % would give
    // a negative result: at i = 255 it is 248 - 2040 + 2048 = 256, hence 0. The colours repeat
    // every 32 entries, since 8 * 32 and 40 * 32 are multiples of 256, so entries 1 and 33 hold
    // the same colour.
    return FromScreenColour({static_cast<uint8_t>(i * 8 % 256),
                             static_cast<uint8_t>((i * 40 + 16) % 256),
                             static_cast<uint8_t>((248 - i * 8 + 256 * 8) % 256)});
}

// Gives the 8-bit palette index, bank * 16 plus the colour within the bank. Tile 0 lies in bank 2
// without using its colour 0 (33 to 47), tile 1 in bank 5 has colour 0 along its diagonal (80),
// tile 2 is 112 throughout, the colour 0 of bank 7, and tile 3 lies in bank 1 from 16 on. The
// tests split this index into bank and remainder for 16 colours and keep it whole for 256.
int Tiles8Pixel(int tile, int x, int y) {
    if (tile == 0) return 2 * 16 + (x + 2 * y) % 15 + 1;
    if (tile == 1) return 5 * 16 + (x == y ? 0 : (x * 3 + y) % 15 + 1);
    if (tile == 2) return 7 * 16;
    return 1 * 16 + (x * y + x) % 16;
}

// The loader of indexed images only; the import keys their palette itself.
TiledImage IndexedOnly(const std::string& path, const std::optional<BitmapColour>&) {
    // The IndexedImage turns into a TiledImage on return. The transparent colour is not passed on
    // to the reader.
    return ReadIndexedImage(path);
}

// Uses the indexed loader, so tests built on this helper see the import without the true-colour
// reader.
TiledImport Import(const TiledMap& map, TiledImportOptions options = {}) {
    return ImportTiledMap(map, options, IndexedOnly);
}

// The path in the fixtures folder makes relative image sources resolve there, and it is the file
// that a refusal of the map itself names. The check is an EXPECT with an early return, because a
// fatal gtest assertion needs a function that returns void; the return keeps the empty optional
// from being dereferenced.
TiledImport ImportText(const std::string& text, TiledImportOptions options = {}) {
    const TiledMapRead read =
        ReadTiledMap(text, kTiledFixtures + "inline.tmx", "", ReadTiledFileFromDisk);
    EXPECT_TRUE(read.map) << read.failure.text;
    if (!read.map) return {};
    return Import(*read.map, options);
}

// The casts are needed because the braces do not allow an int to narrow to uint8_t.
MapEntry Entry(int tile, int h = 0, int v = 0) {
    return {tile, static_cast<uint8_t>(h), static_cast<uint8_t>(v)};
}

// The fixture layer in both colour modes: a blank tile 0 for the empty cell
// (so gid n is tile n), the flips as entry flips, the hexagonal bit dropped,
// and the layer at the top left of a 32 x 32 text map.
TEST(TiledImport, FixtureLayerBecomesTheTextMapWithItsFlips) {
    const TiledMapRead read = ReadTiledFixture("layer_zstd.tmx");
    ASSERT_TRUE(read.map);
    for (const bool sixteen : {true, false}) {
        SCOPED_TRACE(sixteen ? "16 colours" : "256 colours");
        TiledImportOptions options;
        // Left unset in the other pass, where the 8-bit image alone must lead to 256 colours.
        if (sixteen) options.colours = 16;
        const TiledImport imported = Import(*read.map, options);
        ASSERT_FALSE(imported.failure) << imported.failure->text;
        EXPECT_TRUE(imported.blankAdded);
        const MapFileContents& map = imported.map;
        EXPECT_FALSE(map.rotateScale);
        EXPECT_EQ(map.sizeIndex, 0);
        ASSERT_EQ(map.width, 32);
        ASSERT_EQ(map.height, 32);
        // The 4 x 3 cells of the layer, row by row. Cell i goes to column i % 4 of row i / 4, and
        // the rows of the map lie 32 entries apart: i = 5 is entry 33.
        const std::vector<MapEntry> top = {Entry(1), Entry(2, 1, 0), Entry(3, 0, 1), Entry(4, 1, 1),
                                           Entry(0), Entry(1),       Entry(2),       Entry(3, 1, 0),
                                           Entry(4), Entry(3),       Entry(2, 0, 1), Entry(1)};
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(map.entries[static_cast<size_t>(i % 4 + i / 4 * 32)],
                      top[static_cast<size_t>(i)])
                << "cell " << i % 4 << ", " << i / 4;
        // The first cell to the right of the layer and the far corner of the map; both lie outside
        // the layer and show the blank tile.
        EXPECT_EQ(map.entries[4], Entry(0));
        EXPECT_EQ(map.entries.back(), Entry(0));

        const SpriteSet& set = imported.set;
        EXPECT_EQ(set.is16Colour, sixteen ? 1 : 0);
        ASSERT_EQ(set.Count(), 5);
        EXPECT_EQ(set.At(0).Block(), Sprite().Block());
        // Tile 2 has no pixel but colour 0 and still belongs to bank 7, because its index 112
        // tells the bank.
        const int banks[] = {2, 5, 7, 1};
        for (int t = 0; t < 4; ++t) {
            const Sprite& tile = set.At(t + 1);
            EXPECT_EQ(tile.GetName(), "tile" + std::to_string(t + 1));
            EXPECT_EQ(tile.GetWidth(), 8);
            // Pixel (0, 0) of tile 0 has index 33: bank 2 and value 1 with 16 colours, bank 0 and
            // value 33 with 256.
            EXPECT_EQ(tile.GetBank(), sixteen ? banks[t] : 0) << "tile " << t;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    EXPECT_EQ(tile.GetPixel(x, y),
                              sixteen ? Tiles8Pixel(t, x, y) % 16 : Tiles8Pixel(t, x, y));
        }
        // The palette of the image arrives whole in both modes, with the entries that no tile
        // shows.
        for (int i = 0; i < kPaletteSize; ++i)
            EXPECT_EQ(set.palette[static_cast<size_t>(i)], FixtureColour(i)) << i;
    }
}

// Makes a layer of one gid repeated, with commas between the cells and none at the end: Cells(3,
// "2") is 2,2,2, and a count of 0 gives an empty text.
std::string Cells(int count, const std::string& gid) {
    std::string csv;
    for (int i = 0; i < count; ++i) csv += (i > 0 ? "," : "") + gid;
    return csv;
}

TEST(TiledImport, NoBlankTileWhenTileZeroIsBlankOrNoCellIsEmpty) {
    // blank_first.png: tile 0 blank, so an empty cell and gid 1 are one tile.
    TiledImport imported = ImportText(
        Tmx(" <tileset firstgid=\"1\" name=\"b\" tilewidth=\"8\" tileheight=\"8\"><image "
            "source=\"blank_first.png\"/></tileset>\n" +
            CsvLayer("0,1,2,2,2,2,2,2,2,2,2,2")),
        {16, std::nullopt, false});
    ASSERT_FALSE(imported.failure) << imported.failure->text;
    EXPECT_FALSE(imported.blankAdded);
    // The two tiles of the image and nothing before them, so gid 2 is tile 1 and not tile 2.
    EXPECT_EQ(imported.set.Count(), 2);
    EXPECT_EQ(imported.map.entries[0], Entry(0));
    EXPECT_EQ(imported.map.entries[1], Entry(0));
    EXPECT_EQ(imported.map.entries[2], Entry(1));
    EXPECT_EQ(imported.set.At(1).GetBank(), 3);

    // A full 32 x 32 layer leaves no cell empty: gid 1 is tile 0.
    imported = ImportText(Tmx(kTiles8 + CsvLayer(Cells(1024, "2")), 32, 32));
    ASSERT_FALSE(imported.failure) << imported.failure->text;
    EXPECT_FALSE(imported.blankAdded);
    EXPECT_EQ(imported.set.Count(), 4);
    // With no tile put in front, a gid is one more than its tile number: gid 2 becomes tile 1 in
    // each of the 1024 cells.
    EXPECT_EQ(imported.map.entries, std::vector<MapEntry>(1024, Entry(1)));
}

// Tiles follow the tile sets in order; a 16-colour image's tiles take the
// tile set's gba_bank, else --into-palette, and its colours go into that bank.
TEST(TiledImport, TileSetsInOrderAndBanksOfSixteenColourImages) {
    const std::string four =
        " <tileset firstgid=\"10\" name=\"four\" tilewidth=\"8\" tileheight=\"8\">";
    // The gids 5 to 9 belong to no tile set, and the gap does not reach the tile numbers: 10 and
    // 11 become tiles 5 and 6, right after the blank tile and the four tiles of tiles8.png.
    const std::string layer = CsvLayer("1,4,10,11,0,0,0,0,0,0,0,0");
    for (const bool property : {true, false}) {
        SCOPED_TRACE(property ? "gba_bank 6" : "--into-palette 6");
        const std::string bank =
            property
                ? "<properties><property name=\"gba_bank\" type=\"int\" value=\"6\"/></properties>"
                : "";
        // With the property, the option says 9, so a bank of 6 can only come from gba_bank, which
        // therefore outranks the option.
        TiledImportOptions options{16, property ? std::optional<int>(9) : 6, false};
        const TiledImport imported = ImportText(
            Tmx(kTiles8 + four + bank + "<image source=\"tiles4.png\"/></tileset>\n" + layer),
            options);
        ASSERT_FALSE(imported.failure) << imported.failure->text;
        ASSERT_EQ(imported.set.Count(), 7);
        EXPECT_EQ(imported.map.entries[0], Entry(1));
        EXPECT_EQ(imported.map.entries[1], Entry(4));
        EXPECT_EQ(imported.map.entries[2], Entry(5));
        EXPECT_EQ(imported.map.entries[3], Entry(6));
        EXPECT_EQ(imported.set.At(5).GetBank(), 6);
        EXPECT_EQ(imported.set.At(6).GetBank(), 6);
        EXPECT_EQ(imported.set.At(5).GetPixel(1, 1), 4);
        // Colour c of the image lands in entry 96 + c: entry 97 holds FixtureColour(201). Colour 0
        // is left out of the comparison, since it is shown as transparent.
        for (int c = 1; c < 16; ++c)
            EXPECT_EQ(imported.set.palette[static_cast<size_t>(6 * 16 + c)],
                      FixtureColour(200 + c));
        // The blank tile takes the bank of --into-palette, or bank 9 here.
        EXPECT_EQ(imported.set.At(0).GetBank(), property ? 9 : 6);
    }
}

TEST(TiledImport, RotateScaleMapOfTheSizeThatHoldsTheLayer) {
    // Rotate/scale maps are square, with sides of 16, 32, 64 or 128 tiles, so a layer 40 wide
    // needs the third size, index 2. Entry 40 is the first one past the layer in row 0 and shows
    // the blank tile.
    const TiledImport imported =
        ImportText(Tmx(kTiles8 + CsvLayer(Cells(40 * 20, "3")), 40, 20), {256, std::nullopt, true});
    ASSERT_FALSE(imported.failure) << imported.failure->text;
    EXPECT_TRUE(imported.map.rotateScale);
    EXPECT_EQ(imported.map.sizeIndex, 2);
    EXPECT_EQ(imported.map.width, 64);
    EXPECT_EQ(imported.map.entries[0], Entry(3));
    EXPECT_EQ(imported.map.entries[40], Entry(0));
    EXPECT_EQ(imported.set.is16Colour, 0);
}

TEST(TiledImport, TextMapSizesFollowTheLayer) {
    // A width above 32 adds 1 to the index and a height above 32 adds 2. So 33 x 32 gives 1, 32 x
    // 33 gives 2 and 33 x 33 gives 3, while 64 x 2 gives 1 because its height still fits.
    const struct {
        int width, height, sizeIndex;
    } cases[] = {{1, 1, 0},   {32, 32, 0}, {33, 32, 1}, {64, 2, 1},
                 {32, 33, 2}, {33, 33, 3}, {64, 64, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const TiledImport imported =
            ImportText(Tmx(kTiles8 + CsvLayer(Cells(c.width * c.height, "1")), c.width, c.height));
        ASSERT_FALSE(imported.failure) << imported.failure->text;
        EXPECT_EQ(imported.map.sizeIndex, c.sizeIndex);
    }
}

// One map that must be refused. The message is compared whole, and file names the culprit: the map
// itself by default, or the image when the fault lies in the picture.
struct RefusedImport {
    const char* what;
    std::string text;
    TiledImportOptions options;
    std::string message;
    std::string file = "inline.tmx";  // in the fixtures folder
};

// The tile set starts at gid 1 and is named t, the name the refusal texts quote. The attributes go
// into the start tag, so they must not repeat firstgid or name.
std::string TileSet(const std::string& attributes, const std::string& inside) {
    return " <tileset firstgid=\"1\" name=\"t\" " + attributes + ">" + inside + "</tileset>\n";
}

std::vector<RefusedImport> RefusedImports() {
    // Twelve empty cells, for the cases where the tile sets are at fault and not the layer.
    const std::string zeros = Cells(12, "0");
    const std::string size8 = "tilewidth=\"8\" tileheight=\"8\"";
    std::string manyTileSets;
    // 65 tile sets of 4 tiles make 260, just past the 256 that a rotate/scale entry can address.
    // The first gids run 1, 5, 9 and so on, so the ranges do not overlap.
    for (int i = 0; i < 65; ++i)
        manyTileSets += " <tileset firstgid=\"" + std::to_string(1 + i * 4) +
                        "\" name=\"t\" tilewidth=\"8\" tileheight=\"8\"><image "
                        "source=\"tiles8.png\"/></tileset>\n";
    // In the first map the flags sit above the gid: 536870913 is 0x20000001, gid 1 with the
    // anti-diagonal bit, and 3758096385 is 0xE0000001, gid 1 with all three flips. Seven cells
    // carry the bit; the text names five and counts the other two. 2147483649 further down is gid
    // 1 flipped horizontally. The properties handed to Tmx begin with a closing bracket and lack
    // their last one, because they are put inside the start tag of the map.
    return {
        {"anti-diagonal flips",
         Tmx(kTiles8 + CsvLayer("536870913,536870914,0,3758096385,1,1,536870913,536870913,1,"
                                "536870913,1,2684354561")),
         {},
         "the map rotates 7 cells ((0, 0), (1, 0), (3, 0), (2, 1), (3, 1) and 2 more: Tiled's "
         "anti-diagonal flip), which the GBA cannot show; only horizontal and vertical flips are "
         "GBA map entries"},
        {"gid past every tile set",
         Tmx(kTiles8 + CsvLayer("1,1,1,1,1,5,1,1,1,1,1,1")),
         {},
         "the cell (1, 1) holds gid 5, which no tile set has"},
        {"gid below the first tile set",
         Tmx(" <tileset firstgid=\"3\" name=\"t\" " + size8 +
             "><image source=\"tiles8.png\"/></tileset>\n" + CsvLayer("0,0,2,0,0,0,0,0,0,0,0,0")),
         {},
         "the cell (2, 0) holds gid 2, which no tile set has"},
        {"colours of two banks",
         Tmx(" <tileset firstgid=\"1\" name=\"span\" " + size8 +
             "><image source=\"span_banks.png\"/></tileset>\n" + CsvLayer(zeros)),
         {16, std::nullopt, false},
         "tile 1 of the tile set \"span\" (gid 2) has colours of palette banks 2 and 3; a "
         "16-colour "
         "tile takes its colours from one bank",
         "inline.tmx"},
        {"image not of whole tiles",
         Tmx(TileSet(size8, "<image source=\"odd_size.png\"/>") + CsvLayer(zeros)),
         {},
         "the image of the tile set \"t\" is 12 x 8 pixels, not whole 8 x 8 tiles",
         "odd_size.png"},
        {"image missing",
         Tmx(TileSet(size8, "<image source=\"nowhere.png\"/>") + CsvLayer(zeros)),
         {},
         "Couldn't open file",
         "nowhere.png"},
        {"collection of images",
         Tmx(TileSet(size8, "<tile id=\"0\"><image source=\"a.png\"/></tile>") + CsvLayer(zeros)),
         {},
         "the tile set \"t\" is a collection of images; GBA tiles come from tile sets of one "
         "image"},
        {"margin",
         Tmx(TileSet(size8 + " margin=\"1\"", "<image source=\"tiles8.png\"/>") + CsvLayer(zeros)),
         {},
         "the tile set \"t\" has a margin or spacing around its tiles; its image must hold the 8 x "
         "8 "
         "tiles side by side"},
        {"16 x 16 tiles in an 8 x 8 map",
         Tmx(TileSet("tilewidth=\"16\" tileheight=\"16\"", "<image source=\"tiles8.png\"/>") +
             CsvLayer(zeros)),
         {},
         "the tile set \"t\" has tiles of 16 x 16 pixels; GBA tiles are 8 x 8"},
        {"columns not the image's",
         Tmx(TileSet(size8 + " columns=\"3\"", "<image source=\"tiles8.png\"/>") + CsvLayer(zeros)),
         {},
         "the tile set \"t\" declares 3 columns, but its image is 2 tiles wide"},
        {"more tiles than the image",
         Tmx(TileSet(size8 + " tilecount=\"5\"", "<image source=\"tiles8.png\"/>") +
             CsvLayer(zeros)),
         {},
         "the tile set \"t\" declares 5 tiles, but its image holds 4"},
        {"16-colour image in a 256-colour set",
         Tmx(TileSet(size8, "<image source=\"tiles4.png\"/>") + CsvLayer(zeros)),
         {256, std::nullopt, false},
         "the image of the tile set \"t\" has 16 colours, and the set has 256 (--colours 16 reads "
         "the "
         "tile sets as 16 colours)",
         "tiles4.png"},
        {"rotate/scale map with a flip",
         Tmx(kTiles8 + CsvLayer("1,1,1,1,1,2147483649,1,1,1,1,1,1")),
         {256, std::nullopt, true},
         "the map flips 1 cell ((1, 1)), and a rotate/scale map entry has no flips"},
        {"rotate/scale map of 16 colours",
         Tmx(kTiles8 + CsvLayer(zeros), 4, 3,
             "><properties><property name=\"gba_colours\" value=\"16\"/></properties"),
         {std::nullopt, std::nullopt, true},
         "a rotate/scale map has 256-colour tiles, and the tile sets are read as 16 colours "
         "(--colours 256 reads them as 256)"},
        {"text map wider than 64",
         Tmx(kTiles8 + CsvLayer(Cells(65 * 2, "1")), 65, 2),
         {},
         "the map is 65 x 2 tiles; a text map holds at most 64 x 64 (a rotate/scale map, "
         "--rotate-scale, 128 x 128)"},
        {"more tiles than a rotate/scale entry addresses",
         Tmx(manyTileSets + CsvLayer(zeros)),
         {256, std::nullopt, true},
         "the tile sets hold more than 256 tiles, the most a rotate/scale map entry can address"},
        {"a bank for 256-colour tiles",
         Tmx(kTiles8 + CsvLayer(zeros)),
         {std::nullopt, 4, false},
         "--into-palette is for 16-colour tiles; the tile sets are read as 256 colours (--colours "
         "16 reads them as 16)"},
        {"two tile sets, one palette entry, two colours",
         Tmx(kTiles8 + " <tileset firstgid=\"5\" name=\"four\" " + size8 +
             "><properties><property name=\"gba_bank\" value=\"2\"/></properties><image "
             "source=\"tiles4.png\"/></tileset>\n" +
             CsvLayer(zeros)),
         {16, std::nullopt, false},
         "the tile sets \"tiles\" and \"four\" give palette entry 33 different colours, (1, 7, "
         "30) "
         "and (9, 15, 22); a GBA set has one palette"},
    };
}

TEST(TiledImport, RefusesWhatTheGbaCannotShowWithItsReason) {
    for (const RefusedImport& c : RefusedImports()) {
        SCOPED_TRACE(c.what);
        const TiledImport imported = ImportText(c.text, c.options);
        // An ASSERT, since the lines below dereference the failure; after an import that wrongly
        // succeeds there is none.
        ASSERT_TRUE(imported.failure);
        EXPECT_EQ(imported.failure->text, c.message);
        EXPECT_EQ(imported.failure->file, kTiledFixtures + c.file);
    }
}

// Tile sets naming one large image cannot make a run decode it without end.
TEST(TiledImport, DecodedPixelsOfAllTileSetsAreBounded) {
    // Each tile set declares just 4 tiles, so the three images decoded give 12 tiles and no limit
    // on tile numbers can refuse the map before the pixel limit does.
    std::string tileSets;
    for (int i = 0; i < 200; ++i)
        tileSets += " <tileset firstgid=\"" + std::to_string(1 + i * 4) +
                    "\" name=\"big\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\"><image "
                    "source=\"big.png\"/></tileset>\n";
    const TiledMapRead read =
        ReadTiledMap(Tmx(tileSets + CsvLayer(Cells(12, "0"))), kTiledFixtures + "inline.tmx", "",
                     ReadTiledFileFromDisk);
    ASSERT_TRUE(read.map) << read.failure.text;
    int decoded = 0;
    // The loader makes its image in memory and counts its calls; the count shows how far the
    // import goes before it gives up.
    const TiledImport imported =
        ImportTiledMap(*read.map, {}, [&](const std::string&, const std::optional<BitmapColour>&) {
            ++decoded;
            IndexedImage image;
            image.bitmap.emplace();
            // 4096 * 2048 is 8388608 pixels, exactly half of the limit of 16777216.
            image.bitmap->width = 4096;
            image.bitmap->height = 2048;
            image.bitmap->palette.resize(256);
            image.bitmap->pixels.assign(size_t{4096} * 2048, 1);
            return image;
        });
    ASSERT_TRUE(imported.failure);
    EXPECT_EQ(imported.failure->text,
              "the tile set images hold more than 16777216 pixels together, far more than the "
              "tiles of a GBA map take");
    // Two images fill the limit without passing it, and the third passes it. The import stops
    // there and leaves the other 197 tile sets undecoded.
    EXPECT_EQ(decoded, 3);
}

}  // namespace
}  // namespace tilvane

namespace tilvane {
namespace {

using testing::CsvLayer;
using testing::kTiledFixtures;
using testing::kTiles8;
using testing::Tmx;

// Unlike TileSet above, this takes the first gid and the name, so that several tile sets can stand
// in one map. The properties may be left out.
std::string ImageTileSet(uint32_t firstGid, const std::string& name, const std::string& image,
                         const std::string& properties = "") {
    return " <tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + name +
           "\" tilewidth=\"8\" tileheight=\"8\">" + properties + "<image source=\"" + image +
           "\"/></tileset>\n";
}

// The property that fixes the palette bank of a tile set, to be passed as the last argument of
// ImageTileSet.
std::string GbaBank(int bank) {
    return "<properties><property name=\"gba_bank\" type=\"int\" value=\"" + std::to_string(bank) +
           "\"/></properties>";
}

// Images made in the test under names of the form made:N; the others from the disk.
struct MadeImages {
    // The N of made:N is the index into this vector. A reference from emplace_back stays good only
    // until the next picture is added.
    std::vector<ColourPicture> pictures;

    // The loader captures this object by pointer and looks the picture up when it is called, so
    // the object must outlive the loader, and its pictures must be in place before the import
    // runs.
    TiledImageLoader Loader() const {
        return [this](const std::string& path, const std::optional<BitmapColour>& transparent) {
            // The name is searched for rather than expected at the start, because the path that
            // arrives may have the folder of the map in front of it.
            const size_t at = path.find("made:");
            if (at == std::string::npos) return ReadTiledImage(path, transparent);
            // Just the colours are set, which makes the image count as true colour; the
            // transparent colour is not applied to a made picture. The 5 skips the text made:
            // before the number.
            TiledImage image;
            image.colours = pictures[std::stoul(path.substr(at + 5))];
            return image;
        };
    }
};

// The same steps as ImportText, but images go through ReadTiledImage by default, so that
// true-colour files are read as well.
TiledImport ImportWith(const std::string& text, TiledImportOptions options,
                       const TiledImageLoader& load = ReadTiledImage) {
    const TiledMapRead read =
        ReadTiledMap(text, kTiledFixtures + "inline.tmx", "", ReadTiledFileFromDisk);
    EXPECT_TRUE(read.map) << read.failure.text;
    if (!read.map) return {};
    return ImportTiledMap(*read.map, options, load);
}

// What the map editor shows of a tile's pixel: its colour through the
// palette, or transparent for colour 0.
// (struct: a function of this file is named TileSet too)
uint16_t Shown(const struct TileSet& tiles, int tile, int x, int y) {
    const auto t = static_cast<size_t>(tile);
    // Colour 0 has to be told from the sprite, because tileImages holds colours already looked up
    // in the palette, where an entry 0 looks like any other colour.
    if (tiles.tileSprites[t].GetPixel(x, y) == 0) return ColourPicture::kTransparent;
    const ScreenColour& c = tiles.tileImages[t][static_cast<size_t>(x + y * 8)];
    return GbaColourOf(c.red, c.green, c.blue);
}

// Each tile of the set from tile first on shows the picture's tiles in order, pixel for pixel.
void ExpectTilesShowPicture(const SpriteSet& set, int first, const ColourPicture& picture) {
    // Builds the tiles as the set would show them and compares colours, not pixel values, because
    // the import is free to choose the bank and the order of the colours within it.
    const auto tiles = BuildTileSet(set);
    const int columns = picture.width / 8;
    const int count = columns * (picture.height / 8);
    ASSERT_GE(tiles.Count(), first + count);
    int wrong = 0;
    // Tile id lies at column id % columns and row id / columns of the picture: with two columns,
    // tile 3 starts at (8, 8). The mismatches are counted, so a broken import gives one failure
    // and not one per pixel.
    for (int id = 0; id < count; ++id)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (Shown(tiles, first + id, x, y) !=
                    picture.At(id % columns * 8 + x, id / columns * 8 + y))
                    ++wrong;
    EXPECT_EQ(wrong, 0);
}

ColourPicture FixturePicture(const std::string& name) {
    const TrueColourRead read = ReadTrueColourPictureFile(kTiledFixtures + name);
    EXPECT_TRUE(read.picture) << read.failure.text;
    // An unreadable file gives an empty picture, against which no tile would be compared; the
    // EXPECT above has failed the test by then.
    return read.picture.value_or(ColourPicture{});
}

// Every kind of true-colour image, in both modes: the tiles show the
// image's colours exactly, alpha 0 as colour 0.
TEST(TiledImportTrueColour, TilesShowTheImagesColoursInBothModes) {
    // The tile counts follow from the image sizes: 16 x 16 pixels are 4 tiles, 16 x 8 are 2 and
    // 136 x 8 are 17.
    const struct {
        const char* image;
        int tiles;
    } images[] = {{"colour_tiles.png", 4},
                  {"colour_tiles24.bmp", 4},
                  {"grey_tiles.png", 2},
                  {"seventeen_banks.png", 17}};
    for (const auto& image : images) {
        for (const int colours : {16, 256}) {
            SCOPED_TRACE(std::string(image.image) + ", " + std::to_string(colours) + " colours");
            if (colours == 16 && image.tiles == 17) continue;  // refused below
            const TiledImport imported = ImportWith(
                Tmx(ImageTileSet(1, "t", image.image) + CsvLayer("1,2,0,2,1,1,1,1,1,1,1,1")),
                {colours, std::nullopt, false});
            ASSERT_FALSE(imported.failure) << imported.failure->text;
            EXPECT_EQ(imported.set.is16Colour, colours == 16 ? 1 : 0);
            ASSERT_EQ(imported.set.Count(), image.tiles + 1);  // the blank tile first
            // The blank tile in front makes the tile number equal to the gid.
            EXPECT_EQ(imported.map.entries[1], Entry(2));
            ExpectTilesShowPicture(imported.set, 1, FixturePicture(image.image));
        }
    }
    // With no mode given, a true-colour image is read as 16 colours, as the screen form reads it.
    const TiledImport imported =
        ImportWith(Tmx(ImageTileSet(1, "t", "colour_tiles.png") + CsvLayer(Cells(12, "1"))), {});
    ASSERT_FALSE(imported.failure) << imported.failure->text;
    EXPECT_EQ(imported.set.is16Colour, 1);
}

// colour_tiles.png needs exactly two banks, tiles 0 and 2 in one and 1 and 3
// in the other; they are the first free banks from --into-palette on.
TEST(TiledImportTrueColour, TilesPackedIntoTheFewestFreeBanks) {
    // After the 8-bit image, bank 0 is free but 1 and 2 are not, so the second bank is 3. In the
    // last case the search starts at bank 4, which gba_bank has given to tiles4.png, so the tiles
    // go on to 5 and 6.
    const struct {
        const char* what;
        std::string tileSets;
        std::optional<int> intoPalette;
        int first;  // of colour_tiles.png's tiles in the set, blank tile aside
        int banks[2];
    } cases[] = {
        {"alone", ImageTileSet(1, "c", "colour_tiles.png"), std::nullopt, 0, {0, 1}},
        {"from --into-palette", ImageTileSet(1, "c", "colour_tiles.png"), 6, 0, {6, 7}},
        // tiles8.png's tiles take banks 1, 2 and 5 (its bank 7 tile is all colour 0).
        {"after an 8-bit image",
         kTiles8 + ImageTileSet(5, "c", "colour_tiles.png"),
         std::nullopt,
         4,
         {0, 3}},
        {"after a gba_bank",
         ImageTileSet(1, "four", "tiles4.png", GbaBank(4)) +
             ImageTileSet(3, "c", "colour_tiles.png"),
         4,
         2,
         {5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TiledImport imported =
            ImportWith(Tmx(c.tileSets + CsvLayer(Cells(12, "0"))), {16, c.intoPalette, false});
        ASSERT_FALSE(imported.failure) << imported.failure->text;
        const SpriteSet& set = imported.set;
        // The layer is empty, so a blank tile stands first and moves the others up by one.
        const int first = 1 + c.first;
        const int bankOf[] = {c.banks[0], c.banks[1], c.banks[0], c.banks[1]};
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(set.At(first + t).GetBank(), bankOf[t]) << "tile " << t;
        ExpectTilesShowPicture(set, first, FixturePicture("colour_tiles.png"));
        // The indexed tiles keep their banks and colours.
        if (c.first == 4) {
            const int banks[] = {2, 5, 7, 1};
            for (int t = 0; t < 4; ++t) EXPECT_EQ(set.At(1 + t).GetBank(), banks[t]);
            // These are banks 1 to 5 without bank 3, which the true-colour tiles have taken over.
            // Bank 4, which no tile shows, must keep the colours of the 8-bit image too.
            for (int i = 16; i < 96; ++i)
                if (i / 16 != 0 && i / 16 != 3 && i % 16 != 0) {
                    EXPECT_EQ(set.palette[static_cast<size_t>(i)], FixtureColour(i)) << i;
                }
        }
    }
}

// Tiles drawn from P banks of 15 random colours need at most P banks, and
// their colours come through.
TEST(TiledImportTrueColour, TilesOfPRandomBanksNeedAtMostP) {
    uint32_t seed = 12345;
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same tiles on each
    // run and machine. The shift and mask leave 15 bits, so the int is not negative and % gives a
    // usable index.
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>(seed >> 16 & 0x7FFF);
    };
    for (const int p : {1, 3, 7, 16}) {
        SCOPED_TRACE(std::to_string(p) + " banks");
        std::vector<std::vector<uint16_t>> banks(static_cast<size_t>(p));
        // The banks share no colour: bank b holds b * 15 + 1 to b * 15 + 15, so bank 2 holds 31 to
        // 45. Tiles of different banks can therefore seldom be joined, which makes 16 banks a
        // tight fit.
        for (int b = 0; b < p; ++b)
            for (int c = 0; c < 15; ++c)
                banks[static_cast<size_t>(b)].push_back(static_cast<uint16_t>(b * 15 + c + 1));
        MadeImages made;
        ColourPicture& picture = made.pictures.emplace_back();
        picture.width = 8 * 8;
        picture.height = 8 * 8;  // 64 tiles
        picture.pixels.resize(64 * 64);
        for (int tile = 0; tile < 64; ++tile) {
            const auto& bank = banks[static_cast<size_t>(next() % p)];
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    // Of the 17 values, 16 makes the pixel transparent and the others choose a
                    // colour; 15 wraps to colour 0 of the list. A tile may miss some colours of
                    // its bank, so the import may need fewer banks than p, but not more.
                    const int r = next() % 17;
                    picture
                        .pixels[static_cast<size_t>(tile % 8 * 8 + x + (tile / 8 * 8 + y) * 64)] =
                        r == 16 ? ColourPicture::kTransparent : bank[static_cast<size_t>(r % 15)];
                }
        }
        const TiledImport imported =
            ImportWith(Tmx(ImageTileSet(1, "r", "made:0") + CsvLayer(Cells(12, "1"))),
                       {16, std::nullopt, false}, made.Loader());
        ASSERT_FALSE(imported.failure) << imported.failure->text;
        std::vector<int> used;
        // Starts at 1 to leave out the blank tile, whose bank is not chosen by packing.
        for (int t = 1; t < imported.set.Count(); ++t) used.push_back(imported.set.At(t).GetBank());
        // Sorted first because unique removes only neighbouring duplicates; the sort also puts the
        // lowest bank at the front for the check below.
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        EXPECT_LE(static_cast<int>(used.size()), p);
        EXPECT_EQ(used.front(), 0);
        ExpectTilesShowPicture(imported.set, 1, picture);
    }
}

// In 256 colours a true-colour colour shares the entry an indexed image gave
// it; the others take the entries no indexed tile shows, lowest first.
TEST(TiledImportTrueColour, TwoHundredFiftySixColoursShareTheIndexedEntries) {
    MadeImages made;
    ColourPicture& picture = made.pictures.emplace_back();
    picture.width = 8;
    picture.height = 8;
    // Entry 1 of the fixture palette has this same colour, but no indexed tile shows it. The
    // import must share entry 33, which is shown, and may give entry 1 away.
    const PaletteEntry shared = FixtureColour(33);  // tiles8.png's tile 0 shows entry 33
    const GbaColour fresh = GbaColourOf(8, 8, 8);
    // Row 0 begins with the shared colour, the fresh one and a transparent pixel, the three pixels
    // looked at below.
    for (int i = 0; i < 64; ++i)
        picture.pixels.push_back(i % 3 == 0   ? ToGbaColour(shared)
                                 : i % 3 == 1 ? fresh
                                              : ColourPicture::kTransparent);
    // The 8-bit image tells the mode when none is given.
    const TiledImport imported =
        ImportWith(Tmx(kTiles8 + ImageTileSet(5, "made", "made:0") + CsvLayer(Cells(12, "5"))), {},
                   made.Loader());
    ASSERT_FALSE(imported.failure) << imported.failure->text;
    const SpriteSet& set = imported.set;
    EXPECT_EQ(set.is16Colour, 0);
    ASSERT_EQ(set.Count(), 6);
    const Sprite& tile = set.At(5);
    EXPECT_EQ(tile.GetPixel(0, 0), 33);
    // The 8-bit tiles show no entry below 16, and entry 0 is colour 0, so the lowest free entry
    // for the fresh colour is 1.
    EXPECT_EQ(tile.GetPixel(1, 0), 1);
    EXPECT_EQ(tile.GetPixel(2, 0), 0);
    EXPECT_EQ(set.palette[1], PaletteEntryOf(fresh));
    // One fresh colour takes one entry; from entry 2 on the palette is still that of the 8-bit
    // image.
    for (int i = 2; i < kPaletteSize; ++i)
        EXPECT_EQ(set.palette[static_cast<size_t>(i)], FixtureColour(i)) << i;
}

// A true-colour tile set with gba_bank puts all its tiles there.
TEST(TiledImportTrueColour, GbaBankHoldsAllTheTilesOfItsTileSet) {
    // The option says bank 3 and the property bank 9, so the banks of the tiles tell which of the
    // two was followed.
    const TiledImport imported = ImportWith(
        Tmx(ImageTileSet(1, "grey", "grey_tiles.png", GbaBank(9)) + CsvLayer(Cells(12, "2"))),
        {16, 3, false});
    ASSERT_FALSE(imported.failure) << imported.failure->text;
    ASSERT_EQ(imported.set.Count(), 3);
    EXPECT_EQ(imported.set.At(0).GetBank(), 3);  // the blank tile, of --into-palette
    EXPECT_EQ(imported.set.At(1).GetBank(), 9);
    EXPECT_EQ(imported.set.At(2).GetBank(), 9);
    ExpectTilesShowPicture(imported.set, 1, FixturePicture("grey_tiles.png"));
}

TEST(TiledImportTrueColour, RefusesColoursThatDoNotFit) {
    const std::string none = CsvLayer(Cells(12, "0"));
    // The 301 entries are 17 * 15 = 255 true colours and 46 shown by tiles8.png: 15 by its tile 0,
    // 16 by tile 1, 1 by tile 2 and 14 by tile 3. With 256 colours the indexes 80 and 112 count as
    // colours, though they are colour 0 of their banks with 16. The 13 free banks are the 16
    // without 1, 2 and 5. The last case hands over a map as an image; being no PNG, it gets the
    // refusal of the bitmap reader.
    const RefusedImport refusals[] = {
        {"a tile of 64 colours in 16-colour mode",
         Tmx(ImageTileSet(1, "many", "many_colours.png") + none),
         {16, std::nullopt, false},
         "tile 0 of the tile set \"many\" (gid 1) has 64 colours besides colour 0; a 16-colour "
         "tile shows at most 15"},
        {"256 colours in 256-colour mode",
         Tmx(ImageTileSet(1, "many", "many_colours.png") + none),
         {256, std::nullopt, false},
         "the true-colour tile set images have 256 colours besides colour 0; a 256-colour palette "
         "holds 255"},
        {"with an 8-bit image's entries, more than 255",
         Tmx(kTiles8 + ImageTileSet(5, "s", "seventeen_banks.png") + none),
         {256, std::nullopt, false},
         "the tiles of the tile sets take 301 palette entries besides colour 0 (255 of them "
         "colours of true-colour images); a 256-colour palette holds 255"},
        {"17 banks",
         Tmx(ImageTileSet(1, "s", "seventeen_banks.png") + none),
         {16, std::nullopt, false},
         "the tiles of the true-colour tile set images need 17 palette banks of 15 colours; 16 "
         "banks are free from bank 0 on"},
        {"17 banks beside an 8-bit image's",
         Tmx(kTiles8 + ImageTileSet(5, "s", "seventeen_banks.png") + none),
         {16, std::nullopt, false},
         "the tiles of the true-colour tile set images need 17 palette banks of 15 colours; 13 "
         "banks are free from bank 0 on (the tiles of indexed images and of gba_bank take the "
         "others)"},
        {"2 banks from bank 15",
         Tmx(ImageTileSet(1, "c", "colour_tiles.png") + none),
         {16, 15, false},
         "the tiles of the true-colour tile set images need 2 palette banks of 15 colours; 1 bank "
         "is free from bank 15 on"},
        {"no bank left",
         Tmx(ImageTileSet(1, "four", "tiles4.png", GbaBank(15)) +
             ImageTileSet(3, "c", "colour_tiles.png") + none),
         {16, 15, false},
         "no palette bank from bank 15 on is left for the tiles of the true-colour tile set "
         "images (the tiles of indexed images and of gba_bank take the others)"},
        {"a gba_bank of more than 15 colours",
         Tmx(ImageTileSet(1, "c", "colour_tiles.png", GbaBank(4)) + none),
         {16, std::nullopt, false},
         "the tile set \"c\" has gba_bank 4, and its tiles' colours with those the bank holds "
         "already are more than 15 besides colour 0"},
        {"a file of no picture kind",
         Tmx(ImageTileSet(1, "d", "layer_csv.tmx") + none),
         {},
         "Not a Windows/OS2 Bitmap",
         "layer_csv.tmx"},
    };
    for (const RefusedImport& c : refusals) {
        SCOPED_TRACE(c.what);
        const TiledImport imported = ImportWith(c.text, c.options);
        ASSERT_TRUE(imported.failure);
        EXPECT_EQ(imported.failure->text, c.message);
        // For a file that is no picture this is the file itself; the other refusals name the map.
        EXPECT_EQ(imported.failure->file, kTiledFixtures + c.file);
    }
}

// Indexed images read through ReadTiledImage import as they did through
// ReadIndexedImage: the same set and map files byte for byte.
TEST(TiledImportTrueColour, IndexedImagesImportAsBefore) {
    // Both map formats, each with the mode left to the image and with 16 colours asked for.
    for (const char* name : {"layer_csv.tmx", "external_tsj.tmj"}) {
        for (const std::optional<int> colours : {std::optional<int>(), std::optional<int>(16)}) {
            SCOPED_TRACE(name);
            const TiledMapRead read = ReadTiledFixture(name);
            ASSERT_TRUE(read.map);
            const TiledImport before =
                ImportTiledMap(*read.map, {colours, std::nullopt, false}, IndexedOnly);
            const TiledImport now =
                ImportTiledMap(*read.map, {colours, std::nullopt, false}, ReadTiledImage);
            ASSERT_FALSE(before.failure || now.failure);
            // The C texts are empty on both sides, so a difference in the bytes comes from the
            // set.
            EXPECT_EQ(FormatSpriteSetFile(now.set, {}), FormatSpriteSetFile(before.set, {}));
            EXPECT_EQ(FormatMapFile(now.map), FormatMapFile(before.map));
        }
    }
    const std::string layer = CsvLayer(Cells(12, "1"));
    const std::string four = ImageTileSet(5, "four", "tiles4.png", GbaBank(3));
    const TiledMapRead read = ReadTiledMap(
        Tmx(kTiles8 + four + layer), kTiledFixtures + "inline.tmx", "", ReadTiledFileFromDisk);
    ASSERT_TRUE(read.map);
    // gba_bank puts the 4-bit tiles in bank 3, while the option 6 is left for the blank tile, so
    // both sources of a bank are compared in one run.
    const TiledImport before = ImportTiledMap(*read.map, {16, 6, false}, IndexedOnly);
    const TiledImport now = ImportTiledMap(*read.map, {16, 6, false}, ReadTiledImage);
    ASSERT_FALSE(before.failure || now.failure);
    EXPECT_EQ(FormatSpriteSetFile(now.set, {}), FormatSpriteSetFile(before.set, {}));
}

// The keyed fixtures (make_tiled_fixtures.py): magenta is colour 0 in both
// images, and 250, 0, 250, which the GBA shows as magenta too, is a colour.
int Keyed8Pixel(int tile, int x, int y) {
    // Indexes 35 and 116 are the two magenta entries, in banks 2 and 7, and 36 is the near
    // magenta. The order of the tests matters: (7, 1) is 35 because the diagonal is asked about
    // first, while (7, 0) is 116. The remaining pixels are 37 to 46, still in bank 2.
    if (tile == 1) return 116;
    if ((x + y) % 4 == 0) return 35;
    if (x == 7) return 116;
    if (y == 0) return 36;
    return 37 + (x * y) % 10;
}

ScreenColour KeyedColourPixel(int tile, int x, int y) {
    // 255 and 250 both reduce to 31 in five bits, so the key must be compared with the 8-bit
    // colours, before they are reduced; afterwards both of these would match it.
    if (tile == 1 || (x + y) % 3 == 0) return {255, 0, 255};
    if (x == 0) return {250, 0, 250};
    // i runs from 300 to 304, and 300 gives (200, 40, 24). The channels move in steps of 16, which
    // five bits a channel keep apart, so the five colours stay different on the GBA.
    const int i = 300 + (x + y) % 5;
    return {static_cast<uint8_t>(i % 16 * 16 + 8), static_cast<uint8_t>(i / 16 % 16 * 16 + 8),
            static_cast<uint8_t>(i / 256 * 16 + 8)};
}

// Takes the transparent colour from the tile sets after reading, so that one fixture serves with
// and without its key.
void ClearKeys(TiledMap& map) {
    for (TiledTileSet& t : map.tileSets) t.transparent.reset();
}

TEST(TiledImportTransparent, TheKeyedColourIsColourZeroInEveryImageKind) {
    for (const int colours : {16, 256}) {
        std::vector<std::string> sets;
        for (const char* name : {"keyed.tmx", "keyed.tmj"}) {
            SCOPED_TRACE(std::string(name) + " in " + std::to_string(colours) + " colours");
            const TiledMapRead read = ReadTiledFixture(name);
            ASSERT_TRUE(read.map) << read.failure.text;
            const TiledImport imported =
                ImportTiledMap(*read.map, {colours, std::nullopt, false}, ReadTiledImage);
            ASSERT_FALSE(imported.failure) << imported.failure->text;
            const SpriteSet& set = imported.set;
            // Finds a tile by the cell that shows it, not by its number, so the test does not
            // depend on how the import numbers its tiles. The first four cells show the two tiles
            // of the indexed image and then the two of the true-colour one.
            const auto tileOf = [&](int x) -> const Sprite& {
                return set.At(imported.map.entries[static_cast<size_t>(x)].tile);
            };
            // Turns a pixel value into its palette entry: with 16 colours, bank 2 and value 4 are
            // entry 36; with 256 the value is the entry.
            const auto colourOf = [&](const Sprite& tile, int value) {
                return set.palette[static_cast<size_t>(
                    colours == 16 ? tile.GetBank() * kBankSize + value : value)];
            };
            // The indexed tile: both magenta entries, of banks 2 and 7, are colour 0
            // and tell no bank; the tile is of bank 2.
            const Sprite& indexed = tileOf(0);
            EXPECT_EQ(indexed.GetBank(), colours == 16 ? 2 : 0);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    const int p = Keyed8Pixel(0, x, y);
                    // Keyed pixels are 0 in both modes, though 35 % 16 is 3 and 116 % 16 is 4.
                    // Without the key, 116 and 36 would both end up as 4.
                    const int want = p == 35 || p == 116 ? 0 : colours == 16 ? p % 16 : p;
                    EXPECT_EQ(indexed.GetPixel(x, y), want) << x << ", " << y;
                }
            }
            // The near magenta keeps a value other than 0 even though its palette entry equals
            // that of the key.
            EXPECT_EQ(colourOf(indexed, colours == 16 ? 4 : 36), FromScreenColour({250, 0, 250}));
            // All magenta: blank, in the bank no pixel tells.
            const Sprite& allKeyed = tileOf(1);
            EXPECT_EQ(allKeyed.Block(), Sprite().Block());
            EXPECT_EQ(allKeyed.GetBank(), 0);
            // The true-colour tiles: magenta pixels are colour 0, the others their colours.
            const Sprite& colourTile = tileOf(2);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    const ScreenColour c = KeyedColourPixel(0, x, y);
                    const int value = colourTile.GetPixel(x, y);
                    if (c == ScreenColour{255, 0, 255}) {
                        EXPECT_EQ(value, 0) << x << ", " << y;
                    } else {
                        // Stops before the palette is asked, since a value of 0 would be looked up
                        // as colour 0 of the bank and give a misleading second failure.
                        ASSERT_NE(value, 0) << x << ", " << y;
                        EXPECT_EQ(colourOf(colourTile, value), FromScreenColour(c))
                            << x << ", " << y;
                    }
                }
            }
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) EXPECT_EQ(tileOf(3).GetPixel(x, y), 0);
            // Set and map are joined into one text, so a single comparison of the two formats
            // covers both.
            sets.push_back(FormatSpriteSetFile(set, {}) + FormatMapFile(imported.map));
        }
        EXPECT_EQ(sets[0], sets[1]) << "the .tmx and the .tmj give the same set and map";
    }
}

// Unkeyed, magenta is a colour like any other: the indexed tile shows colours
// of two banks, and the magenta pixels are colours.
TEST(TiledImportTransparent, WithoutTheKeyMagentaIsAColour) {
    for (const char* name : {"keyed.tmx", "keyed.tmj"}) {
        SCOPED_TRACE(name);
        TiledMapRead read = ReadTiledFixture(name);
        ASSERT_TRUE(read.map) << read.failure.text;
        // The map is read from the same fixture as in the test above and differs from it in the
        // missing keys alone.
        ClearKeys(*read.map);
        const TiledImport sixteen =
            ImportTiledMap(*read.map, {16, std::nullopt, false}, ReadTiledImage);
        ASSERT_TRUE(sixteen.failure);
        // Just the part about the banks is searched for. Index 35 and its neighbours tell bank 2,
        // and 116 at (7, 0) tells bank 7.
        EXPECT_NE(sixteen.failure->text.find("has colours of palette banks 2 and 7"),
                  std::string::npos)
            << sixteen.failure->text;
        const TiledImport full =
            ImportTiledMap(*read.map, {256, std::nullopt, false}, ReadTiledImage);
        ASSERT_FALSE(full.failure) << full.failure->text;
        const auto tileOf = [&](int x) -> const Sprite& {
            return full.set.At(full.map.entries[static_cast<size_t>(x)].tile);
        };
        // With 256 colours the two magenta entries stay apart as 35 and 116, although they show
        // the same colour.
        EXPECT_EQ(tileOf(0).GetPixel(0, 0), 35);
        EXPECT_EQ(tileOf(1).GetPixel(0, 0), 116);
        // The number that the true-colour magenta gets is left open; it must not be 0, and its
        // entry must hold magenta.
        const int magenta = tileOf(2).GetPixel(0, 0);
        ASSERT_NE(magenta, 0);
        EXPECT_EQ(full.set.palette[static_cast<size_t>(magenta)], FromScreenColour({255, 0, 255}));
    }
}

// A key no image shows changes nothing: the set and map are byte for byte
// those of the tile sets without one, in every colour mode and image kind.
TEST(TiledImportTransparent, AKeyOfNoShownColourChangesNoByte) {
    // The first gids 5 and 9 stay the same in each case, whichever tile sets are present, so the
    // layers skip the gids of a tile set that is left out.
    const std::string colour = ImageTileSet(5, "colour", "colour_tiles.png");
    const std::string four = ImageTileSet(9, "four", "tiles4.png", GbaBank(3));
    const std::string layer = CsvLayer("1,2,3,4,5,6,7,8,0,1,2,5");
    const struct {
        const char* what;
        std::string text;
        std::optional<int> colours;
    } cases[] = {
        {"8-bit and true colour", Tmx(kTiles8 + colour + layer), std::nullopt},
        {"8-bit and true colour in 16", Tmx(kTiles8 + colour + layer), 16},
        {"4-bit and true colour in 16", Tmx(colour + four + CsvLayer("5,6,7,8,9,10,0,5,6,7,8,9")),
         16},
        {"8-bit and 4-bit in 16", Tmx(kTiles8 + four + CsvLayer("1,2,3,4,9,10,0,1,2,3,4,9")), 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TiledMapRead read =
            ReadTiledMap(c.text, kTiledFixtures + "inline.tmx", "", ReadTiledFileFromDisk);
        ASSERT_TRUE(read.map) << read.failure.text;
        // Makes sure that the plain import has no key at all, whatever the reader set.
        ClearKeys(*read.map);
        const TiledImport plain =
            ImportTiledMap(*read.map, {c.colours, std::nullopt, false}, ReadTiledImage);
        // The same map now gets the key in each tile set, the only difference between the two
        // imports.
        for (TiledTileSet& t : read.map->tileSets) t.transparent = 0x010203;
        const TiledImport keyed =
            ImportTiledMap(*read.map, {c.colours, std::nullopt, false}, ReadTiledImage);
        // Both must succeed before the bytes are compared, since two failed imports could give
        // equal files and let the test pass.
        ASSERT_FALSE(plain.failure) << plain.failure->text;
        ASSERT_FALSE(keyed.failure) << keyed.failure->text;
        EXPECT_EQ(FormatSpriteSetFile(keyed.set, {}), FormatSpriteSetFile(plain.set, {}));
        EXPECT_EQ(FormatMapFile(keyed.map), FormatMapFile(plain.map));
    }
}

}  // namespace
}  // namespace tilvane
