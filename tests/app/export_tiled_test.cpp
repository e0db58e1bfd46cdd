// The Tiled forms from the command line: a map written for Tiled and read
// back gives the same map C, and what cannot be a GBA map is refused with a
// message and nothing written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/export_test_support.h"
#include "app/tiled_projects.h"
#include "formats/indexed_image.h"
#include "formats/sprite_set_load.h"

namespace tilvane {
namespace {

using testing::COutput;
using ::testing::HasSubstr;
using testing::ReadCOutput;
using testing::ReadFileBytes;
using testing::RunExportExecutable;
using testing::RunExportLibrary;
using testing::TempDir;
using testing::TiledProject;
using testing::TiledTestMap;
using testing::TiledTestTiles;
using testing::WriteFileBytes;

struct RoundTripCase {
    bool rotateScale;
    int sizeIndex;
    bool sixteen;
    const char* extension;
};

std::string Name(const RoundTripCase& c) {
    return std::string(c.rotateScale ? "rotate/scale" : "text") + " size " +
           std::to_string(c.sizeIndex) + (c.sixteen ? ", 16 colours, " : ", 256 colours, ") +
           c.extension;
}

// .tlm -> Tiled -> .tlm: the map form writes the same C for the map read back
// with the set read back as for the map and set it began with.
TEST(ExportTiled, RoundTripGivesTheSameMapCByteForByte) {
    std::vector<RoundTripCase> cases;
    for (int size = 0; size < 4; ++size) {
        cases.push_back({false, size, true, size % 2 == 0 ? ".tmx" : ".tmj"});
        cases.push_back({false, size, false, size % 2 == 0 ? ".tmj" : ".tmx"});
        cases.push_back({true, size, false, size % 2 == 0 ? ".tmx" : ".tmj"});
    }
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(Name(c));
        const int tileCount = c.rotateScale ? 256 : 300;
        TiledProject project(TiledTestTiles(tileCount, c.sixteen),
                             TiledTestMap(c.rotateScale, c.sizeIndex, tileCount));
        const std::string tiled = project.dir.File(std::string("level") + c.extension);
        testing::ExportRun run =
            RunExportLibrary({"to-tiled", project.map, "--tiles", project.set, "-o", tiled});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "wrote " + tiled + "\nwrote " + project.dir.File("level.png") + " (" +
                               std::to_string(tileCount) + " tiles)\n");

        std::vector<std::string> back = {"tiled",
                                         tiled,
                                         "-q",
                                         "--save-set",
                                         project.dir.File("back.tlx"),
                                         "--save-map",
                                         project.dir.File("back.tlm")};
        if (c.rotateScale) back.push_back("--rotate-scale");
        run = RunExportLibrary(back);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out + run.err, "");

        std::filesystem::create_directory(project.dir.File("first"));
        std::filesystem::create_directory(project.dir.File("back"));
        run = RunExportLibrary({"map", project.map, "--tiles", project.set, "-q", "-d",
                                project.dir.File("first"), "-f", "level", "-a", "bg"});
        ASSERT_EQ(run.status, 0) << run.err;
        run = RunExportLibrary({"map", project.dir.File("back.tlm"), "--tiles",
                                project.dir.File("back.tlx"), "-q", "-d", project.dir.File("back"),
                                "-f", "level", "-a", "bg"});
        ASSERT_EQ(run.status, 0) << run.err;
        const COutput first = ReadCOutput(project.dir.File("first"), "level");
        ASSERT_FALSE(first.source.empty());
        EXPECT_EQ(ReadCOutput(project.dir.File("back"), "level"), first);

        // The tiles come back too: pixels, banks and the colours they show.
        const SpriteSetLoad original = LoadSpriteSetFile(project.set);
        const SpriteSetLoad returned = LoadSpriteSetFile(project.dir.File("back.tlx"));
        ASSERT_TRUE(original.document && returned.document);
        const SpriteSet& a = original.document->set;
        const SpriteSet& b = returned.document->set;
        ASSERT_EQ(b.Count(), a.Count());
        EXPECT_EQ(b.is16Colour, a.is16Colour);
        EXPECT_EQ(b.palette, a.palette);
        for (int t = 0; t < a.Count(); ++t) {
            EXPECT_EQ(b.At(t).Block(), a.At(t).Block()) << "tile " << t;
            EXPECT_EQ(b.At(t).GetBank(), a.At(t).GetBank()) << "tile " << t;
        }
    }
}

}  // namespace
}  // namespace tilvane
