// The Tiled forms from the command line: a map written for Tiled and read
// back gives the same map C, and what cannot be a GBA map is refused with a
// message and nothing written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/export_test_support.h"
#include "app/tiled_projects.h"
#include "core/map/tile_set.h"
#include "core/screen/colour_picture.h"
#include "formats/indexed_image.h"
#include "formats/map_load.h"
#include "formats/sprite_set_load.h"
#include "formats/true_colour_image.h"

namespace tilvane {
namespace {

using testing::COutput;
using ::testing::HasSubstr;
using testing::ReadCOutput;
using testing::ReadFileBytes;
using testing::RunExportExecutable;
using testing::RunExportLibrary;
using testing::TempDir;
using testing::TiledProject;
using testing::TiledTestMap;
using testing::TiledTestTiles;
using testing::WriteFileBytes;

struct RoundTripCase {
    bool rotateScale;
    int sizeIndex;
    bool sixteen;
    const char* extension;
};

std::string Name(const RoundTripCase& c) {
    return std::string(c.rotateScale ? "rotate/scale" : "text") + " size " +
           std::to_string(c.sizeIndex) + (c.sixteen ? ", 16 colours, " : ", 256 colours, ") +
           c.extension;
}

// .tlm -> Tiled -> .tlm: the map form writes the same C for the map read back
// with the set read back as for the map and set it began with.
TEST(ExportTiled, RoundTripGivesTheSameMapCByteForByte) {
    std::vector<RoundTripCase> cases;
    for (int size = 0; size < 4; ++size) {
        cases.push_back({false, size, true, size % 2 == 0 ? ".tmx" : ".tmj"});
        cases.push_back({false, size, false, size % 2 == 0 ? ".tmj" : ".tmx"});
        cases.push_back({true, size, false, size % 2 == 0 ? ".tmx" : ".tmj"});
    }
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(Name(c));
        const int tileCount = c.rotateScale ? 256 : 300;
        TiledProject project(TiledTestTiles(tileCount, c.sixteen),
                             TiledTestMap(c.rotateScale, c.sizeIndex, tileCount));
        const std::string tiled = project.dir.File(std::string("level") + c.extension);
        testing::ExportRun run =
            RunExportLibrary({"to-tiled", project.map, "--tiles", project.set, "-o", tiled});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "wrote " + tiled + "\nwrote " + project.dir.File("level.png") + " (" +
                               std::to_string(tileCount) + " tiles)\n");

        std::vector<std::string> back = {"tiled",
                                         tiled,
                                         "-q",
                                         "--save-set",
                                         project.dir.File("back.tlx"),
                                         "--save-map",
                                         project.dir.File("back.tlm")};
        if (c.rotateScale) back.push_back("--rotate-scale");
        run = RunExportLibrary(back);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out + run.err, "");

        std::filesystem::create_directory(project.dir.File("first"));
        std::filesystem::create_directory(project.dir.File("back"));
        run = RunExportLibrary({"map", project.map, "--tiles", project.set, "-q", "-d",
                                project.dir.File("first"), "-f", "level", "-a", "bg"});
        ASSERT_EQ(run.status, 0) << run.err;
        run = RunExportLibrary({"map", project.dir.File("back.tlm"), "--tiles",
                                project.dir.File("back.tlx"), "-q", "-d", project.dir.File("back"),
                                "-f", "level", "-a", "bg"});
        ASSERT_EQ(run.status, 0) << run.err;
        const COutput first = ReadCOutput(project.dir.File("first"), "level");
        ASSERT_FALSE(first.source.empty());
        EXPECT_EQ(ReadCOutput(project.dir.File("back"), "level"), first);

        // The tiles come back too: pixels, banks and the colours they show.
        const SpriteSetLoad original = LoadSpriteSetFile(project.set);
        const SpriteSetLoad returned = LoadSpriteSetFile(project.dir.File("back.tlx"));
        ASSERT_TRUE(original.document && returned.document);
        const SpriteSet& a = original.document->set;
        const SpriteSet& b = returned.document->set;
        ASSERT_EQ(b.Count(), a.Count());
        EXPECT_EQ(b.is16Colour, a.is16Colour);
        EXPECT_EQ(b.palette, a.palette);
        for (int t = 0; t < a.Count(); ++t) {
            EXPECT_EQ(b.At(t).Block(), a.At(t).Block()) << "tile " << t;
            EXPECT_EQ(b.At(t).GetBank(), a.At(t).GetBank()) << "tile " << t;
        }
    }
}

}  // namespace
}  // namespace tilvane

