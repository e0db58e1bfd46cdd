#include "codegen/sprite_data_c.h"

#include <array>
#include <cstdint>

namespace tilvane {

namespace {

constexpr int kTileSide = 8;
constexpr int kValuesPerLine = 8;
constexpr size_t kValueChars = 7;  // "0x1234,"

// A size that is not a multiple of 8 (only from a damaged file) is covered by
// whole tiles, padded with colour 0, so the length constants always match
// the values written.
struct TileGrid {
    int across;
    int down;
};

TileGrid TilesOf(const Sprite& sprite) {
    return {(sprite.GetWidth() + kTileSide - 1) / kTileSide,
            (sprite.GetHeight() + kTileSide - 1) / kTileSide};
}

int TileCount(const Sprite& sprite) {
    const TileGrid tiles = TilesOf(sprite);
    return tiles.across * tiles.down;
}

}  // namespace

int SpriteValueCount(const Sprite& sprite) {
    return TileCount(sprite) * (sprite.Is16Colour() ? 16 : 32);
}

int SpriteTileUnits(const Sprite& sprite) {
    return TileCount(sprite) * (sprite.Is16Colour() ? 1 : 2);
}

std::string FormatSpriteData(const Sprite& sprite) {
    CTextBuffer out;
    AppendSpriteData(out, sprite);
    return std::move(out).Text();
}

void AppendSpriteData(CTextBuffer& out, const Sprite& sprite) {
    constexpr int side = Sprite::kBlockSide;
    const bool sixteen = sprite.Is16Colour();
    const int width = sprite.GetWidth();
    const int height = sprite.GetHeight();

    // The image alone, outside pixels 0. In 16-colour mode a pixel keeps its
    // low nibble, so a stray value cannot spill into its neighbours' bits.
    std::array<uint8_t, Sprite::kBlockSize> pixels{};
    const uint8_t mask = sixteen ? 0x0F : 0xFF;
    const auto& block = sprite.Block();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto at = static_cast<size_t>(y * side + x);
            pixels[at] = block[at] & mask;
        }
    }

    const auto values = static_cast<size_t>(SpriteValueCount(sprite));
    char* p = out.Extend(values * kValueChars + values / kValuesPerLine);
    int onLine = 0;
    auto put = [&](uint32_t value) {
        p = PutHex4(p, value);
        *p++ = ',';
        if (++onLine == kValuesPerLine) {
            *p++ = '\n';
            onLine = 0;
        }
    };

    const TileGrid tiles = TilesOf(sprite);
    for (int ty = 0; ty < tiles.down; ++ty) {
        for (int tx = 0; tx < tiles.across; ++tx) {
            for (int row = 0; row < kTileSide; ++row) {
                const uint8_t* q =
                    &pixels[static_cast<size_t>((ty * kTileSide + row) * side + tx * kTileSide)];
                if (sixteen) {
                    put(q[0] | q[1] << 4 | q[2] << 8 | static_cast<uint32_t>(q[3]) << 12);
                    put(q[4] | q[5] << 4 | q[6] << 8 | static_cast<uint32_t>(q[7]) << 12);
                } else {
                    for (int i = 0; i < kTileSide; i += 2)
                        put(q[i] | static_cast<uint32_t>(q[i + 1]) << 8);
                }
            }
        }
    }
}

}  // namespace tilvane
