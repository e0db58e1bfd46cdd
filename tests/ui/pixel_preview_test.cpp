/*
 * Compares grabbed pixels of a PixelPreview with sets of expected coordinates. Painted grabs
 * twice, as sizing happens during the first paint, and WhitePixels then reduces the image to the
 * places that are white, which is how grid lines are found. Grid builds the matching set for a
 * parameterised case.
 */
#include "ui/pixel_preview.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <set>

namespace tilvane::ui {
namespace {

constexpr QRgb kWhite = 0xffffff;

QImage Painted(PixelPreview& preview) {
    preview.grab();  // the first paint sizes the window
    return preview.grab().toImage();
}

// The white pixels of an image, as (x, y) pairs.
std::set<std::pair<int, int>> WhitePixels(const QImage& image) {
    std::set<std::pair<int, int>> result;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) == kWhite) result.insert({x, y});
        }
    }
    return result;
}

// The pixels of vertical lines at xs from y 0 up to, not including, verticalLength and of
// horizontal lines at ys from x 0 up to, not including, horizontalLength.
std::set<std::pair<int, int>> Grid(std::vector<int> xs, int verticalLength, std::vector<int> ys,
                                   int horizontalLength, int width, int height) {
    std::set<std::pair<int, int>> result;
    for (int x : xs) {
        for (int y = 0; y < verticalLength; ++y) {
            // Clips to the image: in a 64 wide one, the line at x 64 adds nothing, since the last
            // column is 63.
            if (x < width && y < height) result.insert({x, y});
        }
    }
    for (int y : ys) {
        for (int x = 0; x < horizontalLength; ++x) {
            if (x < width && y < height) result.insert({x, y});
        }
    }
    return result;
}

TEST(PixelPreviewTest, NewPreviewIs64By64AndBlackAfterClear) {
    PixelPreview preview;
    preview.resize(25, 20);
    preview.Clear();
    const QImage image = Painted(preview);
    EXPECT_EQ(preview.size(), QSize(64, 64));
    EXPECT_EQ(image.size(), QSize(64, 64));
    EXPECT_TRUE(WhitePixels(image).empty());
    EXPECT_EQ(image.pixel(63, 63) & 0xffffff, 0u);
}

TEST(PixelPreviewTest, ShowsPixelsOneForOneAndIgnoresThoseOutside) {
    PixelPreview preview;
    preview.move(7, 9);
    preview.Clear();
    preview.SetPixel(0, 0, {255, 0, 0});
    preview.SetPixel(63, 10, {1, 2, 3});
    // The valid range is 0 to 63 on both axes. These three are white while the pixels inside are
    // not, so a write that wrapped or was clamped to an edge would turn up in WhitePixels.
    preview.SetPixel(64, 0, {255, 255, 255});
    preview.SetPixel(-1, 5, {255, 255, 255});
    preview.SetPixel(5, 64, {255, 255, 255});
    const QImage image = Painted(preview);
    EXPECT_EQ(preview.pos(), QPoint(7, 9));  // sizing keeps the corner
    EXPECT_EQ(image.pixel(0, 0) & 0xffffff, 0xff0000u);
    EXPECT_EQ(image.pixel(63, 10) & 0xffffff, 0x010203u);
    EXPECT_TRUE(WhitePixels(image).empty());
}

struct GridCase {
    int width, height, cellWidth, cellHeight;
    std::vector<int> xs;
    int verticalLength;
    std::vector<int> ys;
    int horizontalLength;
};

// googletest finds this overload by argument-dependent lookup and prints a failing case as, say,
// 64x50_cells_24x24 rather than as raw bytes.
void PrintTo(const GridCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << "_cells_" << c.cellWidth << "x" << c.cellHeight;
}

class PixelPreviewGridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(PixelPreviewGridTest, DrawsTheLinesOfTheWholeCells) {
    const GridCase& c = GetParam();
    PixelPreview preview;
    // Clear is not called, so the comparison also requires SetSize to leave no white pixels of its
    // own.
    preview.SetSize(c.width, c.height);
    preview.SetGrid(c.cellWidth, c.cellHeight, true);
    const QImage image = Painted(preview);
    ASSERT_EQ(image.size(), QSize(c.width, c.height));
    EXPECT_EQ(WhitePixels(image),
              Grid(c.xs, c.verticalLength, c.ys, c.horizontalLength, c.width, c.height));
}

