#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/map/map_edit_buffer.h"
#include "support/map_helpers.h"

namespace tilvane {
namespace {

using testing::MakeEngine;
using testing::MapCells;
using testing::MapCellsWith;

// An engine under the Text tool with A -> 10, B -> 11, C -> 12 and the
// pointer on map cell (5, 5).
struct TextFixture {
    MapEditBuffer e = MakeEngine(16, 16, 30);
    int pointerX = 5;
    int pointerY = 5;

    TextFixture() {
        KeyMappings m;
        m.Set('A', 10);
        m.Set('B', 11);
        m.Set('C', 12);
        e.SetKeyMappings(m);
        e.SetTool(MapToolMode::Text);
        Move(5, 5);
    }
    void Move(int x, int y) {
        pointerX = x;
        pointerY = y;
        e.PointerMoved(x, y, false, false);
    }
    void Type(const std::string& keys) {
        for (char c : keys) e.TypeKey(static_cast<unsigned char>(c), pointerX, pointerY);
    }
    void Backspace() { e.TypeKey(8, pointerX, pointerY); }
    std::pair<int, int> Cursor() const { return {e.TextCursorX(), e.TextCursorY()}; }
};

TEST(TextTool, LinesFollowEnterAndThePointer) {
    TextFixture f;
    f.Type("AB\rA");
    EXPECT_EQ(f.e.TypedTiles(), (std::vector<TypedTile>{{0, 0, 10}, {1, 0, 11}, {0, 1, 10}}));
    EXPECT_EQ(f.Cursor(), (std::pair{1, 1}));
    EXPECT_TRUE(f.e.PreviewActive());
    EXPECT_EQ(f.e.DisplayedEntry(5, 5).tile, 10);
    EXPECT_EQ(f.e.DisplayedEntry(6, 5).tile, 11);
    EXPECT_EQ(f.e.DisplayedEntry(5, 6).tile, 10);
    EXPECT_TRUE(MapCellsWith(f.e, 10).empty()) << "previewed, not yet in the map";

    f.Move(14, 0);
    EXPECT_EQ(f.e.DisplayedEntry(14, 0).tile, 10);
    EXPECT_EQ(f.e.DisplayedEntry(15, 0).tile, 11);
    EXPECT_EQ(f.e.DisplayedEntry(5, 5).tile, 0) << "the text moved with the pointer";
}

TEST(TextTool, SpaceAndUnmappedKeys) {
    TextFixture f;
    f.Type("A A");
    EXPECT_EQ(f.e.TypedTiles(), (std::vector<TypedTile>{{0, 0, 10}, {2, 0, 10}}));
    f.Type("%Z");
    EXPECT_EQ(f.Cursor(), (std::pair{3, 0})) << "other unmapped keys do nothing";

    // A mapped space types its tile.
    KeyMappings m;
    m.Set(' ', 0);
    f.e.SetKeyMappings(m);
    f.Type(" ");
    EXPECT_EQ(f.e.TypedTiles().back(), (TypedTile{3, 0, 0}));
}

TEST(TextTool, HorizontalFlipTypesLeftwardsMirrored) {
    TextFixture f;
    f.e.SetPenFlips(true, false);
    f.Type("AB");
    EXPECT_EQ(f.e.TypedTiles(), (std::vector<TypedTile>{{0, 0, 10}, {-1, 0, 11}}));
    EXPECT_EQ(f.e.DisplayedEntry(4, 5), (MapEntry{11, 1, 0}));
    EXPECT_EQ(f.e.DisplayedEntry(5, 5), (MapEntry{10, 1, 0}));
    f.Type(" ");
    EXPECT_EQ(f.Cursor(), (std::pair{-3, 0}));

    // The flips are the pen's at each preview.
    f.e.SetPenFlips(false, true);
    f.Move(5, 5);
    EXPECT_EQ(f.e.DisplayedEntry(4, 5), (MapEntry{11, 0, 1}));
}

TEST(TextTool, BackspaceReturnsToThePreviousLine) {
    TextFixture f;
    f.Type("AB\r");
    f.Backspace();
    EXPECT_EQ(f.e.TypedTiles(), (std::vector<TypedTile>{{0, 0, 10}}));
    EXPECT_EQ(f.Cursor(), (std::pair{1, 0})) << "where B was";
    f.Type("C");
    EXPECT_EQ(f.e.TypedTiles().back(), (TypedTile{1, 0, 12}));
    EXPECT_EQ(f.e.DisplayedEntry(6, 5).tile, 12);

    TextFixture flipped;
    flipped.e.SetPenFlips(true, false);
    flipped.Type("AB\r");
    flipped.Backspace();
    EXPECT_EQ(flipped.Cursor(), (std::pair{-1, 0}));
}

TEST(TextTool, BackspaceAtTheEdges) {
    TextFixture f;
    f.Backspace();
    EXPECT_EQ(f.Cursor(), (std::pair{0, 0})) << "nothing typed: nothing happens";
    EXPECT_FALSE(f.e.PreviewActive());

    // The only tile, typed before an Enter: up one line, to its start.
    f.Type("A\r\r");
    f.Backspace();
    EXPECT_TRUE(f.e.TypedTiles().empty());
    EXPECT_EQ(f.Cursor(), (std::pair{0, 1}));
    EXPECT_FALSE(f.e.PreviewActive());
    EXPECT_EQ(f.e.DisplayedEntry(5, 5).tile, 0);

    // Flip Horiz ticked mid-line turns the way back round: stepping back from the first line
    // goes to the line above the pointer's, after the last tile left in the new direction.
    TextFixture g;
    g.Type("A");
    g.e.SetPenFlips(true, false);
    g.Type("B");  // typed at (1, 0), leaving the cursor at column 0
    g.Backspace();
    EXPECT_EQ(g.e.TypedTiles(), (std::vector<TypedTile>{{0, 0, 10}}));
    EXPECT_EQ(g.Cursor(), (std::pair{-1, -1}));
}

TEST(TextTool, BackspaceAfterFlipHorizGoesToTheLineAbove) {
    TextFixture f;
    f.Type("AB");
    f.e.SetPenFlips(true, false);
    f.Backspace();  // B goes; the cursor steps right, before the start of a leftward line
    EXPECT_EQ(f.e.TypedTiles(), (std::vector<TypedTile>{{0, 0, 10}}));
    EXPECT_EQ(f.Cursor(), (std::pair{-1, -1}));
    f.Type("C");
    EXPECT_EQ(f.e.TypedTiles().back(), (TypedTile{-1, -1, 12}));
    EXPECT_EQ(f.Cursor(), (std::pair{-2, -1}));
    EXPECT_EQ(f.e.DisplayedEntry(4, 4), (MapEntry{12, 1, 0}));
    EXPECT_EQ(f.e.DisplayedEntry(5, 5), (MapEntry{10, 1, 0}));

    // On the map's top row the line above lies outside the map: shown and stamped nowhere.
    f.Move(5, 0);
    EXPECT_EQ(f.e.DisplayedEntry(5, 0), (MapEntry{10, 1, 0}));
    f.e.PressAt(5, 0);
    EXPECT_EQ(MapCellsWith(f.e, 10), (MapCells{{5, 0}}));
    EXPECT_TRUE(MapCellsWith(f.e, 12).empty());

    // Further Backspaces take the tiles back, the last typed first.
    TextFixture h;
    h.Type("AB");
    h.e.SetPenFlips(true, false);
    h.Backspace();
    h.Type("C");
    h.Backspace();
    EXPECT_EQ(h.Cursor(), (std::pair{-1, -1})) << "where C was";
    h.Backspace();
    EXPECT_TRUE(h.e.TypedTiles().empty());
    EXPECT_EQ(h.Cursor(), (std::pair{0, -1}));
    EXPECT_FALSE(h.e.PreviewActive());
}

TEST(TextTool, TileNumbersBeyondTheTileSet) {
    TextFixture f;
    KeyMappings m;
    m.Set('A', 40);
    m.Set('B', -1);
    f.e.SetKeyMappings(m);
    f.Type("AB");
    EXPECT_TRUE(f.e.TypedTiles().empty()) << "30 tiles: nothing is typed";
    EXPECT_EQ(f.Cursor(), (std::pair{0, 0}));

    MapEditBuffer& e = f.e;
    e.SetTileCount(400);
    e.SetRotateScale(true);
    m.Set('A', 300);
    e.SetKeyMappings(m);
    f.Type("A");
    EXPECT_EQ(e.DisplayedEntry(5, 5).tile, 44);
    e.PressAt(5, 5);
    EXPECT_EQ(e.Map().EntryAt(5, 5), (MapEntry{44, 0, 0}));

    // Text typed under a larger tile set keeps within a smaller one.
    e.SetRotateScale(false);
    f.Type("A");
    e.SetTileCount(20);
    f.Move(1, 1);
    EXPECT_EQ(e.DisplayedEntry(1, 1).tile, 19);
    e.PressAt(1, 1);
    EXPECT_EQ(e.Map().EntryAt(1, 1).tile, 19);
}

TEST(TextTool, ClickStampsTheTextAsOneUndoStep) {
    testing::CountingMapObserver view;
    TextFixture f;
    f.e.SetObserver(&view);
    f.e.SetSeqDraw(true);  // ignored by the Text tool
    f.Type("AB");
    f.Move(3, 3);
    f.e.PressAt(3, 3);
    EXPECT_EQ(MapCellsWith(f.e, 10), (MapCells{{3, 3}}));
    EXPECT_EQ(MapCellsWith(f.e, 11), (MapCells{{4, 3}}));
    EXPECT_TRUE(f.e.TypedTiles().empty());
    EXPECT_EQ(f.Cursor(), (std::pair{0, 0}));
    EXPECT_FALSE(f.e.PreviewActive());
    EXPECT_GT(view.cells, 0);

    f.e.UndoMap();
    EXPECT_TRUE(MapCellsWith(f.e, 10).empty());
    EXPECT_TRUE(MapCellsWith(f.e, 11).empty());
    f.e.PressAt(3, 3);  // clicked again without moving: nothing is left to stamp
    EXPECT_TRUE(MapCellsWith(f.e, 10).empty());

    f.Type("B");
    EXPECT_EQ(f.e.TypedTiles(), (std::vector<TypedTile>{{0, 0, 11}}));
}

TEST(TextTool, BeyondASmallMapThePreviewStaysWhereItWas) {
    TextFixture f;
    f.Type("AB");
    f.Move(14, 2);
    f.Move(20, 2);  // the white area beyond the 16-column map
    EXPECT_EQ(f.e.DisplayedEntry(14, 2).tile, 10);
    f.Type("C");  // typed with the pointer still beyond the map
    EXPECT_EQ(f.e.TypedTiles().size(), 3u);
    f.e.PressAt(20, 2);
    EXPECT_EQ(MapCellsWith(f.e, 10), (MapCells{{14, 2}}));
    EXPECT_EQ(MapCellsWith(f.e, 11), (MapCells{{15, 2}}));
    EXPECT_TRUE(MapCellsWith(f.e, 12).empty()) << "the last preview did not hold C";
}

TEST(TextTool, OtherToolsIgnoreKeysAndAToolChangeForgetsTheText) {
    TextFixture f;
    f.Type("AB");
    f.e.SetTool(MapToolMode::Plot);
    EXPECT_TRUE(f.e.TypedTiles().empty());
    EXPECT_EQ(f.Cursor(), (std::pair{0, 0}));
    f.Type("A");
    EXPECT_TRUE(f.e.TypedTiles().empty());
    f.e.SetTool(MapToolMode::Text);
    f.e.PressAt(5, 5);
    EXPECT_TRUE(MapCellsWith(f.e, 10).empty());
}

TEST(TextTool, PointerMovesWithoutAButtonEndTheStroke) {
    TextFixture f;
    f.e.PressAt(2, 2);
    EXPECT_FALSE(f.e.StrokeActive()) << "the stamp ends the stroke";
    f.Type("A");
    f.e.PointerMoved(3, 3, true, false);
    EXPECT_EQ(f.e.DisplayedEntry(3, 3).tile, 10) << "the text follows a held button too";
}

}  // namespace
}  // namespace tilvane
