#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane {

// How a whole-file write ended.
enum class WriteOutcome {
    Written,
    CannotCreate,  // the temporary file beside the target could not be made
    NotPlainFile,  // the target is a device, a pipe or a socket: left alone, nothing written
    WriteFailed,   // writing, flushing or the final rename failed, here or in a file
                   // committed together with this one
};

// The line added to a failure message when the target is not a plain file.
inline constexpr std::string_view kNotPlainFileNote =
    "It is not a plain file (a device or a pipe), so it was left alone.";

// Opens the stream that receives the bytes of the temporary file made for
// target; tests put a failing stream here.
using TempStreamOpener = std::function<std::unique_ptr<std::ostream>(
    const std::string& tempPath, const std::string& targetPath)>;

// A whole-file write in steps, so a caller can learn that the target cannot be
// created before it changes anything: Open makes the temporary file beside the
// target, Write fills it in as many parts as wanted, Commit (or CommitTogether)
// puts it in place. A file opened and never committed is removed; the target
// is then left alone.
//
// The target is the file a path names after its symbolic links, so saving
// through a link changes the file it points to and the link stays; a dangling
// link gets the file it names. The new file keeps the old one's mode, and its
// owner and group where the process may set them.
class AtomicFile {
  public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file for path; false when it cannot be made, when
    // path is a folder or not a plain file, or when an existing file at path
    // may not be written. OpenFailure then tells which.
    bool Open(const std::string& path, const TempStreamOpener& open = {});
    bool IsOpen() const { return fd >= 0; }
    // CannotCreate or NotPlainFile after a failed Open; CannotCreate before any.
    WriteOutcome OpenFailure() const { return openFailure; }

    // Appends bytes to the temporary file. A failure is kept for Commit.
    void Write(std::string_view bytes);
    // Writes the last bytes, flushes, syncs and renames over the target. On
    // any failure the temporary file is removed and the target stays as it
    // was. OpenFailure when Open has not succeeded.
    WriteOutcome Commit(std::string_view bytes = {});

  private:
    friend std::vector<WriteOutcome> CommitTogether(std::span<AtomicFile* const> files);

    // How a file committed with others took its target's place, so that the
    // old file can be put back when a later one fails.
    enum class Placed { No, Created, Exchanged, Linked, MovedAside };

    // Flushes and syncs the temporary file and closes it; false on any failure.
    bool Finish();
    bool PutInPlace();
    // The same keeping the old file aside until Keep or PutBack.
    bool PutInPlaceKeepingOld();
    // Drops the old file once the whole group is in place.
    void Keep();
    // Gives the target back its old file (or none, when there was none).
    void PutBack();
    void Discard();

    std::string target;
    std::string temp;
    std::string aside;  // where the old file waits while the group is put in place
    Placed placed = Placed::No;
    int fd = -1;
    std::unique_ptr<std::ostream> out;  // only with a TempStreamOpener
    bool failed = false;
    WriteOutcome openFailure = WriteOutcome::CannotCreate;
};

// Puts several files written as one in place, together or not at all: only
// when every file was opened and written whole are they renamed over their
// targets, in order, each old file kept aside until the last rename has
// succeeded; when one fails, those already renamed get their old files back.
// Otherwise none is replaced: a file whose Open failed keeps its OpenFailure,
// every other gives WriteFailed. One outcome per file, in order.
std::vector<WriteOutcome> CommitTogether(std::span<AtomicFile* const> files);

// True when saving to a and saving to b would change one file: the same
// file after links, or two hard links of one existing file.
bool SavesToOneFile(const std::string& a, const std::string& b);

// Writes bytes to path through a temporary file in the target's folder,
// renamed over it only once every byte is written and flushed. On any failure
// the temporary file is removed and whatever was at path stays as it was.
WriteOutcome WriteFileAtomically(const std::string& path, std::string_view bytes,
                                 const TempStreamOpener& open = {});

}  // namespace tilvane
