/*
 * Reads PNG fixtures with PngReader and checks the indexes, palettes and refusals it gives. Files
 * in a PNG and a bitmap form are read by both PngReader and BmpReader, and ExpectSameImage
 * compares the results through IndexedBitmap, the interface the two share. A second test compares
 * some PNGs with the formula of the fixture pattern, so that a fault common to both readers would
 * still show. The later tests feed in unsupported, damaged and cut files, then check that
 * ReadIndexedImage picks a reader by a file's contents.
 */
#include "formats/png_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "formats/bmp_fixture_pattern.h"
#include "formats/bmp_reader.h"
#include "formats/indexed_image.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::FixtureColour;
using testing::FixturePath;
using testing::FixturePixel;

// The range constructor converts each char to uint8_t, so bytes of 0x80 and above keep their bits
// where char is signed.
std::vector<uint8_t> FixtureBytes(const std::string& name) {
    const std::string text = testing::ReadFileBytes(FixturePath(name));
    return {text.begin(), text.end()};
}

// Every figure, palette entry and pixel of two images, and 0 just outside them.
void ExpectSameImage(const IndexedBitmap& got, const IndexedBitmap& expected) {
    // The sizes must agree before the loops below, which take their bounds from the expected image
    // alone. A failed ASSERT leaves only this helper: the calling test runs on, already marked as
    // failed.
    ASSERT_EQ(got.PaletteCount(), expected.PaletteCount());
    ASSERT_EQ(got.BitmapWidth(), expected.BitmapWidth());
    ASSERT_EQ(got.BitmapHeight(), expected.BitmapHeight());
    EXPECT_EQ(got.CopyPalette(), expected.CopyPalette());
    // Both loops start at -1 and include the width or height itself, which adds a ring one pixel
    // wide. A 13 x 11 image gives 15 x 13 = 195 comparisons.
    for (int y = -1; y <= expected.BitmapHeight(); ++y)
        for (int x = -1; x <= expected.BitmapWidth(); ++x)
            ASSERT_EQ(got.BitmapPixel(x, y), expected.BitmapPixel(x, y)) << x << ", " << y;
}

struct TwinCase {
    const char* png;
    const char* bmp;  // the same indexes and palette entries, as a bitmap
    // The depth in the PNG itself, which can be less than the palette size suggests: depths 1, 2
    // and 4 all go with 16 entries, and 8 with 256.
    int storedDepth;
    int paletteCount;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TwinCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const TwinCase& c, std::ostream* os) {
    *os << c.png;
}

class PngTwin : public ::testing::TestWithParam<TwinCase> {};

TEST_P(PngTwin, ReadsAsItsBitmapTwin) {
    const TwinCase& c = GetParam();
    PngReader png;
    const PngReadResult result = png.Read(FixturePath(c.png));
    // Stops here on a refusal, since the checks below need an image, and prints the reader's own
    // message as the reason.
    ASSERT_TRUE(result.success) << result.failure.text;
    EXPECT_EQ(png.FileName(), FixturePath(c.png));
    EXPECT_EQ(png.StoredBitDepth(), c.storedDepth);
    EXPECT_EQ(png.PaletteCount(), c.paletteCount);
    BmpReader bmp;
    // The bitmap is the yardstick, so the test cannot go on if it fails to load.
    ASSERT_TRUE(bmp.Read(FixturePath(c.bmp)).success);
    ExpectSameImage(png, bmp);
}

