/*
 * Turns the value of --compress into the compression mode of the C data options and supplies the
 * help lines that ExportUsage puts between its own sections.
 */
#include "app/export_data_options.h"

namespace tilvane {

std::optional<std::string> ApplyCompressValue(const std::string& value, CDataOptions& data) {
    const std::optional<Compression> compression = CompressionNamed(value);
    // data is written only once the name is known, so a refused value leaves the earlier mode in
    // place. The text returned here reaches the user as a usage error by way of Apply.
    if (!compression) return "--compress: '" + value + "' is not none, lz77, rle, huffman or auto";
    data.compression = *compression;
    return std::nullopt;
}

std::string_view DataOptionsUsage() {
    return "      --compress MODE   the tile and map data as the GBA BIOS decompresses it:\n"
           "                        none (the default), lz77, rle, huffman, or auto (the\n"
           "                        smallest of the three for each array); the palette and\n"
           "                        the sprite info stay as they are. LZ77 never copies\n"
           "                        from 1 byte back, so one stream serves LZ77UnCompWram\n"
           "                        and LZ77UnCompVram (straight into video memory)\n"
           "      --binary          also write each data array as ARRAY_data.bin beside the\n"
           "                        C (compressed when --compress asks), for bin2s or .incbin\n";
}

}  // namespace tilvane
