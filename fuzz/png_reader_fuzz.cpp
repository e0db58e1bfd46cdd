#include <cstddef>
#include <cstdint>
#include <span>

#include "core/bitmap_import.h"
#include "formats/bmp_reader.h"
#include "formats/png_reader.h"

// Any bytes: the reader either refuses them with a message or gives an image within the
// bitmap limits whose every index fits its stored bit depth, and that can be cut into
// sprites. The fuzz build lets damaged checksums through, so that changes reach the decoder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tilvane::PngReader reader;
    const tilvane::PngReadResult result = reader.ReadBytes(std::span(data, size), "fuzz");
    if (!result.success) {
        if (result.failure.text.empty() || !reader.FileName().empty()) __builtin_trap();
        if (reader.PaletteCount() != 0) __builtin_trap();
        return 0;
    }
    const int depth = reader.StoredBitDepth();
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8) __builtin_trap();
    const int colours = reader.PaletteCount();
    if (colours != (depth == 8 ? 256 : 16)) __builtin_trap();
    const long long width = reader.BitmapWidth();
    const long long height = reader.BitmapHeight();
    if (width < 1 || height < 1 || width > tilvane::BmpReader::kMaxSide ||
        height > tilvane::BmpReader::kMaxSide || width * height > tilvane::BmpReader::kMaxPixels)
        __builtin_trap();
    for (int y = -1; y <= reader.BitmapHeight(); ++y)
        for (int x = -1; x <= reader.BitmapWidth(); ++x) {
            const int p = reader.BitmapPixel(x, y);
            if (p < 0 || p >= (1 << depth)) __builtin_trap();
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
