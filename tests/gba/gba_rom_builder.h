#pragma once

#include <optional>
#include <string>
#include <vector>

#include "codegen/map_c.h"
#include "core/map/map_edit_buffer.h"
#include "core/sprite_set.h"
#include "gba/gba_runner.h"

namespace tilvane::testing {

struct ScreenPlace {
    int x, y;
};

// Places sprites in reading order on shelves across the 240-pixel screen,
// two pixels apart.
std::vector<ScreenPlace> ShelfLayout(const SpriteSet& set);

// Writes the set's C with the editor's writer into folder, compiles it with
// the display program into a ROM, runs it and returns the frame.
std::optional<GbaFrame> ShowOnGba(const SpriteSet& set, const std::vector<ScreenPlace>& places,
                                  GbaColour backdrop, const std::string& folder,
                                  std::string& error);

// Where the map display program (map_display.c) keeps its mailbox: the test
// writes x and y, then a new request number; the program answers with the
// number of the scroll position it shows.
struct MapMailbox {
    static constexpr uint32_t kRequest = 0x02000000;
    static constexpr uint32_t kX = 0x02000002;
    static constexpr uint32_t kY = 0x02000004;
    static constexpr uint32_t kShown = 0x02000006;
};

// Compiles the display program of the runtime folder (display.c,
// map_display.c) with the C files of folder (names within it) into
// folder/name.gba; returns its path, or nothing with the reason in error.
std::optional<std::string> CompileRom(const std::string& program,
                                      const std::vector<std::string>& sources,
                                      const std::string& name, const std::string& folder,
                                      std::string& error);

// Writes the set's C and the map's C with the editor's writers into folder
// and compiles them with the map display program; returns the ROM's path, or
// nothing with the reason in error.
std::optional<std::string> BuildMapRom(const SpriteSet& set, const MapEditBuffer& engine,
                                       const MapCLayout& layout, const std::string& folder,
                                       std::string& error);

}  // namespace tilvane::testing
