#pragma once

#include "ui/platform/control_table.h"

namespace tilvane::ui {

// Control ids of the map editor window.
enum MapEditorId : int {
    kMapExitButton = 1006,
    kMapModeList = 1015,
    kMapUndoButton = 1016,
    kMapScrollLeft = 1017,
    kMapScrollRight = 1018,
    kMapScrollUp = 1019,
    kMapScrollDown = 1020,
    kMapFlipVertCheck = 1022,
    kMapClearButton = 1023,
    kMapTileEdit = 1024,
    kMapZoomEdit = 1025,
    kMapFlipVertButton = 1026,
    kMapLoadButton = 1032,
    kMapSaveButton = 1033,
    kMapGenerateCButton = 1034,
    kMapTextMappingsButton = 1035,
    kMapCanvasFrame = 1055,
    kMapTileSpin = 1058,
    kMapZoomSpin = 1059,
    kMapTilePreviewFrame = 1061,
    kMapSizeList = 1062,
    kMapRotateScaleCheck = 1063,
    kMapFlipHorizCheck = 1064,
    kMapFlipHorizButton = 1066,
    kMapPositionFrame = 1067,
    kMapPositionLabel = 1068,
    kMapNudgeUp = 1069,
    kMapNudgeDown = 1070,
    kMapNudgeLeft = 1071,
    kMapNudgeRight = 1072,
    kMapSeqDrawCheck = 1073,
    kMapGbaPreviewButton = 1091,
};

// The map editor window's controls in tab order, with their places in dialog units.
ControlTable MapEditorWindowTable();

}  // namespace tilvane::ui
