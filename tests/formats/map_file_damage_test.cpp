/*
 * Builds one small valid map file, damages it field by field, and checks that the reader refuses
 * the results with the right status and reason, and that a load from disk then leaves engine and
 * document as they were. The offset constants locate the fields of the good bytes, With overwrites
 * a field in place, and DamagedVariants collects the results for both the reader test and the load
 * test. The offsets fit only the file from SmallFile, so a change there needs the constants
 * changed as well; the layout test pins the two together.
 */
#include <gtest/gtest.h>

#include "formats/map_file.h"
#include "formats/map_load.h"
#include "support/map_file_support.h"
#include "support/map_helpers.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::Le16;
using testing::Le32;
using testing::MakeEngine;
using testing::MapSnapshot;
using testing::TempDir;
using testing::WriteFileBytes;

// A 3 x 2 text map, the C output lines "d/", "f", "a" and two mappings.
constexpr size_t kKind = 22;
// The three text lines fill the first 22 bytes. Kind, width, height and size index follow with 4
// bytes each, which puts the entries at 38.
constexpr size_t kWidth = kKind + 4;
constexpr size_t kHeight = kWidth + 4;
constexpr size_t kSizeIndex = kHeight + 4;
constexpr size_t kEntries = kSizeIndex + 4;
// Six entries of 2 bytes end at 50, the C lines take 7 bytes and the count 2, so the first key is
// at 59. A mapping is a key byte and a 4-byte tile, so two of them end the file at 69.
constexpr size_t kTrailer = kEntries + 3 * 2 * 2;
constexpr size_t kCount = kTrailer + 7;
constexpr size_t kFirstKey = kCount + 2;
constexpr size_t kEnd = kFirstKey + 2 * 5;

std::string SmallFile() {
    MapEditBuffer engine = MakeEngine(3, 2, 50);
    engine.SetEntry(2, 1, {42, 1, 0});
    MapDocument document;
    document.cSource = {"d/", "f", "a"};
    document.keyMappings.Set('!', 7);
    document.keyMappings.Set('~', 8);
    return FormatMapFile(MapFileContentsOf(engine, document));
}

// Works on its own copy and replaces as many bytes as it writes, so the offsets of later fields
// stay right. The field must lie wholly inside the bytes, or the string would grow.
std::string With(std::string bytes, size_t at, const std::string& field) {
    return bytes.replace(at, field.size(), field);
}

struct Variant {
    std::string label;
    std::string bytes;
    bool bodyDamage = true;  // refused as damaged rather than as no map file
};

