#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tilvane::testing {

// Colours and pixels that differ across the sheet, so a sprite cut from the
// wrong place or in the wrong order shows.
inline int SheetPixel(int x, int y, int bits) {
    return bits == 4 ? (x * 7 + y * 3 + x / 16 + 1) % 16 : (x * 29 + y * 57 + x * y / 7 + 3) % 256;
}

// A Windows bitmap of 4 or 8 bits a pixel, 40-byte header, rows bottom-up,
// every pixel pixel(x, y) and colour i (i * 37 + 11, i * 73 + 5, i * 151 + 29).
inline std::string MakeBmp(int bits, int width, int height,
                           const std::function<int(int, int)>& pixel) {
    const int colours = 1 << bits;
    const int rowBytes = (width * bits + 31) / 32 * 4;
    const uint32_t offset = 54 + 4 * static_cast<uint32_t>(colours);
    std::string b;
    auto u16 = [&b](uint32_t v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>(v >> 8 & 0xFF));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    b += "BM";
    u32(offset + static_cast<uint32_t>(rowBytes * height));
    u32(0);
    u32(offset);
    u32(40);
    u32(static_cast<uint32_t>(width));
    u32(static_cast<uint32_t>(height));
    u16(1);
    u16(static_cast<uint32_t>(bits));
    for (int i = 0; i < 6; ++i) u32(0);
    for (int i = 0; i < colours; ++i) {
        b.push_back(static_cast<char>((i * 151 + 29) & 255));
        b.push_back(static_cast<char>((i * 73 + 5) & 255));
        b.push_back(static_cast<char>((i * 37 + 11) & 255));
        b.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        std::string row(static_cast<size_t>(rowBytes), '\0');
        for (int x = 0; x < width; ++x) {
            const int p = pixel(x, y);
            char& byte = row[static_cast<size_t>(bits == 8 ? x : x / 2)];
            byte = static_cast<char>(bits == 8 ? p : (x % 2 == 0 ? byte | p << 4 : byte | p));
        }
        b += row;
    }
    return b;
}

// The same with every pixel SheetPixel.
inline std::string MakeBmp(int bits, int width, int height) {
    return MakeBmp(bits, width, height, [bits](int x, int y) { return SheetPixel(x, y, bits); });
}

}  // namespace tilvane::testing
