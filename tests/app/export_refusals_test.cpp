/*
 * Checks that the exporter turns away what it cannot use with the right status and message, and
 * writes nothing. A table pairs a function that prepares the input and arguments with the expected
 * result, and one loop runs the cases through the library entry. Status 1 is a run refused over
 * its input, names or outputs, with the messages alone; status 2 is a wrong command line, with the
 * usage text after the message. Further tests cover names that are just acceptable, the
 * executable, outputs that cannot be made, help and version, and the parser by itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/bmp_bytes.h"
#include "app/export_options.h"
#include "app/export_test_support.h"
#include "formats/bmp_fixture_pattern.h"
#include "formats/sprite_set_file.h"

namespace tilvane {
namespace {

using testing::FixturePath;
using ::testing::HasSubstr;
using testing::MakeBmp;
using testing::ReadFileBytes;
using testing::RunExportExecutable;
using testing::RunExportLibrary;
using ::testing::StartsWith;
using testing::TempDir;
using testing::WriteFileBytes;

// The caller chooses the stored C names, so a case can plant names that the exporter has to
// refuse. Cases that need a broken file start from these well-formed bytes and alter them.
std::string OneSpriteSet(const CSourceSettings& cSource) {
    return FormatSpriteSetFile(SpriteSet::MakeInitial(), cSource);
}

// Counts direct entries; the default iterator in the braces marks the end of the walk.
size_t EntriesIn(const std::filesystem::path& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// The status also decides how err is compared: as the whole text for 1, as its beginning for 2.
struct Refusal {
    const char* what;
    // Writes the input into the folder and gives the arguments.
    std::function<std::vector<std::string>(const TempDir&)> setUp;
    int status;
    const char* err;  // standard error up to the usage text
};

// The input's path goes behind the options, so an option that takes a value must already have it
// in the list, or the path would be read as that value.
std::vector<std::string> WithInput(const TempDir& dir, const std::string& name,
                                   const std::string& bytes, std::vector<std::string> options) {
    WriteFileBytes(dir.File(name), bytes);
    options.push_back(dir.File(name));
    return options;
}

// The order is folder, file name, array name. Both names are acceptable, so a case that uses this
// set is refused for its own reason.
const CSourceSettings kNamed{"", "ships", "ship"};

// The functions run inside the test loop, with the case's own folder, not when the table is built.
// Input of neither kind gets both format messages, while a spoilt magic line that still begins
// like a set file gets only the set's. A bitmap stores no names, so its stem serves as file and
// array name: level_one_sprites, at 17 characters, is refused twice, and player-ship only as an
// array name.
const Refusal kRefusals[] = {
    {"missing file", [](const TempDir& d) { return std::vector<std::string>{d.File("none.tlx")}; },
     1, "tilvane-export: Failed to open file\n"},
    {"a folder", [](const TempDir& d) { return std::vector<std::string>{d.Path().string()}; }, 1,
     "tilvane-export: Failed to open file\n"},
    {"neither kind", [](const TempDir& d) { return WithInput(d, "notes.tlx", "hello\n", {}); }, 1,
     "tilvane-export: Not a Tilvane Sprite File!\ntilvane-export: Not a Windows/OS2 Bitmap\n"},
    {"magic line with more after it",
     [](const TempDir& d) { return WithInput(d, "x.tlx", "%$TLX_FILE$%!\n0001\n0.2\n", {}); }, 1,
     "tilvane-export: Not a Tilvane Sprite File!\n"},
    {"newer version",
     [](const TempDir& d) {
         std::string bytes = OneSpriteSet(kNamed);
         // The magic line is 12 characters and a line break, so the version lines begin at offset
         // 13. They take 5 + 4 = 9 bytes, and the new ones are as long, so nothing after them
         // moves. The 0.5 written here is the version the message asks for.
         bytes.replace(13, 9, "0002\n0.5\n");
         return WithInput(d, "new.tlx", bytes, {});
     },
     1, "tilvane-export: Cannot load this file. You need at least version 0.5 of this software\n"},
    {"damaged set file",
     [](const TempDir& d) {
         const std::string bytes = OneSpriteSet(kNamed);
         // Cutting 20 bytes off the end leaves the start of the file intact, so the file is
         // recognised as a set and fails only inside its sprite.
         return WithInput(d, "cut.tlx", bytes.substr(0, bytes.size() - 20), {});
     },
     1,
     "tilvane-export: This sprite set file is damaged (it ends inside sprite 1). It cannot be "
     "loaded; the sprite set has not been changed.\n"},
    {"24-bit bitmap",
     [](const TempDir&) { return std::vector<std::string>{FixturePath("refused_24bit_2x2.bmp")}; },
     1, "tilvane-export: Sorry - only 16/256 colour support\n"},
    {"compressed bitmap",
     [](const TempDir&) { return std::vector<std::string>{FixturePath("refused_rle8_4x2.bmp")}; },
     1, "tilvane-export: No compressed bitmap support\n"},
    {"bitmap cut short",
     [](const TempDir&) {
         return std::vector<std::string>{FixturePath("truncated_v3_8bit_10x3.bmp")};
     },
     1, "tilvane-export: The bitmap file ends inside its pixel data\n"},
    {"16-colour bitmap as 256 colours",
     [](const TempDir& d) {
         return WithInput(d, "a.bmp", MakeBmp(4, 8, 8), {"--colours", "256"});
     },
     1,
     "tilvane-export: Can't currently import a bitmap of 256 colours to 16 colour sprites and "
     "visa versa\n"},
    {"256-colour bitmap as 16 colours",
     [](const TempDir& d) { return WithInput(d, "a.bmp", MakeBmp(8, 8, 8), {"--colours=16"}); }, 1,
     "tilvane-export: Can't currently import a bitmap of 256 colours to 16 colour sprites and "
     "visa versa\n"},
    {"bank for a 256-colour set",
     [](const TempDir& d) {
         // Bank 1 is in range, so the command line itself is accepted. The clash appears once the
         // bitmap is known to have 256 colours, hence status 1 and not 2.
         return WithInput(d, "a.bmp", MakeBmp(8, 8, 8), {"--into-palette", "1"});
     },
     1, "tilvane-export: --into-palette is for 16-colour sprites; the set has 256 colours\n"},
    {"bitmap smaller than one sprite",
     [](const TempDir& d) {
         // The height has room for two rows of sprites (40 / 16 = 2), but the width for no column
         // (15 / 16 = 0), so there are no sprites at all.
         return WithInput(d, "a.bmp", MakeBmp(4, 15, 40), {"--multiple", "--size", "16x16"});
     },
     1,
     "tilvane-export: The bitmap is smaller than one 16x16 sprite and gives none; a sprite set "
     "needs at least one\n"},
    {"bitmap options for a set file",
     [](const TempDir& d) { return WithInput(d, "s.tlx", OneSpriteSet(kNamed), {"--multiple"}); },
     1,
     "tilvane-export: --size, --multiple, --colours, --into-palette and --no-palette are for a "
     "bitmap; the input is a sprite set file\n"},
    {"file name over 16 characters given",
     [](const TempDir& d) {
         // The letters a to q are 17 characters, one over the limit.
         return WithInput(d, "s.tlx", OneSpriteSet(kNamed), {"-f", "abcdefghijklmnopq"});
     },
     1,
     "tilvane-export: The file name \"abcdefghijklmnopq\" is longer than 16 characters; give a "
     "shorter one with --file\n"},
    {"array name over 16 characters stored",
     [](const TempDir& d) {
         // Also 17 characters. An overlong stored name gets the same wording as a given one,
         // unlike the other faults of stored names below, which say where the name came from.
         return WithInput(d, "s.tlx", OneSpriteSet({"", "ships", "a_long_array_name"}), {});
     },
     1,
     "tilvane-export: The array name \"a_long_array_name\" is longer than 16 characters; give a "
     "shorter one with --array\n"},
    {"bitmap name over 16 characters",
     [](const TempDir& d) { return WithInput(d, "level_one_sprites.bmp", MakeBmp(4, 8, 8), {}); },
     1,
     "tilvane-export: The file name \"level_one_sprites\" is longer than 16 characters; give a "
     "shorter one with --file\ntilvane-export: The array name \"level_one_sprites\" is longer "
     "than 16 characters; give a shorter one with --array\n"},
    {"file name with a path given",
     [](const TempDir& d) {
         // Joined to the output folder, such a name would lead out of it.
         return WithInput(d, "s.tlx", OneSpriteSet(kNamed), {"-f", "../escape"});
     },
     1,
     "tilvane-export: The file name \"../escape\" holds a path separator (/ or \\); give "
     "another with --file\n"},
    {"file name that names a folder given",
     [](const TempDir& d) {
         // Two dots are short enough and hold no separator, so the other name rules would let them
         // through.
         return WithInput(d, "s.tlx", OneSpriteSet(kNamed), {"-f", ".."});
     },
     1,
     "tilvane-export: The file name \"..\" names a folder, not a file; give another with "
     "--file\n"},
    {"file name with a tab given",
     [](const TempDir& d) {
         // The message shows the tab as the two characters \t, so a control character in a name
         // does not reach the terminal raw.
         return WithInput(d, "s.tlx", OneSpriteSet(kNamed), {"-f", "level\t"});
     },
     1,
     "tilvane-export: The file name \"level\\t\" holds a control character (a tab, a line "
     "break or another byte below 0x20 or 0x7F); give another with --file\n"},
    {"names with control characters stored",
     [](const TempDir& d) {
         // The literal is split because a hex escape takes in all the hex digits that follow:
         // unsplit, \x01e would be the single byte 0x1E and the e would be lost. The array name
         // breaks the identifier rule, so that is the message it gets.
         return WithInput(d, "s.tlx", OneSpriteSet({"", "lev\x01" "el", "ship\x7f"}), {});
     },
     1,
     "tilvane-export: The file name \"lev\\x01el\" stored in the set file holds a control "
     "character (a tab, a line break or another byte below 0x20 or 0x7F) and is not used; give "
     "one with --file\n"
     "tilvane-export: The array name \"ship\\x7f\" stored in the set file is not a C "
     "identifier (letters, digits and underscores, not beginning with a digit) and is not used; "
     "give one with --array\n"},
    {"array name that is not an identifier given",
     [](const TempDir& d) {
         return WithInput(d, "s.tlx", OneSpriteSet(kNamed), {"-a", "my-array x"});
     },
     1,
     "tilvane-export: The array name \"my-array x\" is not a C identifier (letters, digits and "
     "underscores, not beginning with a digit); give another with --array\n"},
    {"names that cannot work stored",
     [](const TempDir& d) {
         // Both names are refused in one run, so the user sees the two faults together. The stored
         // folder draws no message; the loop gives -d for this case as for the others.
         return WithInput(d, "s.tlx", OneSpriteSet({"/elsewhere/", "../../escape", "2nd"}), {});
     },
     1,
     "tilvane-export: The file name \"../../escape\" stored in the set file holds a path "
     "separator (/ or \\) and is not used; give one with --file\n"
     "tilvane-export: The array name \"2nd\" stored in the set file is not a C identifier "
     "(letters, digits and underscores, not beginning with a digit) and is not used; give one "
     "with --array\n"},
    {"bitmap name that is no array name",
     [](const TempDir& d) { return WithInput(d, "player-ship.bmp", MakeBmp(4, 8, 8), {}); }, 1,
     "tilvane-export: The array name \"player-ship\" is not a C identifier (letters, digits and "
     "underscores, not beginning with a digit); give another with --array\n"},
    {"no names stored",
     [](const TempDir& d) { return WithInput(d, "s.tlx", OneSpriteSet({}), {}); }, 1,
     "tilvane-export: No file name for the C output; give one with --file\n"
     "tilvane-export: No array name for the C output; give one with --array\n"},
    {"empty name given",
     [](const TempDir& d) {
         // An empty name that is given still replaces the stored "ship"; there is no falling back
         // to the set's name.
         return WithInput(d, "s.tlx", OneSpriteSet(kNamed), {"-a", ""});
     },
     1, "tilvane-export: No array name for the C output; give one with --array\n"},
    {"bad size label",
     [](const TempDir& d) {
         // Both numbers occur in accepted sizes, such as 8x8 and 64x64, but the pair is looked up
         // as a whole.
         return WithInput(d, "a.bmp", MakeBmp(4, 8, 8), {"--size", "8x64"});
     },
     2, "tilvane-export: --size: '8x64' is not a sprite size\n"},
    {"bad colour count",
     [](const TempDir& d) {
         return WithInput(d, "a.bmp", MakeBmp(4, 8, 8), {"--colours", "8"});
     },
     2, "tilvane-export: --colours: '8' is not 16 or 256\n"},
    {"bank out of range",
     [](const TempDir& d) {
         // The first number past the range, whose last bank is 15.
         return WithInput(d, "a.bmp", MakeBmp(4, 8, 8), {"--into-palette", "16"});
     },
     2, "tilvane-export: --into-palette: '16' is not a palette bank from 0 to 15\n"},
    {"bank not a number",
     [](const TempDir& d) {
         // The form with = hands over -1 as a value although it begins with a dash.
         return WithInput(d, "a.bmp", MakeBmp(4, 8, 8), {"--into-palette=-1"});
     },
     2, "tilvane-export: --into-palette: '-1' is not a palette bank from 0 to 15\n"},
    {"unknown option",
     [](const TempDir& d) {
         return WithInput(d, "a.bmp", MakeBmp(4, 8, 8), {"--colors", "16"});
     },
     2, "tilvane-export: unknown option --colors\n"},
    {"value for a flag",
     [](const TempDir& d) { return WithInput(d, "a.bmp", MakeBmp(4, 8, 8), {"--multiple=yes"}); },
     2, "tilvane-export: --multiple takes no value\n"},
    {"missing value",
     [](const TempDir& d) {
         std::vector<std::string> args = WithInput(d, "a.bmp", MakeBmp(4, 8, 8), {});
         // Added behind the input, so that nothing is left to serve as its value.
         args.push_back("-d");
         return args;
     },
     2, "tilvane-export: -d needs a value\n"},
    {"no input", [](const TempDir&) { return std::vector<std::string>{"-q"}; }, 2,
     "tilvane-export: no INPUT given\n"},
    {"two inputs",
     [](const TempDir& d) {
         std::vector<std::string> args = WithInput(d, "a.bmp", MakeBmp(4, 8, 8), {});
         // This second file is not created, because the command line is refused before a file is
         // opened. The expected text stops before the paths, which change with the temporary
         // folder.
         args.push_back(d.File("b.bmp"));
         return args;
     },
     2, "tilvane-export: more than one INPUT given: "},
};

TEST(ExportRefusals, EachWithItsStatusAndMessageAndNoFileWritten) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        std::filesystem::create_directory(dir.File("out"));
        std::vector<std::string> args = r.setUp(dir);
        // Put in front, not at the end, so that the case whose last argument is a bare -d still
        // ends with it.
        args.insert(args.begin(), {"-d", dir.File("out")});
        const testing::ExportRun run = RunExportLibrary(args);
        EXPECT_EQ(run.status, r.status);
        EXPECT_EQ(run.out, "");
        if (r.status == 2) {
            // The usage text is looked for separately, since the expected text may stop short of
            // the end of the message, as it does for two inputs.
            EXPECT_THAT(run.err, StartsWith(r.err));
            EXPECT_THAT(run.err, HasSubstr(std::string("\n").append(ExportUsage())));
        } else {
            EXPECT_EQ(run.err, r.err);
        }
        // The inputs lie beside this folder, not in it, so anything found here was written by the
        // exporter.
        EXPECT_EQ(EntriesIn(dir.File("out")), 0u);
    }
}

TEST(ExportRefusals, SixteenCharacterNamesAreTaken) {
    TempDir dir;
    // The two bytes C3 A4 are one letter in UTF-8, so with b to p the file name has 16 characters
    // in 17 bytes: the limit counts characters. The literal is split because the b after it would
    // otherwise join the hex escape.
    const std::vector<std::string> args = WithInput(dir, "s.tlx", OneSpriteSet(kNamed),
                                                    {"-q", "-d", dir.Path().string(), "-f",
                                                     "\xc3\xa4"
                                                     "bcdefghijklmnop",
                                                     "-a", "abcdefghijklmnop"});
    const testing::ExportRun run = RunExportLibrary(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(
        std::filesystem::exists(dir.File("\xc3\xa4"
                                         "bcdefghijklmnop.c")));
}

TEST(ExportRefusals, NamesGivenInPlaceOfStoredOnesThatCannotWorkAreTaken) {
    TempDir dir;
    // The stored names alone would be refused. A hyphen is fine in a file name but not in an array
    // name, hence a different one for -a.
    const std::vector<std::string> args =
        WithInput(dir, "s.tlx", OneSpriteSet({"", "../escape", "my-array"}),
                  {"-q", "-f", "player-ship", "-a", "ship"});
    const testing::ExportRun run = RunExportLibrary(args);
    EXPECT_EQ(run.status, 0) << run.err;
    // No -d is given and the stored folder is empty, so the C lands beside the input. In the
    // include guard the name is upper-cased and its hyphen becomes an underscore.
    EXPECT_THAT(ReadFileBytes(dir.File("player-ship.h")),
                StartsWith("#ifndef PLAYER_SHIP_H\n#define PLAYER_SHIP_H\n"));
}

TEST(ExportRefusals, ExecutableGivesTheStatusAndTheMessage) {
    TempDir dir;
    const testing::ExportRun missing = RunExportExecutable({"none.bmp"}, dir.Path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "tilvane-export: Failed to open file\n");
    // a.bmp does not exist, yet the size is what gets reported: options are checked before the
    // input is opened.
    const testing::ExportRun usage = RunExportExecutable({"--size", "9x9", "a.bmp"}, dir.Path());
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, "tilvane-export: --size: '9x9' is not a sprite size\n" + ExportUsage());
    EXPECT_EQ(EntriesIn(dir.Path()), 0u);
}

TEST(ExportRefusals, UnwritableOutputFolderFailsEvenForRoot) {
    TempDir dir;
    // Root may write where permission bits forbid it, so a read-only folder would not make the run
    // fail. Nobody can create a file beneath a plain file, whatever their rights.
    WriteFileBytes(dir.File("plain"), "a file, not a folder");
    const std::string input = dir.File("s.tlx");
    WriteFileBytes(input, OneSpriteSet(kNamed));

    const testing::ExportRun run = RunExportLibrary({"-d", dir.File("plain") + "/sub", input});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tilvane-export: The folder \"" + dir.File("plain") +
                           "/sub\" given with -d does not exist; nothing was written\n");

    // The set file cannot be made: the run fails before the C is written.
    const testing::ExportRun save = RunExportLibrary(
        {"-d", dir.Path().string(), "--save-set", dir.File("plain") + "/set.tlx", input});
    EXPECT_EQ(save.status, 1);
    EXPECT_EQ(save.out, "");
    EXPECT_EQ(save.err, "tilvane-export: Failed to open file\n");
    EXPECT_EQ(ReadFileBytes(dir.File("plain")), "a file, not a folder");
    // The plain file and the input. The -d folder was usable this time, so C files would show here
    // if they had been written before the set.
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

TEST(ExportCommand, HelpAndVersionOnStandardOutput) {
    for (const char* flag : {"-h", "--help"}) {
        // Two inputs would be a usage error, but help comes first; it goes to standard output with
        // status 0, so that it can be piped.
        const testing::ExportRun run = RunExportLibrary({"--size", "8x8", flag, "two", "inputs"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, ExportUsage());
        EXPECT_EQ(run.err, "");
    }
    const testing::ExportRun version = RunExportLibrary({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tilvane-export 0.2\n");
}

TEST(ExportCommand, DoubleDashEndsTheOptions) {
    // The parser is called directly, so no file is needed. Without the double dash, -sheet.bmp
    // would be read as options.
    const ParsedCommandLine parsed = ParseExportCommandLine({"-q", "--", "-sheet.bmp"});
    ASSERT_EQ(parsed.action, ExportAction::Export);
    EXPECT_EQ(parsed.options.input, "-sheet.bmp");
    EXPECT_TRUE(parsed.options.quiet);
    // What follows the double dash is still counted as input, and two of them are one too many.
    EXPECT_EQ(ParseExportCommandLine({"--", "a", "b"}).action, ExportAction::UsageError);
}

}  // namespace
}  // namespace tilvane
