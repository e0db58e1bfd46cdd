/*
 * Checks how a tile map becomes 16-bit values, then C text, then a header and source on disk.
 * MapCValues computes the values or a refusal, FormatMapHeader and FormatMapSource turn them into
 * text, WriteMapC does both and writes the files, and MapCMessages turns its result into what the
 * user reads. GenerateMapC adds the dialog in front, passed in as a callback. The Level struct is
 * the shared example, and its output is compared with stored fixture files.
 */
#include "codegen/map_c.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "codegen/c_test_sets.h"
#include "core/map/map_size_table.h"
#include "core/map/tile_set.h"
#include "support/failing_stream.h"
#include "support/map_helpers.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::MakeEngine;
using testing::MakeSprite;
using testing::ReadFileBytes;
using testing::Settings;
using testing::TempDir;
using testing::WriteFileBytes;

const std::string kFixtures = std::string(TILVANE_TEST_DATA_DIR) + "/codegen/fixtures/";

// The hexadecimal values of a data text, in order.
std::vector<uint16_t> Values(const std::string& data) {
    std::vector<uint16_t> values;
    // Reads the four digits after each 0x, so "0x0403, 0x0004" gives those two numbers. It relies
    // on four-digit values and on no other 0x in the text.
    for (size_t at = data.find("0x"); at != std::string::npos; at = data.find("0x", at + 1))
        values.push_back(static_cast<uint16_t>(std::stoul(data.substr(at + 2, 4), nullptr, 16)));
    return values;
}

std::vector<Sprite> Sprites(std::initializer_list<int> banks) {
    std::vector<Sprite> sprites;
    // The position is the tile number and the value its palette bank: {0, 2} puts tile 1 in bank
    // 2.
    for (const int bank : banks) sprites.push_back(MakeSprite(8, 8, true, "", bank));
    return sprites;
}

MapCLayout Layout(bool rotateScale, int sizeIndex, bool is16Colour) {
    const MapSize size = MapSizeTable::SizeOf(rotateScale, sizeIndex);
    return {rotateScale, sizeIndex, size.width, size.height, is16Colour};
}

// An engine holding a map of the layout's size and kind.
MapEditBuffer EngineFor(const MapCLayout& layout, int tileCount) {
    MapEditBuffer engine = MakeEngine(layout.width, layout.height, tileCount);
    engine.SetRotateScale(layout.rotateScale);
    return engine;
}

// The worked example: cell (0, 0) tile 1 flipped left-right, cell (1, 0)
// tile 0 flipped top-bottom, sprite 1 in bank 2.
struct Level {
    // Members are initialised in the order declared and the engine is built from the layout, so
    // the layout has to stay first.
    MapCLayout layout = Layout(false, 0, true);
    MapEditBuffer engine = EngineFor(layout, 2);
    std::vector<Sprite> sprites = Sprites({0, 2});
    Level() {
        // Entries are tile, left-right flip, top-bottom flip. With its bank this cell comes out as
        // 1 | 1 << 10 | 2 << 12 = 0x2401, and the next as 1 << 11 = 0x0800.
        engine.SetEntry(0, 0, {1, 1, 0});
        engine.SetEntry(1, 0, {0, 0, 1});
    }
};

TEST(MapC, WorkedExampleMatchesTheFixturesByteForByte) {
    Level level;
    const auto settings = Settings("", "level", "bg");
    const MapCData data = MapCValues(level.engine, level.layout, level.sprites);
    ASSERT_FALSE(data.refusal);
    EXPECT_EQ(FormatMapHeader(settings, level.layout, data.values.size()),
              ReadFileBytes(kFixtures + "level.h"));
    EXPECT_EQ(FormatMapSource(settings, data.values), ReadFileBytes(kFixtures + "level.c"));

    // The include guard is the sprite C's: a file name that is no identifier gives one.
    EXPECT_EQ(FormatMapHeader(Settings("", "2nd-level", "bg"), level.layout, 1024).substr(0, 42),
              "#ifndef _2ND_LEVEL_H\n#define _2ND_LEVEL_H\n");

    TempDir dir;
    const MapCResult result =
        WriteMapC(Settings(dir.Path().string() + "/", "level", "bg"), level.engine, level.layout,
                  level.sprites);
    EXPECT_TRUE(MapCMessages(result).empty());
    EXPECT_EQ(ReadFileBytes(dir.File("level.h")), ReadFileBytes(kFixtures + "level.h"));
    EXPECT_EQ(ReadFileBytes(dir.File("level.c")), ReadFileBytes(kFixtures + "level.c"));
}

