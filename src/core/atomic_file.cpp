#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <utility>

#include "core/atomic_file_steps.h"

namespace tilvane {

namespace {

// As the kernel's own limit on links followed in one path.
constexpr int kMaxLinkHops = 40;

// Short and fixed, so a target name near the file system's limit still has a
// temporary name; the dot keeps it out of listings while it exists.
constexpr std::string_view kTempPattern = ".tilvane-XXXXXX";

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file that writing to path changes: path itself, or the end of its chain
// of symbolic links, which for a dangling link is the file it names. Nothing
// for a loop or a link that cannot be read.
std::optional<std::string> FollowLinks(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::error_code error;
        std::string link = std::filesystem::read_symlink(path, error).string();
        if (error || link.empty()) return std::nullopt;
        path = link.front() == '/' ? std::move(link) : FolderOf(path) + link;
    }
    return std::nullopt;
}

// What the target is now: nothing yet, a plain file to replace, or refused.
struct TargetState {
    std::optional<WriteOutcome> refusal;
    std::optional<struct stat> existing;
};

TargetState InspectTarget(const std::string& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return {};
        return {WriteOutcome::CannotCreate, std::nullopt};
    }
    // Plain creation over a folder or a read-only file would fail; the rename
    // alone would replace either without a word.
    if (S_ISDIR(info.st_mode)) return {WriteOutcome::CannotCreate, std::nullopt};
    if (!S_ISREG(info.st_mode)) return {WriteOutcome::NotPlainFile, std::nullopt};
    if (::access(target.c_str(), W_OK) != 0) return {WriteOutcome::CannotCreate, std::nullopt};
    return {std::nullopt, info};
}

// The old file's mode, owner and group; a new file gets what creating it
// would have given. Failures to set them are not failures of the save.
void TakeOverAttributes(int fd, const std::optional<struct stat>& existing) {
    if (!existing) {
        // umask can only be read by setting it; the program has one thread
        // that creates files.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        (void)::fchmod(fd, 0666 & ~mask);
        return;
    }
    mode_t mode = existing->st_mode & 07777;
    if (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid()) {
        if (::fchown(fd, existing->st_uid, existing->st_gid) != 0) {
            // Not the owner's file any more: no set-id bits for the one saving it.
            mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
            if (::fchown(fd, static_cast<uid_t>(-1), existing->st_gid) != 0) mode &= ~S_ISGID;
        }
    }
    (void)::fchmod(fd, mode);
}

RenameStep& RenameOverride() {
    static RenameStep step;
    return step;
}

int Rename(const std::string& from, const std::string& to, unsigned int flags) {
    if (const RenameStep& step = RenameOverride()) return step(from, to, flags);
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags);
}

LinkStep& LinkOverride() {
    static LinkStep step;
    return step;
}

int Link(const std::string& existing, const std::string& name) {
    if (const LinkStep& step = LinkOverride()) return step(existing, name);
    return ::link(existing.c_str(), name.c_str());
}

// A name beside target that nothing holds yet is tried until one is free.
std::string AsideCandidate(const std::string& target) {
    static std::minstd_rand random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = FolderOf(target);
    name += kTempPattern.substr(0, kTempPattern.find('X'));
    for (int i = 0; i < 6; ++i) name.push_back(kLetters[random() % (sizeof kLetters - 1)]);
    return name;
}

// A second name for target's file, so it outlives the rename over target.
std::optional<std::string> LinkAside(const std::string& target) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = AsideCandidate(target);
        if (Link(target, name) == 0) return name;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

}  // namespace

AtomicFile::~AtomicFile() {
    Discard();
}

void AtomicFile::Discard() {
    out.reset();
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!temp.empty()) std::remove(temp.c_str());
    temp.clear();
    // An old file that could not be put back keeps its other name.
    aside.clear();
    placed = Placed::No;
    failed = false;
}

bool AtomicFile::Open(const std::string& path, const TempStreamOpener& open) {
    Discard();
    openFailure = WriteOutcome::CannotCreate;
    const std::optional<std::string> followed = FollowLinks(path);
    if (!followed) return false;
    const TargetState state = InspectTarget(*followed);
    if (state.refusal) {
        openFailure = *state.refusal;
        return false;
    }

    std::string pattern = FolderOf(*followed);
    pattern += kTempPattern;
    // O_EXCL underneath: never writes through a name that someone else holds.
    const int made = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (made < 0) return false;
    fd = made;
    temp = pattern;
    TakeOverAttributes(fd, state.existing);
    if (open) {
        out = open(temp, *followed);
        if (!out || !*out) {
            Discard();
            return false;
        }
    }
    target = *followed;
    return true;
}

void AtomicFile::Write(std::string_view bytes) {
    if (fd < 0 || failed || bytes.empty()) return;
    if (out) {
        out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        failed = !*out;
    } else {
        failed = !WriteAll(fd, bytes);
    }
}

bool AtomicFile::Finish() {
    if (fd < 0) return false;
    bool ok = !failed;
    if (out) {
        out->flush();
        ok = ok && static_cast<bool>(*out);
        if (auto* file = dynamic_cast<std::ofstream*>(out.get())) {
            file->close();
            ok = ok && !file->fail();
        }
        out.reset();
    }
    // The data must be on disk before the rename makes it the file.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    fd = -1;
    return ok;
}

