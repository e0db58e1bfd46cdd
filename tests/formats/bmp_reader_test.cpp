/*
 * Reads BMP files of 16 and 256 colours, whole and damaged, and compares the result with a pattern
 * that can be worked out for each pixel and palette entry. Undamaged fixtures are read by path;
 * damaged ones are loaded as bytes, changed in memory and given to ReadBytes, so the files stay as
 * they are. A read either succeeds completely or returns a message, and a failed one clears the
 * file name but keeps the bitmap read before. The last test passes a reader on to the workspace
 * import, which takes its pixels and colours from it.
 */
#include "formats/bmp_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "formats/bmp_fixture_pattern.h"
#include "support/recording_view.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::FixtureColour;
using testing::FixturePath;
using testing::FixturePixel;

// The file's bytes are taken without going through the reader, so they can serve as an independent
// reference for it. Converting to uint8_t keeps bytes above 127 from turning negative.
std::vector<uint8_t> FixtureBytes(const std::string& name) {
    const std::string text = testing::ReadFileBytes(FixturePath(name));
    return {text.begin(), text.end()};
}

// Bytes 10 to 13 of the file say where the pixels begin, lowest byte first: 36 04 00 00 in
// hexadecimal is 0x436 = 1078.
uint32_t PixelOffset(const std::vector<uint8_t>& b) {
    return static_cast<uint32_t>(b[10] | b[11] << 8 | b[12] << 16 | b[13] << 24);
}

// Writes the lowest byte first, as BMP fields are stored. The vector must already have four bytes
// from `at` on, since nothing is added to it.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Every pixel and palette entry against the pattern the fixture was made with.
void ExpectPattern(const BmpReader& reader, int bits, int width, int height, int colours) {
    // The count follows the depth, not the file: a file with 5 colours at 8 bits still gives 256
    // entries, and entries 5 to 255 are the default colour.
    ASSERT_EQ(reader.PaletteCount(), 1 << bits);
    ASSERT_EQ(reader.BitmapWidth(), width);
    ASSERT_EQ(reader.BitmapHeight(), height);
    const std::vector<BitmapColour> palette = reader.CopyPalette();
    for (int i = 0; i < (1 << bits); ++i)
        EXPECT_EQ(palette[static_cast<size_t>(i)], i < colours ? FixtureColour(i) : BitmapColour{})
            << "entry " << i;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(reader.BitmapPixel(x, y), FixturePixel(x, y, bits, colours))
                << "pixel " << x << ", " << y;
    // One step beyond each of the four sides reads as 0, so a caller may ask outside the image
    // without checking first.
    EXPECT_EQ(reader.BitmapPixel(-1, 0), 0);
    EXPECT_EQ(reader.BitmapPixel(width, 0), 0);
    EXPECT_EQ(reader.BitmapPixel(0, height), 0);
    EXPECT_EQ(reader.BitmapPixel(0, -1), 0);
}

struct ReadableCase {
    const char* file;
    int bits;
    int width;
    int height;
    int colours;  // entries the file holds
};

// Found by GoogleTest through the argument's type, so a failing case is reported by its file name
// and not as raw bytes.
void PrintTo(const ReadableCase& c, std::ostream* os) {
    *os << c.file;
}

class ReadableFixture : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableFixture, GivesThePatternItWasMadeWith) {
    const ReadableCase& c = GetParam();
    BmpReader reader;
    const BmpReadResult result = reader.Read(FixturePath(c.file));
    ASSERT_TRUE(result.success) << result.failure.text;
    // The name is the path exactly as given, and it is set only when the read succeeds.
    EXPECT_EQ(reader.FileName(), FixturePath(c.file));
    ExpectPattern(reader, c.bits, c.width, c.height, c.colours);
}

