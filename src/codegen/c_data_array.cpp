/*
 * Turns 16-bit values into a possibly compressed byte stream and writes that stream as C text or
 * as a binary file. MakeCDataArray makes the CompressedData; AppendCompressedDeclaration puts its
 * declaration in the header and AppendCompressedArray its definition in the source. Those two must
 * get the same name and data, or the declared size would not match the defined one.
 * WriteCFilesAndBinary commits the header, the source and an optional binary as one group.
 */
#include "codegen/c_data_array.h"

#include <string_view>

namespace tilvane {

namespace {

constexpr size_t kWordsPerLine = 8;

// Each result is the tail of a #define line whose start, the upper-cased array name, is already in
// the buffer.
std::string_view FormatDefine(Compression format) {
    switch (format) {
        case Compression::Lz77:
            return "_DATA_LZ77 1\n";
        case Compression::Rle:
            return "_DATA_RLE 1\n";
        case Compression::Huffman:
            return "_DATA_HUFFMAN 1\n";
        case Compression::None:
        case Compression::Auto:
            break;
    }
    return {};
}

// Rounds up to whole words: 8 bytes take 2 words, 9 bytes take 3.
size_t WordCount(const CompressedData& data) {
    return (data.bytes.size() + 3) / 4;
}

}  // namespace

CDataArray MakeCDataArray(std::span<const uint16_t> values, const CDataOptions& options) {
    CDataArray array;
    const std::vector<uint8_t> bytes = LittleEndianBytes(values);
    // The size limit is counted in bytes, two for each value: 1024 values are 2048 bytes. When
    // Compress gives nothing, array.data stays empty and the caller has to look at refusal first.
    std::optional<CompressedData> data = Compress(bytes, options.compression);
    if (!data) {
        array.refusal = ErrorMessage("The data is " + std::to_string(bytes.size()) +
                                     " bytes; the BIOS decompresses at most " +
                                     std::to_string(kMaxBiosDataSize) +
                                     " bytes (--compress none writes it as it is)");
        return array;
    }
    array.data = std::move(*data);
    return array;
}

void AppendCompressedDeclaration(CTextBuffer& out, std::string_view arrayName,
                                 const CompressedData& data) {
    // Neither None nor Auto names a format that a define could state.
    if (data.format == Compression::None || data.format == Compression::Auto) return;
    const std::string upper = UpperCased(arrayName);
    out.Append("#define ");
    out.Append(upper);
    out.Append(FormatDefine(data.format));
    out.Append("#define ");
    out.Append(upper);
    out.Append("_DATA_COMPRESSED_LEN ");
    // This length is in bytes, the array size below in words: a stream of 10 bytes gets length 10
    // and [3].
    out.AppendDecimal(static_cast<int64_t>(data.bytes.size()));
    out.Append("\nextern const unsigned int ");
    out.Append(arrayName);
    out.Append("_data[");
    out.AppendDecimal(static_cast<int64_t>(WordCount(data)));
    out.Append("];\n");
}

void AppendCompressedArray(CTextBuffer& out, std::string_view arrayName,
                           const CompressedData& data) {
    const size_t words = WordCount(data);
    out.Append("const unsigned int ");
    out.Append(arrayName);
    out.Append("_data[");
    out.AppendDecimal(static_cast<int64_t>(words));
    out.Append("]=\n{\n");
    for (size_t w = 0; w < words; ++w) {
        // The first byte goes into the lowest bits: bytes 10 20 30 40 (hex) become 0x40302010,
        // which a little-endian machine stores in the stream's order. Places past the end of the
        // stream stay zero in the last word.
        uint32_t word = 0;
        for (size_t b = 0; b < 4; ++b) {
            const size_t at = 4 * w + b;
            if (at < data.bytes.size()) word |= static_cast<uint32_t>(data.bytes[at]) << (8 * b);
        }
        // A word takes exactly 12 characters: "0x", eight digits, a comma and a separator.
        char* p = out.Extend(12);
        p[0] = '0';
        p[1] = 'x';
        // Highest byte first: b = 3 fills p[2] and p[3], b = 0 fills p[8] and p[9]. The table
        // holds two characters per byte value, so byte 0x1F is found at index 62.
        for (int b = 3; b >= 0; --b) {
            const size_t pair = 2 * ((word >> (8 * b)) & 0xFFu);
            p[2 + 2 * (3 - b)] = detail::kHexPairs[pair];
            p[3 + 2 * (3 - b)] = detail::kHexPairs[pair + 1];
        }
        p[10] = ',';
        // The last word also ends its line, so that the closing brace starts a new one: with 10
        // words the breaks follow w = 7 and w = 9.
        p[11] = w % kWordsPerLine == kWordsPerLine - 1 || w + 1 == words ? '\n' : ' ';
        out.Spill();
    }
    out.Append("};\n");
}

std::string CBinaryPath(const CSourceSettings& settings) {
    return settings.directory + settings.arrayName + "_data.bin";
}

CFilesAndBinary WriteCFilesAndBinary(const CSourceSettings& settings, const CTextWriter& header,
                                     const CTextWriter& source, const std::vector<uint8_t>* binary,
                                     const TempStreamOpener& open) {
    if (binary == nullptr) return {WriteCFiles(settings, header, source, open), std::nullopt};
    AtomicFile headerFile;
    AtomicFile sourceFile;
    AtomicFile binaryFile;
    const auto stream = [](AtomicFile& file, const CTextWriter& writer) {
        CTextBuffer out([&file](std::string_view part) { file.Write(part); });
        writer(out);
        out.Flush();
    };
    // A file that opens is filled even when another did not; CommitTogether then gets all three
    // and settles the group.
    if (headerFile.Open(CHeaderPath(settings), open)) stream(headerFile, header);
    if (sourceFile.Open(CSourcePath(settings), open)) stream(sourceFile, source);
    if (binaryFile.Open(CBinaryPath(settings), open))
        binaryFile.Write({reinterpret_cast<const char*>(binary->data()), binary->size()});
    // The outcomes are read back by position, so the indexes below depend on this order.
    AtomicFile* const files[] = {&headerFile, &sourceFile, &binaryFile};
    const std::vector<WriteOutcome> outcomes = CommitTogether(files);
    return {{outcomes[0], outcomes[1]}, outcomes[2]};
}

Message CBinaryFailureMessage(const std::string& path, WriteOutcome outcome) {
    std::string text =
        (outcome == WriteOutcome::WriteFailed ? "Failed to write " : "Failed to create ");
    text += path;
    if (outcome == WriteOutcome::NotPlainFile) text.append("\n").append(kNotPlainFileNote);
    return ErrorMessage(text);
}

}  // namespace tilvane
