/*
 * Lays out the map editor window as plain data: a title, a client size and an ordered set of rows,
 * each giving a control's id, kind, text and place. DialogControls::Build can turn such a table
 * into widgets, and its lookups then find them by the ids in these rows. The frame rows are empty
 * places on which PlaceView can put a view. Moving a row also moves its control in the tab order.
 */
#include "ui/map_editor_window_table.h"

namespace tilvane::ui {

ControlTable MapEditorWindowTable() {
    using K = ControlKind;
    // Both spins share these flags, so they wrap at the ends of their range and follow the arrow
    // keys pressed in their edits. Their rows need the empty item list before the edit's id,
    // because the fields are filled by position.
    const unsigned spin = kWrap | kArrowKeys;
    ControlTable t;
    t.caption = "Tilvane Map Editor";
    // The client size leaves a small margin past the outermost controls: the clear button ends at
    // 310 + 57 = 367 of 372 units, the bottom buttons at 255 + 15 = 270 of 276.
    t.width = 372;
    t.height = 276;
    // The labels of the right-hand column stand left of their controls, in the
    // space the 256-pixel canvas leaves.
    t.rows = {
        {kMapCanvasFrame, K::Frame, "", {5, 5, 160, 150}},
        {kMapPositionFrame, K::Frame, "", {5, 165, 40, 40}},
        {kMapPositionLabel, K::Label, "Position", {95, 165, 40, 10}},
        {kNoId, K::Label, "Nudge", {95, 180, 25, 15}, kCentred},
        {kMapNudgeUp, K::Button, "Up", {140, 180, 25, 11}},
        {kMapNudgeDown, K::Button, "Down", {140, 204, 25, 11}},
        {kMapNudgeLeft, K::Button, "Left", {125, 192, 25, 11}},
        {kMapNudgeRight, K::Button, "Right", {155, 192, 25, 11}},
        {kNoId, K::Label, "Mode", {205, 7, 40, 10}},
        {kMapModeList, K::DropDownList, "", {250, 5, 80, 150}, kNoStyle,
         {"Plot", "Line", "Circle", "Filled Circle", "Ellipse", "Filled Ellipse", "Rectangle",
          "Filled Rectangle", "Fill", "Text", "Copy/Paste"}},
        {kMapSeqDrawCheck, K::CheckBox, "Seq. Draw", {250, 20, 60, 10}},
        {kNoId, K::Label, "Zoom", {205, 39, 40, 10}},
        {kMapZoomEdit, K::Edit, "", {250, 37, 31, 14}, kDigitsOnly},
        {kMapZoomSpin, K::Spin, "", {281, 37, 11, 14}, spin, {}, kMapZoomEdit},
        {kNoId, K::Label, "Tile", {205, 58, 40, 10}},
        {kMapTileEdit, K::Edit, "", {250, 56, 31, 14}, kDigitsOnly},
        {kMapTileSpin, K::Spin, "", {281, 56, 11, 14}, spin, {}, kMapTileEdit},
        {kMapTilePreviewFrame, K::Frame, "", {295, 55, 25, 25}},
        {kMapFlipHorizCheck, K::CheckBox, "Flip Horiz", {250, 75, 60, 10}},
        {kMapFlipVertCheck, K::CheckBox, "Flip Vert", {250, 90, 60, 10}},
        {kNoId, K::Label, "Map Size", {205, 107, 40, 10}},
        {kMapSizeList, K::DropDownList, "", {250, 105, 60, 80}},
        {kMapRotateScaleCheck, K::CheckBox, "Rotate/Scale Map", {250, 120, 80, 10}},
        {kNoId, K::Label, "Scroll Map", {205, 147, 43, 10}},
        {kMapScrollLeft, K::Button, "Left", {250, 145, 25, 15}},
        {kMapScrollRight, K::Button, "Right", {280, 145, 25, 15}},
        {kMapScrollUp, K::Button, "Up", {310, 145, 25, 15}},
        {kMapScrollDown, K::Button, "Down", {340, 145, 25, 15}},
        {kNoId, K::Label, "Flip Map", {205, 167, 43, 10}},
        {kMapFlipHorizButton, K::Button, "Horiz", {250, 165, 25, 15}},
        {kMapFlipVertButton, K::Button, "Vert", {280, 165, 25, 15}},
        {kMapUndoButton, K::Button, "Undo", {250, 190, 55, 15}},
        {kMapClearButton, K::Button, "Clear to current", {310, 190, 57, 15}},
        {kMapTextMappingsButton, K::Button, "Text Mappings", {250, 210, 55, 15}},
        {kMapGbaPreviewButton, K::Button, "GBA Preview", {310, 210, 57, 15}},
        {kMapGenerateCButton, K::Button, "Generate C", {130, 255, 55, 15}},
        {kMapSaveButton, K::Button, "Save", {190, 255, 55, 15}},
        {kMapLoadButton, K::Button, "Load", {250, 255, 55, 15}},
        {kMapExitButton, K::Button, "Exit", {310, 255, 55, 15}},
    };
    return t;
}

}  // namespace tilvane::ui
