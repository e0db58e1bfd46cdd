/*
 * Builds the same sprites twice, as Sprite objects in a SpriteSet and as plain pixel rows handed
 * over by a callback, and requires both forms of FormatSpriteSetFile to return identical bytes.
 * This is done once in 16-colour and once in 256-colour mode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/colour.h"
#include "formats/sprite_set_file.h"

namespace tilvane {
namespace {

// Sprites held as plain rows write the bytes that the same sprites of a set
// write: sizes up to the whole block, both modes' fields, a name cut at its
// zero byte.
TEST(SpriteRecordFile, RecordsHeldElsewhereWriteTheBytesOfTheSet) {
    struct Shape {
        int width;
        int height;
        int bank;
        std::string name;
    };
    // The explicit length of 7 keeps the zero byte and "off" in the last name; without it the
    // string would end at "cut" and test nothing special. The banks include both ends, 0 and 15.
    const std::vector<Shape> shapes = {
        {8, 8, 3, "tile0"}, {16, 32, 15, "tall"}, {64, 64, 0, std::string("cut\0off", 7)}};
    for (const bool sixteen : {true, false}) {
        SCOPED_TRACE(sixteen ? "16 colours" : "256 colours");
        SpriteSet set;
        set.palette = MakeInitialPalette();
        set.is16Colour = sixteen ? 1 : 0;
        // Owns the pixels that the callback points to, so it must live until the records are
        // formatted. The references taken in the loop are used only before the next emplace_back,
        // which may move the elements.
        std::vector<std::vector<uint8_t>> rows;
        std::vector<Sprite> sprites;
        for (const Shape& shape : shapes) {
            std::vector<uint8_t>& pixels = rows.emplace_back();
            // Width 8 starts 8, 15, 6 in 16 colours and 8, 15, 22 in 256, so neighbouring pixels
            // differ and stay in range.
            for (int i = 0; i < shape.width * shape.height; ++i)
                pixels.push_back(
                    static_cast<uint8_t>((i * 7 + shape.width) % (sixteen ? 16 : 256)));
            Sprite& sprite = sprites.emplace_back();
            sprite.SetColourMode(sixteen);
            sprite.SetSize(shape.width, shape.height);
            // A bank is set only in 16-colour mode; the callback gives 0 otherwise, to match.
            if (sixteen) sprite.SetBank(shape.bank);
            sprite.SetName(shape.name);
            for (int y = 0; y < shape.height; ++y)
                sprite.SetRow(y, pixels.data() + y * shape.width, shape.width);
        }
        set.AppendAll(std::move(sprites));
        const CSourceSettings c{"gfx/", "ships", "ship"};
        const std::string records = FormatSpriteSetFile(
            set.palette, set.is16Colour, static_cast<int>(shapes.size()),
            [&](int i) {
                // The pixels lie row after row without gaps, so the width is also the distance
                // between rows.
                const Shape& shape = shapes[static_cast<size_t>(i)];
                return SpriteRecord{shape.width,
                                    shape.height,
                                    sixteen,
                                    sixteen ? shape.bank : 0,
                                    shape.name,
                                    rows[static_cast<size_t>(i)].data(),
                                    static_cast<size_t>(shape.width)};
            },
            c);
        EXPECT_EQ(records, FormatSpriteSetFile(set, c));
    }
}

}  // namespace
}  // namespace tilvane
