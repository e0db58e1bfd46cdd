#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tilvane {

namespace detail {

// Two hexadecimal digits for every byte, so a value takes two look-ups.
constexpr std::array<char, 512> MakeHexPairs() {
    constexpr char kDigits[] = "0123456789abcdef";
    std::array<char, 512> pairs{};
    for (int i = 0; i < 256; ++i) {
        pairs[static_cast<size_t>(2 * i)] = kDigits[i >> 4];
        pairs[static_cast<size_t>(2 * i + 1)] = kDigits[i & 15];
    }
    return pairs;
}

inline constexpr std::array<char, 512> kHexPairs = MakeHexPairs();

}  // namespace detail

// Writes "0x" and the four lower-case hexadecimal digits of the low 16 bits of
// value at out (6 characters); returns the position after them.
inline char* PutHex4(char* out, uint32_t value) {
    const size_t high = (value >> 8) & 0xFFu;
    const size_t low = value & 0xFFu;
    out[0] = '0';
    out[1] = 'x';
    out[2] = detail::kHexPairs[2 * high];
    out[3] = detail::kHexPairs[2 * high + 1];
    out[4] = detail::kHexPairs[2 * low];
    out[5] = detail::kHexPairs[2 * low + 1];
    return out + 6;
}

// The text of one generated C file, built with no printf per value. Without a
// sink it is kept whole for Text(); with one it goes out to the sink in large
// parts as it grows, so a file of any size needs little memory.
class CTextBuffer {
public:
    using Sink = std::function<void(std::string_view part)>;
    // About the size of the parts a sink gets.
    static constexpr size_t kChunkSize = size_t{1} << 20;

    CTextBuffer() = default;
    explicit CTextBuffer(Sink sink);

    void Reserve(size_t size) { text.reserve(size); }
    void Append(std::string_view part) { text.append(part); }
    void Append(char c) { text.push_back(c); }
    // Decimal, without leading zeros or spaces; a minus sign when negative.
    void AppendDecimal(int64_t value);
    // "0x" and four lower-case hexadecimal digits of the low 16 bits.
    void AppendHex4(uint32_t value);
    // Grows the text by count characters and returns where they start, for
    // callers that fill a known length directly.
    char* Extend(size_t count);

    // With a sink: hands the text on once a part is full. Writers call it
    // between pieces of text; without a sink it does nothing.
    void Spill() {
        if (sink && text.size() >= kChunkSize) Flush();
    }
    // With a sink: hands on whatever is left.
    void Flush();

    size_t Size() const { return text.size(); }
    // Without a sink, the whole text; with one, what has not gone out yet.
    const std::string& Text() const& { return text; }
    std::string Text() && { return std::move(text); }

private:
    std::string text;
    Sink sink;
};

}  // namespace tilvane
