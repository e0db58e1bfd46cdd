/*
 * Exports indexed-colour PNG files and expects just what the exporter gives for a bitmap with the
 * same pixels and palette. The first test sends a PNG and its bitmap through one helper, which
 * exports twice, as C alone and with the set saved too, and compares the C and the set bytes. The
 * second runs pictures and options that must be refused and looks at the status, the message and
 * the empty output folder. The last starts the executable on files whose extensions are swapped.
 * Each case works in a temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/export_test_support.h"
#include "formats/bmp_fixture_pattern.h"

namespace tilvane {
namespace {

using testing::COutput;
using testing::FixturePath;
using testing::ReadCOutput;
using testing::ReadFileBytes;
using testing::RunExportExecutable;
using testing::RunExportLibrary;
using testing::TempDir;

// The braces make a default iterator, which is the end of a directory walk. What lies inside
// subfolders is not counted.
size_t EntriesIn(const std::filesystem::path& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// What one export of an input wrote: the C and the saved set.
struct Exported {
    COutput c;
    std::string set;
};

COutput ExportC(const TempDir& dir, const std::string& input, std::vector<std::string> args) {
    // Emptied first, so that files left by the previous export cannot pass for this one's.
    std::filesystem::remove_all(dir.File("out"));
    std::filesystem::create_directory(dir.File("out"));
    // The input goes last, behind the options and their values. With -q a successful run prints
    // nothing, which the second check relies on.
    args.insert(args.end(), {"-q", "-d", dir.File("out"), "-f", "sheet", "-a", "sheet", input});
    const testing::ExportRun run = RunExportLibrary(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    return ReadCOutput(dir.File("out"), "sheet");
}

// Both ways the exporter goes: the C straight from the bitmap's cells, and the C of the
// set made to be saved beside it.
Exported ExportWithSavedSet(const TempDir& dir, const std::string& input,
                            const std::vector<std::string>& options) {
    // This C is held in memory, because the next ExportC call empties the folder.
    const COutput cells = ExportC(dir, input, options);
    std::vector<std::string> args = options;
    args.insert(args.end(), {"--save-set", dir.File("out/sheet.tlx")});
    // Braced initialisers are evaluated from left to right, so the export has written sheet.tlx
    // before ReadFileBytes reads it.
    Exported exported{ExportC(dir, input, args), ReadFileBytes(dir.File("out/sheet.tlx"))};
    EXPECT_EQ(cells, exported.c);
    return exported;
}

struct TwinCase {
    const char* png;
    const char* bmp;  // the same indexes and palette entries, as a bitmap
    std::vector<std::string> options;
};

// Each PNG gives the very set file and C that its bitmap twin gives: 1-, 2-, 4- and 8-bit
// depths, short palettes, odd sizes, interlacing, tRNS, and files saved by ImageMagick.
TEST(ExportPng, GivesByteForByteWhatItsBitmapTwinGives) {
    const std::vector<std::string> grid = {"--multiple", "--size", "8x8"};
    // The two png_ interlaced pictures and the tRNS one share the bitmap of a plain picture, so
    // neither feature may change the output. A width of 13 leaves a row's last byte partly used:
    // at 1 bit a pixel it takes one byte and 5 bits of the next.
    const TwinCase cases[] = {
        {"png_d1_13x11.png", "png_twin_d1_13x11.bmp", {}},
        {"png_d2_13x11.png", "png_twin_d2_13x11.bmp", {"--into-palette", "7"}},
        {"png_d2_interlaced_13x11.png", "png_twin_d2_13x11.bmp", {"--size", "16x16"}},
        {"png_d4_37x19.png", "png_twin_d4_37x19.bmp", grid},
        {"png_d4_short_13x11.png", "png_twin_d4_short_13x11.bmp", {}},
        {"png_d4_trns_13x11.png", "png_twin_d4_short_13x11.bmp", {}},
        {"png_d4_past_palette_13x11.png", "png_twin_d4_past_palette_13x11.bmp", {}},
        {"png_d8_37x19.png", "png_twin_d8_37x19.bmp", {"--multiple", "--size", "16x8"}},
        {"png_d8_interlaced_37x19.png", "png_twin_d8_37x19.bmp", grid},
        {"png_d8_short_13x11.png", "png_twin_d8_short_13x11.bmp", {"--no-palette"}},
        {"im_2bit_13x11.png", "png_twin_im_2bit_13x11.bmp", grid},
        {"im_2bit_5x3.png", "png_twin_im_2bit_5x3.bmp", {}},
        {"im_4bit_16x16.png", "png_twin_im_4bit_16x16.bmp", {"--multiple", "--into-palette=15"}},
        {"im_2colour_8bit_13x11.png", "png_twin_im_2colour_8bit_13x11.bmp", {}},
        {"im_8bit_16x16.png", "png_twin_im_8bit_16x16.bmp", grid},
        {"im_interlaced_8bit_10x3.png", "png_twin_im_interlaced_8bit_10x3.bmp", {}},
    };
    for (const TwinCase& c : cases) {
        SCOPED_TRACE(c.png);
        TempDir dir;
        // Both twins are exported to the same folder under the same names, so a path kept in the
        // output cannot make them differ.
        const Exported png = ExportWithSavedSet(dir, FixturePath(c.png), c.options);
        const Exported bmp = ExportWithSavedSet(dir, FixturePath(c.bmp), c.options);
        // Two empty results would compare equal, so the comparison below needs this first.
        EXPECT_FALSE(png.set.empty());
        EXPECT_FALSE(png.c.source.empty());
        EXPECT_EQ(png.set, bmp.set);
        EXPECT_EQ(png.c, bmp.c);
    }
}

// Each refusal: its message, exit status 1, and neither C nor a set file written.
TEST(ExportPng, RefusalsGiveTheirMessageAndWriteNothing) {
    const std::string notIndexed = "Sorry - only indexed-colour (palette) PNG support";
    // One text serves both directions. A 2-bit PNG counts as a 16-colour picture here, so asking
    // for 256 colours is refused.
    const std::string mismatch =
        "Can't currently import a bitmap of 256 colours to 16 colour sprites and visa versa";
    const struct {
        const char* file;
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {"png_rgb_4x4.png", {}, notIndexed},
        {"im_rgba_2x2.png", {}, notIndexed},
        {"im_grey_5x3.png", {}, notIndexed},
        {"png_truncated_d8_37x19.png", {}, "The PNG file is damaged (it ends early)"},
        {"png_bad_crc_d8_37x19.png", {}, "The PNG file is damaged (IHDR: CRC error)"},
        {"png_bad_zlib_5x3.png", {}, "The PNG file is damaged (IDAT: invalid block type)"},
        {"png_too_many_5000x5000.png", {}, "The bitmap is too large to import"},
        {"png_d4_37x19.png", {"--colours", "256"}, mismatch},
        {"im_2bit_5x3.png", {"--colours", "256"}, mismatch},
        {"png_d8_short_13x11.png", {"--colours=16"}, mismatch},
        {"png_d4_37x19.png",
         {"--multiple", "--size", "64x64"},
         "The bitmap is smaller than one 64x64 sprite and gives none; a sprite set needs at "
         "least one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        // A missing -d folder is an error of its own and would hide the message under test.
        std::filesystem::create_directory(dir.File("out"));
        std::vector<std::string> args = c.options;
        // The set is asked for as well, so that the empty folder checked below speaks for both
        // kinds of output.
        args.insert(args.end(), {"-d", dir.File("out"), "-f", "sheet", "-a", "sheet", "--save-set",
                                 dir.File("out/sheet.tlx"), FixturePath(c.file)});
        const testing::ExportRun run = RunExportLibrary(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tilvane-export: " + c.message + "\n");
        EXPECT_EQ(EntriesIn(dir.File("out")), 0u);
    }
}

// The executable takes the kind from the first bytes, not from the name.
TEST(ExportPng, ExecutableReadsAPngWhateverItsName) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("a"));
    std::filesystem::create_directory(dir.File("b"));
    // The names are crossed: the PNG is called .bmp and the bitmap .png.
    std::filesystem::copy_file(FixturePath("png_d4_37x19.png"), dir.File("tiles.bmp"));
    std::filesystem::copy_file(FixturePath("png_twin_d4_37x19.bmp"), dir.File("tiles.png"));
    const testing::ExportRun png =
        RunExportExecutable({"--multiple", "-d", "a", "tiles.bmp"}, dir.Path());
    EXPECT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(png.out, "wrote a/tiles.h\nwrote a/tiles.c\n");
    const testing::ExportRun bmp =
        RunExportExecutable({"--multiple", "-d", "b", "tiles.png"}, dir.Path());
    EXPECT_EQ(bmp.status, 0) << bmp.err;
    // Both inputs have the stem "tiles", so the file and array names agree and the C can be
    // compared although the folders differ.
    EXPECT_EQ(ReadCOutput(dir.File("a"), "tiles"), ReadCOutput(dir.File("b"), "tiles"));

    std::filesystem::copy_file(FixturePath("png_rgb_4x4.png"), dir.File("photo.png"));
    const testing::ExportRun refused = RunExportExecutable({"photo.png"}, dir.Path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "tilvane-export: Sorry - only indexed-colour (palette) PNG support\n");
    // With neither -d nor -f, the C would have gone beside the input under its stem.
    EXPECT_FALSE(std::filesystem::exists(dir.File("photo.c")));
}

}  // namespace
}  // namespace tilvane
