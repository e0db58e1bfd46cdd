#include <gtest/gtest.h>

#include <filesystem>

#include "core/atomic_file.h"
#include "support/failing_stream.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

size_t EntriesIn(const std::filesystem::path& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(AtomicFile, ReplacesTheTargetWhole) {
    TempDir dir;
    const std::string target = dir.File("set.tlx");
    WriteFileBytes(target, "old contents that are longer");
    EXPECT_EQ(WriteFileAtomically(target, "new"), WriteOutcome::Written);
    EXPECT_EQ(ReadFileBytes(target), "new");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary file is left behind";
}

TEST(AtomicFile, UnwritableFolderLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    const std::string target = dir.File("set.tlx");
    WriteFileBytes(target, "keep me");
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(WriteFileAtomically(target, "new"), WriteOutcome::CannotCreate);
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFileBytes(target), "keep me");
}

TEST(AtomicFile, MissingFolderCannotBeCreated) {
    TempDir dir;
    EXPECT_EQ(WriteFileAtomically(dir.File("no/such/folder/set.tlx"), "x"), WriteOutcome::CannotCreate);
}

TEST(AtomicFile, WriteFailingMidwayLeavesTheOldFileByteForByte) {
    TempDir dir;
    const std::string target = dir.File("set.tlx");
    WriteFileBytes(target, "previous bytes");
    for (std::streamsize limit : {0, 1, 5, 99}) {
        const auto outcome = WriteFileAtomically(target, std::string(100, 'x'), [&](const std::string&) {
            return std::make_unique<testing::FailingStream>(limit);
        });
        EXPECT_EQ(outcome, WriteOutcome::WriteFailed) << limit;
        EXPECT_EQ(ReadFileBytes(target), "previous bytes") << limit;
        EXPECT_EQ(EntriesIn(dir.Path()), 1u) << limit;
    }
}

TEST(AtomicFile, OpenedButNeverCommittedLeavesTheTargetAlone) {
    TempDir dir;
    const std::string target = dir.File("set.tlx");
    WriteFileBytes(target, "keep me");
    {
        AtomicFile file;
        ASSERT_TRUE(file.Open(target));
        EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "the temporary file exists once opened";
    }
    EXPECT_EQ(ReadFileBytes(target), "keep me");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    AtomicFile never;
    EXPECT_EQ(never.Commit("x"), WriteOutcome::CannotCreate);
}

TEST(AtomicFile, RefusesAFolderAndAFileUnderAFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    WriteFileBytes(dir.File("plain"), "p");
    AtomicFile file;
    EXPECT_FALSE(file.Open(dir.File("folder")));
    EXPECT_FALSE(file.Open(dir.File("plain/set.tlx")));
    EXPECT_EQ(WriteFileAtomically(dir.File("folder"), "x"), WriteOutcome::CannotCreate);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

TEST(AtomicFile, ReadOnlyTargetIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only files";
    TempDir dir;
    const std::string target = dir.File("set.tlx");
    WriteFileBytes(target, "read only");
    std::filesystem::permissions(target, std::filesystem::perms::owner_read);
    EXPECT_EQ(WriteFileAtomically(target, "new"), WriteOutcome::CannotCreate);
    EXPECT_EQ(ReadFileBytes(target), "read only");
}

}  // namespace
}  // namespace tilvane
