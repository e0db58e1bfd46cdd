/*
 * Generates C sources and headers for sprite sets and maps, writes small C files that use those
 * headers, and fails if a compiler rejects one or prints any diagnostic. MakeSets and MakeMaps
 * supply the input, and the fixture's SetUp writes it out plain and then in three compressions. It
 * leaves the paths in one list that alternates generated source and user file, and the C++ test
 * picks its files by that order. Googletest builds a new fixture for each test, so everything is
 * generated again each time, from fixed seeds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "codegen/c_test_sets.h"
#include "codegen/map_c.h"
#include "codegen/sprite_set_c.h"
#include "core/map/map_size_table.h"
#include "core/sprite_shape.h"
#include "support/map_helpers.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::MakeSet;
using testing::MakeShipsSet;
using testing::MakeSprite;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// The array name prefixes what the header declares: ship leads to ship_data and, in capitals,
// SHIP_DATA_LEN.
struct GeneratedSet {
    std::string fileName;
    std::string arrayName;
    std::vector<std::string> identifiers;  // the sprite name constants the header must give
    SpriteSet set;
};

void FillRandomly(Sprite& sprite, std::minstd_rand& random, int colours) {
    for (int y = 0; y < sprite.GetHeight(); ++y)
        for (int x = 0; x < sprite.GetWidth(); ++x)
            sprite.SetPixel(x, y, static_cast<int>(random() % static_cast<unsigned>(colours)));
}

std::vector<GeneratedSet> MakeSets() {
    // Seeded on each call, so the repeated calls in SetUp get the same pixels.
    std::minstd_rand random(7);
    std::vector<GeneratedSet> sets;
    sets.push_back({"ships", "ship", {"MY_SHIP"}, MakeShipsSet()});

    // Names that do not pass straight into constants: a space, a leading digit, a leading
    // underscore that is dropped, and an empty name that has no constant to ask for. Hence four
    // sprites but three identifiers.
    SpriteSet wide =
        MakeSet(false, {MakeSprite(16, 16, false, "hero 2"), MakeSprite(8, 8, false, "2nd"),
                        MakeSprite(64, 32, false, "_boss"), MakeSprite(8, 32, false, "")});
    for (int i = 0; i < wide.Count(); ++i) FillRandomly(wide.At(i), random, 256);
    wide.palette = MakeInitialPalette();
    sets.push_back({"Gfx256", "sprites", {"HERO_2", "_2ND", "BOSS"}, wide});

    SpriteSet every = MakeSet(true, {});
    std::vector<std::string> identifiers;
    for (int i = 0; i < kShapeCount; ++i) {
        const SpriteShape& shape = ShapeAt(i);
        Sprite s =
            MakeSprite(shape.width, shape.height, true, "shape " + std::string(shape.label), i);
        FillRandomly(s, random, 16);
        every.Append(s);
        identifiers.push_back("SHAPE_" + std::string(shape.label));
        // A label such as 8x8 becomes SHAPE_8X8. Each label must contain an x, since indexing with
        // npos is undefined.
        identifiers.back()[identifiers.back().find('x')] = 'X';
    }
    every.palette = MakeInitialPalette();
    sets.push_back({"all_shapes", "tiles16", identifiers, every});
    // File names that are no identifiers still give a header guard that is one.
    sets.push_back({"player-ship", "player", {"MY_SHIP"}, MakeShipsSet()});
    sets.push_back({"3d tiles", "tiles3d", {"MY_SHIP"}, MakeShipsSet()});
    return sets;
}

// A file of the user's game that includes the header and uses what it declares.
std::string UserFile(const GeneratedSet& g) {
    const std::string upper = UpperCased(g.arrayName);
    std::string text = "#include \"" + g.fileName + ".h\"\n\n";
    text += "const GFXInfoType* FirstInfo(void) { return &" + g.arrayName + "_info[0]; }\n";
    text += "unsigned short LastValue(void) { return " + g.arrayName + "_data[" + upper +
            "_DATA_LEN - 1]; }\n";
    text += "unsigned short White(void) { return " + g.arrayName + "_pal[1]; }\n";
    // A constant missing from the header is an undeclared name here, so the sum makes the compiler
    // check each sprite name.
    text += "int Counted(void) { return " + upper + "_NO + " + upper + "_PAL256";
    for (const auto& id : g.identifiers) text += " + " + id;
    text += "; }\n";
    return text;
}

struct GeneratedMap {
    std::string fileName;
    std::string arrayName;
    MapCLayout layout;
};

// A 16-colour 512x512 text map with flips and banks, and a 256-colour
// 1024x1024 rotate/scale map, both full of tiles.
std::vector<GeneratedMap> MakeMaps() {
    // Sizes are in cells: 64 x 64 here and 128 x 128 for the rotate/scale map.
    const MapSize text = MapSizeTable::SizeOf(false, 3);
    const MapSize rot = MapSizeTable::SizeOf(true, 3);
    return {{"level", "bg", {false, 3, text.width, text.height, true}},
            {"Rot_Map", "rot", {true, 3, rot.width, rot.height, false}}};
}

void DrawMap(MapEditBuffer& engine, std::minstd_rand& random, int tiles) {
    // A braced list is evaluated left to right, so tile, left-right flip and top-bottom flip are
    // drawn in a fixed order and the map is the same on every run.
    for (int y = 0; y < engine.Map().Height(); ++y)
        for (int x = 0; x < engine.Map().Width(); ++x)
            engine.SetEntry(x, y,
                            {static_cast<int>(random() % static_cast<unsigned>(tiles)),
                             static_cast<uint8_t>(random() & 1), static_cast<uint8_t>(random() & 1)});
    // A rotate/scale map keeps 8-bit tiles without flips, as the engine makes it.
    engine.SetRotateScale(engine.Map().IsRotateScale());
}

std::string MapUserFile(const GeneratedMap& g) {
    const std::string upper = UpperCased(g.arrayName);
    std::string text = "#include \"" + g.fileName + ".h\"\n\n";
    text += "unsigned short LastEntry(void) { return " + g.arrayName + "_data[" + upper +
            "_DATA_LEN - 1]; }\n";
    text += "unsigned Control(void) { return " + upper + "_ROT + " + upper + "_COL + " + upper +
            "_SIZE; }\n";
    return text;
}

// Runs the command; fails the test on a non-zero status or any diagnostic.
void ExpectQuietCompile(const std::string& command, const TempDir& dir) {
    // Stderr goes to the log first and stdout then follows it there; the other way round, stdout
    // would miss the log. Each command overwrites the log, so it is read at once. EXPECT lets the
    // remaining files compile after a failure.
    const std::string log = dir.File("compiler.log");
    const int status = std::system((command + " 2>'" + log + "' >&2").c_str());
    const std::string output = ReadFileBytes(log);
    EXPECT_EQ(status, 0) << command << "\n" << output;
    EXPECT_EQ(output, "") << command;
}

bool HaveCommand(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

class GeneratedC : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp at once and googletest then skips the test body, so no compiler
    // runs on half a list.
    void SetUp() override {
        for (const GeneratedSet& g : MakeSets()) {
            const SpriteSetCResult result =
                WriteSpriteSetC(g.set, {dir.Path().string() + "/", g.fileName, g.arrayName});
            ASSERT_TRUE(result.HeaderWritten() && result.SourceWritten()) << g.fileName;
            const std::string user = dir.File("use_" + g.fileName + ".c");
            WriteFileBytes(user, UserFile(g));
            files.push_back(dir.File(g.fileName + ".c"));
            files.push_back(user);
        }
        std::minstd_rand random(11);
        // Tile 0 is in bank 0 and tile 1 in bank 15, and the text map draws only these two. The
        // rotate/scale map draws from 256 tiles without sprites for them, which works because
        // 256-colour maps take no banks.
        const std::vector<Sprite> sprites = {MakeSprite(8, 8, true, "", 0),
                                             MakeSprite(8, 8, true, "", 15)};
        for (const GeneratedMap& g : MakeMaps()) {
            MapEditBuffer engine = testing::MakeEngine(g.layout.width, g.layout.height, 256);
            engine.SetRotateScale(g.layout.rotateScale);
            DrawMap(engine, random, g.layout.rotateScale ? 256 : 2);
            const MapCResult result =
                WriteMapC({dir.Path().string() + "/", g.fileName, g.arrayName}, engine, g.layout,
                          sprites);
            ASSERT_TRUE(MapCMessages(result).empty()) << g.fileName;
            const std::string user = dir.File("use_" + g.fileName + ".c");
            WriteFileBytes(user, MapUserFile(g));
            files.push_back(dir.File(g.fileName + ".c"));
            files.push_back(user);
        }
        // Each data array compressed in each format, under its own names.
        for (const auto& [compression, suffix] :
             {std::pair{Compression::Lz77, "_lz77"}, std::pair{Compression::Rle, "_rle"},
              std::pair{Compression::Huffman, "_huffman"}}) {
            const CDataOptions options{compression, false};
            for (const GeneratedSet& g : MakeSets()) {
                // Without the suffix these would overwrite the plain files written above. The
                // ships set becomes ships_lz77.h with ship_lz77_data.
                const CSourceSettings names{dir.Path().string() + "/", g.fileName + suffix,
                                            g.arrayName + suffix};
                const SpriteSetCResult result =
                    WriteSpriteSetC(SpriteSetCSource(g.set), names, options);
                ASSERT_TRUE(result.HeaderWritten() && result.SourceWritten()) << names.fileName;
                AddCompressedUser(names, true);
            }
            for (const GeneratedMap& g : MakeMaps()) {
                const CSourceSettings names{dir.Path().string() + "/", g.fileName + suffix,
                                            g.arrayName + suffix};
                MapEditBuffer engine = testing::MakeEngine(g.layout.width, g.layout.height, 256);
                engine.SetRotateScale(g.layout.rotateScale);
                DrawMap(engine, random, g.layout.rotateScale ? 256 : 2);
                ASSERT_TRUE(
                    MapCMessages(WriteMapC(names, engine, g.layout, sprites, options)).empty());
                AddCompressedUser(names, false);
            }
        }
        // One file of the game takes in every header at once.
        std::string all;
        // Guards and array names have to differ between the headers for this to compile, while
        // MY_SHIP comes from three of the sets and must be accepted repeatedly.
        for (const GeneratedSet& g : MakeSets()) all += "#include \"" + g.fileName + ".h\"\n";
        for (const GeneratedMap& g : MakeMaps()) all += "#include \"" + g.fileName + ".h\"\n";
        all += "int Together(void) { return BG_DATA_LEN + ROT_DATA_LEN + SHIP_DATA_LEN; }\n";
        const std::string together = dir.File("use_all.c");
        WriteFileBytes(together, all);
        files.push_back(dir.File("level.c"));  // keeps sources and users in pairs
        files.push_back(together);
    }

    // A game file that hands the stream to the BIOS as its word pointer and
    // reads the sizes and the format from the header.
    void AddCompressedUser(const CSourceSettings& names, bool set) {
        const std::string upper = UpperCased(names.arrayName);
        std::string text = "#include \"" + names.fileName + ".h\"\n\n";
        // There is no cast, so an array of unsigned short would draw a diagnostic here and fail
        // the test.
        text += "const unsigned int* Stream(void) { return " + names.arrayName + "_data; }\n";
        // sizeof needs the array's bound in the extern declaration; without it the type is
        // incomplete and this does not compile.
        text += "unsigned long Sizes(void) { return " + upper + "_DATA_LEN * 2ul + " + upper +
                "_DATA_COMPRESSED_LEN + sizeof " + names.arrayName + "_data; }\n";
        // The array ship_rle leads to SHIP_RLE_DATA_RLE. A header that defines none of the three
        // formats falls into the last branch and fails on an undeclared name.
        text += "int Format(void) {\n#if defined " + upper + "_DATA_LZ77\n    return " + upper +
                "_DATA_LZ77;\n#elif defined " + upper + "_DATA_RLE\n    return " + upper +
                "_DATA_RLE;\n#else\n    return " + upper + "_DATA_HUFFMAN;\n#endif\n}\n";
        if (set) text += "int Count(void) { return " + upper + "_NO; }\n";
        const std::string user = dir.File("use_" + names.fileName + ".c");
        WriteFileBytes(user, text);
        files.push_back(dir.File(names.fileName + ".c"));
        files.push_back(user);
    }

    // Stops at object files without linking, since the user files repeat function names such as
    // LastValue and Stream. Paths are quoted because one file name, 3d tiles, has a space.
    void CompileEach(const std::string& compiler) {
        for (const std::string& file : files)
            ExpectQuietCompile(compiler + " -c '" + file + "' -o '" + file + ".o'", dir);
    }

    TempDir dir;
    // Even positions hold a generated source, odd ones a file that uses its header. Additions must
    // keep to these pairs.
    std::vector<std::string> files;
};

TEST_F(GeneratedC, CompilesQuietlyAsC99) {
    CompileEach("gcc -std=c99 -Wall -Wextra -pedantic");
}

TEST_F(GeneratedC, HeaderCompilesQuietlyAsCpp) {
    // Starting at 1 in steps of 2 takes the user files only, so the headers are read as C++ but
    // the generated sources are not. The names end in .c, so -x states the language.
    for (size_t i = 1; i < files.size(); i += 2)
        ExpectQuietCompile("g++ -x c++ -std=c++17 -Wall -Wextra -pedantic -c '" + files[i] +
                               "' -o '" + files[i] + ".o'",
                           dir);
}

TEST_F(GeneratedC, CompilesQuietlyForTheGba) {
    // A missing cross compiler skips the test instead of failing it, though SetUp has already
    // written the files by then.
    if (!HaveCommand("arm-none-eabi-gcc")) GTEST_SKIP() << "arm-none-eabi-gcc is not installed";
    CompileEach("arm-none-eabi-gcc -mthumb -mcpu=arm7tdmi -Wall -Wextra");
}

}  // namespace
}  // namespace tilvane
