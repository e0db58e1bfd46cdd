/*
 * Checks how a sprite set is turned into tiles and how the workspace opens the map editor with
 * them. BuildTileSet colours each sprite's pixels through the palette and keeps a copy of the
 * sprite beside the image. OpenMapEditor stores the edited sprite if Auto Store is on, then
 * refuses unless all sprites are 8x8, and otherwise hands the tiles to the view. The view's
 * onMapEditor callback stands for the editor's run, so a test can act while the editor counts as
 * open.
 */
#include <gtest/gtest.h>

#include "core/map/map_edit_buffer.h"
#include "core/map/tile_set.h"
#include "core/workspace.h"
#include "support/map_helpers.h"
#include "support/recording_view.h"

namespace tilvane {
namespace {

using testing::StartedWorkspace;

TEST(TileSet, SixteenColourTilesUseTheirBank) {
    SpriteSet set = SpriteSet::MakeInitial();
    // Entries 50 and 2 get different colours because both sprites use pixel value 2: bank 3 leads
    // to 3 * 16 + 2 = 50, bank 0 to 2. Ignoring the bank would show the wrong one.
    set.palette[50] = {31, 31, 31};
    set.palette[2] = {1, 2, 3};
    Sprite& s = set.At(0);
    s.SetBank(3);
    s.SetPixel(4, 1, 2);
    Sprite other = set.MakeBlankSprite();
    other.SetPixel(0, 0, 2);
    set.Append(other);

    const TileSet tiles = BuildTileSet(set);
    ASSERT_EQ(tiles.Count(), 2);
    EXPECT_TRUE(tiles.is16Colour);
    EXPECT_EQ(tiles.tileImages[0][1 * 8 + 4], (ScreenColour{248, 248, 248}))
        << "bank 3, pixel 2: entry 50";
    // Pixel 0 goes through the bank as well: 3 * 16 + 0 = 48.
    EXPECT_EQ(tiles.tileImages[0][0], ToScreenColour(set.palette[48]));
    EXPECT_EQ(tiles.tileImages[1][0], (ScreenColour{8, 16, 24})) << "bank 0, pixel 2: entry 2";
    ASSERT_EQ(tiles.tileSprites.size(), 2u);
    EXPECT_EQ(tiles.tileSprites[0], set.At(0));
    EXPECT_EQ(tiles.tileSprites[0].GetBank(), 3);
}

TEST(TileSet, TwoHundredFiftySixColourTilesUseTheWholePalette) {
    SpriteSet set = SpriteSet::MakeInitial();
    // The set and the sprite each hold their own colour mode, so both are switched. The pixels are
    // set after the switch because SetColourMode rewrites pixel values.
    set.is16Colour = 0;
    set.At(0).SetColourMode(false);
    set.At(0).SetPixel(7, 7, 50);
    set.At(0).SetPixel(0, 7, 255);
    const TileSet tiles = BuildTileSet(set);
    EXPECT_FALSE(tiles.is16Colour);
    EXPECT_EQ(tiles.tileImages[0][63], ToScreenColour(set.palette[50]));
    EXPECT_EQ(tiles.tileImages[0][56], ToScreenColour(set.palette[255]));
}

TEST(TileSet, OnlyEightByEightSpritesServe) {
    SpriteSet set = SpriteSet::MakeInitial();
    EXPECT_TRUE(AllSpritesAreTiles(set));
    Sprite big;
    big.SetSize(16, 16);
    set.Append(big);
    EXPECT_FALSE(AllSpritesAreTiles(set));
    // The set is emptied so that the tall sprite alone decides. Its width is a valid 8, so only a
    // check of the height can refuse it.
    set.Clear();
    Sprite tall;
    tall.SetSize(8, 16);
    set.Append(tall);
    EXPECT_FALSE(AllSpritesAreTiles(set));
    EXPECT_EQ(TileSizeMessage(), (Message{"All sprites must be 8x8 when used for a tile map",
                                          "Error", MessageIcon::Error}));
}

TEST(OpenMapEditor, OneSpriteGivesOneTileAndMapEditorOpenCoversTheRun) {
    StartedWorkspace f;
    bool openDuringRun = false;
    int undoneDuringRun = 0;
    f.ws.editBuffer.SetPixel(0, 0, 1);
    f.ws.StoreSprite();
    // This change stays in the edit buffer only. With Auto Store off, the tile must still show the
    // stored 1.
    f.ws.editBuffer.SetPixel(0, 0, 0);
    f.view.onMapEditor = [&](const TileSet&) {
        openDuringRun = f.ws.mapEditorOpen;
        f.ws.editBuffer.SetPixel(1, 1, 1);
        f.ws.UndoKey();  // Ctrl+Z in the map editor leaves the sprite alone
        // Index 9 is pixel (1, 1) of an 8 pixel wide image. It would no longer be 1 if the undo
        // had taken effect.
        undoneDuringRun = f.ws.editBuffer.Pixels()[9];
    };
    f.ws.autoStoreEdit = false;
    f.ws.OpenMapEditor();
    ASSERT_EQ(f.view.mapEditorRuns.size(), 1u);
    EXPECT_EQ(f.view.mapEditorRuns[0].Count(), 1);
    EXPECT_TRUE(openDuringRun);
    EXPECT_EQ(undoneDuringRun, 1);
    EXPECT_FALSE(f.ws.mapEditorOpen);
    EXPECT_TRUE(f.view.messages.empty());
    EXPECT_EQ(f.view.mapEditorRuns[0].tileSprites[0].GetPixel(0, 0), 1)
        << "the sprite as last stored";
}

TEST(OpenMapEditor, AutoStoreComesBeforeTheSizeCheck) {
    StartedWorkspace f;
    f.ws.editBuffer.SetShape(16, 16, true);  // drawn at 16 x 16, not stored yet
    f.ws.autoStoreEdit = false;
    f.ws.OpenMapEditor();
    EXPECT_EQ(f.view.mapEditorRuns.size(), 1u) << "without Auto Store the set is still 8 x 8";

    f.ws.autoStoreEdit = true;
    f.ws.OpenMapEditor();
    EXPECT_EQ(f.view.mapEditorRuns.size(), 1u);
    ASSERT_EQ(f.view.messages.size(), 1u);
    EXPECT_EQ(f.view.messages[0], TileSizeMessage());
    EXPECT_EQ(f.ws.spriteSet.At(0).GetWidth(), 16) << "stored before the refusal";
    EXPECT_FALSE(f.ws.mapEditorOpen);

    // Back at 8 x 8, Auto Store replaces the 16 x 16 sprite in the set before the check, so the
    // editor opens again.
    f.ws.editBuffer.SetShape(8, 8, true);
    f.ws.editBuffer.SetPixel(3, 3, 5);
    f.ws.OpenMapEditor();
    ASSERT_EQ(f.view.mapEditorRuns.size(), 2u);
    EXPECT_EQ(f.view.mapEditorRuns[1].tileSprites[0].GetPixel(3, 3), 5);
}

TEST(OpenMapEditor, FewerSpritesClampTheMapAtTheNextOpening) {
    StartedWorkspace f;
    for (int i = 0; i < 4; ++i) f.ws.AddSprite();
    // The engine outlives both openings, so the second SetTiles meets the map drawn during the
    // first.
    MapEditBuffer engine;
    f.view.onMapEditor = [&](const TileSet& tiles) {
        engine.SetTiles(tiles);
        engine.ResizeMap(32, 32, true);
    };
    f.ws.OpenMapEditor();
    EXPECT_EQ(engine.TileCount(), 5);
    engine.SetPenTile(4);
    engine.PressAt(3, 3);
    engine.SetPenTile(2);
    engine.PressAt(4, 3);

    f.ws.currentObject = 5;
    f.ws.DeleteCurrent();
    f.ws.OpenMapEditor();
    // Tile 4 is gone with four tiles left, so its cell drops to the last tile, 3, while tile 2 is
    // still valid.
    EXPECT_EQ(engine.TileCount(), 4);
    EXPECT_EQ(engine.Map().EntryAt(3, 3).tile, 3);
    EXPECT_EQ(engine.Map().EntryAt(4, 3).tile, 2);
    // Of 32 * 32 = 1024 cells only the two drawn ones differ from 0.
    EXPECT_EQ(testing::MapCellsWith(engine, 0).size(), 1024u - 2);
}

}  // namespace
}  // namespace tilvane
