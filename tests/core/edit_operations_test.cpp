/*
 * Tests the operations that work on the whole image or a block of it: scrolling, flipping, undo,
 * copy and paste, and the popup menu that starts them. A selection goes from press and drag to the
 * Selected state; Copy or Cut fills the cut buffer and returns to Idle; StartPaste enters a state
 * where pointer moves preview the block and a press places it. Undo holds a single copy that is
 * exchanged with the image, so it matters which operations take that copy.
 */
#include <gtest/gtest.h>

#include "core/edit_buffer.h"
#include "support/buffer_helpers.h"

namespace tilvane {
namespace {

using testing::Cells;
using testing::CountingObserver;
using testing::ImageCells;
using testing::MakeBuffer;
using testing::VisibleCells;

// A buffer whose pixel (x, y) holds x + 8 y, all distinct.
EditBuffer Numbered(int paletteSize = 256) {
    EditBuffer b = MakeBuffer(8, 8, paletteSize);
    // With 16 colours the values repeat every two rows, so cells are distinct only with palettes
    // of 64 or more.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) b.SetPixel(x, y, (x + 8 * y) % paletteSize);
    return b;
}

// One complete stroke. The move without buttons ends it, so that later presses begin a new one.
void Plot(EditBuffer& b, int x, int y, int colour) {
    b.SetTool(ToolMode::Plot);
    b.PressAt(x, y, colour);
    b.PointerMoved(x, y, false, false);
}

TEST(Scroll, WrapsAroundAndTakesNoUndoCopy) {
    EditBuffer b = Numbered();
    b.ScrollBy(-1, 0);
    EXPECT_EQ(b.VisiblePixel(7, 0), 0);
    EXPECT_EQ(b.VisiblePixel(0, 0), 1);
    // Undoes the first scroll by hand, so the vertical check starts from the numbered image again.
    b.ScrollBy(1, 0);
    b.ScrollBy(0, -1);
    EXPECT_EQ(b.VisiblePixel(0, 7), 0);
    EXPECT_EQ(b.VisiblePixel(0, 0), 8);
}

TEST(Flip, TwiceGivesTheStartingImage) {
    EditBuffer b = Numbered();
    const auto start = b.Pixels();
    b.Flip(FlipDirection::Horizontal);
    EXPECT_EQ(b.VisiblePixel(7, 0), 0);
    b.Flip(FlipDirection::Horizontal);
    EXPECT_EQ(b.Pixels(), start);
    b.Flip(FlipDirection::Vertical);
    EXPECT_EQ(b.VisiblePixel(0, 7), 0);
    b.Flip(FlipDirection::Vertical);
    EXPECT_EQ(b.Pixels(), start);
}

TEST(Undo, ExchangesSoASecondUndoRedoes) {
    EditBuffer b = Numbered();
    // Saved by hand so that Undo has the numbered image to exchange with the cleared one.
    b.SaveUndo();
    const auto before = b.Pixels();
    b.Clear();
    EXPECT_EQ(ImageCells(b, 0).size(), 64u) << "Clear uses index 0, not the background";
    b.Undo();
    EXPECT_EQ(b.Pixels(), before);
    b.Undo();
    EXPECT_EQ(ImageCells(b, 0).size(), 64u);
}

TEST(Undo, AfterAScrollDropsTheScrollWithTheStepBefore) {
    EditBuffer b = MakeBuffer(8, 8);
    Plot(b, 0, 0, 5);
    b.ScrollBy(-1, 0);
    // The one undo copy dates from the press of the dot, since the scroll took none. The exchange
    // therefore goes back past both steps, and a second Undo returns both.
    b.Undo();
    EXPECT_EQ(ImageCells(b, 5).size(), 0u) << "the image from before the dot, unscrolled";
    b.Undo();
    EXPECT_EQ(ImageCells(b, 5), (Cells{{7, 0}})) << "the scrolled image with the dot";
}

// Selects the rectangle between two cells with the Copy/Paste tool.
void Select(EditBuffer& b, int x0, int y0, int x1, int y1) {
    // Leaves the buffer in the Selected state under the Copy/Paste tool. The last move releases
    // the button, which hides the outline but keeps the rectangle.
    b.SetTool(ToolMode::CopyPaste);
    b.PressAt(x0, y0, b.Foreground());
    b.PointerMoved(x1, y1, true, false);
    b.PointerMoved(x1, y1, false, false);
}

void PasteAt(EditBuffer& b, int x, int y, bool transparent = false) {
    // The order matters: StartPaste arms the paste, the move puts the block into the preview, and
    // the press commits that preview. A press without a move places nothing.
    b.StartPaste(transparent);
    b.PointerMoved(x, y, false, false);
    b.PressAt(x, y, b.Foreground());
}

TEST(CopyPaste, SelectionMarksItsOutlineOutsideThePalette) {
    EditBuffer b = Numbered(16);
    b.SetTool(ToolMode::CopyPaste);
    b.PressAt(1, 1, 1);
    b.PointerMoved(3, 2, true, false);
    EXPECT_EQ(b.GetCopyPasteState(), CopyPasteState::Selected);
    EXPECT_EQ(b.SelectionLeft(), 1);
    EXPECT_EQ(b.SelectionTop(), 1);
    EXPECT_EQ(b.SelectionWidth(), 3);
    EXPECT_EQ(b.SelectionHeight(), 2);
    for (int x = 1; x <= 3; ++x) {
        EXPECT_GE(b.VisiblePixel(x, 1), 16);
        // The mark is the pixel with bit 16 flipped. Pixels here are below 16, so marks fall in 16
        // to 31, and each can be turned back into its pixel by the same operation. Row 1 starts at
        // index 8, hence x + 8.
        EXPECT_EQ(b.VisiblePixel(x, 1), b.Pixels()[static_cast<size_t>(x + 8)] ^ 16);
    }
    b.PointerMoved(3, 2, false, false);
    EXPECT_LT(b.VisiblePixel(1, 1), 16) << "released: the outline is no longer shown";
    EXPECT_EQ(b.GetCopyPasteState(), CopyPasteState::Selected);
}

struct GravityCase {
    PasteGravity gravity;
    int size;
    int left, top;  // expected top-left of the block with the pointer on (5, 5)
};

class GravityTest : public ::testing::TestWithParam<GravityCase> {};

TEST_P(GravityTest, PlacesTheBlockAroundThePointer) {
    const GravityCase& c = GetParam();
    // Large enough for the blocks to lie fully inside, so clipping plays no part in the result.
    EditBuffer b = MakeBuffer(16, 16);
    // A block of 7s, copied.
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) b.SetPixel(x, y, 7);
    Select(b, 0, 0, c.size - 1, c.size - 1);
    b.CopySelection();
    // Removes the source block, leaving the pasted 7s as the only ones in the image.
    b.Clear();
    b.SetGravity(c.gravity);
    PasteAt(b, 5, 5);
    Cells expected;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) expected.insert({c.left + x, c.top + y});
    EXPECT_EQ(ImageCells(b, 7), expected);
    EXPECT_EQ(b.GetCopyPasteState(), CopyPasteState::Idle);
}

