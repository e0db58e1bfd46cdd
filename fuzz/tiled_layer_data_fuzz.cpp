#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/tiled/tiled_layer_data.h"

// Any text as a layer's data in every encoding: the first byte picks the
// encoding and compression, the next two the cell count (up to 128 x 128).
// The decoder refuses with a message or gives exactly that many cells.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const size_t count = (static_cast<size_t>(data[1]) << 8 | data[2]) % (128 * 128 + 1);
    const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
    const int choice = data[0] % 5;
    const tilvane::TiledGids cells =
        choice == 0 ? tilvane::ParseCsvGids(text, count)
                    : tilvane::DecodeBase64Gids(
                          text, static_cast<tilvane::TiledCompression>(choice - 1), count);
    if (cells.failure) {
        if (cells.failure->empty()) __builtin_trap();
        return 0;
    }
    if (cells.gids.size() != count) __builtin_trap();
    return 0;
}