namespace tilvane {
namespace {

const std::string kTiledFixtures = std::string(TILVANE_TEST_DATA_DIR) + "/formats/tiled/fixtures/";

size_t EntriesIn(const std::filesystem::path& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// A map beside the fixture images, so its tile set finds them.
std::string MapBesideTheFixtures(const TempDir& dir, const std::string& name, std::string text) {
    const std::string at = dir.File(name);
    for (const char* image : {"tiles8.png", "tiles4.png"})
        std::filesystem::copy_file(kTiledFixtures + image, dir.File(image),
                                   std::filesystem::copy_options::skip_existing);
    WriteFileBytes(at, text);
    return at;
}

std::string SmallTmx(const std::string& csv, const std::string& extra = "") {
    return "<map orientation=\"orthogonal\" width=\"4\" height=\"3\" tilewidth=\"8\" "
           "tileheight=\"8\">" +
           extra +
           "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"8\" tileheight=\"8\"><image "
           "source=\"tiles8.png\"/></tileset><layer name=\"ground\"><data encoding=\"csv\">" +
           csv + "</data></layer></map>";
}

struct TiledRefusal {
    const char* what;
    std::string map;                 // the .tmx text, beside the images
    std::vector<std::string> extra;  // more arguments
    std::string err;                 // after the program's name; <DIR> for the folder
};

// Refused runs name the file and write nothing at all: not the set, not the
// map, not a C file.
TEST(ExportTiled, RefusalsNameTheFileAndWriteNothing) {
    const TiledRefusal refusals[] = {
        {"a rotated cell",
         SmallTmx("1,1,1,1,1,536870913,1,1,1,1,1,1"),
         {},
         "<DIR>/level.tmx: the map rotates 1 cell ((1, 1): Tiled's anti-diagonal flip), which "
         "the GBA cannot show; only horizontal and vertical flips are GBA map entries"},
        {"a gid of no tile set",
         SmallTmx("1,1,1,1,1,1,1,1,1,1,1,9"),
         {},
         "<DIR>/level.tmx: the cell (3, 2) holds gid 9, which no tile set has"},
        {"the tile set image missing",
         SmallTmx("0,0,0,0,0,0,0,0,0,0,0,0")
             .replace(SmallTmx("").find("tiles8.png"), 10, "gone.png"),
         {},
         "<DIR>/gone.png: Couldn't open file"},
        {"an infinite map",
         "<map orientation=\"orthogonal\" width=\"4\" height=\"3\" tilewidth=\"8\" "
         "tileheight=\"8\" infinite=\"1\"/>",
         {},
         "<DIR>/level.tmx: the map is infinite (its layers are chunks); save it as a finite map "
         "(Map Properties, Infinite off) for a GBA map"},
        {"a 16-colour rotate/scale map",
         SmallTmx("1,1,1,1,1,1,1,1,1,1,1,1"),
         {"--rotate-scale", "--colours", "16"},
         "--rotate-scale: a rotate/scale map has 256-colour tiles, not --colours 16"},
        {"an output at the map",
         SmallTmx("1,1,1,1,1,1,1,1,1,1,1,1"),
         {"--save-map", "<DIR>/level.tmx"},
         "<DIR>/level.tmx is <DIR>/level.tmx, which this run reads; it would be overwritten"},
        {"an output at the tile set image",
         SmallTmx("1,1,1,1,1,1,1,1,1,1,1,1"),
         {"--save-set", "<DIR>/tiles8.png"},
         "<DIR>/tiles8.png is <DIR>/tiles8.png, which this run reads; it would be overwritten"},
        {"a transparent colour that is no colour",
         SmallTmx("1,1,1,1,1,1,1,1,1,1,1,1")
             .replace(SmallTmx("").find("source="), 7, "trans=\"ff00zz\" source="),
         {},
         "<DIR>/level.tmx: the tile set's transparent colour is \"ff00zz\", not a colour of six "
         "hex digits such as ff00ff"},
        {"a map name too long for _map",
         SmallTmx("1,1,1,1,1,1,1,1,1,1,1,1"),
         {"-f", "abcdefghijklmn", "-a", "bg"},
         "The file name \"abcdefghijklmn\" leaves no room for \"_map\" in the file name of the "
         "map's C "
         "(at most 12 characters); give a shorter one with --file"},
    };
    for (const TiledRefusal& r : refusals) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        const std::string map = MapBesideTheFixtures(dir, "level.tmx", r.map);
        const auto withDir = [&](std::string text) {
            for (size_t at; (at = text.find("<DIR>")) != std::string::npos;)
                text.replace(at, 5, dir.Path().string());
            return text;
        };
        std::vector<std::string> args = {
            "tiled", map, "--save-set", dir.File("out.tlx"), "--save-map", dir.File("out.tlm")};
        for (const std::string& e : r.extra) args.push_back(withDir(e));
        const size_t before = EntriesIn(dir.Path());
        const testing::ExportRun run = RunExportLibrary(args);
        const bool usage = r.err.starts_with("--");
        EXPECT_EQ(run.status, usage ? 2 : 1);
        const std::string line = "tilvane-export: " + withDir(r.err) + "\n";
        if (usage) {
            EXPECT_THAT(run.err, ::testing::StartsWith(line));
        } else {
            EXPECT_EQ(run.err, line);
        }
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(EntriesIn(dir.Path()), before);
        EXPECT_EQ(ReadFileBytes(map), r.map);
    }
}

// The keyed fixtures import only with their key: unkeyed, their indexed tile
// has colours of two banks. The .tmx and the .tmj key the same tile sets in
// their other places and give the same set and map.
TEST(ExportTiled, TheTileSetsTransparentColourIsColourZero) {
    TempDir dir;
    for (const char* file : {"keyed.tmx", "keyed.tmj", "keyed8.png", "keyed8.tsj",
                             "keyed_colour.png", "keyed_colour.tsx"})
        std::filesystem::copy_file(kTiledFixtures + file, dir.File(file));
    std::vector<std::string> outputs;
    for (const char* map : {"keyed.tmx", "keyed.tmj"}) {
        SCOPED_TRACE(map);
        const std::string stem = std::string(map).substr(6);
        const testing::ExportRun run =
            RunExportLibrary({"tiled", dir.File(map), "--colours", "16", "-q", "--save-set",
                              dir.File(stem + ".tlx"), "--save-map", dir.File(stem + ".tlm")});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        outputs.push_back(ReadFileBytes(dir.File(stem + ".tlx")) +
                          ReadFileBytes(dir.File(stem + ".tlm")));
        const SpriteSetLoad loaded = LoadSpriteSetFile(dir.File(stem + ".tlx"));
        ASSERT_TRUE(loaded.document) << loaded.failure.text;
        bool magentaShown = false;
        const SpriteSet& set = loaded.document->set;
        for (int t = 0; t < set.Count(); ++t)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const int value = set.At(t).GetPixel(x, y);
                    const PaletteEntry& e =
                        set.palette[static_cast<size_t>(set.At(t).GetBank() * 16 + value)];
                    // Only 250, 0, 250 shows as GBA magenta; ff00ff is never a colour.
                    if (value != 0 && e.red == 31 && e.green == 0 && e.blue == 31)
                        magentaShown = true;
                }
        EXPECT_TRUE(magentaShown);
    }
    EXPECT_EQ(outputs[0], outputs[1]);

