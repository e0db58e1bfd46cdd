// A screen picture cut by tilvane-export screen, its C compiled with the map
// display program and run in the emulator, shows the picture pixel for pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "app/bmp_bytes.h"
#include "app/export_command.h"
#include "app/screen_pictures.h"
#include "core/screen/colour_picture.h"
#include "formats/indexed_image.h"
#include "formats/sprite_set_load.h"
#include "formats/true_colour_image.h"
#include "gba/gba_rom_builder.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::BankColour;
using testing::FromBanks;
using testing::GbaFrame;
using testing::MakeBmp;
using testing::MakeBmp24;
using testing::MapMailbox;
using testing::RandomTiles;
using testing::TempDir;
using testing::WriteFileBytes;

// One picture and the export options that go with it. The picture is a function, so its bytes are
// made when the case runs, not when the cases are registered. The export uses options and the
// expected picture uses transparent, so a --transparent in one must be matched in the other.
struct ScreenCase {
    const char* name;
    std::function<std::string()> picture;  // the file's bytes
    std::vector<std::string> options;
    std::optional<BitmapColour> transparent;  // as --transparent gives it
};

// The GBA's own screen, 240 x 160, a tenth of its cells blank, from random
// tiles of the depth.
std::string RandomScreen(int bits) {
    // Each row of 30 cells has three blank ones: columns 0, 10 and 20 in row 0, then 3, 13 and 23
    // in row 1, as 3 + 7 = 10. Over 20 rows that makes 60 of 600.
    return MakeBmp(bits, 240, 160, RandomTiles(40, 1 << bits, 21, 30, [](int column, int row) {
                       return (column + row * 7) % 10 == 0;
                   }));
}

// The picture by its colours: an indexed one's colour 0 transparent.
ColourPicture PictureByColours(const std::string& path,
                               const std::optional<BitmapColour>& transparent) {
    // A file that yields no indexed bitmap is read as true colour. If that fails too, the result
    // is a default ColourPicture, whose size the test checks before it reads a pixel.
    const IndexedImage image = ReadIndexedImage(path);
    if (image.bitmap) return ColourPictureOf(*image.bitmap, transparent);
    return ReadTrueColourPictureFile(path, transparent).picture.value_or(ColourPicture{});
}

// GoogleTest prints a case through this in its messages; without it the struct would appear as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const ScreenCase& c) {
    return out << c.name;
}

class GbaScreen : public ::testing::TestWithParam<ScreenCase> {};

