/*
 * Turns pictures into GBA tiles and palette banks and checks what comes out. CutColourScreen
 * splits a picture into cells of 8 by 8 pixels, and AssignBanks takes over that cut and gives its
 * tiles banks, indexes and colours. Either step can refuse, so the failure is looked at before the
 * rest of a result is used. Most results are judged by drawing the picture again from tiles, banks
 * and colours, which holds for whatever packing was chosen. Where the input leaves one packing
 * only, tile numbers, banks and indexes are compared exactly.
 */
#include "core/screen/colour_screen.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "support/fake_bitmap.h"

namespace tilvane {
namespace {

constexpr uint16_t kClear = ColourPicture::kTransparent;

// Pixels are appended row by row from the top, so pixel (x, y) lands at index y * width + x: in a
// picture 16 wide, (3, 2) is element 35.
ColourPicture Picture(int width, int height, const std::function<uint16_t(int, int)>& pixel) {
    ColourPicture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.pixels.push_back(pixel(x, y));
    return picture;
}

// Cells drawn from `banks` random groups of 15 colours (some colours in two
// groups), each cell of one group, a few pixels transparent, every fifth cell
// a mirror of an earlier one.
ColourPicture FromRandomBanks(int banks, int width, int height, uint32_t seed) {
    // The seed is fixed by the caller, so a failing picture comes out the same on the next run.
    std::mt19937 random(seed);
    std::vector<std::vector<uint16_t>> groups(static_cast<size_t>(banks));
    for (auto& group : groups)
        for (int c = 0; c < 15; ++c) group.push_back(static_cast<uint16_t>(random() % 600));
    // Width and height must be multiples of 8, or the lookup at the end would reach cells that
    // were never made.
    const int columns = width / 8;
    std::vector<std::array<uint16_t, 64>> cells;
    for (int cell = 0; cell < columns * (height / 8); ++cell) {
        std::array<uint16_t, 64> pixels{};
        // The first mirror is cell 4, so there are already four cells to choose from and the
        // modulo below never divides by zero.
        if (cell % 5 == 4) {
            // A mirror may copy an earlier mirror, which turns the image back. Either way it holds
            // no colour outside the group of the cell it came from, so it needs no further bank.
            const auto& earlier = cells[random() % cells.size()];
            for (int i = 0; i < 64; ++i)
                pixels[static_cast<size_t>(i)] =
                    earlier[static_cast<size_t>(i / 8 * 8 + 7 - i % 8)];
        } else {
            const auto& group = groups[random() % groups.size()];
            // About one pixel in nine is transparent. The draw may leave out colours, and a group
            // may hold the same colour twice, so 15 is the upper limit for a cell and not its
            // usual count.
            for (uint16_t& p : pixels) p = random() % 9 == 0 ? kClear : group[random() % 15];
        }
        cells.push_back(pixels);
    }
    return Picture(width, height, [&](int x, int y) {
        // The first index picks the cell and the second the pixel in it: with 20 columns, pixel
        // (9, 17) is in cell 1 + 2 * 20 = 41 at position 1 * 8 + 1 = 9.
        return cells[static_cast<size_t>(x / 8 + y / 8 * columns)]
                    [static_cast<size_t>(y % 8 * 8 + x % 8)];
    });
}

// The picture put back together from the tiles, their banks and the banks'
// colours, as the GBA shows it: index 0 transparent.
void ExpectTheTilesShowThePicture(const ColourPicture& picture, const BankedScreen& banked,
                                  int firstBank) {
    // An ASSERT that fails here leaves this helper only, and the calling test goes on. Each index
    // is therefore checked right before it is used.
    const ScreenTiles& screen = banked.screen;
    ASSERT_EQ(screen.columns, picture.width / 8);
    ASSERT_EQ(screen.rows, picture.height / 8);
    // Wrong pixels are counted and reported as one failure with their number, not one by one.
    int wrong = 0;
    for (int row = 0; row < screen.rows; ++row) {
        for (int column = 0; column < screen.columns; ++column) {
            const MapEntry entry = screen.cells[static_cast<size_t>(column + row * screen.columns)];
            ASSERT_LT(static_cast<size_t>(entry.tile), screen.tiles.size());
            const TilePixels& tile = screen.tiles[static_cast<size_t>(entry.tile)];
            // tileBanks holds bank numbers as the GBA counts them, while bankColours starts at the
            // first bank requested. With firstBank 3, a tile in bank 5 takes its colours from
            // bankColours[2].
            const int bank = banked.tileBanks[static_cast<size_t>(entry.tile)] - firstBank;
            ASSERT_GE(bank, 0);
            ASSERT_LT(static_cast<size_t>(bank), banked.bankColours.size());
            const std::vector<GbaColour>& colours = banked.bankColours[static_cast<size_t>(bank)];
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // The flips belong to the map entry, not to the tile, so they are undone while
                    // reading: with hFlip set, screen pixel x = 0 comes from tile column 7.
                    const int from = (entry.vFlip ? 7 - y : y) * 8 + (entry.hFlip ? 7 - x : x);
                    const uint8_t index = tile[static_cast<size_t>(from)];
                    // Equal is allowed because index 0 has no stored colour: index 15 reads
                    // colours[14], the last of a full bank.
                    ASSERT_LE(index, colours.size());
                    const uint16_t shown = index == 0 ? kClear : colours[index - 1u];
                    wrong += shown == picture.At(column * 8 + x, row * 8 + y) ? 0 : 1;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The groups that the cells are drawn from are themselves a valid packing into `banks` banks. That
// gives a known upper limit for the result without knowing which packing AssignBanks finds.
TEST(ColourScreen, TilesFromRandomBanksTakeAtMostThatManyAndShowThePicture) {
    for (const int banks : {1, 2, 5, 16}) {
        for (const TileReduce reduce : {TileReduce::None, TileReduce::Tiles, TileReduce::Flips}) {
            SCOPED_TRACE(std::to_string(banks) + " banks, reduce " +
                         std::to_string(static_cast<int>(reduce)));
            const ColourPicture picture =
                FromRandomBanks(banks, 160, 96, static_cast<uint32_t>(banks));
            ColourCut cut = CutColourScreen(picture, true, reduce);
            ASSERT_FALSE(cut.failure) << cut.failure->text;
            BankRequest request;
            // Sixteen banks fit only when they start at bank 0. The smaller requests start at 3,
            // which shows up any place where a bank number and a position in bankColours are mixed
            // up.
            request.firstBank = banks == 16 ? 0 : 3;
            request.maxBanks = banks;
            // The cut is moved from here and must not be read again, which is why its failure is
            // checked above.
            const BankedScreen banked = AssignBanks(std::move(cut), request);
            ASSERT_FALSE(banked.failure) << banked.failure->text;
            EXPECT_LE(banked.bankColours.size(), static_cast<size_t>(banks));
            for (const auto& colours : banked.bankColours) EXPECT_LE(colours.size(), 15u);
            EXPECT_EQ(banked.tileBanks.front(), request.firstBank) << "the blank tile";
            ExpectTheTilesShowThePicture(picture, banked, request.firstBank);
            if (reduce == TileReduce::None) {
                // 160 by 96 pixels are 20 * 12 = 240 cells. Without reduction each has its own
                // tile, and the blank tile in front makes 241.
                EXPECT_EQ(banked.screen.tiles.size(), banked.screen.cells.size() + 1);
                continue;
            }
            // Kept tiles differ in their indexes or their bank.
            std::set<std::pair<int, TilePixels>> kept;
            // The bank is part of the key, because the same indexes in another bank show other
            // colours and must stay a tile of their own.
            for (size_t t = 0; t < banked.screen.tiles.size(); ++t)
                EXPECT_TRUE(kept.emplace(banked.tileBanks[t], banked.screen.tiles[t]).second) << t;
            if (reduce == TileReduce::Flips) {
                for (const MapEntry& entry : banked.screen.cells)
                    if (entry.hFlip || entry.vFlip) return;
                ADD_FAILURE() << "no cell was kept as a mirror";
            }
        }
    }
}

// Two cells in the same pattern of 15 colours each, from colours no bank can
// hold together: the same indexes in two banks, two tiles.
TEST(ColourScreen, EqualIndexesInTwoBanksAreTwoTiles) {
    // x % 8 + y runs from 0 to 14, so the left cell uses colours 1 to 15 and the right one 101 to
    // 115. Each fills a bank, and together they would need 30 colours in one.
    const ColourPicture picture = Picture(16, 8, [](int x, int y) {
        return static_cast<uint16_t>((x >= 8 ? 100 : 0) + (x % 8 + y) % 15 + 1);
    });
    BankedScreen banked = AssignBanks(CutColourScreen(picture, true, TileReduce::Flips), {});
    ASSERT_FALSE(banked.failure);
    ASSERT_EQ(banked.screen.tiles.size(), 3u);
    EXPECT_EQ(banked.screen.tiles[1], banked.screen.tiles[2]);
    // The blank tile and the left cell's tile are in bank 0, the right cell's tile in bank 1.
    EXPECT_EQ(banked.tileBanks, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(banked.screen.cells, (std::vector<MapEntry>{{1, 0, 0}, {2, 0, 0}}));
    ExpectTheTilesShowThePicture(picture, banked, 0);
}

// In 256-colour mode every colour gets an entry of its own, in the order the
// cells first show them.
TEST(ColourScreen, TwoFiftySixColoursAreOnePaletteInOrderOfFirstSight) {
    // Of the 256 pixels one is transparent and the others all differ, which is exactly the 255
    // colours a palette can hold. A pixel's colour is 7000 minus its place in cell order, so that
    // place is also the index it must get.
    const ColourPicture picture = Picture(16, 16, [](int x, int y) {
        if (x == 0 && y == 0) return kClear;
        return static_cast<uint16_t>(7000 - (x / 8 + y / 8 * 2) * 64 - (y % 8) * 8 - x % 8);
    });
    BankRequest request;
    request.sixteenColours = false;
    const BankedScreen banked =
        AssignBanks(CutColourScreen(picture, false, TileReduce::Tiles), request);
    ASSERT_FALSE(banked.failure);
    ASSERT_EQ(banked.bankColours.size(), 1u);
    ASSERT_EQ(banked.bankColours[0].size(), 255u);
    EXPECT_EQ(banked.bankColours[0][0], 7000 - 1);
    EXPECT_EQ(banked.bankColours[0][254], 7000 - 255);
    EXPECT_EQ(banked.screen.tiles[1][0], 0);
    EXPECT_EQ(banked.screen.tiles[1][1], 1);
    // The last pixel of the fourth cell has place 3 * 64 + 63 = 255. Its tile is number 4 because
    // tile 0 is the blank one.
    EXPECT_EQ(banked.screen.tiles[4][63], 255);
    ExpectTheTilesShowThePicture(picture, banked, 0);
}

// One picture that can't be shown, the limits it is tried with and the exact message. The limits
// matter only if the cut itself succeeds.
struct Refusal {
    const char* what;
    ColourPicture picture;
    bool sixteen;
    int maxBanks;
    int firstBank;
    std::string text;
};

TEST(ColourScreen, RefusalsSayWhatDoesNotFit) {
    const std::vector<Refusal> refusals = {
        {"a tile of 16 colours",
         Picture(32, 16,
                 [](int x, int y) {
                     // In that one cell x * 8 % 16 is 0 or 8 and y adds eight different values,
                     // which gives all of 0 to 15: one colour too many for a tile.
                     return static_cast<uint16_t>(x >= 16 && x < 24 && y >= 8 ? (x * 8 + y) % 16
                                                                              : 1);
                 }),
         true, 16, 0,
         "The tile at column 2, row 1 (pixels 16, 8) has 16 colours besides colour 0; a "
         "16-colour tile can show at most 15"},
        {"256 colours in 256-colour mode",
         Picture(16, 16, [](int x, int y) { return static_cast<uint16_t>(x + y * 16); }), false, 1,
         0, "The picture has 256 colours besides colour 0; a 256-colour palette holds 255"},
        {"more colours than 16 banks hold",
         Picture(128, 128,
                 [](int x, int y) {
                     // Each of the 256 cells has four colours of its own, so no single tile is too
                     // rich. The sum is what fails: 1024 / 15 is 68.3, rounded up to 69 banks.
                     return static_cast<uint16_t>((x / 8 + y / 8 * 16) * 4 + x % 2 + y % 2 * 2);
                 }),
         true, 16, 0,
         "The picture has 1024 colours besides colour 0, so it needs at least 69 palette banks "
         "of 15 colours; the GBA has 16"},
        {"three banks where two are allowed",
         Picture(24, 8, [](int x, int) { return static_cast<uint16_t>(x / 8 * 15 + x % 8); }), true,
         2, 4,
         "The picture's tiles need 3 palette banks of 15 colours; 2 banks are allowed from bank "
         "4"},
        {"one bank where one is allowed",
         Picture(16, 8, [](int x, int) { return static_cast<uint16_t>(x / 8 * 15 + x % 8 + 1); }),
         true, 1, 15,
         "The picture's tiles need 2 palette banks of 15 colours; 1 bank is allowed from bank "
         "15"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        ColourCut cut = CutColourScreen(r.picture, r.sixteen, TileReduce::Tiles);
        // The message is copied out before the cut is moved into AssignBanks, and the second step
        // runs only if the first had nothing to refuse.
        std::optional<Message> failure = cut.failure;
        if (!failure) {
            BankRequest request;
            request.sixteenColours = r.sixteen;
            request.maxBanks = r.maxBanks;
            request.firstBank = r.firstBank;
            failure = AssignBanks(std::move(cut), request).failure;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->text, r.text);
        EXPECT_EQ(failure->title, "Error");
    }
}

// Index 0 is transparent, and so is every index of the colour given.
TEST(ColourScreen, AnIndexedPictureByItsColours) {
    testing::FakeBitmap bitmap(4, 1, 16, [](int x, int) { return x; });
    bitmap.palette[1] = {255, 0, 255};
    bitmap.palette[2] = {255, 0, 255};
    // Eight bits become five by dropping the low three: 15 gives 1, 255 gives 31 and 7 gives 0.
    // Red is in the lowest bits, green starts at bit 5 and blue at bit 10.
    bitmap.palette[3] = {15, 255, 7};
    EXPECT_EQ(ColourPictureOf(bitmap).pixels,
              (std::vector<uint16_t>{kClear, 31 | 31 << 10, 31 | 31 << 10, 1 | 31 << 5}));
    // Indexes 1 and 2 hold the same colour, so both turn transparent: the match is by colour, not
    // by index.
    EXPECT_EQ(ColourPictureOf(bitmap, BitmapColour{255, 0, 255}).pixels,
              (std::vector<uint16_t>{kClear, kClear, kClear, 1 | 31 << 5}));
}

}  // namespace
}  // namespace tilvane
