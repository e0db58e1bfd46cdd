/*
 * Checks how an overview of a map places, moves and reports the white square that marks the
 * visible part. Each test gives the model a map size and a visible size in cells through
 * SetGeometry, then drives it with MoveView, Nudge, Press or Drag. Results are read from the view
 * position, the square's rectangle and the list of reported positions. Several tests empty that
 * list after the setup, so that it holds just the moves under test.
 */
#include "core/map/map_position.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tilvane {
namespace {

using Moves = std::vector<std::pair<int, int>>;

// The callback captures this, so an instance has to stay where it was built: a copied callback
// would still append to the first object's list.
struct Overview {
    MapPositionModel model;
    Moves reported;
    Overview() {
        model.SetReport([this](int x, int y) { reported.push_back({x, y}); });
    }
};

TEST(MapPosition, AWholeOverviewIgnoresTheMouseAndEveryMoveClampsToTheOrigin) {
    Overview o;
    o.model.SetGeometry(32, 32, 32, 32);  // 32 x 32 text map at zoom 1
    EXPECT_TRUE(o.model.IsWhole());
    EXPECT_EQ(o.model.PixelWidth(), 32);
    EXPECT_EQ(o.model.PixelHeight(), 32);
    EXPECT_EQ(o.model.WhiteRect(), (PositionRect{0, 0, 32, 32})) << "entirely white";
    o.reported.clear();

    o.model.Nudge(1, 0);
    o.model.Nudge(0, -1);
    o.model.Press(20, 20);
    o.model.Drag(25, 25, true);
    // The nudges are reported although nothing moved; the mouse is not even looked at.
    EXPECT_EQ(o.reported, (Moves{{0, 0}, {0, 0}}));
    EXPECT_EQ(o.model.lastMouseX, 0);
}

TEST(MapPosition, ARightNudgeAndAClickOutsideTheSquare) {
    Overview o;
    o.model.SetGeometry(64, 64, 32, 32);
    EXPECT_FALSE(o.model.IsWhole());
    EXPECT_EQ(o.model.PixelWidth(), 64);
    EXPECT_EQ(o.model.WhiteRect(), (PositionRect{0, 0, 32, 32}));

    o.model.Nudge(1, 0);
    EXPECT_EQ(o.model.viewX, 1);
    // The rectangle is left, top, right, bottom, so one step right shifts 0..32 to 1..33.
    EXPECT_EQ(o.model.WhiteRect(), (PositionRect{1, 0, 33, 32}));

    o.reported.clear();
    // A press outside the square takes the pressed cell as the new top left corner, then clamps
    // it: 60 becomes 64 - 32 = 32 on both axes.
    o.model.Press(60, 60);  // the largest position is (32, 32)
    EXPECT_EQ(o.reported, (Moves{{32, 32}}));
    EXPECT_EQ(o.model.viewX, 32);
    EXPECT_EQ(o.model.viewY, 32);
}

TEST(MapPosition, APressInsideTheSquareEdgesIncludedStartsADrag) {
    Overview o;
    o.model.SetGeometry(64, 64, 32, 32);
    o.model.MoveView(10, 10);
    o.reported.clear();
    // The square spans 10 to 10 + 32 = 42 with both ends inside, so these presses just store the
    // pointer as the start of a drag.
    for (auto [px, py] : Moves{{10, 10}, {42, 42}, {10, 42}, {25, 30}}) {
        o.model.Press(px, py);
        EXPECT_EQ(o.model.lastMouseX, px);
        EXPECT_EQ(o.model.lastMouseY, py);
    }
    EXPECT_TRUE(o.reported.empty());
    o.model.Press(43, 20);  // just right of the right edge
    EXPECT_EQ(o.reported, (Moves{{32, 20}}));
}

TEST(MapPosition, DraggingMovesByAsManyCellsAsThePointerMovedPixels) {
    Overview o;
    o.model.SetGeometry(128, 128, 4, 4);  // 128 x 128 rotate/scale map at zoom 4
    o.model.Press(1, 1);
    EXPECT_EQ(o.model.viewX, 0) << "inside the square: no jump";
    // Ten drags of one pixel, each measured from the pointer stored by the step before, add ten
    // cells.
    for (int px = 2; px <= 11; ++px) o.model.Drag(px, 1, true);
    EXPECT_EQ(o.model.viewX, 10);
    EXPECT_EQ(o.model.viewY, 0);

    o.model.Drag(30, 30, false);  // no button held: nothing
    EXPECT_EQ(o.model.viewX, 10);
    // Measured from x = 11, because the move without a button did not store its 30: 10 + (5 - 11)
    // = 4. For y, 0 + (200 - 1) = 199 stops at 128 - 4 = 124, yet the unclamped pointer is what
    // gets stored.
    o.model.Drag(5, 200, true);  // clamped, and the drag goes on from here
    EXPECT_EQ(o.model.viewX, 4);
    EXPECT_EQ(o.model.viewY, 124);
    EXPECT_EQ(o.model.lastMouseY, 200);
}

TEST(MapPosition, ASmallMapAtAWideZoomIsWhole) {
    Overview o;
    o.model.SetGeometry(16, 16, 64, 64);  // 16 x 16 rotate/scale map at zoom 0
    // The total is the larger of map and visible size, so 16 cells seen through 64 count as 64.
    EXPECT_EQ(o.model.totalWidth, 64);
    EXPECT_EQ(o.model.PixelWidth(), 64);
    EXPECT_EQ(o.model.PixelHeight(), 64);
    EXPECT_TRUE(o.model.IsWhole());
}

TEST(MapPosition, AZoomChangeKeepsThePlaceUnlessTheVisiblePartNoLongerFits) {
    Overview o;
    o.model.SetGeometry(64, 64, 16, 16);  // zoom 2
    o.model.MoveView(40, 40);
    o.reported.clear();
    o.model.SetGeometry(64, 64, 8, 8);  // zoom 3
    EXPECT_EQ(o.model.viewX, 40);
    EXPECT_EQ(o.model.viewY, 40);
    EXPECT_TRUE(o.reported.empty());
    // The old place is not clamped to 32 but given up for the origin, and that move is reported.
    o.model.SetGeometry(64, 64, 32, 32);  // zoom 1: 40 + 32 > 64
    EXPECT_EQ(o.model.viewX, 0);
    EXPECT_EQ(o.model.viewY, 0);
    EXPECT_EQ(o.reported, (Moves{{0, 0}}));
}

TEST(MapPosition, MovesClampIntoTheOverview) {
    Overview o;
    o.model.SetGeometry(64, 32, 32, 32);
    o.model.MoveView(-5, 7);
    EXPECT_EQ(o.reported.back(), (std::pair{0, 0}));
    o.model.MoveView(99, -3);
    EXPECT_EQ(o.reported.back(), (std::pair{32, 0}));
    o.model.MoveView(99, -3);
    // Three calls, three reports: SetGeometry added none here, as the view already fitted at the
    // origin.
    EXPECT_EQ(o.reported.size(), 3u) << "reported also when nothing changed";
}

TEST(MapPosition, MoreThan128CellsAreScaledDownAlike) {
    // Not reached by the editor's sizes, but the arithmetic holds: two cells a pixel.
    Overview o;
    o.model.SetGeometry(300, 100, 10, 10);
    EXPECT_EQ(o.model.scaleX, 2);
    EXPECT_EQ(o.model.scaleY, 2);
    EXPECT_EQ(o.model.PixelWidth(), 150);
    EXPECT_EQ(o.model.PixelHeight(), 50);
    // Pixels are scaled up to cells, 100 * 2 = 200 and 20 * 2 = 40, and the square is scaled back
    // down, so 10 visible cells are 5 pixels wide.
    o.model.Press(100, 20);
    EXPECT_EQ(o.model.viewX, 200);
    EXPECT_EQ(o.model.viewY, 40);
    EXPECT_EQ(o.model.WhiteRect(), (PositionRect{100, 20, 105, 25}));
}

}  // namespace
}  // namespace tilvane
