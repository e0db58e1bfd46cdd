#include "formats/document_lines.h"

#include <utility>

namespace tilvane {

namespace {

// A longer line would be split by the reader's limit, which counts the line feed.
constexpr size_t kLongestTrailerText = kTrailerLineChars - 1;

// A line cannot hold a line feed, and the reader refuses a zero byte in one.
std::string_view StoredText(std::string_view text) {
    return text.substr(0, text.find_first_of(std::string_view("\n\0", 2)))
        .substr(0, kLongestTrailerText);
}

}  // namespace

void AppendInt32(std::string& out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFFu));
}

void AppendUint16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFFu));
    out.push_back(static_cast<char>(value >> 8));
}

void AppendLine(std::string& out, std::string_view text) {
    out.append(text);
    out.push_back('\n');
}

void AppendCSourceLines(std::string& out, const CSourceSettings& cSource) {
    AppendLine(out, StoredText(cSource.directory));
    AppendLine(out, StoredText(cSource.fileName));
    AppendLine(out, StoredText(cSource.arrayName));
}

std::optional<std::string> ReadCSourceLines(ByteReader& reader, CSourceSettings& cSource,
                                            const std::string& endsText) {
    for (std::string* text : {&cSource.directory, &cSource.fileName, &cSource.arrayName}) {
        TextLine line = reader.ReadLine(kTrailerLineChars);
        if (!line.endedWithLineFeed) {
            // Stopped by the length limit with bytes still to come, or by the end.
            return reader.Remaining() > 0 ? "a C output line is too long" : endsText;
        }
        // Folders and C names never hold a zero byte, but the binary fields
        // before the lines nearly always do.
        if (line.text.find('\0') != std::string::npos) return "its C output lines hold binary data";
        *text = std::move(line.text);
    }
    return std::nullopt;
}

DocumentHeader ReadDocumentHeader(ByteReader& reader, std::string_view magic) {
    DocumentHeader header;
    if (reader.ReadLine(kHeaderLineChars).text != magic) return header;
    header.isDocument = true;
    header.formatVersion = reader.ReadLine(kHeaderLineChars).text;
    TextLine programVersion = reader.ReadLine(kHeaderLineChars);
    header.cutShort = !programVersion.endedWithLineFeed && reader.Remaining() == 0;
    header.programVersion = std::move(programVersion.text);
    return header;
}

std::string NewerVersionText(std::string_view programVersion) {
    return "Cannot load this file.\nYou need at least version " + std::string(programVersion) +
           "\nof this software";
}

}  // namespace tilvane
