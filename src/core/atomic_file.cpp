#include "core/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace tilvane {

namespace {

std::string TempPathFor(const std::string& path) {
    static std::minstd_rand generator{std::random_device{}()};
    return path + ".tmp" + std::to_string(generator() % 1000000);
}

}  // namespace

WriteOutcome WriteFileAtomically(const std::string& path, std::string_view bytes,
                                 const TempStreamOpener& open) {
    std::string temp;
    std::unique_ptr<std::ostream> out;
    for (int attempt = 0; attempt < 8 && !out; ++attempt) {
        temp = TempPathFor(path);
        // O_EXCL: never write through a name that someone else already holds.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return WriteOutcome::CannotCreate;
        }
        ::close(fd);
        if (open) {
            out = open(temp);
        } else {
            out = std::make_unique<std::ofstream>(temp, std::ios::binary | std::ios::trunc);
        }
        if (!out || !*out) {
            std::remove(temp.c_str());
            return WriteOutcome::CannotCreate;
        }
    }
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
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return WriteOutcome::WriteFailed;
    }
    return WriteOutcome::Written;
}

}  // namespace tilvane
