// The generated sprite C, compiled into a ROM and run in an emulator, shows
// exactly what the editor shows for the same sprites.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/sprite_shape.h"
#include "gba/gba_rom_builder.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::GbaFrame;

// Every entry differs from every other in its top five bits, and none is green
// 31, which the backdrop uses.
Palette DistinctPalette() {
    Palette palette{};
    for (int k = 0; k < kPaletteSize; ++k) palette[static_cast<size_t>(k)] = {k & 31, k >> 5, 31 - (k & 31)};
    return palette;
}
constexpr PaletteEntry kBackdrop{0, 31, 0};

// One sprite of every shape, with an image that has no symmetry and a few
// transparent (0) pixels, so a wrong tile order, nibble order, bank or shape
// code changes the picture.
SpriteSet EveryShape(bool sixteenColours) {
    SpriteSet set;
    set.palette = DistinctPalette();
    set.is16Colour = sixteenColours ? 1 : 0;
    for (int i = 0; i < kShapeCount; ++i) {
        const SpriteShape& shape = ShapeAt(i);
        Sprite s;
        s.SetSize(shape.width, shape.height);
        for (int y = 0; y < shape.height; ++y) {
            for (int x = 0; x < shape.width; ++x) {
                const int v = (x * 7 + y * 13 + x * y + i * 5) % (sixteenColours ? 16 : 256);
                s.SetPixel(x, y, (x + y) % 11 == 3 ? 0 : v);
            }
        }
        if (sixteenColours) s.SetBank((i * 5 + 1) % kBankCount);
        s.SetColourMode(sixteenColours);
        set.Append(s);
    }
    return set;
}

// What the editor shows at each screen pixel: the sprite's pixel in its
// palette entry, or the backdrop where no sprite is or where the pixel is 0,
// which the hardware draws transparent.
std::vector<ScreenColour> EditorPicture(const SpriteSet& set, const std::vector<testing::ScreenPlace>& places) {
    std::vector<ScreenColour> picture(GbaFrame::kWidth * GbaFrame::kHeight, ToScreenColour(kBackdrop));
    for (int i = 0; i < set.Count(); ++i) {
        const Sprite& s = set.At(i);
        for (int y = 0; y < s.GetHeight(); ++y) {
            for (int x = 0; x < s.GetWidth(); ++x) {
                if (s.GetPixel(x, y) == 0) continue;
                const auto& entry = set.palette[static_cast<size_t>(s.DisplayIndex(x, y))];
                picture[static_cast<size_t>(places[static_cast<size_t>(i)].x + x +
                                            (places[static_cast<size_t>(i)].y + y) * GbaFrame::kWidth)] =
                    ToScreenColour(entry);
            }
        }
    }
    return picture;
}

class GbaSprites : public ::testing::TestWithParam<bool> {};

TEST_P(GbaSprites, TheEmulatorShowsWhatTheEditorShows) {
    const SpriteSet set = EveryShape(GetParam());
    const auto places = testing::ShelfLayout(set);
    ASSERT_LE(places.back().y + set.At(set.Count() - 1).GetHeight(), GbaFrame::kHeight);

    testing::TempDir dir;
    std::string error;
    const auto frame = testing::ShowOnGba(set, places, ToGbaColour(kBackdrop), dir.Path().string(), error);
    ASSERT_TRUE(frame) << error;

    const std::string name = GetParam() ? "sixteen" : "two-fifty-six";
    std::filesystem::create_directories(TILVANE_GBA_FRAMES_DIR);
    testing::WritePpm(*frame, std::string(TILVANE_GBA_FRAMES_DIR) + "/sprites-" + name + ".ppm");

    const auto expected = EditorPicture(set, places);
    int mismatches = 0;
    for (int y = 0; y < GbaFrame::kHeight; ++y) {
        for (int x = 0; x < GbaFrame::kWidth; ++x) {
            const auto got = frame->At(x, y);
            const auto& want = expected[static_cast<size_t>(x + y * GbaFrame::kWidth)];
            // The emulator widens five bits to eight its own way; the top five
            // bits are the hardware colour.
            const bool same = (got.red >> 3) == (want.red >> 3) && (got.green >> 3) == (want.green >> 3) &&
                              (got.blue >> 3) == (want.blue >> 3);
            if (!same && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): emulator " << int(got.red) << ","
                              << int(got.green) << "," << int(got.blue) << " editor " << int(want.red) << ","
                              << int(want.green) << "," << int(want.blue);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, GbaSprites, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SixteenColours" : "TwoFiftySixColours"; });

}  // namespace
}  // namespace tilvane
