/*
 * Checks that PNG and BMP files, true-colour or indexed, are read into pictures of 15-bit colours
 * with a marker value for transparent pixels. For the true-colour fixtures the expected pixels are
 * computed from the coordinates, by the formulas in Colour and Alpha, and packed by Gba; indexed
 * files are compared with what the indexed reader gives. The last tests feed in damaged files,
 * short byte strings and patched headers, which must give no picture but a message.
 */
#include "formats/true_colour_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/bmp_fixture_pattern.h"
#include "formats/indexed_image.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::FixturePath;

constexpr uint16_t kClear = ColourPicture::kTransparent;

// The pattern of make_true_colour_fixtures.py.
BitmapColour Colour(int x, int y) {
    // The mask wraps each channel into 0 to 255. Pixel (2, 0) is {106, 65, 222}, and the red of
    // (5, 0) is 265 & 255 = 9.
    return {(x * 53 + y * 17) & 255, (x * 29 + y * 101 + 7) & 255, (x * 11 + y * 3 + 200) & 255};
}
// Zero on every third pixel of a row, shifted from row to row. Elsewhere x * 40 + 1 is odd, so the
// mask can't make it 0: (1, 0) has 41.
int Alpha(int x, int y) {
    return (x + 2 * y) % 3 == 0 ? 0 : (x * 40 + 1) & 255;
}
// Drops the low three bits of each channel and puts red lowest, then green, then blue. {106, 65,
// 222} gives 13, 8 and 27, packed as 13 + 256 + 27648 = 27917.
uint16_t Gba(const BitmapColour& c) {
    return static_cast<uint16_t>(c.red / 8 | c.green / 8 << 5 | c.blue / 8 << 10);
}

// The function gives the packed value expected at x, y, or kClear where the pixel is transparent.
struct ReadCase {
    const char* file;
    int width;
    int height;
    std::function<uint16_t(int, int)> pixel;
};

TEST(TrueColourImage, ReadsEveryKindIntoTheTopFiveBitsOfEachChannel) {
    const auto opaque = [](int x, int y) { return Gba(Colour(x, y)); };
    // Only alpha 0 makes a pixel transparent. Any other value, even 41 at (1, 0), leaves the
    // colour whole and unblended.
    const auto withAlpha = [](int x, int y) {
        return Alpha(x, y) == 0 ? kClear : Gba(Colour(x, y));
    };
    const std::vector<ReadCase> cases = {
        {"tc_rgb_8x3.png", 8, 3, opaque},
        {"tc_rgba16_5x3.png", 5, 3, withAlpha},
        {"tc_grey_alpha_4x2.png", 4, 2,
         [](int x, int y) {
             // The grey fixture takes its level from the red formula.
             const int grey = Colour(x, y).red;
             return Alpha(x, y) == 0 ? kClear : Gba({grey, grey, grey});
         }},
        {"tc_rgb_trns_4x2.png", 4, 2,
         [&](int x, int y) { return x == 1 && y == 0 ? kClear : opaque(x, y); }},
        {"tc_interlaced_rgb_9x9.png", 9, 9, opaque},
        {"tc_24bit_5x3.bmp", 5, 3, opaque},
        {"tc_24bit_topdown_5x3.bmp", 5, 3, opaque},
        {"tc_32bit_4x2.bmp", 4, 2, opaque},
        {"tc_palette_trns_16x8.png", 16, 8,
         [](int x, int y) {
             // Sums run from 0 to 22, so all 20 palette entries occur and the count wraps. Entry 5
             // is the transparent one.
             const int i = (x + y) % 20;
             return i == 5 ? kClear : Gba({i * 12, 255 - i * 12, 40});
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.file);
        const TrueColourRead read = ReadTrueColourPictureFile(FixturePath(c.file));
        ASSERT_TRUE(read.picture) << read.failure.text;
        EXPECT_TRUE(read.kindTaken);
        const ColourPicture& picture = *read.picture;
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        // Asserted before the loop, so that a picture of the wrong size ends the test instead of
        // being read out of range.
        ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(c.width * c.height));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(picture.At(x, y), c.pixel(x, y)) << x << ", " << y;
    }
}

