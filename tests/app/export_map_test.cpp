/*
 * Runs the exporter's map form on small sprite sets and maps built in code and compares the C it
 * writes with what the editor generates from the same two files. Tiles and Map make the inputs,
 * MapProject puts them on disk, and each run's status, messages and files are then checked. The
 * worked example is also held against fixture files, so a change made in both programs at once
 * still shows. Tables of cases drive the accepted maps and the refusals, with placeholders for
 * paths that exist only once the temporary folder does. The last test asks the command-line parser
 * alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/export_options.h"
#include "app/export_test_support.h"
#include "app/map_editor_path.h"
#include "formats/map_file.h"
#include "formats/sprite_set_file.h"

namespace tilvane {
namespace {

using testing::COutput;
using testing::EditorWithMap;
using testing::ReadCOutput;
using testing::ReadFileBytes;
using testing::RunExportExecutable;
using testing::RunExportLibrary;
using ::testing::StartsWith;
using testing::TempDir;
using testing::WriteFileBytes;

const std::string kFixtures = std::string(TILVANE_TEST_DATA_DIR) + "/codegen/fixtures/";

// count 8 x 8 sprites whose banks run through the sixteen (16 colours) and
// whose pixels differ, so a tile image or bank taken from the wrong sprite shows.
SpriteSet Tiles(int count, bool sixteen, int firstBank = 0) {
    SpriteSet set = SpriteSet::MakeInitial();
    set.Clear();
    set.is16Colour = sixteen ? 1 : 0;
    for (int t = 0; t < count; ++t) {
        Sprite s = set.MakeBlankSprite();
        // Steps of 5 reach all sixteen banks before one repeats, as 5 and 16 share no factor. With
        // firstBank 3, tiles 0, 1 and 2 get banks 3, 8 and 13.
        if (sixteen) s.SetBank((firstBank + t * 5) % 16);
        for (int i = 0; i < 64; ++i) s.SetPixel(i % 8, i / 8, (t * 3 + i) % (sixteen ? 16 : 256));
        set.Append(s);
    }
    return set;
}

// Fills the map row by row from entry(x, y), so x runs fastest: in a map 32 wide, (3, 2) is entry
// 67, counted from 0. sizeIndex is stored as given and not checked against width and height, which
// lets a case make them disagree.
MapFileContents Map(bool rotateScale, int width, int height, int sizeIndex,
                    std::function<MapEntry(int, int)> entry, CSourceSettings cSource) {
    MapFileContents map;
    map.rotateScale = rotateScale;
    map.width = width;
    map.height = height;
    map.sizeIndex = sizeIndex;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) map.entries.push_back(entry(x, y));
    map.cSource = std::move(cSource);
    // With this the map file ends in a count of key mappings, which the damaged map among the
    // refusals has cut short.
    map.keyMappings.emplace();
    return map;
}

// The casts are needed because braces do not let an int narrow to uint8_t.
MapEntry Flipped(int tile, int h, int v) {
    return {tile, static_cast<uint8_t>(h), static_cast<uint8_t>(v)};
}

// The set in sets/ and the map in maps/, as a project keeps them.
struct MapProject {
    // dir has to stay first: members are initialised in the order of their declaration, and both
    // paths are made from it.
    TempDir dir;
    std::string set = dir.File("sets/tiles.tlx");
    std::string map = dir.File("maps/level.tlm");

    MapProject(const SpriteSet& tiles, const MapFileContents& contents) {
        for (const char* folder : {"sets", "maps", "editor", "out"})
            std::filesystem::create_directory(dir.File(folder));
        // The set stores C names of its own, unlike those of the maps, so an exporter that took
        // its names from the set would write other files and fail the comparison.
        WriteFileBytes(set, FormatSpriteSetFile(tiles, {"", "tiles", "tiles"}));
        WriteFileBytes(map, FormatMapFile(contents));
    }
};

// The worked example of the map C: the command gives the fixtures, beside
// the map file, and the editor's Generate C gives the same bytes.
TEST(ExportMap, WorkedExampleBesideTheMapFileAsTheEditorWritesIt) {
    // The stored folder, /elsewhere/, must be ignored, as the C is expected beside the map file.
    // One entry is flipped each way, so swapped flip bits would show.
    const MapFileContents level = Map(false, 32, 32, 0,
                                      [](int x, int y) {
                                          if (y == 0 && x == 0) return Flipped(1, 1, 0);
                                          if (y == 0 && x == 1) return Flipped(0, 0, 1);
                                          return MapEntry{};
                                      },
                                      {"/elsewhere/", "level", "bg"});
    SpriteSet tiles = Tiles(2, true);
    // Tile 1 would otherwise have bank 5. An entry keeps the bank in its top four bits, the flips
    // in bits 10 and 11 and the tile in the low ten, so the first two come to 0x2401 and 0x0800.
    tiles.At(0).SetBank(0);
    tiles.At(1).SetBank(2);
    MapProject project(tiles, level);

    const testing::ExportRun run = RunExportLibrary({"map", project.map, "--tiles", project.set});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string beside = project.dir.File("maps") + "/";
    EXPECT_EQ(run.out, "wrote " + beside + "level.h\nwrote " + beside + "level.c\n");
    const COutput exported = ReadCOutput(project.dir.File("maps"), "level");
    EXPECT_EQ(exported.header, ReadFileBytes(kFixtures + "level.h"));
    EXPECT_EQ(exported.source, ReadFileBytes(kFixtures + "level.c"));

    // Opening is asserted, since generating C without a loaded map would only add misleading
    // failures.
    EditorWithMap editor(project.set, project.map);
    ASSERT_TRUE(editor.opened);
    EXPECT_TRUE(editor.GenerateC(project.dir.File("editor")).empty());
    EXPECT_EQ(ReadCOutput(project.dir.File("editor"), "level"), exported);
}

struct SameAsEditorCase {
    const char* what;
    SpriteSet tiles;
    MapFileContents map;
    // Either empty or four strings, -f NAME -a NAME in that order, because the test reads the
    // names at positions 1 and 3.
    std::vector<std::string> names;  // -f and -a given, or none
    const char* warning;             // standard error, after the program's name
    const char* startOfData;         // the first values of the data array
};

// The expected values follow from the first entries. In the rotate/scale map, row 0 begins with
// tiles 250, 287, 24 and 61. An entry is one byte there, so 287 becomes 0x1f, the flips are
// dropped, and two entries share a value with the left one low: 0x1ffa, 0x3d18. In the map with
// names given, tile 1 has bank 8 and row 0 is flipped vertically: 0x8000 + 0x0800 + 1 = 0x8801.
std::vector<SameAsEditorCase> SameAsEditorCases() {
    // In the 64 x 64 map the columns from 32 on are flipped horizontally, so entries taken from
    // the wrong side show. The map with size index 2 loses its columns 32 to 63 and gains rows 32
    // to 63. In the last case the tiles run up to 39 with only 10 in the set, yet the data still
    // starts with tiles 0, 1 and 2, as these fit.
    const CSourceSettings stored{"", "level", "bg"};
    return {
        {"256-colour rotate/scale map whose size differs from its index, tiles past 255",
         Tiles(300, false),
         Map(
             true, 20, 40, 1,
             [](int x, int y) { return Flipped((x * 37 + y * 11 + 250) % 300, x % 2, y % 2); },
             stored),
         {},
         "",
         "0x1ffa, 0x3d18"},
        {"16-colour 512x512 text map in screen blocks, names given",
         Tiles(40, true, 3),
         Map(
             false, 64, 64, 3,
             [](int x, int y) { return Flipped((x + y * 3) % 40, x >= 32, y % 3 == 0); }, stored),
         {"-f", "world", "-a", "w1"},
         "",
         "0x3800, 0x8801, 0xd802"},
        {"text map 64 x 32 stored with size index 2: taken to 32 x 64, clipped and padded",
         Tiles(9, true),
         Map(
             false, 64, 32, 2, [](int x, int y) { return Flipped((x + y) % 9, 0, 0); }, stored),
         {},
         "",
         "0x0000, 0x5001, 0xa002"},
        {"map made with a larger set: tiles reduced with the editor's warning",
         Tiles(10, true),
         Map(
             false, 32, 32, 0, [](int x, int y) { return Flipped((x + y) % 40, 0, 0); }, stored),
         {},
         "warning: <MAP>: Some tile numbers in the map were reduced (the map was designed with a "
         "larger tile set)\n",
         "0x0000, 0x5001, 0xa002"},
    };
}

TEST(ExportMap, GivesTheBytesOfTheEditorsGenerateC) {
    for (const SameAsEditorCase& c : SameAsEditorCases()) {
        SCOPED_TRACE(c.what);
        MapProject project(c.tiles, c.map);
        // -q must silence the list of written files but not the warnings, so standard error is
        // still compared in full.
        std::vector<std::string> args = {"map", project.map, "--tiles", project.set, "-q"};
        args.insert(args.end(), c.names.begin(), c.names.end());
        const testing::ExportRun run = RunExportLibrary(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        std::string warning = c.warning;
        if (const size_t at = warning.find("<MAP>"); at != std::string::npos)
            warning.replace(at, 5, project.map);
        EXPECT_EQ(run.err, warning.empty() ? "" : "tilvane-export: " + warning);

        const std::string fileName = c.names.empty() ? c.map.cSource.fileName : c.names[1];
        const std::string arrayName = c.names.empty() ? c.map.cSource.arrayName : c.names[3];
        const COutput exported = ReadCOutput(project.dir.File("maps"), fileName);
        EXPECT_THAT(exported.source, StartsWith("const unsigned short " + arrayName));
        EXPECT_NE(exported.source.find(c.startOfData), std::string::npos)
            << exported.source.substr(0, 120);

        EditorWithMap editor(project.set, project.map);
        ASSERT_TRUE(editor.opened);
        // The editor reports reduced tiles while it loads the map, so its counterpart of the
        // exporter's warning is looked for before any C is generated.
        EXPECT_EQ(editor.loadMessages.size(), warning.empty() ? 0u : 1u);
        EXPECT_TRUE(editor.GenerateC(project.dir.File("editor"), fileName, arrayName).empty());
        EXPECT_EQ(ReadCOutput(project.dir.File("editor"), fileName), exported);
    }
}

// With a bare file name the map's folder is the working folder, so the C is reported without a
// folder in front. Every entry is tile 2 with both flips and bank 10 (2 * 5): 0xa000 + 0x0800 +
// 0x0400 + 2 = 0xac02.
TEST(ExportMap, ExecutableWritesBesideAMapInTheCurrentFolder) {
    TempDir dir;
    WriteFileBytes(dir.File("tiles.tlx"), FormatSpriteSetFile(Tiles(3, true), {}));
    WriteFileBytes(dir.File("level.tlm"), FormatMapFile(Map(false, 32, 32, 0,
                                                            [](int, int) {
                                                                return MapEntry{2, 1, 1};
                                                            },
                                                            {"/elsewhere/", "level", "bg"})));
    const testing::ExportRun run =
        RunExportExecutable({"map", "level.tlm", "--tiles", "tiles.tlx"}, dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote level.h\nwrote level.c\n");
    EXPECT_THAT(ReadFileBytes(dir.File("level.c")),
                StartsWith("const unsigned short bg_data[1024]=\n{\n0xac02, 0xac02,"));
}

size_t EntriesIn(const std::filesystem::path& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// Status 2 stands for a wrong command line, where err is just the start of the output and the
// usage text must follow. Status 1 stands for files or settings that cannot be used, where err is
// the whole output.
struct MapRefusal {
    const char* what;
    SpriteSet tiles;
    std::string mapBytes;
    std::vector<std::string> extra;  // more arguments
    int status;
    const char* err;  // standard error with SET and MAP for the paths, up to the usage text
};

// A case keeps valid what it is not about, so that no other refusal comes first. Missing file and
// array names are reported together in one run. Where ../up and 2nd are stored, -a bg replaces the
// second, which leaves the file name alone to be refused. The names stored in the set are not used
// instead.
std::vector<MapRefusal> MapRefusals() {
    const CSourceSettings named{"", "level", "bg"};
    const std::string plain = FormatMapFile(Map(
        false, 32, 32, 0, [](int, int) { return MapEntry{}; }, named));
    SpriteSet withBigSprite = Tiles(3, true);
    // One larger sprite in the middle is enough, so the check has to look past the first sprite.
    withBigSprite.At(1).SetSize(16, 16);
    std::string damaged = plain;
    damaged.pop_back();  // half the mapping count
    return {
        {"no set given",
         Tiles(1, true),
         plain,
         {"--no-tiles"},
         2,
         "tilvane-export: tilvane-export map needs --tiles SET.tlx, the set of the map's tiles\n"},
        {"an option of the sprite form",
         Tiles(1, true),
         plain,
         {"--tiles", "<SET>", "--size", "8x8"},
         2,
         "tilvane-export: --size is not an option of tilvane-export map\n"},
        {"an option of the screen form",
         Tiles(1, true),
         plain,
         {"--tiles", "<SET>", "--save-map", "x.tlm"},
         2,
         "tilvane-export: --save-map is not an option of tilvane-export map\n"},
        {"two maps",
         Tiles(1, true),
         plain,
         {"--tiles", "<SET>", "<MAP>"},
         2,
         "tilvane-export: more than one MAP.tlm given: "},
        {"set missing",
         Tiles(1, true),
         plain,
         {"--tiles", "<SET>.missing"},
         1,
         "tilvane-export: <SET>.missing: Failed to open file\n"},
        {"a set that is not 8x8",
         withBigSprite,
         plain,
         {"--tiles", "<SET>"},
         1,
         "tilvane-export: <SET>: All sprites must be 8x8 when used for a tile map\n"},
        {"map that is no map file",
         Tiles(1, true),
         "%$TLX_FILE$%\n0001\n0.2\n",
         {"--tiles", "<SET>"},
         1,
         "tilvane-export: <MAP>: Not a Tilvane Map File!\n"},
        {"rotate/scale map with a 16-colour set",
         Tiles(1, true),
         FormatMapFile(Map(
             true, 16, 16, 0, [](int, int) { return MapEntry{}; }, named)),
         {"--tiles", "<SET>"},
         1,
         "tilvane-export: <MAP>: Can't open a rotate/scale map in 16 colour mode\n"},
        {"damaged map",
         Tiles(1, true),
         damaged,
         {"--tiles", "<SET>"},
         1,
         "tilvane-export: <MAP>: This map file is damaged (it ends inside its key mappings). It "
         "cannot be loaded; the map has not been changed.\n"},
        {"no names stored",
         Tiles(1, true),
         FormatMapFile(Map(false, 32, 32, 0, [](int, int) { return MapEntry{}; }, {})),
         {"--tiles", "<SET>"},
         1,
         "tilvane-export: No file name for the C output; give one with --file\n"
         "tilvane-export: No array name for the C output; give one with --array\n"},
        {"stored names that cannot work",
         Tiles(1, true),
         FormatMapFile(
             Map(false, 32, 32, 0, [](int, int) { return MapEntry{}; }, {"", "../up", "2nd"})),
         {"--tiles", "<SET>", "-a", "bg"},
         1,
         "tilvane-export: The file name \"../up\" stored in the map file holds a path separator "
         "(/ or \\) and is not used; give one with --file\n"},
        {"a C folder that does not exist",
         Tiles(1, true),
         plain,
         {"--tiles", "<SET>", "-d", "<MAP>.none/"},
         1,
         "tilvane-export: The folder \"<MAP>.none/\" given with -d does not exist; nothing was "
         "written\n"},
        {"a tile past a text map entry's ten bits",
         Tiles(1100, false),
         FormatMapFile(Map(
             false, 32, 32, 0,
             [](int x, int y) {
                 // Ten bits number the tiles 0 to 1023, so 1024 is the first that does not fit;
                 // the message counts from one and says 1025. The set has 1100 tiles so that the
                 // number is not reduced as too large for the set.
                 return MapEntry{x == 3 && y == 2 ? 1024 : 0, 0, 0};
             },
             named)),
         {"--tiles", "<SET>"},
         1,
         "tilvane-export: Tile 1025 at 3,2 does not fit a text map entry (at most 1024 tiles)\n"},
    };
}

// The search goes on behind the inserted path, so a path that holds a placeholder itself cannot
// keep the loop running.
std::string WithPaths(std::string text, const std::string& set, const std::string& map) {
    for (const auto& [name, path] : {std::pair{std::string("<SET>"), set}, {"<MAP>", map}}) {
        for (size_t at = text.find(name); at != std::string::npos;
             at = text.find(name, at + path.size()))
            text.replace(at, name.size(), path);
    }
    return text;
}

TEST(ExportMap, RefusalsWithTheirStatusAndMessageWriteNothing) {
    for (const MapRefusal& r : MapRefusals()) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        const std::string set = dir.File("tiles.tlx");
        const std::string map = dir.File("level.tlm");
        WriteFileBytes(set, FormatSpriteSetFile(r.tiles, {"", "tiles", "tiles"}));
        WriteFileBytes(map, r.mapBytes);
        std::vector<std::string> args = {"map", map};
        for (const std::string& arg : r.extra) args.push_back(WithPaths(arg, set, map));
        // --no-tiles stands for leaving --tiles out.
        std::erase(args, "--no-tiles");

        const testing::ExportRun run = RunExportLibrary(args);
        EXPECT_EQ(run.status, r.status);
        EXPECT_EQ(run.out, "");
        const std::string err = WithPaths(r.err, set, map);
        if (r.status == 2) {
            EXPECT_THAT(run.err, StartsWith(err));
            EXPECT_NE(run.err.find(std::string("\n").append(ExportUsage())), std::string::npos);
        } else {
            EXPECT_EQ(run.err, err);
        }
        // The C would go beside the map, into this same folder, so a count of two shows that no
        // output was left behind, not even a partial one.
        EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "only the set and the map";
    }
}

// Parses without running, so no file has to exist. With neither map nor screen as the first word
// the command line has the sprite form, and the error must name the form that does take the
// option.
TEST(ExportMap, SpriteFormRefusesTheOptionsOfTheOthers) {
    for (const char* option : {"--tiles", "--map-size", "--reduce", "--save-map"}) {
        const ParsedCommandLine parsed = ParseExportCommandLine({option, "x", "in.tlx"});
        EXPECT_EQ(parsed.action, ExportAction::UsageError);
        EXPECT_EQ(parsed.error, std::string(option) + " is an option of tilvane-export " +
                                    (std::string(option) == "--tiles" ? "map" : "screen"));
    }
    // A sprite set file called map is given with its folder.
    const ParsedCommandLine file = ParseExportCommandLine({"./map"});
    ASSERT_EQ(file.action, ExportAction::Export);
    EXPECT_EQ(file.options.form, ExportForm::Sprites);
}

}  // namespace
}  // namespace tilvane
