/*
 * Runs the exporter and the editor's workspace on the same sprite set or bitmap and requires the
 * same bytes from both, for the C header and source and, with bitmaps, for the saved set file. The
 * inputs are generated in a temporary folder, and the two sides write into separate folders whose
 * files are read back and compared. Some fixed lines of the C are checked as well, so that both
 * sides going wrong in the same way still shows. Runs of the real executable start in the
 * temporary folder and so cover relative paths.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/bmp_bytes.h"
#include "app/export_test_support.h"
#include "formats/sprite_set_file.h"

namespace tilvane {
namespace {

using testing::COutput;
using testing::EditorGenerateC;
using testing::EditorImportAlone;
using ::testing::HasSubstr;
using testing::MakeBmp;
using testing::ReadCOutput;
using testing::ReadFileBytes;
using testing::RunExportExecutable;
using testing::RunExportLibrary;
using testing::StartedWorkspace;
using testing::TempDir;
using testing::WriteFileBytes;

// A changed name is a warning and not a failure: the runs that print this still end with status 0.
const char* const kNamesWarning =
    "tilvane-export: warning: Some sprite names were changed to make them valid identifiers.\n";

// Three sprites of three shapes and banks, one name that the C output must
// change, one it keeps and one empty.
SpriteSet ThreeShapes(bool sixteen) {
    SpriteSet set = SpriteSet::MakeInitial();
    set.Clear();
    set.is16Colour = sixteen ? 1 : 0;
    // A colour set here on purpose, so that a palette lost on the way to the C would show.
    set.palette[1] = {31, 0, 16};
    const struct {
        int width, height, bank;
        const char* name;
    } shapes[] = {{8, 8, 3, "my ship"}, {16, 16, 0, "boss_1"}, {32, 8, 15, ""}};
    for (const auto& shape : shapes) {
        Sprite s = set.MakeBlankSprite();
        s.SetSize(shape.width, shape.height);
        if (sixteen) s.SetBank(shape.bank);
        s.SetName(shape.name);
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.width; ++x)
                s.SetPixel(x, y, (x * 5 + y * 11 + shape.bank) % (sixteen ? 16 : 256));
        set.Append(s);
    }
    return set;
}

COutput EditorOutputOfSetFile(const std::string& path, const std::filesystem::path& folder,
                              const std::string& fileName, const std::string& arrayName) {
    // Each call starts a new workspace, so nothing carries over from an earlier set. The messages
    // are checked between loading and generating, which ties a failure here to the load.
    StartedWorkspace s;
    s.ws.LoadSpriteSet(path);
    EXPECT_TRUE(s.view.messages.empty());
    return EditorGenerateC(s, folder, fileName, arrayName);
}

// The folder stored in the file is not used: the editor's Generate C presets
// the folder of the set file, and a file from elsewhere must not make a build
// write into a folder it names.
TEST(ExportMatchesEditor, SetFileWithItsStoredNamesBesideItOrTheGivenOnes) {
    for (const bool sixteen : {true, false}) {
        SCOPED_TRACE(sixteen ? "16 colours" : "256 colours");
        TempDir dir;
        std::filesystem::create_directory(dir.File("sets"));
        // The stored folder is made to exist, so that a wrong write into it would succeed and be
        // seen by the is_empty check below.
        std::filesystem::create_directory(dir.File("stored"));
        std::filesystem::create_directory(dir.File("editor"));
        std::filesystem::create_directory(dir.File("other"));
        const std::string input = dir.File("sets/ships.tlx");
        const std::string beside = dir.File("sets") + "/";
        WriteFileBytes(input, FormatSpriteSetFile(ThreeShapes(sixteen),
                                                  {dir.File("stored") + "/", "ships", "ship"}));

        const testing::ExportRun run = RunExportLibrary({input});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "wrote " + beside + "ships.h\nwrote " + beside + "ships.c\n");
        EXPECT_EQ(run.err, kNamesWarning);
        EXPECT_TRUE(std::filesystem::is_empty(dir.File("stored")));
        const COutput exported = ReadCOutput(dir.File("sets"), "ships");
        EXPECT_EQ(exported, EditorOutputOfSetFile(input, dir.File("editor"), "ships", "ship"));
        EXPECT_THAT(exported.header, HasSubstr("#define BOSS_1 1\n"));
        // The third sprite starts behind the tiles of the first two, 1 + 4 = 5 tiles of 8 x 8.
        // That is 5 with 16 colours but 10 with 256, where a tile counts double. The first number,
        // the bank, is 15 with 16 colours and 0 with 256.
        EXPECT_THAT(exported.source,
                    HasSubstr(sixteen ? "{15,5,32,8,1,1},\n" : "{0,10,32,8,1,1},\n"));

        // A folder without its separator, and both names, given on the command line.
        const testing::ExportRun given =
            RunExportLibrary({"-d", dir.File("other"), "--file=level1", "-alv", input});
        // This run also covers values joined to their options, --file=level1 and -alv, the latter
        // giving the array name lv.
        EXPECT_EQ(given.status, 0);
        EXPECT_EQ(ReadCOutput(dir.File("other"), "level1"),
                  EditorOutputOfSetFile(input, dir.File("editor"), "level1", "lv"));
    }
}

TEST(ExportMatchesEditor, ExecutableWritesIntoTheCurrentFolderForASetFileThere) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("editor"));
    const std::string input = dir.File("ships.tlx");
    WriteFileBytes(input, FormatSpriteSetFile(ThreeShapes(true), {"/elsewhere/", "ships", "ship"}));

    // The set file is named without a folder, so the files are reported without one too, and the
    // stored /elsewhere/ plays no part.
    const testing::ExportRun run = RunExportExecutable({"ships.tlx"}, dir.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "wrote ships.h\nwrote ships.c\n");
    EXPECT_EQ(run.err, kNamesWarning);
    EXPECT_EQ(ReadCOutput(dir.Path(), "ships"),
              EditorOutputOfSetFile(input, dir.File("editor"), "ships", "ship"));
}

TEST(ExportMatchesEditor, SavedSetOfASetFileIsTheFileItself) {
    TempDir dir;
    const std::string input = dir.File("ships.tlx");
    // The stored folder is the one the C goes to, so the copy holds the same text whether it keeps
    // the stored settings or records those used.
    const std::string bytes =
        FormatSpriteSetFile(ThreeShapes(false), {dir.Path().string() + "/", "ships", "ship"});
    WriteFileBytes(input, bytes);
    const testing::ExportRun run =
        RunExportLibrary({"-q", "--save-set", dir.File("copy.tlx"), input});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFileBytes(dir.File("copy.tlx")), bytes);
}

// options and settings describe one import twice, for the command line and for the editor, and
// have to be changed together.
struct BitmapCase {
    const char* name;
    int bits, width, height;
    std::vector<std::string> options;
    ImportSettings settings;  // what the import dialog would be given
    const char* expected;     // a line the source must hold
};

// The shape index and the width and height must agree: 0 is 8 x 8, 1 is 16 x 16, 5 is 32 x 8 and
// 11 is 32 x 64. That is four times the shape plus the size, the last two numbers of an object
// line, which are 2 and 3 for 32 x 64.
ImportSettings Import(bool multiple, int shapeIndex, int width, int height, int into = 0,
                      bool palette = true) {
    ImportSettings s;
    s.importMultiple = multiple;
    s.spriteSizeIndex = shapeIndex;
    s.importSpriteWidth = width;
    s.importSpriteHeight = height;
    s.intoPalette = into;
    s.importPalette = palette;
    return s;
}

// The second number of an object line is where its tiles start, counted in 16-colour tiles. A 16 x
// 16 sprite takes 4, so the eighth starts at 7 * 4 = 28. An 8 x 8 sprite with 256 colours takes 2,
// so the fourth starts at 6, and a 32 x 64 sprite takes 32, where the second one starts. In tiny
// the table closes right after the object at 0, so a 4 x 4 picture gives one sprite.
const BitmapCase kBitmapCases[] = {
    // Eight 16x16 sprites in bank 2, the colours in entries 32-47 (colour 0 is (11, 5, 29)).
    {"sheet16",
     4,
     64,
     32,
     {"--multiple", "--size", "16x16", "--into-palette", "2"},
     Import(true, 1, 16, 16, 2),
     "/* Object 8 */\n{2,28,16,16,0,1},\n"},
    {"grid256",
     8,
     20,
     20,
     {"--multiple"},
     Import(true, 0, 8, 8),
     "/* Object 4 */\n{0,6,8,8,0,0},\n"},
    {"tiny", 4, 4, 4, {}, Import(false, 0, 8, 8), "{0,0,8,8,0,0},\n};\n"},
    // The initial palette kept: black, white, then (23, 4, 5).
    {"wide256",
     8,
     40,
     24,
     {"--size", "32x8", "--no-palette", "--colours", "256"},
     Import(false, 5, 32, 8, 0, false),
     "0x0000, 0x7fff, 0x1497,"},
    {"tall16",
     4,
     64,
     64,
     {"--multiple", "--size=32x64", "--colours=16"},
     Import(true, 11, 32, 64),
     "/* Object 2 */\n{0,32,32,64,2,3},\n"},
};

