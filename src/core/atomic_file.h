#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace tilvane {

// How a whole-file write ended.
enum class WriteOutcome {
    Written,
    CannotCreate,  // the temporary file beside the target could not be made
    WriteFailed,   // writing, flushing or the final rename failed
};

// Opens the stream that receives the bytes of the temporary file; tests put
// a failing stream here.
using TempStreamOpener = std::function<std::unique_ptr<std::ostream>(const std::string& tempPath)>;

// A whole-file write in two steps, so a caller can learn that the target cannot
// be created before it changes anything: Open makes the temporary file beside
// the target, Commit fills it and renames it over the target. A file opened
// and never committed is removed; the target is then left alone.
class AtomicFile {
  public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file for path; false when it cannot be made, when
    // path is a folder, or when an existing file at path may not be written.
    bool Open(const std::string& path, const TempStreamOpener& open = {});
    // Writes every byte, flushes, syncs and renames over the target. On any
    // failure the temporary file is removed and the target stays as it was.
    // CannotCreate when Open has not succeeded.
    WriteOutcome Commit(std::string_view bytes);

  private:
    void Discard();

    std::string target;
    std::string temp;
    std::unique_ptr<std::ostream> out;
};

// Writes bytes to path through a temporary file in the same folder, renamed
// over path only once every byte is written and flushed. On any failure the
// temporary file is removed and whatever was at path stays as it was.
WriteOutcome WriteFileAtomically(const std::string& path, std::string_view bytes,
                                 const TempStreamOpener& open = {});

}  // namespace tilvane
