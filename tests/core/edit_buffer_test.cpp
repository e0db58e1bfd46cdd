/*
 * Checks the state an EditBuffer starts with and how its image, undo copy and preview overlay
 * react when the grid or palette changes. The three hold separate contents, so a change to one
 * need not reach the others.
 */
#include <gtest/gtest.h>

#include "core/edit_buffer.h"
#include "support/buffer_helpers.h"

namespace tilvane {
namespace {

using testing::CountingObserver;
using testing::MakeBuffer;

// Writes through SetPixel and therefore leaves the undo copy alone, which the resize test relies
// on.
void Fill(EditBuffer& b, int value) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, value);
}

TEST(EditBuffer, StartsAsTheWindowExpects) {
    EditBuffer b;
    EXPECT_EQ(b.Width(), 8);
    EXPECT_EQ(b.Height(), 8);
    EXPECT_EQ(b.PaletteSize(), 2);
    EXPECT_EQ(b.Foreground(), 1);
    EXPECT_EQ(b.Background(), 0);
    EXPECT_EQ(b.Tool(), ToolMode::Plot);
    EXPECT_EQ(b.GetCopyPasteState(), CopyPasteState::Idle);
    EXPECT_EQ(b.Gravity(), PasteGravity::Centre);
    EXPECT_FALSE(b.Cut().hasCut);
}

TEST(EditBuffer, SetShapeKeepsTheTopLeftAndTakesUndoAfterResizing) {
    CountingObserver view;
    EditBuffer b = MakeBuffer(8, 8);
    b.SetObserver(&view);
    Fill(b, 3);
    b.SetShape(16, 8, true);
    EXPECT_EQ(view.full, 1);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(b.VisiblePixel(x, 7), x < 8 ? 3 : 0) << x;

    b.SetShape(16, 16, true);
    Fill(b, 4);
    b.SetShape(8, 8, true);
    b.Undo();
    // A copy taken before the resize would hold 256 pixels, which do not match the 8 x 8 grid.
    EXPECT_EQ(b.Pixels(), std::vector<int>(64, 4)) << "the undo copy is the resized image";

    // With false the old pixels are dropped. An anchor column of -1 means that no anchor is set.
    b.SetShape(8, 8, false);
    EXPECT_EQ(b.Pixels(), std::vector<int>(64, 0));
    EXPECT_FALSE(b.PreviewActive());
    EXPECT_EQ(b.AnchorColumn(), -1);
}

TEST(EditBuffer, SetPaletteWrapsPixelsButNotTheUndoCopy) {
    EditBuffer b = MakeBuffer(8, 8, 256);
    b.SetPixel(0, 0, 200);
    b.SetPixel(1, 0, 15);
    b.SaveUndo();
    b.SetPalette(std::vector<PaletteEntry>(16));
    // Indices wrap modulo the new size: 200 % 16 = 8, while 15 already fits.
    EXPECT_EQ(b.VisiblePixel(0, 0), 8);
    EXPECT_EQ(b.VisiblePixel(1, 0), 15);
    EXPECT_EQ(b.UndoPixels()[0], 200);
}

TEST(EditBuffer, OverlayShowsOnlyWhilePreviewIsActive) {
    EditBuffer b = MakeBuffer(8, 8);
    b.SetTool(ToolMode::Line);
    b.PressAt(0, 0, 5);
    b.PointerMoved(3, 0, true, false);
    EXPECT_EQ(b.VisiblePixel(2, 0), 5);
    EXPECT_EQ(b.StoredPixel(2, 0), 5) << "storing while dragging stores the line as previewed";
    EXPECT_EQ(b.StoredPixel(8, 0), 0);
    EXPECT_EQ(b.StoredPixel(-1, 0), 0);
    // Ends the preview without wiping the overlay, so readers must check PreviewActive before
    // trusting its contents.
    b.ResetAnchor();
    EXPECT_EQ(b.Overlay()[2], 5) << "the overlay keeps its contents";
    EXPECT_EQ(b.VisiblePixel(2, 0), 0);
}

TEST(EditBuffer, SetPixelOutsideTheGridIsIgnored) {
    EditBuffer b = MakeBuffer(8, 8);
    // Columns need their own check: in the flat pixel array, (8, 0) would be index 8, which is
    // cell (0, 1).
    b.SetPixel(8, 0, 1);
    b.SetPixel(0, -1, 1);
    EXPECT_EQ(b.Pixels(), std::vector<int>(64, 0));
    EXPECT_TRUE(b.InBounds(7, 7));
    EXPECT_FALSE(b.InBounds(8, 7));
}

}  // namespace
}  // namespace tilvane
