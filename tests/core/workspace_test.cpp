/*
 * Drives the workspace as the window would: a test puts values into its fields, calls the command
 * that belongs to them, and then looks at the sprite set, the edit buffer and the recorded view.
 * In 16-colour mode pixels keep values from 0 to 15 and a bank chooses the palette entries they
 * stand for, so entry = bank * 16 + value. In 256-colour mode the value is the entry and the bank
 * is 0. Much of what is checked here is that these two forms stay in step through storing,
 * editing, previewing and changing the mode.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/sprite_shape.h"
#include "core/workspace.h"
#include "support/recording_view.h"

namespace tilvane {
namespace {

using testing::RecordingView;
using testing::StartedWorkspace;

TEST(WorkspaceStart, StateIsTheDocumentedStartState) {
    RecordingView view;
    Workspace ws(view);
    view.workspace = &ws;
    // A command that arrives before Start must not reach the view.
    ws.ChangeColourNumbers();  // before the start: inert
    EXPECT_TRUE(view.calls.empty());
    ws.Start();

    EXPECT_EQ(ws.spriteSet.Count(), 1);
    EXPECT_EQ(ws.spriteSet.At(0), ws.spriteSet.MakeBlankSprite());
    EXPECT_EQ(ws.spriteSet.palette, MakeInitialPalette());
    EXPECT_EQ(ws.currentObject, 1);
    EXPECT_EQ(ws.objectCount, 1);
    EXPECT_EQ(ws.foregroundNumber, 1);
    EXPECT_EQ(ws.backgroundNumber, 0);
    EXPECT_EQ(ws.paletteNumber, 0);
    EXPECT_EQ(ws.toolIndex, 0);
    EXPECT_EQ(ws.shapeIndex, 0);
    EXPECT_TRUE(ws.Is16Colour());
    EXPECT_TRUE(ws.autoStoreEdit);
    EXPECT_TRUE(ws.initialised);
    EXPECT_TRUE(view.paletteControlsEnabled);
    EXPECT_FALSE(view.deleteCurrentEnabled);
    // The range is the highest number allowed, not a count: 15 here and 255 in the other mode.
    EXPECT_EQ(view.colourRange, 15);
    EXPECT_EQ(view.objectRange, 1);
    EXPECT_EQ(view.foreground, (PaletteEntry{31, 31, 31}));
    EXPECT_EQ(view.background, (PaletteEntry{0, 0, 0}));
    // The blank sprite shows entry 0, which is black, and the area around it is black as well.
    EXPECT_TRUE(std::all_of(ws.preview.begin(), ws.preview.end(), [](ScreenColour c) { return c == ScreenColour{}; }));
    EXPECT_GE(view.previewShown, 1);
    EXPECT_EQ(ws.editBuffer.PaletteSize(), 16);
    EXPECT_EQ(ws.editBuffer.Width(), 8);
    EXPECT_EQ(ws.editBuffer.Foreground(), 1);
    EXPECT_EQ(ws.editBuffer.Background(), 0);
}

// Sets a distinctive image into the edit buffer.
void Draw(Workspace& ws, int value) {
    for (int y = 0; y < ws.editBuffer.Height(); ++y)
        for (int x = 0; x < ws.editBuffer.Width(); ++x) ws.editBuffer.SetPixel(x, y, (value + x + y) % ws.editBuffer.PaletteSize());
}

// The parameter is true for 16 colours and false for 256.
class StoreEditModes : public ::testing::TestWithParam<bool> {};

TEST_P(StoreEditModes, StoreThenEditRoundTrips) {
    StartedWorkspace f;
    Workspace& ws = f.ws;
    const bool sixteen = GetParam();
    // The mode is changed first because the change clears the current edit.
    if (!sixteen) ws.ToggleColourMode(false);
    ASSERT_EQ(ws.Is16Colour(), sixteen);
    ws.shapeIndex = 6;  // 32x16
    // The buffer takes its new size here, so this must come before Draw, which fills whatever size
    // the buffer has.
    ws.ChangeShape();
    Draw(ws, 3);
    const auto drawn = ws.editBuffer.Pixels();
    // Set without calling ChangePaletteNumber: storing takes the bank from the field. In
    // 256-colour mode the bank has to stay 0.
    if (sixteen) ws.paletteNumber = 4;
    f.view.nameText = "hero";
    ws.StoreSprite();

    const Sprite& s = ws.spriteSet.At(0);
    EXPECT_EQ(s.GetWidth(), 32);
    EXPECT_EQ(s.GetHeight(), 16);
    EXPECT_EQ(s.GetName(), "hero");
    EXPECT_EQ(s.GetBank(), sixteen ? 4 : 0);
    EXPECT_EQ(s.Is16Colour(), sixteen);
    // Row 3 of an image 32 wide starts at 96, so this is element 101, with the value 3 + 5 + 3 =
    // 11 and no bank added to it.
    EXPECT_EQ(s.GetPixel(5, 3), drawn[5 + 3 * 32]) << "the buffer's values are stored unchanged";

    // The buffer, name, shape and bank are all wiped, so what is found after EditSprite can only
    // come from the stored sprite.
    ws.editBuffer.Clear();
    f.view.nameText.clear();
    ws.shapeIndex = 0;
    ws.paletteNumber = 0;
    ws.EditSprite();
    EXPECT_EQ(ws.editBuffer.Pixels(), drawn);
    EXPECT_EQ(ws.shapeIndex, 6);
    EXPECT_EQ(f.view.nameText, "hero");
    EXPECT_EQ(ws.paletteNumber, sixteen ? 4 : 0);
    if (sixteen) {
        // Bank 4 begins at entry 4 * 16 = 64.
        EXPECT_EQ(ws.editBuffer.Palette()[0], ws.spriteSet.palette[64]) << "the buffer follows the bank";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, StoreEditModes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Sixteen" : "TwoFiftySix"; });

TEST(Workspace, PaletteNumberThreeWithForegroundFiveStandsForEntry53) {
    StartedWorkspace f;
    f.ws.paletteNumber = 3;
    f.ws.foregroundNumber = 5;
    f.ws.ChangePaletteNumber();
    // 3 * 16 + 5 = 53 is the entry in the full palette. The buffer has a palette of 16 entries
    // only, so it keeps the short number 5 and gets the bank's colours instead.
    EXPECT_EQ(f.ws.ForegroundIndex(), 53);
    EXPECT_EQ(f.view.foreground, f.ws.spriteSet.palette[53]);
    EXPECT_EQ(f.ws.editBuffer.Foreground(), 5);
    EXPECT_EQ(f.ws.editBuffer.Palette()[5], f.ws.spriteSet.palette[53]);
}

TEST(Workspace, ChangingTheBankKeepsTheBufferValues) {
    StartedWorkspace f;
    Draw(f.ws, 2);
    const auto values = f.ws.editBuffer.Pixels();
    f.ws.paletteNumber = 2;
    f.ws.ChangePaletteNumber();
    EXPECT_EQ(f.ws.editBuffer.Pixels(), values);
    // Bank 2 is entries 32 to 47. Only the colours behind the values change, and the drawing
    // itself is left alone.
    EXPECT_TRUE(std::equal(f.ws.editBuffer.Palette().begin(), f.ws.editBuffer.Palette().end(),
                           f.ws.spriteSet.palette.begin() + 32));
}

TEST(Workspace, NumbersAreHeldWithinTheModeRanges) {
    StartedWorkspace f;
    f.ws.foregroundNumber = 200;  // as left by a 256-colour session
    f.ws.backgroundNumber = -3;
    f.ws.paletteNumber = 40;
    f.ws.ChangeColourNumbers();
    // Each number is brought to the nearest end of its range. Held like this, the largest index is
    // 15 * 16 + 15 = 255; unchecked, bank 40 would lead far past the end of the palette.
    EXPECT_EQ(f.ws.foregroundNumber, 15);
    EXPECT_EQ(f.ws.backgroundNumber, 0);
    EXPECT_EQ(f.ws.paletteNumber, 15);
    EXPECT_LT(f.ws.ForegroundIndex(), 256);
}

TEST(Workspace, FailedReadingStopsTheChangeCommands) {
    StartedWorkspace f;
    f.view.onRead = [] { return false; };
    f.ws.foregroundNumber = 7;
    f.ws.ChangeColourNumbers();
    // The field already says 7, but the buffer keeps the old foreground because the command
    // stopped before passing it on.
    EXPECT_EQ(f.ws.editBuffer.Foreground(), 1);
    f.ws.toolIndex = 3;
    f.ws.ChangeTool();
    EXPECT_EQ(f.ws.editBuffer.Tool(), ToolMode::Plot);
    EXPECT_FALSE(f.ws.Exit());
    f.ws.shapeIndex = 1;
    f.ws.ChangeShape();
    EXPECT_EQ(f.ws.editBuffer.Width(), 16) << "the shape change goes on with the field as it stands";
}

TEST(Workspace, ChooseColourChangesTheForegroundEntry) {
    StartedWorkspace f;
    f.ws.paletteNumber = 1;
    f.ws.foregroundNumber = 2;
    f.ws.ChangePaletteNumber();
    const Palette before = f.ws.spriteSet.palette;
    // No colour stands for a choice that was not made, and the palette stays as it is.
    f.ws.ChooseColour(std::nullopt);
    EXPECT_EQ(f.ws.spriteSet.palette, before);
    f.ws.ChooseColour(ScreenColour{255, 7, 8});
    // Entry 1 * 16 + 2 = 18. Each part loses its low three bits, so 255, 7 and 8 become 31, 0 and
    // 1. The buffer's copy and the colour shown in the window must change with it.
    EXPECT_EQ(f.ws.spriteSet.palette[18], (PaletteEntry{31, 0, 1}));
    EXPECT_EQ(f.ws.editBuffer.Palette()[2], (PaletteEntry{31, 0, 1}));
    EXPECT_EQ(f.view.foreground, (PaletteEntry{31, 0, 1}));
}

TEST(Workspace, ToggleColourModeAnsweredNoChangesNothing) {
    StartedWorkspace f;
    f.view.yesNoAnswer = false;
    Draw(f.ws, 1);
    const auto buffer = f.ws.editBuffer.Pixels();
    f.ws.ToggleColourMode(false);
    EXPECT_TRUE(f.ws.Is16Colour());
    EXPECT_EQ(f.ws.editBuffer.Pixels(), buffer);
    ASSERT_EQ(f.view.questions.size(), 1u);
    EXPECT_EQ(f.view.questions[0], "Warning: Current edit will be cleared.\nContinue?");
    // The controls are written last, so the window goes back to showing the mode that is still in
    // force.
    EXPECT_EQ(f.view.calls.back(), "WriteControls");
}

TEST(Workspace, ToggleColourModeAnsweredYesConvertsEverySprite) {
    StartedWorkspace f;
    Workspace& ws = f.ws;
    ws.ToggleColourMode(false);
    ASSERT_FALSE(ws.Is16Colour());
    EXPECT_FALSE(f.view.paletteControlsEnabled);
    EXPECT_EQ(f.view.colourRange, 255);
    EXPECT_EQ(ws.editBuffer.PaletteSize(), 256);

    ws.editBuffer.SetPixel(0, 0, 0x37);
    ws.StoreSprite();
    // Cleared so that the first question found below is the one for going down to 16 colours,
    // which has a longer warning.
    f.view.questions.clear();
    ws.ToggleColourMode(true);
    EXPECT_EQ(f.view.questions.at(0),
              "Warning: Sprite data will be mangled (colour info lost).\nCurrent edit will be cleared.\nContinue?");
    // Only the low four bits survive: 0x37 is 3 * 16 + 7 and becomes 7.
    EXPECT_EQ(ws.spriteSet.At(0).GetPixel(0, 0), 0x07);
    EXPECT_EQ(ws.editBuffer.VisiblePixel(0, 0), 0x07);
    EXPECT_EQ(ws.foregroundNumber, 1);
    EXPECT_EQ(ws.paletteNumber, 0);
    ws.ToggleColourMode(false);
    // Going back up does not restore the 0x37, because the sprite is now in bank 0 and 0 * 16 + 7
    // is 7.
    EXPECT_EQ(ws.spriteSet.At(0).GetPixel(0, 0), 0x07);
    EXPECT_EQ(ws.editBuffer.VisiblePixel(0, 0), 0x07);
}

TEST(Workspace, ToggleGoingTo256KeepsTheEntriesEachSpriteShowed) {
    StartedWorkspace f;
    f.ws.paletteNumber = 2;
    f.ws.editBuffer.SetPixel(1, 1, 7);
    f.ws.StoreSprite();
    f.ws.ToggleColourMode(false);
    // The pixel showed entry 2 * 16 + 7 = 39, so that becomes its value. The bank goes to 0, or it
    // would be counted twice.
    EXPECT_EQ(f.ws.spriteSet.At(0).GetPixel(1, 1), 39);
    EXPECT_EQ(f.ws.spriteSet.At(0).GetBank(), 0);
}

TEST(Workspace, ToggleWithFailedReadingPutsTheModeBack) {
    StartedWorkspace f;
    f.view.onRead = [&] {
        // The reading itself changes the mode before it fails, so the command must put back the
        // mode it had before and must not convert any sprite.
        f.ws.spriteSet.is16Colour = 0;  // the check box was read before the failing field
        return false;
    };
    f.ws.ToggleColourMode(false);
    EXPECT_TRUE(f.ws.Is16Colour());
    EXPECT_TRUE(f.ws.spriteSet.At(0).Is16Colour());
    EXPECT_EQ(f.view.calls.back(), "WriteControls");
}

TEST(Workspace, EditSpriteOfAnUnlistedSizeKeepsTheShapeChoice) {
    StartedWorkspace f;
    Sprite odd;
    odd.SetColourMode(true);
    odd.SetSize(24, 8);
    f.ws.spriteSet.At(0) = odd;
    f.ws.shapeIndex = 2;
    f.ws.EditSprite();
    // A width of 24 has no place in the shape list. The buffer takes the sprite's real size, and
    // the choice in the list is left as it was.
    EXPECT_EQ(f.ws.shapeIndex, 2);
    EXPECT_EQ(f.ws.editBuffer.Width(), 24);
}

TEST(Workspace, PreviewShowsTheStoredSpriteInItsOwnBank) {
    StartedWorkspace f;
    Sprite s = f.ws.spriteSet.MakeBlankSprite();
    s.SetBank(2);
    s.SetPixel(3, 4, 7);
    f.ws.spriteSet.At(0) = s;
    f.ws.paletteNumber = 0;
    f.ws.RefreshPreview();
    // The preview is 64 pixels wide, so this is pixel (3, 4). Its colour is entry 2 * 16 + 7 = 39,
    // from the sprite's bank and not from the bank 0 chosen in the window.
    EXPECT_EQ(f.ws.preview[4 * 64 + 3], ToScreenColour(f.ws.spriteSet.palette[39]));
    EXPECT_EQ(f.ws.preview[4 * 64 + 30], (ScreenColour{})) << "outside the image";
}

TEST(Workspace, DrawingCommandsReachTheBuffer) {
    StartedWorkspace f;
    f.ws.editBuffer.SetPixel(0, 0, 4);
    f.ws.ScrollBy(1, 0);
    EXPECT_EQ(f.ws.editBuffer.VisiblePixel(1, 0), 4);
    f.ws.Flip(FlipDirection::Horizontal);
    // In an image 8 wide, column 1 mirrors to column 7 - 1 = 6.
    EXPECT_EQ(f.ws.editBuffer.VisiblePixel(6, 0), 4);
    f.ws.ClearImage();
    f.ws.mapEditorOpen = true;
    f.ws.UndoKey();
    EXPECT_EQ(f.ws.editBuffer.VisiblePixel(6, 0), 0) << "Ctrl+Z belongs to the map editor then";
    f.ws.mapEditorOpen = false;
    f.ws.UndoKey();
    // The undo that was ignored above used nothing up, so the same key still brings the cleared
    // image back.
    EXPECT_EQ(f.ws.editBuffer.VisiblePixel(6, 0), 4);
    f.ws.toolIndex = 8;
    f.ws.ChangeTool();
    EXPECT_EQ(f.ws.editBuffer.Tool(), ToolMode::Fill);
}

}  // namespace
}  // namespace tilvane