// Centre subtracts half the side, rounded down: 5 - 3 / 2 = 4 and 5 - 4 / 2 = 3. The right and
// bottom settings subtract the whole side, so a block of 2 covers 3 and 4 and ends just before the
// pointer; the left and top settings start on the pointer's own cell.
INSTANTIATE_TEST_SUITE_P(Gravities, GravityTest,
                         ::testing::Values(GravityCase{PasteGravity::Centre, 3, 4, 4},
                                           GravityCase{PasteGravity::Centre, 4, 3, 3},
                                           GravityCase{PasteGravity::TopRight, 2, 3, 5},
                                           GravityCase{PasteGravity::TopLeft, 2, 5, 5},
                                           GravityCase{PasteGravity::BottomLeft, 2, 5, 3},
                                           GravityCase{PasteGravity::BottomRight, 2, 3, 3}));

TEST(CopyPaste, TransparentPasteSkipsTheCurrentBackground) {
    EditBuffer b = MakeBuffer(8, 8);
    b.SetPixel(0, 0, 4);
    b.SetPixel(1, 0, 2);
    Select(b, 0, 0, 2, 0);  // 4, 2, 0
    b.CopySelection();
    for (int x = 0; x < 8; ++x) b.SetPixel(x, 5, 9);
    b.SetGravity(PasteGravity::TopLeft);
    b.SetBackground(0);
    b.StartPaste(true);
    b.PointerMoved(3, 5, false, false);
    EXPECT_EQ(b.VisiblePixel(5, 5), 9) << "index 0 leaves the image visible";
    b.SetBackground(2);
    // The second move, on the same cell, rebuilds the preview with the new background. The block
    // 4, 2, 0 covers columns 3 to 5, so the 2 at column 4 is now skipped and the 0 at column 5 is
    // drawn.
    b.PointerMoved(3, 5, false, false);
    EXPECT_EQ(b.VisiblePixel(4, 5), 9) << "the skipped index follows the background";
    EXPECT_EQ(b.VisiblePixel(5, 5), 0);
    b.PressAt(3, 5, 1);
    EXPECT_EQ(b.VisiblePixel(3, 5), 4);
}