// Made by code in the fixture pattern, then by ImageMagick from bitmaps.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, PngTwin,
    ::testing::Values(
        TwinCase{"png_d1_13x11.png", "png_twin_d1_13x11.bmp", 1, 16},
        TwinCase{"png_d2_13x11.png", "png_twin_d2_13x11.bmp", 2, 16},
        TwinCase{"png_d2_interlaced_13x11.png", "png_twin_d2_13x11.bmp", 2, 16},
        TwinCase{"png_d4_37x19.png", "png_twin_d4_37x19.bmp", 4, 16},
        TwinCase{"png_d4_short_13x11.png", "png_twin_d4_short_13x11.bmp", 4, 16},
        TwinCase{"png_d4_trns_13x11.png", "png_twin_d4_short_13x11.bmp", 4, 16},
        TwinCase{"png_d4_past_palette_13x11.png", "png_twin_d4_past_palette_13x11.bmp", 4, 16},
        TwinCase{"png_d8_37x19.png", "png_twin_d8_37x19.bmp", 8, 256},
        TwinCase{"png_d8_short_13x11.png", "png_twin_d8_short_13x11.bmp", 8, 256},
        TwinCase{"png_d8_interlaced_37x19.png", "png_twin_d8_37x19.bmp", 8, 256},
        TwinCase{"im_2bit_13x11.png", "png_twin_im_2bit_13x11.bmp", 2, 16},
        TwinCase{"im_2bit_5x3.png", "png_twin_im_2bit_5x3.bmp", 2, 16},
        TwinCase{"im_4bit_16x16.png", "png_twin_im_4bit_16x16.bmp", 4, 16},
        TwinCase{"im_2colour_8bit_13x11.png", "png_twin_im_2colour_8bit_13x11.bmp", 8, 256},
        TwinCase{"im_8bit_16x16.png", "png_twin_im_8bit_16x16.bmp", 8, 256},
        TwinCase{"im_interlaced_8bit_10x3.png", "png_twin_im_interlaced_8bit_10x3.bmp", 8, 256}),
    [](const ::testing::TestParamInfo<TwinCase>& info) {
        // Test names may hold only letters, digits and underscores, so the four characters of
        // ".png" are cut off: "png_d1_13x11.png" becomes "png_d1_13x11". The names must also
        // differ, which holds because no PNG is listed twice, though some share a bitmap.
        std::string name = info.param.png;
        name.resize(name.size() - 4);
        return name;
    });

// The number of indexes and the number of colours are separate because pixels may name entries
// that the file lacks: png_d4_past_palette_13x11.png uses 16 indexes with 3 colours.
struct PatternCase {
    const char* png;
    int bits;     // of the pattern: 4 or 8
    int indexes;  // distinct pixel values of the pattern
    int colours;  // palette entries the file holds
    int width;
    int height;
};

// The code-made files against the pattern itself, not only against their twins: widened
// depths keep their indexes, short palettes are padded black and tRNS changes nothing.
TEST(PngReader, CodeMadeFilesGiveThePatternTheyWereMadeWith) {
    const PatternCase cases[] = {
        {"png_d1_13x11.png", 4, 2, 2, 13, 11},
        {"png_d2_interlaced_13x11.png", 4, 4, 4, 13, 11},
        {"png_d4_trns_13x11.png", 4, 5, 5, 13, 11},
        {"png_d4_past_palette_13x11.png", 4, 16, 3, 13, 11},
        {"png_d8_interlaced_37x19.png", 8, 256, 256, 37, 19},
        {"png_d8_short_13x11.png", 8, 7, 7, 13, 11},
        // Five entries at two bits: the one that no pixel can name is dropped, as libpng does.
        {"png_long_palette_d2_5x3.png", 4, 4, 4, 5, 3},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.png);
        PngReader reader;
        ASSERT_TRUE(reader.Read(FixturePath(c.png)).success);
        // The bits are those of the image after reading, not the stored depth: the one-bit file is
        // listed with 4 and must give 1 << 4 = 16 entries.
        ASSERT_EQ(reader.PaletteCount(), 1 << c.bits);
        ASSERT_EQ(reader.BitmapWidth(), c.width);
        ASSERT_EQ(reader.BitmapHeight(), c.height);
        const std::vector<BitmapColour> palette = reader.CopyPalette();
        // Entries from the file's colour count upwards must equal a default BitmapColour. With 3
        // colours at 4 bits, entries 0 to 2 come from the pattern and 3 to 15 are padding.
        for (int i = 0; i < (1 << c.bits); ++i)
            EXPECT_EQ(palette[static_cast<size_t>(i)],
                      i < c.colours ? FixtureColour(i) : BitmapColour{})
                << "entry " << i;
        // Pixels are compared as indexes, not colours, so an index beyond the stored palette has
        // to come through unchanged rather than be clamped to the last colour.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(reader.BitmapPixel(x, y), FixturePixel(x, y, c.bits, c.indexes))
                    << x << ", " << y;
    }
}