// A distinct entry for every cell of a text map, all below 1024 tiles.
MapEntry CellEntry(int x, int y) {
    // The flips mark the right and the bottom half, so a cell taken from the wrong block shows
    // even where tile numbers agree. Cell (33, 1) gives tile 231 + 13 = 244 with the left-right
    // flip, which TextValue turns into 0x04f4.
    return {(x * 7 + y * 13) % 1024, static_cast<uint8_t>(x >= 32), static_cast<uint8_t>(y >= 32)};
}

uint16_t TextValue(const MapEntry& e) {
    // The tile fills bits 0 to 9 and must stay below 1024, or it would run into the flips. No bank
    // is added, since the layouts compared with this are 256-colour ones.
    return static_cast<uint16_t>(e.tile | e.hFlip << 10 | e.vFlip << 11);
}

TEST(MapC, TextMapsGoScreenBlockByScreenBlock) {
    const struct {
        int sizeIndex;
        // The expected BG_SIZE, which is the size index shifted up by 14 bits: 3 << 14 = 49152.
        int size;
        // The order of the 32 x 32 blocks as (left, top) cells.
        std::vector<std::pair<int, int>> blocks;
    } cases[] = {
        {0, 0, {{0, 0}}},
        {1, 16384, {{0, 0}, {32, 0}}},
        {2, 32768, {{0, 0}, {0, 32}}},  // the same as plain row order
        {3, 49152, {{0, 0}, {32, 0}, {0, 32}, {32, 32}}},
    };
    for (const auto& c : cases) {
        const MapCLayout layout = Layout(false, c.sizeIndex, false);
        MapEditBuffer engine = EngineFor(layout, 1024);
        for (int y = 0; y < layout.height; ++y)
            for (int x = 0; x < layout.width; ++x) engine.SetEntry(x, y, CellEntry(x, y));
        std::vector<uint16_t> expected;
        // Each block is complete before the next begins. In the 64 x 64 map cell (32, 0) is
        // therefore value 1024, not 32, and cell (0, 32) is value 2048.
        for (const auto& [left, top] : c.blocks)
            for (int y = top; y < top + 32; ++y)
                for (int x = left; x < left + 32; ++x) expected.push_back(TextValue(CellEntry(x, y)));

        const auto settings = Settings("", "map", "bg");
        const MapCData data = MapCValues(engine, layout, {});
        EXPECT_EQ(data.values, expected) << c.sizeIndex;
        EXPECT_EQ(Values(FormatMapSource(settings, data.values)), expected) << c.sizeIndex;
        const std::string header = FormatMapHeader(settings, layout, data.values.size());
        EXPECT_NE(header.find("#define BG_SIZE " + std::to_string(c.size) + "\n"), std::string::npos);
        EXPECT_NE(header.find("#define BG_DATA_LEN " + std::to_string(expected.size()) + "\n"),
                  std::string::npos);
    }
}

TEST(MapC, BanksComeFromTheTileSpritesInSixteenColourModeOnly) {
    const MapCLayout sixteen = Layout(false, 0, true);
    MapEditBuffer engine = EngineFor(sixteen, 3);
    engine.SetEntry(0, 0, {1, 1, 1});
    engine.SetEntry(1, 0, {2, 0, 0});
    const std::vector<Sprite> sprites = Sprites({3, 5, 15});
    const std::vector<uint16_t> banked = MapCValues(engine, sixteen, sprites).values;
    // Tile 1 takes its bank from sprite 1: 5 << 12 | 1 << 11 | 1 << 10 | 1 = 0x5c01.
    EXPECT_EQ(banked[0], 0x5c01);
    EXPECT_EQ(banked[1], 0xf002);
    EXPECT_EQ(banked[2], 0x3000) << "a blank cell gets the bank of sprite 0";

    MapCLayout wide = sixteen;
    // Only the colour mode changes, so the bank is the whole difference from the values above:
    // 0x5c01 becomes 0x0c01.
    wide.is16Colour = false;
    const std::vector<uint16_t> plain = MapCValues(engine, wide, sprites).values;
    EXPECT_EQ(plain[0], 0x0c01);
    EXPECT_EQ(plain[1], 0x0002);
    EXPECT_EQ(plain[2], 0x0000);
    const auto settings = Settings("", "map", "bg");
    EXPECT_NE(FormatMapHeader(settings, wide, 1024).find("#define BG_COL 128\n"), std::string::npos);
    EXPECT_NE(FormatMapHeader(settings, sixteen, 1024).find("#define BG_COL 0\n"), std::string::npos);
}

