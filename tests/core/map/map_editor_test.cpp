/*
 * Exercises the map editor window without a real window: a test writes the editor's fields as the
 * controls would, calls the handler, and checks the engine, the document and what the recording
 * view was told. A handler takes effect only between a successful opening and the exit, and only
 * if the view's reading of the fields succeeds. The tile number on the window counts from 1, while
 * the pen, the preview and the map count from 0. The engine lives on when the window closes, so
 * reopening with another tile set has to fit the old map, pen and undo copy to it.
 */
#include "core/map/map_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/map_helpers.h"
#include "support/recording_map_editor_view.h"

namespace tilvane {
namespace {

using testing::MakeTiles;
using testing::OpenWith;
using testing::RecordedMapEditor;

// The labels are in pixels, 8 to a cell, so "512x256" is a map of 64 by 32 cells. The document
// stores the row, not the size, and the same row means another size in the other table: row 2 is
// 32 by 64 cells here and 64 by 64 below.
const std::vector<std::string> kTextSizes = {"256x256", "512x256", "256x512", "512x512"};
const std::vector<std::string> kRotateScaleSizes = {"128x128", "256x256", "512x512", "1024x1024"};

// A map editor opened on n 256-colour tiles.
struct Opened : RecordedMapEditor {
    // The window is already open when a test gets this object; tests of the unopened state use
    // RecordedMapEditor itself. Sixteen tiles is the default, so a test that needs the 256 limit
    // passes 300.
    explicit Opened(int n = 16, bool is16Colour = false) {
        OpenWith(editor, MakeTiles(n, is16Colour));
    }
    // Tests press and move on the engine directly, in place of the mouse on the canvas.
    MapEditBuffer& engine() { return editor.engine; }
    // The user ticks or clears "Rotate/Scale Map".
    void SetKind(bool rotateScale) {
        // The field changes before the handler runs, as with a real tick box. The handler must
        // therefore be able to put the old value back when the reading fails.
        editor.document.rotateScale = rotateScale;
        editor.ApplyMapKind();
    }
    void ChooseSize(int row) {
        editor.document.sizeIndex = row;
        editor.ApplyMapSize();
    }
};

TEST(MapEditorOpening, AOneSpriteSetGivesTileOneOfOneOnA32By32TextMap) {
    RecordedMapEditor f;
    // Zero is below the range 1 to 1 that the opening sets, so the opening has to raise it to 1.
    EXPECT_EQ(f.editor.tileNumber, 0);
    OpenWith(f.editor, MakeTiles(1));
    EXPECT_TRUE(f.editor.initialised);
    EXPECT_TRUE(f.view.positionReports);
    EXPECT_EQ(f.view.tileMinimum, 1);
    EXPECT_EQ(f.view.tileMaximum, 1);
    EXPECT_EQ(f.editor.tileNumber, 1);
    EXPECT_EQ(f.view.zoomMinimum, 0);
    EXPECT_EQ(f.view.zoomMaximum, 4);
    // Zoom 1 shows 32 cells each way, which is the whole of this map.
    EXPECT_EQ(f.editor.zoom, 1);
    EXPECT_EQ(f.view.previewWidth, 32);
    EXPECT_EQ(f.view.previewHeight, 32);
    EXPECT_EQ(f.view.previewTile, 0);
    EXPECT_EQ(f.view.canvasTilesShown, 1);
    EXPECT_EQ(f.editor.engine.TileCount(), 1);
    EXPECT_EQ(f.editor.engine.Pen().tile, 0);
    EXPECT_EQ(f.view.sizeLabels, kTextSizes);
    EXPECT_FALSE(f.editor.engine.Map().IsRotateScale());
    EXPECT_EQ(f.editor.engine.Map().Width(), 32);
    EXPECT_EQ(f.editor.engine.Map().Height(), 32);
    EXPECT_EQ(f.editor.document.mapWidth, 32);
    EXPECT_EQ(f.editor.document.mapHeight, 32);
    // The four numbers are the map's width and height, then the visible width and height, in
    // cells.
    EXPECT_EQ(f.view.positionGeometry, (std::vector<int>{32, 32, 32, 32}));
    EXPECT_EQ(f.view.scrollX, 0);
    EXPECT_EQ(f.view.scrollY, 0);
    EXPECT_EQ(f.view.positionResets, 1);
    EXPECT_TRUE(f.view.rotateScaleEnabled);
    EXPECT_TRUE(f.view.tileFlipsEnabled);
    EXPECT_GE(f.view.writes, 1);
}

// The number is kept if the new set still has that tile. Otherwise it goes back to 1 rather than
// down to the highest tile, unlike a change to rotate/scale, which lowers it to the limit.
TEST(MapEditorOpening, ATileNumberAboveTheNewCountGoesBackToOneAndThePenFollows) {
    Opened f(5);
    f.editor.tileNumber = 5;
    f.editor.ChangeTile();
    ASSERT_EQ(f.engine().Pen().tile, 4);
    OpenWith(f.editor, MakeTiles(5));
    EXPECT_EQ(f.editor.tileNumber, 5) << "still a tile of the set";
    EXPECT_EQ(f.engine().Pen().tile, 4);

    OpenWith(f.editor, MakeTiles(3));
    EXPECT_EQ(f.editor.tileNumber, 1);
    EXPECT_EQ(f.view.tileMaximum, 3);
    EXPECT_EQ(f.view.previewTile, 0);
    EXPECT_EQ(f.engine().Pen().tile, 0) << "no pen left on a tile the set has lost";
}

TEST(MapEditorOpening, SixteenColourModeTurnsARotateScaleMapIntoATextMapOfTheSameRow) {
    Opened f(300);
    f.SetKind(true);
    // Row 2 of the rotate/scale table is "512x512", 64 cells wide.
    f.ChooseSize(2);
    ASSERT_EQ(f.engine().Map().Width(), 64);
    ASSERT_TRUE(f.engine().Map().IsRotateScale());

    // Sixteen-colour tiles rule out the rotate/scale kind. The opening clears the box, disables it
    // and resizes the map by the same row of the text table, and the tile limit is the full 300
    // again instead of 256.
    OpenWith(f.editor, MakeTiles(300, true));
    EXPECT_FALSE(f.editor.document.rotateScale);
    EXPECT_FALSE(f.engine().Map().IsRotateScale());
    EXPECT_FALSE(f.view.rotateScaleEnabled);
    EXPECT_TRUE(f.view.tileFlipsEnabled);
    EXPECT_EQ(f.view.sizeLabels, kTextSizes);
    EXPECT_EQ(f.editor.document.sizeIndex, 2);
    EXPECT_EQ(f.engine().Map().Width(), 32) << "\"256x512\", the same row of the text table";
    EXPECT_EQ(f.engine().Map().Height(), 64);
    EXPECT_EQ(f.view.tileMaximum, 300);
}

TEST(MapEditorOpening, AfterTheLastOfFiveSpritesIsDeletedTileFourShowsAsTileThree) {
    Opened f(5);
    f.editor.tileNumber = 5;
    f.editor.ChangeTile();
    // Number 5 plots tile 4, the one the smaller set will no longer have.
    f.engine().PressAt(3, 2);
    f.editor.tileNumber = 2;
    f.editor.ChangeTile();
    f.engine().PressAt(4, 2);
    f.editor.Exit();
    ASSERT_TRUE(f.view.closed);

    // With 4 tiles the highest index is 3, so tile 4 is lowered to 3 while tile 1 stays.
    OpenWith(f.editor, MakeTiles(4));
    EXPECT_EQ(f.engine().Map().EntryAt(3, 2).tile, 3);
    EXPECT_EQ(f.engine().Map().EntryAt(4, 2).tile, 1) << "other cells as they were";
    EXPECT_EQ(f.engine().Map().EntryAt(0, 0).tile, 0);
    // The last plot's undo copy still held tile 4 at (3, 2). Reopening replaces that copy, or Undo
    // would bring back a tile beyond the set.
    f.editor.UndoMap();
    EXPECT_EQ(f.engine().Map().EntryAt(3, 2).tile, 3) << "the undo copy is the clamped map";
}

TEST(MapEditorKind, RotateScaleHoldsTheTileRangeTo256) {
    Opened f(300);
    f.editor.tileNumber = 290;
    f.editor.ChangeTile();
    f.SetKind(true);
    // The limit is the smaller of the tile count and 256, so number 290 drops to 256, which is
    // tile 255 for the pen and the preview.
    EXPECT_EQ(f.editor.TileLimit(), 256);
    EXPECT_EQ(f.view.tileMaximum, 256);
    EXPECT_EQ(f.editor.tileNumber, 256);
    EXPECT_EQ(f.engine().Pen().tile, 255);
    EXPECT_EQ(f.view.previewTile, 255);
    EXPECT_EQ(f.view.sizeLabels, kRotateScaleSizes);

    f.SetKind(false);
    EXPECT_EQ(f.view.tileMaximum, 300);
    EXPECT_EQ(f.editor.tileNumber, 256) << "the number stays where it was lowered to";
    f.editor.tileNumber = 300;
    f.editor.ChangeTile();
    EXPECT_EQ(f.engine().Pen().tile, 299);
}

TEST(MapEditorKind, A512By256TextMapBecomesA32By32RotateScaleMapWithoutFlips) {
    Opened f;
    // Row 1 is 64 by 32 cells as a text map and 32 by 32 as a rotate/scale map, so a change of
    // kind alone resizes the map.
    f.ChooseSize(1);
    ASSERT_EQ(f.engine().Map().Width(), 64);
    f.editor.flipHorizontal = true;
    f.editor.flipVertical = true;
    f.editor.ChangeFlips();
    f.engine().PressAt(40, 3);
    ASSERT_EQ(f.engine().Map().EntryAt(40, 3).hFlip, 1);
    // Column 2 survives the narrowing, column 40 does not. The pen is on tile 0, so the flip is
    // what tells this cell from a blank one.
    f.engine().PressAt(2, 3);

    f.SetKind(true);
    EXPECT_TRUE(f.engine().Map().IsRotateScale());
    EXPECT_EQ(f.engine().Map().Width(), 32);
    EXPECT_EQ(f.engine().Map().Height(), 32);
    EXPECT_EQ(f.editor.document.mapWidth, 32);
    EXPECT_FALSE(f.view.tileFlipsEnabled);
    // Flips have to go from three places together: the boxes, the pen and the map's entries.
    EXPECT_FALSE(f.editor.flipHorizontal);
    EXPECT_FALSE(f.editor.flipVertical);
    EXPECT_EQ(f.engine().Pen(), (MapEntry{0, 0, 0}));
    EXPECT_EQ(f.engine().Map().EntryAt(2, 3), (MapEntry{0, 0, 0})) << "the map's flips too";
    EXPECT_EQ(f.view.positionGeometry, (std::vector<int>{32, 32, 32, 32}));

    // The row was kept, so going back gives the 64-cell width again.
    f.SetKind(false);
    EXPECT_TRUE(f.view.tileFlipsEnabled);
    EXPECT_EQ(f.engine().Map().Width(), 64);
}

TEST(MapEditorKind, AFailedReadingPutsTheBoxBack) {
    Opened f;
    // The reading fails from here on; the opening in the constructor has already succeeded.
    f.view.onRead = [] { return false; };
    const int writes = f.view.writes;
    f.SetKind(true);  // the box ticked, then the reading fails
    EXPECT_FALSE(f.editor.document.rotateScale);
    // Restoring the document is not enough: it has to be written to the view again, or the box
    // would stay ticked.
    EXPECT_GT(f.view.writes, writes) << "the box shows the kind in force again";
    EXPECT_FALSE(f.engine().Map().IsRotateScale());
    EXPECT_EQ(f.view.sizeLabels, kTextSizes);
}

TEST(MapEditorHandlers, NothingRunsBeforeTheOpeningNorAfterAFailedReading) {
    // Every entry puts a value into its field that differs from the current one and then calls the
    // handler, so a handler that ran on would leave a trace in the engine or the view.
    const std::vector<std::pair<const char*, std::function<void(MapEditor&)>>> handlers = {
        {"Mode", [](MapEditor& e) { e.toolIndex = 9, e.ChangeTool(); }},
        {"Seq. Draw", [](MapEditor& e) { e.sequentialDraw = true, e.ChangeSeqDraw(); }},
        {"Zoom", [](MapEditor& e) { e.zoom = 3, e.ChangeZoom(); }},
        {"Tile", [](MapEditor& e) { e.tileNumber = 4, e.ChangeTile(); }},
        {"Flips", [](MapEditor& e) { e.flipHorizontal = true, e.ChangeFlips(); }},
        {"Map Size", [](MapEditor& e) { e.document.sizeIndex = 3, e.ApplyMapSize(); }},
        {"Rotate/Scale", [](MapEditor& e) { e.document.rotateScale = true, e.ApplyMapKind(); }},
    };
    for (const auto& [name, handler] : handlers) {
        for (bool opened : {false, true}) {
            SCOPED_TRACE(std::string(name) + (opened ? " after a failed reading" : " unopened"));
            RecordedMapEditor f;
            if (opened) {
                OpenWith(f.editor, MakeTiles(8));
                // Set after the opening, which needs a reading that succeeds.
                f.view.onRead = [] { return false; };
            }
            const MapEditBuffer before = f.editor.engine;
            // The opening itself shows a preview tile; clearing the list leaves the handler's own
            // calls.
            f.view.calls.clear();
            handler(f.editor);
            EXPECT_EQ(f.editor.engine.Tool(), before.Tool());
            EXPECT_EQ(f.editor.engine.SeqDraw(), before.SeqDraw());
            EXPECT_EQ(f.editor.engine.Pen(), before.Pen());
            EXPECT_EQ(f.editor.engine.Map().Width(), before.Map().Width());
            EXPECT_EQ(f.editor.engine.Map().IsRotateScale(), before.Map().IsRotateScale());
            EXPECT_EQ(f.view.canvasZoom, 1);
            // rfind with position 0 can match at the very start alone, so this asks whether the
            // call begins with that name. Other calls are allowed, such as the write that puts a
            // box back.
            for (const std::string& call : f.view.calls)
                EXPECT_EQ(call.rfind("ShowPreviewTile", 0), std::string::npos) << call;
        }
    }
}

TEST(MapEditorHandlers, TileAndZoomNumbersOutsideTheirRangesReachNothing) {
    // A view that reads the numbers unchecked: the editor holds them itself.
    for (int tile : {0, -3, 9, 100000}) {
        SCOPED_TRACE(tile);
        Opened f(8);
        f.editor.tileNumber = tile;
        f.view.calls.clear();
        f.editor.ChangeTile();
        EXPECT_TRUE(f.view.calls.empty());
        EXPECT_EQ(f.engine().Pen().tile, 0);
        // Plotting shows that the refused number did not reach the map by way of the pen either.
        f.engine().PressAt(1, 1);
        EXPECT_EQ(f.engine().Map().EntryAt(1, 1).tile, 0);
    }
    // The zoom range is 0 to 4, so -1 and 5 are the nearest values outside it.
    for (int zoom : {-1, 5, 31}) {
        SCOPED_TRACE(zoom);
        Opened f;
        f.editor.zoom = zoom;
        f.editor.ChangeZoom();
        EXPECT_EQ(f.view.canvasZoom, 1);
    }
}

TEST(MapEditorHandlers, ZoomSetsTheCanvasAndThePositionView) {
    Opened f;
    f.ChooseSize(3);
    // Each zoom step halves the cells in view: 64 at zoom 0, 16 at zoom 2 and 4 at zoom 4. Row 3
    // gives a 64 by 64 map, large enough for the visible part to differ from the whole.
    for (const auto& [zoom, visible] : std::vector<std::pair<int, int>>{{0, 64}, {2, 16}, {4, 4}}) {
        f.editor.zoom = zoom;
        f.editor.ChangeZoom();
        EXPECT_EQ(f.view.canvasZoom, zoom);
        EXPECT_EQ(f.view.positionGeometry, (std::vector<int>{64, 64, visible, visible}));
    }
}

TEST(MapEditorHandlers, MapSizeKeepsTheMapAndBringsCanvasAndPositionViewHome) {
    Opened f;
    f.editor.tileNumber = 3;
    f.editor.ChangeTile();
    f.engine().PressAt(5, 6);
    // The canvas is scrolled away from the corner so that its return to 0 can be seen.
    f.view.scrollX = 7;
    f.ChooseSize(3);
    EXPECT_EQ(f.engine().Map().Width(), 64);
    EXPECT_EQ(f.engine().Map().Height(), 64);
    EXPECT_EQ(f.engine().Map().EntryAt(5, 6).tile, 2);
    EXPECT_EQ(f.view.positionGeometry, (std::vector<int>{64, 64, 32, 32}));
    EXPECT_EQ(f.view.scrollX, 0);
    EXPECT_EQ(f.view.scrollY, 0);
    // One reset comes from the opening, the second from the new size.
    EXPECT_EQ(f.view.positionResets, 2);

    f.engine().PressAt(60, 60);
    // Row 2 is 32 cells wide, so column 60 is cut off for good; widening the map again does not
    // bring it back.
    f.ChooseSize(2);
    EXPECT_EQ(f.engine().Map().Width(), 32);
    EXPECT_EQ(f.engine().Map().Height(), 64);
    f.ChooseSize(3);
    EXPECT_EQ(f.engine().Map().EntryAt(60, 60).tile, 0) << "clipped, then padded with blanks";
}

TEST(MapEditorHandlers, FlipMapAsksOnlyForATextMapAndNoStillFlips) {
    Opened f;
    f.editor.tileNumber = 3;
    f.editor.ChangeTile();
    f.engine().PressAt(0, 0);
    // The answers are used up in order, one for each question: Yes to the first flip, No to the
    // second.
    f.view.yesNoAnswers = {true, false};
    f.editor.FlipMap(true);
    ASSERT_EQ(f.view.questions.size(), 1u);
    EXPECT_EQ(f.view.questions[0], (Message{"Flip horizontal flip setting for each tile?",
                                            "Question", MessageIcon::Question}));
    // Column 0 moves to 31 - 0 = 31, and Yes toggles hFlip from 0 to 1.
    EXPECT_EQ(f.engine().Map().EntryAt(31, 0), (MapEntry{2, 1, 0}));

    f.editor.FlipMap(false);
    ASSERT_EQ(f.view.questions.size(), 2u);
    EXPECT_EQ(f.view.questions[1].text, "Flip vertical flip setting for each tile?");
    EXPECT_EQ(f.engine().Map().EntryAt(31, 31), (MapEntry{2, 1, 0})) << "No keeps the tile flips";

    // Row 0 becomes "128x128", a map of 16 by 16 cells, so the next plot and its mirror image lie
    // in columns 0 and 15. Tiles have no flips in this kind, so there is nothing to ask about.
    f.SetKind(true);
    f.engine().PressAt(0, 15);
    f.editor.FlipMap(true);
    EXPECT_EQ(f.view.questions.size(), 2u) << "a rotate/scale map asks nothing";
    EXPECT_EQ(f.engine().Map().EntryAt(15, 15), (MapEntry{2, 0, 0}));
}

TEST(MapEditorHandlers, TheOtherControlsGoStraightToTheEngineAndThePositionView) {
    Opened f;
    f.editor.toolIndex = static_cast<int>(MapToolMode::Text);
    f.editor.ChangeTool();
    EXPECT_EQ(f.engine().Tool(), MapToolMode::Text);
    // Typing keys are switched on for the Text tool and off again for Plot.
    EXPECT_TRUE(f.view.typingKeys);
    f.editor.toolIndex = static_cast<int>(MapToolMode::Plot);
    f.editor.ChangeTool();
    EXPECT_FALSE(f.view.typingKeys);

    f.editor.sequentialDraw = true;
    f.editor.ChangeSeqDraw();
    EXPECT_TRUE(f.engine().SeqDraw());
    // The pen is on tile 0, so vFlip is what makes the plotted cell traceable through the scrolls
    // below.
    f.editor.flipVertical = true;
    f.editor.ChangeFlips();
    EXPECT_EQ(f.engine().Pen().vFlip, 1);

    f.engine().PressAt(0, 0);
    f.editor.ScrollMap(1, 0);
    EXPECT_EQ(f.engine().Map().EntryAt(1, 0).vFlip, 1);
    // Scrolling wraps round: a cell in row 0 moved up by one comes out in row 31.
    f.editor.ScrollMap(0, -1);
    EXPECT_EQ(f.engine().Map().EntryAt(1, 31).vFlip, 1);

    f.editor.tileNumber = 6;
    f.editor.ChangeTile();
    f.editor.ClearToCurrent();
    // Number 6 is tile 5, and the clear takes the pen's flips along with its tile.
    EXPECT_EQ(f.engine().Map().EntryAt(20, 20), (MapEntry{5, 0, 1}));
    f.editor.UndoMap();
    EXPECT_EQ(f.engine().Map().EntryAt(20, 20), (MapEntry{}));

    // Nudges go to the view; the engine has no part in them.
    f.editor.Nudge(0, -1);
    f.editor.Nudge(1, 0);
    EXPECT_EQ(f.view.nudges, (std::vector<std::pair<int, int>>{{0, -1}, {1, 0}}));
}

TEST(MapEditorHandlers, KeyMappingsAreTakenOnOkOnly) {
    Opened f;
    KeyMappings first;
    first.Set('A', 3);
    // Returning mappings stands for OK. They must land in both the document and the engine, or
    // typing would not match what is saved.
    f.view.onKeyMappings = [&](const KeyMappings& given) {
        EXPECT_TRUE(given.Empty());
        return first;
    };
    f.editor.EditKeyMappings();
    EXPECT_EQ(f.editor.document.keyMappings, first);
    EXPECT_EQ(f.engine().GetKeyMappings(), first);

    // Returning nullopt stands for Cancel. The dialog is opened on the current mappings, and both
    // copies stay as they were.
    f.view.onKeyMappings = [&](const KeyMappings& given) {
        EXPECT_EQ(given, first);
        return std::nullopt;
    };
    f.editor.EditKeyMappings();
    EXPECT_EQ(f.editor.document.keyMappings, first);
    EXPECT_EQ(f.engine().GetKeyMappings(), first);
}

TEST(MapEditorHandlers, APositionReportMovesTheCanvasAndShowsTheCell) {
    Opened f;
    const int writes = f.view.writes;
    f.editor.PositionMoved(32, 7);
    EXPECT_EQ(f.editor.positionText, "32,7");
    EXPECT_EQ(f.view.scrollX, 32);
    EXPECT_EQ(f.view.scrollY, 7);
    // One report leads to exactly one write to the view.
    EXPECT_EQ(f.view.writes, writes + 1);
}

TEST(MapEditorKeys, TheFilterTypesUndoesAndSwallowsAsTheToolSays) {
    // "swallowed" is the value FilterKey returns; "typed" says whether the text changed. The two
    // differ on a key release under the Text tool, which is swallowed without typing anything.
    struct Case {
        MapToolMode tool;
        bool release;
        int code;
        bool swallowed;
        bool typed;
    };
    const MapToolMode text = MapToolMode::Text;
    const MapToolMode plot = MapToolMode::Plot;
    // Under Text the codes 32 to 126 type, as do Backspace (8) and Enter (13); 31 and 127 check
    // the edges of that range. Other tools let these keys through.
    const std::vector<Case> cases = {
        {text, false, 'A', true, true},
        {text, false, '5', true, true},
        {text, false, ' ', true, true},
        {text, false, '~', true, true},
        {text, false, 8, true, true},
        {text, false, 13, true, true},
        {text, false, 127, false, false},
        {text, false, 31, false, false},
        {text, false, 9, false, false},
        {text, true, 'A', true, false},
        {text, true, 0, true, false},
        {plot, false, 'A', false, false},
        {plot, false, 13, false, false},
        {plot, true, 'A', false, false},
        {MapToolMode::CopyPaste, false, ' ', false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.tool)) + (c.release ? " release " : " ") +
                     std::to_string(c.code));
        Opened f;
        KeyMappings m;
        // With every printable key mapped to tile 2, no key in the table can fail to type for want
        // of a mapping.
        for (int key = 32; key <= 126; ++key) m.Set(static_cast<uint8_t>(key), 2);
        f.engine().SetKeyMappings(m);
        f.engine().SetTool(c.tool);
        f.engine().PointerMoved(4, 5, false, false);
        f.view.pointerCell = {4, 5};
        // Backspace needs a typed character to remove, or it would change nothing and look
        // untyped. Enter gets the same start.
        if (c.code == 8 || c.code == 13) f.editor.FilterKey(false, 'A');
        const auto typedBefore = f.engine().TypedTiles();
        const int rowBefore = f.engine().TextCursorY();
        EXPECT_EQ(f.editor.FilterKey(c.release, c.code), c.swallowed);
        // A change in either counts, so a key that just moves the cursor to another row is also
        // seen as typed.
        const bool typed =
            f.engine().TypedTiles() != typedBefore || f.engine().TextCursorY() != rowBefore;
        EXPECT_EQ(typed, c.typed);
    }
}

