/*
 * Builds small sprite sets, single sprites and output settings in memory for tests of the
 * generated C.
 */
#pragma once

#include <initializer_list>
#include <string>

#include "core/c_source_settings.h"
#include "core/sprite_set.h"

namespace tilvane::testing {

// The one-sprite 16-colour set "my ship" with white, red and blue in entries
// 1 to 3 and every other entry black.
inline SpriteSet MakeShipsSet() {
    SpriteSet set;
    set.is16Colour = 1;
    set.palette[1] = {31, 31, 31};
    set.palette[2] = {31, 0, 0};
    set.palette[3] = {0, 0, 31};
    Sprite ship;
    ship.SetColourMode(true);
    ship.SetName("my ship");
    const int topRow[] = {1, 2, 3, 1, 0, 0, 0, 3};
    for (int x = 0; x < 8; ++x) ship.SetPixel(x, 0, topRow[x]);
    set.Append(ship);
    return set;
}

// A 256-colour sprite gets bank 0 whatever the caller passes, because the bank only counts with 16
// colours.
inline Sprite MakeSprite(int width, int height, bool sixteenColours, const std::string& name = {},
                         int bank = 0) {
    Sprite s;
    s.SetSize(width, height);
    s.SetColourMode(sixteenColours);
    s.SetBank(sixteenColours ? bank : 0);
    s.SetName(name);
    return s;
}

// The set's colour flag comes from the argument alone and is not checked against the sprites, so
// callers pass sprites made in the same mode.
inline SpriteSet MakeSet(bool sixteenColours, std::initializer_list<Sprite> sprites) {
    SpriteSet set;
    set.is16Colour = sixteenColours ? 1 : 0;
    for (const Sprite& s : sprites) set.Append(s);
    return set;
}

// The directory is joined to nothing here, so a caller that writes files ends it with a slash
// itself.
inline CSourceSettings Settings(const std::string& directory, const std::string& fileName,
                                const std::string& arrayName) {
    return {directory, fileName, arrayName};
}

}  // namespace tilvane::testing