// The prefixes run from 0 to 68 bytes, which is every cut of the 69-byte file short of the whole,
// valid one.
std::vector<Variant> DamagedVariants() {
    const std::string good = SmallFile();
    std::vector<Variant> v;
    // Up to the magic line's last character the file is no map file at all;
    // from there on it ends inside some field.
    for (size_t length = 0; length < good.size(); ++length)
        v.push_back({"prefix " + std::to_string(length), good.substr(0, length), length >= 12});
    // Kinds 0 and 1 are the valid ones. 256 has a low byte of 0, so a reader that looked at one
    // byte would take it for kind 0.
    for (int32_t kind : {2, -1, 256})
        v.push_back({"kind " + std::to_string(kind), With(good, kKind, Le32(kind))});
    // 0 and 129 lie just outside the range of 1 to 128. A width of 0x40000000 times height 2 times
    // 2 bytes is 2^32, which wraps to 0 in 32 bits, so the range has to be checked before any such
    // product is relied on.
    for (int32_t side : {0, -1, 129, 0x40000000}) {
        v.push_back({"width " + std::to_string(side), With(good, kWidth, Le32(side))});
        v.push_back({"height " + std::to_string(side), With(good, kHeight, Le32(side))});
    }
    for (int32_t index : {-1, 4, 0x7FFFFFFF})
        v.push_back({"size index " + std::to_string(index), With(good, kSizeIndex, Le32(index))});
    // A width or height that does not match the entries misplaces every field after them.
    for (int32_t width : {2, 4}) v.push_back({"entries miscounted", With(good, kWidth, Le32(width))});
    // 96 is one more than there are storable keys. 3 promises a mapping the file does not hold,
    // and 1 leaves the 5 bytes of the second one over.
    for (uint16_t count : {96, 0xFFFF, 3, 1})
        v.push_back({"mapping count " + std::to_string(count), With(good, kCount, Le16(count))});
    // Codes 31 and 127 are the neighbours of the accepted range 32 to 126. The cast makes the
    // label for '\xff' read 255 even where char is signed.
    for (char key : {'\x1f', '\x7f', '\n', '\xff'}) {
        v.push_back({"key code " + std::to_string(static_cast<uint8_t>(key)),
                     With(good, kFirstKey, std::string(1, key))});
    }
    // The length of 8 is given because a string built from the literal alone would stop at its
    // zero byte.
    v.push_back({"zero byte in a C line",
                 good.substr(0, kTrailer) + std::string("d\0/\nf\na\n", 8) + good.substr(kCount)});
    v.push_back({"C line too long",
                 good.substr(0, kTrailer) + std::string(3000, 'd') + "\nf\na\n" + good.substr(kCount)});
    // Even a single newline after the last mapping counts as left over.
    for (const std::string& extra : {std::string("x"), std::string(1, '\0'), std::string("\n")})
        v.push_back({"bytes left over", good + extra});
    return v;
}

TEST(MapFileDamage, FixtureIsValidAndLaidOutAsAssumed) {
    const std::string good = SmallFile();
    ASSERT_EQ(good.size(), kEnd);
    EXPECT_EQ(good.substr(kWidth, 8), Le32(3) + Le32(2));
    EXPECT_EQ(good.substr(kTrailer, 7), "d/\nf\na\n");
    EXPECT_EQ(good.substr(kCount, 3), Le16(2) + "!");
    // 3 x 2 is no row of the size table: the window's refresh puts that right.
    const MapReadResult read = ReadMapFile(good, 50, true);
    ASSERT_EQ(read.status, MapReadStatus::Loaded) << read.detail;
    // Index 5 is x 2 plus y 1 times width 3, the last entry, so a slip in the entry count or order
    // would show here.
    EXPECT_EQ(read.contents.entries[5], (MapEntry{42, 1, 0}));
}

TEST(MapFileDamage, EveryVariantIsRefused) {
    for (const Variant& variant : DamagedVariants()) {
        const MapReadResult read = ReadMapFile(variant.bytes, 50, false);
        EXPECT_EQ(read.status,
                  variant.bodyDamage ? MapReadStatus::Damaged : MapReadStatus::NotMapFile)
            << variant.label;
        if (variant.bodyDamage) {
            EXPECT_FALSE(read.detail.empty()) << variant.label;
        }
    }
}

TEST(MapFileDamage, ReasonsNameTheFault) {
    const std::string good = SmallFile();
    // The cuts fall inside a field, not between two: kEntries + 5 leaves two entries and half of a
    // third. In the case with width 2 the reader takes 4 entries instead of 6 and looks for the C
    // lines at byte 46, where it meets the zero bytes of an empty entry.
    const std::pair<std::string, std::string> cases[] = {
        {good.substr(0, 20), "it ends inside its version lines"},
        {good.substr(0, kWidth + 1), "it ends inside its map size fields"},
        {good.substr(0, kEntries + 5), "it ends inside its map entries"},
        {good.substr(0, kTrailer + 4), "it ends inside its C output lines"},
        {good.substr(0, kFirstKey + 3), "it ends inside its key mappings"},
        {With(good, kKind, Le32(2)), "its map kind is 2"},
        {With(good, kWidth, Le32(0)), "its map is 0 x 2 tiles, not 1 to 128 a side"},
        {With(good, kHeight, Le32(129)), "its map is 3 x 129 tiles, not 1 to 128 a side"},
        {With(good, kSizeIndex, Le32(4)), "its size index is 4"},
        {With(good, kCount, Le16(96)), "its key mapping count is 96, more than 95"},
        {With(good, kFirstKey, "\x7f"), "it maps the key code 127, outside 32 to 126"},
        {With(good, kWidth, Le32(2)), "its C output lines hold binary data"},
        {good + "x", "bytes follow its last field"},
    };
    for (const auto& [bytes, reason] : cases) EXPECT_EQ(ReadMapFile(bytes, 50, false).detail, reason);
}

