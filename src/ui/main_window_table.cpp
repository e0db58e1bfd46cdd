/*
 * Describes the main window's layout as plain data: a caption, a size and a list of rows that give
 * a control's id, kind, text and rectangle and, where needed, its style flags, list entries and
 * partner control. No widget is made here; a fresh table is filled and handed back by value for
 * other code to build from. The order of the rows carries meaning, because it is the tab order.
 */
#include "ui/main_window_table.h"

#include "ui/shape_labels.h"

namespace tilvane::ui {

// The table is a local built anew on each call, so a caller may change its copy without touching
// what a later call returns. ShapeLabels() is asked again each time too.
ControlTable MainWindowTable() {
    using K = ControlKind;
    // Shared by the four spins so that they behave alike. The id that ends a spin's row names the
    // edit it belongs to, and the spin starts where that edit stops: kPaletteEdit is 30 wide from
    // 265, so kPaletteSpin is placed at 295.
    const unsigned spin = kWrap | kArrowKeys;
    ControlTable t;
    t.caption = "Tilvane Tool";
    // Must stay beyond the rightmost control: kExitButton ends at 330 + 55 = 385. Likewise the
    // height of 295 clears the bottom row of buttons, which ends at 275 + 15 = 290.
    t.width = 392;
    t.height = 295;
    // Fields go by position, so a spin passes {} for its list entries to reach the partner id
    // behind them. Place a new row where the focus should arrive, not where it appears on screen.
    // Rows with kNoId share that id, so they cannot be told apart by it.
    t.rows = {
        {kForegroundEdit, K::Edit, "", {265, 6, 30, 14}, kDigitsOnly},
        {kForegroundSpin, K::Spin, "", {295, 6, 11, 15}, spin, {}, kForegroundEdit},
        {kSelectColour, K::Button, "Select...", {350, 6, 30, 15}},
        {kBackgroundEdit, K::Edit, "", {265, 25, 30, 15}},
        {kBackgroundSpin, K::Spin, "", {295, 25, 11, 15}, spin, {}, kBackgroundEdit},
        {kPaletteEdit, K::Edit, "", {265, 46, 30, 14}, kDigitsOnly},
        {kPaletteSpin, K::Spin, "", {295, 46, 11, 15}, spin, {}, kPaletteEdit},
        {kColourModeCheck, K::CheckBox, "16 Colour mode", {315, 50, 65, 10}},
        {kToolList, K::DropDownList, "", {265, 70, 80, 206}, kNoStyle,
         {"Plot", "Line", "Circle", "Filled Circle", "Ellipse", "Filled Ellipse", "Rectangle",
          "Filled Rectangle", "Fill", "Copy/Paste"}},
        {kScrollLeft, K::Button, "Left", {265, 90, 25, 15}},
        {kScrollRight, K::Button, "Right", {295, 90, 25, 15}},
        {kScrollUp, K::Button, "Up", {325, 90, 25, 15}},
        {kScrollDown, K::Button, "Down", {355, 90, 25, 15}},
        {kFlipHorizontal, K::Button, "Horiz", {265, 110, 25, 15}},
        {kFlipVertical, K::Button, "Vert", {295, 110, 25, 15}},
        {kShapeList, K::DropDownList, "", {265, 135, 50, 145}, kNoStyle, ShapeLabels()},
        {kClearButton, K::Button, "Clear", {220, 155, 55, 15}},
        {kUndoButton, K::Button, "Undo", {280, 155, 55, 15}},
        {kNameEdit, K::Edit, "", {50, 165, 125, 15}},
        {kAddButton, K::Button, "Add", {95, 190, 55, 15}},
        {kInsertButton, K::Button, "Insert Here", {155, 190, 55, 15}},
        {kDeleteCurrentButton, K::Button, "Delete Current", {215, 190, 55, 15}},
        {kDeleteAllButton, K::Button, "Delete All", {275, 190, 55, 15}},
        {kObjectEdit, K::Edit, "", {51, 211, 30, 14}, kDigitsOnly | kReadOnly},
        {kObjectSpin, K::Spin, "", {81, 211, 11, 15}, spin, {}, kObjectEdit},
        {kEditButton, K::Button, "Edit", {95, 210, 55, 15}},
        {kStoreButton, K::Button, "Store", {155, 210, 55, 15}},
        {kImportButton, K::Button, "Import...", {215, 210, 55, 15}},
        {kMapEditorButton, K::Button, "Map Editor", {275, 210, 55, 15}},
        {kGbaPreviewButton, K::Button, "GBA Preview", {275, 230, 55, 15}},
        {kAutoStoreCheck, K::CheckBox, "Auto Store/Edit", {95, 225, 70, 15}},
        {kAboutButton, K::Button, "About", {5, 275, 55, 15}},
        {kHelpButton, K::Button, "Help", {65, 275, 55, 15}},
        {kGenerateCButton, K::Button, "Generate C", {150, 275, 55, 15}},
        {kSaveButton, K::Button, "Save", {210, 275, 55, 15}},
        {kLoadButton, K::Button, "Load", {270, 275, 55, 15}},
        {kExitButton, K::Button, "Exit", {330, 275, 55, 15}},
        {kCanvasFrame, K::Frame, "", {5, 5, 170, 156}, kSendsClicks},
        {kNoId, K::Label, "Sprite Size", {220, 135, 40, 10}},
        {kNoId, K::Label, "Foreground", {220, 5, 40, 15}},
        {kNoId, K::Label, "Background", {220, 25, 40, 15}},
        {kBackgroundSwatch, K::Frame, "", {310, 25, 35, 15}},
        {kForegroundSwatch, K::Frame, "", {310, 6, 35, 15}},
        {kNoId, K::Label, "Mode", {220, 70, 40, 10}},
        {kNoId, K::Label, "Scroll:", {220, 90, 40, 15}},
        {kNoId, K::Label, "Flip:", {220, 110, 40, 15}},
        {kNoId, K::Label, "Object:", {5, 210, 40, 15}},
        {kObjectCountEdit, K::Edit, "", {51, 191, 30, 14}, kDigitsOnly | kReadOnly},
        {kNoId, K::Label, "No used:", {5, 190, 40, 15}},
        {kPreviewFrame, K::Frame, "", {5, 230, 25, 20}},
        {kNoId, K::Label, "Palette", {220, 45, 40, 15}},
        {kNoId, K::Label, "Sprite Name", {5, 165, 40, 15}},
    };
    return t;
}

}  // namespace tilvane::ui
