/*
 * Turns the map editor's cells into C header and source text and writes both, with a compressed
 * stream or a binary copy when asked. Control runs from RunGenerateMapC, which settles the output
 * folder and runs the dialog, to WriteMapC, which gets the 16-bit values from MapCValues, formats
 * both texts from that one list and hands them to the file writers. A refused map stops there,
 * before a writer is called. MapCMessages then turns the result into what the user is told.
 */
#include "codegen/map_c.h"

#include <algorithm>
#include <utility>

#include "codegen/c_text_buffer.h"
#include "core/map/map_edit_buffer.h"
#include "core/map/tile_set.h"

namespace tilvane {

namespace {

// The side of a GBA screen block, in cells.
constexpr int kScreenBlockSide = 32;
// The value and its comma and separator.
constexpr size_t kCharsPerValue = 8;

// Adding divisor - 1 before the truncating division rounds up: 33 cells at 32 a block give 64 / 32
// = 2, and 0 gives 0. The callers here clamp value to 0 or more first, and divisor must be
// positive.
int CeilDiv(int value, int divisor) { return (value + divisor - 1) / divisor; }

MapCData RotateScaleValues(const MapEditBuffer& engine, const MapCLayout& layout) {
    MapCData data;
    // An odd width still needs a whole value for its last column: width 5 gives 3 pairs, and the
    // last pair reads column 5, just past the layout, where EntryOrBlank has to supply the blank.
    // Clamping at 0 keeps a negative size from becoming a huge reserve.
    const int pairs = CeilDiv(std::max(layout.width, 0), 2);
    data.values.reserve(static_cast<size_t>(pairs * std::max(layout.height, 0)));
    for (int y = 0; y < layout.height; ++y) {
        for (int p = 0; p < pairs; ++p) {
            // The hardware's entry is the tile number alone, 8 bits.
            const auto low = static_cast<uint32_t>(engine.EntryOrBlank(2 * p, y).tile) & 0xFFu;
            const auto high = static_cast<uint32_t>(engine.EntryOrBlank(2 * p + 1, y).tile) & 0xFFu;
            // The left cell takes the low byte, which the little-endian GBA stores first: tiles 1
            // and 2 give 0x0201.
            data.values.push_back(static_cast<uint16_t>(low | high << 8));
        }
    }
    return data;
}

// The outer loops pick a screen block and the inner ones walk its rows, so a value's position is
// not y * width + x once the map is wider than a block. On a 64 x 32 map the cell at 32,0 is value
// 1024, after the whole left block, where plain row order would put it at 32.
MapCData TextValues(const MapEditBuffer& engine, const MapCLayout& layout,
                    std::span<const Sprite> tileSprites) {
    MapCData data;
    data.values.reserve(static_cast<size_t>(std::max(layout.width, 0) * std::max(layout.height, 0)));
    const int blockRows = CeilDiv(std::max(layout.height, 0), kScreenBlockSide);
    const int blockColumns = CeilDiv(std::max(layout.width, 0), kScreenBlockSide);
    for (int by = 0; by < blockRows; ++by) {
        for (int bx = 0; bx < blockColumns; ++bx) {
            const int top = by * kScreenBlockSide;
            const int left = bx * kScreenBlockSide;
            // The last block in each direction stops at the layout's edge and is not padded: at
            // width 40 the second block has 8 columns. The number of values therefore stays width
            // times height.
            const int bottom = std::min(top + kScreenBlockSide, layout.height);
            const int right = std::min(left + kScreenBlockSide, layout.width);
            for (int y = top; y < bottom; ++y) {
                for (int x = left; x < right; ++x) {
                    const MapEntry entry = engine.EntryOrBlank(x, y);
                    // The sign is tested while the tile is still an int, since the unsigned
                    // conversion below would turn a negative tile into set bits all over the
                    // entry.
                    if (entry.tile < 0 || entry.tile >= kTextMapEntryTiles) {
                        // It would run into the flip and bank bits: another
                        // tile, mirrored, in another palette on the GBA.
                        data.values.clear();
                        // The message counts tiles from 1, so index 1024 is reported as tile 1025.
                        // Widening before the addition keeps the largest int from overflowing. The
                        // values were cleared first, so a refusal comes with an empty list and not
                        // half a map.
                        data.refusal =
                            ErrorMessage("Tile " + std::to_string(int64_t{entry.tile} + 1) +
                                         " at " + std::to_string(x) + "," + std::to_string(y) +
                                         " does not fit a text map entry (at most " +
                                         std::to_string(kTextMapEntryTiles) + " tiles)");
                        return data;
                    }
                    // Tile 5 flipped horizontally with bank 3 becomes 0x0005 | 0x0400 | 0x3000 =
                    // 0x3405.
                    uint32_t value = static_cast<uint32_t>(entry.tile);
                    if (entry.hFlip) value |= 1u << 10;
                    if (entry.vFlip) value |= 1u << 11;
                    const auto tile = static_cast<size_t>(entry.tile);
                    // A tile number past the end of tileSprites is still written, with bank 0. In
                    // 256-colour mode the bank bits stay 0 for each cell.
                    if (layout.is16Colour && tile < tileSprites.size())
                        value |= (static_cast<uint32_t>(tileSprites[tile].GetBank()) & 15u) << 12;
                    data.values.push_back(static_cast<uint16_t>(value));
                }
            }
        }
    }
    return data;
}

void AppendDefine(CTextBuffer& out, const std::string& arrayUpper, std::string_view name,
                  int64_t value) {
    out.Append("#define ");
    out.Append(arrayUpper);
    out.Append(name);
    out.Append(' ');
    out.AppendDecimal(value);
    out.Append('\n');
}

}  // namespace

// Only the text branch can refuse; the rotate/scale branch masks its tile numbers to a byte
// instead.
MapCData MapCValues(const MapEditBuffer& engine, const MapCLayout& layout,
                    std::span<const Sprite> tileSprites) {
    if (layout.rotateScale) return RotateScaleValues(engine, layout);
    return TextValues(engine, layout, tileSprites);
}

// A sizeIndex of 3 gives 49152, which is 0xC000, both size bits set. The col value is 128 for 256
// colours and 0 for 16, since the bit selects the larger palette. The product is taken in 64 bits
// so that a large index cannot overflow an int.
MapCDefines MapCDefinesOf(const MapCLayout& layout) {
    // Bit 7 and bits 14-15 of the background control register.
    return {layout.rotateScale ? 1 : 0, layout.is16Colour ? 0 : 128,
            int64_t{layout.sizeIndex} * 16384};
}

std::string FormatMapHeader(const CSourceSettings& settings, const MapCLayout& layout,
                            size_t dataLength, const CompressedData* data) {
    const std::string arrayUpper = UpperCased(settings.arrayName);
    const auto length = static_cast<int64_t>(dataLength);
    const MapCDefines defines = MapCDefinesOf(layout);
    CTextBuffer out;
    out.Append(CHeaderOpening(settings.fileName));
    AppendDefine(out, arrayUpper, "_ROT", defines.rot);
    out.Append('\n');
    AppendDefine(out, arrayUpper, "_COL", defines.col);
    out.Append('\n');
    AppendDefine(out, arrayUpper, "_SIZE", defines.size);
    out.Append('\n');
    AppendDefine(out, arrayUpper, "_DATA_LEN", length);
    // A null data and a CompressedData with format None both mean the plain array, so output that
    // only adds a binary copy keeps the ordinary declaration. WriteMapC picks the source text by
    // the same test; if the two differed, the header would declare something the source does not
    // define.
    if (data != nullptr && data->format != Compression::None) {
        AppendCompressedDeclaration(out, settings.arrayName, *data);
        out.Append('\n');
    } else {
        out.Append("extern const unsigned short " + settings.arrayName + "_data[");
        out.AppendDecimal(length);
        out.Append("];\n\n");
    }
    out.Append(kCHeaderCppClose);
    out.Append("\n#endif\n");
    return std::move(out).Text();
}

std::string FormatMapSource(const CSourceSettings& settings, std::span<const uint16_t> values) {
    CTextBuffer out;
    const std::string opening = "const unsigned short " + settings.arrayName + "_data[" +
                                std::to_string(values.size()) + "]=\n{\n";
    // The 3 is for the closing "};" and its line break.
    out.Reserve(opening.size() + values.size() * kCharsPerValue + 3);
    out.Append(opening);
    // The loop fills this space through a raw pointer and must write exactly kCharsPerValue
    // characters a value: six for "0x1234", one comma, one separator. A change to the text of a
    // value needs the same change in that constant.
    char* at = out.Extend(values.size() * kCharsPerValue);
    // Breaks fall after i = 6, 14, 22 and so on, so the first line holds seven values and the
    // later full lines eight.
    for (size_t i = 0; i < values.size(); ++i) {
        at = PutHex4(at, values[i]);
        *at++ = ',';
        // Position i + 1 leaves 7 when divided by 8.
        *at++ = i % 8 == 6 ? '\n' : ' ';
    }
    out.Append("};\n");
    return std::move(out).Text();
}

std::string FormatCompressedMapSource(const CSourceSettings& settings, const CompressedData& data) {
    CTextBuffer out;
    AppendCompressedArray(out, settings.arrayName, data);
    return std::move(out).Text();
}

MapCResult WriteMapC(const CSourceSettings& settings, const MapEditBuffer& engine,
                     const MapCLayout& layout, std::span<const Sprite> tileSprites,
                     const CDataOptions& options, const TempStreamOpener& open) {
    // From here on the options ask for more than the two text files.
    if (options.Plain()) return WriteMapC(settings, engine, layout, tileSprites, open);
    MapCResult result;
    MapCData values = MapCValues(engine, layout, tileSprites);
    if (values.refusal) {
        result.refusal = std::move(values.refusal);
        return result;
    }
    CDataArray array = MakeCDataArray(values.values, options);
    if (array.refusal) {
        result.refusal = std::move(array.refusal);
        return result;
    }
    const bool compressed = array.data.format != Compression::None;
    // DATA_LEN is taken from the uncompressed values, while the declaration follows array.data.
    // Both texts are complete before writing starts, so the callbacks below only append them.
    const std::string header = FormatMapHeader(settings, layout, values.values.size(), &array.data);
    const std::string source = compressed ? FormatCompressedMapSource(settings, array.data)
                                          : FormatMapSource(settings, values.values);
    // A null bytes pointer stands for no binary. The pointer refers into array, which has to stay
    // alive and unchanged until this call returns.
    const CFilesAndBinary written = WriteCFilesAndBinary(
        settings, [&](CTextBuffer& out) { out.Append(header); },
        [&](CTextBuffer& out) { out.Append(source); }, options.binary ? &array.data.bytes : nullptr,
        open);
    result.files = written.files;
    result.binary = written.binary;
    if (result.binary) result.binaryPath = CBinaryPath(settings);
    return result;
}

MapCResult WriteMapC(const CSourceSettings& settings, const MapEditBuffer& engine,
                     const MapCLayout& layout, std::span<const Sprite> tileSprites,
                     const TempStreamOpener& open) {
    MapCResult result;
    MapCData data = MapCValues(engine, layout, tileSprites);
    if (data.refusal) {
        result.refusal = std::move(data.refusal);
        return result;
    }
    result.files = WriteCFiles(settings, FormatMapHeader(settings, layout, data.values.size()),
                               FormatMapSource(settings, data.values), open);
    return result;
}

std::vector<Message> MapCMessages(const MapCResult& result) {
    // A refusal is reported alone, because no file was attempted and the outcomes in files mean
    // nothing.
    if (result.refusal) return {*result.refusal};
    std::vector<Message> messages = CFileFailureMessages(result.files);
    // An empty binary means none was asked for, which is not a failure and adds no message.
    if (result.binary && *result.binary != WriteOutcome::Written)
        messages.push_back(CBinaryFailureMessage(result.binaryPath, *result.binary));
    return messages;
}

std::optional<MapCResult> RunGenerateMapC(MapDocument& document, const MapEditBuffer& engine,
                                          const TileSet& tiles,
                                          const std::function<bool(CSourceSettings&)>& runDialog,
                                          const TempStreamOpener& open) {
    return RunGenerateMapC(document, engine, tiles, runDialog, CDataOptions{}, open);
}

std::optional<MapCResult> RunGenerateMapC(MapDocument& document, const MapEditBuffer& engine,
                                          const TileSet& tiles,
                                          const std::function<bool(CSourceSettings&)>& runDialog,
                                          const CDataOptions& options,
                                          const TempStreamOpener& open) {
    // The folder of the map's own file wins over one chosen earlier.
    if (!document.mapFilePath.empty())
        document.cSource.directory = DirectoryOfPath(document.mapFilePath);
    // The dialog edits the document's own settings, so its changes, and the folder set above, stay
    // in the document even when it is not confirmed. Setting the folder first lets the dialog show
    // it and the user replace it.
    if (!runDialog(document.cSource)) return std::nullopt;
    const MapCLayout layout{document.rotateScale, document.sizeIndex, document.mapWidth,
                            document.mapHeight, tiles.is16Colour};
    return WriteMapC(document.cSource, engine, layout, tiles.tileSprites, options, open);
}

std::vector<Message> GenerateMapC(MapDocument& document, const MapEditBuffer& engine,
                                  const TileSet& tiles,
                                  const std::function<bool(CSourceSettings&)>& runDialog,
                                  const TempStreamOpener& open) {
    const auto result = RunGenerateMapC(document, engine, tiles, runDialog, open);
    // A cancelled dialog gives no messages, the same as a successful write; callers that must tell
    // them apart use RunGenerateMapC.
    if (!result) return {};
    return MapCMessages(*result);
}

}  // namespace tilvane