// The 40- and 124-byte headers at every row padding, then the layouts that a
// reader assuming one fixed layout gets wrong.
INSTANTIATE_TEST_SUITE_P(
    Bmp, ReadableFixture,
    ::testing::Values(ReadableCase{"v3_4bit_5x3.bmp", 4, 5, 3, 16},
                      ReadableCase{"v3_4bit_10x3.bmp", 4, 10, 3, 16},
                      ReadableCase{"v3_4bit_16x16.bmp", 4, 16, 16, 16},
                      ReadableCase{"v3_8bit_5x3.bmp", 8, 5, 3, 256},
                      ReadableCase{"v3_8bit_10x3.bmp", 8, 10, 3, 256},
                      ReadableCase{"v3_8bit_16x16.bmp", 8, 16, 16, 256},
                      ReadableCase{"v5_4bit_5x3.bmp", 4, 5, 3, 16},
                      ReadableCase{"v5_4bit_10x3.bmp", 4, 10, 3, 16},
                      ReadableCase{"v5_4bit_16x16.bmp", 4, 16, 16, 16},
                      ReadableCase{"v5_8bit_5x3.bmp", 8, 5, 3, 256},
                      ReadableCase{"v5_8bit_10x3.bmp", 8, 10, 3, 256},
                      ReadableCase{"v5_8bit_16x16.bmp", 8, 16, 16, 256},
                      ReadableCase{"os2_4bit_5x3.bmp", 4, 5, 3, 16},
                      ReadableCase{"os2_8bit_10x3.bmp", 8, 10, 3, 256},
                      ReadableCase{"short_palette_v3_8bit_10x3.bmp", 8, 10, 3, 5},
                      ReadableCase{"short_palette_v5_4bit_5x3.bmp", 4, 5, 3, 3},
                      ReadableCase{"gap_v3_8bit_10x3.bmp", 8, 10, 3, 256},
                      // 252 entries that only the pixel offset tells of.
                      ReadableCase{"offset_palette_os2_8bit_10x3.bmp", 8, 10, 3, 252},
                      ReadableCase{"offset_palette_v3_8bit_10x3.bmp", 8, 10, 3, 252},
                      ReadableCase{"offset_palette_tail_v3_8bit_10x3.bmp", 8, 10, 3, 252},
                      ReadableCase{"top_down_v3_4bit_5x3.bmp", 4, 5, 3, 16},
                      ReadableCase{"top_down_v5_8bit_10x3.bmp", 8, 10, 3, 256}),
    [](const ::testing::TestParamInfo<ReadableCase>& info) {
        std::string name = info.param.file;
        // Removes ".bmp", because GoogleTest allows only letters, digits and underscores in these
        // names. The names must also differ from each other, which the file names do.
        name.resize(name.size() - 4);
        return name;
    });

TEST(BmpReader, RowsAreBottomUpWithPaddingSkipped) {
    BmpReader reader;
    // The same file is loaded twice, as plain bytes and through the reader, and single pixels are
    // compared with the byte they must come from.
    const auto b16 = FixtureBytes("v3_4bit_16x16.bmp");
    ASSERT_TRUE(reader.Read(FixturePath("v3_4bit_16x16.bmp")).success);
    // 16 pixels are 8 bytes, a whole number of words: rows follow each other.
    EXPECT_EQ(reader.BitmapPixel(0, 15), b16[PixelOffset(b16)] >> 4);
    // Two pixels share a byte at 4 bits, the left one in the high half. The first byte in the file
    // belongs to the bottom row, here y = 15.
    EXPECT_EQ(reader.BitmapPixel(1, 15), b16[PixelOffset(b16)] & 0x0F);
    EXPECT_EQ(reader.BitmapPixel(0, 14), b16[PixelOffset(b16) + 8] >> 4);

    // Width 5 at 4 bits: 3 bytes and 1 of padding; the third byte's low nibble
    // is padding too and is not pixel (5, 2) nor the start of the next row.
    const auto b5 = FixtureBytes("v3_4bit_5x3.bmp");
    ASSERT_TRUE(reader.Read(FixturePath("v3_4bit_5x3.bmp")).success);
    // A row is filled up to a multiple of 4 bytes. 5 pixels are 20 bits, so 3 bytes, so 4 with
    // padding, and row y = 1 begins 4 bytes after row y = 2.
    const size_t row5 = PixelOffset(b5);
    // The unused half byte is 15 in the file. The expected pixel (0, 1) is 4, so a reader that
    // took the padding for a pixel would be found out.
    ASSERT_EQ(b5[row5 + 2] & 0x0F, 0x0F);
    EXPECT_EQ(reader.BitmapPixel(4, 2), b5[row5 + 2] >> 4);
    EXPECT_EQ(reader.BitmapPixel(5, 2), 0);
    EXPECT_EQ(reader.BitmapPixel(0, 1), b5[row5 + 4] >> 4);
    EXPECT_NE(reader.BitmapPixel(0, 1), 0x0F);

    // Width 10 at 8 bits: 10 bytes and 2 of padding.
    const auto b10 = FixtureBytes("v3_8bit_10x3.bmp");
    ASSERT_TRUE(reader.Read(FixturePath("v3_8bit_10x3.bmp")).success);
    const size_t row10 = PixelOffset(b10);
    EXPECT_EQ(reader.BitmapPixel(9, 2), b10[row10 + 9]);
    // The padding byte has a value of its own, which makes sure that the row really ends at byte
    // 10 and the next begins at 12.
    EXPECT_EQ(b10[row10 + 10], 0xAB);
    EXPECT_EQ(reader.BitmapPixel(0, 1), b10[row10 + 12]);
}

