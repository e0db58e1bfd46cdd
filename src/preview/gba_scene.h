#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "codegen/map_c.h"
#include "core/colour.h"
#include "core/sprite.h"
#include "core/sprite_set.h"

namespace tilvane {

class MapEditBuffer;

// Everything the preview puts into the GBA's memory for one picture: the
// palettes, video memory, object attributes and the display registers.
struct GbaScene {
    static constexpr uint32_t kPaletteAddress = 0x05000000;
    static constexpr uint32_t kVramAddress = 0x06000000;
    static constexpr uint32_t kOamAddress = 0x07000000;
    static constexpr uint32_t kIoAddress = 0x04000000;
    static constexpr size_t kPaletteValues = 512;  // background, then objects
    static constexpr size_t kVramValues = 0x18000 / 2;
    static constexpr size_t kOamValues = 128 * 4;
    // DISPCNT to BLDY; DISPSTAT and VCOUNT (values 2 and 3) are never written.
    static constexpr size_t kIoValues = 0x58 / 2;

    std::array<uint16_t, kPaletteValues> palette{};
    std::vector<uint16_t> vram = std::vector<uint16_t>(kVramValues, 0);
    std::array<uint16_t, kOamValues> oam{};
    std::array<uint16_t, kIoValues> io{};
    // What the picture leaves out and why; empty when it shows everything.
    std::string notice;

    void SetRegister(uint32_t address, uint16_t value) { io[(address - kIoAddress) / 2] = value; }
    uint16_t Register(uint32_t address) const { return io[(address - kIoAddress) / 2]; }
};

// Display register addresses the scenes set.
namespace gba_register {
inline constexpr uint32_t kDispCnt = 0x04000000;
inline constexpr uint32_t kBg0Cnt = 0x04000008;
inline constexpr uint32_t kBg2Cnt = 0x0400000C;
inline constexpr uint32_t kBg0HOfs = 0x04000010;
inline constexpr uint32_t kBg0VOfs = 0x04000012;
inline constexpr uint32_t kBg2Pa = 0x04000020;
inline constexpr uint32_t kBg2Pb = 0x04000022;
inline constexpr uint32_t kBg2Pc = 0x04000024;
inline constexpr uint32_t kBg2Pd = 0x04000026;
inline constexpr uint32_t kBg2X = 0x04000028;  // 32 bits, as two halves
inline constexpr uint32_t kBg2Y = 0x0400002C;
}  // namespace gba_register

// Where one sprite of the set shows: its index in the set and its top-left.
struct SpritePlacement {
    int sprite;
    int x, y;
};

// The sprite preview's arrangement: the current sprite (0-based) first,
// centred above a row along the bottom of the screen of the sprites that
// follow it in the set (wrapping round to the first), as many as fit in the
// 240 pixels, two pixels apart. No two overlap. A sprite whose object tiles
// lie outside the 1024 the hardware holds from the current one's window on is
// left out of the row.
std::vector<SpritePlacement> SpritePreviewLayout(const SpriteSet& set, int current);

// The first object tile the preview copies to object tile memory: 0, or the
// current sprite's own first tile when its tiles lie past the first 1024.
int64_t SpritePreviewTileBase(const SpriteSet& set, int current);

// The set as objects in mode 0 with 1D mapping: the C's palette in object
// palette memory, its entry 0 as the backdrop, the placed sprites' C data at
// their info records' tiles (less the tile base) and one attribute entry each
// from their records, the rest hidden.
GbaScene SpriteSetScene(const SpriteSet& set, int current);

// How the map preview looks at the map: the scroll in pixels and, for a
// rotate/scale map, the rotation in degrees (anticlockwise) and the scale in
// percent, about the centre of the screen.
struct MapPreviewView {
    static constexpr int kMinScale = 25;
    static constexpr int kMaxScale = 400;
    int scrollX = 0;
    int scrollY = 0;
    int rotation = 0;
    int scale = 100;
};

// The affine registers of a rotate/scale view: the matrix in 8.8 and the
// reference point in 20.8 fixed point.
struct AffineRegisters {
    int16_t pa, pb, pc, pd;
    int32_t x, y;
};
AffineRegisters MapPreviewAffine(const MapPreviewView& view);

// Where the preview puts a map in video memory: the tiles from character
// block 0, the map in the last screen blocks.
int MapPreviewScreenBase(bool rotateScale);

// The map as one background: the set's C palette in background palette
// memory (entry 0 the backdrop), the tile sprites' C data in character block
// 0, the map C's values in the screen blocks, and the control register from
// the map C's constants. A text map is BG0 in mode 0, scrolled; a
// rotate/scale map BG2 in mode 2, with the view's matrix. A refused map shows
// no background, with the refusal as the notice.
GbaScene MapScene(const MapEditBuffer& engine, const MapCLayout& layout,
                  std::span<const Sprite> tileSprites, const Palette& palette,
                  const MapPreviewView& view);

}  // namespace tilvane
