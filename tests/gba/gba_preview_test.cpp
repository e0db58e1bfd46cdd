// The editor's GBA preview shows, pixel for pixel, what the generated C shows
// when it is compiled with the emulator tests' display programs: the same
// sprites in the same places, the same map at the same scroll and matrix.
#include "preview/gba_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "core/map/map_size_table.h"
#include "core/map/tile_set.h"
#include "core/sprite_shape.h"
#include "core/workspace.h"
#include "gba/gba_rom_builder.h"
#include "preview/gba_scene.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::GbaFrame;

// Each value from Picture() holds red in the low byte, green in the next and blue in the third;
// the top byte is dropped. 0x00332211 becomes red 0x11, green 0x22, blue 0x33. The pixels keep
// Picture()'s order, which has to be the one GbaFrame::At() reads.
GbaFrame PreviewFrame(const GbaPreview& preview) {
    GbaFrame frame;
    for (const uint32_t c : preview.Picture())
        frame.pixels.push_back({static_cast<uint8_t>(c & 0xFF),
                                static_cast<uint8_t>((c >> 8) & 0xFF),
                                static_cast<uint8_t>((c >> 16) & 0xFF)});
    return frame;
}

// Both frames come from the same emulator, so they must agree to the bit;
// the first few differences are reported.
int Mismatches(const GbaFrame& preview, const GbaFrame& compiled, bool report = true) {
    int mismatches = 0;
    for (int y = 0; y < GbaFrame::kHeight; ++y) {
        for (int x = 0; x < GbaFrame::kWidth; ++x) {
            const auto p = preview.At(x, y);
            const auto c = compiled.At(x, y);
            if (p.red == c.red && p.green == c.green && p.blue == c.blue) continue;
            // The count goes up inside the condition, so with report on the sixth and later
            // differences are still counted but not printed. The else branch counts only when
            // report is off, so no pixel counts twice. A reported difference already fails the
            // test, which is why checks that expect differences pass false.
            if (report && ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): preview " << int(p.red) << ","
                              << int(p.green) << "," << int(p.blue) << " compiled C " << int(c.red)
                              << "," << int(c.green) << "," << int(c.blue);
            else if (!report)
                ++mismatches;
        }
    }
    return mismatches;
}

// Saved for a person to look at.
void SaveFrame(const GbaFrame& frame, const std::string& name) {
    std::filesystem::create_directories(TILVANE_GBA_FRAMES_DIR);
    testing::WritePpm(frame, std::string(TILVANE_GBA_FRAMES_DIR) + "/preview-" + name + ".ppm");
}

// Null when the emulator does not start. EXPECT_TRUE records the error but does not stop the test,
// so each caller asserts the pointer before using it.
std::unique_ptr<GbaPreview> StartPreview() {
    std::string error;
    auto preview = GbaPreview::Start(error);
    EXPECT_TRUE(preview) << error;
    return preview;
}

// Every entry differs from every other in its top five bits, and none is the
// backdrop.
Palette DistinctPalette() {
    Palette palette{};
    // Red takes the low five bits of k and green the bits above, so no two values of k give the
    // same colour: k = 37 gives {5, 1, 26}.
    for (int k = 0; k < kPaletteSize; ++k)
        palette[static_cast<size_t>(k)] = {k & 31, k >> 5, 31 - (k & 31)};
    // Entry 0 is replaced after the loop, which would leave {0, 0, 31} there. Its green of 31 is
    // far above the 7 that entry 255 reaches, so the backdrop cannot be mistaken for a sprite's
    // colour.
    palette[0] = {3, 31, 7};
    return palette;
}

