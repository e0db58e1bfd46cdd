// The Tiled map and tile set image that to-tiled writes: the texts byte for
// byte, read back by the readers, and the image's indexes bank x 16 + colour.
#include "formats/tiled/tiled_writer.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "formats/png_reader.h"
#include "formats/tiled/tiled_map.h"
#include "formats/tiled/tiled_test_support.h"

namespace tilvane {
namespace {

using testing::kTiledFixtures;
using testing::ReadFileBytes;

// Gives 18 tiles, two more than a sheet row holds, so that tiles 16 and 17 fall into a second row.
// Pixel i of tile t is (t + i) modulo the colour count: in 16 colours tile 17 has bank 1 and its
// pixel 5 is 22 % 16 = 6.
SpriteSet TwoTiles(bool sixteen) {
    SpriteSet set = SpriteSet::MakeInitial();
    // Drops what MakeInitial put in, so that tile t is at index t.
    set.Clear();
    set.is16Colour = sixteen ? 1 : 0;
    for (int t = 0; t < 18; ++t) {
        Sprite s = set.MakeBlankSprite();
        if (sixteen) s.SetBank(t % 16);
        for (int i = 0; i < 64; ++i) s.SetPixel(i % 8, i / 8, (t + i) % (sixteen ? 16 : 256));
        set.Append(s);
    }
    return set;
}

// The map keeps a pointer to the set, so the set must outlive it. The name holds an ampersand and
// quotes because both text forms have to escape some of these.
TiledMapOut SmallMap(const SpriteSet& set) {
    TiledMapOut map;
    map.width = 3;
    map.height = 2;
    map.entries = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {17, 1, 1}, {5, 0, 0}, {0, 1, 1}};
    map.set = &set;
    map.tileSetName = "a&b \"tiles\"";
    map.imageSource = "level.png";
    return map;
}

TEST(TiledWriter, MapTextsAreTheFixturesAndReadBack) {
    const SpriteSet set = TwoTiles(true);
    const TiledMapOut map = SmallMap(set);
    // Each gid is the tile number plus 1, since 0 means an empty cell in Tiled, with the flips as
    // flag bits: entry {17, 1, 1} becomes 18 with both flags.
    const std::vector<uint32_t> gids = {1,
                                        2 | kTiledFlipH,
                                        3 | kTiledFlipV,
                                        18 | kTiledFlipH | kTiledFlipV,
                                        6,
                                        1 | kTiledFlipH | kTiledFlipV};
    for (const bool xml : {true, false}) {
        SCOPED_TRACE(xml ? "tmx" : "tmj");
        const std::string text = xml ? FormatTmx(map) : FormatTmj(map);
        EXPECT_EQ(text,
                  ReadFileBytes(kTiledFixtures + (xml ? "written_3x2.tmx" : "written_3x2.tmj")));
        // The text is passed in, so no map has to exist at this path; its folder turns level.png
        // into /maps/level.png. The JSON text gets the .tmx path too.
        const TiledMapRead read = ReadTiledMap(text, "/maps/level.tmx", "", ReadTiledFileFromDisk);
        ASSERT_TRUE(read.map) << read.failure.text;
        EXPECT_EQ(read.map->gids, gids);
        EXPECT_EQ(read.map->gbaColours, 16);
        ASSERT_EQ(read.map->tileSets.size(), 1u);
        EXPECT_EQ(read.map->tileSets[0].name, "a&b \"tiles\"");
        EXPECT_EQ(read.map->tileSets[0].tileCount, 18);
        EXPECT_EQ(read.map->tileSets[0].columns, 16);
        EXPECT_EQ(read.map->tileSets[0].imagePath, "/maps/level.png");
    }
}

TEST(TiledWriter, SheetHoldsTheTilesSixteenARowInTheSetsPalette) {
    for (const bool sixteen : {true, false}) {
        SCOPED_TRACE(sixteen ? "16 colours" : "256 colours");
        SpriteSet set = TwoTiles(sixteen);
        // Channels of five bits come back multiplied by 8: 31 gives 248 and 17 gives 136.
        set.palette[37] = {31, 0, 17};
        const std::string png = FormatTileSheetPng(set);
        PngReader reader;
        const auto* bytes = reinterpret_cast<const uint8_t*>(png.data());
        ASSERT_TRUE(reader.ReadBytes(std::span(bytes, png.size()), "sheet").success);
        EXPECT_EQ(reader.StoredBitDepth(), 8);
        ASSERT_EQ(reader.BitmapWidth(), 128);
        ASSERT_EQ(reader.BitmapHeight(), 16);
        const std::vector<BitmapColour> palette = reader.CopyPalette();
        ASSERT_EQ(palette.size(), 256u);
        EXPECT_EQ(palette[37], (BitmapColour{248, 0, 136}));
        // In 16 colours the bank is added to the pixel: tile 17, pixel (5, 0), is colour 6 in bank
        // 1, so 22 is expected at (13, 8).
        for (int t = 0; t < 18; ++t) {
            const Sprite& tile = set.At(t);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    ASSERT_EQ(reader.BitmapPixel(t % 16 * 8 + x, t / 16 * 8 + y),
                              tile.GetPixel(x, y) + (sixteen ? 16 * tile.GetBank() : 0))
                        << "tile " << t << " at " << x << ", " << y;
        }
        // The rest of the last row is colour 0.
        EXPECT_EQ(reader.BitmapPixel(127, 15), 0);
    }
}

}  // namespace
}  // namespace tilvane
