/*
 * Turns a sprite set or a map into the memory image of one GBA picture, without touching the
 * emulator. For sprites, the tile base is chosen first; the layout leaves out followers whose
 * tiles fall outside the window from that base, and the scene places tile data and attributes by
 * the same base, so the three must agree. For maps, the tiles may fill video memory up to the
 * screen base, the map values start there, and the control register names that same base. A
 * register or memory value not set here stays 0.
 */
#include "preview/gba_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "codegen/sprite_set_c.h"
#include "core/map/map_edit_buffer.h"
#include "core/sprite_shape.h"

namespace tilvane {

namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 160;
constexpr int kGap = 2;
// Object tile memory in mode 0: 32 KB of 32-byte tiles.
constexpr int64_t kObjectTiles = 1024;
constexpr size_t kObjectTileValues = 16;
constexpr size_t kObjectTilesStart = 0x10000 / 2;
constexpr size_t kScreenBlockValues = 0x800 / 2;

// The size the hardware gives the sprite: its own, or 8 x 8 for a size that
// is no object shape (only from a damaged file), as its info record's codes are 0.
std::pair<int, int> ShownSize(const Sprite& sprite) {
    if (FindShape(sprite.GetWidth(), sprite.GetHeight()))
        return {sprite.GetWidth(), sprite.GetHeight()};
    return {8, 8};
}

// A half-open window of 1024 tiles from base: with base 0, a sprite of 4 units at tile 1020 still
// fits, as 1020 + 4 is 1024, and one at tile 1021 does not.
bool TilesInWindow(const CSpriteInfo& info, int64_t units, int64_t base) {
    return info.tile >= base && info.tile + units <= base + kObjectTiles;
}

}  // namespace

// A current sprite at tile 1000 with 64 units ends at 1064, past the first 1024, so the window
// starts at 1000 instead. An out-of-range current is clamped, and an empty set gives 0.
int64_t SpritePreviewTileBase(const SpriteSet& set, int current) {
    if (set.Count() == 0) return 0;
    current = std::clamp(current, 0, set.Count() - 1);
    const SpriteSetCSource source(set);
    const std::vector<CSpriteInfo> records = SpriteSetInfoRecords(source);
    const CSpriteInfo& info = records[static_cast<size_t>(current)];
    const int64_t units = SpriteTileUnits(set.At(current));
    return TilesInWindow(info, units, 0) ? 0 : info.tile;
}

std::vector<SpritePlacement> SpritePreviewLayout(const SpriteSet& set, int current) {
    if (set.Count() == 0) return {};
    current = std::clamp(current, 0, set.Count() - 1);
    const SpriteSetCSource source(set);
    const std::vector<CSpriteInfo> records = SpriteSetInfoRecords(source);
    const int64_t base = SpritePreviewTileBase(set, current);

    std::vector<SpritePlacement> row;
    int x = kGap;
    int rowHeight = 0;
    // Each other sprite is tried at most once, wrapping round: in a set of 5 with current 3 the
    // order is 4, 0, 1, 2. The first one too wide for the rest of the row ends it, while one
    // outside the tile window is only skipped.
    for (int k = 1; k < set.Count(); ++k) {
        const int i = (current + k) % set.Count();
        const auto [width, height] = ShownSize(set.At(i));
        if (x + width > kScreenWidth - kGap) break;
        if (!TilesInWindow(records[static_cast<size_t>(i)], SpriteTileUnits(set.At(i)), base))
            continue;
        row.push_back({i, x, 0});
        x += width + kGap;
        rowHeight = std::max(rowHeight, height);
    }
    // The row's height is known only now, so y was left at 0 above. A row 16 high starts at 160 -
    // 2 - 16 = 142, and a 64 x 64 current sprite then goes to x 88 and y (140 - 64) / 2 = 38.
    const int rowTop = kScreenHeight - kGap - rowHeight;
    for (SpritePlacement& p : row) p.y = rowTop;

    const auto [width, height] = ShownSize(set.At(current));
    const int above = row.empty() ? kScreenHeight : rowTop - kGap;
    std::vector<SpritePlacement> placements{
        {current, (kScreenWidth - width) / 2, std::max(0, (above - height) / 2)}};
    placements.insert(placements.end(), row.begin(), row.end());
    return placements;
}

