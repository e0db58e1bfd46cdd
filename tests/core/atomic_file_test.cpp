/*
 * Checks that a file is replaced whole or not at all, for one file and for groups. An AtomicFile
 * is opened on a target, which makes a temporary file beside it, then written and committed;
 * Commit or CommitTogether moves the new file into place, and an object dropped before that
 * removes its temporary file. The tests bring about failures with failing streams, odd targets and
 * hooked rename and link steps. After each they check the outcome, the old contents and the number
 * of folder entries, which gives away a file left behind.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/atomic_file.h"
#include "core/atomic_file_steps.h"
#include "support/failing_stream.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Counts the direct entries of one folder, with links, pipes and subfolders as one each; what lies
// inside a subfolder is not counted.
size_t EntriesIn(const std::filesystem::path& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(AtomicFile, ReplacesTheTargetWhole) {
    TempDir dir;
    const std::string target = dir.File("set.tlx");
    // The old text is longer than the new one, so writing over it in place without shortening it
    // would leave a visible tail.
    WriteFileBytes(target, "old contents that are longer");
    EXPECT_EQ(WriteFileAtomically(target, "new"), WriteOutcome::Written);
    EXPECT_EQ(ReadFileBytes(target), "new");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary file is left behind";
}

// The file itself could be written to, but its folder takes no new entries, so the temporary file
// cannot be made. Overwriting in place as a way out would lose the old contents on a failure.
TEST(AtomicFile, UnwritableFolderLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    const std::string target = dir.File("set.tlx");
    WriteFileBytes(target, "keep me");
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(WriteFileAtomically(target, "new"), WriteOutcome::CannotCreate);
    // Write permission has to come back before the TempDir ends, or the file could not be removed
    // from it.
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
    // All limits are below the 100 bytes to be written: nothing fits, a little fits, or just the
    // last byte is missing.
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
        // The inner scope ends the object's life before the folder is counted again; its
        // destructor is what removes the temporary file.
        AtomicFile file;
        ASSERT_TRUE(file.Open(target));
        EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "the temporary file exists once opened";
    }
    EXPECT_EQ(ReadFileBytes(target), "keep me");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    AtomicFile never;
    // Commit on an object that was not opened reports a failure and needs no check by the caller
    // beforehand.
    EXPECT_EQ(never.Commit("x"), WriteOutcome::CannotCreate);
}

TEST(AtomicFile, RefusesAFolderAndAFileUnderAFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    WriteFileBytes(dir.File("plain"), "p");
    // One object serves both attempts, so a refused Open must leave it able to be opened again.
    AtomicFile file;
    EXPECT_FALSE(file.Open(dir.File("folder")));
    // Here a plain file stands where a folder is needed.
    EXPECT_FALSE(file.Open(dir.File("plain/set.tlx")));
    EXPECT_EQ(WriteFileAtomically(dir.File("folder"), "x"), WriteOutcome::CannotCreate);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

// A rename asks for write permission on the folder and not on the file, so it would replace a
// read-only file without complaint. The target's own mode has to be looked at to refuse it.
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
    // status follows links, so for a link this is the mode of the file it points to.
    return fs::status(path).permissions();
}

// One situation a save can meet. The arrange step runs in a fresh folder before the save, and
// check runs in the same folder after the outcome has been compared.
struct TargetCase {
    // Shown with a failed check, since the cases share one test body.
    const char* what;
    // Puts what the save meets into the folder and gives the path saved to.
    std::function<std::string(const TempDir&)> arrange;
    WriteOutcome outcome;
    // What must hold afterwards.
    std::function<void(const TempDir&)> check;
};

// The cases cover links, pipes, file modes and name length. Each save writes the text new, and for
// links the checks look both at the link and at the file behind it.
const TargetCase kTargetCases[] = {
    {"relative symlink: the file it points to is written, the link stays",
     [](const TempDir& d) {
         fs::create_directory(d.File("real"));
         WriteFileBytes(d.File("real/set.tlx"), "old");
         // A relative link counts from the folder the link is in, not from the working directory
         // of the process.
         fs::create_symlink("real/set.tlx", d.File("link.tlx"));
         return d.File("link.tlx");
     },
     WriteOutcome::Written,
     [](const TempDir& d) {
         EXPECT_TRUE(fs::is_symlink(d.File("link.tlx")));
         EXPECT_EQ(ReadFileBytes(d.File("real/set.tlx")), "new");
         // The temporary file belongs in the folder of the real file: a rename works within one
         // file system, and a link may lead to another.
         EXPECT_EQ(EntriesIn(d.File("real")), 1u) << "the temporary file went beside the target";
     }},
    {"chain of links, one absolute",
     [](const TempDir& d) {
         fs::create_directory(d.File("real"));
         WriteFileBytes(d.File("real/set.tlx"), "old");
         fs::create_symlink(d.File("real/set.tlx"), d.File("first.tlx"));
         // The save starts at second.tlx and goes by way of first.tlx to the real file. Stopping
         // after one step would replace first.tlx with a plain file.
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
         // The folder real exists but new.tlx does not, so the link leads to a name that can still
         // be created.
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
         // Each link points to the other, so following them has to end with a failure instead of
         // going on for ever.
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
         // With no reader, opening the pipe for writing would block, so its kind must be found out
         // without opening it.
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
         // The kind that counts is that of the file at the end of the link.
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
         // Under the umask of 022 a file newly made in the usual way is readable by others, so the
         // old mode has to be carried over or a private file would become public.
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
         // The opposite case: a umask of 022 takes away the group's write permission when a file
         // is created, so the mode has to be set on the new file explicitly.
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
         // There is no old mode to copy, so the usual 0666 without the bits of 022 leaves 0644.
         EXPECT_EQ(PermsOf(d.File("fresh.tlx")), fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read |
                                                     fs::perms::others_read);
     }},
    {"name of 255 bytes, the longest a folder takes",
     [](const TempDir& d) {
         // 251 letters and the four characters of .tlx make 255. A temporary name formed by adding
         // to the target's name would be too long here.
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
    // The umask belongs to the whole process. It is fixed so that the expected modes do not depend
    // on who runs the tests, and put back after the loop for the tests that follow.
    const mode_t previousMask = ::umask(022);
    for (const TargetCase& c : kTargetCases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the entry counts independent of the other cases.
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
    // The numbers need not belong to existing accounts; they only have to differ from root's,
    // which a newly made file would get.
    ASSERT_EQ(::chown(target.c_str(), 1234, 5678), 0);
    EXPECT_EQ(WriteFileAtomically(target, "new"), WriteOutcome::Written);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
}

// Writes the second file's bytes into a stream that fails after limit bytes.
TempStreamOpener SecondFails(std::streamsize limit) {
    // The count is shared through a pointer because the opener may be copied; each copy then still
    // sees the same number of calls.
    auto calls = std::make_shared<int>(0);
    return [=](const std::string& temp, const std::string&) -> std::unique_ptr<std::ostream> {
        // Depends on the order of the Open calls: the file opened second gets the failing stream.
        if (++*calls == 2) return std::make_unique<testing::FailingStream>(limit);
        return std::make_unique<std::ofstream>(temp, std::ios::binary);
    };
}

TEST(AtomicFile, FilesCommittedTogetherAreReplacedAllOrNone) {
    // The second file gets ten bytes, in parts of four and six. Limit 0 takes nothing, 3 runs out
    // in the first part and 9 in the second.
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
        // The array holds plain pointers, so the files must outlive the call; the outcomes come
        // back in the order of the array.
        AtomicFile* const files[] = {&header, &source};
        EXPECT_EQ(CommitTogether(files),
                  (std::vector<WriteOutcome>{WriteOutcome::WriteFailed, WriteOutcome::WriteFailed}))
            << limit;
        EXPECT_EQ(ReadFileBytes(dir.File("a.h")), "old header") << limit;
        EXPECT_EQ(ReadFileBytes(dir.File("a.c")), "old source") << limit;
        EXPECT_EQ(EntriesIn(dir.Path()), 2u) << limit;
    }

    // Both written: both replaced.
    TempDir dir;
    // This folder starts empty, so the two entries at the end are the new files themselves.
    AtomicFile header;
    AtomicFile source;
    ASSERT_TRUE(header.Open(dir.File("a.h")));
    ASSERT_TRUE(source.Open(dir.File("a.c")));
    header.Write("h");
    source.Write("c");
    AtomicFile* const files[] = {&header, &source};
    EXPECT_EQ(CommitTogether(files),
              (std::vector<WriteOutcome>{WriteOutcome::Written, WriteOutcome::Written}));
    EXPECT_EQ(ReadFileBytes(dir.File("a.h")), "h");
    EXPECT_EQ(ReadFileBytes(dir.File("a.c")), "c");
    EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "no old file is left aside";
}

// A file of the group that cannot be created (a folder, a pipe, a missing
// folder) keeps the others from replacing theirs; each keeps its own outcome.
TEST(AtomicFile, OneFileThatCannotBeCreatedHoldsTheGroupBack) {
    TempDir dir;
    WriteFileBytes(dir.File("a.h"), "old header");
    WriteFileBytes(dir.File("a.c"), "old source");
    fs::create_directory(dir.File("folder"));
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    // For each blocker, the outcome that its own entry in the result must have.
    const std::pair<std::string, WriteOutcome> blockers[] = {
        {dir.File("folder"), WriteOutcome::CannotCreate},
        {dir.File("pipe"), WriteOutcome::NotPlainFile},
        {dir.File("no/such/a.x"), WriteOutcome::CannotCreate},
    };
    for (const auto& [path, outcome] : blockers) {
        AtomicFile header;
        AtomicFile blocked;
        AtomicFile source;
        ASSERT_TRUE(header.Open(dir.File("a.h")));
        // The refused file still goes into the group. It remembers why it was refused, and its
        // presence is what holds the other two back.
        EXPECT_FALSE(blocked.Open(path));
        ASSERT_TRUE(source.Open(dir.File("a.c")));
        header.Write("new header");
        source.Write("new source");
        // The blocked file stands in the middle, so files both before and after it are seen to be
        // kept.
        AtomicFile* const files[] = {&header, &blocked, &source};
        EXPECT_EQ(CommitTogether(files),
                  (std::vector<WriteOutcome>{WriteOutcome::WriteFailed, outcome,
                                             WriteOutcome::WriteFailed}))
            << path;
        EXPECT_EQ(ReadFileBytes(dir.File("a.h")), "old header") << path;
        EXPECT_EQ(ReadFileBytes(dir.File("a.c")), "old source") << path;
        // The two old files, the folder and the pipe.
        EXPECT_EQ(EntriesIn(dir.Path()), 4u) << path;
    }
}

// Puts the system's rename and link back when a test ends.
struct FileStepsHooked {
    // The hooks apply to the whole process, and an empty function brings back the system's own
    // step. Doing this in a destructor also covers a test that an ASSERT ends early.
    ~FileStepsHooked() {
        SetRenameStepForTesting({});
        SetLinkStepForTesting({});
    }
};

// Passes the flags on to the system, which plain rename cannot do. Flags of 0 replace the target,
// and RENAME_EXCHANGE swaps the two names. A failure gives -1 and sets errno, as the hooks below
// do as well.
int SystemRename(const std::string& from, const std::string& to, unsigned int flags) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags);
}

// How the file system lets an old file be kept aside.
enum class Aside { Exchange, Link, MoveAway };

const char* AsideName(Aside aside) {
    switch (aside) {
        case Aside::Exchange:
            return "exchange";
        case Aside::Link:
            return "no exchange: hard link";
        case Aside::MoveAway:
            return "neither exchange nor links";
    }
    return "";
}

// The steps of a file system of that kind, where renaming onto failAt (when
// given) fails as a busy mount does. Renames are counted into renames.
void HookFileSteps(Aside aside, std::string failAt, std::shared_ptr<int> renames = {}) {
    SetRenameStepForTesting(
        [=](const std::string& from, const std::string& to, unsigned int flags) {
            // Counted before the failures below, so a refused attempt is included.
            if (renames) ++*renames;
            // EINVAL is what renameat2 gives on a file system that cannot exchange, and it comes
            // before the check of failAt, so such a file system refuses an exchange for every
            // name.
            if (aside != Aside::Exchange && (flags & RENAME_EXCHANGE) != 0) {
                errno = EINVAL;
                return -1;
            }
            // Both directions fail, so moving the old file away from failAt is refused just like
            // moving the new one onto it.
            if (!failAt.empty() && (to == failAt || from == failAt)) {
                errno = EBUSY;
                return -1;
            }
            return SystemRename(from, to, flags);
        });
    // link reports EPERM on a file system without hard links. For the other kinds the link step is
    // left as it is, so a refusal set earlier has to be undone by FileStepsHooked first.
    if (aside == Aside::MoveAway) {
        SetLinkStepForTesting([](const std::string&, const std::string&) {
            errno = EPERM;
            return -1;
        });
    }
}

// Three files committed together; commits and says whether all were written.
bool CommitThree(const TempDir& dir) {
    AtomicFile set;
    AtomicFile header;
    AtomicFile source;
    EXPECT_TRUE(set.Open(dir.File("a.tlx")));
    EXPECT_TRUE(header.Open(dir.File("a.h")));
    EXPECT_TRUE(source.Open(dir.File("a.c")));
    set.Write("new set");
    header.Write("new header");
    source.Write("new source");
    // The order matters to the tests that fail at one file: a.tlx comes first, then a.h, then a.c.
    AtomicFile* const files[] = {&set, &header, &source};
    const std::vector<WriteOutcome> outcomes = CommitTogether(files);
    const std::vector<WriteOutcome> none(3, WriteOutcome::WriteFailed);
    const std::vector<WriteOutcome> all(3, WriteOutcome::Written);
    // A mixture of written and failed files is ruled out here for all callers, so the returned
    // bool tells the whole outcome.
    EXPECT_TRUE(outcomes == none || outcomes == all);
    return outcomes == all;
}

TEST(AtomicFile, GroupReplacedWholeWhicheverWayTheOldFilesAreKeptAside) {
    for (const Aside aside : {Aside::Exchange, Aside::Link, Aside::MoveAway}) {
        SCOPED_TRACE(AsideName(aside));
        // Made anew in each round, so the steps of one kind are gone before the next kind is set
        // up.
        FileStepsHooked hooked;
        HookFileSteps(aside, "");
        TempDir dir;
        WriteFileBytes(dir.File("a.h"), "old header");
        // Differs from the mode a new file would commonly get, so a mode that is not carried over
        // shows up.
        fs::permissions(dir.File("a.h"), fs::perms::owner_read | fs::perms::owner_write);
        WriteFileBytes(dir.File("real.c"), "old source");
        fs::create_symlink("real.c", dir.File("a.c"));
        // A second name of the old header, made before the save.
        fs::create_hard_link(dir.File("a.h"), dir.File("other.h"));

        EXPECT_TRUE(CommitThree(dir));
        EXPECT_EQ(ReadFileBytes(dir.File("a.tlx")), "new set");
        EXPECT_EQ(ReadFileBytes(dir.File("a.h")), "new header");
        EXPECT_EQ(ReadFileBytes(dir.File("real.c")), "new source");
        EXPECT_TRUE(fs::is_symlink(dir.File("a.c")));
        EXPECT_EQ(PermsOf(dir.File("a.h")), fs::perms::owner_read | fs::perms::owner_write);
        // Both names belonged to one file. Writing into it in place would have changed other.h
        // too; putting a new file under a.h leaves it alone.
        EXPECT_EQ(ReadFileBytes(dir.File("other.h")), "old header")
            << "the other name keeps the old file";
        // a.tlx, a.h, the link a.c, real.c and other.h.
        EXPECT_EQ(EntriesIn(dir.Path()), 5u) << "no old file or temporary file is left";
    }
}

// A rename failing after others succeeded (a busy mount, a sticky folder)
// puts the ones before it back: the old files, and no file where there was none.
TEST(AtomicFile, LaterRenameFailingPutsTheEarlierOldFilesBack) {
    for (const Aside aside : {Aside::Exchange, Aside::Link, Aside::MoveAway}) {
        // Failing at a.h leaves a.tlx to be undone; failing at a.c leaves a.tlx and a.h, one new
        // and one replaced.
        for (const char* failing : {"a.h", "a.c"}) {
            SCOPED_TRACE(std::string(AsideName(aside)) + ", failing at " + failing);
            FileStepsHooked hooked;
            TempDir dir;
            HookFileSteps(aside, dir.File(failing));
            // a.tlx is new; a.h and a.c are replaced.
            WriteFileBytes(dir.File("a.h"), "old header");
            WriteFileBytes(dir.File("a.c"), "old source");
            fs::permissions(dir.File("a.c"), fs::perms::owner_read | fs::perms::owner_write);

            EXPECT_FALSE(CommitThree(dir));
            // Undoing a new file means removing it, as there is no old one to put back.
            EXPECT_FALSE(fs::exists(dir.File("a.tlx"))) << "a file that was not there is gone";
            EXPECT_EQ(ReadFileBytes(dir.File("a.h")), "old header");
            EXPECT_EQ(ReadFileBytes(dir.File("a.c")), "old source");
            // The old file has to return with its own mode, and not just its contents.
            EXPECT_EQ(PermsOf(dir.File("a.c")), fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "no old file or temporary file is left";
        }
    }
}

// The same with the system's own failure: a folder took the source's name
// after it was opened.
TEST(AtomicFile, TargetTurnedFolderAfterOpenFailsTheGroupAndKeepsTheOldFiles) {
    TempDir dir;
    WriteFileBytes(dir.File("a.h"), "old header");
    WriteFileBytes(dir.File("a.c"), "old source");
    AtomicFile header;
    AtomicFile source;
    ASSERT_TRUE(header.Open(dir.File("a.h")));
    ASSERT_TRUE(source.Open(dir.File("a.c")));
    header.Write("new header");
    source.Write("new source");
    // Done between Open and the commit, so the checks made by Open can no longer catch it.
    fs::remove(dir.File("a.c"));
    // A plain rename of a file onto a folder fails, but an exchange can swap the two, so the
    // folder must still end up under its own name with its contents.
    fs::create_directory(dir.File("a.c"));
    WriteFileBytes(dir.File("a.c/inside"), "kept");
    AtomicFile* const files[] = {&header, &source};
    EXPECT_EQ(CommitTogether(files),
              (std::vector<WriteOutcome>{WriteOutcome::WriteFailed, WriteOutcome::WriteFailed}));
    EXPECT_EQ(ReadFileBytes(dir.File("a.h")), "old header");
    EXPECT_EQ(ReadFileBytes(dir.File("a.c/inside")), "kept");
    // a.h and the folder a.c; neither a temporary file nor a folder moved aside may remain.
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

TEST(AtomicFile, SingleFileIsRenamedOnceWithNothingKeptAside) {
    FileStepsHooked hooked;
    // Shared with the hook, which holds its own copy of the pointer and adds to the same number.
    auto renames = std::make_shared<int>(0);
    HookFileSteps(Aside::Exchange, "", renames);
    TempDir dir;
    WriteFileBytes(dir.File("set.tlx"), "old");
    fs::create_hard_link(dir.File("set.tlx"), dir.File("other.tlx"));
    EXPECT_EQ(WriteFileAtomically(dir.File("set.tlx"), "new"), WriteOutcome::Written);
    // With one file there is nothing to undo after its rename has worked, so no exchange and no
    // second move is needed.
    EXPECT_EQ(*renames, 1);
    EXPECT_EQ(ReadFileBytes(dir.File("set.tlx")), "new");
    EXPECT_EQ(ReadFileBytes(dir.File("other.tlx")), "old");

    // Takes the place of the counting hook. The rename onto the target now fails after the text
    // was written, so the outcome is a failed write and the file of the first save stays.
    HookFileSteps(Aside::Exchange, dir.File("set.tlx"));
    EXPECT_EQ(WriteFileAtomically(dir.File("set.tlx"), "newer"), WriteOutcome::WriteFailed);
    EXPECT_EQ(ReadFileBytes(dir.File("set.tlx")), "new");
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

TEST(AtomicFile, WrittenInPartsIsTheWhole) {
    TempDir dir;
    AtomicFile file;
    ASSERT_TRUE(file.Open(dir.File("parts.c")));
    // Much longer than the texts around it, so the order of small and large parts is tested as
    // well.
    const std::string big(300000, 'x');
    file.Write("start ");
    file.Write(big);
    // The text given to Commit goes after all that was written before, so the last part needs no
    // Write of its own.
    EXPECT_EQ(file.Commit(" end"), WriteOutcome::Written);
    EXPECT_EQ(ReadFileBytes(dir.File("parts.c")), "start " + big + " end");
}

}  // namespace
}  // namespace tilvane