TEST(MapEditorKeys, TypedTextGoesToTheCanvasPointerCell) {
    Opened f;
    KeyMappings m;
    m.Set('A', 7);
    f.engine().SetKeyMappings(m);
    f.editor.toolIndex = static_cast<int>(MapToolMode::Text);
    f.editor.ChangeTool();
    // The engine has been told of no movement, so the cell (9, 4) can come from the view's pointer
    // alone. The text is displayed there, not yet stamped into the map.
    f.view.pointerCell = {9, 4};
    EXPECT_TRUE(f.editor.FilterKey(false, 'A'));
    EXPECT_EQ(f.engine().DisplayedEntry(9, 4).tile, 7);
}

TEST(MapEditorKeys, CtrlZUndoesTheMapUnderEveryToolAndIsNotSwallowed) {
    for (MapToolMode tool : {MapToolMode::Plot, MapToolMode::Text, MapToolMode::CopyPaste}) {
        Opened f;
        f.editor.tileNumber = 4;
        f.editor.ChangeTile();
        f.engine().PressAt(2, 2);
        f.engine().SetTool(tool);
        // Ctrl+Z arrives as character 26. It returns false even under Text, where printable keys
        // are swallowed.
        EXPECT_FALSE(f.editor.FilterKey(false, 26));
        EXPECT_EQ(f.engine().Map().EntryAt(2, 2).tile, 0);
        // Undo exchanges the map with its undo copy, so calling it twice gives back the plot.
        f.editor.FilterKey(false, 26);
        EXPECT_EQ(f.engine().Map().EntryAt(2, 2).tile, 3) << "a second Ctrl+Z redoes";
    }
}

