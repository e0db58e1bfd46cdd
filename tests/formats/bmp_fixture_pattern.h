#pragma once

#include <string>

#include "core/bitmap_import.h"

// The pattern that fixtures/make_bmp_fixtures.py writes into every fixture.
namespace tilvane::testing {

inline BitmapColour FixtureColour(int i) {
    return {(i * 37 + 11) & 255, (i * 73 + 5) & 255, (i * 151 + 29) & 255};
}

// colours: the palette entries that the file holds.
inline int FixturePixel(int x, int y, int bits, int colours) {
    return bits == 4 ? (x * 7 + y * 3 + 1) % colours : (x * 29 + y * 57 + 3) % colours;
}

inline std::string FixturePath(const std::string& name) {
    return std::string(TILVANE_TEST_DATA_DIR) + "/formats/fixtures/" + name;
}

}  // namespace tilvane::testing
