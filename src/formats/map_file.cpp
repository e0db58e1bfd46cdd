/*
 * Turns the engine's map and the window's settings into the bytes of a map file and back, with
 * MapFileContents as the go-between. For a save, MapFileContentsOf fills it and MapFileTileFault
 * must pass it before FormatMapFile lays it out; ReadMapFile rebuilds it. The fields carry no
 * tags, so writer and reader must keep one order: three text lines, four 32-bit fields, the
 * entries, the C output lines, then the key mappings. ReadMapFile stops at the first fault and
 * returns a fresh result, so half-read contents never leave it.
 */
#include "formats/map_file.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/map/map_edit_buffer.h"
#include "core/map/map_size_table.h"
#include "core/map/tile_map.h"
#include "formats/byte_reader.h"
#include "formats/document_lines.h"

namespace tilvane {

namespace {

constexpr uint16_t kTileBits = 0x3FFF;
constexpr uint16_t kVFlipBit = 0x4000;
constexpr uint16_t kHFlipBit = 0x8000;

// Packs the tile into the low 14 bits and the flips into the top two: tile 5 with hFlip gives
// 0x8005. The mask would turn tile 16384 into 0, which is why the tiles are checked beforehand.
uint16_t EntryValue(const MapEntry& entry) {
    uint16_t value = static_cast<uint16_t>(entry.tile) & kTileBits;
    if (entry.vFlip) value |= kVFlipBit;
    if (entry.hFlip) value |= kHFlipBit;
    return value;
}

bool StoredKey(uint8_t key) { return key >= kFirstMappedKey && key <= kLastMappedKey; }

MapReadResult Refused(MapReadStatus status, std::string detail = {}) {
    MapReadResult result;
    result.status = status;
    result.detail = std::move(detail);
    return result;
}

MapReadResult Damaged(std::string reason) {
    return Refused(MapReadStatus::Damaged, std::move(reason));
}

// Takes the signed value as read, so zero and negative sides are refused before any cast to
// size_t.
bool SideFits(int32_t side) { return side >= 1 && side <= TileMap::kMaxSide; }

}  // namespace

MapFileContents MapFileContentsOf(const MapEditBuffer& engine, const MapDocument& document) {
    MapFileContents contents;
    contents.rotateScale = document.rotateScale;
    contents.sizeIndex = document.sizeIndex;
    // The window's width and height equal the map's; the map's are the ones
    // the entries are read at.
    contents.width = engine.Map().Width();
    contents.height = engine.Map().Height();
    contents.entries.reserve(static_cast<size_t>(contents.width * contents.height));
    for (int y = 0; y < contents.height; ++y)
        for (int x = 0; x < contents.width; ++x) contents.entries.push_back(engine.EntryOrBlank(x, y));
    contents.cSource = document.cSource;
    contents.keyMappings = document.keyMappings;
    return contents;
}

std::optional<std::string> MapFileTileFault(const MapFileContents& contents) {
    for (size_t i = 0; i < contents.entries.size(); ++i) {
        const int32_t tile = contents.entries[i].tile;
        // The message widens the tile to 64 bits before adding 1, so even the largest int32_t
        // cannot overflow there.
        if (tile >= 0 && tile < kMapFileTiles) continue;
        // Entries lie row by row, so the index gives the cell back: at width 32, entry 70 is x 6,
        // y 2.
        const int x = static_cast<int>(i % static_cast<size_t>(contents.width));
        const int y = static_cast<int>(i / static_cast<size_t>(contents.width));
        // Users count tiles from 1, cells from 0 as the Position label does.
        return "Tile " + std::to_string(int64_t{tile} + 1) + " at " + std::to_string(x) + "," +
               std::to_string(y) + " cannot be stored in a map file (at most " +
               std::to_string(kMapFileTiles) + " tiles).\nThe map was not saved.";
    }
    return std::nullopt;
}

std::string FormatMapFile(const MapFileContents& contents) {
    std::string out;
    // Only a size hint. The 64 covers the version lines, the four numbers, the line feeds and the
    // mapping count; each entry takes 2 bytes and each mapping 5, a key byte and a 32-bit tile.
    out.reserve(64 + contents.entries.size() * 2 + contents.cSource.directory.size() +
                contents.cSource.fileName.size() + contents.cSource.arrayName.size() +
                kMaxStoredMappings * 5);
    AppendLine(out, kMapMagic);
    AppendLine(out, kMapFormatVersion);
    AppendLine(out, kMapProgramVersion);
    AppendInt32(out, contents.rotateScale ? 1 : 0);
    AppendInt32(out, contents.width);
    AppendInt32(out, contents.height);
    AppendInt32(out, contents.sizeIndex);
    for (const MapEntry& entry : contents.entries) AppendUint16(out, EntryValue(entry));
    AppendCSourceLines(out, contents.cSource);

    const KeyMappings none;
    const KeyMappings& mappings = contents.keyMappings ? *contents.keyMappings : none;
    // The count stands before the mappings in the file, so they are counted first. It must use the
    // same test as the loop below, or the reader would end early or find bytes left over.
    const auto stored = std::count_if(mappings.begin(), mappings.end(),
                                      [](const auto& mapping) { return StoredKey(mapping.first); });
    AppendUint16(out, static_cast<uint16_t>(stored));
    for (const auto& [key, tile] : mappings) {
        if (!StoredKey(key)) continue;
        out.push_back(static_cast<char>(key));
        AppendInt32(out, tile);
    }
    return out;
}

void WriteMapFile(std::ostream& out, const MapFileContents& contents) {
    const std::string bytes = FormatMapFile(contents);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

MapReadResult ReadMapFile(std::string_view bytes, int tileCount, bool is16Colour) {
    if (bytes.size() > kMaxMapFileBytes)
        return Damaged("it is larger than " + std::to_string(kMaxMapFileBytes >> 20) + " MB");
    ByteReader reader(bytes);
    DocumentHeader header = ReadDocumentHeader(reader, kMapMagic);
    if (!header.isDocument) return Refused(MapReadStatus::NotMapFile);
    if (header.cutShort) return Damaged("it ends inside its version lines");
    // The version lines are compared as exact text. Anything but the two known ones leaves 0 and
    // is refused as newer, even a garbled line.
    int formatVersion = 0;
    if (header.formatVersion == kMapFormatVersion) formatVersion = 2;
    if (header.formatVersion == kMapFormatVersion1) formatVersion = 1;
    if (formatVersion == 0)
        return Refused(MapReadStatus::NewerVersion, std::move(header.programVersion));

    MapReadResult result;
    result.formatVersion = formatVersion;
    MapFileContents& contents = result.contents;
    const std::string endsInHeader = "it ends inside its map size fields";
    const auto kind = reader.ReadInt32();
    if (!kind) return Damaged(endsInHeader);
    if (*kind != 0 && *kind != 1) return Damaged("its map kind is " + std::to_string(*kind));
    // Tested before the sizes are read, so a rotate/scale file in 16-colour mode gets this refusal
    // even when its later fields are damaged.
    if (*kind == 1 && is16Colour) return Refused(MapReadStatus::RotateScaleIn16Colour);
    const auto width = reader.ReadInt32();
    const auto height = reader.ReadInt32();
    const auto sizeIndex = reader.ReadInt32();
    if (!width || !height || !sizeIndex) return Damaged(endsInHeader);
    // Checked before the sides are multiplied: with both at most 128, the map has at most 16384
    // cells and 32768 bytes of entries.
    if (!SideFits(*width) || !SideFits(*height)) {
        return Damaged("its map is " + std::to_string(*width) + " x " + std::to_string(*height) +
                       " tiles, not 1 to " + std::to_string(TileMap::kMaxSide) + " a side");
    }
    if (*sizeIndex < 0 || *sizeIndex >= MapSizeTable::kSizeCount)
        return Damaged("its size index is " + std::to_string(*sizeIndex));
    contents.rotateScale = *kind == 1;
    contents.width = *width;
    contents.height = *height;
    contents.sizeIndex = *sizeIndex;

    const size_t cells = static_cast<size_t>(*width) * static_cast<size_t>(*height);
    const auto values = reader.ReadBytes(cells * 2);
    if (!values) return Damaged("it ends inside its map entries");
    // A tile count of 0 or less is taken as 1, so the last tile is 0 and never negative.
    const int lastTile = std::max(tileCount, 1) - 1;
    contents.entries.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        // The low byte comes first: bytes 05 80 give 0x8005, tile 5 with hFlip. The casts to
        // uint8_t keep a char of 0x80 or more from being sign-extended over the other bits.
        const auto v = static_cast<uint16_t>(static_cast<uint8_t>((*values)[2 * i]) |
                                             static_cast<uint8_t>((*values)[2 * i + 1]) << 8);
        MapEntry& entry = contents.entries[i];
        entry.tile = v & kTileBits;
        entry.vFlip = (v & kVFlipBit) ? 1 : 0;
        entry.hFlip = (v & kHFlipBit) ? 1 : 0;
        // With 100 tiles, a stored 250 becomes 99. The flips stay as read, and one such entry is
        // enough to set reduced.
        if (entry.tile > lastTile) {
            entry.tile = lastTile;
            result.reduced = true;
        }
    }

    if (auto reason = ReadCSourceLines(reader, contents.cSource, "it ends inside its C output lines"))
        return Damaged(*reason);

    if (formatVersion == 2) {
        const std::string endsInMappings = "it ends inside its key mappings";
        const auto count = reader.ReadUint16();
        if (!count) return Damaged(endsInMappings);
        if (*count > kMaxStoredMappings) {
            return Damaged("its key mapping count is " + std::to_string(*count) + ", more than " +
                           std::to_string(kMaxStoredMappings));
        }
        // Made even when the count is 0, so a version 2 file without mappings yields an empty
        // table, which LoadMap applies, and not a missing one, which it skips.
        KeyMappings& mappings = contents.keyMappings.emplace();
        for (int i = 0; i < *count; ++i) {
            const auto key = reader.ReadByte();
            const auto tile = reader.ReadInt32();
            if (!key || !tile) return Damaged(endsInMappings);
            if (!StoredKey(*key)) {
                return Damaged("it maps the key code " + std::to_string(*key) + ", outside " +
                               std::to_string(kFirstMappedKey) + " to " +
                               std::to_string(kLastMappedKey));
            }
            mappings.Set(*key, *tile);
        }
    }
    // In a version 1 file this follows the C output lines directly, so a mapping block there is
    // refused as extra bytes.
    if (reader.Remaining() != 0) return Damaged("bytes follow its last field");
    contents.droppedNames = DropUnworkableCNames(contents.cSource);
    // Set last: the result starts out as Damaged and counts as loaded only once every check has
    // passed.
    result.status = MapReadStatus::Loaded;
    return result;
}

}  // namespace tilvane