// One sprite of every shape, images without symmetry and with some 0
// pixels, the 16-colour ones in banks of their own; repeat makes the set
// longer by going round the shapes again.
SpriteSet EveryShape(bool sixteenColours, int count = kShapeCount) {
    SpriteSet set;
    set.palette = DistinctPalette();
    set.is16Colour = sixteenColours ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        const SpriteShape& shape = ShapeAt(i % kShapeCount);
        Sprite s;
        s.SetColourMode(sixteenColours);
        s.SetSize(shape.width, shape.height);
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.width; ++x) {
                // The x * y term makes rows and columns change at different rates, so a flipped or
                // shifted image looks different. Sprite 3 at (2, 2) gives 14 + 26 + 4 + 15 = 59,
                // which is stored as 11 in 16 colours and as 59 in 256.
                const int v = (x * 7 + y * 13 + x * y + i * 5) % (sixteenColours ? 16 : 256);
                // Diagonal lines of 0 let the backdrop through, for instance at (1, 2), where x +
                // y is 3. They test transparency as well as colour.
                s.SetPixel(x, y, (x + y) % 11 == 3 ? 0 : v);
            }
        // With 16 banks a step of 5 repeats only after 16 sprites, so one round of the shapes gets
        // a different bank each: 1, 6, 11, 0, 5 and so on.
        if (sixteenColours) s.SetBank((i * 5 + 1) % kBankCount);
        set.Append(s);
    }
    return set;
}

// The compiled C's frame with the sprites where the preview puts them; the
// sprites the preview leaves out lie off the screen.
GbaFrame CompiledSpriteFrame(const SpriteSet& set, int current) {
    // (240, 160) is the first position right of and below the 240 x 160 screen. The vector needs
    // one place per sprite, because the display program's tables are written from it in set order.
    std::vector<testing::ScreenPlace> places(static_cast<size_t>(set.Count()), {240, 160});
    // The layout lists sprites in its own order, so p.sprite, not the loop position, picks the
    // entry to overwrite.
    for (const SpritePlacement& p : SpritePreviewLayout(set, current))
        places[static_cast<size_t>(p.sprite)] = {p.x, p.y};
    testing::TempDir dir;
    std::string error;
    const auto frame =
        testing::ShowOnGba(set, places, ToGbaColour(set.palette[0]), dir.Path().string(), error);
    EXPECT_TRUE(frame) << error;
    // A failed build gives a frame without pixels. Callers can test for that before comparing,
    // since At() would have nothing to read.
    return frame ? *frame : GbaFrame{};
}

// The name becomes both the test's suffix and part of the saved picture's file name, so it must be
// unique and use only characters GoogleTest accepts. current is an index into the set from
// EveryShape.
struct SpriteCase {
    const char* name;
    bool sixteenColours;
    int current;
};

// The leading :: is needed: inside this namespace a plain testing means tilvane::testing, the
// emulator helpers, not GoogleTest. The plain TESTs below that use the same suite name stay apart
// from these, which are registered under the prefix Sets/.
class GbaPreviewSprites : public ::testing::TestWithParam<SpriteCase> {};

// One SpriteSet goes down two paths: through SpriteSetScene into the preview, and through the C
// writer, the compiler and the emulator. The layout is the only thing the compiled side takes from
// the preview code.
TEST_P(GbaPreviewSprites, ThePreviewShowsWhatTheCompiledCShows) {
    const SpriteCase& c = GetParam();
    const SpriteSet set = EveryShape(c.sixteenColours);
    const auto placements = SpritePreviewLayout(set, c.current);
    ASSERT_FALSE(placements.empty());
    // The current sprite must come first in the layout, not merely be somewhere in it.
    EXPECT_EQ(placements.front().sprite, c.current);
    // The row shows at least one more sprite, so the layout is tested too.
    EXPECT_GT(placements.size(), 1u);

    const auto preview = StartPreview();
    ASSERT_TRUE(preview);
    preview->Show(SpriteSetScene(set, c.current));
    const GbaFrame compiled = CompiledSpriteFrame(set, c.current);
    ASSERT_FALSE(compiled.pixels.empty());
    // The picture is saved before the comparison and does not depend on its result, so it is there
    // to look at when pixels differ.
    SaveFrame(PreviewFrame(*preview), c.name);
    EXPECT_EQ(Mismatches(PreviewFrame(*preview), compiled), 0);
}

// Every shape is the current sprite once in one of the modes.
INSTANTIATE_TEST_SUITE_P(
    Sets, GbaPreviewSprites,
    ::testing::Values(
        SpriteCase{"Sixteen8x8", true, 0}, SpriteCase{"Sixteen16x16", true, 1},
        SpriteCase{"Sixteen32x32", true, 2}, SpriteCase{"Sixteen64x64", true, 3},
        SpriteCase{"Sixteen16x8", true, 4}, SpriteCase{"Sixteen32x8", true, 5},
        SpriteCase{"TwoFiftySix32x16", false, 6}, SpriteCase{"TwoFiftySix64x32", false, 7},
        SpriteCase{"TwoFiftySix8x16", false, 8}, SpriteCase{"TwoFiftySix8x32", false, 9},
        SpriteCase{"TwoFiftySix16x32", false, 10}, SpriteCase{"TwoFiftySix32x64", false, 11},
        SpriteCase{"TwoFiftySix8x8", false, 0}, SpriteCase{"Sixteen32x64", true, 11}),
    [](const auto& info) { return std::string(info.param.name); });