// Indexed files are read by their palettes, every pixel opaque.
TEST(TrueColourImage, IndexedFilesByTheirPalettes) {
    for (const char* file : {"im_4bit_16x16.png", "png_twin_im_4bit_16x16.bmp"}) {
        SCOPED_TRACE(file);
        const TrueColourRead read = ReadTrueColourPictureFile(FixturePath(file));
        ASSERT_TRUE(read.picture) << read.failure.text;
        // The indexed reader supplies the expected colours, so the two ways of reading one file
        // must agree.
        const IndexedImage indexed = ReadIndexedImage(FixturePath(file));
        ASSERT_TRUE(indexed.bitmap);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const BitmapColour& c =
                    indexed.bitmap->palette[static_cast<size_t>(indexed.bitmap->BitmapPixel(x, y))];
                EXPECT_EQ(read.picture->At(x, y), Gba(c)) << x << ", " << y;
            }
        }
    }
}

// The colour given is compared in full, not by its top five bits.
TEST(TrueColourImage, TheTransparentColourExactly) {
    const BitmapColour at20 = Colour(2, 0);
    const TrueColourRead read = ReadTrueColourPictureFile(FixturePath("tc_24bit_5x3.bmp"), at20);
    ASSERT_TRUE(read.picture);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(read.picture->At(x, y), Colour(x, y) == at20 ? kClear : Gba(Colour(x, y)));
    EXPECT_EQ(read.picture->At(2, 0), kClear);
    // Red 107 and 106 both give 13 when divided by 8, so a comparison of packed colours would
    // wrongly clear this pixel.
    const BitmapColour near{at20.red + 1, at20.green, at20.blue};
    const TrueColourRead other = ReadTrueColourPictureFile(FixturePath("tc_24bit_5x3.bmp"), near);
    ASSERT_TRUE(other.picture);
    EXPECT_EQ(other.picture->At(2, 0), Gba(at20));
}

struct Refusal {
    const char* file;  // a fixture, or bytes when it begins with '='
    std::string text;
    bool kindTaken;
};

TEST(TrueColourImage, DamagedAndOtherFilesAreRefusedWithAMessage) {
    // kindTaken doesn't mean that the read worked: the two letters BM alone are taken as a bitmap,
    // while hello isn't, though both give the same message. A file that can't be opened also
    // counts as taken.
    const std::vector<Refusal> refusals = {
        {"tc_short_rgb_8x3.png", "The PNG file is damaged (it ends early)", true},
        {"tc_short_24bit_5x3.bmp", "The bitmap file ends inside its pixel data", true},
        {"png_too_wide_70000x1.png", "The bitmap is too large to import", true},
        {"png_bad_zlib_5x3.png", "", true},
        {"=hello", "Not a Windows/OS2 Bitmap", false},
        {"=BM", "Not a Windows/OS2 Bitmap", true},
        {"no_such_file.png", "Couldn't open file", true},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.file);
        TrueColourRead read;
        if (r.file[0] == '=') {
            const std::string bytes = r.file + 1;
            read = ReadTrueColourPicture(
                {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        } else {
            read = ReadTrueColourPictureFile(FixturePath(r.file));
        }
        EXPECT_FALSE(read.picture);
        EXPECT_EQ(read.kindTaken, r.kindTaken);
        EXPECT_FALSE(read.failure.text.empty());
        // An empty text in the table accepts whatever message comes, as long as there is one.
        if (!r.text.empty()) {
            EXPECT_EQ(read.failure.text, r.text);
        }
    }
}

// A 24-bit bitmap that says it is compressed, and one whose width is negative.
TEST(TrueColourImage, BitmapHeadersThatCannotBeRead) {
    std::string bytes = testing::ReadFileBytes(FixturePath("tc_24bit_5x3.bmp"));
    std::string compressed = bytes;
    // Byte 30 is the low byte of the compression field: 14 bytes of file header, then 16 into the
    // info header.
    compressed[30] = 3;
    TrueColourRead read = ReadTrueColourPicture(
        {reinterpret_cast<const uint8_t*>(compressed.data()), compressed.size()});
    EXPECT_FALSE(read.picture);
    EXPECT_EQ(read.failure.text, "No compressed bitmap support");
    std::string negative = bytes;
    // The width is stored low byte first in bytes 18 to 21, so this sets its sign bit: 5 becomes
    // -16777211.
    negative[21] = static_cast<char>(0xFF);
    read =
        ReadTrueColourPicture({reinterpret_cast<const uint8_t*>(negative.data()), negative.size()});
    EXPECT_FALSE(read.picture);
    EXPECT_EQ(read.failure.text, "The bitmap's width or height is not valid");
}

}  // namespace
}  // namespace tilvane