TEST(MapFileDamage, MostMappingsAndEveryStoredKeyAreAccepted) {
    std::string bytes = SmallFile().substr(0, kCount) + Le16(95);
    // Codes 32 to 126 are 95 keys, the most a file may hold. The negative tiles show that the
    // reader passes the numbers on as stored.
    for (int key = 32; key <= 126; ++key) bytes += std::string(1, static_cast<char>(key)) + Le32(-key);
    const MapReadResult read = ReadMapFile(bytes, 50, false);
    ASSERT_EQ(read.status, MapReadStatus::Loaded) << read.detail;
    ASSERT_TRUE(read.contents.keyMappings);
    EXPECT_EQ(read.contents.keyMappings->Count(), 95);
    EXPECT_EQ(read.contents.keyMappings->Find('~'), -126) << "tile numbers are not checked here";

    // A key given twice keeps its last tile.
    const std::string twice = SmallFile().substr(0, kCount) + Le16(2) + "A" + Le32(1) + "A" + Le32(9);
    EXPECT_EQ(ReadMapFile(twice, 50, false).contents.keyMappings->Find('A'), 9);
}

TEST(MapFileDamage, LoadRefusesEveryVariantWholeAndChangesNothing) {
    TempDir dir;
    // A state unlike the file in every part, so any partial replacement shows.
    MapEditBuffer engine = MakeEngine(64, 32, 50);
    engine.SetEntry(1, 1, {9, 1, 1});
    engine.PressAt(5, 5);  // Plot: takes the undo copy first
    // Changes the map after the undo copy was taken, so the two differ and a load that touched
    // either of them would be noticed.
    engine.SetEntry(63, 31, {3, 0, 1});
    MapDocument document;
    document.sizeIndex = 1;
    document.mapWidth = 64;
    document.mapHeight = 32;
    document.cSource = {"keep/", "keep", "KEEP"};
    document.keyMappings.Set('K', 4);
    engine.SetKeyMappings(document.keyMappings);
    const MapSnapshot before(engine, document);
    ASSERT_NE(before.entries, before.undoEntries);

    const std::string path = dir.File("damaged.tlm");
    for (const Variant& variant : DamagedVariants()) {
        WriteFileBytes(path, variant.bytes);
        // Cleared in each round, so the path check below proves that this very call set it.
        document.mapFilePath.clear();
        const MapLoadOutcome outcome = LoadMap(path, false, engine, document);
        EXPECT_FALSE(outcome.loaded) << variant.label;
        // Stops at the first failure, because engine and document are shared by all rounds and a
        // change would spoil the later ones.
        ASSERT_TRUE(MapSnapshot(engine, document) == before) << variant.label;
        EXPECT_EQ(document.mapFilePath, path) << variant.label;
        ASSERT_EQ(outcome.messages.size(), 1u) << variant.label;
        const Message& m = outcome.messages[0];
        EXPECT_EQ(m.title, "Error") << variant.label;
        EXPECT_EQ(m.icon, MessageIcon::Error) << variant.label;
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // text begins with this prefix.
        EXPECT_EQ(m.text.rfind(variant.bodyDamage ? "This map file is damaged (" : "Not a Tilvane", 0),
                  0u)
            << m.text;
    }
}

}  // namespace
}  // namespace tilvane
