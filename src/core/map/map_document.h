#pragma once

#include <string>

#include "core/c_source_settings.h"
#include "core/map/key_mappings.h"

namespace tilvane {

// The map editor window's fields that go with its map: what the map file
// stores beside the entries, and what the map C output reads. The map itself
// belongs to the drawing engine.
struct MapDocument {
    bool rotateScale = false;
    int sizeIndex = 0;  // row of MapSizeTable for the kind
    int mapWidth = 32;
    int mapHeight = 32;
    CSourceSettings cSource;
    KeyMappings keyMappings;
    std::string mapFilePath;  // last path of the map Save or Load, empty at first

    friend bool operator==(const MapDocument&, const MapDocument&) = default;
};

}  // namespace tilvane
