#pragma once

#include <optional>

#include "core/menu_content.h"

namespace tilvane {

// Where a pasted block lies relative to the pointer's cell.
enum class PasteGravity { TopLeft, TopRight, BottomLeft, BottomRight, Centre };

// Commands of the sprite and map editors' Copy/Paste popup menus.
enum EditMenuCommand : int {
    kMenuCopy = 10000,
    kMenuPaste = 10001,
    kMenuPasteTransparent = 10002,
    kMenuCut = 10003,
    kMenuTopLeft = 10004,
    kMenuTopRight = 10005,
    kMenuBottomLeft = 10006,
    kMenuBottomRight = 10007,
    kMenuCentre = 10008,
    kMenuCancelPaste = 10009,
};

struct BlockOrigin {
    int x = 0;
    int y = 0;
};

// The top-left cell of a width x height block pasted at the pointer cell:
// Top Right ends in the column left of the pointer, Bottom Left in the row
// above it; Centre halves are truncated.
BlockOrigin PasteBlockOrigin(PasteGravity gravity, int pointerX, int pointerY, int width,
                             int height);

// The "Paste Gravity" submenu with the current gravity checked.
MenuItem PasteGravitySubmenu(PasteGravity current);

// The gravity a menu command chooses, if it is one of the five.
std::optional<PasteGravity> GravityOfMenuCommand(int id);

}  // namespace tilvane
