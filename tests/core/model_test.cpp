/*
 * Pins down the number rules of the core types: colour conversion, the initial palette, the shape
 * table, pixel storage and edits to a sprite set's list. A sprite keeps its pixels in a fixed 64
 * by 64 block, and its size decides how much of that can be read, so some tests write outside the
 * size and enlarge the sprite afterwards. A change of colour mode rewrites the whole block, in one
 * direction using the bank, so the order of SetBank, SetPixel and SetColourMode matters.
 */
#include <gtest/gtest.h>

#include "core/colour.h"
#include "core/sprite.h"
#include "core/sprite_set.h"
#include "core/sprite_shape.h"

namespace tilvane {
namespace {

TEST(Colour, ConversionsFollowTheFiveBitRules) {
    // Five-bit components are multiplied by eight, so the brightest value is 31 * 8 = 248, not
    // 255.
    EXPECT_EQ(ToScreenColour({31, 0, 16}), (ScreenColour{248, 0, 128}));
    EXPECT_EQ(ToScreenColour({32, 33, 63}), (ScreenColour{0, 8, 248})) << "low five bits of a stray component";
    // The way back divides by eight and drops the remainder: 7 gives 0 and 8 gives 1.
    EXPECT_EQ(FromScreenColour({255, 7, 8}), (PaletteEntry{31, 0, 1}));
    EXPECT_EQ(ToGbaColour({31, 31, 31}), 0x7FFF);
    // Red takes the lowest five bits, green the next and blue the highest: 23 + 4 * 32 + 5 * 1024
    // = 5271, which is 0x1497.
    EXPECT_EQ(ToGbaColour({23, 4, 5}), 0x1497);
    EXPECT_EQ(ToGbaColour({31, 0, 0}), 0x001F);
    EXPECT_EQ(ToGbaColour({0, 0, 31}), 0x7C00);
}

TEST(Colour, InitialPaletteIsTheSameOnEveryRun) {
    const Palette p = MakeInitialPalette();
    EXPECT_EQ(p[0], (PaletteEntry{0, 0, 0}));
    EXPECT_EQ(p[1], (PaletteEntry{31, 31, 31}));
    EXPECT_EQ(p[2], (PaletteEntry{23, 4, 5}));
    EXPECT_EQ(p[3], (PaletteEntry{13, 28, 16}));
    EXPECT_EQ(p[255], (PaletteEntry{19, 17, 20}));
    // A second call in the same run must match too, so no generator state may carry over between
    // calls.
    EXPECT_EQ(p, MakeInitialPalette());
    for (const auto& e : p) {
        EXPECT_GE(e.red, 0); EXPECT_LE(e.red, 31);
        EXPECT_GE(e.green, 0); EXPECT_LE(e.green, 31);
        EXPECT_GE(e.blue, 0); EXPECT_LE(e.blue, 31);
    }
}

TEST(Shape, TableAndLookup) {
    const auto wide = FindShape(16, 8);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(*wide, 4);
    EXPECT_EQ(ShapeAt(4).shape1, 1);
    EXPECT_EQ(ShapeAt(4).shape2, 0);
    EXPECT_FALSE(FindShape(8, 64).has_value());
    for (int i = 0; i < kShapeCount; ++i) {
        const SpriteShape& s = ShapeAt(i);
        // Looking up each row's size must lead back to the same index, which also fails if a size
        // is listed twice.
        EXPECT_EQ(FindShape(s.width, s.height), i);
        EXPECT_EQ(std::to_string(s.width) + "x" + std::to_string(s.height), s.label);
    }
    EXPECT_EQ(ShapeAt(11).label, "32x64");
    EXPECT_EQ(ShapeAt(7).shape1, 1);
    EXPECT_EQ(ShapeAt(7).shape2, 3);
}

TEST(Sprite, DefaultsAndSizeBounds) {
    Sprite s;
    EXPECT_EQ(s.GetWidth(), 8);
    EXPECT_EQ(s.GetHeight(), 8);
    EXPECT_FALSE(s.Is16Colour());
    EXPECT_EQ(s.GetBank(), 0);
    EXPECT_EQ(s.GetName(), "");
    // A bad size is refused as a whole, not clamped: {65, 8} leaves the sprite at 8 x 8 although
    // its height is valid.
    const std::pair<int, int> refused[] = {{0, 8}, {65, 8}, {8, 65}, {8, 0}, {-1, -1}};
    for (auto [w, h] : refused) {
        s.SetSize(w, h);
        EXPECT_EQ(s.GetWidth(), 8);
        EXPECT_EQ(s.GetHeight(), 8);
    }
    s.SetSize(64, 64);
    EXPECT_EQ(s.GetWidth(), 64);
    EXPECT_EQ(s.GetHeight(), 64);
}

TEST(Sprite, PixelsLiveInTheBlockButReadOnlyInsideTheImage) {
    Sprite s;
    // The write lands in the block although the sprite is 8 x 8. Reading gives 0 until the size
    // covers the pixel.
    s.SetPixel(63, 63, 5);
    EXPECT_EQ(s.GetPixel(63, 63), 0);
    s.SetSize(64, 64);
    EXPECT_EQ(s.GetPixel(63, 63), 5);
    // A pixel is one byte, so 300 is stored as 300 - 256 = 44.
    s.SetPixel(0, 0, 300);
    EXPECT_EQ(s.GetPixel(0, 0), 44);
    s.SetPixel(64, 0, 9);
    s.SetPixel(-1, 0, 9);
    EXPECT_EQ(s.GetPixel(64, 0), 0);
    EXPECT_EQ(s.GetPixel(-1, 0), 0);
}

TEST(Sprite, ColourModeConvertsTheWholeBlock) {
    Sprite s;
    s.SetBank(3);
    s.SetPixel(0, 0, 0x37);
    s.SetPixel(63, 63, 0x37);
    // Going to 16 colours keeps the low four bits, 0x37 becoming 0x07, and leaves the bank alone.
    // The far corner is read through Block because GetPixel gives 0 outside the 8 x 8 image.
    s.SetColourMode(true);
    EXPECT_TRUE(s.Is16Colour());
    EXPECT_EQ(s.GetPixel(0, 0), 0x07);
    EXPECT_EQ(s.Block()[63 * 64 + 63], 0x07);
    EXPECT_EQ(s.GetBank(), 3);

    Sprite t;
    t.SetBank(15);
    t.SetPixel(0, 0, 0x0F);
    t.SetPixel(1, 0, 0x10);
    // The other direction adds bank * 16 = 0xF0 to every byte and wraps: 0x0F becomes 0xFF, 0x10
    // becomes 0x100 and so 0x00. The bank then returns to 0, as the pixels now contain it.
    t.SetColourMode(false);
    EXPECT_EQ(t.GetPixel(0, 0), 0xFF);
    EXPECT_EQ(t.GetPixel(1, 0), 0x00);
    EXPECT_EQ(t.GetBank(), 0);
    EXPECT_EQ(t.Block()[5], 0xF0) << "untouched block bytes are offset too";
}

TEST(Sprite, DisplayIndexAndImage) {
    Sprite s;
    s.SetColourMode(true);
    s.SetBank(2);
    s.SetPixel(1, 1, 7);
    // In 16 colours the palette index is bank * 16 + pixel: 2 * 16 + 7 = 39.
    EXPECT_EQ(s.DisplayIndex(1, 1), 39);

    Sprite wide;
    wide.SetSize(16, 8);
    wide.SetPixel(15, 7, 3);
    std::vector<PaletteEntry> bank(16);
    bank[3] = {31, 0, 16};
    const auto image = wide.MakeImage(bank);
    ASSERT_EQ(image.size(), 16u * 8u);
    // Image rows are as long as the sprite is wide, 16 here, and not the 64 of the block.
    EXPECT_EQ(image[7 * 16 + 15], (ScreenColour{248, 0, 128}));
    EXPECT_EQ(image[0], (ScreenColour{0, 0, 0}));
}

TEST(SpriteSet, InitialSetAndListOperations) {
    SpriteSet set = SpriteSet::MakeInitial();
    EXPECT_EQ(set.is16Colour, 1);
    ASSERT_EQ(set.Count(), 1);
    EXPECT_TRUE(set.At(0).Is16Colour());
    EXPECT_EQ(set.palette, MakeInitialPalette());

    auto named = [&](const char* name) {
        Sprite s = set.MakeBlankSprite();
        s.SetName(name);
        return s;
    };
    set.Append(named("b"));
    set.InsertAt(0, named("a"));
    // Inserts two copies at index 3, giving a, the unnamed first sprite, b, z, z.
    set.InsertAt(3, 2, named("z"));
    ASSERT_EQ(set.Count(), 5);
    EXPECT_EQ(set.At(0).GetName(), "a");
    EXPECT_EQ(set.At(2).GetName(), "b");
    EXPECT_EQ(set.At(4).GetName(), "z");
    set.RemoveAt(0);
    EXPECT_EQ(set.At(0).GetName(), "");
    // An index past the end removes nothing, so the count stays at the 4 left by the removal
    // before.
    set.RemoveAt(10);
    EXPECT_EQ(set.Count(), 4);
    set.Clear();
    EXPECT_EQ(set.Count(), 0);

    // Into the empty set and after its sprites, in order.
    set.AppendAll({named("c"), named("d")});
    set.AppendAll({named("e")});
    ASSERT_EQ(set.Count(), 3);
    EXPECT_EQ(set.At(0).GetName() + set.At(1).GetName() + set.At(2).GetName(), "cde");
}

}  // namespace
}  // namespace tilvane
