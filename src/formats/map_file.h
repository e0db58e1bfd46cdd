#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/c_names.h"
#include "core/c_source_settings.h"
#include "core/map/key_mappings.h"
#include "core/map/map_document.h"
#include "core/map/map_entry.h"

namespace tilvane {

class MapEditBuffer;

inline constexpr std::string_view kMapMagic = "%$TLM_FILE$%";
inline constexpr std::string_view kMapFormatVersion = "0002";
// Written by earlier programs: the same layout without the key mappings.
inline constexpr std::string_view kMapFormatVersion1 = "0001";
inline constexpr std::string_view kMapProgramVersion = "0.2";
// An entry keeps its tile number in 14 bits.
inline constexpr int kMapFileTiles = 16384;
// Only the key codes 32 to 126 are stored, each at most once.
inline constexpr int kFirstMappedKey = 32;
inline constexpr int kLastMappedKey = 126;
inline constexpr int kMaxStoredMappings = kLastMappedKey - kFirstMappedKey + 1;
// The largest map file with its longest C output lines takes under 40 KB; the
// limit only keeps a hostile file from being read into memory whole.
inline constexpr size_t kMaxMapFileBytes = size_t{1} << 20;

// What a map file holds.
struct MapFileContents {
    bool rotateScale = false;
    int width = 0;
    int height = 0;
    int sizeIndex = 0;
    std::vector<MapEntry> entries;  // width x height, row by row
    CSourceSettings cSource;
    // None in a version 1 file, which leaves the window's mappings as they are.
    std::optional<KeyMappings> keyMappings;
    // Stored names that cannot work (a path in the file name, an array name
    // that is not an identifier): left out of cSource, kept here for telling.
    std::vector<DroppedCName> droppedNames;

    friend bool operator==(const MapFileContents&, const MapFileContents&) = default;
};

// What Save writes: the window's kind and size index, the engine's map as it
// is shown (a shape or paste being previewed is written as placed), the C
// output settings and the key mappings.
MapFileContents MapFileContentsOf(const MapEditBuffer& engine, const MapDocument& document);

// The first entry whose tile number a map file cannot hold (outside 0 to
// 16383), as the message that refuses the save; none when every tile fits.
std::optional<std::string> MapFileTileFault(const MapFileContents& contents);

// The whole version 2 file. Every tile must fit (MapFileTileFault); only
// mappings of the keys 32 to 126 are written, in ascending order; a missing
// mapping table writes none. The C output lines keep what the reader gives
// back.
std::string FormatMapFile(const MapFileContents& contents);
// The same bytes into an open binary stream; the stream's state tells of errors.
void WriteMapFile(std::ostream& out, const MapFileContents& contents);

enum class MapReadStatus { Loaded, NotMapFile, NewerVersion, RotateScaleIn16Colour, Damaged };

struct MapReadResult {
    MapReadStatus status = MapReadStatus::Damaged;
    MapFileContents contents;  // only when Loaded
    // Some tile was not below the tile count and became its last tile.
    bool reduced = false;
    int formatVersion = 0;  // 1 or 2 when Loaded
    std::string detail;     // line 3 when NewerVersion, the reason when Damaged
};

// Reads a whole file's bytes, version 1 or 2, into new contents. Tiles not
// below tileCount (at least 1) become tileCount - 1. A rotate/scale map is
// refused when is16Colour is set. Refuses as damaged: a file that ends inside
// any field, a kind other than 0 or 1, a width or height outside 1 to 128, a
// size index outside 0 to 3, more than 95 mappings, a key code outside 32 to
// 126, a C output line that is too long or holds binary data, and bytes after
// the last field. C names that cannot work are dropped.
MapReadResult ReadMapFile(std::string_view bytes, int tileCount, bool is16Colour);

}  // namespace tilvane
