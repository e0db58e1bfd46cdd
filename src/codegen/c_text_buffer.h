#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tilvane {

// Writes "0x" and the four lower-case hexadecimal digits of the low 16 bits of
// value at out (6 characters); returns the position after them.
char* PutHex4(char* out, uint32_t value);

// The text of one generated C file, built in memory with no printf per value.
class CTextBuffer {
public:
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

    size_t Size() const { return text.size(); }
    const std::string& Text() const& { return text; }
    std::string Text() && { return std::move(text); }

private:
    std::string text;
};

}  // namespace tilvane
