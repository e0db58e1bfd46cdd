// A tile set image read once: by its indexes when it has them, so that such
// images import as they always have, else by its colours; and the refusal of
// the reader of its kind when neither reads it.
#include "formats/tiled/tiled_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "formats/tiled/tiled_test_support.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::kTiledFixtures;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

TEST(TiledImage, IndexedImagesByTheirIndexesOthersByTheirColours) {
    const struct {
        const char* file;
        bool indexed;
        int width, height;
    } cases[] = {
        {"tiles8.png", true, 16, 16},        {"tiles4.png", true, 16, 8},
        {"colour_tiles.png", false, 16, 16}, {"colour_tiles24.bmp", false, 16, 16},
        {"grey_tiles.png", false, 16, 8},    {"seventeen_banks.png", false, 136, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TiledImage image = ReadTiledImage(kTiledFixtures + c.file);
        ASSERT_EQ(image.indexed.has_value(), c.indexed);
        ASSERT_EQ(image.colours.has_value(), !c.indexed);
        EXPECT_EQ(c.indexed ? image.indexed->width : image.colours->width, c.width);
        EXPECT_EQ(c.indexed ? image.indexed->height : image.colours->height, c.height);
    }
    // Alpha 0 is transparent; the other pixels keep the top five bits a channel.
    const TiledImage image = ReadTiledImage(kTiledFixtures + "colour_tiles.png");
    ASSERT_TRUE(image.colours);
    EXPECT_EQ(image.colours->At(7, 0), ColourPicture::kTransparent);
    // Colour number 1 of make_tiled_fixtures.py: rgb(41) = (152, 40, 8).
    EXPECT_EQ(image.colours->At(0, 0), GbaColourOf(152, 40, 8));
}

TEST(TiledImage, RefusalOfTheReaderOfItsKind) {
    TempDir dir;
    const std::string png = ReadFileBytes(kTiledFixtures + "colour_tiles.png");
    WriteFileBytes(dir.File("cut.png"), png.substr(0, png.size() - 30));
    WriteFileBytes(dir.File("text.png"), "not a picture at all");
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {dir.File("missing.png"), "Couldn't open file"},
        {dir.File("cut.png"), "The PNG file is damaged"},
        {dir.File("text.png"), "Not a Windows/OS2 Bitmap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const TiledImage image = ReadTiledImage(c.path);
        EXPECT_FALSE(image.indexed || image.colours);
        EXPECT_THAT(image.failure.text, ::testing::StartsWith(c.message));
    }
}

}  // namespace
}  // namespace tilvane