TEST(MapC, RotateScaleMapsPairTheColumns) {
    const MapCLayout layout = Layout(true, 0, false);
    MapEditBuffer engine = EngineFor(layout, 256);
    engine.SetEntry(0, 0, {5, 0, 0});
    engine.SetEntry(1, 0, {6, 0, 0});
    engine.SetEntry(2, 0, {7, 0, 0});
    engine.SetEntry(15, 1, {255, 0, 0});
    const auto settings = Settings("", "rot", "bg");
    const MapCData data = MapCValues(engine, layout, {});
    ASSERT_EQ(data.values.size(), 128u);
    // Two cells share a value, the left one in the low byte: 5 | 6 << 8 = 0x0605. That makes 16 x
    // 16 / 2 = 128 values in all.
    EXPECT_EQ(data.values[0], 0x0605);
    EXPECT_EQ(data.values[1], 0x0007);
    // A row of 16 cells is 8 values, so row 1 starts at 8. Cell 15 is the right one of its pair
    // and fills the high byte.
    EXPECT_EQ(data.values[8 + 7], 0xff00) << "row 1, pair (14, 15)";
    EXPECT_EQ(FormatMapHeader(settings, layout, data.values.size()),
              "#ifndef ROT_H\n#define ROT_H\n\n\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n"
              "#define BG_ROT 1\n\n#define BG_COL 128\n\n#define BG_SIZE 0\n\n"
              "#define BG_DATA_LEN 128\nextern const unsigned short bg_data[128];\n\n"
              "#ifdef __cplusplus\n}\n#endif\n\n\n#endif\n");

    const MapCLayout largest = Layout(true, 3, false);
    const MapCData large = MapCValues(EngineFor(largest, 256), largest, {});
    EXPECT_EQ(large.values.size(), 8192u);
    const std::string header = FormatMapHeader(settings, largest, large.values.size());
    EXPECT_NE(header.find("#define BG_SIZE 49152\n"), std::string::npos);
    EXPECT_NE(header.find("#define BG_DATA_LEN 8192\nextern const unsigned short bg_data[8192];"),
              std::string::npos);
}

TEST(MapC, LastValueStandsAloneOnTheLastLine) {
    for (const bool rotateScale : {false, true}) {
        for (int sizeIndex = 0; sizeIndex < 4; ++sizeIndex) {
            const MapCLayout layout = Layout(rotateScale, sizeIndex, false);
            const MapCData data = MapCValues(EngineFor(layout, 1), layout, {});
            const std::string source = FormatMapSource(Settings("", "m", "m"), data.values);
            // With seven values on the first line and eight on each full line after it, a count
            // divisible by eight leaves one over: 1024 = 7 + 127 * 8 + 1.
            EXPECT_EQ(data.values.size() % 8, 0u);
            EXPECT_EQ(source.substr(source.size() - 12), "\n0x0000, };\n") << sizeIndex;
            // The run of seven has to start right after the line with the opening brace. If it is
            // not found at all, npos does not equal the right side either.
            EXPECT_EQ(source.find("0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,\n"),
                      source.find("{\n") + 2)
                << "seven values on the first line";
        }
    }
}

TEST(MapC, FloatingPasteIsWrittenAsPlaced) {
    const MapCLayout layout = Layout(false, 0, false);
    MapEditBuffer engine = EngineFor(layout, 16);
    engine.SetEntry(0, 0, {3, 1, 0});
    engine.SetEntry(1, 0, {4, 0, 0});
    engine.SetTool(MapToolMode::CopyPaste);
    // Pressing at (0, 0), dragging to (1, 0) and letting go selects the two cells to copy.
    engine.PressAt(0, 0);
    engine.PointerMoved(1, 0, true, false);
    engine.PointerMoved(1, 0, false, false);
    engine.CopySelection();
    // Top-left gravity puts the copied cell (0, 0) on the pointer's cell (10, 5) and its neighbour
    // on (11, 5).
    engine.SetGravity(PasteGravity::TopLeft);
    engine.StartPaste();
    engine.PointerMoved(10, 5, false, false);
    // The map must not hold the paste yet, or the values below would prove nothing about floating
    // cells.
    ASSERT_EQ(engine.Map().EntryAt(10, 5).tile, 0) << "the paste still floats";

    const std::vector<uint16_t> values = MapCValues(engine, layout, {}).values;
    // A 32 x 32 map is a single block in row order, so the position is x + y * 32, here 170.
    EXPECT_EQ(values[10 + 5 * 32], 0x0403);
    EXPECT_EQ(values[11 + 5 * 32], 0x0004);
    EXPECT_EQ(values[0], 0x0403) << "the copied cells stay";
}

