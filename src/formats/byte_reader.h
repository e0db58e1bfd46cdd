#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tilvane {

// One text line as the document files read it.
struct TextLine {
    std::string text;  // without its line end
    bool endedWithLineFeed = false;
    bool readAny = false;  // false when nothing was left to read
};

// Reads little-endian fields and text lines from bytes held by the caller.
// Every read checks what is left and never moves past the end; a failed read
// moves nothing.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes(bytes) {}

    size_t Remaining() const { return bytes.size() - position; }
    size_t Position() const { return position; }

    std::optional<uint8_t> ReadByte();
    std::optional<uint16_t> ReadUint16();
    std::optional<int32_t> ReadInt32();
    std::optional<std::string_view> ReadBytes(size_t count);
    // The bytes before the next zero byte, which is consumed too; none when no
    // zero byte is left.
    std::optional<std::string_view> ReadUntilZero();
    // At most maxChars bytes, stopping after a line feed; then one trailing
    // line feed, one carriage return and one more line feed are removed, in
    // that order, so CR LF line ends read as bare line feeds. A longer line is
    // read on by the next call.
    TextLine ReadLine(size_t maxChars);

  private:
    std::string_view bytes;
    size_t position = 0;
};

}  // namespace tilvane
