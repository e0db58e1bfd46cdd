#include "codegen/c_text_buffer.h"

#include <array>
#include <charconv>

namespace tilvane {

namespace {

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

constexpr std::array<char, 512> kHexPairs = MakeHexPairs();

}  // namespace

char* PutHex4(char* out, uint32_t value) {
    const size_t high = (value >> 8) & 0xFFu;
    const size_t low = value & 0xFFu;
    out[0] = '0';
    out[1] = 'x';
    out[2] = kHexPairs[2 * high];
    out[3] = kHexPairs[2 * high + 1];
    out[4] = kHexPairs[2 * low];
    out[5] = kHexPairs[2 * low + 1];
    return out + 6;
}

void CTextBuffer::AppendDecimal(int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

void CTextBuffer::AppendHex4(uint32_t value) {
    PutHex4(Extend(6), value);
}

char* CTextBuffer::Extend(size_t count) {
    const size_t start = text.size();
    text.resize(start + count);
    return text.data() + start;
}

}  // namespace tilvane