TEST(MapEditorExit, AFieldThatFailsKeepsTheWindowOpenAndItsHandlersWorking) {
    Opened f;
    // Exit reads the fields first and closes only when that succeeds; on failure nothing is torn
    // down.
    f.view.onRead = [] { return false; };
    f.editor.Exit();
    EXPECT_FALSE(f.view.closed);
    EXPECT_TRUE(f.editor.initialised);
    EXPECT_TRUE(f.view.previewTile.has_value()) << "the preview keeps its tile";

    f.view.onRead = [] { return true; };
    f.editor.tileNumber = 3;
    f.editor.ChangeTile();
    EXPECT_EQ(f.engine().Pen().tile, 2) << "the handlers still work";
    f.editor.Exit();
    EXPECT_TRUE(f.view.closed);
    EXPECT_FALSE(f.editor.initialised);
    // The preview lets go of its tile when the window closes, and the handlers are switched off
    // with it.
    EXPECT_FALSE(f.view.previewTile.has_value());
    f.editor.tileNumber = 5;
    f.editor.ChangeTile();
    EXPECT_EQ(f.engine().Pen().tile, 2) << "closed, the handlers do nothing";
}

// What Undo gives back after each command that takes no undo copy of its own or takes one of
// the map as it leaves it, as the help tells it: a plot of tile 3 at (0, 0), then the command,
// then Undo.
TEST(MapEditorUndo, WhatUndoGivesBackAfterEachCommand) {
    struct Case {
        const char* command;
        std::function<void(Opened&)> run;
        bool plotUndone;  // else Undo changes nothing
    };
    // Scrolling and flipping leave the plot's undo copy in force. A new size, a new kind and
    // reopening store the map as they leave it. Copy and an empty Text click take a copy of a map
    // they do not change, so Undo then restores what is already there.
    const std::vector<Case> cases = {
        {"Scroll Map", [](Opened& f) { f.editor.ScrollMap(1, 0); }, true},
        {"Flip Map", [](Opened& f) { f.editor.FlipMap(true); }, true},
        {"a size", [](Opened& f) { f.ChooseSize(1); }, false},
        {"the kind", [](Opened& f) { f.SetKind(true); }, false},
        {"reopening", [](Opened& f) { OpenWith(f.editor, MakeTiles(16)); }, false},
        {"Copy",
         [](Opened& f) {
             f.editor.toolIndex = static_cast<int>(MapToolMode::CopyPaste);
             f.editor.ChangeTool();
             testing::MapDrag(f.engine(), 0, 0, 1, 1);
             f.engine().CopySelection();
         },
         false},
        {"a Text click with nothing typed",
         [](Opened& f) {
             f.editor.toolIndex = static_cast<int>(MapToolMode::Text);
             f.editor.ChangeTool();
             f.engine().PressAt(5, 5);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Opened f;
        f.editor.tileNumber = 4;
        f.editor.ChangeTile();
        f.engine().PressAt(0, 0);
        c.run(f);
        // Taken after the command, so an equal map below means that Undo had no effect, not that
        // it reversed the command.
        const std::vector<MapEntry> before = f.engine().Map().Entries();
        f.editor.UndoMap();
        if (c.plotUndone) {
            EXPECT_EQ(f.engine().Map().Entries(), std::vector<MapEntry>(1024))
                << "the command and the plot before it";
        } else {
            EXPECT_EQ(f.engine().Map().Entries(), before);
        }
    }
}

// Typed text and a paste still following the pointer are hidden by Undo, a size change and
// reopening, and the next click stamps them all the same.
TEST(MapEditorUndo, HiddenTextAndPastesAreStampedByTheNextClick) {
    // Hiding is not dropping. A pending line or rectangle is lost for good on a resize, but typed
    // text and a started paste stay in the engine with their tiles, ready for the next press.
    const std::vector<std::pair<const char*, std::function<void(Opened&)>>> hiders = {
        {"Undo", [](Opened& f) { f.editor.UndoMap(); }},
        {"a size", [](Opened& f) { f.ChooseSize(1); }},
        {"reopening", [](Opened& f) { OpenWith(f.editor, MakeTiles(16)); }},
    };
    for (const auto& [hider, hide] : hiders) {
        SCOPED_TRACE(hider);
        Opened text;
        KeyMappings m;
        m.Set('A', 5);
        // The mappings go into the document as well as the engine, so that the two agree as they
        // do after the dialog.
        text.editor.document.keyMappings = m;
        text.engine().SetKeyMappings(m);
        text.editor.toolIndex = static_cast<int>(MapToolMode::Text);
        text.editor.ChangeTool();
        text.engine().PointerMoved(2, 2, false, false);
        text.engine().TypeKey('A', 2, 2);
        hide(text);
        // A pointer movement would normally bring the text along to the new cell; after hiding it
        // shows nothing, yet the press that follows stamps tile 5.
        text.engine().PointerMoved(6, 6, false, false);
        EXPECT_EQ(text.engine().DisplayedEntry(6, 6).tile, 0) << "not shown";
        text.engine().PressAt(6, 6);
        EXPECT_EQ(text.engine().Map().EntryAt(6, 6).tile, 5) << "stamped";

        Opened paste;
        paste.editor.tileNumber = 3;
        paste.editor.ChangeTile();
        paste.engine().PressAt(0, 0);
        paste.editor.toolIndex = static_cast<int>(MapToolMode::CopyPaste);
        paste.editor.ChangeTool();
        // Pressing and releasing on the same cell selects just that cell, so the paste is a single
        // tile 2.
        testing::MapDrag(paste.engine(), 0, 0, 0, 0);
        paste.engine().CopySelection();
        paste.engine().StartPaste();
        hide(paste);
        paste.engine().PointerMoved(8, 8, false, false);
        EXPECT_EQ(paste.engine().DisplayedEntry(8, 8).tile, 0) << "not shown";
        paste.engine().PressAt(8, 8);
        EXPECT_EQ(paste.engine().Map().EntryAt(8, 8).tile, 2) << "placed";
    }
}

}  // namespace
}  // namespace tilvane