    // Without its key the same .tmx is refused.
    std::string unkeyed = ReadFileBytes(dir.File("keyed.tmx"));
    unkeyed.erase(unkeyed.find(" trans=\"ff00ff\""), 15);
    WriteFileBytes(dir.File("unkeyed.tmx"), unkeyed);
    const testing::ExportRun run =
        RunExportLibrary({"tiled", dir.File("unkeyed.tmx"), "--colours", "16", "-q", "--save-set",
                          dir.File("u.tlx"), "--save-map", dir.File("u.tlm")});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("has colours of palette banks 2 and 7"));
}

// An output that is a file the run reads, or another output, through a link
// of either kind: a hard link has no name in common with its file, only its
// inode.
TEST(ExportTiled, OutputsLinkedToAnInputOrToEachOtherAreRefused) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<void(const TempDir&)> link;
        std::string err;  // <DIR> for the folder
    } cases[] = {
        {"the map file a hard link of the Tiled map",
         [](const TempDir& d) { fs::create_hard_link(d.File("level.tmx"), d.File("out.tlm")); },
         "<DIR>/out.tlm is <DIR>/level.tmx, which this run reads; it would be overwritten"},
        {"the set file a hard link of the tile set image",
         [](const TempDir& d) { fs::create_hard_link(d.File("tiles8.png"), d.File("out.tlx")); },
         "<DIR>/out.tlx is <DIR>/tiles8.png, which this run reads; it would be overwritten"},
        {"the set file a symbolic link to the tile set image",
         [](const TempDir& d) { fs::create_symlink("tiles8.png", d.File("out.tlx")); },
         "<DIR>/out.tlx is <DIR>/tiles8.png, which this run reads; it would be overwritten"},
        {"the map file a hard link of the set file",
         [](const TempDir& d) {
             WriteFileBytes(d.File("out.tlx"), "the previous set");
             fs::create_hard_link(d.File("out.tlx"), d.File("out.tlm"));
         },
         "<DIR>/out.tlx and <DIR>/out.tlm are the same file; give each output a file of its own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string tmx = SmallTmx("1,1,1,1,1,1,1,1,1,1,1,1");
        const std::string map = MapBesideTheFixtures(dir, "level.tmx", tmx);
        const std::string image = ReadFileBytes(dir.File("tiles8.png"));
        c.link(dir);
        const size_t before = EntriesIn(dir.Path());
        const testing::ExportRun run = RunExportLibrary(
            {"tiled", map, "--save-set", dir.File("out.tlx"), "--save-map", dir.File("out.tlm")});
        EXPECT_EQ(run.status, 1);
        std::string err = "tilvane-export: " + c.err + "\n";
        for (size_t at; (at = err.find("<DIR>")) != std::string::npos;)
            err.replace(at, 5, dir.Path().string());
        EXPECT_EQ(run.err, err);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(EntriesIn(dir.Path()), before);
        EXPECT_EQ(ReadFileBytes(map), tmx);
        EXPECT_EQ(ReadFileBytes(dir.File("tiles8.png")), image);
    }

    // to-tiled's image beside -o a hard link of the set it reads.
    TiledProject project(TiledTestTiles(4, true), TiledTestMap(false, 0, 4));
    const std::string set = ReadFileBytes(project.set);
    fs::create_hard_link(project.set, project.dir.File("out.png"));
    const size_t before = EntriesIn(project.dir.Path());
    const testing::ExportRun run = RunExportLibrary(
        {"to-tiled", project.map, "--tiles", project.set, "-o", project.dir.File("out.tmx")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tilvane-export: " + project.dir.File("out.png") + " is " + project.set +
                           ", which this run reads; it would be overwritten\n");
    EXPECT_EQ(EntriesIn(project.dir.Path()), before);
    EXPECT_EQ(ReadFileBytes(project.set), set);
}

TEST(ExportTiled, UsageErrorsOfTheTwoForms) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"tiled", "m.tmx"},
         "tilvane-export tiled needs --save-set SET.tlx and --save-map MAP.tlm"},
        {{"tiled", "m.tmx", "--save-set", "s.tlx"},
         "tilvane-export tiled needs --save-set SET.tlx and --save-map MAP.tlm"},
        {{"tiled", "--save-set", "s.tlx", "--save-map", "m.tlm"}, "no MAP.tmx given"},
        {{"tiled", "m.tmx", "--save-set", "s.tlx", "--save-map", "m.tlm", "-d", "out"},
         "-d goes with -f, which writes the C files"},
        {{"tiled", "m.tmx", "--save-set", "s.tlx", "--save-map", "m.tlm", "--tiles", "x.tlx"},
         "--tiles is not an option of tilvane-export tiled"},
        {{"tiled", "m.tmx", "--save-set", "s.tlx", "--save-map", "m.tlm", "--layer="},
         "--layer needs the name of a tile layer"},
        {{"to-tiled", "m.tlm", "-o", "m.tmx"},
         "tilvane-export to-tiled needs --tiles SET.tlx, the set of the map's tiles"},
        {{"to-tiled", "m.tlm", "--tiles", "s.tlx"},
         "tilvane-export to-tiled needs -o MAP.tmx (or MAP.tmj), the Tiled map to write"},
        {{"to-tiled", "m.tlm", "--tiles", "s.tlx", "-o", "m.png"},
         "-o m.png: a Tiled map is written as .tmx (XML) or .tmj or .json (JSON)"},
        {{"to-tiled", "m.tlm", "--tiles", "s.tlx", "-o", "m.tmx", "-f", "x"},
         "-f is not an option of tilvane-export to-tiled"},
        {{"to-tiled", "m.tlm", "--tiles", "s.tlx", "-om.tmx", "--rotate-scale"},
         "--rotate-scale is not an option of tilvane-export to-tiled"},
        {{"--layer", "x", "s.tlx"}, "--layer is an option of tilvane-export tiled"},
        {{"-o", "x.tmx", "s.tlx"}, "-o is an option of tilvane-export to-tiled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const testing::ExportRun run = RunExportLibrary(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err,
                    ::testing::StartsWith(std::string("tilvane-export: ") + c.error + "\n"));
    }
}