// The current sprite is placed, and no two placed sprites overlap or leave the screen.
TEST(GbaPreviewLayout, SpritesStayApartAndOnTheScreen) {
    for (int current = 0; current < kShapeCount; ++current) {
        const SpriteSet set = EveryShape(false);
        const auto placements = SpritePreviewLayout(set, current);
        for (size_t a = 0; a < placements.size(); ++a) {
            const Sprite& sa = set.At(placements[a].sprite);
            EXPECT_GE(placements[a].x, 0);
            EXPECT_GE(placements[a].y, 0);
            // The right edge is exclusive, so equality is allowed: a 64 pixel wide sprite at x =
            // 176 ends exactly at 240.
            EXPECT_LE(placements[a].x + sa.GetWidth(), GbaFrame::kWidth);
            EXPECT_LE(placements[a].y + sa.GetHeight(), GbaFrame::kHeight);
            // Starting at a + 1 checks each pair once and never a sprite against itself.
            for (size_t b = a + 1; b < placements.size(); ++b) {
                const Sprite& sb = set.At(placements[b].sprite);
                // Two rectangles are apart when one ends at or before the other's start on either
                // axis. Touching counts as apart: 8 pixels wide at x = 0 and a neighbour at x = 8
                // pass.
                const bool apart = placements[a].x + sa.GetWidth() <= placements[b].x ||
                                   placements[b].x + sb.GetWidth() <= placements[a].x ||
                                   placements[a].y + sa.GetHeight() <= placements[b].y ||
                                   placements[b].y + sb.GetHeight() <= placements[a].y;
                EXPECT_TRUE(apart) << "sprites " << placements[a].sprite << " and "
                                   << placements[b].sprite << " with " << current << " current";
            }
        }
    }
}

// A preview whose data is wrong in the ways a writer goes wrong must not
// pass the comparison.
TEST(GbaPreviewMutation, ASwappedBankOrAWrongTileOrderFails) {
    const SpriteSet set = EveryShape(true);
    const int current = 3;  // 64 x 64, bank 0
    const GbaFrame compiled = CompiledSpriteFrame(set, current);
    ASSERT_FALSE(compiled.pixels.empty());
    const GbaScene right = SpriteSetScene(set, current);

    const auto preview = StartPreview();
    ASSERT_TRUE(preview);
    preview->Show(right);
    // The unchanged scene has to match first; otherwise the differences found below would prove
    // nothing about the mutations.
    EXPECT_EQ(Mismatches(PreviewFrame(*preview), compiled), 0);

    GbaScene swappedBank = right;
    // The third value of the first object entry keeps the palette bank in its top four bits.
    // Adding 1 and masking with 15 moves to the next bank, 0 to 1 and 15 to 0, while the tile
    // number and priority in the low twelve bits stay.
    swappedBank.oam[2] = static_cast<uint16_t>((swappedBank.oam[2] & 0x0FFF) |
                                               ((((swappedBank.oam[2] >> 12) + 1) & 15) << 12));
    preview->Show(swappedBank);
    EXPECT_GT(Mismatches(PreviewFrame(*preview), compiled, false), 0) << "a swapped bank";

    // This starts again from the right scene, so the tile order is its only error and the bank
    // change cannot hide a missed one.
    GbaScene swappedTiles = right;
    // vram holds 16-bit values, and object tiles begin 0x10000 bytes in, at index 0x8000. A
    // 16-colour tile takes 32 bytes or 16 values, so tile 5 starts at 0x8050.
    const size_t first = 0x10000 / 2 + (swappedTiles.oam[2] & 0x3FF) * 16;
    std::swap_ranges(swappedTiles.vram.begin() + static_cast<ptrdiff_t>(first),
                     swappedTiles.vram.begin() + static_cast<ptrdiff_t>(first + 16),
                     swappedTiles.vram.begin() + static_cast<ptrdiff_t>(first + 16));
    preview->Show(swappedTiles);
    EXPECT_GT(Mismatches(PreviewFrame(*preview), compiled, false), 0) << "a wrong tile order";

    // And back: the preview writes what differs, so the right scene shows again.
    preview->Show(right);
    EXPECT_EQ(Mismatches(PreviewFrame(*preview), compiled), 0);
}