TEST(MapC, TextTileThatDoesNotFitTenBitsWritesNeitherFile) {
    TempDir dir;
    const auto settings = Settings(dir.Path().string() + "/", "level", "bg");
    WriteFileBytes(dir.File("level.h"), "old header");
    const MapCLayout layout = Layout(false, 0, false);
    MapEditBuffer engine = EngineFor(layout, 2000);
    // 1023 is the highest ten-bit number; with both flips the entry is 0x0fff.
    engine.SetEntry(0, 0, {1023, 1, 1});
    EXPECT_TRUE(MapCMessages(WriteMapC(settings, engine, layout, {})).empty()) << "the last that fits";

    // The message counts tiles from 1, so tile 1024 is reported as 1025. Two cells are out of
    // range, but only (3, 4) is named.
    engine.SetEntry(3, 4, {1024, 0, 0});
    engine.SetEntry(5, 6, {1999, 0, 0});
    // The successful write above left both files behind. They are reset so that the checks at the
    // end can tell an untouched directory from a rewritten one.
    std::filesystem::remove(dir.File("level.c"));
    WriteFileBytes(dir.File("level.h"), "old header");
    const MapCResult result = WriteMapC(settings, engine, layout, {});
    EXPECT_EQ(MapCMessages(result),
              (std::vector<Message>{{"Tile 1025 at 3,4 does not fit a text map entry (at most 1024 "
                                     "tiles)",
                                     "Error", MessageIcon::Error}}));
    EXPECT_EQ(ReadFileBytes(dir.File("level.h")), "old header");
    EXPECT_FALSE(std::filesystem::exists(dir.File("level.c")));
}

// A failing stream for the temporary file of the one target with the extension.
TempStreamOpener FailFor(const std::string& extension, std::streamsize limit) {
    // Capturing by copy gives the opener its own extension string; the parameter is only a
    // reference, and the opener is used after this function returns.
    return
        [=](const std::string& temp, const std::string& target) -> std::unique_ptr<std::ostream> {
            // The target's name decides, not the temporary one. A negative limit means the stream
            // cannot be opened at all, any other is passed to the failing stream, and the other
            // target gets a real file.
            if (target.ends_with(extension)) {
                if (limit < 0) return nullptr;
                return std::make_unique<testing::FailingStream>(limit);
            }
            return std::make_unique<std::ofstream>(temp, std::ios::binary);
        };
}

TEST(MapC, FilesThatCannotBeWrittenAreReportedHeaderFirst) {
    Level level;
    TempDir dir;
    const auto settings = Settings(dir.Path().string() + "/", "level", "bg");
    const Message header{"Failed to create header file", "Error", MessageIcon::Error};
    const Message source{"Failed to create source file", "Error", MessageIcon::Error};
    // A header that cannot be created keeps the source from being replaced.
    EXPECT_EQ(MapCMessages(WriteMapC(settings, level.engine, level.layout, level.sprites,
                                     FailFor(".h", -1))),
              (std::vector<Message>{header,
                                    {"Failed to write source file", "Error", MessageIcon::Error}}));
    EXPECT_FALSE(std::filesystem::exists(dir.File("level.c")));

    // Header and source are put in place together or not at all.
    WriteFileBytes(dir.File("level.h"), "previous header");
    WriteFileBytes(dir.File("level.c"), "previous");
    // Only the source's stream fails, yet both files are reported and both keep their old content,
    // because the header is not put in place without its source.
    EXPECT_EQ(MapCMessages(WriteMapC(settings, level.engine, level.layout, level.sprites,
                                     FailFor(".c", 100))),
              (std::vector<Message>{{"Failed to write header file", "Error", MessageIcon::Error},
                                    {"Failed to write source file", "Error", MessageIcon::Error}}));
    EXPECT_EQ(ReadFileBytes(dir.File("level.h")), "previous header");
    EXPECT_EQ(ReadFileBytes(dir.File("level.c")), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2)
        << "no temporary file is left";

    // Without the directory neither file can be created, so the source is reported with its own
    // creation failure this time.
    const auto missing = Settings(dir.Path().string() + "/no/such/", "level", "bg");
    EXPECT_EQ(MapCMessages(WriteMapC(missing, level.engine, level.layout, level.sprites)),
              (std::vector<Message>{header, source}));
}