GbaScene SpriteSetScene(const SpriteSet& set, int current) {
    const SpriteSetCSource source(set);
    GbaScene scene;
    const auto palette = SpriteSetPaletteValues(source);
    scene.palette[0] = palette[0];
    std::copy(palette.begin(), palette.end(), scene.palette.begin() + 256);

    const std::vector<CSpriteInfo> records = SpriteSetInfoRecords(source);
    const int64_t base = SpritePreviewTileBase(set, current);
    const std::vector<SpritePlacement> placements = SpritePreviewLayout(set, current);
    std::vector<uint16_t> values;
    // Placement n takes object entry n. The entries left over must be hidden explicitly, because
    // an all-zero entry is a visible 8 x 8 object at the top left.
    for (size_t n = 0; n < scene.oam.size() / 4; ++n) {
        uint16_t* entry = &scene.oam[n * 4];
        if (n >= placements.size()) {
            entry[0] = 1 << 9;  // hidden
            continue;
        }
        const SpritePlacement& p = placements[n];
        const CSpriteInfo& info = records[static_cast<size_t>(p.sprite)];
        values.clear();
        AppendSpriteValues(values, source.At(p.sprite));
        // With base 1024, a sprite at tile 1030 becomes object tile 6 and its data starts at value
        // 32768 + 6 * 16 = 32864.
        std::copy(
            values.begin(), values.end(),
            scene.vram.begin() +
                static_cast<ptrdiff_t>(kObjectTilesStart +
                                       static_cast<size_t>(info.tile - base) * kObjectTileValues));
        const auto shape1 = static_cast<unsigned>(info.shape1);
        const auto shape2 = static_cast<unsigned>(info.shape2);
        entry[0] = static_cast<uint16_t>((static_cast<unsigned>(p.y) & 0xFFu) |
                                         (source.Is16Colour() ? 0u : 1u << 13) | shape1 << 14);
        entry[1] = static_cast<uint16_t>((static_cast<unsigned>(p.x) & 0x1FFu) | shape2 << 14);
        entry[2] = static_cast<uint16_t>((static_cast<unsigned>(info.tile - base) & 0x3FFu) |
                                         (static_cast<unsigned>(info.pal) & 15u) << 12);
    }
    scene.SetRegister(gba_register::kDispCnt, (1 << 6) | (1 << 12));  // 1D objects, objects on
    return scene;
}

// With scroll 0, scale 200 and no rotation, pa is 256 / 2 = 128 and x is 120 * 256 - 128 * 120 =
// 15360, or 60 pixels: the screen's left edge shows map column 60 and column 120 stays at the
// centre. Clamping the scale keeps the division away from 0 and the matrix within 4.0, so its
// entries fit 16 bits.
AffineRegisters MapPreviewAffine(const MapPreviewView& view) {
    const double angle = view.rotation * std::numbers::pi / 180.0;
    const double zoom =
        std::clamp(view.scale, MapPreviewView::kMinScale, MapPreviewView::kMaxScale) / 100.0;
    // The matrix takes a screen step to a map step, so the picture turns
    // the other way round and shrinks by the scale.
    const auto fixed = [](double v) { return static_cast<int16_t>(std::lround(v * 256.0)); };
    AffineRegisters r{};
    r.pa = fixed(std::cos(angle) / zoom);
    r.pb = fixed(std::sin(angle) / zoom);
    r.pc = fixed(-std::sin(angle) / zoom);
    r.pd = fixed(std::cos(angle) / zoom);
    // The screen's centre shows the map's point (scroll + centre).
    const int cx = kScreenWidth / 2;
    const int cy = kScreenHeight / 2;
    r.x = (view.scrollX + cx) * 256 - (r.pa * cx + r.pb * cy);
    r.y = (view.scrollY + cy) * 256 - (r.pc * cx + r.pd * cy);
    return r;
}

