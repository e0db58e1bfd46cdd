/*
 * Checks that TileImagesOf turns a tile set into one 8 x 8 image per tile, with the right bank,
 * colours and orientation.
 */
#include "ui/tile_images.h"

#include <gtest/gtest.h>

#include "core/sprite_set.h"

namespace tilvane::ui {
namespace {

TEST(TileImages, EachTileBecomesAnEightByEightImageOfItsScreenColours) {
    SpriteSet set = SpriteSet::MakeInitial();
    // Bank 3 starts at entry 3 * 16 = 48, so pixel value 2 is entry 50 and value 1 is entry 49.
    set.palette[50] = {31, 31, 31};
    set.palette[49] = {1, 2, 3};
    set.At(0).SetBank(3);
    set.At(0).SetPixel(4, 1, 2);
    set.At(0).SetPixel(7, 6, 1);
    set.Append(set.MakeBlankSprite());

    const std::vector<QImage> images = TileImagesOf(BuildTileSet(set));
    ASSERT_EQ(images.size(), 2u);
    for (const QImage& image : images) {
        EXPECT_EQ(image.size(), QSize(8, 8));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
    }
    // Each component is multiplied by 8: 31 gives 248.
    EXPECT_EQ(images[0].pixel(4, 1), qRgb(248, 248, 248)) << "x 4, y 1: not transposed";
    EXPECT_EQ(images[0].pixel(7, 6), qRgb(8, 16, 24));
    const ScreenColour blank = ToScreenColour(set.palette[48]);
    // The mirror of (4, 1) was never set, so it must still show the bank's first colour.
    EXPECT_EQ(images[0].pixel(1, 4), qRgb(blank.red, blank.green, blank.blue));
    EXPECT_TRUE(TileImagesOf(TileSet{}).empty());
}

}  // namespace
}  // namespace tilvane::ui
