/*
 * Decodes a byte string front to back through one cursor, position, shared by all the reads. Reads
 * that need a fixed size or a terminator return nullopt when it isn't there, while ReadLine always
 * returns a line and reports the end through its flags. Returned string_views point into the
 * caller's bytes and must not outlive them.
 */
#include "formats/byte_reader.h"

namespace tilvane {

std::optional<uint8_t> ByteReader::ReadByte() {
    if (Remaining() < 1) return std::nullopt;
    return static_cast<uint8_t>(bytes[position++]);
}

std::optional<uint16_t> ByteReader::ReadUint16() {
    if (Remaining() < 2) return std::nullopt;
    const auto low = static_cast<uint8_t>(bytes[position]);
    const auto high = static_cast<uint8_t>(bytes[position + 1]);
    position += 2;
    return static_cast<uint16_t>(low | high << 8);
}

std::optional<int32_t> ByteReader::ReadInt32() {
    if (Remaining() < 4) return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[position + i])) << (8 * i);
    position += 4;
    // Assembled unsigned so that shifting into the top bit is well defined; bytes FE FF FF FF give
    // -2.
    return static_cast<int32_t>(value);
}

std::optional<std::string_view> ByteReader::ReadBytes(size_t count) {
    // Comparing with what is left, not adding count to position, keeps a huge count from wrapping
    // round.
    if (Remaining() < count) return std::nullopt;
    const std::string_view taken = bytes.substr(position, count);
    position += count;
    return taken;
}

std::optional<std::string_view> ByteReader::ReadUntilZero() {
    const size_t zero = bytes.find('\0', position);
    if (zero == std::string_view::npos) return std::nullopt;
    const std::string_view taken = bytes.substr(position, zero - position);
    position = zero + 1;
    return taken;
}

TextLine ByteReader::ReadLine(size_t maxChars) {
    TextLine line;
    // With maxChars 2, "ab\n" gives "ab" without a line feed, and the next call gives an empty
    // line with one.
    const std::string_view rest = bytes.substr(position, maxChars);
    const size_t feed = rest.find('\n');
    const std::string_view taken = feed == std::string_view::npos ? rest : rest.substr(0, feed + 1);
    position += taken.size();
    line.readAny = !taken.empty();
    line.endedWithLineFeed = feed != std::string_view::npos;
    line.text.assign(taken);
    for (char end : {'\n', '\r', '\n'}) {
        if (!line.text.empty() && line.text.back() == end) line.text.pop_back();
    }
    return line;
}

}  // namespace tilvane
