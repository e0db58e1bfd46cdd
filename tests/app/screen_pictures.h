#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/bitmap_import.h"
#include "core/map/screen_tiles.h"

namespace tilvane::testing {

// A picture of count random tiles of the depth (none of them blank), each
// cell one of them mirrored at random; cells where blank(column, row) holds
// are left 0. The first cells take every tile in its four orientations, one
// after another.
inline std::function<int(int, int)> RandomTiles(
    int count, int colours, uint32_t seed, int columns,
    std::function<bool(int, int)> blank = [](int, int) { return false; }) {
    std::mt19937 random(seed);
    std::vector<TilePixels> tiles(static_cast<size_t>(count));
    for (TilePixels& tile : tiles) {
        for (uint8_t& p : tile) p = static_cast<uint8_t>(random() % static_cast<uint32_t>(colours));
        tile[0] = 1;
    }
    auto cells = std::make_shared<std::vector<TilePixels>>();
    for (int i = 0; i < columns * 128; ++i) {
        if (i < 4 * count) {
            const TilePixels& tile = tiles[static_cast<size_t>(i / 4)];
            cells->push_back(MirroredTile(tile, i % 2 == 1, i % 4 >= 2));
            continue;
        }
        const TilePixels& tile = tiles[random() % static_cast<uint32_t>(count)];
        cells->push_back(MirroredTile(tile, random() % 2 == 1, random() % 2 == 1));
    }
    return [cells, columns, blank](int x, int y) {
        if (blank(x / 8, y / 8)) return 0;
        const TilePixels& tile = (*cells)[static_cast<size_t>(x / 8 + y / 8 * columns)];
        return static_cast<int>(tile[static_cast<size_t>(y % 8 * 8 + x % 8)]);
    };
}

// Colour c (0-14) of bank b of BankColours: 240 colours, distinct in their
// top five bits, with low bits that the GBA drops.
inline BitmapColour BankColour(int bank, int c) {
    const int n = bank * 15 + c;
    return {(n % 32) * 8 + 5, (n / 32) * 8 + 2, 17 * 8 + (n % 7)};
}

// A picture whose cells take their colours from `banks` groups of 15 that
// share none: the first cell of each group shows all 15 (so the picture
// needs exactly that many banks), the others a random few, mirrored at
// random. Cells where blank(column, row) holds are the colour `clear`.
inline std::function<BitmapColour(int, int)> FromBanks(
    int banks, int columns, int rows, uint32_t seed, BitmapColour clear = {0, 0, 0},
    std::function<bool(int, int)> blank = [](int, int) { return false; }) {
    std::mt19937 random(seed);
    auto cells = std::make_shared<std::vector<std::array<int8_t, 64>>>();
    auto bankOf = std::make_shared<std::vector<int>>();
    for (int i = 0; i < columns * rows; ++i) {
        std::array<int8_t, 64> cell{};
        const int bank = i < banks ? i : static_cast<int>(random() % static_cast<uint32_t>(banks));
        const int few = 2 + static_cast<int>(random() % 13);
        const int offset = static_cast<int>(random() % 15);
        for (size_t p = 0; p < cell.size(); ++p) {
            cell[p] = static_cast<int8_t>(
                i < banks
                    ? p % 15
                    : (offset + static_cast<int>(random() % static_cast<uint32_t>(few))) % 15);
        }
        cells->push_back(cell);
        bankOf->push_back(bank);
    }
    return [=](int x, int y) {
        if (blank(x / 8, y / 8)) return clear;
        const size_t i = static_cast<size_t>(x / 8 + y / 8 * columns);
        return BankColour((*bankOf)[i], (*cells)[i][static_cast<size_t>(y % 8 * 8 + x % 8)]);
    };
}

// A 24-bit Windows bitmap, 40-byte header, rows bottom-up and padded.
inline std::string MakeBmp24(int width, int height,
                             const std::function<BitmapColour(int, int)>& pixel) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::string b = "BM";
    auto u16 = [&b](uint32_t v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>(v >> 8 & 0xFF));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    u32(54 + static_cast<uint32_t>(rowBytes * height));
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<uint32_t>(width));
    u32(static_cast<uint32_t>(height));
    u16(1);
    u16(24);
    for (int i = 0; i < 6; ++i) u32(0);
    for (int y = height - 1; y >= 0; --y) {
        std::string row(static_cast<size_t>(rowBytes), '\0');
        for (int x = 0; x < width; ++x) {
            const BitmapColour c = pixel(x, y);
            row[static_cast<size_t>(x * 3)] = static_cast<char>(c.blue);
            row[static_cast<size_t>(x * 3 + 1)] = static_cast<char>(c.green);
            row[static_cast<size_t>(x * 3 + 2)] = static_cast<char>(c.red);
        }
        b += row;
    }
    return b;
}

}  // namespace tilvane::testing
