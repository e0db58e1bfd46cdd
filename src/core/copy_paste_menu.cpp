/*
 * Works out where a pasted block starts for each gravity and ties the gravities to menu commands
 * in both directions. PasteGravitySubmenu gives each choice an id and GravityOfMenuCommand turns
 * that id back into the choice, so the two must stay in step.
 */
#include "core/copy_paste_menu.h"

namespace tilvane {

BlockOrigin PasteBlockOrigin(PasteGravity gravity, int pointerX, int pointerY, int width,
                             int height) {
    switch (gravity) {
        case PasteGravity::TopLeft: return {pointerX, pointerY};
        // With the pointer at column 5 and width 3 the block covers columns 2 to 4. The origin can
        // be negative, as nothing is clipped here.
        case PasteGravity::TopRight: return {pointerX - width, pointerY};
        case PasteGravity::BottomLeft: return {pointerX, pointerY - height};
        case PasteGravity::BottomRight: return {pointerX - width, pointerY - height};
        case PasteGravity::Centre: break;
    }
    // Width 3 puts one column on each side of the pointer; width 4 puts two to its left and one to
    // its right.
    return {pointerX - width / 2, pointerY - height / 2};
}

MenuItem PasteGravitySubmenu(PasteGravity current) {
    auto item = [&](int id, const char* text, PasteGravity g) {
        return MenuCommand(id, text, false, current == g);
    };
    return MenuSubmenu("Paste Gravity",
                       {item(kMenuCentre, "Centre", PasteGravity::Centre),
                        item(kMenuTopLeft, "Top Left", PasteGravity::TopLeft),
                        item(kMenuTopRight, "Top Right", PasteGravity::TopRight),
                        item(kMenuBottomLeft, "Bottom Left", PasteGravity::BottomLeft),
                        item(kMenuBottomRight, "Bottom Right", PasteGravity::BottomRight)});
}

std::optional<PasteGravity> GravityOfMenuCommand(int id) {
    switch (id) {
        case kMenuTopLeft: return PasteGravity::TopLeft;
        case kMenuTopRight: return PasteGravity::TopRight;
        case kMenuBottomLeft: return PasteGravity::BottomLeft;
        case kMenuBottomRight: return PasteGravity::BottomRight;
        case kMenuCentre: return PasteGravity::Centre;
        default: return std::nullopt;
    }
}

}  // namespace tilvane
