#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "codegen/c_sprite_source.h"
#include "codegen/sprite_set_c.h"
#include "core/bitmap_import.h"
#include "formats/bmp_reader.h"

// Any bytes: the reader either refuses them with a message or gives a bitmap
// whose every pixel lies inside its palette and can be cut into sprites, whose
// C output is the same made from the cells as from the sprites.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tilvane::BmpReader reader;
    const tilvane::BmpReadResult result = reader.ReadBytes(std::span(data, size), "fuzz");
    if (!result.success) {
        if (result.failure.text.empty() || !reader.FileName().empty()) __builtin_trap();
        return 0;
    }
    const int colours = reader.PaletteCount();
    if (colours != 16 && colours != 256) __builtin_trap();
    if (reader.BitmapWidth() < 0 || reader.BitmapHeight() < 0) __builtin_trap();
    for (int y = -1; y <= reader.BitmapHeight(); ++y)
        for (int x = -1; x <= reader.BitmapWidth(); ++x) {
            const int p = reader.BitmapPixel(x, y);
            if (p < 0 || p >= colours) __builtin_trap();
        }
    tilvane::ImportSettings settings;
    settings.importMultiple = true;
    auto sprites = tilvane::CutSprites(reader, settings, colours == 16);
    tilvane::Palette palette{};
    tilvane::CopyBitmapPalette(reader, colours == 16, 15, palette);
    if (sprites.size() != static_cast<size_t>(tilvane::ImportGridFor(reader, settings).Count()))
        __builtin_trap();

    // The C straight from the cells is the C of the set the import makes.
    if (sprites.empty()) return 0;
    tilvane::SpriteSet set;
    set.is16Colour = colours == 16 ? 1 : 0;
    set.palette = tilvane::MakeInitialPalette();
    tilvane::CopyBitmapPalette(reader, colours == 16, 0, set.palette);
    set.AppendAll(std::move(sprites));
    const tilvane::DecodedBitmap bitmap = reader.TakeBitmap();
    const tilvane::BitmapCellsCSource cells(bitmap, settings, colours == 16);
    const tilvane::CSourceSettings names{"", "f", "a"};
    tilvane::CTextBuffer fromCells;
    tilvane::AppendSpriteSetSource(fromCells, cells, names);
    if (fromCells.Text() != tilvane::FormatSpriteSetSource(set, names)) __builtin_trap();
    return 0;
}
