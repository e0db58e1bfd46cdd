#include <cstddef>
#include <cstdint>
#include <span>

#include "core/bitmap_import.h"
#include "formats/bmp_reader.h"

// Any bytes: the reader either refuses them with a message or gives a bitmap
// whose every pixel lies inside its palette and can be cut into sprites.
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
    const auto sprites = tilvane::CutSprites(reader, settings, colours == 16);
    tilvane::Palette palette{};
    tilvane::CopyBitmapPalette(reader, colours == 16, 15, palette);
    if (sprites.size() != static_cast<size_t>(tilvane::ImportGridFor(reader, settings).Count()))
        __builtin_trap();
    return 0;
}
