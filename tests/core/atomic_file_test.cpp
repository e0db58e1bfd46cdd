#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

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
        const auto outcome = WriteFileAtomically(target, std::string(100, 'x'), [&](const std::string&, const std::string&) {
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

namespace fs = std::filesystem;

fs::perms PermsOf(const std::string& path) {
    return fs::status(path).permissions();
}

struct TargetCase {
    const char* what;
    // Puts what the save meets into the folder and gives the path saved to.
    std::function<std::string(const TempDir&)> arrange;
    WriteOutcome outcome;
    // What must hold afterwards.
    std::function<void(const TempDir&)> check;
};

const TargetCase kTargetCases[] = {
    {"relative symlink: the file it points to is written, the link stays",
     [](const TempDir& d) {
         fs::create_directory(d.File("real"));
         WriteFileBytes(d.File("real/set.tlx"), "old");
         fs::create_symlink("real/set.tlx", d.File("link.tlx"));
         return d.File("link.tlx");
     },
     WriteOutcome::Written,
     [](const TempDir& d) {
         EXPECT_TRUE(fs::is_symlink(d.File("link.tlx")));
         EXPECT_EQ(ReadFileBytes(d.File("real/set.tlx")), "new");
         EXPECT_EQ(EntriesIn(d.File("real")), 1u) << "the temporary file went beside the target";
     }},
    {"chain of links, one absolute",
     [](const TempDir& d) {
         fs::create_directory(d.File("real"));
         WriteFileBytes(d.File("real/set.tlx"), "old");
         fs::create_symlink(d.File("real/set.tlx"), d.File("first.tlx"));
         fs::create_symlink("first.tlx", d.File("second.tlx"));
         return d.File("second.tlx");
     },
     WriteOutcome::Written,
     [](const TempDir& d) {
         EXPECT_TRUE(fs::is_symlink(d.File("first.tlx")));
         EXPECT_TRUE(fs::is_symlink(d.File("second.tlx")));
         EXPECT_EQ(ReadFileBytes(d.File("real/set.tlx")), "new");
     }},
    {"dangling symlink: the file it names is made",
     [](const TempDir& d) {
         fs::create_directory(d.File("real"));
         fs::create_symlink("real/new.tlx", d.File("link.tlx"));
         return d.File("link.tlx");
     },
     WriteOutcome::Written,
     [](const TempDir& d) {
         EXPECT_TRUE(fs::is_symlink(d.File("link.tlx")));
         EXPECT_EQ(ReadFileBytes(d.File("real/new.tlx")), "new");
     }},
    {"link loop",
     [](const TempDir& d) {
         fs::create_symlink("b.tlx", d.File("a.tlx"));
         fs::create_symlink("a.tlx", d.File("b.tlx"));
         return d.File("a.tlx");
     },
     WriteOutcome::CannotCreate,
     [](const TempDir& d) {
         EXPECT_TRUE(fs::is_symlink(d.File("a.tlx")));
         EXPECT_EQ(EntriesIn(d.Path()), 2u);
     }},
    {"FIFO: refused, never opened",
     [](const TempDir& d) {
         EXPECT_EQ(::mkfifo(d.File("pipe.tlx").c_str(), 0600), 0);
         return d.File("pipe.tlx");
     },
     WriteOutcome::NotPlainFile,
     [](const TempDir& d) {
         EXPECT_TRUE(fs::is_fifo(d.File("pipe.tlx")));
         EXPECT_EQ(EntriesIn(d.Path()), 1u);
     }},
    {"symlink to a FIFO",
     [](const TempDir& d) {
         EXPECT_EQ(::mkfifo(d.File("pipe").c_str(), 0600), 0);
         fs::create_symlink("pipe", d.File("link.tlx"));
         return d.File("link.tlx");
     },
     WriteOutcome::NotPlainFile,
     [](const TempDir& d) {
         EXPECT_TRUE(fs::is_fifo(d.File("pipe")));
         EXPECT_EQ(EntriesIn(d.Path()), 2u);
     }},
    {"mode 0600 is kept",
     [](const TempDir& d) {
         WriteFileBytes(d.File("secret.tlx"), "old");
         fs::permissions(d.File("secret.tlx"), fs::perms::owner_read | fs::perms::owner_write);
         return d.File("secret.tlx");
     },
     WriteOutcome::Written,
     [](const TempDir& d) {
         EXPECT_EQ(ReadFileBytes(d.File("secret.tlx")), "new");
         EXPECT_EQ(PermsOf(d.File("secret.tlx")), fs::perms::owner_read | fs::perms::owner_write);
     }},
    {"mode 0664 is kept through a link",
     [](const TempDir& d) {
         WriteFileBytes(d.File("shared.tlx"), "old");
         fs::permissions(d.File("shared.tlx"), fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read |
                                                   fs::perms::group_write | fs::perms::others_read);
         fs::create_symlink("shared.tlx", d.File("link.tlx"));
         return d.File("link.tlx");
     },
     WriteOutcome::Written,
     [](const TempDir& d) {
         EXPECT_EQ(PermsOf(d.File("shared.tlx")),
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                       fs::perms::group_write | fs::perms::others_read);
     }},
    {"a new file gets the mode the umask gives",
     [](const TempDir& d) { return d.File("fresh.tlx"); },
     WriteOutcome::Written,
     [](const TempDir& d) {
         EXPECT_EQ(PermsOf(d.File("fresh.tlx")), fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read |
                                                     fs::perms::others_read);
     }},
    {"name of 255 bytes, the longest a folder takes",
     [](const TempDir& d) {
         const std::string path = d.File(std::string(251, 'n') + ".tlx");
         WriteFileBytes(path, "old");
         return path;
     },
     WriteOutcome::Written,
     [](const TempDir& d) {
         EXPECT_EQ(ReadFileBytes(d.File(std::string(251, 'n') + ".tlx")), "new");
         EXPECT_EQ(EntriesIn(d.Path()), 1u);
     }},
};

TEST(AtomicFile, WhatThePathNames) {
    const mode_t previousMask = ::umask(022);
    for (const TargetCase& c : kTargetCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = c.arrange(dir);
        EXPECT_EQ(WriteFileAtomically(path, "new"), c.outcome);
        c.check(dir);
    }
    ::umask(previousMask);
}

TEST(AtomicFile, OwnerAndGroupAreKeptWherePermitted) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    const std::string target = dir.File("theirs.tlx");
    WriteFileBytes(target, "old");
    ASSERT_EQ(::chown(target.c_str(), 1234, 5678), 0);
    EXPECT_EQ(WriteFileAtomically(target, "new"), WriteOutcome::Written);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
}

// Writes the second file's bytes into a stream that fails after limit bytes.
TempStreamOpener SecondFails(std::streamsize limit) {
    auto calls = std::make_shared<int>(0);
    return [=](const std::string& temp, const std::string&) -> std::unique_ptr<std::ostream> {
        if (++*calls == 2) return std::make_unique<testing::FailingStream>(limit);
        return std::make_unique<std::ofstream>(temp, std::ios::binary);
    };
}

TEST(AtomicFile, FilesCommittedTogetherAreReplacedAllOrNone) {
    for (std::streamsize limit : {0, 3, 9}) {
        TempDir dir;
        WriteFileBytes(dir.File("a.h"), "old header");
        WriteFileBytes(dir.File("a.c"), "old source");
        const TempStreamOpener open = SecondFails(limit);
        AtomicFile header;
        AtomicFile source;
        ASSERT_TRUE(header.Open(dir.File("a.h"), open));
        ASSERT_TRUE(source.Open(dir.File("a.c"), open));
        header.Write("new header");
        source.Write("new ");
        source.Write("source");
        AtomicFile* const files[] = {&header, &source};
        EXPECT_EQ(CommitTogether(files),
                  (std::vector<WriteOutcome>{WriteOutcome::WriteFailed, WriteOutcome::WriteFailed}))
            << limit;
        EXPECT_EQ(ReadFileBytes(dir.File("a.h")), "old header") << limit;
        EXPECT_EQ(ReadFileBytes(dir.File("a.c")), "old source") << limit;
        EXPECT_EQ(EntriesIn(dir.Path()), 2u) << limit;
    }

    // Both written: both replaced. One that cannot be created does not hold the others back.
    TempDir dir;
    AtomicFile header;
    AtomicFile source;
    AtomicFile folder;
    ASSERT_TRUE(header.Open(dir.File("a.h")));
    ASSERT_TRUE(source.Open(dir.File("a.c")));
    EXPECT_FALSE(folder.Open(dir.Path().string()));
    header.Write("h");
    source.Write("c");
    AtomicFile* const files[] = {&header, &folder, &source};
    EXPECT_EQ(CommitTogether(files),
              (std::vector<WriteOutcome>{WriteOutcome::Written, WriteOutcome::CannotCreate,
                                         WriteOutcome::Written}));
    EXPECT_EQ(ReadFileBytes(dir.File("a.h")), "h");
    EXPECT_EQ(ReadFileBytes(dir.File("a.c")), "c");
}

TEST(AtomicFile, WrittenInPartsIsTheWhole) {
    TempDir dir;
    AtomicFile file;
    ASSERT_TRUE(file.Open(dir.File("parts.c")));
    const std::string big(300000, 'x');
    file.Write("start ");
    file.Write(big);
    EXPECT_EQ(file.Commit(" end"), WriteOutcome::Written);
    EXPECT_EQ(ReadFileBytes(dir.File("parts.c")), "start " + big + " end");
}

}  // namespace
}  // namespace tilvane
