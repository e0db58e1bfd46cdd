#include "codegen/c_text_buffer.h"

#include <charconv>

namespace tilvane {

CTextBuffer::CTextBuffer(Sink sink) : sink(std::move(sink)) {
    // A part, and the longest piece a writer adds before its next Spill (a
    // 64 x 64 sprite's values).
    text.reserve(kChunkSize + (size_t{64} << 10));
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

void CTextBuffer::Flush() {
    if (!sink || text.empty()) return;
    sink(text);
    text.clear();
}

}  // namespace tilvane