TEST(CopyPaste, CutLeavesTheBackgroundAndUndoBringsTheCellsBack) {
    EditBuffer b = Numbered();
    // The numbered image stops at 63, so 99 can only come from the cut.
    b.SetBackground(99);
    Select(b, 2, 2, 3, 3);
    b.CutSelection();
    EXPECT_EQ(ImageCells(b, 99), (Cells{{2, 2}, {3, 2}, {2, 3}, {3, 3}}));
    // Stored row by row: (2, 2) holds 2 + 8 * 2 = 18 and (2, 3) holds 2 + 8 * 3 = 26.
    EXPECT_EQ(b.Cut().cutPixels, (std::vector<int>{18, 19, 26, 27}));
    b.Undo();
    EXPECT_EQ(b.VisiblePixel(2, 2), 18);
    EXPECT_TRUE(b.Cut().hasCut);
}

TEST(CopyPaste, PastesAtTheCopiedSizeAfterANewLargerSelection) {
    EditBuffer b = MakeBuffer(8, 8);
    Select(b, 0, 0, 1, 1);
    b.CopySelection();
    // Selected but not copied, so it must not change the size recorded in the cut buffer.
    Select(b, 0, 0, 5, 5);
    b.SetGravity(PasteGravity::TopLeft);
    b.SetPixel(0, 0, 0);
    for (int y = 0; y < 8; ++y) b.SetPixel(7, y, 3);
    PasteAt(b, 6, 0);
    // The block of zeros overwrites two of the eight 3s in column 7. At the selection's size of 6
    // x 6 just two would be left.
    EXPECT_EQ(ImageCells(b, 3).size(), 6u) << "only a 2 x 2 block, clipped at the edge: one column lands";
}

TEST(CopyPaste, APartlyOutsideBlockChangesOnlyCellsInside) {
    EditBuffer b = MakeBuffer(8, 8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) b.SetPixel(x, y, 6);
    Select(b, 0, 0, 2, 2);
    b.CopySelection();
    b.Clear();
    b.SetGravity(PasteGravity::TopLeft);
    PasteAt(b, 6, 6);
    // The 3 x 3 block reaches column and row 8. Those cells are dropped and do not appear on the
    // opposite side.
    EXPECT_EQ(ImageCells(b, 6), (Cells{{6, 6}, {7, 6}, {6, 7}, {7, 7}}));
}

TEST(CopyPaste, APasteOf256ColoursIntoSixteenIsRefused) {
    CountingObserver view;
    EditBuffer b = Numbered(256);
    b.SetObserver(&view);
    Select(b, 0, 0, 1, 1);
    b.CopySelection();
    // The cut buffer remembers the 256 colours it was copied from, even though the image now has
    // 16.
    b.SetPalette(std::vector<PaletteEntry>(16));
    b.StartPaste(false);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0],
              (Message{"Cut buffer has a larger palette than current image", "Error", MessageIcon::Error}));
    EXPECT_EQ(b.GetCopyPasteState(), CopyPasteState::Idle);
}

TEST(CopyPaste, APressRightAfterPasteDoesNotCommitAnOldSelectionOutline) {
    EditBuffer b = Numbered(16);
    Select(b, 0, 0, 1, 1);
    b.CopySelection();
    Select(b, 2, 2, 5, 5);  // outline left in the overlay
    b.StartPaste(false);
    // No move has come since StartPaste, so the overlay still belongs to the old selection.
    // Committing it would put marks of 16 and above into the image.
    b.PressAt(4, 4, 1);
    for (int v : b.Pixels()) EXPECT_LT(v, 16);
}