// A sprite whose tiles lie past the 32 KB of object tile memory still shows,
// its own tiles copied from the start of that memory.
TEST(GbaPreviewSprites, ACurrentSpritePastTheObjectTileMemoryShowsItsOwnPixels) {
    const SpriteSet set = EveryShape(false, 40);  // 256 colours: far more than 1024 tiles
    const int current = 39;                       // 32 x 64
    // A base above 0 proves that the set is long enough to reach the case under test. With a
    // shorter set the pixel checks could pass without any tiles being moved.
    ASSERT_GT(SpritePreviewTileBase(set, current), 0);
    const auto preview = StartPreview();
    ASSERT_TRUE(preview);
    preview->Show(SpriteSetScene(set, current));
    const GbaFrame frame = PreviewFrame(*preview);

    int checked = 0;
    for (const SpritePlacement& p : SpritePreviewLayout(set, current)) {
        const Sprite& s = set.At(p.sprite);
        for (int y = 0; y < s.GetHeight(); ++y)
            for (int x = 0; x < s.GetWidth(); ++x) {
                // No C is compiled here; the expected colour comes straight from the sprite. Pixel
                // 0 is transparent and shows palette entry 0 as the backdrop. Other values index
                // the palette directly, without a bank, because the set has 256 colours.
                const PaletteEntry want = s.GetPixel(x, y) == 0
                                              ? set.palette[0]
                                              : set.palette[static_cast<size_t>(s.GetPixel(x, y))];
                const auto got = frame.At(p.x + x, p.y + y);
                // The frame has eight bits a channel and the palette five, so the low three bits
                // are dropped: 248 to 255 all compare as 31. ASSERT stops at the first wrong pixel
                // instead of reporting thousands.
                ASSERT_EQ(std::make_tuple(got.red >> 3, got.green >> 3, got.blue >> 3),
                          std::make_tuple(want.red, want.green, want.blue))
                    << "sprite " << p.sprite << " pixel " << x << "," << y;
                ++checked;
            }
    }
    // A nearly empty layout would pass the loops above with little compared, so more than 2048
    // pixels are required.
    EXPECT_GT(checked, 32 * 64);
}

// A store through the workspace's own commands shows in the next frame.
TEST(GbaPreviewSprites, AStoredEditShowsInTheNextFrame) {
    // The view and the workspace refer to each other. The view is built first because the
    // workspace's constructor takes it, and gets its pointer back afterwards, before Start().
    NullWorkspaceView view;
    Workspace workspace(view);
    view.workspace = &workspace;
    workspace.Start();
    workspace.spriteSet.palette = DistinctPalette();
    const auto preview = StartPreview();
    ASSERT_TRUE(preview);
    // currentObject counts from 1, while the scene and the set count from 0.
    preview->Show(SpriteSetScene(workspace.spriteSet, workspace.currentObject - 1));
    const GbaFrame before = PreviewFrame(*preview);

    // SetPixel changes only the edit buffer. The scene is built from spriteSet, so the edit cannot
    // show until StoreSprite() has put it there.
    workspace.editBuffer.SetPixel(3, 4, 9);
    workspace.StoreSprite();
    preview->Show(SpriteSetScene(workspace.spriteSet, workspace.currentObject - 1));
    const GbaFrame after = PreviewFrame(*preview);
    EXPECT_GT(Mismatches(after, before, false), 0);
    // The literal 0 is currentObject - 1 for the first object, so this line relies on the
    // workspace still being on object 1.
    EXPECT_EQ(Mismatches(after, CompiledSpriteFrame(workspace.spriteSet, 0)), 0);
}

