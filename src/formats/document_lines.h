#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/c_source_settings.h"
#include "formats/byte_reader.h"

namespace tilvane {

// Both document files begin with three lines of at most kHeaderLineChars
// characters and keep their C output settings in three lines of at most
// kTrailerLineChars, each count taking in the line feed.
inline constexpr size_t kHeaderLineChars = 79;
inline constexpr size_t kTrailerLineChars = 2047;

void AppendInt32(std::string& out, int32_t value);
void AppendUint16(std::string& out, uint16_t value);
// The text and a line feed.
void AppendLine(std::string& out, std::string_view text);

// The directory, file name and array name lines. Each takes only what the
// reader gives back: its text up to the first line feed or zero byte, and at
// most 2046 bytes of it.
void AppendCSourceLines(std::string& out, const CSourceSettings& cSource);

// Reads the three C output lines into cSource, or gives the reason they are
// damaged: a line too long for its limit, a zero byte (binary data read as
// text, so the fields before them were miscounted), or endsText when the
// file ends inside them.
std::optional<std::string> ReadCSourceLines(ByteReader& reader, CSourceSettings& cSource,
                                            const std::string& endsText);

// The three lines both document files begin with.
struct DocumentHeader {
    bool isDocument = false;  // the first line is the magic line
    // The file ends inside the version lines, so no version can be told.
    bool cutShort = false;
    std::string formatVersion;
    std::string programVersion;  // which the refusal of a newer format quotes
};
// Reads the magic line and, when it is magic, the two version lines.
DocumentHeader ReadDocumentHeader(ByteReader& reader, std::string_view magic);

// The refusal of a file whose format is newer than this program's, quoting
// the program version line of the file.
std::string NewerVersionText(std::string_view programVersion);

}  // namespace tilvane
