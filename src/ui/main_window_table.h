/*
 * Names the numeric ids that tie the rows of the main window's table to the code handling those
 * controls, and declares the function that builds the table.
 */
#pragma once

#include "ui/platform/control_table.h"

namespace tilvane::ui {

// Control ids of the main window.
enum MainWindowId : int {
    // The values must stay unique, since an id is how a row is told from its neighbours and how a
    // spin names its edit. Their order here is free: tab order comes from the table's rows.
    kAboutButton = 1007,
    kForegroundSpin = 1008,
    kForegroundEdit = 1009,
    kBackgroundSpin = 1010,
    kBackgroundEdit = 1011,
    kBackgroundSwatch = 1012,
    kForegroundSwatch = 1013,
    kSelectColour = 1014,
    kShapeList = 1005,
    kToolList = 1015,
    kUndoButton = 1016,
    kScrollLeft = 1017,
    kScrollRight = 1018,
    kScrollUp = 1019,
    kScrollDown = 1020,
    kFlipHorizontal = 1021,
    kFlipVertical = 1022,
    kClearButton = 1023,
    kObjectEdit = 1024,
    kObjectSpin = 1025,
    kObjectCountEdit = 1026,
    kDeleteCurrentButton = 1027,
    kAutoStoreCheck = 1028,
    kAddButton = 1029,
    kStoreButton = 1030,
    kEditButton = 1031,
    kLoadButton = 1032,
    kSaveButton = 1033,
    kGenerateCButton = 1034,
    kImportButton = 1035,
    kPaletteEdit = 1036,
    kPaletteSpin = 1037,
    kColourModeCheck = 1038,
    kInsertButton = 1039,
    kDeleteAllButton = 1040,
    kHelpButton = 1041,
    kMapEditorButton = 1042,
    // The numbers are not continuous; 1043 to 1053 are unused in this enum.
    kGbaPreviewButton = 1090,
    kNameEdit = 1054,
    kCanvasFrame = 1002,
    kPreviewFrame = 1003,
    kExitButton = 1006,
};

// The main window's controls in tab order, with their places in dialog units.
ControlTable MainWindowTable();

}  // namespace tilvane::ui