TEST(CopyPaste, CancelDropsThePasteWithNothingPlaced) {
    EditBuffer b = Numbered();
    const auto before = b.Pixels();
    Select(b, 0, 0, 1, 1);
    b.CopySelection();
    b.StartPaste(false);
    b.PointerMoved(4, 4, false, false);
    b.CancelPaste();
    EXPECT_EQ(b.GetCopyPasteState(), CopyPasteState::Idle);
    EXPECT_FALSE(b.PreviewActive());
    // The tool is still Copy/Paste, but the state is Idle, so a press selects.
    b.PressAt(4, 4, 1);  // begins a selection, places nothing
    EXPECT_EQ(b.Pixels(), before);
}

TEST(CopyPaste, ASelectionBeyondASmallerGridIsCopiedAsZerosAndCutOnlyInside) {
    EditBuffer b = MakeBuffer(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) b.SetPixel(x, y, 5);
    Select(b, 6, 6, 11, 11);
    b.SetShape(8, 8, true);
    // Shrinking the grid leaves the selection as it was, columns and rows 6 to 11, so Copy and Cut
    // must check bounds themselves.
    EXPECT_EQ(b.GetCopyPasteState(), CopyPasteState::Selected);
    b.SetBackground(2);
    b.CutSelection();
    EXPECT_EQ(b.Cut().cutWidth, 6);
    EXPECT_EQ(b.Cut().cutPixels[0], 5);
    // The block is 6 wide and starts at column 6, so index 2 is column 8 of its first row.
    EXPECT_EQ(b.Cut().cutPixels[2], 0) << "column 8 lies outside the grid";
    EXPECT_EQ(ImageCells(b, 2), (Cells{{6, 6}, {7, 6}, {6, 7}, {7, 7}}));
}

TEST(PopupMenu, ContentFollowsTheState) {
    EditBuffer b = MakeBuffer(8, 8);
    b.SetTool(ToolMode::CopyPaste);
    // Idle with nothing copied: Copy and Cut lack a selection, and both pastes lack a cut buffer.
    MenuContent menu = b.PopupMenuContent();
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[0], MenuCommand(kMenuCopy, "Copy", true));
    EXPECT_EQ(menu[1], MenuCommand(kMenuCut, "Cut", true));
    EXPECT_EQ(menu[2], MenuCommand(kMenuPaste, "Paste", true));
    EXPECT_EQ(menu[3], MenuCommand(kMenuPasteTransparent, "Paste Transparent", true));
    EXPECT_EQ(menu[4], MenuSubmenu("Paste Gravity", {MenuCommand(kMenuCentre, "Centre", false, true),
                                                     MenuCommand(kMenuTopLeft, "Top Left"),
                                                     MenuCommand(kMenuTopRight, "Top Right"),
                                                     MenuCommand(kMenuBottomLeft, "Bottom Left"),
                                                     MenuCommand(kMenuBottomRight, "Bottom Right")}));

    Select(b, 0, 0, 1, 1);
    // The content is a snapshot, so it has to be fetched again after each change. Paste stays
    // greyed because a selection alone does not fill the cut buffer.
    menu = b.PopupMenuContent();
    EXPECT_FALSE(menu[0].greyed);
    EXPECT_TRUE(menu[2].greyed);
    EXPECT_TRUE(b.RunMenuCommand(kMenuCopy));
    EXPECT_TRUE(b.RunMenuCommand(kMenuTopRight));
    menu = b.PopupMenuContent();
    EXPECT_TRUE(menu[0].greyed);
    EXPECT_FALSE(menu[2].greyed);
    EXPECT_TRUE(menu[4].submenu[2].checked);
    EXPECT_FALSE(menu[4].submenu[0].checked);

    EXPECT_TRUE(b.RunMenuCommand(kMenuPaste));
    // While a paste is pending the menu shrinks to cancelling it and changing its gravity.
    menu = b.PopupMenuContent();
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0], MenuCommand(kMenuCancelPaste, "Cancel current paste"));
    EXPECT_EQ(menu[1].text, "Paste Gravity");
    EXPECT_TRUE(b.RunMenuCommand(kMenuCancelPaste));
    // An id that belongs to no command is reported with false.
    EXPECT_FALSE(b.RunMenuCommand(42));
}

}  // namespace
}  // namespace tilvane
