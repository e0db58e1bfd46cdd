#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/map/map_document.h"
#include "core/map/map_edit_buffer.h"

namespace tilvane::testing {

inline std::string Le16(uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

inline std::string Le32(int32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
    return out;
}

// Everything a refused load must leave as it was: the engine's map with its
// kind, size, tile count and undo copy, the engine's key mappings, and the
// window's fields apart from the path, which a load always takes.
struct MapSnapshot {
    int width = 0;
    int height = 0;
    bool rotateScale = false;
    int tileCount = 0;
    std::vector<MapEntry> entries;
    std::vector<MapEntry> undoEntries;
    KeyMappings engineMappings;
    MapDocument document;

    MapSnapshot(const MapEditBuffer& engine, MapDocument fields)
        : width(engine.Map().Width()),
          height(engine.Map().Height()),
          rotateScale(engine.Map().IsRotateScale()),
          tileCount(engine.TileCount()),
          entries(engine.Map().Entries()),
          undoEntries(engine.Map().UndoEntries()),
          engineMappings(engine.GetKeyMappings()),
          document(std::move(fields)) {
        document.mapFilePath.clear();
    }
    friend bool operator==(const MapSnapshot&, const MapSnapshot&) = default;
};

}  // namespace tilvane::testing
