#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/export_input.h"
#include "codegen/c_sprite_source.h"
#include "codegen/sprite_set_c.h"

namespace tilvane {
namespace {

// A decoded bitmap whose pixels differ cell by cell and use every bit a
// pixel of the depth has.
DecodedBitmap Sheet(int width, int height, int colours) {
    DecodedBitmap b;
    b.width = width;
    b.height = height;
    for (int i = 0; i < colours; ++i) b.palette.push_back({i * 7 & 255, 255 - i, i * 3 & 255});
    b.pixels.resize(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.pixels[static_cast<size_t>(x + y * width)] =
                static_cast<uint8_t>((x * 31 + y * 17 + x * y / 3) % colours);
    return b;
}

struct CellCase {
    const char* what;
    int width, height, colours;
    bool multiple;
    int spriteWidth, spriteHeight;
    int into = 0;
    bool palette = true;
};

const CellCase kCellCases[] = {
    {"8x8 tiles of a 256-colour sheet with a ragged edge", 61, 35, 256, true, 8, 8},
    {"16x32 sprites in bank 9, 16 colours", 50, 70, 16, true, 16, 32, 9},
    {"64x64 sprites, the initial palette kept", 130, 64, 256, true, 64, 64, 0, false},
    {"one sprite larger than the bitmap, padded with 0", 21, 13, 16, false, 32, 64, 3},
    {"one 8x32 sprite from the top left of a big sheet", 200, 90, 256, false, 8, 32},
    {"a 4-pixel-wide bitmap, one sprite", 4, 40, 16, false, 8, 8},
};

// The C output made straight from the cells is the one made from the set
// the import would build: the exporter makes no set unless it saves one.
TEST(BitmapCells, GiveTheCOfTheImportedSetByteForByte) {
    for (const CellCase& c : kCellCases) {
        SCOPED_TRACE(c.what);
        const DecodedBitmap bitmap = Sheet(c.width, c.height, c.colours);
        ImportSettings settings;
        settings.importMultiple = c.multiple;
        settings.importSpriteWidth = c.spriteWidth;
        settings.importSpriteHeight = c.spriteHeight;
        settings.intoPalette = c.into;
        settings.importPalette = c.palette;
        const bool sixteen = c.colours == 16;

        const SpriteSet set = ImportedSpriteSet(bitmap, settings, sixteen);
        const BitmapCellsCSource cells(bitmap, settings, sixteen);
        ASSERT_EQ(cells.Count(), set.Count());
        const CSourceSettings names{"", "sheet", "sheet"};
        EXPECT_EQ(FormatSpriteSetHeader(cells, names).text, FormatSpriteSetHeader(set, names).text);
        CTextBuffer fromCells;
        AppendSpriteSetSource(fromCells, cells, names);
        EXPECT_EQ(fromCells.Text(), FormatSpriteSetSource(set, names));
    }
}

}  // namespace
}  // namespace tilvane
