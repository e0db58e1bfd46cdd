// tilvane-export screen on pictures taken by their colours: true-colour
// pictures, indexed ones of more colours than the mode holds, a transparent
// colour, palette banks, rotate/scale maps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/bmp_bytes.h"
#include "app/export_options.h"
#include "app/export_test_support.h"
#include "app/map_editor_path.h"
#include "app/screen_pictures.h"
#include "core/colour.h"
#include "core/screen/colour_picture.h"
#include "formats/bmp_fixture_pattern.h"
#include "formats/indexed_image.h"
#include "formats/sprite_set_file.h"
#include "formats/true_colour_image.h"
#include "support/map_file_support.h"

namespace tilvane {
namespace {

using testing::BankColour;
using testing::COutput;
using testing::EditorWithMap;
using testing::ExpectTheMapShowsThePicture;
using testing::FixturePath;
using testing::FromBanks;
using testing::Le16;
using testing::Le32;
using testing::MakeBmp;
using testing::MakeBmp24;
using testing::ReadCOutput;
using testing::ReadFileBytes;
using testing::RunExportLibrary;
using ::testing::StartsWith;
using testing::TempDir;
using testing::WriteFileBytes;

// Counts what lies directly in dir, files and folders alike, without descending into folders. The
// {} becomes a default-constructed directory_iterator, which is the end of the range.
size_t EntriesIn(const std::filesystem::path& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// The picture as the screen form takes it by its colours.
ColourPicture PictureByColours(const std::string& path,
                               const std::optional<BitmapColour>& transparent) {
    // An indexed file yields a bitmap, whose palette supplies the colours. A file that yields none
    // is read a second time as true colour, where the transparent colour is passed to the reader
    // itself.
    const IndexedImage image = ReadIndexedImage(path);
    if (image.bitmap) return ColourPictureOf(*image.bitmap, transparent);
    const TrueColourRead read = ReadTrueColourPictureFile(path, transparent);
    // EXPECT_ and not ASSERT_, since ASSERT_ needs a function that returns void. After a failed
    // read the test is marked as failed and goes on with an empty picture.
    EXPECT_TRUE(read.picture) << read.failure.text;
    return read.picture.value_or(ColourPicture{});
}

// The user opens the saved set, presses "Map Editor" and loads the saved
// map: every cell shows the picture's colours, transparent pixels the
// backdrop (palette entry 0); beyond the picture every cell is blank.
void ExpectTheEditorShowsThePicture(const std::string& set, const std::string& map,
                                    const ColourPicture& picture) {
    // Reads both files back through the editor, so the set and the map are checked together: a
    // wrong tile number, bank or palette entry shows as a wrong pixel. A failed ASSERT_ leaves
    // this helper only, and the caller's loop goes on to its next case.
    EditorWithMap editor(set, map);
    ASSERT_TRUE(editor.opened) << "the set serves as a tile set";
    ASSERT_TRUE(editor.Loaded());
    EXPECT_TRUE(editor.loadMessages.empty());
    // Taken from the set that was opened, so transparent pixels are compared with entry 0 whatever
    // colour it holds. The tests that care about that colour check the entry themselves.
    const ScreenColour backdrop = ToScreenColour(editor.main.ws.spriteSet.palette[0]);
    ExpectTheMapShowsThePicture(editor, picture.width, picture.height, [&](int x, int y) {
        // The picture holds 16-bit colours, so the comparison is made after the reduction from 24
        // bits: two source colours that reduce to one value count as equal here.
        const uint16_t colour = picture.At(x, y);
        return colour == ColourPicture::kTransparent ? backdrop
                                                     : ToScreenColour(PaletteEntryOf(colour));
    });
}

// One run of the screen form that must succeed. The options follow the picture and the two save
// options, which the test adds itself.
struct ColourCase {
    const char* what;
    std::string picture;  // a fixture path, or empty for bytes
    std::string bytes;
    std::vector<std::string> options;
    // A null pointer leaves the standard output of the case unchecked; the pixels are compared all
    // the same.
    const char* tiles;  // what the set's line of standard output says
    // Must agree with --transparent in the options: the expected picture is built from this field,
    // the program's from the option.
    std::optional<BitmapColour> transparent;
};

// Tile counts include the blank tile 0. The first case has 30 x 20 = 600 cells, so 601 tiles; the
// 64 x 64 picture has 64 cells, of which the 16 with (c + r) % 4 == 0 are transparent, so 48 + 1 =
// 49. In the 1024 x 1024 picture x / 8 % 4 gives 4 groups and y / 8 * 3 gives 5 different starts
// modulo 15, so 20 + 1 = 21.
std::vector<ColourCase> ColourCases() {
    // The option writes this colour as ff00FF, so the case also covers hexadecimal digits of both
    // letter cases.
    const BitmapColour magenta{255, 0, 255};
    // The indexed picture of the 16-colour case keeps each cell inside one group of 15 indexes: 1
    // to 15, 16 to 30 or 31 to 45, by (x / 8 + y / 8) % 3. A cell that mixed groups could need
    // more colours than a bank has room for.
    return {
        {"a 24-bit bitmap of five banks, the GBA's screen, mirrors merged",
         "",
         MakeBmp24(240, 160, FromBanks(5, 30, 20, 1)),
         {"--map-size", "256x256", "--reduce", "flips"},
         "601 tiles in 5 palette banks",
         std::nullopt},
        {"sixteen banks, 1023 tiles and the blank one",
         "",
         MakeBmp24(
             256, 256,
             FromBanks(16, 32, 32, 2, {0, 0, 0}, [](int c, int r) { return c == 0 && r == 0; })),
         {"--map-size", "256x256", "--transparent", "000000"},
         "1024 tiles in 16 palette banks",
         BitmapColour{0, 0, 0}},
        {"a PNG with transparent pixels, from bank 4",
         FixturePath("tc_screen_rgba_64x48.png"),
         "",
         {"--map-size", "512x256", "--into-palette", "4", "--reduce", "flips"},
         nullptr,
         std::nullopt},
        {"a transparent colour, three banks at most",
         "",
         MakeBmp24(64, 64,
                   FromBanks(3, 8, 8, 3, magenta, [](int c, int r) { return (c + r) % 4 == 0; })),
         {"--map-size", "256x256", "--transparent", "ff00FF", "--banks", "3"},
         "49 tiles in 3 palette banks",
         magenta},
        {"an indexed picture of 256 colours as 16-colour tiles",
         "",
         MakeBmp(8, 48, 32,
                 [](int x, int y) { return (x / 8 + y / 8) % 3 * 15 + (x * y) % 15 + 1; }),
         {"--map-size", "256x256", "--colours", "16"},
         nullptr,
         std::nullopt},
        {"a true-colour picture as 256 colours",
         "",
         MakeBmp24(80, 40, FromBanks(12, 10, 5, 4)),
         {"--map-size", "256x256", "--colours", "256"},
         "51 tiles",
         std::nullopt},
        {"a rotate/scale map of 1024x1024 pixels",
         "",
         MakeBmp24(1024, 1024,
                   [](int x, int y) { return BankColour(x / 8 % 4, (y / 8 * 3 + x % 8) % 15); }),
         {"--map-size", "1024x1024", "--rotate-scale"},
         "21 tiles",
         std::nullopt},
        {"an indexed picture on a rotate/scale map, equal tiles merged",
         "",
         MakeBmp(8, 96, 64, testing::RandomTiles(40, 256, 9, 12)),
         {"--map-size", "128x128", "--rotate-scale"},
         nullptr,
         std::nullopt},
    };
}

TEST(ExportColourScreen, EditorOpeningTheSavedFilesShowsThePictureExactly) {
    for (const ColourCase& c : ColourCases()) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string picture = c.picture;
        // Cases without a fixture bring their bytes along, which become a file in the case's own
        // folder. The folder is new for each case, so no output of an earlier one can be mistaken
        // for this one's.
        if (picture.empty()) {
            picture = dir.File("picture.bmp");
            WriteFileBytes(picture, c.bytes);
        }
        std::vector<std::string> args = {"screen",           picture,      "--save-set",
                                         dir.File("bg.tlx"), "--save-map", dir.File("bg.tlm")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const testing::ExportRun run = RunExportLibrary(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        if (c.tiles != nullptr) {
            // The whole output is compared: the set's line, then the map's, and nothing after
            // them, because without -f no C files are written.
            EXPECT_EQ(run.out, "wrote " + dir.File("bg.tlx") + " (" + c.tiles + ")\nwrote " +
                                   dir.File("bg.tlm") + "\n");
        }
        ExpectTheEditorShowsThePicture(dir.File("bg.tlx"), dir.File("bg.tlm"),
                                       PictureByColours(picture, c.transparent));
    }
}

// A 256-colour PNG as 16-colour tiles: its colour 0 and its palette entry of
// alpha 0 (entry 5; entry 6 has alpha 128) show the backdrop.
TEST(ExportColourScreen, APaletteEntryOfAlphaZeroIsTransparent) {
    TempDir dir;
    const testing::ExportRun run = RunExportLibrary(
        {"screen", FixturePath("tc_palette_trns_16x8.png"), "--map-size", "256x256", "--colours",
         "16", "--save-set", dir.File("bg.tlx"), "--save-map", dir.File("bg.tlm")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The first cell shows indexes 0 to 14 and the second 8 to 19 and 0 to 2. Without 0 and 5 that
    // makes 18 colours together, more than the 15 of one bank, hence two banks; the two cells and
    // the blank tile make three tiles.
    EXPECT_EQ(run.out, "wrote " + dir.File("bg.tlx") + " (3 tiles in 2 palette banks)\nwrote " +
                           dir.File("bg.tlm") + "\n");
    // Built from the fixture's formula and not with PictureByColours, which would take the alpha
    // values through the picture readers and so could not show an error in them.
    ColourPicture picture;
    picture.width = 16;
    picture.height = 8;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The palette index at this pixel. x + y reaches 22, so the 20 colours start again in
            // the lower right: at (15, 7) the index is 2.
            const int i = (x + y) % 20;
            // Only alpha 0 makes an entry transparent. Entry 6, half transparent in the file, is
            // expected in its full colour (72, 183, 40).
            picture.pixels.push_back(i == 0 || i == 5 ? ColourPicture::kTransparent
                                                      : GbaColourOf(i * 12, 255 - i * 12, 40));
        }
    }
    ExpectTheEditorShowsThePicture(dir.File("bg.tlx"), dir.File("bg.tlm"), picture);
    // The backdrop is the picture's colour 0.
    const SpriteSetReadResult set = ReadSpriteSetFile(ReadFileBytes(dir.File("bg.tlx")));
    // ASSERT_, because the palette read next means nothing if the set did not load.
    ASSERT_EQ(set.status, SpriteSetReadStatus::Loaded);
    // Colour 0 is (0, 255, 40) in 8 bits a channel; divided by 8 that is 0, 31 and 5.
    EXPECT_EQ(set.document.set.palette[0], (PaletteEntry{0, 31, 5}));
}

// Two cells of one pattern of 15 colours, from two groups no bank holds
// together, into banks 2 and 3: the same indexes in two banks.
TEST(ExportColourScreen, FilesOfTwoBanksByteForByte) {
    TempDir dir;
    const std::string picture = dir.File("two.bmp");
    // x / 8 picks the colour group, 0 for the left cell and 1 for the right. x % 8 + y runs from 0
    // to 14, so each cell shows all 15 colours of its group and fills a bank alone.
    WriteFileBytes(picture, MakeBmp24(16, 8, [](int x, int y) {
                       return BankColour(x / 8, (x % 8 + y) % 15);
                   }));
    // Ends in a slash because the map file stores the folder that way, and the expected bytes
    // below are built from the same string.
    const std::string folder = dir.Path().string() + "/";
    const testing::ExportRun run = RunExportLibrary(
        {"screen", picture, "--map-size", "256x256", "--into-palette", "2", "--save-set",
         dir.File("bg.tlx"), "--save-map", dir.File("bg.tlm"), "-f", "bg"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + folder + "bg.tlx (3 tiles in 2 palette banks)\nwrote " + folder +
                           "bg.tlm\nwrote " + folder + "bg.h\nwrote " + folder + "bg.c\nwrote " +
                           folder + "bg_map.h\nwrote " + folder + "bg_map.c\n");

    // A map of 256 x 256 pixels is 32 x 32 cells, hence the two 32s. The first number is 0 here
    // and 1 in the rotate/scale test.
    std::string map = "%$TLM_FILE$%\n0002\n0.2\n" + Le32(0) + Le32(32) + Le32(32) + Le32(0);
    // The entries in the file hold tile numbers without a bank. The bank appears in the C output
    // only, in the top four bits: tile 1 in bank 2 is 0x2001 and tile 2 in bank 3 is 0x3002.
    map += Le16(0x0001) + Le16(0x0002);
    // Starts at 2 because the picture covers two cells; the other 1022 show the blank tile.
    for (int i = 2; i < 32 * 32; ++i) map += Le16(0);
    map += folder + "\nbg_map\nbg_map\n" + Le16(0);
    EXPECT_EQ(ReadFileBytes(dir.File("bg.tlm")), map);

    const SpriteSetReadResult set = ReadSpriteSetFile(ReadFileBytes(dir.File("bg.tlx")));
    ASSERT_EQ(set.status, SpriteSetReadStatus::Loaded);
    const SpriteSet& tiles = set.document.set;
    EXPECT_EQ(tiles.is16Colour, 1);
    ASSERT_EQ(tiles.Count(), 3);
    // The blank tile belongs to the first bank in use, here 2 from --into-palette, which is why
    // blank cells come out as 0x2000 in the C and not as 0.
    const int banks[] = {2, 2, 3};
    // Tiles 1 and 2 must hold the same pixels and differ in the bank alone. They stay two tiles
    // even so, since the bank is kept with the tile.
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(tiles.At(t).GetName(), "tile" + std::to_string(t));
        EXPECT_EQ(tiles.At(t).GetBank(), banks[t]);
        for (int i = 0; i < 64; ++i) {
            // Colours numbered as the first cell shows them: (x + y) % 15 + 1.
            const int want = t == 0 ? 0 : (i % 8 + i / 8) % 15 + 1;
            EXPECT_EQ(tiles.At(t).GetPixel(i % 8, i / 8), want) << "tile " << t << " pixel " << i;
        }
    }
    // The backdrop (black: no colour is transparent) in entry 0 and in entry
    // 0 of both banks; each bank's colours from entry 1; the rest as the
    // initial palette has it.
    const Palette initial = MakeInitialPalette();
    for (int e = 0; e < 256; ++e) {
        PaletteEntry want = initial[static_cast<size_t>(e)];
        // Bank b starts at entry 16 * b, so 32 and 48 are entry 0 of banks 2 and 3. Pixels of
        // index 0 show the backdrop, never these two, but they are filled with it as well.
        if (e == 0 || e == 32 || e == 48) want = {};
        // Entries 33 to 47 are colours 0 to 14 of group 0, in the order in which the first cell
        // shows them.
        if (e > 32 && e < 48)
            want = FromScreenColour({static_cast<uint8_t>(BankColour(0, e - 33).red),
                                     static_cast<uint8_t>(BankColour(0, e - 33).green),
                                     static_cast<uint8_t>(BankColour(0, e - 33).blue)});
        // Entries 49 to 63 hold group 1 in the same way: entry 49 is its colour 0, entry 63 its
        // colour 14.
        if (e > 48 && e < 64)
            want = FromScreenColour({static_cast<uint8_t>(BankColour(1, e - 49).red),
                                     static_cast<uint8_t>(BankColour(1, e - 49).green),
                                     static_cast<uint8_t>(BankColour(1, e - 49).blue)});
        EXPECT_EQ(tiles.palette[static_cast<size_t>(e)], want) << "entry " << e;
    }
    // The map's C carries each tile's bank.
    EXPECT_THAT(ReadCOutput(dir.Path(), "bg_map").source,
                StartsWith("const unsigned short bg_map_data[1024]=\n{\n0x2001, 0x3002, 0x2000,"));
    EditorWithMap editor(dir.File("bg.tlx"), dir.File("bg.tlm"));
    // A folder of its own, since the editor writes the same file names and would otherwise replace
    // the very files it is compared with.
    std::filesystem::create_directory(dir.File("editor"));
    EXPECT_TRUE(editor.GenerateC(dir.File("editor")).empty());
    EXPECT_EQ(ReadCOutput(dir.File("editor"), "bg_map"), ReadCOutput(dir.Path(), "bg_map"));
}

// A rotate/scale map file and its C: one byte a cell, no flips, 256 colours.
TEST(ExportColourScreen, ARotateScaleMapByteForByte) {
    TempDir dir;
    const std::string picture = dir.File("rs.bmp");
    // Three cells of two colours each: 0 and 5, then 1 and 6, then 2 and 7, alternating by column.
    // No two are equal, so with the blank tile the set has four tiles.
    WriteFileBytes(picture,
                   MakeBmp24(24, 8, [](int x, int) { return BankColour(0, x / 8 + (x % 2) * 5); }));
    const testing::ExportRun run = RunExportLibrary(
        {"screen", picture, "--map-size", "128x128", "--rotate-scale", "-q", "--save-set",
         dir.File("rs.tlx"), "--save-map", dir.File("rs.tlm"), "-f", "rs"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string map = "%$TLM_FILE$%\n0002\n0.2\n" + Le32(1) + Le32(16) + Le32(16) + Le32(0);
    // The map file keeps 16 bits a cell even for a rotate/scale map; only the C output packs cells
    // into bytes.
    map += Le16(1) + Le16(2) + Le16(3);
    for (int i = 3; i < 16 * 16; ++i) map += Le16(0);
    map += dir.Path().string() + "/\nrs_map\nrs_map\n" + Le16(0);
    EXPECT_EQ(ReadFileBytes(dir.File("rs.tlm")), map);
    // Two cells share one short, the left one in the low byte: cells 1 and 2 give 0x0201, cell 3
    // and a blank one 0x0003. The 16 x 16 = 256 cells therefore take 128 values.
    const COutput c = ReadCOutput(dir.Path(), "rs_map");
    EXPECT_THAT(c.source,
                StartsWith("const unsigned short rs_map_data[128]=\n{\n0x0201, 0x0003, 0x0000,"));
    EXPECT_NE(
        c.header.find("#define RS_MAP_ROT 1\n\n#define RS_MAP_COL 128\n\n#define RS_MAP_SIZE 0\n"),
        std::string::npos);
    const SpriteSetReadResult set = ReadSpriteSetFile(ReadFileBytes(dir.File("rs.tlx")));
    ASSERT_EQ(set.status, SpriteSetReadStatus::Loaded);
    // The set is a 256-colour one although the picture has six colours, because a rotate/scale
    // entry has no room for a bank.
    EXPECT_EQ(set.document.set.is16Colour, 0);
    EXPECT_EQ(set.document.set.Count(), 4);
}

// One run that must fail. The picture is written from bytes first, so the folder holds exactly one
// file before the program starts.
struct Refusal {
    const char* what;
    std::string bytes;
    std::vector<std::string> options;  // after the picture and the two saves
    // 1 where the message is the whole error output, 2 where the usage text follows it.
    int status;
    const char* err;  // up to the usage text
};

std::vector<Refusal> Refusals() {
    // Two cells that convert without trouble, so a case that uses this picture is refused for its
    // options.
    const std::string small = MakeBmp24(16, 8, FromBanks(2, 2, 1, 5));
    // Every cell its number in bits: 1024 different tiles and the blank one.
    const std::string distinct = MakeBmp24(256, 256, [](int x, int y) {
        // Cells are numbered 0 to 1023, row by row, 32 to a row.
        const int cell = x / 8 + y / 8 * 32;
        // The pixel's number inside its tile, 0 to 63. The first ten pixels spell the cell number,
        // lowest bit first: cell 33 has pixels 0 and 5 in the other colour. Cell 0 is all one
        // colour but not transparent, so it does not merge with the blank tile, and the count is
        // 1025.
        const int bit = x % 8 + y % 8 * 8;
        return bit < 10 && (cell >> bit & 1) != 0 ? BankColour(0, 1) : BankColour(0, 2);
    });
    // The banks left after --into-palette 14 are 14 and 15, so its message speaks of 2 although
    // --banks is not given.
    return {
        {"a tile of 16 colours",
         MakeBmp24(32, 16,
                   [](int x, int y) {
                       // Only the last cell is overfull: y % 2 picks one of two groups and x % 8
                       // one of eight colours, 16 in all. The other cells have a single colour, so
                       // the message must name column 3, row 1.
                       return x >= 24 && y >= 8 ? BankColour(y % 2, x % 8) : BankColour(0, 0);
                   }),
         {"--map-size", "256x256"},
         1,
         "tilvane-export: The tile at column 3, row 1 (pixels 24, 8) has 16 colours besides "
         "colour 0; a 16-colour tile can show at most 15\n"},
        {"more banks than --banks",
         MakeBmp24(24, 8, FromBanks(3, 3, 1, 6)),
         {"--map-size", "256x256", "--banks", "2"},
         1,
         "tilvane-export: The picture's tiles need 3 palette banks of 15 colours; 2 banks are "
         "allowed from bank 0\n"},
        {"more banks than are left after --into-palette",
         MakeBmp24(24, 8, FromBanks(3, 3, 1, 6)),
         {"--map-size", "256x256", "--into-palette", "14"},
         1,
         "tilvane-export: The picture's tiles need 3 palette banks of 15 colours; 2 banks are "
         "allowed from bank 14\n"},
        {"256 colours as 256-colour tiles",
         MakeBmp24(16, 16,
                   [](int x, int y) {
                       // x and y run from 0 to 15, so this gives 16 x 16 different colours. Steps
                       // of 16 stay apart when a channel is reduced to 5 bits, so the count is
                       // still 256.
                       return BitmapColour{x * 16, y * 16, 8};
                   }),
         {"--map-size", "256x256", "--colours", "256"},
         1,
         "tilvane-export: The picture has 256 colours besides colour 0; a 256-colour palette "
         "holds 255\n"},
        {"1025 different tiles",
         distinct,
         {"--map-size", "256x256"},
         1,
         "tilvane-export: The picture has 1025 different tiles, the blank tile 0 included; a text "
         "map can address at most 1024 (--reduce flips keeps mirrored tiles once)\n"},
        {"257 tiles on a rotate/scale map",
         distinct,
         {"--map-size", "256x256", "--rotate-scale"},
         1,
         "tilvane-export: The picture has 1025 different tiles, the blank tile 0 included; a "
         "rotate/scale map can address at most 256\n"},
        {"larger than the rotate/scale map",
         MakeBmp24(136, 8, FromBanks(1, 17, 1, 8)),
         {"--map-size", "128x128", "--rotate-scale"},
         1,
         "tilvane-export: The picture is 136 x 8 pixels, larger than the 128x128 map\n"},
        {"a bank count for 256 colours",
         small,
         {"--map-size", "256x256", "--colours", "256", "--banks", "2"},
         1,
         "tilvane-export: --banks is for 16-colour tiles; the set has 256 colours\n"},
        {"a bank count for an indexed picture of 256 colours",
         MakeBmp(8, 8, 8),
         {"--map-size", "256x256", "--banks", "2"},
         1,
         "tilvane-export: --banks is for 16-colour tiles; the set has 256 colours\n"},
        {"flips on a rotate/scale map",
         small,
         {"--map-size", "256x256", "--rotate-scale", "--reduce", "flips"},
         2,
         "tilvane-export: --reduce flips: a rotate/scale map entry has no flips\n"},
        {"16 colours on a rotate/scale map",
         small,
         {"--map-size", "256x256", "--rotate-scale", "--colours", "16"},
         2,
         "tilvane-export: --colours 16: a rotate/scale map shows 256-colour tiles only\n"},
        {"a text map size on a rotate/scale map",
         small,
         {"--map-size", "512x256", "--rotate-scale"},
         2,
         "tilvane-export: --map-size: '512x256' is not 128x128, 256x256, 512x512 or 1024x1024 "
         "(--rotate-scale)\n"},
        {"a colour that is not RRGGBB",
         small,
         {"--map-size", "256x256", "--transparent", "#ff00ff"},
         2,
         "tilvane-export: --transparent: '#ff00ff' is not a colour RRGGBB in hexadecimal\n"},
        {"no banks",
         small,
         {"--map-size", "256x256", "--banks", "0"},
         2,
         "tilvane-export: --banks: '0' is not a number of palette banks from 1 to 16\n"},
        {"seventeen banks",
         small,
         {"--map-size", "256x256", "--banks", "17"},
         2,
         "tilvane-export: --banks: '17' is not a number of palette banks from 1 to 16\n"},
        {"a 1-bit bitmap",
         [] {
             // MakeBmp knows 4 and 8 bits only, so the depth is changed in the finished header:
             // byte 28 is its low byte, after the 14-byte file header and 14 bytes of the info
             // header. Colours and rows stay those of a 4-bit bitmap.
             std::string bytes = MakeBmp(4, 8, 8);
             bytes[28] = 1;  // bits per pixel
             return bytes;
         }(),
         {"--map-size", "256x256"},
         1,
         "tilvane-export: Sorry - only 16/256 colour support\n"},
    };
}

TEST(ExportColourScreen, RefusalsWithTheirStatusAndMessageWriteNothing) {
    for (const Refusal& r : Refusals()) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        const std::string picture = dir.File("picture.bmp");
        WriteFileBytes(picture, r.bytes);
        // Both saves go into the folder that is counted at the end, so a set written before the
        // map was refused would show.
        std::vector<std::string> args = {"screen",          picture,      "--save-set",
                                         dir.File("s.tlx"), "--save-map", dir.File("m.tlm")};
        args.insert(args.end(), r.options.begin(), r.options.end());
        const testing::ExportRun run = RunExportLibrary(args);
        EXPECT_EQ(run.status, r.status);
        EXPECT_EQ(run.out, "");
        // The usage text is long and changes with the options, so for status 2 only the start is
        // compared; otherwise any extra output is a failure.
        if (r.status == 2) {
            EXPECT_THAT(run.err, StartsWith(r.err));
        } else {
            EXPECT_EQ(run.err, r.err);
        }
        // Also checks that no temporary or half-written file stays behind.
        EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "the picture alone";
    }
}

}  // namespace
}  // namespace tilvane
