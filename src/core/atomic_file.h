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

// Writes bytes to path through a temporary file in the same folder, renamed
// over path only once every byte is written and flushed. On any failure the
// temporary file is removed and whatever was at path stays as it was.
WriteOutcome WriteFileAtomically(const std::string& path, std::string_view bytes,
                                 const TempStreamOpener& open = {});

}  // namespace tilvane
