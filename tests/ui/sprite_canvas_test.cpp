/*
 * Checks SpriteCanvas by grabbing it and reading single pixels, and by sending it mouse events.
 * Each test changes an EditBuffer that the canvas was built on and expects the canvas to follow:
 * its size, cell colours, grid and selection outline. Expected colours go through the same
 * ToScreenColour conversion as the program's.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "core/edit_buffer.h"
#include "ui/sprite_canvas.h"

namespace tilvane {
namespace {

// Sixteen colours that all differ, with components kept within 0 to 31: entry 5 is {10, 21, 5} and
// entry 15 is {30, 1, 15}.
std::vector<PaletteEntry> Bank() {
    std::vector<PaletteEntry> bank(16);
    for (int i = 0; i < 16; ++i) bank[static_cast<size_t>(i)] = {i * 2, 31 - i * 2, i};
    return bank;
}

QColor Screen(const PaletteEntry& e) {
    const ScreenColour c = ToScreenColour(e);
    return QColor(c.red, c.green, c.blue);
}

struct CanvasCase {
    int width, height, cellSize;
    QSize view;
};

class CanvasSizes : public ::testing::TestWithParam<CanvasCase> {};

// The larger side fills 256 pixels: 64 x 32 gives cells of 256 / 64 = 4 and a view of 256 x 128.
// The shape is set after the canvas is built, so the canvas has to resize itself.
TEST_P(CanvasSizes, CellsAndViewFollowTheLargerSide) {
    const CanvasCase& c = GetParam();
    EditBuffer buffer;
    buffer.SetPalette(Bank());
    ui::SpriteCanvas canvas(buffer);
    buffer.SetShape(c.width, c.height, false);
    EXPECT_EQ(canvas.CellSize(), c.cellSize);
    EXPECT_EQ(canvas.size(), c.view);

    // The last cell in both directions shows any error in cell size or offset; for 64 x 32 it
    // starts at (252, 124).
    buffer.SetPixel(c.width - 1, c.height - 1, 5);
    buffer.RepaintAll();
    const QImage image = canvas.grab().toImage();
    const int left = (c.width - 1) * c.cellSize;
    const int top = (c.height - 1) * c.cellSize;
    // The cell is cellSize - 1 pixels square; its top-left pixel row and column are grid.
    for (int d = 1; d < c.cellSize; ++d) {
        EXPECT_EQ(QColor(image.pixel(left + d, top + d)), Screen(Bank()[5])) << d;
    }
    EXPECT_EQ(QColor(image.pixel(left, top + 1)), QColor(128, 128, 128));
    EXPECT_EQ(QColor(image.pixel(left + 1, top)), QColor(128, 128, 128));
}

INSTANTIATE_TEST_SUITE_P(Shapes, CanvasSizes,
                         ::testing::Values(CanvasCase{8, 8, 32, {256, 256}}, CanvasCase{64, 32, 4, {256, 128}},
                                           CanvasCase{16, 8, 16, {256, 128}}, CanvasCase{8, 32, 8, {64, 256}}));

TEST(SpriteCanvas, CellsOnlyRepaintsKeepTheGridAndShowTheSelectionInAMarkerColour) {
    EditBuffer buffer;
    buffer.SetPalette(Bank());
    ui::SpriteCanvas canvas(buffer);
    buffer.SetShape(8, 8, false);
    buffer.SetTool(ToolMode::CopyPaste);
    buffer.PressAt(1, 1, 1);
    buffer.PointerMoved(3, 3, true, false);
    const QImage image = canvas.grab().toImage();
    // Cell (1, 1) starts at pixel 32, and 10 more lands inside it. It is a corner of the outline
    // from (1, 1) to (3, 3), while cell (2, 2), read below, lies within it.
    const QColor marker(image.pixel(32 + 10, 32 + 10));
    EXPECT_NE(marker, Screen(Bank()[0])) << "the outline stands out from the cell's colour";
    // The cell's value 0 with bit 16 flipped gives 16, just past the bank's entries 0 to 15.
    EXPECT_EQ(marker, QColor(canvas.CellColour(0 ^ 16)));
    EXPECT_EQ(QColor(image.pixel(64 + 10, 64 + 10)), Screen(Bank()[0])) << "inside the outline";
    EXPECT_EQ(QColor(image.pixel(32, 40)), QColor(128, 128, 128));
    // x 128 is the line before column 4, the middle of the sprite, drawn lighter than the others.
    EXPECT_EQ(QColor(image.pixel(128, 40)), QColor(200, 200, 200));
    EXPECT_EQ(QColor(canvas.CellColour(999)).isValid(), true) << "any value has a defined colour";
}

TEST(SpriteCanvas, MovesOutsideTheViewAreNotSeen) {
    EditBuffer buffer;
    buffer.SetPalette(Bank());
    ui::SpriteCanvas canvas(buffer);
    buffer.SetShape(8, 8, false);
    buffer.SetTool(ToolMode::Line);
    canvas.show();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(10, 10));
    // No button is held, so the line would be committed if the canvas passed this move on.
    QMouseEvent outside(QEvent::MouseMove, QPointF(-20, 300), QPointF(-20, 300), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&canvas, &outside);
    EXPECT_TRUE(buffer.PreviewActive()) << "the line is still pending";
    QMouseEvent over(QEvent::MouseMove, QPointF(100, 10), QPointF(100, 10), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&canvas, &over);
    EXPECT_FALSE(buffer.PreviewActive()) << "committed by the first move over the view with no button";
}

}  // namespace
}  // namespace tilvane
