#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codegen/c_data_array.h"
#include "codegen/c_output_files.h"
#include "core/atomic_file.h"
#include "core/c_source_settings.h"
#include "core/map/map_document.h"
#include "core/message.h"
#include "core/sprite.h"

namespace tilvane {

class MapEditBuffer;
struct TileSet;

// What the map C output takes from the map editor window besides the cells.
struct MapCLayout {
    bool rotateScale = false;
    int sizeIndex = 0;  // row of MapSizeTable
    int width = 32;     // in tiles
    int height = 32;
    bool is16Colour = false;
};

// A text map entry holds its tile number in 10 bits.
inline constexpr int kTextMapEntryTiles = 1024;

// The values of the data array in the order the GBA reads them, or the
// refusal of a text map tile that does not fit its entry.
struct MapCData {
    std::vector<uint16_t> values;
    std::optional<Message> refusal;
};

// The cells as the engine shows them (a floating paste or a shape being drawn
// as placed), blank outside the map. A text map gives one value a cell,
// 32 x 32 screen block by block (for a 32-wide map that is plain row order),
// with the flips and, in 16-colour mode, the palette bank of the tile's
// sprite; a rotate/scale map gives one value per column pair, row by row.
MapCData MapCValues(const MapEditBuffer& engine, const MapCLayout& layout,
                    std::span<const Sprite> tileSprites);

// The numbers of the header's ROT, COL and SIZE constants; COL and SIZE are the
// bits of the background control register.
struct MapCDefines {
    int rot, col;
    int64_t size;
};
MapCDefines MapCDefinesOf(const MapCLayout& layout);

// The header: include guard, the ROT, COL, SIZE and DATA_LEN constants and the
// data declaration; with compressed data, the declaration of that stream
// (DATA_LEN stays the count of 16-bit values).
std::string FormatMapHeader(const CSourceSettings& settings, const MapCLayout& layout,
                            size_t dataLength, const CompressedData* data = nullptr);
// The source: the data array, "0x%4.4x," a value, a line break after every
// position 7 more than a multiple of 8 (counted from 1).
std::string FormatMapSource(const CSourceSettings& settings, std::span<const uint16_t> values);
// The source of compressed data: the stream as 32-bit words.
std::string FormatCompressedMapSource(const CSourceSettings& settings, const CompressedData& data);

// How writing a map's C output went.
struct MapCResult {
    std::optional<Message> refusal;  // the map cannot be written; no file was touched
    CFileOutcomes files;
    std::optional<WriteOutcome> binary;  // ARRAY_data.bin, when it was asked for
    std::string binaryPath;
};

// Writes directory + fileName + ".h" and ".c" as the sprite C output does, or
// neither when the map cannot be written. open is for tests.
MapCResult WriteMapC(const CSourceSettings& settings, const MapEditBuffer& engine,
                     const MapCLayout& layout, std::span<const Sprite> tileSprites,
                     const TempStreamOpener& open = {});
// The same with the data compressed and written as a binary as asked.
MapCResult WriteMapC(const CSourceSettings& settings, const MapEditBuffer& engine,
                     const MapCLayout& layout, std::span<const Sprite> tileSprites,
                     const CDataOptions& options, const TempStreamOpener& open = {});

// What to tell the user, in order: the refusal, or the header failure,
// the source failure and the binary failure.
std::vector<Message> MapCMessages(const MapCResult& result);

// The map editor's Generate C: the map file's folder becomes the output
// folder when a map file is known; runDialog is the window's Generate C dialog
// on the settings (false when it is not confirmed, which ends the command);
// then the files are written. Gives the messages to show.
std::vector<Message> GenerateMapC(MapDocument& document, const MapEditBuffer& engine,
                                  const TileSet& tiles,
                                  const std::function<bool(CSourceSettings&)>& runDialog,
                                  const TempStreamOpener& open = {});
// The same, giving how the writing went; nothing when the dialog was not confirmed.
std::optional<MapCResult> RunGenerateMapC(MapDocument& document, const MapEditBuffer& engine,
                                          const TileSet& tiles,
                                          const std::function<bool(CSourceSettings&)>& runDialog,
                                          const TempStreamOpener& open = {});
std::optional<MapCResult> RunGenerateMapC(MapDocument& document, const MapEditBuffer& engine,
                                          const TileSet& tiles,
                                          const std::function<bool(CSourceSettings&)>& runDialog,
                                          const CDataOptions& options,
                                          const TempStreamOpener& open = {});

}  // namespace tilvane
