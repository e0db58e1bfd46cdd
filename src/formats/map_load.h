#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/map/map_document.h"
#include "core/message.h"
#include "formats/map_file.h"

namespace tilvane {

class MapEditBuffer;

// A map file read from disk, or the message that tells why it was not.
struct MapFileLoad {
    std::optional<MapFileContents> contents;
    bool reduced = false;  // some tile became the last tile of the set
    Message failure;       // when contents is empty
};

// Reads and checks the whole file at path: "Failed to open file", the
// not-a-map-file, version and 16-colour refusals, or the damaged-file message.
MapFileLoad LoadMapFile(const std::string& path, int tileCount, bool is16Colour);

// What a load ended with.
struct MapLoadOutcome {
    // The window then shows its fields and runs its "Rotate/Scale Map"
    // handler, which applies the kind and brings the map to its table size.
    bool loaded = false;
    std::vector<Message> messages;  // to show in this order
};

// The Load button after its file dialog: mapFilePath becomes path, then the
// file is read whole against the engine's tile count. Only a file read
// without fault changes anything: the window's kind, size index, width,
// height and C output settings, the engine's map at the file's size (its
// undo copy the loaded map), and for version 2 the window's and the engine's
// key mappings. Reduced tiles give the warning after all that.
MapLoadOutcome LoadMap(const std::string& path, bool is16Colour, MapEditBuffer& engine,
                       MapDocument& document);

}  // namespace tilvane