TileSet TilesOf(std::vector<Sprite> sprites, bool is16Colour) {
    TileSet tiles;
    // The count has to be read before the sprites are moved away. Each sprite gets one default
    // image beside it.
    tiles.tileImages.resize(sprites.size());
    tiles.tileSprites = std::move(sprites);
    tiles.is16Colour = is16Colour;
    return tiles;
}

TEST(GenerateMapC, DirectoryComesFromTheMapFileAndCancelWritesNothing) {
    // The directory runs up to and including the last slash or backslash. A bare file name clears
    // it, while an empty path leaves the previous directory in place.
    const struct {
        const char* mapFilePath;
        const char* directory;
    } cases[] = {
        {"/games/maps/level.tlm", "/games/maps/"},
        {"C:\\games\\level.tlm", "C:\\games\\"},
        {"level.tlm", ""},
        {"", "/chosen/before/"},
    };
    Level level;
    const TileSet tiles = TilesOf(level.sprites, true);
    for (const auto& c : cases) {
        MapDocument document;
        document.mapFilePath = c.mapFilePath;
        document.cSource = {"/chosen/before/", "level", "bg"};
        // One case expects an empty directory, so an empty start value would hide a dialog that
        // was never run.
        std::string seen = "(dialog not run)";
        // Stands in for the dialog: it edits the settings and returns false for cancel. The typed
        // name must still reach the document.
        const auto cancel = [&](CSourceSettings& settings) {
            seen = settings.directory;
            settings.fileName = "typed";
            return false;
        };
        EXPECT_TRUE(GenerateMapC(document, level.engine, tiles, cancel).empty());
        EXPECT_EQ(seen, c.directory) << c.mapFilePath;
        EXPECT_EQ(document.cSource.directory, c.directory) << "kept for the next opening";
        EXPECT_EQ(document.cSource.fileName, "typed");
    }
}

TEST(GenerateMapC, WritesTheWindowsMapWithTheTileSet) {
    TempDir dir;
    Level level;
    MapDocument document;
    document.mapFilePath = dir.File("level.tlm");
    const auto confirm = [](CSourceSettings& settings) {
        // The directory is not set here, as it comes from the map file's path.
        settings.fileName = "level";
        settings.arrayName = "bg";
        return true;
    };
    EXPECT_TRUE(GenerateMapC(document, level.engine, TilesOf(level.sprites, true), confirm).empty());
    EXPECT_EQ(ReadFileBytes(dir.File("level.h")), ReadFileBytes(kFixtures + "level.h"));
    EXPECT_EQ(ReadFileBytes(dir.File("level.c")), ReadFileBytes(kFixtures + "level.c"));

    // The same map from a 256-colour set: no bank bits, COL 128.
    EXPECT_TRUE(GenerateMapC(document, level.engine, TilesOf(level.sprites, false), confirm).empty());
    EXPECT_NE(ReadFileBytes(dir.File("level.h")).find("#define BG_COL 128\n"), std::string::npos);
    // The first cell of the example again, 0x2401 without its bank 2.
    EXPECT_EQ(Values(ReadFileBytes(dir.File("level.c")))[0], 0x0401);

    document.cSource.directory = dir.Path().string() + "/";
    level.engine.SetEntry(0, 0, {1024, 0, 0});
    const std::vector<Message> refused =
        GenerateMapC(document, level.engine, TilesOf(level.sprites, true), confirm);
    ASSERT_EQ(refused.size(), 1u);
    // rfind from position 0 can match only at the start, so this compares just the beginning of
    // the message.
    EXPECT_EQ(refused[0].text.rfind("Tile 1025 at 0,0 does not fit", 0), 0u);
}

}  // namespace
}  // namespace tilvane