bool AtomicFile::PutInPlace() {
    if (Rename(temp, target, 0) != 0) return false;
    temp.clear();
    return true;
}

bool AtomicFile::PutInPlaceKeepingOld() {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) return false;
        if (Rename(temp, target, RENAME_NOREPLACE) != 0 &&
            (errno != EINVAL || Rename(temp, target, 0) != 0))
            return false;
        temp.clear();
        placed = Placed::Created;
        return true;
    }
    // Opened as a plain file; whatever has taken its place since is no
    // file to keep aside and put back.
    if (!S_ISREG(info.st_mode)) return false;

    // In one step: the old file comes to the temporary name.
    if (Rename(temp, target, RENAME_EXCHANGE) == 0) {
        aside = std::move(temp);
        temp.clear();
        placed = Placed::Exchanged;
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;

    // File systems without the exchange: a second name keeps the old file
    // while the target always names one of the two.
    if (std::optional<std::string> linked = LinkAside(target)) {
        if (Rename(temp, target, 0) != 0) {
            ::unlink(linked->c_str());
            return false;
        }
        aside = std::move(*linked);
        temp.clear();
        placed = Placed::Linked;
        return true;
    }

    // Nor links (FAT): the old file moves to a name made for it, leaving the
    // target missing for as long as the second rename takes.
    std::string reserved = FolderOf(target);
    reserved += kTempPattern;
    const int made = ::mkostemp(reserved.data(), O_CLOEXEC);
    if (made < 0) return false;
    ::close(made);
    if (Rename(target, reserved, 0) != 0) {
        ::unlink(reserved.c_str());
        return false;
    }
    if (Rename(temp, target, 0) != 0) {
        if (Rename(reserved, target, 0) != 0) aside = std::move(reserved);  // kept, not lost
        return false;
    }
    aside = std::move(reserved);
    temp.clear();
    placed = Placed::MovedAside;
    return true;
}

void AtomicFile::Keep() {
    if (!aside.empty()) ::unlink(aside.c_str());
    aside.clear();
    placed = Placed::No;
}

void AtomicFile::PutBack() {
    bool restored = false;
    switch (placed) {
        case Placed::No:
            return;
        case Placed::Created:
            restored = ::unlink(target.c_str()) == 0;
            break;
        case Placed::Exchanged:
            // The new file goes back to the name it was written under, and is removed.
            restored = Rename(aside, target, RENAME_EXCHANGE) == 0;
            if (restored) temp = std::move(aside);
            break;
        case Placed::Linked:
        case Placed::MovedAside:
            restored = Rename(aside, target, 0) == 0;
            break;
    }
    // An old file that could not be put back stays under its other name
    // rather than being removed.
    if (restored) aside.clear();
    placed = Placed::No;
}

WriteOutcome AtomicFile::Commit(std::string_view bytes) {
    Write(bytes);
    AtomicFile* const self[] = {this};
    return CommitTogether(self).front();
}

std::vector<WriteOutcome> CommitTogether(std::span<AtomicFile* const> files) {
    std::vector<WriteOutcome> outcomes;
    std::vector<bool> opened;
    bool allWritten = true;
    for (AtomicFile* file : files) {
        opened.push_back(file->IsOpen());
        if (!file->IsOpen()) {
            outcomes.push_back(file->OpenFailure());
            allWritten = false;
            continue;
        }
        const bool written = file->Finish();
        allWritten = allWritten && written;
        outcomes.push_back(written ? WriteOutcome::Written : WriteOutcome::WriteFailed);
    }
    const auto replaceNone = [&] {
        for (size_t i = 0; i < files.size(); ++i) {
            if (!opened[i]) continue;
            files[i]->Discard();
            outcomes[i] = WriteOutcome::WriteFailed;
        }
        return outcomes;
    };
    // Everything is on disk before any target changes, and a file that could
    // not be made or written keeps the others from replacing theirs.
    if (!allWritten) return replaceNone();

    if (files.size() == 1) return files[0]->PutInPlace() ? outcomes : replaceNone();
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i]->PutInPlaceKeepingOld()) continue;
        for (size_t j = i; j-- > 0;) files[j]->PutBack();
        return replaceNone();
    }
    for (AtomicFile* file : files) file->Keep();
    return outcomes;
}

void SetRenameStepForTesting(RenameStep step) {
    RenameOverride() = std::move(step);
}

void SetLinkStepForTesting(LinkStep step) {
    LinkOverride() = std::move(step);
}

bool SavesToOneFile(const std::string& a, const std::string& b) {
    const std::string fileA = FollowLinks(a).value_or(a);
    const std::string fileB = FollowLinks(b).value_or(b);
    struct stat infoA {};
    struct stat infoB {};
    if (::stat(fileA.c_str(), &infoA) == 0 && ::stat(fileB.c_str(), &infoB) == 0)
        return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
    // Not both there yet: the same name, once the folders' own links are followed.
    const auto normal = [](const std::string& path) {
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (error) return std::filesystem::path(path).lexically_normal();
        std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
        return error ? absolute.lexically_normal() : canonical;
    };
    return normal(fileA) == normal(fileB);
}

WriteOutcome WriteFileAtomically(const std::string& path, std::string_view bytes,
                                 const TempStreamOpener& open) {
    AtomicFile file;
    if (!file.Open(path, open)) return file.OpenFailure();
    return file.Commit(bytes);
}

}  // namespace tilvane
