/*
 * Tests selection, cut, copy, paste and tile flips on a map, whose cells hold a tile number and
 * two flip flags. The numbered map makes each cell recognisable, so the tests can tell where a
 * copied cell came from. A press and drag record a rectangle, Copy or Cut moves it into the cut
 * buffer, and a paste is previewed by pointer moves before a press stores it. Some tests change
 * the tile count or switch between text and rotate/scale maps in between, because the buffer must
 * then adapt or refuse the block.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/map/map_edit_buffer.h"
#include "support/map_helpers.h"

namespace tilvane {
namespace {

using testing::CountingMapObserver;
using testing::MakeEngine;
using testing::MapCells;
using testing::MapCellsWith;

// A 16 x 16 map whose every cell names itself: tile 1 + x + 16 y.
MapEditBuffer Numbered(int tileCount = 300) {
    // The highest number is 1 + 15 + 16 * 15 = 256, within the default tile count. Numbering from
    // 1 leaves tile 0 free to mark cells that a cut has replaced.
    MapEditBuffer e = MakeEngine(16, 16, tileCount);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) e.SetEntry(x, y, {1 + x + 16 * y, 0, 0});
    e.SetTool(MapToolMode::CopyPaste);
    return e;
}

// Relies on the Copy/Paste tool being chosen already. The middle move, with the button held,
// records the rectangle; the last one ends the drag.
void Select(MapEditBuffer& e, int x0, int y0, int x1, int y1) {
    e.PressAt(x0, y0);
    e.PointerMoved(x1, y1, true, false);
    e.PointerMoved(x1, y1, false, false);
}

// Pastes the cut buffer with the pointer on (x, y).
void PasteAt(MapEditBuffer& e, int x, int y) {
    // The move between start and press is required, since it is what puts the block into the
    // preview that the press stores.
    e.StartPaste();
    e.PointerMoved(x, y, false, false);
    e.PressAt(x, y);
}

// The cells of the map holding a tile of the pasted block, which was cut
// from a map of tiles below 300 into one of tiles from 300 on.
MapCells PastedCells(const MapEditBuffer& e) {
    MapCells cells;
    for (int y = 0; y < e.Map().Height(); ++y)
        for (int x = 0; x < e.Map().Width(); ++x)
            if (e.Map().EntryAt(x, y).tile < 300) cells.insert({x, y});
    return cells;
}

// Right and bottom are included: Block(4, 2, 6, 3) has 3 x 2 = 6 cells.
MapCells Block(int left, int top, int right, int bottom) {
    MapCells cells;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) cells.insert({x, y});
    return cells;
}

struct GravityCase {
    PasteGravity gravity;
    int side;
    int left, top;
};

class MapPasteGravity : public ::testing::TestWithParam<GravityCase> {};

TEST_P(MapPasteGravity, PlacesTheBlockAroundThePointer) {
    const GravityCase c = GetParam();
    // Tile 350 is used as filler below, so the map needs more than the default 300 tiles.
    MapEditBuffer e = Numbered(400);
    Select(e, 0, 0, c.side - 1, c.side - 1);
    e.CopySelection();
    e.SetPenTile(350);
    // Overwrites the source as well, so that tiles below 300 can only come from the paste.
    e.ClearToPen();
    e.SetGravity(c.gravity);
    PasteAt(e, 5, 5);
    EXPECT_EQ(PastedCells(e), Block(c.left, c.top, c.left + c.side - 1, c.top + c.side - 1));
    EXPECT_EQ(e.Map().EntryAt(c.left, c.top).tile, 1) << "the block's top-left cell";
    EXPECT_EQ(e.GetCopyPasteState(), MapCopyPasteState::Idle);
    EXPECT_FALSE(e.StrokeActive());
}

// The same offsets as for images: Centre steps back half the side, rounded down, while right and
// bottom step back the whole side. TopRight with side 2 and the pointer on 5 thus covers columns 3
// and 4.
INSTANTIATE_TEST_SUITE_P(Cases, MapPasteGravity,
                         ::testing::Values(GravityCase{PasteGravity::Centre, 3, 4, 4},
                                           GravityCase{PasteGravity::Centre, 4, 3, 3},
                                           GravityCase{PasteGravity::TopRight, 2, 3, 5},
                                           GravityCase{PasteGravity::TopLeft, 2, 5, 5},
                                           GravityCase{PasteGravity::BottomLeft, 2, 5, 3},
                                           GravityCase{PasteGravity::BottomRight, 2, 3, 3}));

TEST(MapCopyPaste, BlockPartlyOutsideTheMapChangesOnlyCellsInside) {
    MapEditBuffer e = Numbered(400);
    Select(e, 0, 0, 3, 3);
    e.CopySelection();
    e.SetPenTile(350);
    e.ClearToPen();
    e.SetGravity(PasteGravity::TopLeft);
    PasteAt(e, 14, 13);
    // The 4 x 4 block would cover columns 14 to 17 and rows 13 to 16; columns 14 and 15 and rows
    // 13 to 15 are inside.
    EXPECT_EQ(PastedCells(e), Block(14, 13, 15, 15));
    // Cell (15, 15) is column 1, row 2 of the block, which came from (1, 2) and so holds tile 34.
    EXPECT_EQ(e.Map().EntryAt(15, 15).tile, 1 + 1 + 16 * 2);
}

TEST(MapCopyPaste, CutLeavesThePenAndUndoBringsTheCellsBack) {
    MapEditBuffer e = Numbered();
    const std::vector<MapEntry> before = e.Map().Entries();
    e.SetPenTile(0);
    e.SetPenFlips(true, false);
    // Dragged from right to left, yet the recorded rectangle starts at column 4.
    Select(e, 6, 2, 4, 3);
    EXPECT_EQ(e.GetCopyPasteState(), MapCopyPasteState::Selected);
    e.CutSelection();
    EXPECT_EQ(MapCellsWith(e, 0), Block(4, 2, 6, 3));
    // The cells left behind take the pen's flips along with its tile.
    EXPECT_EQ(e.Map().EntryAt(5, 3), (MapEntry{0, 1, 0}));
    EXPECT_EQ(e.GetCopyPasteState(), MapCopyPasteState::Idle);
    const MapCutBuffer& cut = e.Cut();
    EXPECT_TRUE(cut.hasCut);
    EXPECT_EQ(cut.cutWidth, 3);
    EXPECT_EQ(cut.cutHeight, 2);
    // Entries are stored row by row from the top left, so the first is from (4, 2) and the last
    // from (6, 3).
    EXPECT_EQ(cut.cutEntries.front().tile, 1 + 4 + 32);
    EXPECT_EQ(cut.cutEntries.back().tile, 1 + 6 + 48);

    e.UndoMap();
    EXPECT_EQ(e.Map().Entries(), before);
    EXPECT_TRUE(e.Cut().hasCut);
    EXPECT_EQ(e.Cut().cutEntries.size(), 6u);
}

TEST(MapCopyPaste, CopyTakesAnUndoCopyOfTheUnchangedMap) {
    MapEditBuffer e = Numbered();
    e.SetTool(MapToolMode::Plot);
    e.SetPenTile(0);
    // Changes the map before the copy. An undo copy older than this would bring tile 1 back at (0,
    // 0) and fail the comparison.
    e.PressAt(0, 0);
    e.SetTool(MapToolMode::CopyPaste);
    Select(e, 1, 1, 2, 2);
    e.CopySelection();
    const std::vector<MapEntry> after = e.Map().Entries();
    e.UndoMap();
    EXPECT_EQ(e.Map().Entries(), after) << "Undo after Copy changes nothing visible";
}

TEST(MapCopyPaste, PastesAtTheCopiedSizeAfterALargerSelection) {
    MapEditBuffer e = Numbered(400);
    Select(e, 0, 0, 1, 1);
    e.CopySelection();
    // A selection that is never copied. The paste must take its size from the cut buffer, still 2
    // x 2.
    Select(e, 0, 0, 9, 9);
    EXPECT_EQ(e.SelectionWidth(), 10);
    e.SetPenTile(350);
    e.ClearToPen();
    e.SetGravity(PasteGravity::TopLeft);
    PasteAt(e, 8, 8);
    EXPECT_EQ(PastedCells(e), Block(8, 8, 9, 9));
}

TEST(MapCopyPaste, TextCutBufferIsRefusedInARotateScaleMap) {
    CountingMapObserver view;
    MapEditBuffer e = Numbered();
    e.SetObserver(&view);
    Select(e, 0, 0, 1, 1);
    e.CopySelection();
    // The cut buffer keeps the kind of map it was taken from, so switching the map afterwards
    // makes the two differ.
    e.SetRotateScale(true);
    e.StartPaste();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0],
              (Message{"Can't use a cut buffer from a non-rotational map\non a rotational map",
                       "Error", MessageIcon::Error}));
    EXPECT_EQ(e.GetCopyPasteState(), MapCopyPasteState::Idle);
    EXPECT_FALSE(e.PreviewActive());

    // Taken from a rotate/scale map, the block goes into a text map unchanged.
    Select(e, 0, 0, 1, 1);
    e.CopySelection();
    e.SetRotateScale(false);
    e.SetGravity(PasteGravity::TopLeft);
    PasteAt(e, 10, 10);
    EXPECT_EQ(view.messages.size(), 1u);
    // The refusal works in one direction. Cell (11, 11) is column 1, row 1 of the block, tile 1 +
    // 1 + 16 = 18.
    EXPECT_EQ(e.Map().EntryAt(11, 11).tile, 1 + 1 + 16);
}

TEST(MapCopyPaste, KindChangedDuringAPasteReducesTheBlock) {
    MapEditBuffer e = MakeEngine(16, 16, 400);
    e.SetPenTile(300);
    e.SetPenFlips(true, true);
    e.ClearToPen();
    e.SetTool(MapToolMode::CopyPaste);
    Select(e, 0, 0, 1, 1);
    e.CopySelection();
    e.StartPaste();
    // StartPaste is where the kinds are compared, so a later switch must be handled when the block
    // is placed.
    e.SetRotateScale(true);  // the kind check has passed already
    e.PointerMoved(5, 5, false, false);
    e.PressAt(5, 5);
    // Tile 300 becomes 300 - 256 = 44 and both flips are cleared. The pasted cells must end up the
    // same as the rest of the map; otherwise four entries would still hold tile 300 with flips.
    for (const MapEntry& entry : e.Map().Entries()) EXPECT_EQ(entry, (MapEntry{44, 0, 0}));
}

TEST(MapCopyPaste, TileNumbersOfALargerTileSetAreClampedWhenPasted) {
    MapEditBuffer e = Numbered(300);
    Select(e, 2, 2, 3, 3);
    e.CopySelection();
    // With 20 tiles the highest number is 19. The block holds 35, 36, 51 and 52, so its four cells
    // are all limited to 19.
    e.SetTileCount(20);
    e.SetGravity(PasteGravity::TopLeft);
    e.StartPaste();
    e.PointerMoved(8, 8, false, false);
    EXPECT_EQ(e.DisplayedEntry(9, 9).tile, 19) << "the preview shows what will be stored";
    EXPECT_EQ(e.EntryOrBlank(9, 9).tile, 19);
    e.PressAt(8, 8);
    EXPECT_EQ(e.Map().EntryAt(8, 8).tile, 19);
    // Clamping on placement instead of in the buffer means that the full numbers remain available
    // for a later paste.
    EXPECT_EQ(e.Cut().cutEntries[3].tile, 1 + 3 + 48) << "the cut buffer itself is kept";
}

TEST(MapCopyPaste, CancelPlacesNothing) {
    MapEditBuffer e = Numbered();
    const std::vector<MapEntry> before = e.Map().Entries();
    Select(e, 0, 0, 3, 3);
    e.CopySelection();
    e.StartPaste();
    e.PointerMoved(8, 8, false, false);
    EXPECT_TRUE(e.PreviewActive());
    e.CancelPaste();
    EXPECT_EQ(e.GetCopyPasteState(), MapCopyPasteState::Idle);
    EXPECT_FALSE(e.PreviewActive());
    // Had the cancel left the paste armed, this press would store the previewed block.
    e.PressAt(8, 8);  // a new selection, not a paste
    EXPECT_EQ(e.Map().Entries(), before);
}

TEST(MapCopyPaste, PressRightAfterPasteCommitsNoLeftoverOverlay) {
    MapEditBuffer e = Numbered();
    Select(e, 0, 0, 1, 1);
    e.CopySelection();
    PasteAt(e, 8, 8);
    e.UndoMap();  // the block is gone, though the overlay still holds it
    const std::vector<MapEntry> before = e.Map().Entries();
    e.StartPaste();
    // The overlay still holds the block of the first paste. Storing it here would bring back what
    // Undo removed, at a place the user did not choose.
    e.PressAt(3, 3);  // no movement since the menu
    EXPECT_EQ(e.Map().Entries(), before);
}

TEST(MapSelection, OutlineMarksAndTheRecordedRectangle) {
    CountingMapObserver view;
    MapEditBuffer e = Numbered();
    e.SetObserver(&view);
    // The drag goes up and to the left, so the press is the bottom right corner: the width is 7 -
    // 3 + 1 = 5 and the height 6 - 2 + 1 = 5.
    e.PressAt(7, 6);
    EXPECT_EQ(view.cells, 0) << "a press under Copy/Paste asks for no repaint";
    e.PointerMoved(3, 2, true, false);
    EXPECT_EQ(e.SelectionLeft(), 3);
    EXPECT_EQ(e.SelectionTop(), 2);
    EXPECT_EQ(e.SelectionWidth(), 5);
    EXPECT_EQ(e.SelectionHeight(), 5);
    MapCells marks;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (e.DisplayedEntry(x, y).tile == MapEditBuffer::kSelectionMarkTile)
                marks.insert({x, y});
    MapCells outline = Block(3, 2, 7, 6);
    // Taking the inner 3 x 3 cells out of the 5 x 5 block leaves the 16 cells of the outline.
    for (const auto& c : Block(4, 3, 6, 5)) outline.erase(c);
    EXPECT_EQ(marks, outline);

    e.PointerMoved(30, 30, true, false);  // outside: nothing changes
    EXPECT_EQ(e.SelectionWidth(), 5);
    // The release is on another cell, but a move without a button does not shift the corner.
    e.PointerMoved(5, 5, false, false);
    EXPECT_FALSE(e.PreviewActive());
    EXPECT_EQ(e.GetCopyPasteState(), MapCopyPasteState::Selected);
    EXPECT_EQ(e.SelectionWidth(), 5) << "the rectangle stays recorded";

    // A drag after the anchor was let go moves no corner to (-1, -1).
    e.PointerMoved(9, 9, true, false);
    EXPECT_EQ(e.SelectionLeft(), 3);
    EXPECT_EQ(e.SelectionWidth(), 5);
}

TEST(MapSelection, ReachingPastTheMapCopiesBlankAndCutsOnlyInside) {
    MapEditBuffer e = Numbered();
    // A press may lie outside the map and still sets the anchor there, unlike a drag position
    // outside, which is ignored.
    e.PressAt(18, 17);  // beside the map, as in the white area of the canvas
    e.PointerMoved(14, 14, true, false);
    e.PointerMoved(14, 14, false, false);
    // Columns 14 to 18 and rows 14 to 17, of which columns 14 and 15 and rows 14 and 15 exist.
    EXPECT_EQ(e.SelectionWidth(), 5);
    EXPECT_EQ(e.SelectionHeight(), 4);
    e.SetPenTile(0);
    e.CutSelection();
    const MapCutBuffer& cut = e.Cut();
    EXPECT_EQ(cut.cutEntries[0].tile, 1 + 14 + 16 * 14);
    EXPECT_EQ(cut.cutEntries[4], MapEntry{}) << "column 18 lies outside";
    // With 5 entries per row, index 15 begins the fourth row, which is row 17 and outside the map.
    EXPECT_EQ(cut.cutEntries[15], MapEntry{});
    EXPECT_EQ(MapCellsWith(e, 0), Block(14, 14, 15, 15));
}

TEST(MapSelection, CopyBeforeAnyDragTakesAnEmptyBlock) {
    MapEditBuffer e = Numbered();
    const std::vector<MapEntry> before = e.Map().Entries();
    e.PressAt(4, 4);
    // The button is already up, so no rectangle is recorded. A move with the button held on the
    // same cell would have selected that one cell.
    e.PointerMoved(4, 4, false, false);
    e.CutSelection();
    // The cut buffer counts as filled although its size is 0 x 0, so pasting must cope with an
    // empty block.
    EXPECT_TRUE(e.Cut().hasCut);
    EXPECT_EQ(e.Cut().cutWidth, 0);
    EXPECT_TRUE(e.Cut().cutEntries.empty());
    EXPECT_EQ(e.Map().Entries(), before);
    PasteAt(e, 4, 4);
    EXPECT_EQ(e.Map().Entries(), before);
}

TEST(MapTileFlips, SetEndsTheSelectionAndInvertTwiceRestores) {
    CountingMapObserver view;
    MapEditBuffer e = Numbered();
    e.SetObserver(&view);
    // Starts with its vertical flip set, to show that setting the horizontal one leaves it alone
    // and that inverting can also clear.
    e.SetEntry(3, 3, {5, 0, 1});
    Select(e, 2, 2, 4, 5);
    e.ApplyTileFlips(TileFlipCommand::SetHorizontal);
    EXPECT_EQ(view.full, 1);
    EXPECT_EQ(e.GetCopyPasteState(), MapCopyPasteState::Idle);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(e.Map().EntryAt(x, y).hFlip, x >= 2 && x <= 4 && y >= 2 && y <= 5 ? 1 : 0);
    EXPECT_EQ(e.Map().EntryAt(3, 3), (MapEntry{5, 1, 1}));

    const std::vector<MapEntry> flipped = e.Map().Entries();
    // The state is Idle by now, yet the command still works on the recorded rectangle without a
    // new selection.
    e.ApplyTileFlips(TileFlipCommand::InvertVertical);
    EXPECT_EQ(e.Map().EntryAt(3, 3).vFlip, 0);
    EXPECT_EQ(e.Map().EntryAt(2, 2).vFlip, 1);
    e.ApplyTileFlips(TileFlipCommand::InvertVertical);
    EXPECT_EQ(e.Map().Entries(), flipped);

    e.ApplyTileFlips(TileFlipCommand::ClearHorizontal);
    // Goes back one command to the flips before the clear, not to the map before the first flip.
    e.UndoMap();
    EXPECT_EQ(e.Map().Entries(), flipped) << "each flip command is one undo step";
}

TEST(MapTileFlips, OnlyCellsInsideTheMapChange) {
    MapEditBuffer e = Numbered();
    e.PressAt(20, 20);
    e.PointerMoved(14, 15, true, false);
    // Runs while the button is still held; the rectangle has existed since the drag.
    e.ApplyTileFlips(TileFlipCommand::SetVertical);
    int flipped = 0;
    for (const MapEntry& entry : e.Map().Entries()) flipped += entry.vFlip;
    // Of columns 14 to 20 and rows 15 to 20, just (14, 15) and (15, 15) are in the map.
    EXPECT_EQ(flipped, 2);
}

// Builds the expected submenu with the check mark on the entry whose id matches, so that a gravity
// change that left the old mark in place would fail.
MenuContent GravityMenu(int checkedId) {
    auto item = [&](int id, const char* text) {
        return MenuCommand(id, text, false, id == checkedId);
    };
    return {item(kMenuCentre, "Centre"), item(kMenuTopLeft, "Top Left"),
            item(kMenuTopRight, "Top Right"), item(kMenuBottomLeft, "Bottom Left"),
            item(kMenuBottomRight, "Bottom Right")};
}

TEST(MapPopupMenu, ContentFollowsTheState) {
    MapEditBuffer e = Numbered();
    EXPECT_EQ(e.PopupMenuContent(),
              (MenuContent{MenuCommand(kMenuCopy, "Copy", true), MenuCommand(kMenuCut, "Cut", true),
                           MenuCommand(kMenuPaste, "Paste", true),
                           MenuSubmenu("Paste Gravity", GravityMenu(kMenuCentre))}));

    Select(e, 0, 0, 2, 2);
    const MenuContent flips{MenuCommand(kMenuInvertHorizontalFlips, "Invert Horizontal Flips"),
                            MenuCommand(kMenuInvertVerticalFlips, "Invert Vertical Flips"),
                            MenuCommand(kMenuSetHorizontalFlip, "Set Horizontal Flip"),
                            MenuCommand(kMenuSetVerticalFlip, "Set Vertical Flip"),
                            MenuCommand(kMenuClearHorizontalFlip, "Clear Horizontal Flip"),
                            MenuCommand(kMenuClearVerticalFlip, "Clear Vertical Flip")};
    EXPECT_EQ(e.PopupMenuContent(),
              (MenuContent{MenuCommand(kMenuCopy, "Copy"), MenuCommand(kMenuCut, "Cut"),
                           MenuCommand(kMenuPaste, "Paste", true),
                           MenuSubmenu("Paste Gravity", GravityMenu(kMenuCentre)),
                           MenuSubmenu("Tile Flips", flips)}));

    // The selection survives the switch, so the four entries are the same as before without the
    // flips, which such a map does not keep.
    e.SetRotateScale(true);
    EXPECT_EQ(e.PopupMenuContent().size(), 4u) << "no Tile Flips in a rotate/scale map";
    e.SetRotateScale(false);

    EXPECT_TRUE(e.RunMenuCommand(kMenuCopy));
    EXPECT_TRUE(e.RunMenuCommand(kMenuBottomLeft));
    EXPECT_EQ(e.Gravity(), PasteGravity::BottomLeft);
    // Copying has ended the selection, so Tile Flips disappears, and Paste is available for the
    // first time.
    EXPECT_EQ(e.PopupMenuContent(),
              (MenuContent{MenuCommand(kMenuCopy, "Copy", true), MenuCommand(kMenuCut, "Cut", true),
                           MenuCommand(kMenuPaste, "Paste"),
                           MenuSubmenu("Paste Gravity", GravityMenu(kMenuBottomLeft))}));

    EXPECT_TRUE(e.RunMenuCommand(kMenuPaste));
    EXPECT_EQ(e.GetCopyPasteState(), MapCopyPasteState::Pasting);
    EXPECT_EQ(e.PopupMenuContent(),
              (MenuContent{MenuCommand(kMenuCancelPaste, "Cancel current paste"),
                           MenuSubmenu("Paste Gravity", GravityMenu(kMenuBottomLeft))}));
    EXPECT_TRUE(e.RunMenuCommand(kMenuCancelPaste));
    EXPECT_EQ(e.GetCopyPasteState(), MapCopyPasteState::Idle);
}

TEST(MapPopupMenu, CommandsReachTheirOperations) {
    struct Case {
        int id;
        MapEntry expected;
    };
    // The cell starts with the horizontal flip on and the vertical one off. Setting horizontal and
    // clearing vertical therefore leave it as it is, while a command mapped to the wrong axis
    // gives a different entry.
    for (const Case c :
         {Case{kMenuSetVerticalFlip, {5, 1, 1}}, Case{kMenuSetHorizontalFlip, {5, 1, 0}},
          Case{kMenuInvertVerticalFlips, {5, 1, 1}}, Case{kMenuInvertHorizontalFlips, {5, 0, 0}},
          Case{kMenuClearVerticalFlip, {5, 1, 0}}, Case{kMenuClearHorizontalFlip, {5, 0, 0}}}) {
        MapEditBuffer e = Numbered();
        e.SetEntry(1, 1, {5, 1, 0});
        // Here the drag stays on its first cell with the button held, which selects a block of 1 x
        // 1.
        Select(e, 1, 1, 1, 1);
        EXPECT_TRUE(e.RunMenuCommand(c.id));
        EXPECT_EQ(e.Map().EntryAt(1, 1), c.expected) << c.id;
    }
    MapEditBuffer e = Numbered();
    Select(e, 1, 1, 2, 1);
    EXPECT_TRUE(e.RunMenuCommand(kMenuCut));
    EXPECT_EQ(e.Cut().cutWidth, 2);
    EXPECT_FALSE(e.RunMenuCommand(kMenuPasteTransparent)) << "the map has no transparent paste";
    EXPECT_FALSE(e.RunMenuCommand(10016));
}

}  // namespace
}  // namespace tilvane
