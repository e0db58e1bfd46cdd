/*
 * Checks that the exporter settles whether all its outputs can be written before it writes any.
 * Each refused run gets a fresh folder: two input files are written, the case adds its own links,
 * files or folders, and a snapshot of the folder taken before the run is compared with one taken
 * after it, along with the status and the exact message. Two more tests cover a run whose outputs
 * are distinct and do get written, and a picture that would give more sprites than a set file
 * holds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "app/bmp_bytes.h"
#include "app/export_test_support.h"
#include "formats/sprite_set_file.h"

namespace tilvane {
namespace {

namespace fs = std::filesystem;
using testing::MakeBmp;
using testing::ReadFileBytes;
using testing::RunExportLibrary;
using testing::TempDir;
using testing::WriteFileBytes;

// Every file under the folder with its bytes (links as "-> target").
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        // Links have to be asked about first, because is_regular_file follows them: a link to a
        // file would be recorded as that file's bytes, and replacing the link by a copy would go
        // unnoticed. Folders are recorded by name, so a new empty one shows too.
        if (entry.is_symlink())
            contents[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            contents[name] = ReadFileBytes(entry.path().string());
        else
            contents[name] = "(other)";
    }
    return contents;
}

// The search resumes behind the inserted folder, so replaced text is not searched again.
std::string InFolder(std::string text, const std::string& folder) {
    for (size_t at = text.find("<D>"); at != std::string::npos;
         at = text.find("<D>", at + folder.size()))
        text.replace(at, 3, folder);
    return text;
}

struct OutputRefusal {
    const char* what;
    // Puts what the run meets into the folder, beside sprites.bmp and set.tlx.
    std::function<void(const TempDir&)> arrange;
    std::vector<std::string> args;  // <D> stands for the folder
    const char* err;                // <D> for the folder
};

// Two outputs must not be one file, and no output may be the input, whether through equal names,
// another spelling such as ./ in the path, a symbolic link or a hard link. Comparing the path
// texts would find only the first. A dangling link counts too, since writing through it would
// create the source it points to. The other runs name a place that cannot be written, and one such
// output holds back the rest: with a folder in the place of out.h, new.tlx is not saved either.
const OutputRefusal kOutputRefusals[] = {
    {"the set file over its own C source",
     [](const TempDir&) {},
     {"<D>/sprites.bmp", "-d", "<D>", "-f", "out", "--save-set", "<D>/out.c"},
     "tilvane-export: <D>/out.c and <D>/out.c are the same file; give each output a file of its "
     "own\n"},
    {"the set file over its own header, by another name",
     [](const TempDir&) {},
     {"<D>/sprites.bmp", "-d", "<D>", "-f", "out", "--save-set", "<D>/./out.h"},
     "tilvane-export: <D>/out.h and <D>/./out.h are the same file; give each output a file of "
     "its own\n"},
    {"the set file over the input bitmap",
     [](const TempDir&) {},
     {"<D>/sprites.bmp", "-d", "<D>", "--save-set", "<D>/sprites.bmp"},
     "tilvane-export: <D>/sprites.bmp is the input file itself; it would be overwritten\n"},
    {"the set file over the input set file",
     [](const TempDir&) {},
     {"<D>/set.tlx", "--save-set", "<D>/set.tlx"},
     "tilvane-export: <D>/set.tlx is the input file itself; it would be overwritten\n"},
    {"the set file through a link to the input",
     [](const TempDir& d) { fs::create_symlink("sprites.bmp", d.File("link.tlx")); },
     {"<D>/sprites.bmp", "-d", "<D>", "--save-set", "<D>/link.tlx"},
     "tilvane-export: <D>/link.tlx is the input file itself; it would be overwritten\n"},
    {"the header a link to the source",
     [](const TempDir& d) {
         // The source exists beforehand, so the link has a target and its old text must survive
         // the refusal.
         WriteFileBytes(d.File("out.c"), "old source");
         fs::create_symlink("out.c", d.File("out.h"));
     },
     {"<D>/sprites.bmp", "-d", "<D>", "-f", "out"},
     "tilvane-export: <D>/out.h and <D>/out.c are the same file; give each output a file of its "
     "own\n"},
    {"the header a dangling link to the source",
     [](const TempDir& d) { fs::create_symlink("out.c", d.File("out.h")); },
     {"<D>/sprites.bmp", "-d", "<D>", "-f", "out"},
     "tilvane-export: <D>/out.h and <D>/out.c are the same file; give each output a file of its "
     "own\n"},
    {"the header a hard link of the source",
     [](const TempDir& d) {
         // A hard link can be made only to a file that exists. Afterwards both names are equal and
         // neither is marked as a link, so reading link targets would not find this pair.
         WriteFileBytes(d.File("out.c"), "old source");
         fs::create_hard_link(d.File("out.c"), d.File("out.h"));
     },
     {"<D>/sprites.bmp", "-d", "<D>", "-f", "out"},
     "tilvane-export: <D>/out.h and <D>/out.c are the same file; give each output a file of its "
     "own\n"},
    {"the source a hard link of the input",
     [](const TempDir& d) { fs::create_hard_link(d.File("sprites.bmp"), d.File("out.c")); },
     {"<D>/sprites.bmp", "-d", "<D>", "-f", "out"},
     "tilvane-export: <D>/out.c is the input file itself; it would be overwritten\n"},
    {"a device as the set file",
     [](const TempDir&) {},
     {"<D>/sprites.bmp", "-d", "<D>", "--save-set", "/dev/null"},
     "tilvane-export: Failed to open file It is not a plain file (a device or a pipe), so it was "
     "left alone.\n"},
    {"a set file in a folder that does not exist",
     [](const TempDir&) {},
     {"<D>/sprites.bmp", "-d", "<D>", "--save-set", "<D>/none/set.tlx"},
     "tilvane-export: Failed to open file\n"},
    {"a header that cannot be made: the set file is not saved either",
     [](const TempDir& d) { fs::create_directory(d.File("out.h")); },
     {"<D>/sprites.bmp", "-d", "<D>", "-f", "out", "--save-set", "<D>/new.tlx"},
     "tilvane-export: Failed to create header file\n"},
    {"a C folder that does not exist",
     [](const TempDir&) {},
     {"<D>/sprites.bmp", "-d", "<D>/out/", "--save-set", "<D>/new.tlx"},
     "tilvane-export: The folder \"<D>/out/\" given with -d does not exist; nothing was "
     "written\n"},
    {"a C folder that is a file",
     [](const TempDir&) {},
     {"<D>/set.tlx", "-d", "<D>/sprites.bmp"},
     "tilvane-export: The folder \"<D>/sprites.bmp\" given with -d is not a folder; nothing was "
     "written\n"},
    {"the screen form's C folder that does not exist",
     [](const TempDir&) {},
     {"screen", "<D>/sprites.bmp", "--map-size", "256x256", "--save-set", "<D>/s.tlx", "--save-map",
      "<D>/m.tlm", "-f", "bg", "-d", "<D>/out"},
     "tilvane-export: The folder \"<D>/out\" given with -d does not exist; nothing was "
     "written\n"},
};

// Each run is refused before any file is written: the C, the set file and
// the input stay as they were.
TEST(ExportOutputs, SpriteFormRefusesOutputsAtOneFileOrAtTheInputBeforeWriting) {
    for (const OutputRefusal& r : kOutputRefusals) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        const std::string folder = dir.Path().string();
        WriteFileBytes(dir.File("sprites.bmp"), MakeBmp(4, 16, 8));
        WriteFileBytes(dir.File("set.tlx"),
                       FormatSpriteSetFile(SpriteSet::MakeInitial(), {"", "ships", "ship"}));
        // The inputs must be in place by now, as some cases link to them, and the snapshot must
        // come after this step, or the case's own files would count as changes.
        r.arrange(dir);
        const auto before = Contents(dir.Path());
        std::vector<std::string> args;
        for (const std::string& arg : r.args) args.push_back(InFolder(arg, folder));

        const testing::ExportRun run = RunExportLibrary(args);
        // Status 1 throughout: these command lines are well formed, and what is refused is where
        // their outputs would go.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, InFolder(r.err, folder));
        EXPECT_EQ(Contents(dir.Path()), before);
    }
}

// The counterpart of the refusals: three outputs that share a folder and the stem out but differ
// in extension are separate files, and they are reported in the order header, source, set file.
TEST(ExportOutputs, SetFileAndCOfDistinctFilesAreAllWritten) {
    TempDir dir;
    WriteFileBytes(dir.File("sprites.bmp"), MakeBmp(4, 16, 8));
    const testing::ExportRun run =
        RunExportLibrary({dir.File("sprites.bmp"), "--multiple", "-d", dir.Path().string(), "-f",
                          "out", "--save-set", dir.File("out.tlx")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + dir.File("out.h") + "\nwrote " + dir.File("out.c") + "\nwrote " +
                           dir.File("out.tlx") + "\n");
    EXPECT_THAT(ReadFileBytes(dir.File("out.tlx")), ::testing::StartsWith("%$TLX_FILE$%\n"));
}

// 2048 x 2056 pixels cut as 8 x 8 give 65,792 sprites, more than a set file
// holds: refused from the picture's size, before 270 MB of sprites are cut.
TEST(ExportOutputs, SetOfMoreSpritesThanAFileHoldsIsRefusedBeforeItIsCut) {
    // At this width a row of cells gives 256 sprites, so 256 rows would just reach the limit of
    // 65536, and this picture has 257. Its pixels are all 0, since the refusal depends on the size
    // alone.
    TempDir dir;
    WriteFileBytes(dir.File("big.bmp"), MakeBmp(4, 2048, 2056, [](int, int) { return 0; }));
    const testing::ExportRun run =
        RunExportLibrary({dir.File("big.bmp"), "--multiple", "-d", dir.Path().string(),
                          "--save-set", dir.File("big.tlx")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "tilvane-export: This sprite set has more than 65536 sprites and cannot be saved.\n");
    // The bitmap alone is left: the C is held back as well, although the limit is that of the set
    // file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
}  // namespace tilvane