// Each list runs up to the line that closes the last cell. When the cells fill the image, as 8 x 8
// = 64 does, that line lies just outside, so the right and bottom edges show none.
INSTANTIATE_TEST_SUITE_P(
    Cases, PixelPreviewGridTest,
    ::testing::Values(GridCase{64,
                               64,
                               8,
                               8,
                               {0, 8, 16, 24, 32, 40, 48, 56, 64},
                               64,
                               {0, 8, 16, 24, 32, 40, 48, 56, 64},
                               64},
                      GridCase{64, 32, 16, 8, {0, 16, 32, 48, 64}, 32, {0, 8, 16, 24, 32}, 64},
                      GridCase{64, 32, 16, 16, {0, 16, 32, 48, 64}, 32, {0, 16, 32}, 64},
                      // Only the 2 x 2 whole cells: lines at 0, 24, 48, each 48 long, so the
                      // far corner (48, 48) stays dark.
                      GridCase{64, 50, 24, 24, {0, 24, 48}, 48, {0, 24, 48}, 48}));

TEST(PixelPreviewTest, OutlineOnlyDrawsTheFirstCell) {
    PixelPreview preview;
    preview.Clear();
    preview.SetGrid(16, 16, false);
    const std::set<std::pair<int, int>> white = WhitePixels(Painted(preview));
    std::set<std::pair<int, int>> expected;
    // Goes up to 16 inclusive: each side is 17 pixels long and the far corner (16, 16) is lit,
    // unlike in the whole-cell grid.
    for (int i = 0; i <= 16; ++i) {
        expected.insert({i, 0});
        expected.insert({i, 16});
        expected.insert({0, i});
        expected.insert({16, i});
    }
    EXPECT_EQ(white, expected);
}

TEST(PixelPreviewTest, NoGridWhileACellSizeIsZero) {
    PixelPreview preview;
    preview.Clear();
    // A zero width alone switches off both directions, although the height of 8 is usable.
    preview.SetGrid(0, 8, true);
    EXPECT_TRUE(WhitePixels(Painted(preview)).empty());
}

TEST(PixelPreviewTest, BitmapIsScaledToTheWindowAndClearBitmapShowsThePixelsAgain) {
    PixelPreview preview;
    preview.SetSize(32, 32);
    QImage tile(16, 16, QImage::Format_RGB32);
    tile.fill(qRgb(0, 0, 255));  // beyond the shown 8 x 8 part
    for (int y = 0; y < 8; ++y) {
        // Each of the 64 pixels gets its own colour, up to 7 * 30 = 210, so a shift or a swap of x
        // and y shows.
        for (int x = 0; x < 8; ++x) tile.setPixel(x, y, qRgb(x * 30, y * 30, 7));
    }
    preview.SetBitmap(tile, 8, 8);
    const QImage image = Painted(preview);
    ASSERT_EQ(image.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // 32 / 8 = 4, so each tile pixel covers a 4 x 4 block: window pixel (13, 6) must match
            // tile pixel (3, 1).
            ASSERT_EQ(image.pixel(x, y) & 0xffffff, tile.pixel(x / 4, y / 4) & 0xffffff)
                << x << "," << y;
        }
    }

    preview.ClearBitmap();
    preview.SetPixel(1, 1, {255, 255, 255});
    EXPECT_EQ(WhitePixels(preview.grab().toImage()), (std::set<std::pair<int, int>>{{1, 1}}));
}

TEST(PixelPreviewTest, NegativeSizeShowsNothingAndDoesNotFail) {
    PixelPreview preview;
    // The negative height counts as 0, leaving no pixel to set or draw, so the calls that follow
    // must cope with an empty image.
    preview.SetSize(20, -20);
    preview.SetGrid(8, 8, true);
    preview.SetPixel(0, 0, {255, 255, 255});
    EXPECT_EQ(preview.ImageHeight(), 0);
    preview.grab();
    EXPECT_EQ(preview.height(), 0);
}

}  // namespace
}  // namespace tilvane::ui