TEST(ExportMatchesEditor, BitmapAsTheEditorImportsItIntoAnEmptiedSet) {
    for (const BitmapCase& c : kBitmapCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::create_directory(dir.File("out"));
        std::filesystem::create_directory(dir.File("editor"));
        const std::string bmp = dir.File(std::string(c.name) + ".bmp");
        WriteFileBytes(bmp, MakeBmp(c.bits, c.width, c.height));

        std::vector<std::string> args = c.options;
        // No names are passed, so the file and the array both take theirs from the bitmap's file
        // name.
        args.insert(args.end(),
                    {"-d", dir.File("out") + "/", "--save-set", dir.File("set.tlx"), bmp});
        const testing::ExportRun run = RunExportLibrary(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string out = dir.File("out") + "/" + c.name;
        EXPECT_EQ(run.out,
                  "wrote " + out + ".h\nwrote " + out + ".c\nwrote " + dir.File("set.tlx") + "\n");
        const COutput exported = ReadCOutput(dir.File("out"), c.name);

        // Without a set to save, the C comes straight from the bitmap's cells: the same bytes.
        std::filesystem::create_directory(dir.File("cells"));
        std::vector<std::string> cellArgs = c.options;
        cellArgs.insert(cellArgs.end(), {"-q", "-d", dir.File("cells"), bmp});
        EXPECT_EQ(RunExportLibrary(cellArgs).status, 0);
        EXPECT_EQ(ReadCOutput(dir.File("cells"), c.name), exported);

        StartedWorkspace s;
        // The last argument asks for 16 colours, which in this table goes with the 4-bit bitmaps.
        EditorImportAlone(s, bmp, c.settings, c.bits == 4);
        EXPECT_TRUE(s.view.messages.empty());
        EXPECT_EQ(exported, EditorGenerateC(s, dir.File("editor"), c.name, c.name));
        EXPECT_THAT(exported.source, HasSubstr(c.expected));

        // The editor's Save of the same set with the settings used.
        s.ws.cSource = {dir.File("out") + "/", c.name, c.name};
        s.ws.SaveSpriteSet(dir.File("editor.tlx"));
        EXPECT_EQ(ReadFileBytes(dir.File("set.tlx")), ReadFileBytes(dir.File("editor.tlx")));
    }
}

TEST(ExportMatchesEditor, ExecutableCutsABitmapInTheCurrentFolder) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("editor"));
    // This has to stay the sheet16 case: its file name and its 16 colours are written out below.
    const BitmapCase& c = kBitmapCases[0];
    WriteFileBytes(dir.File("sheet16.bmp"), MakeBmp(c.bits, c.width, c.height));

    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-q", "sheet16.bmp"});
    const testing::ExportRun run = RunExportExecutable(args, dir.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out + run.err, "");

    StartedWorkspace s;
    EditorImportAlone(s, dir.File("sheet16.bmp"), c.settings, true);
    EXPECT_EQ(ReadCOutput(dir.Path(), "sheet16"),
              EditorGenerateC(s, dir.File("editor"), "sheet16", "sheet16"));
}

}  // namespace
}  // namespace tilvane