// The flag passed to ColourCountFitsMode is true for 16 colours and false for 256. Each image is
// tried with both values, so an answer that ignored the flag would fail.
TEST(PngReader, ColourModeFollowsTheDepthAsForABitmap) {
    PngReader reader;
    ASSERT_TRUE(reader.Read(FixturePath("png_d2_13x11.png")).success);
    EXPECT_TRUE(ColourCountFitsMode(reader, true));
    EXPECT_FALSE(ColourCountFitsMode(reader, false));
    // Seven colours stored at 8 bits make a 256-colour image.
    ASSERT_TRUE(reader.Read(FixturePath("png_d8_short_13x11.png")).success);
    EXPECT_FALSE(ColourCountFitsMode(reader, true));
    EXPECT_TRUE(ColourCountFitsMode(reader, false));
}

// The text is a std::string because some rows join a common beginning to a particular reason,
// while the other fields are plain literals.
struct RefusedCase {
    const char* file;
    std::string text;
    const char* title;
};

TEST(PngReader, RefusesWithTheMessageOfEachKind) {
    const char* lazy = "Lazy Coder Error";
    const std::string notIndexed = "Sorry - only indexed-colour (palette) PNG support";
    const std::string tooLarge = "The bitmap is too large to import";
    // libpng's own texts in the damaged ones.
    const std::string damaged = "The PNG file is damaged (";
    // Texts are compared in full, so a row that quotes libpng depends on that library's exact
    // wording.
    const RefusedCase cases[] = {
        {"no_such_file.png", "Couldn't open file", "Error"},
        {"", "Couldn't open file", "Error"},
        {"v3_4bit_5x3.bmp", "Not a PNG image", "Error"},
        {"png_grey_d4_4x4.png", notIndexed, lazy},
        {"png_rgb_4x4.png", notIndexed, lazy},
        {"png_rgba_4x4.png", notIndexed, lazy},
        {"im_grey_5x3.png", notIndexed, lazy},
        {"im_rgb_2x2.png", notIndexed, lazy},
        {"im_rgba_2x2.png", notIndexed, lazy},
        {"png_too_wide_70000x1.png", tooLarge, "Error"},
        {"png_too_many_5000x5000.png", tooLarge, "Error"},
        {"png_absurd_2g_x_2g.png", tooLarge, "Error"},
        // libpng would only find the data missing after the rows were allocated.
        {"png_short_data_4000x4000.png", damaged + "it ends early)", "Error"},
        {"png_truncated_d8_37x19.png", damaged + "it ends early)", "Error"},
        {"png_no_iend_d8_37x19.png", damaged + "it ends early)", "Error"},
        {"png_bad_crc_d8_37x19.png", damaged + "IHDR: CRC error)", "Error"},
        {"png_no_palette_5x3.png", damaged + "IDAT: Missing PLTE before IDAT)", "Error"},
        {"png_bad_zlib_5x3.png", damaged + "IDAT: invalid block type)", "Error"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.file);
        PngReader reader;
        // A good image is loaded first, into a new reader for each row, so that the refused read
        // has something to spoil and no row depends on the one before.
        ASSERT_TRUE(reader.Read(FixturePath("png_d4_short_13x11.png")).success);
        const PngReadResult result = reader.Read(FixturePath(c.file));
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.failure.text, c.text);
        EXPECT_EQ(result.failure.title, c.title);
        EXPECT_EQ(result.failure.icon, MessageIcon::Error);
        // The name is emptied although the earlier image is kept, so an empty FileName does not
        // mean that the reader holds no image.
        EXPECT_EQ(reader.FileName(), "");
        // The image read before stays whole.
        PngReader fresh;
        // The comparison needs a second reader, because the first is the one whose contents are in
        // doubt.
        ASSERT_TRUE(fresh.Read(FixturePath("png_d4_short_13x11.png")).success);
        ExpectSameImage(reader, fresh);
    }
}