// The title is compared as well, because an unsupported depth or compression is announced under
// another title than a broken or missing file.
struct RefusedCase {
    std::string path;
    std::string text;
    std::string title;
};

TEST(BmpReader, RefusesWithTheMessageOfEachKind) {
    const std::string cutShort = "The bitmap file ends inside its pixel data";
    const RefusedCase cases[] = {
        {FixturePath("no_such_file.bmp"), "Couldn't open file", "Error"},
        {FixturePath(""), "Couldn't open file", "Error"},
        {FixturePath("make_bmp_fixtures.py"), "Not a Windows/OS2 Bitmap", "Error"},
        {FixturePath("refused_1bit_8x2.bmp"), "Sorry - only 16/256 colour support",
         "Lazy Coder Error"},
        {FixturePath("refused_24bit_2x2.bmp"), "Sorry - only 16/256 colour support",
         "Lazy Coder Error"},
        {FixturePath("refused_rle8_4x2.bmp"), "No compressed bitmap support", "Lazy Coder Error"},
        {FixturePath("refused_rle4_4x2.bmp"), "No compressed bitmap support", "Lazy Coder Error"},
        {FixturePath("truncated_v3_8bit_10x3.bmp"), cutShort, "Error"},
    };
    for (const RefusedCase& c : cases) {
        BmpReader reader;
        // A good bitmap goes in first, so that there is something a failed read could spoil.
        ASSERT_TRUE(reader.Read(FixturePath("v3_4bit_5x3.bmp")).success);
        const BmpReadResult result = reader.Read(c.path);
        EXPECT_FALSE(result.success) << c.path;
        EXPECT_EQ(result.failure, (Message{c.text, c.title, MessageIcon::Error})) << c.path;
        // The name is cleared although the old bitmap stays, so an empty name does not mean that
        // the reader is empty.
        EXPECT_EQ(reader.FileName(), "") << c.path;
        // The bitmap read before stays whole.
        ExpectPattern(reader, 4, 5, 3, 16);
    }
}

// The change is made in place on a fresh copy of the bytes, so no case sees the damage of another.
struct PatchCase {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> patch;
    const char* text;  // nullptr: read as the unpatched file
};

