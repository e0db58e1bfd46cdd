#pragma once

#include <cstddef>
#include <string>

namespace tilvane {

enum class FileReadStatus { Read, CannotOpen, TooLarge };

struct FileBytes {
    FileReadStatus status = FileReadStatus::CannotOpen;
    std::string bytes;  // the whole file when Read
};

// Reads a whole regular file into memory. Anything else (a folder, a pipe) and
// a file that cannot be opened or read is CannotOpen; a file of more than
// maxBytes is TooLarge.
FileBytes ReadWholeFile(const std::string& path, size_t maxBytes);

}  // namespace tilvane
