/*
 * Decodes LZ77, RLE and Huffman streams in the GBA BIOS formats, so that tests can compare what an
 * encoder wrote with the data it was given. DecodeBiosStream checks for whole words, then picks a
 * decoder by the first byte. Each decoder takes the output size from the header, reads blocks from
 * there and gives either the bytes or a reason in error. DecodeLz77Vram and Lz77Blocks walk the
 * same LZ77 blocks without those checks, so their callers must pass a stream with at least its
 * 4-byte header.
 */
#include "codegen/compress/bios_decoder.h"

namespace tilvane::testing {

namespace {

// A read past the end gives 0 and sets failed, which stays set. A decoder can therefore read a
// whole group of blocks and test failed once afterwards.
struct Reader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    bool failed = false;

    uint8_t Byte() {
        if (at >= bytes.size()) {
            failed = true;
            return 0;
        }
        return bytes[at++];
    }
};

// The size is 24 bits, low byte first: bytes 0, 1, 0 after the type byte mean 256. The caller
// makes sure that the 4 header bytes exist.
size_t DeclaredSize(std::span<const uint8_t> stream) {
    return stream[1] | static_cast<size_t>(stream[2]) << 8 | static_cast<size_t>(stream[3]) << 16;
}

// The stream ends where its reading ended, rounded up to a word, with zeros.
bool CheckEnd(std::span<const uint8_t> stream, size_t used, std::string& error) {
    // With 9 bytes used the stream must be exactly 12 long, and bytes 9 to 11 must be zero.
    const size_t rounded = (used + 3) / 4 * 4;
    if (stream.size() != rounded) {
        error = "the stream is " + std::to_string(stream.size()) + " bytes; its blocks end at " +
                std::to_string(used);
        return false;
    }
    for (size_t i = used; i < rounded; ++i) {
        if (stream[i] != 0) {
            error = "padding byte " + std::to_string(i) + " is not zero";
            return false;
        }
    }
    return true;
}

std::optional<std::vector<uint8_t>> DecodeLz77(std::span<const uint8_t> stream,
                                               std::string& error) {
    const size_t size = DeclaredSize(stream);
    std::vector<uint8_t> out;
    Reader in{stream, 4};
    while (out.size() < size) {
        const uint8_t flags = in.Byte();
        // Flags are read from the top bit down. The size test stops the group early, so flag bits
        // left over after the last block are ignored.
        for (int b = 0; b < 8 && out.size() < size; ++b) {
            if ((flags & (0x80 >> b)) == 0) {
                out.push_back(in.Byte());
                continue;
            }
            const unsigned high = in.Byte();
            const unsigned low = in.Byte();
            // The pair 0x20 0x00 is a copy of length 5 at distance 1: the high nibble plus 3, and
            // the low 12 bits plus 1.
            const size_t length = (high >> 4) + 3;
            const size_t distance = ((high & 15u) << 8 | low) + 1;
            if (distance > out.size()) {
                error = "a copy reaches before the start";
                return std::nullopt;
            }
            if (out.size() + length > size) {
                error = "a copy runs past the declared size";
                return std::nullopt;
            }
            // Copying byte by byte lets a copy overlap its own output: at distance 1 it repeats
            // the last byte, since out grows with each step.
            for (size_t k = 0; k < length; ++k) out.push_back(out[out.size() - distance]);
        }
        // Without this test a stream cut short would be filled up with zeros to the declared size
        // and pass as decoded.
        if (in.failed) {
            error = "the blocks read past the stream";
            return std::nullopt;
        }
    }
    if (!CheckEnd(stream, in.at, error)) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> DecodeRle(std::span<const uint8_t> stream, std::string& error) {
    const size_t size = DeclaredSize(stream);
    std::vector<uint8_t> out;
    Reader in{stream, 4};
    while (out.size() < size) {
        const uint8_t flag = in.Byte();
        // A run flag of 0x80 means 3 equal bytes and 0xFF means 130. A literal flag of 0x00 means
        // 1 byte and 0x7F means 128.
        const size_t length = (flag & 0x7Fu) + ((flag & 0x80u) ? 3 : 1);
        if (out.size() + length > size) {
            error = "a block runs past the declared size";
            return std::nullopt;
        }
        if (flag & 0x80u) {
            out.insert(out.end(), length, in.Byte());
        } else {
            for (size_t k = 0; k < length; ++k) out.push_back(in.Byte());
        }
        if (in.failed) {
            error = "the blocks read past the stream";
            return std::nullopt;
        }
    }
    if (!CheckEnd(stream, in.at, error)) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> DecodeHuffman(std::span<const uint8_t> stream,
                                                  std::string& error) {
    const size_t size = DeclaredSize(stream);
    const int symbolBits = stream[0] & 15;
    if (stream.size() < 5) {
        error = "no tree";
        return std::nullopt;
    }
    // The table counts from the size byte; the bit stream follows it.
    const size_t tableSize = (size_t{stream[4]} + 1) * 2;
    // A size byte of 1 gives a table of 4 bytes, itself included. The table must fill whole words
    // because the bit stream is read in words from its end.
    const size_t bitsAt = 4 + tableSize;
    if (tableSize % 4 != 0 || bitsAt > stream.size()) {
        error = "the tree table is " + std::to_string(tableSize) + " bytes";
        return std::nullopt;
    }
    const auto table = stream.subspan(4, tableSize);
    // The BIOS writes whole words.
    const size_t produced = (size + 3) / 4 * 4;
    std::vector<uint8_t> out;
    size_t position = 1;  // the root, in the table
    uint32_t word = 0;
    int wordBits = 0;
    size_t read = bitsAt;
    uint32_t collected = 0;
    int collectedBits = 0;
    while (out.size() < produced) {
        // A word is fetched only when a bit of it is needed, so the check after the loop can tell
        // that no word was left unread. The bytes are low first, but the bits are taken from the
        // top.
        if (wordBits == 0) {
            if (read + 4 > stream.size()) {
                error = "the bit stream ends early";
                return std::nullopt;
            }
            word = stream[read] | uint32_t{stream[read + 1]} << 8 |
                   uint32_t{stream[read + 2]} << 16 | uint32_t{stream[read + 3]} << 24;
            read += 4;
            wordBits = 32;
        }
        const bool right = (word & 0x80000000u) != 0;
        word <<= 1;
        --wordBits;
        const uint8_t node = table[position];
        // Children lie in pairs at even positions. The root at 1 with offset 0 has its left child
        // at 2 and its right child at 3.
        const size_t next = (position & ~size_t{1}) + (node & 63u) * 2 + 2 + (right ? 1 : 0);
        if (next >= tableSize) {
            error = "a node's children lie outside the table";
            return std::nullopt;
        }
        // Bit 7 marks the left child as a leaf and bit 6 the right one. A leaf's table byte is the
        // symbol itself, not a node.
        const bool leaf = (node & (right ? 0x40u : 0x80u)) != 0;
        if (!leaf) {
            position = next;
            continue;
        }
        // Symbols fill the word from its low bits, so of two 4-bit symbols the first is the low
        // nibble. Both widths divide 32, so the count hits 32 exactly.
        collected |= (uint32_t{table[next]} & ((1u << symbolBits) - 1)) << collectedBits;
        collectedBits += symbolBits;
        position = 1;
        if (collectedBits == 32) {
            for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(collected >> (8 * b)));
            collected = 0;
            collectedBits = 0;
        }
    }
    if (read != stream.size()) {
        error = "the stream goes on after its last word";
        return std::nullopt;
    }
    // Drops the bytes that only filled up the last word, at most 3.
    out.resize(size);
    return out;
}

}  // namespace

std::optional<std::vector<uint8_t>> DecodeBiosStream(std::span<const uint8_t> stream,
                                                     std::string& error) {
    // An empty stream is refused here, so the switch and DeclaredSize can read the header.
    if (stream.size() < 4 || stream.size() % 4 != 0) {
        error = "the stream is not whole words";
        return std::nullopt;
    }
    switch (stream[0]) {
        case 0x10:
            return DecodeLz77(stream, error);
        case 0x30:
            return DecodeRle(stream, error);
        case 0x24:
        case 0x28:
            return DecodeHuffman(stream, error);
        default:
            break;
    }
    error = "unknown type byte " + std::to_string(stream[0]);
    return std::nullopt;
}

std::vector<uint8_t> DecodeLz77Vram(std::span<const uint8_t> stream, uint8_t fill) {
    const size_t size = DeclaredSize(stream);
    std::vector<uint8_t> memory(size + 1, fill);
    size_t dest = 0;
    uint8_t low = 0;  // the even byte, written with the odd one
    const auto put = [&](uint8_t byte) {
        // An even byte waits in low until its odd partner comes. With an odd size the last byte is
        // never written and memory keeps the fill there.
        if (dest % 2 == 0) {
            low = byte;
        } else {
            memory[dest - 1] = low;
            memory[dest] = byte;
        }
        ++dest;
    };
    Reader in{stream, 4};
    while (dest < size && !in.failed) {
        const uint8_t flags = in.Byte();
        for (int b = 0; b < 8 && dest < size && !in.failed; ++b) {
            if ((flags & (0x80 >> b)) == 0) {
                put(in.Byte());
                continue;
            }
            const unsigned high = in.Byte();
            const unsigned lowByte = in.Byte();
            const size_t length = (high >> 4) + 3;
            const size_t distance = ((high & 15u) << 8 | lowByte) + 1;
            // At an odd dest the byte just before is still in low, so distance 1 reads old memory.
            // From distance 2 on, the source has already been written.
            for (size_t k = 0; k < length && dest < size; ++k)
                put(distance <= dest ? memory[dest - distance] : fill);
        }
    }
    memory.resize(size);
    return memory;
}

std::vector<Lz77Block> Lz77Blocks(std::span<const uint8_t> stream) {
    std::vector<Lz77Block> blocks;
    const size_t size = DeclaredSize(stream);
    size_t produced = 0;
    Reader in{stream, 4};
    while (produced < size && !in.failed) {
        const uint8_t flags = in.Byte();
        for (int b = 0; b < 8 && produced < size && !in.failed; ++b) {
            if ((flags & (0x80 >> b)) == 0) {
                in.Byte();
                blocks.push_back({1, 0});
                ++produced;
                continue;
            }
            const unsigned high = in.Byte();
            const unsigned low = in.Byte();
            const Lz77Block block{static_cast<int>(high >> 4) + 3,
                                  static_cast<int>((high & 15u) << 8 | low) + 1};
            // The length is stored as coded, even if the copy would run past the declared size.
            blocks.push_back(block);
            produced += static_cast<size_t>(block.length);
        }
    }
    return blocks;
}

}  // namespace tilvane::testing
