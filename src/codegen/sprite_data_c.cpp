#include "codegen/sprite_data_c.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tilvane {

namespace {

constexpr int kTileSide = 8;
constexpr size_t kValueChars = 7;  // "0x1234,"
constexpr size_t kValuesPerLine = 8;

// A size that is not a multiple of 8 (only from a damaged file) is covered by
// whole tiles, padded with colour 0, so the length constants always match
// the values written.
int TileCount(int width, int height) {
    return ((width + kTileSide - 1) / kTileSide) * ((height + kTileSide - 1) / kTileSide);
}

char* PutValue(char* p, uint32_t value) {
    p = PutHex4(p, value);
    *p++ = ',';
    return p;
}

// One tile whose 8 rows start stride apart, each value handed to emit and
// each row end to row. A 16-colour row is two values of four pixels, the
// leftmost in the lowest bits, and a pixel keeps its low nibble so a stray
// value cannot spill into its neighbours; a 256-colour row is four values of
// two pixels, the left one in the low byte.
template <typename Emit, typename RowEnd>
void WalkTile16(const uint8_t* q, size_t stride, Emit&& emit, RowEnd&& rowEnd) {
    for (int row = 0; row < kTileSide; ++row, q += stride) {
        emit((q[0] & 15u) | (q[1] & 15u) << 4 | (q[2] & 15u) << 8 | (q[3] & 15u) << 12);
        emit((q[4] & 15u) | (q[5] & 15u) << 4 | (q[6] & 15u) << 8 | (q[7] & 15u) << 12);
        rowEnd(row);
    }
}

template <typename Emit, typename RowEnd>
void WalkTile256(const uint8_t* q, size_t stride, Emit&& emit, RowEnd&& rowEnd) {
    for (int row = 0; row < kTileSide; ++row, q += stride) {
        emit(q[0] | static_cast<uint32_t>(q[1]) << 8);
        emit(q[2] | static_cast<uint32_t>(q[3]) << 8);
        emit(q[4] | static_cast<uint32_t>(q[5]) << 8);
        emit(q[6] | static_cast<uint32_t>(q[7]) << 8);
        rowEnd(row);
    }
}

// Calls tile(pixels, stride) for each 8 x 8 tile of the sprite in the GBA's
// order.
template <typename Tile>
void WalkTiles(const CSprite& sprite, Tile&& tile) {
    const int across = (sprite.width + kTileSide - 1) / kTileSide;
    const int down = (sprite.height + kTileSide - 1) / kTileSide;
    for (int ty = 0; ty < down; ++ty) {
        for (int tx = 0; tx < across; ++tx) {
            const int left = tx * kTileSide;
            const int top = ty * kTileSide;
            if (left + kTileSide <= sprite.validWidth && top + kTileSide <= sprite.validHeight) {
                tile(sprite.pixels + static_cast<size_t>(top) * sprite.stride + left,
                     sprite.stride);
                continue;
            }
            // A tile reaching past the image: what lies inside, the rest 0.
            std::array<uint8_t, kTileSide * kTileSide> cells{};
            const int columns = std::clamp(sprite.validWidth - left, 0, kTileSide);
            const int rows = std::clamp(sprite.validHeight - top, 0, kTileSide);
            for (int row = 0; row < rows && columns > 0; ++row)
                std::memcpy(&cells[static_cast<size_t>(row * kTileSide)],
                            sprite.pixels + static_cast<size_t>(top + row) * sprite.stride + left,
                            static_cast<size_t>(columns));
            tile(cells.data(), static_cast<size_t>(kTileSide));
        }
    }
}

}  // namespace

int SpriteValueCount(const CSprite& sprite) {
    return TileCount(sprite.width, sprite.height) * (sprite.sixteenColours ? 16 : 32);
}

int SpriteTileUnits(const CSprite& sprite) {
    return TileCount(sprite.width, sprite.height) * (sprite.sixteenColours ? 1 : 2);
}

int SpriteValueCount(const Sprite& sprite) {
    return SpriteValueCount(CSpriteOf(sprite));
}

int SpriteTileUnits(const Sprite& sprite) {
    return SpriteTileUnits(CSpriteOf(sprite));
}

std::string FormatSpriteData(const Sprite& sprite) {
    CTextBuffer out;
    AppendSpriteData(out, sprite);
    return std::move(out).Text();
}

void AppendSpriteData(CTextBuffer& out, const Sprite& sprite) {
    AppendSpriteData(out, CSpriteOf(sprite));
}

void AppendSpriteData(CTextBuffer& out, const CSprite& sprite) {
    const auto values = static_cast<size_t>(SpriteValueCount(sprite));
    char* p = out.Extend(values * kValueChars + values / kValuesPerLine);
    // A tile is 16 or 32 values, whole lines of 8, so its line breaks fall on
    // fixed rows.
    const auto emit = [&p](uint32_t value) { p = PutValue(p, value); };
    if (sprite.sixteenColours)
        WalkTiles(sprite, [&](const uint8_t* q, size_t stride) {
            WalkTile16(q, stride, emit, [&p](int row) {
                if (row % 4 == 3) *p++ = '\n';
            });
        });
    else
        WalkTiles(sprite, [&](const uint8_t* q, size_t stride) {
            WalkTile256(q, stride, emit, [&p](int row) {
                if (row % 2 == 1) *p++ = '\n';
            });
        });
}

void AppendSpriteValues(std::vector<uint16_t>& out, const CSprite& sprite) {
    out.reserve(out.size() + static_cast<size_t>(SpriteValueCount(sprite)));
    const auto emit = [&out](uint32_t value) { out.push_back(static_cast<uint16_t>(value)); };
    const auto noRowEnd = [](int) {};
    if (sprite.sixteenColours)
        WalkTiles(sprite,
                  [&](const uint8_t* q, size_t stride) { WalkTile16(q, stride, emit, noRowEnd); });
    else
        WalkTiles(sprite,
                  [&](const uint8_t* q, size_t stride) { WalkTile256(q, stride, emit, noRowEnd); });
}

std::vector<uint16_t> SpriteValues(const Sprite& sprite) {
    std::vector<uint16_t> values;
    AppendSpriteValues(values, CSpriteOf(sprite));
    return values;
}

}  // namespace tilvane
