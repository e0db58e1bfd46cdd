// Feeds arbitrary bytes to the map file reader. Whatever it accepts must keep
// the map's limits and write back to a file that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/c_names.h"
#include "core/map/map_size_table.h"
#include "core/map/tile_map.h"
#include "formats/map_file.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool EndsInCarriageReturn(const std::string& text) {
    return !text.empty() && text.back() == '\r';
}

constexpr int kTileCount = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tilvane;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const MapReadResult sixteen = ReadMapFile(bytes, kTileCount, true);
    const MapReadResult read = ReadMapFile(bytes, kTileCount, false);
    // The colour mode only ever refuses a rotate/scale map.
    if (sixteen.status == MapReadStatus::Loaded) Require(!sixteen.contents.rotateScale);
    if (read.status != MapReadStatus::Loaded) {
        Require(sixteen.status != MapReadStatus::Loaded);
        return 0;
    }

    const MapFileContents& c = read.contents;
    Require(read.formatVersion == 1 || read.formatVersion == 2);
    Require(c.width >= 1 && c.width <= TileMap::kMaxSide && c.height >= 1 &&
            c.height <= TileMap::kMaxSide);
    Require(c.sizeIndex >= 0 && c.sizeIndex < MapSizeTable::kSizeCount);
    Require(c.entries.size() == static_cast<size_t>(c.width * c.height));
    for (const MapEntry& e : c.entries)
        Require(e.tile >= 0 && e.tile < kTileCount && e.hFlip <= 1 && e.vFlip <= 1);
    Require(c.keyMappings.has_value() == (read.formatVersion == 2));
    if (c.keyMappings) {
        Require(c.keyMappings->Count() <= kMaxStoredMappings);
        for (const auto& [key, tile] : *c.keyMappings)
            Require(key >= kFirstMappedKey && key <= kLastMappedKey);
    }
    Require(!MapFileTileFault(c));
    // A name from the file never steers the C output elsewhere or breaks its compile.
    Require(!CannotWork(FileNameFault(c.cSource.fileName)) &&
            !CannotWork(ArrayNameFault(c.cSource.arrayName)));

    const MapReadResult again = ReadMapFile(FormatMapFile(c), kTileCount, false);
    Require(again.status == MapReadStatus::Loaded);
    Require(again.formatVersion == 2 && !again.reduced);
    Require(again.contents.entries == c.entries && again.contents.width == c.width &&
            again.contents.height == c.height && again.contents.rotateScale == c.rotateScale &&
            again.contents.sizeIndex == c.sizeIndex);
    Require(again.contents.keyMappings == (c.keyMappings ? c.keyMappings : KeyMappings{}));
    // A text ending in a carriage return loses it to the line-end rule.
    if (!EndsInCarriageReturn(c.cSource.directory) && !EndsInCarriageReturn(c.cSource.fileName) &&
        !EndsInCarriageReturn(c.cSource.arrayName))
        Require(again.contents.cSource == c.cSource);
    return 0;
}