// The map form's warning about reduced tile numbers comes with to-tiled too,
// and the Tiled map holds the reduced numbers, as the map editor shows them.
TEST(ExportTiled, ToTiledWarnsOfReducedTilesAsTheMapEditorDoes) {
    TiledProject project(TiledTestTiles(5, true), TiledTestMap(false, 0, 40));
    const std::string tiled = project.dir.File("level.tmx");
    const testing::ExportRun run =
        RunExportLibrary({"to-tiled", project.map, "--tiles", project.set, "-o", tiled, "-q"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "tilvane-export: warning: " + project.map +
                           ": Some tile numbers in the map were reduced (the map was designed "
                           "with a larger tile set)\n");
    const std::string text = ReadFileBytes(tiled);
    EXPECT_EQ(text.find(",6,"), std::string::npos);         // no gid above the five tiles'
    EXPECT_NE(text.find("2147483653"), std::string::npos);  // tile 4 flipped
}

// The makefile rule of the README, run as make runs it: relative paths in the
// current folder, the tile set image beside the map.
TEST(ExportTiled, ExecutableBothWaysWithRelativePaths) {
    TiledProject project(TiledTestTiles(20, true), TiledTestMap(false, 1, 20));
    std::filesystem::create_directory(project.dir.File("gfx"));
    testing::ExportRun run = RunExportExecutable(
        {"to-tiled", "level.tlm", "--tiles", "tiles.tlx", "-o", "level.tmj"}, project.dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote level.tmj\nwrote level.png (20 tiles)\n");
    run = RunExportExecutable({"tiled", "-q", "level.tmj", "--save-set", "back.tlx", "--save-map",
                               "back.tlm", "-f", "level", "-d", "gfx"},
                              project.dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    for (const char* file : {"gfx/level.h", "gfx/level.c", "gfx/level_map.h", "gfx/level_map.c"})
        EXPECT_TRUE(std::filesystem::exists(project.dir.File(file))) << file;
    EXPECT_THAT(ReadFileBytes(project.dir.File("gfx/level_map.h")),
                HasSubstr("#define LEVEL_MAP_SIZE 16384\n"));
}

// to-tiled refuses what the map editor would not open, and outputs over its
// inputs, with nothing written.
TEST(ExportTiled, ToTiledRefusalsWriteNothing) {
    const struct {
        const char* what;
        bool bigSprite;
        bool rotateScaleIn16;
        std::string output;  // -o in the project's folder
        std::string err;     // <DIR> for the folder
    } refusals[] = {
        {"a sprite of 16 x 16", true, false, "level.tmx",
         "<DIR>/tiles.tlx: All sprites must be 8x8 when used for a tile map"},
        {"a rotate/scale map with a 16-colour set", false, true, "level.tmx",
         "<DIR>/level.tlm: Can't open a rotate/scale map in 16 colour mode"},
        {"the image over the set", false, false, "tiles.tmj",
         "<DIR>/tiles.png is <DIR>/tiles.png, which this run reads; it would be overwritten"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        SpriteSet set = TiledTestTiles(4, true);
        if (r.bigSprite) set.At(2).SetSize(16, 16);
        TiledProject project(set, TiledTestMap(r.rotateScaleIn16, 0, 4));
        std::string output = project.dir.File(r.output);
        std::vector<std::string> args = {"to-tiled",  project.map, "--tiles",
                                         project.set, "-o",        output};
        if (r.output == "tiles.tmj") {
            // -o tiles.tmj puts its image at tiles.png: make that the set's own name.
            std::filesystem::rename(project.set, project.dir.File("tiles.png"));
            args[3] = project.dir.File("tiles.png");
        }
        const size_t before = EntriesIn(project.dir.Path());
        const testing::ExportRun run = RunExportLibrary(args);
        EXPECT_EQ(run.status, 1);
        std::string err = "tilvane-export: " + r.err + "\n";
        for (size_t at; (at = err.find("<DIR>")) != std::string::npos;)
            err.replace(at, 5, project.dir.Path().string());
        EXPECT_EQ(run.err, err);
        EXPECT_EQ(EntriesIn(project.dir.Path()), before);
    }
}

// What the run tells of the set: its tiles, and a blank tile 0 when one was put first.
TEST(ExportTiled, TellsOfTheBlankTileItPutsFirst) {
    const struct {
        const char* layer;
        const char* note;
    } cases[] = {
        {"1,2,3,4,1,2,3,4,1,2,3,0", " (5 tiles, a blank tile 0 put first for the empty cells)"},
        {"0,0,0,0,0,0,0,0,0,0,0,0", " (5 tiles, a blank tile 0 put first for the empty cells)"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string map = MapBesideTheFixtures(dir, "level.tmx", SmallTmx(c.layer));
        const testing::ExportRun run = RunExportLibrary(
            {"tiled", map, "--save-set", dir.File("s.tlx"), "--save-map", dir.File("m.tlm")});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out,
                  "wrote " + dir.File("s.tlx") + c.note + "\nwrote " + dir.File("m.tlm") + "\n");
    }
    // A 32 x 32 layer without an empty cell needs no blank tile.
    TempDir dir;
    std::string full;
    for (int i = 0; i < 1024; ++i) full += i == 0 ? "2" : ",2";
    std::string text = SmallTmx(full);
    for (const char* side : {"width=\"4\"", "height=\"3\""}) {
        const size_t at = text.find(side);
        text.replace(at, std::string(side).size(),
                     side[0] == 'w' ? "width=\"32\"" : "height=\"32\"");
    }
    const std::string map = MapBesideTheFixtures(dir, "level.tmx", text);
    const testing::ExportRun run = RunExportLibrary(
        {"tiled", map, "--save-set", dir.File("s.tlx"), "--save-map", dir.File("m.tlm")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "wrote " + dir.File("s.tlx") + " (4 tiles)\nwrote " + dir.File("m.tlm") + "\n");
}

}  // namespace
}  // namespace tilvane

namespace tilvane {
namespace {

// A Tiled map of true-colour tile sets through the command: what the map
// editor shows of the set and map written is the Tiled map's picture, every
// flip and colour as the image has it, with alpha 0 as colour 0; written for
// Tiled again and read back, the map gives the same map C.
TEST(ExportTiled, TrueColourTileSetsShowTheTiledPicture) {
    constexpr uint32_t kH = 0x80000000u;
    constexpr uint32_t kV = 0x40000000u;
    const uint32_t gids[] = {1, 2 | kH, 3 | kV, 4 | kH | kV, 0, 5, 6 | kH, 1 | kV,
                             4, 3,      2,      7,           6, 5, 0,      1 | kH | kV};
    std::string csv;
    for (const uint32_t gid : gids) csv += (csv.empty() ? "" : ",") + std::to_string(gid);
    const std::string text =
        "<map orientation=\"orthogonal\" width=\"4\" height=\"4\" tilewidth=\"8\" "
        "tileheight=\"8\"><tileset firstgid=\"1\" name=\"c\" tilewidth=\"8\" tileheight=\"8\">"
        "<image source=\"colour_tiles.png\"/></tileset><tileset firstgid=\"5\" name=\"g\" "
        "tilewidth=\"8\" tileheight=\"8\"><image source=\"grey_tiles.png\"/></tileset>"
        "<tileset firstgid=\"7\" name=\"b\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\">"
        "<image source=\"colour_tiles24.bmp\"/></tileset><layer name=\"ground\"><data "
        "encoding=\"csv\">" +
        csv + "</data></layer></map>";
    struct Source {
        const char* image;
        uint32_t firstGid;
    };
    const Source sources[] = {
        {"colour_tiles.png", 1}, {"grey_tiles.png", 5}, {"colour_tiles24.bmp", 7}};
    for (const int colours : {16, 256}) {
        SCOPED_TRACE(std::to_string(colours) + " colours");
        TempDir dir;
        for (const Source& s : sources)
            std::filesystem::copy_file(kTiledFixtures + s.image, dir.File(s.image));
        const std::string map = dir.File("level.tmx");
        WriteFileBytes(map, text);
        testing::ExportRun run =
            RunExportLibrary({"tiled", map, "--colours", std::to_string(colours), "--save-set",
                              dir.File("s.tlx"), "--save-map", dir.File("m.tlm")});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "wrote " + dir.File("s.tlx") +
                               " (8 tiles, a blank tile 0 put first for the empty cells)\nwrote " +
                               dir.File("m.tlm") + "\n");

        const SpriteSetLoad set = LoadSpriteSetFile(dir.File("s.tlx"));
        ASSERT_TRUE(set.document) << set.failure.text;
        EXPECT_EQ(set.document->set.is16Colour, colours == 16 ? 1 : 0);
        const MapFileLoad loaded =
            LoadMapFile(dir.File("m.tlm"), set.document->set.Count(), colours == 16);
        ASSERT_TRUE(loaded.contents) << loaded.failure.text;
        const MapFileContents& out = *loaded.contents;
        const TileSet tiles = BuildTileSet(set.document->set);
        int wrong = 0;
        for (int cell = 0; cell < 16; ++cell) {
            const uint32_t gid = gids[cell] & 0x0FFFFFFFu;
            const MapEntry& entry =
                out.entries[static_cast<size_t>(cell % 4 + cell / 4 * out.width)];
            if (gid == 0) {
                EXPECT_EQ(entry.tile, 0);
                continue;
            }
            const Source& s = gid >= 7 ? sources[2] : gid >= 5 ? sources[1] : sources[0];
            const int id = static_cast<int>(gid - s.firstGid);
            const TrueColourRead picture = ReadTrueColourPictureFile(kTiledFixtures + s.image);
            ASSERT_TRUE(picture.picture);
            const int columns = picture.picture->width / 8;
            EXPECT_EQ(entry.hFlip, (gids[cell] & kH) != 0 ? 1 : 0);
            EXPECT_EQ(entry.vFlip, (gids[cell] & kV) != 0 ? 1 : 0);
            const auto t = static_cast<size_t>(entry.tile);
            ASSERT_LT(t, tiles.tileImages.size());
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // The editor draws pixel (x, y) of the cell from the tile's mirrored pixel.
                    const int tx = entry.hFlip != 0 ? 7 - x : x;
                    const int ty = entry.vFlip != 0 ? 7 - y : y;
                    const ScreenColour& c = tiles.tileImages[t][static_cast<size_t>(tx + ty * 8)];
                    const uint16_t shown = tiles.tileSprites[t].GetPixel(tx, ty) == 0
                                               ? ColourPicture::kTransparent
                                               : GbaColourOf(c.red, c.green, c.blue);
                    const uint16_t drawn =
                        picture.picture->At(id % columns * 8 + tx, id / columns * 8 + ty);
                    if (shown != drawn) ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0);

        // Written for Tiled (an indexed image now) and read back: the same map C.
        run = RunExportLibrary({"to-tiled", dir.File("m.tlm"), "--tiles", dir.File("s.tlx"), "-o",
                                dir.File("again.tmj"), "-q"});
        ASSERT_EQ(run.status, 0) << run.err;
        run = RunExportLibrary({"tiled", dir.File("again.tmj"), "-q", "--save-set",
                                dir.File("back.tlx"), "--save-map", dir.File("back.tlm")});
        ASSERT_EQ(run.status, 0) << run.err;
        std::filesystem::create_directory(dir.File("first"));
        std::filesystem::create_directory(dir.File("back"));
        for (const char* name : {"first", "back"}) {
            const std::string stem = std::string(name) == "first" ? "" : "back";
            run = RunExportLibrary({"map", dir.File(stem.empty() ? "m.tlm" : "back.tlm"), "--tiles",
                                    dir.File(stem.empty() ? "s.tlx" : "back.tlx"), "-q", "-d",
                                    dir.File(name), "-f", "level", "-a", "bg"});
            ASSERT_EQ(run.status, 0) << run.err;
        }
        const COutput first = ReadCOutput(dir.File("first"), "level");
        ASSERT_FALSE(first.source.empty());
        EXPECT_EQ(ReadCOutput(dir.File("back"), "level"), first);
    }
}

// What the command tells of colours that do not fit, with nothing written.
TEST(ExportTiled, TrueColourRefusalsWriteNothing) {
    const struct {
        const char* image;
        std::vector<std::string> extra;
        std::string err;  // after the program's name; <DIR> for the folder
    } refusals[] = {
        {"many_colours.png",
         {"--colours", "16"},
         "<DIR>/level.tmx: tile 0 of the tile set \"t\" (gid 1) has 64 colours besides colour 0; "
         "a 16-colour tile shows at most 15"},
        {"many_colours.png",
         {"--colours", "256"},
         "<DIR>/level.tmx: the true-colour tile set images have 256 colours besides colour 0; a "
         "256-colour palette holds 255"},
        {"seventeen_banks.png",
         {},
         "<DIR>/level.tmx: the tiles of the true-colour tile set images need 17 palette banks of "
         "15 colours; 16 banks are free from bank 0 on"},
        {"colour_tiles.png",
         {"--into-palette", "15"},
         "<DIR>/level.tmx: the tiles of the true-colour tile set images need 2 palette banks of "
         "15 colours; 1 bank is free from bank 15 on"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.err);
        TempDir dir;
        std::filesystem::copy_file(kTiledFixtures + r.image, dir.File(r.image));
        const std::string map = dir.File("level.tmx");
        WriteFileBytes(map,
                       "<map orientation=\"orthogonal\" width=\"4\" height=\"3\" tilewidth=\"8\" "
                       "tileheight=\"8\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" "
                       "tileheight=\"8\"><image source=\"" +
                           std::string(r.image) +
                           "\"/></tileset><layer name=\"ground\"><data "
                           "encoding=\"csv\">1,1,1,1,1,1,1,1,1,1,1,1</data></layer></map>");
        std::vector<std::string> args = {
            "tiled",           map,  "--save-set", dir.File("s.tlx"), "--save-map",
            dir.File("m.tlm"), "-f", "level"};
        args.insert(args.end(), r.extra.begin(), r.extra.end());
        const size_t before = EntriesIn(dir.Path());
        const testing::ExportRun run = RunExportLibrary(args);
        EXPECT_EQ(run.status, 1);
        std::string err = "tilvane-export: " + r.err + "\n";
        for (size_t at; (at = err.find("<DIR>")) != std::string::npos;)
            err.replace(at, 5, dir.Path().string());
        EXPECT_EQ(run.err, err);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(EntriesIn(dir.Path()), before);
    }
}

}  // namespace
}  // namespace tilvane