// 8 x 8 tiles that differ from each other and under every flip, banks
// rising with the tile number.
SpriteSet TileSprites(int count, bool sixteenColours) {
    SpriteSet set;
    set.palette = DistinctPalette();
    set.is16Colour = sixteenColours ? 1 : 0;
    const int colours = sixteenColours ? 16 : 256;
    for (int t = 0; t < count; ++t) {
        Sprite s;
        s.SetColourMode(sixteenColours);
        s.SetSize(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The tile number and the pixel index are multiplied by large odd constants and
                // then mixed, giving noise that is the same on every run. The arithmetic is
                // unsigned, so overflow wraps in a defined way.
                uint32_t h = static_cast<uint32_t>(t) * 0x9E3779B1u +
                             static_cast<uint32_t>(x + y * 8) * 0x85EBCA77u;
                h ^= h >> 15;
                h *= 0x2C1B3C6Du;
                h ^= h >> 12;
                // The result runs from 1 to colours - 1, 1 to 15 in 16 colours, so a 0 can only
                // come from the branch below.
                int value = 1 + static_cast<int>(h % static_cast<uint32_t>(colours - 1));
                // The top row and left column are solid, so a flip moves them to the opposite edge
                // and shows at once. Their colour cycles with the tile number: 15, 14, 13, 12 in
                // 16 colours.
                if (x == 0 || y == 0)
                    value = colours - 1 - t % 4;
                else if ((x + 2 * y + t) % 9 == 0)
                    value = 0;
                s.SetPixel(x, y, value);
            }
        // Multiplying before dividing keeps the fraction until the end. With 600 tiles, tiles 0 to
        // 37 get bank 0, tile 38 gets 608 / 600 = 1, and tile 599 gets 15.
        s.SetBank(t * kBankCount / count);
        set.Append(s);
    }
    return set;
}

struct MapCase {
    const char* name;
    bool rotateScale;
    int sizeIndex;
    bool sixteenColours;
    int tileCount;
    MapPreviewView view;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the struct
// would appear as raw bytes. It must stay in MapCase's namespace to be found.
std::ostream& operator<<(std::ostream& out, const MapCase& c) {
    return out << c.name;
}

// Expects at least four tiles and a map at least two cells each way, since it takes remainders by
// a quarter of the tiles and by half of each side.
void FillPattern(MapEditBuffer& engine, int width, int height, int tileCount, bool flips) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            MapEntry entry;
            // Quarters are numbered 0 and 1 across the top, 2 and 3 across the bottom. Each draws
            // from its own band of tiles, so map blocks stored in the wrong order show wrong
            // tiles.
            const int quarter = (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0);
            const int band = tileCount / 4;
            // On a 64 x 64 map with 600 tiles the band is 150. Cell (33, 2) is in quarter 1 and
            // gets 150 + (1 + 2 * 7) % 150 = 165.
            entry.tile = quarter * band + (x % (width / 2) + (y % (height / 2)) * 7) % band;
            if (flips) {
                // f runs through all four flip combinations: bit 0 is the horizontal flip and bit
                // 1 the vertical, so 2 means vertical only. Rotate/scale maps have no flip bits,
                // so the parameterised test asks for none there.
                const int f = (x + y / 2 + quarter) % 4;
                entry.hFlip = static_cast<uint8_t>(f & 1);
                entry.vFlip = static_cast<uint8_t>(f >> 1);
            }
            engine.SetEntry(x, y, entry);
        }
}

