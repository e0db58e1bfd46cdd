#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/c_output_files.h"
#include "codegen/c_text_buffer.h"
#include "codegen/compress/compression.h"
#include "core/atomic_file.h"
#include "core/c_source_settings.h"
#include "core/message.h"

namespace tilvane {

// How the data arrays (tiles, maps) of a C output are written; the palette
// and the sprite info table always stay as they are.
struct CDataOptions {
    Compression compression = Compression::None;
    bool binary = false;  // also ARRAY_data.bin beside the C

    // Today's output, byte for byte.
    bool Plain() const { return compression == Compression::None && !binary; }
};

// The values of a data array in the form the options ask, or the refusal of
// data too large for the BIOS's 24-bit size field.
struct CDataArray {
    CompressedData data;
    std::optional<Message> refusal;
};
CDataArray MakeCDataArray(std::span<const uint16_t> values, const CDataOptions& options);

// The header lines of a compressed array, after its DATA_LEN define:
// "#define ARRAY_DATA_LZ77 1" (or _RLE, _HUFFMAN), its length in bytes as
// ARRAY_DATA_COMPRESSED_LEN, and "extern const unsigned int array_data[N];"
// with N words. Nothing for data that is not compressed.
void AppendCompressedDeclaration(CTextBuffer& out, std::string_view arrayName,
                                 const CompressedData& data);
// The source's "const unsigned int array_data[N]=\n{\n" and the stream as
// 32-bit little-endian words "0x%8.8x,", 8 to a line, then "};\n".
void AppendCompressedArray(CTextBuffer& out, std::string_view arrayName,
                           const CompressedData& data);

// directory + arrayName + "_data.bin".
std::string CBinaryPath(const CSourceSettings& settings);

// How writing the C files and a binary went.
struct CFilesAndBinary {
    CFileOutcomes files;
    std::optional<WriteOutcome> binary;  // only when one was written
};

// Writes the header, the source and, when binary is given, the binary file
// whole, and only then puts all of them in place (a failure while writing
// replaces none of them).
CFilesAndBinary WriteCFilesAndBinary(const CSourceSettings& settings, const CTextWriter& header,
                                     const CTextWriter& source, const std::vector<uint8_t>* binary,
                                     const TempStreamOpener& open = {});

// The error message for a binary file that was not written.
Message CBinaryFailureMessage(const std::string& path, WriteOutcome outcome);

}  // namespace tilvane
