/*
 * Pins down which file names and array names are accepted and which fault is reported for the
 * rest. The two fault functions are tested directly on tables of names. DropUnworkableCNames then
 * applies such faults to a settings object, emptying bad names in place and returning what it
 * removed, and ShownCName turns control characters into printable escapes.
 */
#include "core/c_names.h"

#include <gtest/gtest.h>

namespace tilvane {
namespace {

TEST(CNames, FileNames) {
    // Length is counted in characters, so 16 pass and 17 are TooLong. A control character wins
    // over a separator, as "\t/up" shows, and just "." and ".." count as folder names. The
    // explicit length 3 keeps the NUL inside "a\0b"; without it the string would end after "a".
    const std::pair<std::string, CNameFault> cases[] = {
        {"ships", CNameFault::None},
        {"player-ship", CNameFault::None},
        {"my ships.v2", CNameFault::None},
        {"abcdefghijklmnop", CNameFault::None},
        {"\xc3\xa4"
         "bcdefghijklmnop",
         CNameFault::None},  // 16 characters in 17 bytes
        {"abcdefghijklmnopq", CNameFault::TooLong},
        {"", CNameFault::Empty},
        {"../escape", CNameFault::PathSeparator},
        {"sub/ships", CNameFault::PathSeparator},
        {"..\\escape", CNameFault::PathSeparator},
        {"/", CNameFault::PathSeparator},
        {".", CNameFault::FolderName},
        {"..", CNameFault::FolderName},
        {"...", CNameFault::None},
        {"level\t", CNameFault::ControlCharacter},
        {"lev\nel", CNameFault::ControlCharacter},
        {"level\r", CNameFault::ControlCharacter},
        {std::string("a\0b", 3), CNameFault::ControlCharacter},
        {"\x01", CNameFault::ControlCharacter},
        {"\x1f" "a", CNameFault::ControlCharacter},
        {"del\x7f", CNameFault::ControlCharacter},
        {"\t/up", CNameFault::ControlCharacter},
        {" ~ ", CNameFault::None},
        {"\xc3\xa4\xc2\x80", CNameFault::None},  // UTF-8 bytes are no control characters
    };
    for (const auto& [name, fault] : cases) EXPECT_EQ(FileNameFault(name), fault) << name;
}

TEST(CNames, ArrayNames) {
    // A tab or line break is NotIdentifier here, not ControlCharacter as in a file name. Letters
    // outside ASCII are refused too.
    const std::pair<std::string, CNameFault> cases[] = {
        {"ship", CNameFault::None},
        {"_ship2", CNameFault::None},
        {"Ship_Data_16", CNameFault::None},
        {"abcdefghijklmnop", CNameFault::None},
        {"abcdefghijklmnopq", CNameFault::TooLong},
        {"", CNameFault::Empty},
        {"my-array x", CNameFault::NotIdentifier},
        {"2nd", CNameFault::NotIdentifier},
        {"ship ", CNameFault::NotIdentifier},
        {"\xc3\xa4rger", CNameFault::NotIdentifier},
        {"a.b", CNameFault::NotIdentifier},
        {"ship\t", CNameFault::NotIdentifier},
        {"sh\nip", CNameFault::NotIdentifier},
    };
    for (const auto& [name, fault] : cases) EXPECT_EQ(ArrayNameFault(name), fault) << name;
}

TEST(CNames, ReadersDropOnlyNamesThatCannotWork) {
    // The first setting keeps its slash. In the result, true marks the file name and false the
    // array name, file name first.
    CSourceSettings bad{"dir/", "../escape", "my-array x"};
    EXPECT_EQ(DropUnworkableCNames(bad),
              (std::vector<DroppedCName>{{true, "../escape", CNameFault::PathSeparator},
                                         {false, "my-array x", CNameFault::NotIdentifier}}));
    EXPECT_EQ(bad, (CSourceSettings{"dir/", "", ""}));

    CSourceSettings control{"", "level\t", "bg"};
    EXPECT_EQ(DropUnworkableCNames(control),
              (std::vector<DroppedCName>{{true, "level\t", CNameFault::ControlCharacter}}));
    EXPECT_EQ(control, (CSourceSettings{"", "", "bg"}));

    // Empty and long names are for the dialog and the exporter to ask about again.
    CSourceSettings kept{"", "", "abcdefghijklmnopqrstu"};
    EXPECT_TRUE(DropUnworkableCNames(kept).empty());
    EXPECT_EQ(kept, (CSourceSettings{"", "", "abcdefghijklmnopqrstu"}));
}

TEST(CNames, MessagesShowControlCharactersAsEscapes) {
    EXPECT_EQ(ShownCName("level\t"), "level\\t");
    EXPECT_EQ(ShownCName("a\nb\rc"), "a\\nb\\rc");
    // The length 3 makes the final NUL part of the name. Control characters without a short escape
    // become \x and two hex digits.
    EXPECT_EQ(ShownCName(std::string("\x01\x7f\0", 3)), "\\x01\\x7f\\x00");
    EXPECT_EQ(ShownCName("\xc3\xa4rger ok"), "\xc3\xa4rger ok");
}

}  // namespace
}  // namespace tilvane