// The compiled map C's frame at the view: a text map scrolled through the
// map display program's mailbox, a rotate/scale map given the preview's
// matrix and reference point in its registers.
GbaFrame CompiledMapFrame(const SpriteSet& set, const MapEditBuffer& engine,
                          const MapCLayout& layout, const MapPreviewView& view) {
    testing::TempDir dir;
    std::string error;
    const auto rom = testing::BuildMapRom(set, engine, layout, dir.Path().string(), error);
    EXPECT_TRUE(rom) << error;
    if (!rom) return {};
    const auto gba = testing::GbaSession::Open(*rom, error);
    EXPECT_TRUE(gba) << error;
    if (!gba) return {};
    // The display program gets a few frames to start and set up its own display before the
    // registers or the mailbox are written.
    gba->RunFrames(3);
    if (layout.rotateScale) {
        const AffineRegisters a = MapPreviewAffine(view);
        gba->Write16(gba_register::kBg2Pa, static_cast<uint16_t>(a.pa));
        gba->Write16(gba_register::kBg2Pb, static_cast<uint16_t>(a.pb));
        gba->Write16(gba_register::kBg2Pc, static_cast<uint16_t>(a.pc));
        gba->Write16(gba_register::kBg2Pd, static_cast<uint16_t>(a.pd));
        gba->Write16(gba_register::kBg2X, static_cast<uint16_t>(a.x));
        // The reference point is a 28-bit signed number split over two registers, so the high half
        // keeps twelve bits. For x = -256, one pixel to the left, the low half is 0xFF00 and the
        // high half 0x0FFF.
        gba->Write16(gba_register::kBg2X + 2, static_cast<uint16_t>((a.x >> 16) & 0x0FFF));
        gba->Write16(gba_register::kBg2Y, static_cast<uint16_t>(a.y));
        gba->Write16(gba_register::kBg2Y + 2, static_cast<uint16_t>((a.y >> 16) & 0x0FFF));
        gba->RunFrames(1);
        return gba->Frame();
    }
    gba->Write16(testing::MapMailbox::kX, static_cast<uint16_t>(view.scrollX));
    gba->Write16(testing::MapMailbox::kY, static_cast<uint16_t>(view.scrollY));
    // The request is written last, after both coordinates, so the program cannot answer it with an
    // old scroll position.
    gba->Write16(testing::MapMailbox::kRequest, 1);
    // The wait ends after 120 frames, so a program that never answers fails the check below
    // instead of hanging the test run.
    for (int frames = 0; gba->Read16(testing::MapMailbox::kShown) != 1 && frames < 120; ++frames)
        gba->RunFrames(1);
    EXPECT_EQ(gba->Read16(testing::MapMailbox::kShown), 1) << "the display program did not scroll";
    // One more frame makes sure the returned picture is drawn wholly at the new scroll.
    gba->RunFrames(1);
    return gba->Frame();
}

class GbaPreviewMaps : public ::testing::TestWithParam<MapCase> {};

TEST_P(GbaPreviewMaps, ThePreviewShowsWhatTheCompiledCShows) {
    const MapCase& c = GetParam();
    const SpriteSet set = TileSprites(c.tileCount, c.sixteenColours);
    const TileSet tiles = BuildTileSet(set);
    const MapSize size = MapSizeTable::SizeOf(c.rotateScale, c.sizeIndex);
    MapEditBuffer engine;
    engine.SetTiles(tiles);
    engine.SetRotateScale(c.rotateScale);
    engine.ResizeMap(size.width, size.height, false);
    FillPattern(engine, size.width, size.height, c.tileCount, !c.rotateScale);
    const MapCLayout layout{c.rotateScale, c.sizeIndex, size.width, size.height, c.sixteenColours};

    const auto preview = StartPreview();
    ASSERT_TRUE(preview);
    const GbaScene scene = MapScene(engine, layout, tiles.tileSprites, set.palette, c.view);
    EXPECT_EQ(scene.notice, "");
    preview->Show(scene);
    const GbaFrame compiled = CompiledMapFrame(set, engine, layout, c.view);
    ASSERT_FALSE(compiled.pixels.empty());
    const GbaFrame shown = PreviewFrame(*preview);
    SaveFrame(shown, c.name);
    EXPECT_EQ(Mismatches(shown, compiled), 0);

    // The mutations: a tile's bank or two neighbouring tiles' data swapped.
    const size_t tileValues = c.sixteenColours ? 16 : 32;
    GbaScene swappedTiles = scene;
    // Tiles are swapped in pairs, 0 with 1, 2 with 3, through the whole set, so whichever part of
    // the map the view shows is affected. With an odd count the last tile stays where it is.
    for (size_t t = 0; t + 1 < static_cast<size_t>(c.tileCount); t += 2)
        std::swap_ranges(swappedTiles.vram.begin() + static_cast<ptrdiff_t>(t * tileValues),
                         swappedTiles.vram.begin() + static_cast<ptrdiff_t>((t + 1) * tileValues),
                         swappedTiles.vram.begin() + static_cast<ptrdiff_t>((t + 1) * tileValues));
    preview->Show(swappedTiles);
    EXPECT_GT(Mismatches(PreviewFrame(*preview), compiled, false), 0) << "a wrong tile order";
    if (c.sixteenColours) {
        GbaScene swappedBank = scene;
        // Screen bases count in steps of 2 KB, which is 0x400 of vram's 16-bit values; base 8
        // would start at index 0x2000.
        const size_t mapStart = static_cast<size_t>(MapPreviewScreenBase(false)) * 0x400;
        // A text map entry has its bank in the top four bits. Flipping bit 12 swaps neighbouring
        // banks, 4 with 5, and leaves tile number and flips alone.
        for (size_t i = mapStart; i < swappedBank.vram.size(); ++i)
            swappedBank.vram[i] = static_cast<uint16_t>(swappedBank.vram[i] ^ 0x1000);
        preview->Show(swappedBank);
        EXPECT_GT(Mismatches(PreviewFrame(*preview), compiled, false), 0) << "a swapped bank";
    }
}