// Counted in 2 KB screen blocks: 24 starts the map at 48 KB and 28 at 56 KB, so the largest map of
// either kind ends at 64 KB, where the object tiles begin.
int MapPreviewScreenBase(bool rotateScale) {
    // Room for the largest map of the kind: 16 KB of rotate/scale entries,
    // 8 KB of text entries.
    return rotateScale ? 24 : 28;
}

GbaScene MapScene(const MapEditBuffer& engine, const MapCLayout& layout,
                  std::span<const Sprite> tileSprites, const Palette& palette,
                  const MapPreviewView& view) {
    GbaScene scene;
    const auto colours = SpriteSetPaletteValues(palette);
    std::copy(colours.begin(), colours.end(), scene.palette.begin());

    const int screenBase = MapPreviewScreenBase(layout.rotateScale);
    const size_t mapStart = static_cast<size_t>(screenBase) * kScreenBlockValues;
    std::vector<uint16_t> tiles;
    for (const Sprite& sprite : tileSprites) AppendSpriteValues(tiles, CSpriteOf(sprite));
    // The map is copied after the tiles and would overwrite those past mapStart, so they are cut
    // off there.
    if (tiles.size() > mapStart) {
        scene.notice = "The tiles past " + std::to_string(mapStart * 2 / 1024) +
                       " KB of video memory do not fit below the map and are left out.";
        tiles.resize(mapStart);
    }
    std::copy(tiles.begin(), tiles.end(), scene.vram.begin());

    const MapCData data = MapCValues(engine, layout, tileSprites);
    // A refusal replaces the notice about left-out tiles, and DISPCNT 0 leaves only the backdrop
    // showing.
    if (data.refusal) {
        scene.notice = data.refusal->text;
        scene.SetRegister(gba_register::kDispCnt, 0);
        return scene;
    }
    const size_t mapValues = std::min(data.values.size(), scene.vram.size() - mapStart);
    std::copy_n(data.values.begin(), mapValues,
                scene.vram.begin() + static_cast<ptrdiff_t>(mapStart));

    const MapCDefines defines = MapCDefinesOf(layout);
    // Bits 14 and 15 give the map size, bit 7 the colour mode and bits 8 to 12 the screen base, so
    // base 28 adds 0x1C00.
    const auto control = static_cast<uint16_t>((defines.size & 0xC000) | (defines.col & 0x80) |
                                               (screenBase << 8));  // character block 0
    if (layout.rotateScale) {
        const AffineRegisters a = MapPreviewAffine(view);
        scene.SetRegister(gba_register::kBg2Cnt, control);
        scene.SetRegister(gba_register::kBg2Pa, static_cast<uint16_t>(a.pa));
        scene.SetRegister(gba_register::kBg2Pb, static_cast<uint16_t>(a.pb));
        scene.SetRegister(gba_register::kBg2Pc, static_cast<uint16_t>(a.pc));
        scene.SetRegister(gba_register::kBg2Pd, static_cast<uint16_t>(a.pd));
        const auto x = static_cast<uint32_t>(a.x);
        const auto y = static_cast<uint32_t>(a.y);
        scene.SetRegister(gba_register::kBg2X, static_cast<uint16_t>(x));
        // The reference point registers hold 28 bits, so the upper half keeps 12: -256 is written
        // as 0xFF00 and 0x0FFF.
        scene.SetRegister(gba_register::kBg2X + 2, static_cast<uint16_t>((x >> 16) & 0x0FFF));
        scene.SetRegister(gba_register::kBg2Y, static_cast<uint16_t>(y));
        scene.SetRegister(gba_register::kBg2Y + 2, static_cast<uint16_t>((y >> 16) & 0x0FFF));
        scene.SetRegister(gba_register::kDispCnt, 2 | (1 << 10));  // mode 2, BG2 on
    } else {
        scene.SetRegister(gba_register::kBg0Cnt, control);
        scene.SetRegister(gba_register::kBg0HOfs, static_cast<uint16_t>(view.scrollX & 0x1FF));
        scene.SetRegister(gba_register::kBg0VOfs, static_cast<uint16_t>(view.scrollY & 0x1FF));
        scene.SetRegister(gba_register::kDispCnt, 1 << 8);  // mode 0, BG0 on
    }
    return scene;
}

}  // namespace tilvane
