/*
 * Drives the "screen" form of the exporter, which cuts a picture into 8x8 tiles and writes a tile
 * set, a text map and, when -f names it, C for both. Random pictures and a PNG are converted, and
 * the saved pair is opened in the map editor to see whether the picture comes back. A picture of
 * two mirrored cells is followed down to its bytes, and its C is compared with what the editor and
 * the other two forms write. The remaining tests cover names and folders, refusals that must leave
 * the folder as it was, and the executable with relative paths.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "app/bmp_bytes.h"
#include "app/export_options.h"
#include "app/export_test_support.h"
#include "app/map_editor_path.h"
#include "app/screen_pictures.h"
#include "core/colour.h"
#include "core/map/screen_tiles.h"
#include "formats/bmp_fixture_pattern.h"
#include "formats/indexed_image.h"
#include "formats/sprite_set_file.h"
#include "support/map_file_support.h"

namespace tilvane {
namespace {

using testing::COutput;
using testing::EditorGenerateC;
using testing::EditorWithMap;
using testing::ExpectTheMapShowsThePicture;
using testing::FixturePath;
using testing::Le16;
using testing::Le32;
using testing::MakeBmp;
using testing::RandomTiles;
using testing::ReadCOutput;
using testing::ReadFileBytes;
using testing::RunExportExecutable;
using testing::RunExportLibrary;
using testing::StartedWorkspace;
using ::testing::StartsWith;
using testing::TempDir;
using testing::WriteFileBytes;

// A subfolder counts as one entry and its contents as none; the totals expected below depend on
// that.
size_t EntriesIn(const std::filesystem::path& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// Every cell of the map as the editor draws it (the tile images of the
// opened set, mirrored by the entry's flips) against the picture: inside it
// each pixel is the picture's colour as the GBA's five bits a component
// show it; beyond it every cell is the blank entry.
void ExpectTheEditorShowsThePicture(const std::string& set, const std::string& map,
                                    const std::string& picturePath) {
    const IndexedImage image = ReadIndexedImage(picturePath);
    // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on
    // with its next picture. Here it also guards the dereference below.
    ASSERT_TRUE(image.bitmap);
    const DecodedBitmap& picture = *image.bitmap;
    EditorWithMap editor(set, map);
    ASSERT_TRUE(editor.opened) << "the set serves as a tile set";
    ASSERT_TRUE(editor.Loaded());
    EXPECT_TRUE(editor.loadMessages.empty());
    EXPECT_TRUE(editor.main.view.messages.empty());

    ExpectTheMapShowsThePicture(editor, picture.width, picture.height, [&](int x, int y) {
        const BitmapColour c = picture.palette[static_cast<size_t>(picture.BitmapPixel(x, y))];
        // The colour is taken to the palette's form and back, since the set keeps five bits a
        // component and the picture eight. Compared directly, colours that differ only in the lost
        // bits would fail.
        return ToScreenColour(
            FromScreenColour({static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green),
                              static_cast<uint8_t>(c.blue)}));
    });
}

// Either picture or bmp is filled in, not both; the test writes bmp to a file when picture is
// empty.
struct RoundTripCase {
    const char* what;
    std::string picture;  // a fixture path, or empty for bmp
    std::string bmp;      // the picture's bytes
    std::vector<std::string> options;
    const char* tiles;  // what the set's line of standard output says
};

// The expected counts include the blank tile 0. With mirrors merged, 30 tiles give 30 + 1 = 31,
// although the picture has 50 x 25 = 1250 cells. With only equal tiles merged, the four
// orientations of a tile stay apart, so 100 tiles give 100 * 4 + 1 = 401.
std::vector<RoundTripCase> RoundTripCases() {
    // Without reduction the count follows the cells: 240 x 160 pixels are 30 x 20 = 600 cells and,
    // with the blank tile, 601. The 16 x 16 PNG has four cells, all different, hence 5.
    return {
        {"16 colours into bank 5, mirrors merged, a quarter of the cells blank, a 512x256 map",
         "",
         MakeBmp(4, 400, 200,
                 RandomTiles(30, 16, 3, 50,
                             [](int column, int row) { return (column + row) % 4 == 0; })),
         {"--map-size", "512x256", "--reduce", "flips", "--into-palette", "5"},
         "31 tiles"},
        {"256 colours, equal tiles merged, a 256x512 map",
         "",
         MakeBmp(8, 256, 256, RandomTiles(100, 256, 4, 32)),
         {"--map-size", "256x512", "--colours", "256"},
         "401 tiles"},
        {"no reduction: the GBA screen's 600 cells",
         "",
         MakeBmp(4, 240, 160, RandomTiles(5, 16, 5, 30)),
         {"--map-size", "256x256", "--reduce", "none"},
         "601 tiles"},
        {"an indexed PNG",
         FixturePath("im_8bit_16x16.png"),
         "",
         {"--map-size", "512x512"},
         "5 tiles"},
    };
}

// The user opens the saved set, presses "Map Editor" and loads the saved map:
// the map shows the picture.
TEST(ExportScreen, EditorOpeningTheSavedFilesShowsThePictureExactly) {
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string picture = c.picture;
        if (picture.empty()) {
            picture = dir.File("picture.bmp");
            WriteFileBytes(picture, c.bmp);
        }
        // "screen" has to come first, as it selects the form; the case's options can follow in any
        // order.
        std::vector<std::string> args = {"screen",           picture,      "--save-set",
                                         dir.File("bg.tlx"), "--save-map", dir.File("bg.tlm")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const testing::ExportRun run = RunExportLibrary(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Without -f no C is written, so the two saved files are the whole report.
        EXPECT_EQ(run.out, "wrote " + dir.File("bg.tlx") + " (" + c.tiles + ")\nwrote " +
                               dir.File("bg.tlm") + "\n");
        ExpectTheEditorShowsThePicture(dir.File("bg.tlx"), dir.File("bg.tlm"), picture);
    }
}

// Two cells, the second the first mirrored left-right, into bank 3.
std::string TwoMirroredCells() {
    return MakeBmp(4, 16, 8, [](int x, int y) {
        // Columns 8 to 15 run backwards through 7 to 0, so x = 8 repeats x = 7 and x = 15 repeats
        // x = 0.
        const int cellX = x < 8 ? x : 15 - x;
        // Values run from 1 to 15, never 0, so no pixel looks like the blank tile. The top row of
        // the first cell is 1, 4, 7, 10, 13, 1, 4, 7, which is not its own reverse, so the second
        // cell can only match through a flip.
        return (cellX * 3 + y * 5 + cellX * y) % 15 + 1;
    });
}

TEST(ExportScreen, FilesOfTwoMirroredCellsByteForByte) {
    TempDir dir;
    const std::string picture = dir.File("two.bmp");
    WriteFileBytes(picture, TwoMirroredCells());
    // The exporter prints and stores the folder with a slash at its end, so the expected texts
    // need one too.
    const std::string folder = dir.Path().string() + "/";
    const testing::ExportRun run = RunExportLibrary(
        {"screen", picture, "--map-size", "256x256", "--reduce", "flips", "--into-palette", "3",
         "--save-set", dir.File("bg.tlx"), "--save-map", dir.File("bg.tlm"), "-f", "bg"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The set comes before the map, then the set's C and the map's C, each header ahead of its
    // source.
    EXPECT_EQ(run.out, "wrote " + folder + "bg.tlx (2 tiles)\nwrote " + folder + "bg.tlm\nwrote " +
                           folder + "bg.h\nwrote " + folder + "bg.c\nwrote " + folder +
                           "bg_map.h\nwrote " + folder + "bg_map.c\n");

    // The text map: tile 1, then tile 1 flipped left-right (bit 15), the rest
    // blank; the map's C names with "_map" added, in the map file's folder.
    std::string map = "%$TLM_FILE$%\n0002\n0.2\n" + Le32(0) + Le32(32) + Le32(32) + Le32(0);
    // The bank is not in these entries, though the tiles are in bank 3; it shows up in the
    // generated C below.
    map += Le16(0x0001) + Le16(0x8001);
    // Two entries are in place already, so this adds the other 1022 of 32 * 32.
    for (int i = 2; i < 32 * 32; ++i) map += Le16(0);
    map += folder + "\nbg_map\nbg_map\n" + Le16(0);
    EXPECT_EQ(ReadFileBytes(dir.File("bg.tlm")), map);

    // The set: the blank tile and the first cell, 8 x 8 in bank 3; the
    // bitmap's colours in entries 48 to 63 over the initial palette.
    const SpriteSetReadResult set = ReadSpriteSetFile(ReadFileBytes(dir.File("bg.tlx")));
    // The document is of use only after a complete load, so the test stops here otherwise.
    ASSERT_EQ(set.status, SpriteSetReadStatus::Loaded);
    const SpriteSet& tiles = set.document.set;
    EXPECT_EQ(set.document.cSource, (CSourceSettings{folder, "bg", "bg"}));
    EXPECT_EQ(tiles.is16Colour, 1);
    ASSERT_EQ(tiles.Count(), 2);
    // The blank tile is in bank 3 as well, like the tile made from the picture.
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(tiles.At(t).GetName(), "tile" + std::to_string(t));
        EXPECT_EQ(tiles.At(t).GetWidth(), 8);
        EXPECT_EQ(tiles.At(t).GetHeight(), 8);
        EXPECT_EQ(tiles.At(t).GetBank(), 3);
    }
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(tiles.At(0).GetPixel(i % 8, i / 8), 0);
        // The formula of TwoMirroredCells for its first eight columns, with x = i % 8 and y = i /
        // 8. For i = 10 that is x = 2, y = 1: (6 + 5 + 2) % 15 + 1 = 14.
        EXPECT_EQ(tiles.At(1).GetPixel(i % 8, i / 8),
                  (i % 8 * 3 + i / 8 * 5 + i % 8 * (i / 8)) % 15 + 1);
    }
    const Palette initial = MakeInitialPalette();
    for (int e = 0; e < 256; ++e) {
        // Bank 3 begins at entry 3 * 16 = 48, so i is the bitmap's own colour number there, and
        // outside 0 to 15 elsewhere. Those other entries must still be the initial palette's.
        const int i = e - 48;
        // For entry 49, i is 1 and the components are 48, 78 and 180. From there up some of the
        // sums pass 255 and wrap: at i = 15 the red sum is 566, which becomes 54.
        const PaletteEntry expected =
            i >= 0 && i < 16 ? FromScreenColour({static_cast<uint8_t>((i * 37 + 11) & 255),
                                                 static_cast<uint8_t>((i * 73 + 5) & 255),
                                                 static_cast<uint8_t>((i * 151 + 29) & 255)})
                             : initial[static_cast<size_t>(e)];
        EXPECT_EQ(tiles.palette[static_cast<size_t>(e)], expected) << "entry " << e;
    }

    // The C: what the editor's Generate C writes for the saved set and for
    // the saved map, and what the other two forms write for them.
    std::filesystem::create_directory(dir.File("editor"));
    std::filesystem::create_directory(dir.File("other"));
    // Read from the main folder, while the comparison runs write to "editor" and "other". The file
    // names are the same throughout, so in one folder they would overwrite what they are compared
    // with.
    const COutput setC = ReadCOutput(dir.Path(), "bg");
    const COutput mapC = ReadCOutput(dir.Path(), "bg_map");
    // The C holds GBA screen entries, with the bank in the top four bits and the left-right flip
    // in bit 10. So 3 * 0x1000 + 1 gives 0x3001, and the mirrored cell adds 0x0400 to make 0x3401.
    // In the saved map the flip was bit 15.
    EXPECT_THAT(mapC.source,
                StartsWith("const unsigned short bg_map_data[1024]=\n{\n0x3001, 0x3401,"));
    StartedWorkspace main;
    main.ws.LoadSpriteSet(dir.File("bg.tlx"));
    EXPECT_EQ(EditorGenerateC(main, dir.File("editor"), "bg", "bg"), setC);
    EditorWithMap editor(dir.File("bg.tlx"), dir.File("bg.tlm"));
    // No names are passed: the editor finds bg_map in the map file, where the screen form stored
    // it.
    EXPECT_TRUE(editor.GenerateC(dir.File("editor")).empty());
    EXPECT_EQ(ReadCOutput(dir.File("editor"), "bg_map"), mapC);
    // Here too the names come from the file, while -d takes the place of the stored folder.
    EXPECT_EQ(RunExportLibrary({"-q", "-d", dir.File("other"), dir.File("bg.tlx")}).status, 0);
    EXPECT_EQ(ReadCOutput(dir.File("other"), "bg"), setC);
    // The map file does not carry its tiles, so this form is told which set they come from.
    EXPECT_EQ(RunExportLibrary({"map", dir.File("bg.tlm"), "--tiles", dir.File("bg.tlx"), "-q",
                                "-d", dir.File("other")})
                  .status,
              0);
    EXPECT_EQ(ReadCOutput(dir.File("other"), "bg_map"), mapC);
}

TEST(ExportScreen, FolderAndArrayNamesAndAPngTakenAsItsBitmapTwin) {
    TempDir dir;
    // Only "c" itself is made; the folder below it that -d names is left out, to make the first
    // run of each kind fail.
    for (const char* folder : {"png", "bmp", "c"})
        std::filesystem::create_directory(dir.File(folder));
    for (const char* kind : {"png", "bmp"}) {
        const std::string input = FixturePath(
            std::string(kind) == "png" ? "im_4bit_16x16.png" : "png_twin_im_4bit_16x16.bmp");
        const std::string out = dir.File(kind) + "/";
        const testing::ExportRun run =
            RunExportLibrary({"screen", input, "--map-size", "256x256", "-q", "--save-set",
                              out + "s.tlx", "--save-map", out + "m.tlm", "-f", "title", "-a",
                              "ttl", "-d", dir.File(std::string("c/") + kind)});
        EXPECT_EQ(run.status, 1) << "no such C folder";
        // The set and map could have been written, as their folder exists; a missing C folder must
        // hold them back too.
        EXPECT_EQ(EntriesIn(dir.File(kind)), 0u) << "nothing written when one file cannot be made";
        std::filesystem::create_directory(dir.File(std::string("c/") + kind));
        // The very same command, now that the C folder exists, so the missing folder was the one
        // thing wrong before.
        const testing::ExportRun again =
            RunExportLibrary({"screen", input, "--map-size", "256x256", "-q", "--save-set",
                              out + "s.tlx", "--save-map", out + "m.tlm", "-f", "title", "-a",
                              "ttl", "-d", dir.File(std::string("c/") + kind)});
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out + again.err, "");
    }
    const SpriteSetReadResult png = ReadSpriteSetFile(ReadFileBytes(dir.File("png/s.tlx")));
    const SpriteSetReadResult bmp = ReadSpriteSetFile(ReadFileBytes(dir.File("bmp/s.tlx")));
    // Only the sets are compared, not the whole documents, since each stores its own C folder.
    EXPECT_EQ(png.document.set, bmp.document.set);
    EXPECT_EQ(png.document.cSource, (CSourceSettings{dir.File("c/png") + "/", "title", "ttl"}));
    EXPECT_EQ(ReadCOutput(dir.File("c/png"), "title"), ReadCOutput(dir.File("c/bmp"), "title"));
    EXPECT_EQ(ReadCOutput(dir.File("c/png"), "title_map"),
              ReadCOutput(dir.File("c/bmp"), "title_map"));
    const std::string header = ReadCOutput(dir.File("c/png"), "title_map").header;
    // The array name from -a, not the file name, forms the macro and the array, with _map added. A
    // 256x256 map has 32 * 32 = 1024 entries.
    EXPECT_NE(header.find(
                  "#define TTL_MAP_DATA_LEN 1024\nextern const unsigned short ttl_map_data[1024];"),
              std::string::npos);
    // The space after TTL_NO makes the search match the whole macro name, not a longer one that
    // begins alike.
    EXPECT_NE(ReadCOutput(dir.File("c/png"), "title").header.find("#define TTL_NO "),
              std::string::npos);
    // The folder given is the one both files store.
    const std::string map = ReadFileBytes(dir.File("png/m.tlm"));
    EXPECT_NE(map.find(dir.File("c/png") + "/\ntitle_map\nttl_map\n"), std::string::npos);
}

// As the editor's Generate C presets the folder of the file it was opened from.
TEST(ExportScreen, WithoutAFolderEachCGoesBesideItsFile) {
    TempDir dir;
    for (const char* folder : {"art", "maps"}) std::filesystem::create_directory(dir.File(folder));
    WriteFileBytes(dir.File("two.bmp"), TwoMirroredCells());
    // The paths are relative, so the executable is started in the temporary folder.
    const testing::ExportRun run =
        RunExportExecutable({"screen", "two.bmp", "--map-size", "256x256", "-q", "--save-set",
                             "art/t.tlx", "--save-map", "maps/t.tlm", "-f", "two"},
                            dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    // The set and its two C files. The map's pair must not be here but beside the map, where the
    // same count is expected.
    EXPECT_EQ(EntriesIn(dir.File("art")), 3u);
    EXPECT_FALSE(ReadCOutput(dir.File("art"), "two").source.empty());
    EXPECT_EQ(EntriesIn(dir.File("maps")), 3u);
    EXPECT_FALSE(ReadCOutput(dir.File("maps"), "two_map").source.empty());
    // Without -a, the name given with -f serves for the arrays as well, so two_map is stored
    // twice.
    EXPECT_NE(ReadFileBytes(dir.File("maps/t.tlm")).find("maps/\ntwo_map\ntwo_map\n"),
              std::string::npos);
}

// The bytes in bmp need not be a bitmap; one case puts plain text there.
struct ScreenRefusal {
    const char* what;
    std::string bmp;
    std::vector<std::string> options;  // after the picture; <D> stands for the folder
    int status;
    const char* err;  // up to the usage text; <D> for the folder
};

// Cases with status 1 fail over the picture, the names or the outputs; those with status 2 fail on
// the command line. The picture is always written as in/picture.c, which lets one case aim its C
// at it.
std::vector<ScreenRefusal> ScreenRefusals() {
    const std::string small = MakeBmp(4, 16, 8);
    const std::vector<std::string> saves = {"--save-set", "<D>/s.tlx", "--save-map", "<D>/m.tlm"};
    // Adds the two outputs the form insists on, so that a case lacks them only when that is its
    // point.
    const auto with = [&saves](std::vector<std::string> options) {
        options.insert(options.end(), saves.begin(), saves.end());
        return options;
    };
    // The picture has 32 x 32 = 1024 cells, and no two are alike. With the blank tile that makes
    // 1025, one more than a text map can address.
    const std::string distinct1024 = MakeBmp(8, 256, 256, [](int x, int y) {
        const int cell = x / 8 + y / 8 * 32;
        // The first two pixels of a cell spell its number. Cell 300, at column 12 and row 9, gets
        // 300 % 256 = 44 and 300 / 256 + 1 = 2. The + 1 keeps the second pixel from being 0, so no
        // cell equals the blank tile. A mirrored cell would have its marks at another edge, so
        // merging flips saves nothing.
        return x % 8 == 0 && y % 8 == 0 ? cell % 256
                                        : (x % 8 == 1 && y % 8 == 0 ? cell / 256 + 1 : 0);
    });
    // Numbers sit just past a limit where they can: 264 is 256 plus one tile, so the multiple-of-8
    // rule is met and the map size is what fails. "thirteen_char" has 13 characters, and with _map
    // 17, over the 16 a name may have. The path with /./ is spelt differently but reaches the same
    // file, so outputs cannot be compared as text.
    return {
        {"width not a multiple of 8", MakeBmp(4, 20, 8), with({"--map-size", "256x256"}), 1,
         "tilvane-export: The picture is 20 x 8 pixels; it is cut into 8x8 tiles, so its width and "
         "height must be multiples of 8\n"},
        {"smaller than one tile", MakeBmp(4, 8, 4), with({"--map-size", "256x256"}), 1,
         "tilvane-export: The picture is 8 x 4 pixels; it is cut into 8x8 tiles, so its width and "
         "height must be multiples of 8\n"},
        {"taller than the map", MakeBmp(4, 256, 264), with({"--map-size", "256x256"}), 1,
         "tilvane-export: The picture is 256 x 264 pixels, larger than the 256x256 map\n"},
        {"wider than the map", MakeBmp(4, 264, 8), with({"--map-size", "256x512"}), 1,
         "tilvane-export: The picture is 264 x 8 pixels, larger than the 256x512 map\n"},
        {"256 colours as 16, a tile of more than 15", MakeBmp(8, 8, 8),
         with({"--map-size", "256x256", "--colours", "16"}), 1,
         "tilvane-export: The tile at column 0, row 0 (pixels 0, 0) has 55 colours besides colour "
         "0; a 16-colour tile can show at most 15\n"},
        {"a bank for 256 colours", MakeBmp(8, 8, 8),
         with({"--map-size", "256x256", "--into-palette", "2"}), 1,
         "tilvane-export: --into-palette is for 16-colour tiles; the set has 256 colours\n"},
        {"1025 different tiles", distinct1024, with({"--map-size", "256x256"}), 1,
         "tilvane-export: The picture has 1025 different tiles, the blank tile 0 included; a text "
         "map can address at most 1024 (--reduce flips keeps mirrored tiles once)\n"},
        {"1025 different tiles with mirrors merged", distinct1024,
         with({"--map-size", "256x256", "--reduce", "flips"}), 1,
         "tilvane-export: The picture has 1025 different tiles, the blank tile 0 included; a text "
         "map can address at most 1024\n"},
        {"a full screen without reduction", MakeBmp(4, 256, 256, [](int, int) { return 0; }),
         with({"--map-size", "256x256", "--reduce", "none"}), 1,
         "tilvane-export: The picture needs 1025 tiles, one for each of its 1024 cells and the "
         "blank tile 0; a text map can address at most 1024 (--reduce tiles keeps equal tiles "
         "once)\n"},
        {"a file name with no room for _map", small,
         with({"--map-size", "256x256", "-f", "thirteen_char", "-a", "bg"}), 1,
         "tilvane-export: The file name \"thirteen_char\" leaves no room for \"_map\" in the file "
         "name of the map's C (at most 12 characters); give a shorter one with --file\n"},
        {"an array name that is no identifier", small,
         with({"--map-size", "256x256", "-f", "title-bg"}), 1,
         "tilvane-export: The array name \"title-bg\" is not a C identifier (letters, digits and "
         "underscores, not beginning with a digit); give another with --array\n"},
        {"two outputs at one file",
         small,
         {"--map-size", "256x256", "--save-set", "<D>/s.tlx", "--save-map", "<D>/./s.tlx"},
         1,
         "tilvane-export: <D>/s.tlx and <D>/./s.tlx are the same file; give each output a file of "
         "its own\n"},
        {"a C file over the picture",
         small,
         {"--map-size", "256x256", "--save-set", "<D>/s.tlx", "--save-map", "<D>/m.tlm", "-f",
          "picture", "-a", "p", "-d", "<D>/in"},
         1,
         "tilvane-export: <D>/in/picture.c is the picture itself; it would be overwritten\n"},
        {"a map file that cannot be made",
         small,
         {"--map-size", "256x256", "--save-set", "<D>/s.tlx", "--save-map", "<D>/none/m.tlm"},
         1,
         "tilvane-export: <D>/none/m.tlm: Failed to open file\n"},
        {"a device as the map file",
         small,
         {"--map-size", "256x256", "--save-set", "<D>/s.tlx", "--save-map", "/dev/null"},
         1,
         "tilvane-export: /dev/null: Failed to open file It is not a plain file (a device or a "
         "pipe), so it was left alone.\n"},
        {"not a picture", "hello", with({"--map-size", "256x256"}), 1,
         "tilvane-export: Not a Windows/OS2 Bitmap\n"},
        {"no map size", small, saves, 2,
         "tilvane-export: tilvane-export screen needs --map-size\n"},
        {"a map size of a rotate/scale map", small, with({"--map-size", "1024x1024"}), 2,
         "tilvane-export: --map-size: '1024x1024' is not 256x256, 512x256, 256x512 or 512x512\n"},
        {"no map file",
         small,
         {"--map-size", "256x256", "--save-set", "<D>/s.tlx"},
         2,
         "tilvane-export: tilvane-export screen needs --save-set SET.tlx and --save-map MAP.tlm\n"},
        {"an unknown reduction", small, with({"--map-size", "256x256", "--reduce", "all"}), 2,
         "tilvane-export: --reduce: 'all' is not none, tiles or flips\n"},
        {"a folder without C", small, with({"--map-size", "256x256", "-d", "<D>"}), 2,
         "tilvane-export: -d goes with -f, which writes the C files\n"},
        {"an array name without C", small, with({"--map-size", "256x256", "-a", "bg"}), 2,
         "tilvane-export: -a goes with -f, which writes the C files\n"},
        {"an option of the sprite form", small, with({"--map-size", "256x256", "--multiple"}), 2,
         "tilvane-export: --multiple is not an option of tilvane-export screen\n"},
        {"an option of the map form", small, with({"--map-size", "256x256", "--tiles", "t.tlx"}), 2,
         "tilvane-export: --tiles is not an option of tilvane-export screen\n"},
    };
}

// The search goes on behind the inserted folder, so a folder name that itself held the mark would
// not be replaced over and over. Text without the mark, such as /dev/null, comes back unchanged.
std::string InFolder(std::string text, const std::string& folder) {
    for (size_t at = text.find("<D>"); at != std::string::npos;
         at = text.find("<D>", at + folder.size()))
        text.replace(at, 3, folder);
    return text;
}

TEST(ExportScreen, RefusalsWithTheirStatusAndMessageWriteNothing) {
    for (const ScreenRefusal& r : ScreenRefusals()) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        const std::string folder = dir.Path().string();
        std::filesystem::create_directory(dir.File("in"));
        // The .c name does not matter for reading, because the content decides the kind. It is
        // there for the case whose C file would replace the picture.
        const std::string picture = dir.File("in/picture.c");
        WriteFileBytes(picture, r.bmp);
        // A set file already there stays as it was.
        WriteFileBytes(dir.File("s.tlx"), "the previous set");
        std::vector<std::string> args = {"screen", picture};
        // The options hold the mark because the temporary folder is not known when the table is
        // made.
        for (const std::string& option : r.options) args.push_back(InFolder(option, folder));

        const testing::ExportRun run = RunExportLibrary(args);
        EXPECT_EQ(run.status, r.status);
        EXPECT_EQ(run.out, "");
        const std::string err = InFolder(r.err, folder);
        if (r.status == 2) {
            // The message comes first, with the usage text somewhere after it; for status 1 the
            // message must be all there is.
            EXPECT_THAT(run.err, StartsWith(err));
            EXPECT_NE(run.err.find(std::string("\n").append(ExportUsage())), std::string::npos);
        } else {
            EXPECT_EQ(run.err, err);
        }
        EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "the picture's folder and the previous set";
        EXPECT_EQ(EntriesIn(dir.File("in")), 1u);
        // Many cases name this file with --save-set, one of them with a map file that cannot be
        // made. The old content survives only if the set is not opened for writing until the other
        // outputs are known to work.
        EXPECT_EQ(ReadFileBytes(dir.File("s.tlx")), "the previous set");
    }
}

TEST(ExportScreen, ExecutableWritesTheFilesAndTheirCInTheCurrentFolder) {
    TempDir dir;
    WriteFileBytes(dir.File("two.bmp"), TwoMirroredCells());
    // No bank and no --reduce flips this time, and the size is given in the joined form with =.
    const testing::ExportRun run =
        RunExportExecutable({"screen", "two.bmp", "--map-size=512x512", "--save-set", "t.tlx",
                             "--save-map", "t.tlm", "-f", "two"},
                            dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    // Without flips merged, the mirrored cell is a tile of its own: the blank one and two more
    // make 3. Paths are reported as they were given, relative ones included.
    EXPECT_EQ(run.out,
              "wrote t.tlx (3 tiles)\nwrote t.tlm\nwrote two.h\nwrote two.c\nwrote two_map.h\n"
              "wrote two_map.c\n");
    // The second cell is tile 2 and not tile 1 flipped, and in bank 0 the top four bits stay
    // clear. A 512x512 map has 64 * 64 = 4096 entries.
    EXPECT_THAT(ReadCOutput(dir.Path(), "two_map").source,
                StartsWith("const unsigned short two_map_data[4096]=\n{\n0x0001, 0x0002, 0x0000,"));
}

}  // namespace
}  // namespace tilvane