// 600 tiles of 16 colours and 300 of 256 both take 19200 bytes, more than one 16 KB tile block.
// 256 is the most a rotate/scale map's one-byte entries can name. The scroll of (400, 450) runs
// past 512 both ways, so wrapping is covered.
INSTANTIATE_TEST_SUITE_P(
    Maps, GbaPreviewMaps,
    ::testing::Values(
        MapCase{"text_256x256_16", false, 0, true, 600, {0, 0, 0, 100}},
        MapCase{"text_512x256_16", false, 1, true, 600, {200, 40, 0, 100}},
        MapCase{"text_256x512_16", false, 2, true, 600, {17, 300, 0, 100}},
        MapCase{"text_512x512_16", false, 3, true, 600, {400, 450, 0, 100}},
        MapCase{"text_512x512_256", false, 3, false, 300, {133, 77, 0, 100}},
        MapCase{"rotscale_128x128", true, 0, false, 256, {0, 0, 0, 100}},
        MapCase{"rotscale_256x256_turned", true, 1, false, 256, {40, 30, 30, 100}},
        MapCase{"rotscale_512x512_scaled", true, 2, false, 256, {100, 200, 0, 250}},
        MapCase{"rotscale_1024x1024_turned_and_scaled", true, 3, false, 256, {500, 420, 135, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

// A cell drawn through the engine's own tool shows in the next frame.
TEST(GbaPreviewMaps, AnEditShowsInTheNextFrame) {
    const SpriteSet set = TileSprites(64, true);
    const TileSet tiles = BuildTileSet(set);
    MapEditBuffer engine;
    engine.SetTiles(tiles);
    engine.ResizeMap(32, 32, false);
    FillPattern(engine, 32, 32, 64, true);
    const MapCLayout layout{false, 0, 32, 32, true};
    const auto preview = StartPreview();
    ASSERT_TRUE(preview);
    preview->Show(MapScene(engine, layout, tiles.tileSprites, set.palette, {}));
    const GbaFrame before = PreviewFrame(*preview);

    // Tool and pen tile are set before the press, which draws with them. FillPattern gave cell (3,
    // 2) tile (3 + 2 * 7) % 16 = 1, so plotting tile 61 really changes it.
    engine.SetTool(MapToolMode::Plot);
    engine.SetPenTile(61);
    engine.PressAt(3, 2);
    preview->Show(MapScene(engine, layout, tiles.tileSprites, set.palette, {}));
    const GbaFrame after = PreviewFrame(*preview);
    EXPECT_GT(Mismatches(after, before, false), 0);
    EXPECT_EQ(Mismatches(after, CompiledMapFrame(set, engine, layout, {})), 0);
}

// A tile number a text map entry cannot hold shows no background and says why.
TEST(GbaPreviewMaps, ARefusedMapSaysWhy) {
    const SpriteSet set = TileSprites(8, true);
    const TileSet tiles = BuildTileSet(set);
    MapEditBuffer engine;
    engine.SetTiles(tiles);
    engine.ResizeMap(32, 32, false);
    // A text map entry has ten bits for the tile number, so 1023 is the highest it can hold and
    // 2000 has to be refused.
    engine.SetEntry(1, 1, MapEntry{2000, 0, 0});
    const GbaScene scene =
        MapScene(engine, {false, 0, 32, 32, true}, tiles.tileSprites, set.palette, {});
    EXPECT_NE(scene.notice.find("does not fit a text map entry"), std::string::npos)
        << scene.notice;
    // A display control value of 0 turns on no background and no objects, so only the backdrop is
    // left.
    EXPECT_EQ(scene.Register(gba_register::kDispCnt), 0);
}

}  // namespace
}  // namespace tilvane
