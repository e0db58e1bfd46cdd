#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>

namespace tilvane {

namespace {

std::string TempPathFor(const std::string& path) {
    static std::minstd_rand generator{std::random_device{}()};
    return path + ".tmp" + std::to_string(generator() % 1000000);
}

// A folder, or a file the user may not change, is refused as plain creation
// over it would be; the rename alone would replace either without a word.
bool TargetMayBeReplaced(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (S_ISDIR(info.st_mode)) return false;
    return ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

AtomicFile::~AtomicFile() {
    Discard();
}

void AtomicFile::Discard() {
    out.reset();
    if (!temp.empty()) std::remove(temp.c_str());
    temp.clear();
}

bool AtomicFile::Open(const std::string& path, const TempStreamOpener& open) {
    Discard();
    if (!TargetMayBeReplaced(path)) return false;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string candidate = TempPathFor(path);
        // O_EXCL: never write through a name that someone else already holds.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        ::close(fd);
        temp = candidate;
        if (open) {
            out = open(temp);
        } else {
            out = std::make_unique<std::ofstream>(temp, std::ios::binary | std::ios::trunc);
        }
        if (!out || !*out) {
            Discard();
            return false;
        }
        target = path;
        return true;
    }
    return false;
}

WriteOutcome AtomicFile::Commit(std::string_view bytes) {
    if (!out) return WriteOutcome::CannotCreate;

    out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out->flush();
    bool ok = static_cast<bool>(*out);
    if (auto* file = dynamic_cast<std::ofstream*>(out.get())) {
        file->close();
        ok = ok && !file->fail();
    }
    out.reset();

    if (ok) {
        // The data must be on disk before the rename makes it the file.
        const int fd = ::open(temp.c_str(), O_RDONLY);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
    }
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        Discard();
        return WriteOutcome::WriteFailed;
    }
    temp.clear();
    return WriteOutcome::Written;
}

WriteOutcome WriteFileAtomically(const std::string& path, std::string_view bytes,
                                 const TempStreamOpener& open) {
    AtomicFile file;
    if (!file.Open(path, open)) return WriteOutcome::CannotCreate;
    return file.Commit(bytes);
}

}  // namespace tilvane