// Cut anywhere, the file is refused with a message; nothing is read past its end (the
// sanitizers watch) and nothing leaks on libpng's error path.
TEST(PngReader, EveryTruncationIsRefused) {
    // One file is interlaced at 8 bits and the other is a 4-bit file made by ImageMagick, so the
    // cuts fall in two differently built streams.
    for (const char* name : {"png_d8_interlaced_37x19.png", "im_4bit_16x16.png"}) {
        const std::vector<uint8_t> whole = FixtureBytes(name);
        // Runs from the empty input to one byte short of the whole; the complete file is left out
        // because it would be accepted.
        for (size_t size = 0; size < whole.size(); ++size) {
            PngReader reader;
            // The span borrows the first bytes of the vector without copying, so the vector must
            // outlive the read. The second argument stands where a file's name would.
            const PngReadResult result = reader.ReadBytes(std::span(whole.data(), size), "cut");
            ASSERT_FALSE(result.success) << name << " cut to " << size;
            EXPECT_FALSE(result.failure.text.empty());
            // This reader has never held an image, so any count but 0 would mean that a refused
            // read had left part of its palette behind.
            EXPECT_EQ(reader.PaletteCount(), 0);
        }
    }
}

// Copies are made under swapped extensions, so a choice by name would send each file to the wrong
// reader. The result holds either a bitmap or, on refusal, a null one with a failure message.
TEST(IndexedImage, TheFirstBytesChooseTheReaderNotTheName) {
    testing::TempDir dir;
    const std::string pngAsBmp = dir.File("really_a_png.bmp");
    const std::string bmpAsPng = dir.File("really_a_bmp.png");
    std::filesystem::copy_file(FixturePath("png_d4_37x19.png"), pngAsBmp);
    std::filesystem::copy_file(FixturePath("png_twin_d4_37x19.bmp"), bmpAsPng);

    // Each file is read only by the reader for its contents, which the other would refuse.
    const IndexedImage png = ReadIndexedImage(pngAsBmp);
    // Must be an ASSERT, as the pointer is dereferenced below.
    ASSERT_TRUE(png.bitmap) << png.failure.text;
    PngReader pngReader;
    ASSERT_TRUE(pngReader.Read(pngAsBmp).success);
    ExpectSameImage(*png.bitmap, pngReader);
    const IndexedImage bmp = ReadIndexedImage(bmpAsPng);
    ASSERT_TRUE(bmp.bitmap) << bmp.failure.text;
    BmpReader bmpReader;
    ASSERT_TRUE(bmpReader.Read(bmpAsPng).success);
    ExpectSameImage(*bmp.bitmap, bmpReader);
    // The two files are twins, so the images must also match each other although different readers
    // made them.
    ExpectSameImage(*png.bitmap, *bmp.bitmap);
    EXPECT_NE(png.bitmap->Row(0), nullptr) << "rows in memory, to be copied whole";

    // Each reader's own refusals come through; a file of neither kind gets the bitmap's.
    const struct {
        std::string path;
        Message failure;
    } refused[] = {
        {FixturePath("png_rgb_4x4.png"),
         {"Sorry - only indexed-colour (palette) PNG support", "Lazy Coder Error"}},
        {FixturePath("refused_24bit_2x2.bmp"),
         {"Sorry - only 16/256 colour support", "Lazy Coder Error"}},
        {FixturePath("make_png_fixtures.py"), {"Not a Windows/OS2 Bitmap", "Error"}},
        {dir.File("none.png"), {"Couldn't open file", "Error"}},
        {dir.Path().string(), {"Couldn't open file", "Error"}},
    };
    for (const auto& r : refused) {
        const IndexedImage image = ReadIndexedImage(r.path);
        EXPECT_FALSE(image.bitmap) << r.path;
        EXPECT_EQ(image.failure, r.failure) << r.path;
    }

    // A PNG is recognised by its full eight-byte signature, so the six-byte start on the next line
    // is not enough, while two letters suffice for a bitmap.
    EXPECT_EQ(IndexedImageKindOf("\x89PNG\r\n\x1a\n"), IndexedImageKind::Png);
    EXPECT_EQ(IndexedImageKindOf("\x89PNG\r\n"), IndexedImageKind::Unknown);
    EXPECT_EQ(IndexedImageKindOf("BM"), IndexedImageKind::Bmp);
    EXPECT_EQ(IndexedImageKindOf("%$TLX_FILE$%"), IndexedImageKind::Unknown);
}

}  // namespace
}  // namespace tilvane