// Damage made by hand on the 5 x 3 4-bit file (header at 14, palette at 54,
// rows of 4 bytes at 118).
TEST(BmpReader, DamagedFieldsAreRefusedOrReadSafely) {
    const char* notBitmap = "Not a Windows/OS2 Bitmap";
    const char* palette = "Problem reading palette";
    const char* badSize = "The bitmap's width or height is not valid";
    const char* tooLarge = "The bitmap is too large to import";
    const char* cutShort = "The bitmap file ends inside its pixel data";
    // The fields changed below are the pixel offset at 10, the header size at 14, the width at 18,
    // the height at 22 and the colour count at 46. The 16 palette entries end at 54 + 64 = 118,
    // which is where offset 0 falls back to. The three rows end at 130, and without its last byte
    // the file still holds the 3 bytes that the last row needs.
    const PatchCase cases[] = {
        {"signature", [](auto& b) { b[1] = 'N'; }, notBitmap},
        {"file header only", [](auto& b) { b.resize(14); }, notBitmap},
        {"header cut", [](auto& b) { b.resize(40); }, notBitmap},
        {"header size 13", [](auto& b) { Put32(b, 14, 13); }, notBitmap},
        {"header size past the file", [](auto& b) { Put32(b, 14, 0x7FFFFFFF); }, notBitmap},
        {"header size 2^32 - 1", [](auto& b) { Put32(b, 14, 0xFFFFFFFF); }, notBitmap},
        {"17 colours at 4 bits: the first 16 are the palette",
         [](auto& b) { Put32(b, 46, 17); }, nullptr},
        {"palette cut", [](auto& b) { b.resize(64); }, palette},
        {"negative width", [](auto& b) { Put32(b, 18, static_cast<uint32_t>(-5)); }, badSize},
        {"height INT_MIN", [](auto& b) { Put32(b, 22, 0x80000000u); }, badSize},
        {"2^31 - 1 square",
         [](auto& b) {
             // Multiplied, these sides need 62 bits, so a product in 32 bits would wrap to a small
             // number and pass as a tiny image.
             Put32(b, 18, 0x7FFFFFFF);
             Put32(b, 22, 0x7FFFFFFF);
         },
         tooLarge},
        {"60000 square",
         [](auto& b) {
             // The file is far too short for this image too, yet the message is about its size:
             // the limit is tested before the length of the pixel data.
             Put32(b, 18, 60000);
             Put32(b, 22, 60000);
         },
         tooLarge},
        {"wide beyond the side limit",
         [](auto& b) {
             // One row of 131072 pixels is only 65536 bytes at 4 bits, so the total is modest and
             // it is the length of the side that gets refused.
             Put32(b, 18, 1 << 17);
             Put32(b, 22, 1);
         },
         tooLarge},
        {"taller than the file", [](auto& b) { Put32(b, 22, 1000); }, cutShort},
        {"offset past the end", [](auto& b) { Put32(b, 10, 0xFFFFFFFF); }, cutShort},
        {"offset 0 falls back to after the palette", [](auto& b) { Put32(b, 10, 0); }, nullptr},
        {"last row without its padding", [](auto& b) { b.pop_back(); }, nullptr},
    };
    for (const PatchCase& c : cases) {
        std::vector<uint8_t> bytes = FixtureBytes("v3_4bit_5x3.bmp");
        c.patch(bytes);
        BmpReader reader;
        const BmpReadResult result = reader.ReadBytes(bytes, "patched");
        if (c.text == nullptr) {
            ASSERT_TRUE(result.success) << c.what << ": " << result.failure.text;
            // ReadBytes has no path, so the name handed in with the bytes is the one reported.
            EXPECT_EQ(reader.FileName(), "patched");
            ExpectPattern(reader, 4, 5, 3, 16);
        } else {
            EXPECT_FALSE(result.success) << c.what;
            EXPECT_EQ(result.failure.text, c.text) << c.what;
            EXPECT_EQ(result.failure.title, "Error") << c.what;
            // The reader is new in each case, so a count of 0 shows that the failed read left no
            // half-filled palette behind.
            EXPECT_EQ(reader.PaletteCount(), 0) << c.what;
            EXPECT_EQ(reader.FileName(), "") << c.what;
        }
    }
}