// A pixel of colour 0 is transparent on the GBA and shows the backdrop,
// palette entry 0: the picture's colour 0 when its colours went into bank 0.
TEST_P(GbaScreen, ShowsThePicturePixelForPixel) {
    const ScreenCase& c = GetParam();
    TempDir dir;
    const std::string picture = dir.File("picture.bmp");
    WriteFileBytes(picture, c.picture());
    // Named as the display program's tile header wants them; its map header
    // takes the map's C names through one of its own.
    std::vector<std::string> args = {"screen",
                                     picture,
                                     "--map-size",
                                     "256x256",
                                     "-q",
                                     "--save-set",
                                     dir.File("screen.tlx"),
                                     "--save-map",
                                     dir.File("screen.tlm"),
                                     "-f",
                                     "tiles",
                                     "-a",
                                     "gfx"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunExportCommand(args, out, err), 0) << err.str();
    // The temporary stream closes at the end of this statement, so map.h is complete before
    // CompileRom needs it.
    std::ofstream(dir.File("map.h")) << "#include \"tiles_map.h\"\n"
                                        "#define map_data gfx_map_data\n"
                                        "#define MAP_DATA_LEN GFX_MAP_DATA_LEN\n"
                                        "#define MAP_ROT GFX_MAP_ROT\n"
                                        "#define MAP_COL GFX_MAP_COL\n"
                                        "#define MAP_SIZE GFX_MAP_SIZE\n";

    std::string error;
    const auto rom = testing::CompileRom("map_display.c", {"tiles.c", "tiles_map.c"}, "screen",
                                         dir.Path().string(), error);
    ASSERT_TRUE(rom) << error;
    // Declared after dir, so the session is destroyed before the folder object whose ROM it runs.
    const auto gba = testing::GbaSession::Open(*rom, error);
    ASSERT_TRUE(gba) << error;
    // Scroll position (0, 0) puts the map's top left on the screen: the picture covers 30 of the
    // map's 32 columns and 20 of its 32 rows.
    gba->Write16(MapMailbox::kX, 0);
    gba->Write16(MapMailbox::kY, 0);
    gba->Write16(MapMailbox::kRequest, 1);
    // At most 120 frames run, about two seconds of GBA time, so a program that does not answer
    // fails the test rather than hanging it.
    for (int frames = 0; gba->Read16(MapMailbox::kShown) != 1; ++frames) {
        ASSERT_LT(frames, 120) << "the display program did not answer";
        gba->RunFrames(1);
    }
    // The frame in which the answer came may have been drawn partly before it; this one is drawn
    // wholly after.
    gba->RunFrames(1);
    const GbaFrame frame = gba->Frame();
    // The frame is saved before any comparison, so a failing case leaves its picture to look at.
    // The folder comes first because an ofstream does not create one.
    std::filesystem::create_directories(TILVANE_GBA_FRAMES_DIR);
    testing::WritePpm(frame, std::string(TILVANE_GBA_FRAMES_DIR) + "/screen-" + c.name + ".ppm");

    // Despite its name this is the expected picture, read from the same file the export was given.
    const ColourPicture shown = PictureByColours(picture, c.transparent);
    ASSERT_EQ(shown.width, GbaFrame::kWidth);
    ASSERT_EQ(shown.height, GbaFrame::kHeight);
    const SpriteSetLoad set = LoadSpriteSetFile(dir.File("screen.tlx"));
    ASSERT_TRUE(set.document);
    // Taken from the saved set rather than the picture, since with --into-palette the picture's
    // colours need not start at entry 0.
    const PaletteEntry backdrop = set.document->set.palette[0];
    int mismatches = 0;
    for (int y = 0; y < GbaFrame::kHeight; ++y) {
        for (int x = 0; x < GbaFrame::kWidth; ++x) {
            const uint16_t colour = shown.At(x, y);
            const PaletteEntry want =
                colour == ColourPicture::kTransparent ? backdrop : PaletteEntryOf(colour);
            const auto got = frame.At(x, y);
            // The emulator gives 8 bits a component and the palette 5, so only the top five are
            // compared: 255 >> 3 is 31. The count goes up for each differing pixel, but only the
            // first five are reported.
            if ((got.red >> 3 != want.red || got.green >> 3 != want.green ||
                 got.blue >> 3 != want.blue) &&
                ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The last argument ends each test's name with the case's name, so names must be unique and made
// of letters, digits or underscores. The saved frame's file name uses it too.
INSTANTIATE_TEST_SUITE_P(
    Screens, GbaScreen,
    ::testing::Values(ScreenCase{"SixteenColoursMirrorsMerged",
                                 [] { return RandomScreen(4); },
                                 {"--reduce", "flips"},
                                 std::nullopt},
                      ScreenCase{"SixteenColoursInBank6",
                                 [] { return RandomScreen(4); },
                                 {"--into-palette", "6"},
                                 std::nullopt},
                      ScreenCase{"TwoFiftySixColoursMirrorsMerged",
                                 [] { return RandomScreen(8); },
                                 {"--reduce", "flips"},
                                 std::nullopt},
                      // Six groups of 15 colours, a tenth of the cells the transparent
                      // black: six banks from bank 3, each cell's bank in its map entry.
                      ScreenCase{
                          "TrueColourInSixBanksFromBank3",
                          [] {
                              return MakeBmp24(
                                  240, 160, FromBanks(6, 30, 20, 31, {0, 0, 0}, [](int c, int r) {
                                      // Columns 0, 10 and 20 are blank in row 0, and 3, 13 and 23
                                      // in row 1, as 3 * 3 + 1 = 10.
                                      return (c * 3 + r) % 10 == 0;
                                  }));
                          },
                          {"--reduce", "flips", "--into-palette", "3", "--transparent", "000000"},
                          BitmapColour{0, 0, 0}},
                      // A rotate/scale map, BG2 in mode 2: 150 tiles of 240 colours.
                      ScreenCase{"TrueColourRotateScale",
                                 [] {
                                     return MakeBmp24(240, 160, [](int x, int y) {
                                         // Cells are numbered along rows of 30 and start again
                                         // after five rows, so the 20 rows show the same 150 tiles
                                         // four times. That stays under the 256 tiles a
                                         // rotate/scale map's one-byte entries can name.
                                         const int cell = (x / 8 + y / 8 * 30) % 150;
                                         // Pixel (17, 9) lies in cell 2 + 30 = 32, so it takes
                                         // group 32 % 16 = 0 and colour (1 + 3 + 32) % 15 = 6. The
                                         // remainders by 16 and 15 together repeat only after 240
                                         // cells, so no two of the 150 share both.
                                         return BankColour(cell % 16,
                                                           (x % 8 + y % 8 * 3 + cell) % 15);
                                     });
                                 },
                                 {"--rotate-scale"},
                                 std::nullopt},
                      ScreenCase{"IndexedRotateScale",
                                 [] { return RandomScreen(8); },
                                 {"--rotate-scale"},
                                 std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tilvane
