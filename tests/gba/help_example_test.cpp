// The example programs of the help page on using the output, compiled with
// generated C and run in the emulator, show what the page says: the help's
// example sprite where it says, and a map as the map editor shows it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "codegen/map_c.h"
#include "codegen/sprite_set_c.h"
#include "core/colour.h"
#include "core/map/map_edit_buffer.h"
#include "core/map/map_size_table.h"
#include "core/map/tile_set.h"
#include "gba/gba_runner.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::GbaFrame;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

std::string Unescape(std::string text) {
    const std::pair<std::string, std::string> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities) {
        for (size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + character.size()))
            text.replace(at, entity.size(), character);
    }
    return text;
}

// The text of the page's one <pre class="..."> block of that class, as C.
std::string ExampleProgram(const std::string& page, const std::string& blockClass = "example") {
    const std::string open = "<pre class=\"" + blockClass + "\">";
    const size_t begin = page.find(open);
    if (begin == std::string::npos) return {};
    const size_t end = page.find("</pre>", begin);
    if (end == std::string::npos) return {};
    return Unescape(page.substr(begin + open.size(), end - begin - open.size())) + "\n";
}

TEST(HelpExample, ShowsTheShipInTheMiddleOfTheScreen) {
    const std::string data = TILVANE_TEST_DATA_DIR;
    const std::string program = ExampleProgram(ReadFileBytes(data + "/../docs/help/gba.html"));
    ASSERT_FALSE(program.empty());

    TempDir dir;
    WriteFileBytes(dir.File("main.c"), program);
    // The generated files of the help's example set, checked byte for byte
    // against the C writer by the codegen tests.
    for (const char* name : {"ships.h", "ships.c"})
        WriteFileBytes(dir.File(name), ReadFileBytes(data + "/codegen/fixtures/" + name));

    const std::string runtime = TILVANE_GBA_RUNTIME_DIR;
    const std::string elf = dir.File("example.elf");
    const std::string rom = dir.File("example.gba");
    const std::string compile = std::string(TILVANE_ARM_GCC) +
                                " -mthumb -mthumb-interwork -mcpu=arm7tdmi -nostartfiles -nostdlib"
                                " -ffreestanding -O2 -Wall -Wextra -Werror -I" +
                                dir.Path().string() + " -T " + runtime + "/gba.ld " + runtime +
                                "/crt0.s " + dir.File("main.c") + " " + dir.File("ships.c") +
                                " -lgcc -o " + elf;
    ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
    const std::string copy = std::string(TILVANE_ARM_OBJCOPY) + " -O binary " + elf + " " + rom;
    ASSERT_EQ(std::system(copy.c_str()), 0);

    std::string error;
    const auto frame = testing::RunGbaRom(rom, 4, error);
    ASSERT_TRUE(frame) << error;

    // The ship's top row is colours 1, 2, 3, 1, 0, 0, 0, 3 at (116, 76); colour 0
    // and every other pixel of the screen show the black backdrop.
    const PaletteEntry white{31, 31, 31}, red{31, 0, 0}, blue{0, 0, 31}, black{0, 0, 0};
    const PaletteEntry row[8] = {white, red, blue, white, black, black, black, blue};
    int mismatches = 0;
    for (int y = 0; y < GbaFrame::kHeight; ++y) {
        for (int x = 0; x < GbaFrame::kWidth; ++x) {
            const bool onRow = y == 76 && x >= 116 && x < 124;
            const PaletteEntry want = onRow ? row[x - 116] : black;
            const auto got = frame->At(x, y);
            const bool same = got.red >> 3 == want.red && got.green >> 3 == want.green &&
                              got.blue >> 3 == want.blue;
            if (!same && ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got.red) << ","
                              << int(got.green) << "," << int(got.blue);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Compiles main.c of folder with the C files named, makes a ROM and runs it.
std::optional<GbaFrame> CompileAndRun(const TempDir& dir, const std::string& sources,
                                      std::string& error) {
    const std::string runtime = TILVANE_GBA_RUNTIME_DIR;
    const std::string elf = dir.File("example.elf");
    const std::string rom = dir.File("example.gba");
    const std::string compile = std::string(TILVANE_ARM_GCC) +
                                " -mthumb -mthumb-interwork -mcpu=arm7tdmi -nostartfiles -nostdlib"
                                " -ffreestanding -O2 -Wall -Wextra -Werror -I" +
                                dir.Path().string() + " -T " + runtime + "/gba.ld " + runtime +
                                "/crt0.s " + dir.File("main.c") + " " + sources + " -lgcc -o " + elf;
    if (std::system(compile.c_str()) != 0) {
        error = "failed: " + compile;
        return std::nullopt;
    }
    const std::string copy = std::string(TILVANE_ARM_OBJCOPY) + " -O binary " + elf + " " + rom;
    if (std::system(copy.c_str()) != 0) {
        error = "failed: " + copy;
        return std::nullopt;
    }
    return testing::RunGbaRom(rom, 4, error);
}

struct MapCase {
    const char* name;
    bool is16Colour;
    bool rotateScale;
    int sizeIndex;
    // Anything but None runs the page's compressed example instead.
    Compression compression = Compression::None;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class HelpMapExample : public ::testing::TestWithParam<MapCase> {};

// Tiles with pixels 0 here and there, flips that show (no tile is symmetric),
// palette banks that differ from tile to tile and a palette whose entries all
// differ in their top five bits: the map's entries, banks and flips and the
// tiles' layout all change the picture when wrong.
TEST_P(HelpMapExample, ShowsTheMapAsTheMapEditorDoes) {
    const MapCase& c = GetParam();
    SpriteSet set;
    for (int k = 0; k < kPaletteSize; ++k)
        set.palette[static_cast<size_t>(k)] = {k & 31, k >> 5, 31 - (k & 31)};
    set.is16Colour = c.is16Colour ? 1 : 0;
    const int tileCount = c.is16Colour ? 12 : 20;
    for (int i = 0; i < tileCount; ++i) {
        Sprite s;
        s.SetSize(8, 8);
        s.SetColourMode(c.is16Colour);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                s.SetPixel(x, y, (x + 2 * y + i) % 9 == 4 ? 0
                                                          : (x * 7 + y * 13 + i * 11) %
                                                                (c.is16Colour ? 16 : 256));
        if (c.is16Colour) s.SetBank((i * 5 + 3) % kBankCount);
        set.Append(s);
    }
    const TileSet tiles = BuildTileSet(set);

    const MapSize size = MapSizeTable::SizeOf(c.rotateScale, c.sizeIndex);
    MapEditBuffer engine;
    engine.SetTiles(tiles);
    engine.ResizeMap(size.width, size.height, false);
    engine.SetRotateScale(c.rotateScale);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const bool flips = !c.rotateScale;
            engine.SetEntry(x, y,
                            {(x * 7 + y * 3) % tileCount, uint8_t(flips && (x + y) % 3 == 0),
                             uint8_t(flips && (x * y) % 4 == 1)});
        }
    }

    TempDir dir;
    const std::string folder = dir.Path().string() + "/";
    const CDataOptions options{c.compression, false};
    const SpriteSetCResult sprites =
        WriteSpriteSetC(SpriteSetCSource(set), {folder, "ships", "ship"}, options);
    ASSERT_TRUE(sprites.HeaderWritten() && sprites.SourceWritten());
    const MapCResult map =
        WriteMapC({folder, "level", "bg"}, engine,
                  {c.rotateScale, c.sizeIndex, size.width, size.height, c.is16Colour},
                  tiles.tileSprites, options);
    ASSERT_FALSE(map.refusal);
    ASSERT_EQ(map.files.header, WriteOutcome::Written);
    ASSERT_EQ(map.files.source, WriteOutcome::Written);
    const std::string data = TILVANE_TEST_DATA_DIR;
    const std::string program =
        ExampleProgram(ReadFileBytes(data + "/../docs/help/gba.html"),
                       c.compression == Compression::None ? "map-example" : "compressed-example");
    ASSERT_FALSE(program.empty());
    WriteFileBytes(dir.File("main.c"), program);

    std::string error;
    const auto frame = CompileAndRun(dir, dir.File("ships.c") + " " + dir.File("level.c"), error);
    ASSERT_TRUE(frame) << error;

    // Each screen pixel is the tile pixel under it, mirrored by the entry's
    // flips; a pixel holding 0 shows the backdrop, palette entry 0.
    int mismatches = 0;
    for (int sy = 0; sy < GbaFrame::kHeight; ++sy) {
        for (int sx = 0; sx < GbaFrame::kWidth; ++sx) {
            const MapEntry e = engine.Map().EntryAt(sx / 8, sy / 8);
            const Sprite& tile = set.At(e.tile);
            const int px = e.hFlip ? 7 - sx % 8 : sx % 8;
            const int py = e.vFlip ? 7 - sy % 8 : sy % 8;
            const int v = tile.GetPixel(px, py);
            const int index = v == 0 ? 0 : c.is16Colour ? tile.GetBank() * kBankSize + v : v;
            const PaletteEntry want = set.palette[static_cast<size_t>(index)];
            const auto got = frame->At(sx, sy);
            if ((got.red >> 3 != want.red || got.green >> 3 != want.green ||
                 got.blue >> 3 != want.blue) &&
                ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << sx << ", " << sy << ") of cell (" << sx / 8 << ", "
                              << sy / 8 << ")";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, HelpMapExample,
    ::testing::Values(MapCase{"SixteenColourText512x256", true, false, 1},
                      MapCase{"TwoFiftySixColourText512x512", false, false, 3},
                      MapCase{"RotateScale256x256", false, true, 1},
                      MapCase{"SixteenColourText512x256Lz77", true, false, 1, Compression::Lz77},
                      MapCase{"TwoFiftySixColourText512x512Rle", false, false, 3, Compression::Rle},
                      MapCase{"RotateScale256x256Huffman", false, true, 1, Compression::Huffman}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tilvane