// A colours-used count beyond 256 at 8 bits: the first 256 entries are the
// palette, and the pixels begin where the offset says (after the declared
// entries when it points into the headers).
TEST(BmpReader, ColoursUsedBeyondTheDepthTakesTheFirstEntries) {
    // A count of colours that is too high, together with what the file really stores and where it
    // says the pixels are. The combination decides the result: a usable offset makes the count
    // harmless, while an offset inside the headers means the count has to be relied on.
    struct Case {
        const char* what;
        uint32_t coloursUsed;
        uint32_t extraEntries;  // stored after the 256, before the pixels
        uint32_t offset;        // 0 stands for the one after the extra entries
        const char* text;       // nullptr: read as the unpatched file
    };
    // Offset 20 points into the headers, so the start is worked out as 54 + 300 * 4 = 1254. With
    // 300 entries stored that is right. With 256 the whole file is 1078 + 36 = 1114 bytes, and the
    // declared palette would run past its end. For 2^32 - 1 entries the length in bytes does not
    // fit in 32 bits and must not wrap round to a small value.
    const Case cases[] = {
        {"300 colours, 300 stored", 300, 44, 0, nullptr},
        {"300 colours, 256 stored, offset right after them", 300, 0, 1078, nullptr},
        {"300 colours, 300 stored, offset into the headers", 300, 44, 20, nullptr},
        {"2^32 - 1 colours, offset right after 256", 0xFFFFFFFF, 0, 1078, nullptr},
        {"2^32 - 1 colours, offset into the headers", 0xFFFFFFFF, 0, 20,
         "Problem reading palette"},
        {"300 colours, 256 stored, offset into the headers", 300, 0, 20,
         "Problem reading palette"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = FixtureBytes("v3_8bit_10x3.bmp");
        // 14 bytes of file header, 40 of bitmap header and 256 * 4 of palette make 1078. The
        // positions used below depend on it.
        ASSERT_EQ(PixelOffset(bytes), 1078u);
        // The extra entries go between palette and pixels, 44 * 4 = 176 bytes in the cases with
        // 300 stored. They are filled with 0x5A, so pixels read from there would not fit the
        // pattern.
        bytes.insert(bytes.begin() + 1078, c.extraEntries * 4, 0x5A);
        // The file size field is brought into line with the new length, which leaves the count and
        // the offset as the only unusual fields.
        Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
        Put32(bytes, 10, c.offset != 0 ? c.offset : 1078 + c.extraEntries * 4);
        Put32(bytes, 46, c.coloursUsed);
        BmpReader reader;
        const BmpReadResult result = reader.ReadBytes(bytes, "patched");
        if (c.text == nullptr) {
            ASSERT_TRUE(result.success) << c.what << ": " << result.failure.text;
            ExpectPattern(reader, 8, 10, 3, 256);
        } else {
            EXPECT_FALSE(result.success) << c.what;
            EXPECT_EQ(result.failure.text, c.text) << c.what;
        }
    }
}

TEST(BmpReader, EmptyImageReadsAsEmpty) {
    std::vector<uint8_t> bytes = FixtureBytes("v3_8bit_10x3.bmp");
    // A width of 0 is accepted, unlike a negative one. The palette and the height are still read,
    // and any pixel asked for is outside the image and gives 0.
    Put32(bytes, 18, 0);
    BmpReader reader;
    ASSERT_TRUE(reader.ReadBytes(bytes, "empty").success);
    EXPECT_EQ(reader.BitmapWidth(), 0);
    EXPECT_EQ(reader.BitmapHeight(), 3);
    EXPECT_EQ(reader.PaletteCount(), 256);
    EXPECT_EQ(reader.BitmapPixel(0, 0), 0);
}

TEST(BmpReader, AFileReadIsImportedThroughTheWorkspace) {
    BmpReader reader;
    ASSERT_TRUE(reader.Read(FixturePath("v5_4bit_16x16.bmp")).success);
    testing::StartedWorkspace f;
    // Stands for the import dialog: it fills in the request and returns true to go ahead. The
    // request keeps only a pointer, so the reader must live until ImportBitmap returns.
    f.view.onImport = [&](ImportRequest& request) {
        request.settings.importMultiple = true;
        request.settings.intoPalette = 1;
        request.bitmap = &reader;
        return true;
    };
    f.ws.ImportBitmap();
    // The 16 by 16 bitmap is cut into four sprites of 8 by 8, added after the blank sprite from
    // the start.
    ASSERT_EQ(f.ws.spriteSet.Count(), 5);
    // The pieces are taken from left to right and then downwards: k = 3 is the one whose corner is
    // at (8, 8).
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(f.ws.spriteSet.At(1 + k).GetPixel(x, y),
                          FixturePixel(k % 2 * 8 + x, k / 2 * 8 + y, 4, 16));
    const BitmapColour c = FixtureColour(3);
    // Importing into bank 1 puts colour 3 at entry 16 + 3 = 19. The fixture's colour 3 is 122,
    // 224, 226, which becomes 15, 28, 28 with five bits for each part.
    EXPECT_EQ(f.ws.spriteSet.palette[19], (PaletteEntry{c.red >> 3, c.green >> 3, c.blue >> 3}));
}

}  // namespace
}  // namespace tilvane
